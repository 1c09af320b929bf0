#include "GlSurface.h"

#include "ScreenFit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QSurface>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <QX11Info>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr char kPending[] = "glSurfacePending";
constexpr char kRasterThreads[] = "LP_NUM_THREADS";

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
    handle->destroy();
    handle->setSurfaceType(QSurface::RasterGLSurface);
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
