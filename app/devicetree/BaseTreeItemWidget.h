#pragma once

#include "DeviceTreeWidget.h"

#include <QFrame>

// The base of every row widget of the device tree (and of the pages' search
// lists): hover tracking and the double-click hook. GUI thread only.
class BaseTreeItemWidget : public QFrame
{
    Q_OBJECT

public:
    explicit BaseTreeItemWidget(QWidget* parent = nullptr);

    virtual void initData() {}
    virtual void onDoubleClicked() {}
    virtual void setHovered(bool hovered);
    virtual void setListType(DeviceTreeWidget::DeviceListType type);
    virtual void updateStyle() {}

    bool isHovered() const { return m_hovered; }
    DeviceTreeWidget::DeviceListType listType() const { return m_listType; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

    DeviceTreeWidget::DeviceListType m_listType = DeviceTreeWidget::ReviewList;
    bool m_hovered = false;
};
