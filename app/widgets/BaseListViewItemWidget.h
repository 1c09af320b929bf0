#pragma once

#include <QFrame>

// Base of the row widgets of a BaseListWidget: the pointer's enter and leave
// become a hover state (updateStyle follows each change), and a left
// double-click calls onDoubleClicked. GUI thread only.
class BaseListViewItemWidget : public QFrame
{
    Q_OBJECT

public:
    explicit BaseListViewItemWidget(QWidget *parent = nullptr);

    bool isHovered() const;

protected:
    virtual void onDoubleClicked();

public:
    virtual void setHovered(bool hovered);

protected:
    virtual void updateStyle();

    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

    bool m_hovered = false;
};
