/*
 * Keeps a two-level tree in step with the group and device managers: each item stores its id in
 * Qt::UserRole and is drawn by an item widget, and m_deviceRows maps a device id to its item.
 * Manager signals reach the slots, which add, remove or move rows and keep the hash, the selection
 * pointer and the headers consistent with them. Status and data changes are first collected in
 * m_pendingRows and applied from a zero timer. Check changes pass between a header and its devices
 * in both directions and are then relayed to the owner.
 */
#include "DeviceTreeWidget.h"

#include "AlarmLevelItemWidget.h"
#include "DeviceManager.h"
#include "GroupManager.h"
#include "ReviewPlayerManager.h"
#include "TopLevelItemWidget.h"
#include "TreeAlarmDeviceItemWidget.h"
#include "TreeRecordDeviceItemWidget.h"
#include "TreeReviewDeviceItemWidget.h"

#include <QCursor>
#include <QDataStream>
#include <QHeaderView>
#include <QIODevice>
#include <QMimeData>
#include <QTimer>
#include <QtDebug>
#include <utility>

namespace {
const QString kDragMimeType = QStringLiteral("application/x-itemdata");
}

DeviceTreeWidget::DeviceTreeWidget(DeviceListType type, QWidget* parent) : QTreeWidget(parent), m_listType(type)
{
    setIndentation(0);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setColumnCount(1);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A group header opens and closes itself on a double-click (its arrow);
    // the view's own toggle would undo it behind the arrow's back.
    setExpandsOnDoubleClick(false);
    initConnect();
    // Whatever opens or closes a group, its arrow follows.
    const auto followArrow = [this](QTreeWidgetItem* item) {
        if (auto* header = qobject_cast<BaseLevelItemWidget*>(itemWidget(item, 0)))
            header->setExpandState(item->isExpanded());
    };
    connect(this, &QTreeWidget::itemExpanded, this, followArrow);
    connect(this, &QTreeWidget::itemCollapsed, this, followArrow);
}

void DeviceTreeWidget::initConnect()
{
    GroupManager* groups = GroupManager::getInstance();
    DeviceManager* devices = DeviceManager::getInstance();
    // Queued handlers run from the event loop, after the manager's emitting call has returned.
    connect(groups, &GroupManager::sendAddedGroup, this, &DeviceTreeWidget::onAddedGroup, Qt::QueuedConnection);
    connect(groups, &GroupManager::sendDeleteGroup, this, &DeviceTreeWidget::onRemoveGroup, Qt::QueuedConnection);
    connect(groups, &GroupManager::sendUpdateGroup, this, &DeviceTreeWidget::onGroupDataChange, Qt::QueuedConnection);
    connect(devices, &DeviceManager::sendDeviceDataChange, this, &DeviceTreeWidget::onDeviceDataChange,
            Qt::QueuedConnection);
    connect(devices, &DeviceManager::sendDeviceOnlineStateChange, this, &DeviceTreeWidget::onDeviceOnlineStateChange,
            Qt::QueuedConnection);
    connect(devices, &DeviceManager::sendDevicePixmapChange, this, &DeviceTreeWidget::onDevicePixmapChange,
            Qt::QueuedConnection);
    connect(devices, &DeviceManager::sendAddedDevice, this, &DeviceTreeWidget::onAddedDevice, Qt::QueuedConnection);
    connect(devices, &DeviceManager::sendRemovedDevice, this, &DeviceTreeWidget::onRemovedDevice, Qt::QueuedConnection);
    // These three use the default connection, so they run inside the emitting call when it comes
    // from the GUI thread. A device can therefore change groups before the queued notice of the
    // new group has been handled.
    connect(devices, &DeviceManager::sendGroupRemoveDevice, this, &DeviceTreeWidget::onRemovedDevice);
    connect(devices, &DeviceManager::sendGroupAddDevice, this, &DeviceTreeWidget::onAddedDevice);
    connect(devices, &DeviceManager::sendSwitchedGroup, this, &DeviceTreeWidget::onSwitchedGroup);
}

// Rows ----------------------------------------------------------------------

void DeviceTreeWidget::addGroup(const GroupInfo& info)
{
    // A second row of the group would list its devices twice.
    if (getGroupItem(info.id)) {
        qWarning() << "已存在该分组" << info.id;
        return;
    }
    // With the tree as parent the row is appended at the end, so groups stand in the order in
    // which they are added.
    auto* groupItem = new QTreeWidgetItem(this);
    groupItem->setData(0, Qt::UserRole, info.id);
    BaseLevelItemWidget* header = nullptr;
    if (m_listType == AlarmList)
        header = new AlarmLevelItemWidget(info.id);
    else
        header = new TopLevelItemWidget(info.id);
    header->setListType(m_listType);
    connect(header, &BaseLevelItemWidget::sendGroupExpanded, this, &DeviceTreeWidget::onGroupExpandedChange);
    connect(header, &BaseLevelItemWidget::sendChecked, this, &DeviceTreeWidget::onGroupChecked);
    setItemWidget(groupItem, 0, header);

    // A device that already stands in a row is skipped, since a second row would overwrite its
    // entry in m_deviceRows and leave the first one unreachable by id.
    const QList<DeviceInfo*> devices = DeviceManager::getInstance()->getDeviceInfoList(info.id);
    for (DeviceInfo* device : devices) {
        if (device && !m_deviceRows.contains(device->getDeviceId()))
            appendDeviceRow(groupItem, device->getDeviceId());
    }
}

void DeviceTreeWidget::appendDeviceRow(QTreeWidgetItem* groupItem, const QString& deviceId)
{
    auto* deviceItem = new QTreeWidgetItem(groupItem);
    deviceItem->setData(0, Qt::UserRole, deviceId);
    m_deviceRows.insert(deviceId, deviceItem);
    TreeDeviceItemWidget* widget = nullptr;
    switch (m_listType) {
    case ReviewList:
        widget = new TreeReviewDeviceItemWidget(deviceId);
        break;
    case RecordList:
        widget = new TreeRecordDeviceItemWidget(deviceId);
        break;
    case AlarmList:
        widget = new TreeAlarmDeviceItemWidget(deviceId);
        break;
    }
    widget->setListType(m_listType);
    connect(widget, &TreeDeviceItemWidget::sendChecked, this, &DeviceTreeWidget::onDeviceChecked);
    connect(widget, &TreeDeviceItemWidget::sendSelectedItem, this, &DeviceTreeWidget::onSelectedItem);
    connect(widget, &TreeDeviceItemWidget::sendPlay, this, &DeviceTreeWidget::sendPlay);
    connect(widget, &TreeDeviceItemWidget::sendRecordVideo, this, &DeviceTreeWidget::sendRecordVideo);
    setItemWidget(deviceItem, 0, widget);
    // setLayMode reaches only the rows that exist when it is called, so a new row is given the
    // current mode here.
    widget->setLayMode(m_layMode);
}

void DeviceTreeWidget::removeGroup(int gId)
{
    QTreeWidgetItem* groupItem = getGroupItem(gId);
    if (!groupItem) {
        qWarning() << "移除分组失败-不存在该分组" << gId;
        return;
    }
    // The row's widget goes away with the row, so the selection is cleared while the widget can
    // still be told about it. Otherwise the next setSelectedItem would call into a deleted widget.
    if (m_selectedItem && deviceWidgets(groupItem).contains(m_selectedItem))
        setSelectedItem(nullptr);
    // Deleting the group item deletes its children too, so their hash entries must be removed
    // first, while the ids can still be read from them.
    for (int i = 0; i < groupItem->childCount(); ++i)
        m_deviceRows.remove(groupItem->child(i)->data(0, Qt::UserRole).toString());
    delete groupItem;
}

void DeviceTreeWidget::addDevice(const QString& deviceId, int gId)
{
    // Unless a group row has the id -1, this makes the lookup cover every group, and standing
    // receives the group that holds the device, for the warning.
    int standing = -1;
    if (getDeviceItem(deviceId, standing)) {
        qWarning() << "已存在该设备" << deviceId << standing << gId;
        return;
    }
    QTreeWidgetItem* groupItem = getGroupItem(gId);
    if (!groupItem) {
        qWarning() << "未找到该分组" << deviceId << gId;
        return;
    }
    const DeviceMainInfo* info = DeviceManager::getInstance()->getDeviceMainInfo(deviceId);
    if (!info) {
        qWarning() << "未找到该设备" << deviceId << gId;
        return;
    }
    appendDeviceRow(groupItem, info->deviceId);
    // The header shows a device count of its group, so it has to load its data again.
    onGroupDataChange(gId);
}

void DeviceTreeWidget::removeDevice(const QString& deviceId, int gId)
{
    // gId is passed by reference: when it named no group row it becomes the group of the row
    // found, so the refresh at the end reaches the right header.
    QTreeWidgetItem* deviceItem = getDeviceItem(deviceId, gId);
    if (!deviceItem)
        return;
    if (m_selectedItem && m_selectedItem == itemWidget(deviceItem, 0))
        setSelectedItem(nullptr);
    // The entry is removed before the item is deleted, so a lookup cannot return a dead item.
    m_deviceRows.remove(deviceId);
    delete deviceItem;
    onGroupDataChange(gId);
}

QTreeWidgetItem* DeviceTreeWidget::getGroupItem(int gId) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* groupItem = topLevelItem(i);
        if (groupItem->data(0, Qt::UserRole).toInt() == gId)
            return groupItem;
    }
    return nullptr;
}

QTreeWidgetItem* DeviceTreeWidget::getDeviceItem(const QString& deviceId) const
{
    int gId = -1;
    return getDeviceItem(deviceId, gId);
}

QTreeWidgetItem* DeviceTreeWidget::getDeviceItem(const QString& deviceId, int& gId) const
{
    QTreeWidgetItem* deviceItem = m_deviceRows.value(deviceId, nullptr);
    if (!deviceItem)
        return nullptr;
    // The parent is never null, because appendDeviceRow creates each device item under a group
    // item.
    const int standing = deviceItem->parent()->data(0, Qt::UserRole).toInt();
    // Take a device standing under group 3 and a request with gId 5. If group 5 has a row, the
    // result is null and gId stays 5; if it has none, the item is returned and gId becomes 3.
    if (getGroupItem(gId))
        return standing == gId ? deviceItem : nullptr;
    gId = standing;
    return deviceItem;
}

BaseLevelItemWidget* DeviceTreeWidget::getGroupWidget(int gId) const
{
    QTreeWidgetItem* groupItem = getGroupItem(gId);
    return groupItem ? qobject_cast<BaseLevelItemWidget*>(itemWidget(groupItem, 0)) : nullptr;
}

TreeDeviceItemWidget* DeviceTreeWidget::getDeviceWidget(const QString& deviceId) const
{
    QTreeWidgetItem* deviceItem = getDeviceItem(deviceId);
    return deviceItem ? qobject_cast<TreeDeviceItemWidget*>(itemWidget(deviceItem, 0)) : nullptr;
}

QList<TreeDeviceItemWidget*> DeviceTreeWidget::deviceWidgets(QTreeWidgetItem* groupItem) const
{
    QList<TreeDeviceItemWidget*> widgets;
    for (int i = 0; i < groupItem->childCount(); ++i) {
        if (auto* widget = qobject_cast<TreeDeviceItemWidget*>(itemWidget(groupItem->child(i), 0)))
            widgets.append(widget);
    }
    return widgets;
}

QList<TreeDeviceItemWidget*> DeviceTreeWidget::allDeviceWidgets() const
{
    QList<TreeDeviceItemWidget*> widgets;
    for (int i = 0; i < topLevelItemCount(); ++i)
        widgets += deviceWidgets(topLevelItem(i));
    return widgets;
}

// Whole-tree operations -------------------------------------------------------

void DeviceTreeWidget::setLayMode(bool cardMode)
{
    m_layMode = cardMode;
    for (TreeDeviceItemWidget* widget : allDeviceWidgets())
        widget->setLayMode(cardMode);
    // The rows take their new heights only when laid out again.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* groupItem = topLevelItem(i);
        // A collapsed group is skipped, as its rows are laid out when it opens. For an open one
        // the two calls emit itemCollapsed and itemExpanded, so its arrow ends up open again.
        if (groupItem->isExpanded()) {
            groupItem->setExpanded(false);
            groupItem->setExpanded(true);
        }
    }
}

void DeviceTreeWidget::setCheckable(bool checkable)
{
    for (TreeDeviceItemWidget* widget : allDeviceWidgets())
        widget->setCheckable(checkable);
}

void DeviceTreeWidget::setCheckedAll(bool checked)
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (auto* header = qobject_cast<BaseLevelItemWidget*>(itemWidget(topLevelItem(i), 0)))
            header->setChecked(checked);
    }
    for (TreeDeviceItemWidget* widget : allDeviceWidgets())
        widget->setChecked(checked);
    // Sent once for the whole operation with the requested state, even when the tree has no
    // devices.
    emit sendHasCheckedDevice(checked);
}

bool DeviceTreeWidget::isCheckedAll() const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        auto* header = qobject_cast<BaseLevelItemWidget*>(itemWidget(topLevelItem(i), 0));
        if (header && !header->isChecked())
            return false;
    }
    return true;
}

QStringList DeviceTreeWidget::getCheckedDevice() const
{
    QStringList ids;
    for (TreeDeviceItemWidget* widget : allDeviceWidgets()) {
        if (widget->isChecked())
            ids.append(widget->getDeviceId());
    }
    return ids;
}

void DeviceTreeWidget::setSelectedItem(TreeDeviceItemWidget* item)
{
    // The old widget is deselected before the new one is selected, so passing the same item again
    // leaves it selected and passing null just clears the selection. The pointer is not guarded,
    // so whoever deletes a row must clear it first.
    if (m_selectedItem)
        m_selectedItem->setSelected(false);
    m_selectedItem = item;
    if (m_selectedItem)
        m_selectedItem->setSelected(true);
}

void DeviceTreeWidget::updateGroupCheckStateByDevice(int gId)
{
    QTreeWidgetItem* groupItem = getGroupItem(gId);
    auto* header = groupItem ? qobject_cast<BaseLevelItemWidget*>(itemWidget(groupItem, 0)) : nullptr;
    if (!header)
        return;
    // Starting from true means that a group without devices gets a checked header. With two
    // devices of which one is unchecked, the result is false whatever their order.
    bool all = true;
    for (TreeDeviceItemWidget* widget : deviceWidgets(groupItem))
        all = all && widget->isChecked();
    header->setChecked(all);
}

QMimeData* DeviceTreeWidget::createDragData(const QString& deviceId)
{
    QByteArray bytes;
    // Writer and reader both leave the stream version at its default; setting it on one side
    // requires the same on the other.
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << deviceId;
    auto* data = new QMimeData;
    data->setData(kDragMimeType, bytes);
    return data;
}

QString DeviceTreeWidget::readDragDeviceId(const QMimeData* data)
{
    if (!data || !data->hasFormat(kDragMimeType))
        return QString();
    QByteArray bytes = data->data(kDragMimeType);
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    QString deviceId;
    stream >> deviceId;
    // Bytes that end too early set an error status, which gives the same empty id as a missing
    // format.
    return stream.status() == QDataStream::Ok ? deviceId : QString();
}

// Slots ---------------------------------------------------------------------

void DeviceTreeWidget::onAddedGroup(GroupInfo info)
{
    addGroup(info);
}

void DeviceTreeWidget::onRemoveGroup(int gId)
{
    removeGroup(gId);
}

void DeviceTreeWidget::onAddedDevice(QString deviceId, int gId)
{
    addDevice(deviceId, gId);
}

void DeviceTreeWidget::onRemovedDevice(QString deviceId, int gId)
{
    removeDevice(deviceId, gId);
}

void DeviceTreeWidget::onDeviceChecked(QString deviceId, bool checked)
{
    // A device just checked is proof enough that one is checked, but after an uncheck the whole
    // tree has to be searched. With two devices checked, unchecking the first sends nothing and
    // unchecking the second sends false.
    if (checked)
        emit sendHasCheckedDevice(true);
    else if (getCheckedDevice().isEmpty())
        emit sendHasCheckedDevice(false);
    // A device that DeviceManager does not know leaves the header and sendCheckedAll untouched,
    // while sendDeviceChecked still goes out.
    if (const DeviceMainInfo* info = DeviceManager::getInstance()->getDeviceMainInfo(deviceId)) {
        // The header must be brought up to date first, because isCheckedAll reads the headers and
        // not the devices.
        updateGroupCheckStateByDevice(info->groupId);
        emit sendCheckedAll(isCheckedAll());
    }
    emit sendDeviceChecked(deviceId, checked);
}

void DeviceTreeWidget::onGroupChecked(int gId, bool checked)
{
    if (QTreeWidgetItem* groupItem = getGroupItem(gId)) {
        for (TreeDeviceItemWidget* widget : deviceWidgets(groupItem))
            widget->setChecked(checked);
    }
    // The answer comes from the headers, not from the devices just set, so it relies on the header
    // already holding its new state.
    emit sendCheckedAll(isCheckedAll());
    emit sendGroupChecked(gId, checked);
}

void DeviceTreeWidget::onSelectedItem(TreeDeviceItemWidget* itemWidget)
{
    setSelectedItem(itemWidget);
}

void DeviceTreeWidget::onGroupDataChange(int gId)
{
    if (BaseLevelItemWidget* header = getGroupWidget(gId))
        header->initData();
}

void DeviceTreeWidget::onGroupExpandedChange(int gId, bool expanded)
{
    QTreeWidgetItem* groupItem = getGroupItem(gId);
    if (!groupItem)
        return;
    // The view reports a change only when the state really changes, so the arrow is also set
    // explicitly below for a group that was already in the requested state.
    groupItem->setExpanded(expanded);
    if (auto* header = qobject_cast<BaseLevelItemWidget*>(itemWidget(groupItem, 0)))
        header->setExpandState(expanded);
}

void DeviceTreeWidget::onDeviceOnlineStateChange(QString deviceId, EN_ZJ_DEVICE_STATUS online)
{
    // The entry is created blank or reused if one is waiting, so a newer status replaces the older
    // one and a data flag already set survives. Online followed by offline before the timer fires
    // costs one update, with offline.
    PendingRow& row = m_pendingRows[deviceId];
    row.online = true;
    row.status = online;
    schedulePendingRows();
}

void DeviceTreeWidget::onDeviceDataChange(QString deviceId)
{
    m_pendingRows[deviceId].data = true;
    schedulePendingRows();
}

void DeviceTreeWidget::schedulePendingRows()
{
    // One timer serves all waiting entries: a thousand changes noted before the event loop runs
    // again start a single shot.
    if (m_rowsPending)
        return;
    m_rowsPending = true;
    // With the tree as receiver, the shot is dropped if the tree is destroyed before it fires.
    QTimer::singleShot(0, this, &DeviceTreeWidget::applyPendingRows);
}

void DeviceTreeWidget::applyPendingRows()
{
    // Reset before the work, or the call at the end could not start the timer for the remaining
    // entries.
    m_rowsPending = false;
    // About a millisecond of work per turn of the event loop.
    constexpr int kRowsPerTurn = 50;
    // Entries whose device has no row count as well and are erased too, so the map drains in any
    // case. 120 entries take three turns of 50, 50 and 20.
    int applied = 0;
    for (auto it = m_pendingRows.begin(); it != m_pendingRows.end() && applied < kRowsPerTurn; ++applied) {
        // The widget is looked up now rather than kept in the entry, since the row may have moved
        // or gone after the change was noted.
        if (TreeDeviceItemWidget* widget = getDeviceWidget(it.key())) {
            // A data change reads the status too.
            if (it->data)
                widget->initData();
            else if (it->online)
                widget->setOnlineState(it->status);
        }
        // erase returns the next position, which is why the loop header advances only the count.
        it = m_pendingRows.erase(it);
    }
    if (!m_pendingRows.isEmpty())
        schedulePendingRows();
}

void DeviceTreeWidget::onDevicePlayStateChange(QString deviceId, bool state)
{
    if (TreeDeviceItemWidget* widget = getDeviceWidget(deviceId))
        widget->setPlayState(state);
}

void DeviceTreeWidget::onDevicePixmapChange(QString deviceId)
{
    if (TreeDeviceItemWidget* widget = getDeviceWidget(deviceId))
        widget->updateAlivePixmap(DeviceManager::getInstance()->getAliveImage(deviceId));
}

void DeviceTreeWidget::onSwitchedGroup(QString deviceId, int newGId, int oldGId)
{
    // The old row goes first, because addDevice refuses a device that still has one. If oldGId has
    // no row, removeDevice finds the device in whatever group it stands.
    removeDevice(deviceId, oldGId);
    // A group made a moment ago has no row until the queued notice of its
    // creation arrives; that row lists the device then.
    if (!getGroupItem(newGId) && GroupManager::getInstance()->exist(newGId))
        return;
    // A new group that GroupManager does not know either also gets here, and addDevice then warns
    // and adds nothing.
    addDevice(deviceId, newGId);
}

void DeviceTreeWidget::onDeviceViewSelected(QString deviceId)
{
    int gId = -1;
    QTreeWidgetItem* deviceItem = deviceId.isEmpty() ? nullptr : getDeviceItem(deviceId, gId);
    if (!deviceItem) {
        // An empty id or a device without a row clears the selection. An older m_revealPending may
        // stay behind; leaveEvent acts on it only if that device is selected by then.
        setSelectedItem(nullptr);
        return;
    }
    setSelectedItem(qobject_cast<TreeDeviceItemWidget*>(itemWidget(deviceItem, 0)));
    // Only the newest selection waits: another one made while the pointer is still inside
    // overwrites the id.
    if (pointerOver()) {
        m_revealPending = deviceId;
        return;
    }
    m_revealPending.clear();
    revealDevice(deviceId);
}

bool DeviceTreeWidget::pointerOver() const
{
    // A hidden tree keeps its geometry, so without the visibility test a pointer over that area
    // would hold back the reveal.
    return isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
}

void DeviceTreeWidget::revealDevice(const QString& deviceId)
{
    int gId = -1;
    QTreeWidgetItem* deviceItem = getDeviceItem(deviceId, gId);
    if (!deviceItem)
        return;
    // In TopLevelItemWidget this only turns the arrow. The group itself is opened by scrollToItem,
    // which expands the parents of the item it has to show.
    if (BaseLevelItemWidget* header = getGroupWidget(gId))
        header->setExpandState(true);
    scrollToItem(deviceItem, QAbstractItemView::EnsureVisible);
}

void DeviceTreeWidget::leaveEvent(QEvent* event)
{
    QTreeWidget::leaveEvent(event);
    // The id is taken and emptied in one step, so one wait leads to at most one reveal.
    const QString deviceId = std::exchange(m_revealPending, QString());
    // Only the row that is still the selected one.
    if (!deviceId.isEmpty() && m_selectedItem && m_selectedItem->getDeviceId() == deviceId)
        revealDevice(deviceId);
}
