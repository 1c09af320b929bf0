#pragma once

#include "GroupInfo.h"
#include "win_sdk_types.h"

#include <QHash>
#include <QStringList>
#include <QTreeWidget>

class BaseLevelItemWidget;
class QMimeData;
class TreeDeviceItemWidget;

// The one-column tree of local groups and their devices in the side bars of
// the live (list type 0), playback (1) and message (2) pages. Every row is
// drawn by an item widget; the tree follows GroupManager's and
// DeviceManager's signals, relays the rows' check, selection and play
// requests, and is the drag source of a device id for the play windows.
//
// GUI thread only. It starts empty: the owning page adds the groups of
// GroupManager::getGroupList() in order. A device id stands in at most one
// row, always under the group DeviceManager assigns it to.
class DeviceTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    enum DeviceListType : int {
        ReviewList = 0,
        RecordList = 1,
        AlarmList = 2,
    };

    explicit DeviceTreeWidget(DeviceListType type, QWidget* parent = nullptr);

    DeviceListType listType() const { return m_listType; }
    bool layMode() const { return m_layMode; }

    // A group that has a row already is refused with a warning.
    void addGroup(const GroupInfo& info);
    void removeGroup(int gId);
    // Refused (with a warning, nothing changed) when the device stands in a
    // row already, the group has no row or DeviceManager does not know it.
    void addDevice(const QString& deviceId, int gId);
    // A gId that names no group searches every group.
    void removeDevice(const QString& deviceId, int gId = -1);

    QTreeWidgetItem* getGroupItem(int gId) const;
    QTreeWidgetItem* getDeviceItem(const QString& deviceId) const;
    // When gId names a group row only that group is searched; otherwise all
    // are, and gId becomes the group of the row found.
    QTreeWidgetItem* getDeviceItem(const QString& deviceId, int& gId) const;
    BaseLevelItemWidget* getGroupWidget(int gId) const;
    TreeDeviceItemWidget* getDeviceWidget(const QString& deviceId) const;
    TreeDeviceItemWidget* selectedItem() const { return m_selectedItem; }

    // false: list layout, true: card layout with the alive pictures.
    void setLayMode(bool cardMode);
    void setCheckable(bool checkable);
    void setCheckedAll(bool checked);
    // True when every group header is checked (only the alarm list's
    // headers have a box); true for an empty tree.
    bool isCheckedAll() const;
    QStringList getCheckedDevice() const;
    void setSelectedItem(TreeDeviceItemWidget* item);
    void updateGroupCheckStateByDevice(int gId);

    // The drag format that the play windows read: "application/x-itemdata",
    // one QString (the device id) in a QDataStream. The caller owns the
    // result. readDragDeviceId gives an empty id for anything else.
    static QMimeData* createDragData(const QString& deviceId);
    static QString readDragDeviceId(const QMimeData* data);

signals:
    void sendHasCheckedDevice(bool checked);
    void sendCheckedAll(bool checked);
    void sendPlay(QString deviceId);
    void sendDeviceChecked(QString deviceId, bool checked);
    void sendGroupChecked(int gId, bool checked);
    // The live list's menu asks for the device's recordings.
    void sendRecordVideo(QString deviceId);

public slots:
    void onAddedGroup(GroupInfo info);
    void onRemoveGroup(int gId);
    void onAddedDevice(QString deviceId, int gId);
    void onRemovedDevice(QString deviceId, int gId);
    void onDeviceChecked(QString deviceId, bool checked);
    void onGroupChecked(int gId, bool checked);
    void onSelectedItem(TreeDeviceItemWidget* itemWidget);
    void onGroupDataChange(int gId);
    void onGroupExpandedChange(int gId, bool expanded);
    // These two are applied from the event loop, a bounded number of rows
    // at a time, the newest state of each device winning: a burst of a
    // thousand status pushes (each of which may bring a data change of every
    // device of its owner) must not stall the GUI.
    void onDeviceOnlineStateChange(QString deviceId, EN_ZJ_DEVICE_STATUS online);
    void onDeviceDataChange(QString deviceId);
    void onDevicePlayStateChange(QString deviceId, bool state);
    void onDevicePixmapChange(QString deviceId);
    void onSwitchedGroup(QString deviceId, int newGId, int oldGId);
    // Selects the device's row at once. Its group opens and the tree scrolls
    // to it too, unless the pointer is over the tree: then that waits until
    // the pointer leaves, so that the row under the pointer stays put
    // between the two clicks of a double-click.
    void onDeviceViewSelected(QString deviceId);

protected:
    void leaveEvent(QEvent* event) override;

private:
    bool pointerOver() const;
    void revealDevice(const QString& deviceId);
    void initConnect();
    struct PendingRow
    {
        bool data = false;
        bool online = false;
        EN_ZJ_DEVICE_STATUS status = EN_ZJ_DEVICE_STATUS_UNKNOWN;
    };
    void schedulePendingRows();
    void applyPendingRows();
    void appendDeviceRow(QTreeWidgetItem* groupItem, const QString& deviceId);
    QList<TreeDeviceItemWidget*> deviceWidgets(QTreeWidgetItem* groupItem) const;
    QList<TreeDeviceItemWidget*> allDeviceWidgets() const;

    const DeviceListType m_listType;
    // Every device row by id: status bursts look rows up a thousand times.
    QHash<QString, QTreeWidgetItem*> m_deviceRows;
    QHash<QString, PendingRow> m_pendingRows;
    bool m_rowsPending = false;
    bool m_layMode = false;
    TreeDeviceItemWidget* m_selectedItem = nullptr;
    // The selected device whose row waits for the pointer to leave.
    QString m_revealPending;
};
