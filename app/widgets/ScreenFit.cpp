#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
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
    window->setMinimumSize(bounded(minimum, area));
    window->resize(bounded(first, area));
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
