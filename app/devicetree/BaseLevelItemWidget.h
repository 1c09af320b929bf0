#pragma once

#include "BaseTreeItemWidget.h"

// A group header of the device tree. GUI thread only.
class BaseLevelItemWidget : public BaseTreeItemWidget
{
    Q_OBJECT

public:
    explicit BaseLevelItemWidget(int gId, QWidget* parent = nullptr);

    int getGroupId() const { return m_groupId; }
    // Sets the arrow without a signal.
    virtual void setExpandState(bool expanded) { Q_UNUSED(expanded) }
    // Sets the header's box without a signal (only the alarm list has one).
    virtual void setChecked(bool checked) { Q_UNUSED(checked) }
    virtual bool isChecked() const { return false; }

signals:
    void sendGroupExpanded(int gId, bool expanded);
    void sendChecked(int gId, bool checked);

protected:
    const int m_groupId;
};
