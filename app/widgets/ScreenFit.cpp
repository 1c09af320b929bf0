#include "ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <limits>

namespace {

constexpr char kWantedMinimum[] = "screenFitMinimum";
constexpr char kPlaceHeld[] = "screenFitPlaceHeld";

bool offscreen()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

QPoint scaled(const QPoint& point, const QScreen* screen, qreal factor)
{
    const QPoint origin = screen->geometry().topLeft();
    return origin + (QPointF(point - origin) * factor).toPoint();
}

int distance(const QRect& rect, const QPoint& point)
{
    const int dx = qMax(0, qMax(rect.left() - point.x(), point.x() - rect.right()));
    const int dy = qMax(0, qMax(rect.top() - point.y(), point.y() - rect.bottom()));
    return dx + dy;
}

// `logical` (a top-level window's place) in the server's pixels, mapped as
// the toolkit maps a window: by the screen holding its centre, else by
// `fallback`.
QRect nativeOf(const QRect& logical, const QScreen* fallback)
{
    const QScreen* by = fallback;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(logical.center())) {
            by = screen;
            break;
        }
    }
    if (!by)
        by = QGuiApplication::primaryScreen();
    if (!by)
        return logical;
    const qreal ratio = by->devicePixelRatio();
    return QRect(scaled(logical.topLeft(), by, ratio), (QSizeF(logical.size()) * ratio).toSize());
}

// Whether the whole of `logical` is shown: on the available geometry of one
// screen or of several side by side, where the server shows it.
bool onScreens(const QRect& logical, const QScreen* fallback)
{
    QRegion hidden(nativeOf(logical, fallback));
    for (const QScreen* screen : QGuiApplication::screens())
        hidden -= nativeOf(screen->availableGeometry(), screen);
    return hidden.isEmpty();
}

// The screen a kept place comes back on: the one under it, else the
// primary one.
QScreen* keptScreen(const QRect& kept)
{
    QScreen* screen = ScreenFit::screenUnder(kept);
    return screen ? screen : QGuiApplication::primaryScreen();
}

// Keeps a window on each screen it comes to: its minimum bounded by that
// screen, the window on its available geometry. The screen is the one under
// the window's geometry as the program last set or heard it: the toolkit
// reports a window's screen after the server has moved it, and a report
// still on its way (the screen a window was first made on) would otherwise
// raise the minimum of a window already on a smaller screen, and grow it
// past that screen's edges.
class ScreenBoundsFollower : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent())
            return false;
        switch (event->type()) {
        // A move by the window manager too (the window has no frame of its
        // own to drag it by): it ends wholly on the screens.
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::ScreenChangeInternal:
        case QEvent::WindowStateChange:
        case QEvent::Resize:
            if (!m_fitting) {
                m_fitting = true;
                ScreenFit::fitOnScreen(static_cast<QWidget*>(watched));
                m_fitting = false;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A fit resizes the window, which comes back here.
    bool m_fitting = false;
};

} // namespace

namespace ScreenFit {

QScreen* screenOf(const QWidget* window)
{
    if (!window)
        return QGuiApplication::primaryScreen();
    // A dialog opens over its parent: on that one's screen.
    const QWidget* parent = window->parentWidget();
    if (!window->isVisible() && parent)
        return parent->window()->screen();
    return window->screen();
}

QRect availableGeometry(const QWidget* window)
{
    return areaOf(screenOf(window));
}

QRect areaOf(const QScreen* screen)
{
    // The offscreen platform (tests, the gallery) has no screen a user
    // sees; its 800 x 600 would squeeze what is drawn for a real one.
    if (offscreen() || !screen)
        return QRect();
    return screen->availableGeometry();
}

QSize bounded(const QSize& wanted, const QRect& area)
{
    if (area.isEmpty())
        return wanted;
    return wanted.boundedTo(area.size());
}

QSize bounded(const QWidget* window, const QSize& wanted)
{
    return bounded(wanted, availableGeometry(window));
}

QRect inside(const QRect& geometry, const QRect& area)
{
    if (area.isEmpty())
        return geometry;
    QRect fitted(geometry.topLeft(), bounded(geometry.size(), area));
    fitted.moveLeft(qBound(area.left(), fitted.left(), area.right() + 1 - fitted.width()));
    fitted.moveTop(qBound(area.top(), fitted.top(), area.bottom() + 1 - fitted.height()));
    return fitted;
}

void setSizes(QWidget* window, const QSize& minimum, const QSize& first)
{
    const QRect area = availableGeometry(window);
    window->setProperty(kWantedMinimum, minimum);
    window->setMinimumSize(bounded(minimum, area));
    window->resize(bounded(first, area));
    // Found by its name: the follower has no meta object of its own, so a
    // search by its type would take any child for it.
    const QString follower = QStringLiteral("ScreenBoundsFollower");
    if (!window->findChild<QObject*>(follower, Qt::FindDirectChildrenOnly)) {
        auto* filter = new ScreenBoundsFollower(window);
        filter->setObjectName(follower);
        window->installEventFilter(filter);
    }
}

void boundBy(QWidget* window, QScreen* screen)
{
    const QSize wanted = window->property(kWantedMinimum).toSize();
    if (!wanted.isValid() || !screen || offscreen())
        return;
    const QSize minimum = bounded(wanted, screen->availableGeometry());
    if (minimum != window->minimumSize())
        window->setMinimumSize(minimum);
}

QScreen* screenUnder(const QRect& rect)
{
    QScreen* most = nullptr;
    int largest = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(rect.center()))
            return screen;
        const QRect common = screen->geometry().intersected(rect);
        const int area = common.isEmpty() ? 0 : common.width() * common.height();
        if (area > largest) {
            largest = area;
            most = screen;
        }
    }
    return most;
}

QScreen* screenNear(const QRect& rect)
{
    if (QScreen* under = screenUnder(rect))
        return under;
    QScreen* nearest = nullptr;
    int least = std::numeric_limits<int>::max();
    for (QScreen* screen : QGuiApplication::screens()) {
        const int away = distance(screen->geometry(), rect.center());
        if (away < least) {
            least = away;
            nearest = screen;
        }
    }
    return nearest;
}

QRect keptPlace(const QRect& kept)
{
    if (offscreen() || !kept.isValid())
        return kept;
    return inside(kept, areaOf(keptScreen(kept)));
}

QRect keptPlace(QWidget* window, const QRect& kept)
{
    if (offscreen() || !kept.isValid())
        return kept;
    QScreen* screen = keptScreen(kept);
    boundBy(window, screen);
    return inside(QRect(kept.topLeft(), kept.size().expandedTo(window->minimumSize())), areaOf(screen));
}

QPoint toNative(const QPoint& point, const QScreen* fallback)
{
    const QScreen* by = nullptr;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(point)) {
            by = screen;
            break;
        }
    }
    if (!by)
        by = fallback ? fallback : QGuiApplication::primaryScreen();
    return by ? scaled(point, by, by->devicePixelRatio()) : point;
}

QPoint placeAtNative(const QPoint& topLeft, const QSize& size, const QScreen* fallback)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QPoint place = scaled(topLeft, screen, 1.0 / screen->devicePixelRatio());
        if (screen->geometry().contains(QRect(place, size).center()))
            return place;
    }
    const QScreen* by = fallback ? fallback : QGuiApplication::primaryScreen();
    return by ? scaled(topLeft, by, 1.0 / by->devicePixelRatio()) : topLeft;
}

QPoint grabAt(const QWidget* window, const QPoint& pointer)
{
    return toNative(pointer, window->screen()) - toNative(window->pos(), window->screen());
}

QPoint draggedTo(const QWidget* window, const QPoint& pointer, const QPoint& grab)
{
    // Between two screens at a scale, the logical distance the pointer
    // moved is not the one it moved on the desktop: the window's place is
    // worked out where the user sees it.
    QScreen* screen = window->screen();
    QPoint to = placeAtNative(toNative(pointer, screen) - grab, window->size(), screen);
    // The top stays below the highest available top of the screens above
    // or under the pointer: where the pointer can still take the title. Not
    // by the screen under the window alone: a window could then never be
    // dragged onto a screen above.
    int top = std::numeric_limits<int>::max();
    for (const QScreen* each : QGuiApplication::screens()) {
        const QRect area = each->availableGeometry();
        if (area.left() <= pointer.x() && pointer.x() <= area.right() && area.top() <= pointer.y())
            top = qMin(top, area.top());
    }
    if (top != std::numeric_limits<int>::max())
        to.setY(qMax(to.y(), top));
    return to;
}

QRect wholeArea(const QScreen* screen, bool fullScreen)
{
    if (!screen)
        return QRect();
    return fullScreen ? screen->geometry() : screen->availableGeometry();
}

void centreOn(QWidget* window, QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect place(QPoint(), window->frameGeometry().size());
    place.moveCenter(area.center());
    window->move(inside(place, area).topLeft());
}

void centreOver(QWidget* window, const QWidget* over)
{
    const QRect target = over->window()->frameGeometry();
    const QRect area = areaOf(screenNear(target));
    if (area.isEmpty())
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(target.center());
    const QRect overTarget = frame;
    if (overTarget.left() < area.left() || overTarget.right() > area.right())
        frame.moveLeft(area.left() + (area.width() - frame.width()) / 2);
    if (overTarget.top() < area.top() || overTarget.bottom() > area.bottom())
        frame.moveTop(area.top() + (area.height() - frame.height()) / 2);
    if (frame.topLeft() != window->frameGeometry().topLeft())
        window->move(frame.topLeft());
}

void setFixedSize(QWidget* window, const QSize& size)
{
    window->setFixedSize(bounded(window, size));
}

void keepOnScreen(QWidget* window)
{
    const QRect area = availableGeometry(window);
    if (area.isEmpty())
        return;
    const QRect frame = window->frameGeometry();
    const QSize margins = frame.size() - window->size();
    const QSize size = bounded(window->size(), area.adjusted(0, 0, -margins.width(), -margins.height()))
                           .expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    const QRect fitted = inside(QRect(frame.topLeft(), size + margins), area);
    if (fitted.topLeft() != frame.topLeft())
        window->move(fitted.topLeft());
}

// fitOnScreen's work, whatever the mouse buttons.
static void fitWindow(QWidget* window)
{
    if (offscreen() || !window->isVisible() || window->windowState() != Qt::WindowNoState
        || window->property(kPlaceHeld).toBool())
        return;
    const QRect geometry = window->geometry();
    QScreen* screen = screenUnder(geometry);
    if (!screen)
        screen = window->screen();
    boundBy(window, screen);
    const QRect area = areaOf(screen);
    if (area.isEmpty())
        return;
    QRect fitted(geometry.topLeft(), bounded(geometry.size(), area).expandedTo(window->minimumSize()));
    // Shown whole, on one screen or straddling two side by side, it stays
    // where it is. A part on no screen (past a screen's outer edge, below a
    // smaller screen beside a larger one) brings it wholly onto the screen
    // under it, the least way; so does a new size for that screen, which
    // keeps its centre there: at a scale, a window whose centre went to
    // the other screen would be mapped by that one's origin, come back
    // elsewhere, and be sized for the first again.
    if (fitted.size() != geometry.size() || !onScreens(fitted, window->screen()))
        fitted = inside(fitted, area);
    if (fitted != window->geometry())
        window->setGeometry(fitted);
}

void fitOnScreen(QWidget* window)
{
    // A window the user is moving or resizing follows the pointer, on any
    // screen, at any size: it is fitted when the button is let go.
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        fitWindow(window);
}

void pullIn(QWidget* window)
{
    fitWindow(window);
}

void setPlaceHeld(QWidget* window, bool held)
{
    window->setProperty(kPlaceHeld, held);
}

} // namespace ScreenFit
