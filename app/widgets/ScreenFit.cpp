#include "ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <limits>

namespace {

constexpr char kWantedMinimum[] = "screenFitMinimum";

bool offscreen()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// The screen's place and size in the server's pixels: it keeps its origin,
// and its logical size is the native one divided by its ratio.
QRect nativeGeometry(const QScreen* screen)
{
    const QRect logical = screen->geometry();
    return QRect(logical.topLeft(), (QSizeF(logical.size()) * screen->devicePixelRatio()).toSize());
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

// Bounds a window's minimum by each screen it comes to.
class ScreenBoundsFollower : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show)) {
            auto* window = static_cast<QWidget*>(watched);
            ScreenFit::boundBy(window, window->screen());
        }
        return false;
    }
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
    // The offscreen platform (tests, the gallery) has no screen a user
    // sees; its 800 x 600 would squeeze what is drawn for a real one.
    if (offscreen())
        return QRect();
    QScreen* screen = screenOf(window);
    return screen ? screen->availableGeometry() : QRect();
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

QRect keptPlace(const QRect& kept)
{
    if (offscreen() || !kept.isValid())
        return kept;
    QScreen* screen = screenUnder(kept);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? inside(kept, screen->availableGeometry()) : kept;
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

QPoint fromNative(const QPoint& point)
{
    const QScreen* by = nullptr;
    int nearest = std::numeric_limits<int>::max();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const int away = distance(nativeGeometry(screen), point);
        if (away < nearest) {
            nearest = away;
            by = screen;
        }
    }
    return by ? scaled(point, by, 1.0 / by->devicePixelRatio()) : point;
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

} // namespace ScreenFit
