#include "BaseTreeItemWidget.h"

#include <QMouseEvent>

BaseTreeItemWidget::BaseTreeItemWidget(QWidget* parent) : QFrame(parent)
{
    setMinimumHeight(45);
}

void BaseTreeItemWidget::setHovered(bool hovered)
{
    m_hovered = hovered;
    updateStyle();
}

void BaseTreeItemWidget::setListType(DeviceTreeWidget::DeviceListType type)
{
    m_listType = type;
}

void BaseTreeItemWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        onDoubleClicked();
    QFrame::mouseDoubleClickEvent(event);
}

void BaseTreeItemWidget::enterEvent(QEvent* event)
{
    setHovered(true);
    QFrame::enterEvent(event);
}

void BaseTreeItemWidget::leaveEvent(QEvent* event)
{
    setHovered(false);
    QFrame::leaveEvent(event);
}
