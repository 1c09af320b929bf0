#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class DeviceSelectItemWidget;
class QScrollArea;
class QVBoxLayout;

// The check list of every device, one block per local group in group
// order, with which the group dialog picks the members of the group it
// creates (group id -1) or edits; the edited group's devices start checked.
// GUI thread only.
class DeviceSelectListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceSelectListWidget(int gId, QWidget* parent = nullptr);

    void initData();
    void clear();
    void addGroup(int gId);
    // Every block, without a signal.
    void setSelectAll(bool checked);
    // Every block's group box is checked (true with no blocks).
    bool isSelectAll() const;
    QStringList getSelectedDeviceId() const;
    // The edited group's devices that were unchecked; empty for a new group.
    QStringList getOldGroupUnCheckedDevice() const;
    // Scrolls to the first block holding the device (by part of its name,
    // same letter case, or by its whole id). An empty text does nothing.
    void findDevice(const QString& text);

    QList<DeviceSelectItemWidget*> blocks() const { return m_blocks; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

signals:
    void sendAllSelectStateChange(bool checked);

public slots:
    void onAllSelectStateChange(int gId, bool checked);

private:
    void initView();

    const int m_groupId;
    QList<DeviceSelectItemWidget*> m_blocks;
    QScrollArea* m_scrollArea = nullptr;
    QVBoxLayout* m_blockLayout = nullptr;
};
