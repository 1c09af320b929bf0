/*
 * Turns pointer enter and leave events into a stored hover flag by way of setHovered, which then
 * gives subclasses their updateStyle hook and schedules a repaint.
 */
#include "BaseListViewItemWidget.h"

#include <QMouseEvent>

BaseListViewItemWidget::BaseListViewItemWidget(QWidget *parent)
    : QFrame(parent)
{
}

bool BaseListViewItemWidget::isHovered() const
{
    return m_hovered;
}

void BaseListViewItemWidget::onDoubleClicked()
{
}

void BaseListViewItemWidget::setHovered(bool hovered)
{
    // Stored before updateStyle runs, so that an override asking isHovered sees the new state.
    m_hovered = hovered;
    updateStyle();
    update();
}

void BaseListViewItemWidget::updateStyle()
{
}

void BaseListViewItemWidget::enterEvent(QEvent *event)
{
    QFrame::enterEvent(event);
    setHovered(true);
}

void BaseListViewItemWidget::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    setHovered(false);
}

void BaseListViewItemWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        onDoubleClicked();
}
