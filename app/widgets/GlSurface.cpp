#include "GlSurface.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSurface>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

constexpr char kPending[] = "glSurfacePending";
constexpr char kRasterThreads[] = "LP_NUM_THREADS";

// The native window of `top` when it exists and cannot compose GL content.
QWindow* rasterWindow(QWidget* top)
{
    QWindow* handle = top->windowHandle();
    return handle && handle->handle() && handle->surfaceType() == QSurface::RasterSurface ? handle : nullptr;
}

// The platform's window goes and comes again with the new surface type when
// shown; the widget keeps its window object, so its state and children stay.
void remake(QWidget* top)
{
    top->setProperty(kPending, false);
    QWindow* handle = rasterWindow(top);
    if (!handle)
        return;
    const bool mapped = handle->isVisible();
    const QRect geometry = top->geometry();
    const bool active = top->isActiveWindow();
    handle->destroy();
    handle->setSurfaceType(QSurface::RasterGLSurface);
    if (!mapped)
        return;
    top->setGeometry(geometry);
    top->show();
    if (active)
        top->activateWindow();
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
