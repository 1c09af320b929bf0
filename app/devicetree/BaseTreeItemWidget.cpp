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
    // The toolkit's handling is a second press: it comes first, so that what
    // a press announces (a live row's selection, which the grid answers by
    // selecting the card that shows the device) reaches its receivers before
    // what the double-click asks. After it, the grid would select again the
    // card that the double-click has just filled, instead of the next one.
    QFrame::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        onDoubleClicked();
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
