#include "GlSurface.h"

#include "ScreenFit.h"

#include <QApplication>
#include <QBackingStore>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSurface>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QX11Info>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr char kPending[] = "glSurfacePending";
constexpr char kRasterThreads[] = "LP_NUM_THREADS";
// How long the picture of a window made again may stay over it at most.
constexpr int kCoverMostMs = 2000;

// The native window of `top` when it exists and cannot compose GL content.
QWindow* rasterWindow(QWidget* top)
{
    QWindow* handle = top->windowHandle();
    return handle && handle->handle() && handle->surfaceType() == QSurface::RasterSurface ? handle : nullptr;
}

// Where the X server shows the top-left corner of `handle`'s window, in the
// program's coordinates; false elsewhere or when the server does not say.
// The toolkit's own idea can be stale under a window manager (a dialog it
// centred over its parent, believed at 0, 0), and a window made again at
// that place would jump there. Asked on the program's own connection, to
// the server it was started on. At a scale, the server's place is mapped as
// the toolkit maps the window's: by the screen under the window's centre,
// whose origin stays where it is (a window whose corner is on another
// screen would otherwise be made again elsewhere).
bool shownPlace(QWindow* handle, QPoint* place)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    xcb_connection_t* connection = QX11Info::connection();
    if (!connection || xcb_connection_has_error(connection))
        return false;
    const xcb_window_t root = QX11Info::appRootWindow();
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, xcb_window_t(handle->winId()), root, 0, 0), nullptr);
    if (!reply)
        return false;
    *place = ScreenFit::placeAtNative(QPoint(reply->dst_x, reply->dst_y), handle->size(), handle->screen());
    std::free(reply);
    return true;
}

// A window's last picture, held over its place while its native window is
// made again. Between the old window's end and the new one's first frame
// the X server shows what lies beneath (a black root), for a few hundred
// milliseconds under a window manager; the picture hides that. The cover is
// mapped and drawn at once, without waiting for the server to expose it:
// the server takes the requests in order, so the picture is on screen
// before the old window goes. It takes no input and no focus, and goes once
// the window has drawn itself again, or after a while whatever happens.
class SurfaceCover : public QWindow
{
public:
    SurfaceCover(QWidget* top, const QRect& place) : m_picture(top->grab()), m_store(this)
    {
        setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint
                 | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
        setGeometry(place);
        QTimer::singleShot(kCoverMostMs, this, &QObject::deleteLater);
        connect(top, &QObject::destroyed, this, &QObject::deleteLater);
        show();
        draw();
    }

    // The cover goes once `window` has drawn its first frame.
    void leaveOnFirstFrameOf(QWindow* window) { window->installEventFilter(this); }

protected:
    void exposeEvent(QExposeEvent*) override
    {
        if (isExposed())
            draw();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window draws itself as it handles the exposure; the cover goes
        // after, on the same connection, so the server has the frame first.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            deleteLater();
        return false;
    }

private:
    void draw()
    {
        const QRect area(QPoint(), size());
        m_store.resize(area.size());
        m_store.beginPaint(area);
        {
            QPainter painter(m_store.paintDevice());
            painter.drawPixmap(area, m_picture);
        }
        m_store.endPaint();
        m_store.flush(area);
    }

    QPixmap m_picture;
    QBackingStore m_store;
};

// The platform's window goes and comes again with the new surface type when
// shown; the widget keeps its window object, so its state and children stay.
//
// A window manager keeps the normal geometry of a maximised or full-screen
// window itself, from the geometry the window was mapped with. The new
// native window is therefore made at the normal geometry, with the state,
// and the manager puts it in that state again: made at the maximised
// geometry, the window would come back to the whole screen on restore. The
// window's stay-on-top windows (toasts) are raised again above it.
void remake(QWidget* top)
{
    top->setProperty(kPending, false);
    QWindow* handle = rasterWindow(top);
    if (!handle)
        return;
    const bool mapped = handle->isVisible();
    QRect geometry = top->geometry();
    QPoint shown;
    if (mapped && shownPlace(handle, &shown))
        geometry.moveTopLeft(shown);
    const Qt::WindowStates states = top->windowState();
    const bool whole = states & (Qt::WindowMaximized | Qt::WindowFullScreen);
    const QRect normal = whole ? top->normalGeometry() : QRect();
    // A window first shown maximised or full screen was placed by the
    // window manager, never by the program: its normal geometry holds a
    // place of 0, 0 that nobody chose. The new window asks for the size
    // alone, and the manager places it as it did the first.
    const bool placedByManager = !top->testAttribute(Qt::WA_Moved);
    const bool active = top->isActiveWindow();
    // Only X places a window of the program's own over another at a place
    // it chooses; elsewhere, and off screen, nothing shows through.
    SurfaceCover* cover = nullptr;
    if (handle->isExposed() && QGuiApplication::platformName() == QLatin1String("xcb"))
        cover = new SurfaceCover(top, geometry);
    handle->destroy();
    handle->setSurfaceType(QSurface::RasterGLSurface);
    if (cover)
        cover->leaveOnFirstFrameOf(handle);
    if (!mapped)
        return;
    if (whole && normal.isValid()) {
        // The geometry drops the state; the state, set again, keeps the
        // geometry as the normal one.
        if (placedByManager)
            top->resize(normal.size());
        else
            top->setGeometry(normal);
        top->setWindowState(states);
    } else {
        top->setGeometry(geometry);
        // The new native window asks for the old one's place: a window
        // placed before it was made (a dialog over its parent) would
        // otherwise be placed anew by the window manager, often at the
        // screen's top-left corner.
        handle->setPosition(geometry.topLeft());
    }
    top->show();
    if (active)
        top->activateWindow();
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != top && other->isVisible() && other->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            other->raise();
    }
}

} // namespace

namespace GlSurface {

void useRasterWindows()
{
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, true);
}

int softwareRasterThreads(int cores)
{
    return std::max(1, cores / 2);
}

void limitSoftwareRasterThreads()
{
    if (qEnvironmentVariableIsSet(kRasterThreads))
        return;
    qputenv(kRasterThreads, QByteArray::number(softwareRasterThreads(QThread::idealThreadCount())));
}

void prepareWindowOf(QWidget* view, When when)
{
    if (!view || !QCoreApplication::testAttribute(Qt::AA_ForceRasterWidgets))
        return;
    QWidget* top = view->window();
    QWindow* handle = rasterWindow(top);
    // A window not made yet is seen again when it is shown, before it maps.
    if (!handle || top->property(kPending).toBool())
        return;
    // A hidden window only changes its surface type; one on screen is hidden
    // and shown again, which a view's show, run from inside the window's own
    // show, leaves to the event loop.
    if (!top->isVisible() || (when == Now && handle->isVisible())) {
        remake(top);
        return;
    }
    top->setProperty(kPending, true);
    QPointer<QWidget> guard(top);
    QMetaObject::invokeMethod(
        top,
        [guard] {
            if (guard)
                remake(guard);
        },
        Qt::QueuedConnection);
}

} // namespace GlSurface
