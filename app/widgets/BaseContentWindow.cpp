/*
 * Gives pages a flat background and empty hooks to override.
 */
#include "BaseContentWindow.h"

#include <QPainter>

BaseContentWindow::BaseContentWindow(QWidget *parent)
    : QWidget(parent)
{
}

void BaseContentWindow::setBackgroundColor(QColor color)
{
    m_backgroundColor = color;
    update();
}

void BaseContentWindow::onEnter()
{
}

void BaseContentWindow::onLeave()
{
}

void BaseContentWindow::updateData()
{
}

void BaseContentWindow::paintEvent(QPaintEvent *)
{
    // A default-made QColor is invalid, so nothing is painted until a valid colour is set.
    if (!m_backgroundColor.isValid())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.fillRect(rect(), m_backgroundColor);
}
