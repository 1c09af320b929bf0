/*
 * Holds the signed-in account's devices in one table, built from the library's list and the saved
 * groups. The build runs in short slices from the event loop; a query on the GUI thread that comes
 * too early finishes it on the spot. Device notices are held until the finished table has been
 * announced, then replayed in order. Later list changes are applied as a difference, and a failed
 * reading starts a timed retry instead of emptying the table. Group moves are gathered and written
 * together, and library answers cross to the GUI thread before they touch the table.
 */
#include "DeviceManager.h"

#include "AccountDataFile.h"
#include "ConfigManager.h"
#include "FileUtils.h"
#include "FrameSlices.h"
#include "GroupManager.h"
#include "GuiThread.h"
#include "JsonUtils.h"
#include "NameText.h"
#include "SdkManager.h"
#include "StdText.h"
#include "UserManager.h"
#include "WMediaRender.h"
#include "win_device_config.h"
#include "win_user.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QImage>
#include <QMutexLocker>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {

DeviceManager* s_deviceManager = nullptr;
// Kept outside the object, so a query once set survives clear() and serves the next manager.
std::function<bool(const QString&)> s_touringQuery;

QMap<QString, int> readSavedGroups()
{
    // A missing or damaged file gives an empty text here, and a device without a saved entry goes
    // to the default group through acceptedGroup().
    const QString path = ConfigManager::getInstance()->getDeviceDataPath();
    return JsonUtils::jsonToDeviceIdMap(AccountDataFile::read(path, QStringLiteral("DeviceIdList")));
}

} // namespace

DeviceManager* DeviceManager::getInstance()
{
    if (!s_deviceManager)
        s_deviceManager = new DeviceManager();
    return s_deviceManager;
}

void DeviceManager::clear()
{
    // The pointer is reset after the delete, so code that runs during destruction and calls
    // getInstance() gets this object and does not create a second one.
    delete s_deviceManager;
    s_deviceManager = nullptr;
}

void DeviceManager::flushPendingSave()
{
    if (s_deviceManager && s_deviceManager->saveDataPending) {
        // The timer started by updateDeviceGroupInfo() is not stopped; it finds this flag cleared
        // and writes nothing.
        s_deviceManager->saveDataPending = false;
        s_deviceManager->saveData();
    }
}

void DeviceManager::setTouringQuery(std::function<bool(const QString&)> query)
{
    s_touringQuery = std::move(query);
}

bool DeviceManager::isTouring(const QString& deviceId)
{
    return s_touringQuery && s_touringQuery(deviceId);
}

DeviceManager::DeviceManager(QObject* parent) : QObject(parent)
{
    // The timer and the connections must be ready before initData(): a failed reading starts the
    // timer at once, and notices that arrive during the build have to be caught and held.
    retryTimer.setSingleShot(true);
    connect(&retryTimer, &QTimer::timeout, this, &DeviceManager::readAgain);
    initConnect();
    initData();
}

DeviceManager::~DeviceManager()
{
    // A move into a group waits a second for its save: it is not dropped
    // with the table at sign-out or exit (while the account, and so its
    // folder, is still known).
    if (saveDataPending && !UserManager::getInstance()->getUserId().isEmpty())
        saveData();
    // Pending answers are withdrawn before the devices go, and the save above comes before both
    // because it walks the table.
    removeCallback();
    clearData();
}

void DeviceManager::initConnect()
{
    SdkManager* sdk = SdkManager::getInstance();
    connect(sdk, &SdkManager::sendDeviceStatueChange, this, &DeviceManager::onDeviceStateChange);
    connect(sdk, &SdkManager::sendGroupUpdate, this, &DeviceManager::onGroupUpdate);
    connect(sdk, &SdkManager::sendDeviceConfigChange, this, &DeviceManager::onDeviceConfigChange);
}

void DeviceManager::initData()
{
    // Without a user the table stays unbuilt; a later updateDevice() or readAgain() can still make
    // the first build.
    if (UserManager::getInstance()->getUserId().isEmpty())
        return;
    clearData();
    bool read = false;
    QMap<QString, DeviceMainInfo*> records = SdkManager::getInstance()->getUserDeviceAll(&read);
    if (!read) {
        // Not an account without devices: the table waits for a reading
        // that works, and says so meanwhile.
        noteFailedRead();
        return;
    }
    buildSavedGroups = readSavedGroups();
    buildRecords = std::move(records);
    qInfo().noquote() << QStringLiteral("getDeviceList:") << buildRecords.size();
    // The two flags end at different times: building when the table is swapped in, holdingNotices
    // when the pages have been told of it.
    building = true;
    holdingNotices = true;
    // The first slice runs from the event loop, after whoever asked for the
    // manager has connected to it.
    FrameSlices::instance()->after(0, this, [this] { buildSlice(FrameSlices::kBudgetMs); });
}

// Moves records one by one into buildTable until none is left or the time is spent; a negative
// budget means run to the end. When a query finishes the build early, a slice still waiting in the
// event loop finds building false and does nothing.
void DeviceManager::buildSlice(qint64 budgetMs)
{
    if (!building)
        return;
    SdkManager* sdk = SdkManager::getInstance();
    QElapsedTimer spent;
    spent.start();
    while (!buildRecords.isEmpty()) {
        // Checked between devices, so a single slow one can overrun the budget.
        if (budgetMs >= 0 && spent.elapsed() >= budgetMs) {
            FrameSlices::instance()->after(0, this, [this] { buildSlice(FrameSlices::kBudgetMs); });
            return;
        }
        const QString deviceId = buildRecords.firstKey();
        // Taking the record out of the map makes this loop its owner: it is either deleted below
        // or handed to a DeviceInfo.
        DeviceMainInfo* record = buildRecords.take(deviceId);
        if (!sdk->isCameraDevice(deviceId)) {
            qWarning().noquote() << QStringLiteral("非相机类设备") << deviceId;
            delete record;
            continue;
        }
        record->groupId = acceptedGroup(buildSavedGroups.value(deviceId, 0));
        // Collected apart from deviceTable, so a reader on another thread sees the old table or
        // the complete one, not a part.
        buildTable.insert(deviceId, new DeviceInfo(record));
        buildOwnerDevices.append(deviceId);
    }
    finishBuild(budgetMs < 0);
}

// Swaps the finished table in, asks for the owners' names, then announces the list and replays the
// held notices. Here early means that the build was forced from inside a query, whose caller does
// not expect signals before it has its answer.
void DeviceManager::finishBuild(bool early)
{
    {
        QMutexLocker lock(&mutex);
        deviceTable.swap(buildTable);
        // Must be false before the owner requests below: they look devices up through
        // ensureBuilt(), which would otherwise enter the build again.
        building = false;
    }
    tableBuilt = true;
    buildSavedGroups.clear();
    // One card request per owner; the answer names every device of that
    // owner.
    for (const QString& deviceId : qAsConst(buildOwnerDevices))
        getDeviceOwnerInfo(deviceId);
    buildOwnerDevices.clear();
    const QList<std::function<void()>> notices = std::exchange(buildNotices, {});
    // A table that comes after a failed reading reaches pages that were
    // built on the empty one: they hear of each device as of one added.
    const bool late = std::exchange(listFailed, false);
    readFailures = 0;
    retryTimer.stop();
    QList<QPair<QString, int>> added;
    // Ids and groups are copied now, because the announcement may run later, when the table could
    // have changed.
    if (late) {
        for (auto it = deviceTable.cbegin(); it != deviceTable.cend(); ++it)
            added.append({it.key(), it.value()->getMainInfo() ? it.value()->getMainInfo()->groupId : 0});
    }
    // Notices keep being held until the held ones ran, so none overtakes
    // them.
    auto announce = [this, notices, late, added] {
        emit sendDeviceListReady();
        if (late) {
            emit sendDeviceListFailed(false);
            for (const QPair<QString, int>& device : added)
                emit sendAddedDevice(device.first, device.second);
            emit sendDeviceNumChange();
        }
        // Lowered before the replay: the held functions call the notice handlers again, and those
        // would only queue themselves once more while the flag is set.
        holdingNotices = false;
        for (const std::function<void()>& notice : notices)
            notice();
        // Picks up what was queued between the exchange above and this announcement. These are
        // newer, so they run after the first batch.
        for (const std::function<void()>& notice : std::exchange(buildNotices, {}))
            notice();
    };
    // Inside somebody's query the signals follow from the event loop.
    if (early)
        FrameSlices::instance()->after(0, this, announce);
    else
        announce();
}

void DeviceManager::ensureBuilt()
{
    // DeviceInfo objects belong to the GUI thread: a caller on another
    // thread sees the table as it is.
    if (building && GuiThread::isGuiThread())
        buildSlice(-1);
}

void DeviceManager::clearData()
{
    // Frees the finished table and a half-made build alike, including records that no DeviceInfo
    // owns yet. With building false, a slice that is still scheduled has no effect.
    QMutexLocker lock(&mutex);
    qDeleteAll(deviceTable);
    deviceTable.clear();
    qDeleteAll(buildTable);
    buildTable.clear();
    qDeleteAll(buildRecords);
    buildRecords.clear();
    buildOwnerDevices.clear();
    buildNotices.clear();
    building = false;
    holdingNotices = false;
}

// Maps a saved or chosen group to one that can be used. With the default group 1000, a candidate
// of 0 (nothing saved) gives 1000, 1007 stays 1007 while that group exists, and gives 1000 once it
// has been removed.
int DeviceManager::acceptedGroup(int candidate)
{
    GroupManager* groups = GroupManager::getInstance();
    if (candidate >= GroupManager::getDefaultGroupId() && groups->exist(candidate))
        return candidate;
    return GroupManager::getDefaultGroupId();
}

// Queries -------------------------------------------------------------------

DeviceInfo* DeviceManager::getDeviceInfo(const QString& deviceId)
{
    // Has to come before the lock, since finishing the build takes the same mutex for the swap.
    ensureBuilt();
    QMutexLocker lock(&mutex);
    return deviceTable.value(deviceId, nullptr);
}

DeviceMainInfo* DeviceManager::getDeviceMainInfo(const QString& deviceId)
{
    ensureBuilt();
    QMutexLocker lock(&mutex);
    DeviceInfo* device = deviceTable.value(deviceId, nullptr);
    // The record belongs to its device, so the pointer is good until that device leaves the table.
    return device ? device->getMainInfo() : nullptr;
}

bool DeviceManager::exist(const QString& deviceId)
{
    ensureBuilt();
    return deviceTable.contains(deviceId);
}

QList<DeviceInfo*> DeviceManager::getDeviceInfoList()
{
    ensureBuilt();
    return deviceTable.values();
}

QList<DeviceInfo*> DeviceManager::getDeviceInfoList(int gId)
{
    return selectDevices([gId](const DeviceMainInfo& info) { return info.groupId == gId; });
}

QList<DeviceMainInfo*> DeviceManager::getDeviceMainList()
{
    ensureBuilt();
    QList<DeviceMainInfo*> list;
    for (DeviceInfo* device : deviceTable) {
        if (DeviceMainInfo* info = device->getMainInfo())
            list.append(info);
    }
    return list;
}

int DeviceManager::getDeviceNumOfGroup(int gId)
{
    return getDeviceInfoList(gId).size();
}

QStringList DeviceManager::getDeviceIdList(int gId)
{
    QStringList ids;
    for (DeviceInfo* device : getDeviceInfoList(gId))
        ids.append(device->getDeviceId());
    return ids;
}

QStringList DeviceManager::getOwnerDeviceIdList(bool owner, int gId)
{
    QStringList ids;
    for (DeviceInfo* device : selectDevices([owner, gId](const DeviceMainInfo& info) {
             // A group of 0 stands for every group, as in findDeviceList().
             return info.isOwner == owner && (gId == 0 || info.groupId == gId);
         }))
        ids.append(device->getDeviceId());
    return ids;
}

QList<DeviceInfo*> DeviceManager::findDeviceList(const QString& text, int gId)
{
    return selectDevices([&text, gId](const DeviceMainInfo& info) {
        // An id must match in full, while a part of the name is enough and its case counts: "Gate"
        // finds "Front Gate" but not "front gate". An empty text accepts each device of the group.
        return (gId == 0 || info.groupId == gId)
               && (text.isEmpty() || info.deviceId == text || info.name.contains(text, Qt::CaseSensitive));
    });
}

// The common filter behind the list queries. The test runs while the table is being walked, so it
// may read the record but must not add or remove devices.
QList<DeviceInfo*> DeviceManager::selectDevices(const std::function<bool(const DeviceMainInfo&)>& wanted)
{
    ensureBuilt();
    QList<DeviceInfo*> list;
    for (DeviceInfo* device : deviceTable) {
        const DeviceMainInfo* info = device->getMainInfo();
        if (info && wanted(*info))
            list.append(device);
    }
    return list;
}

QString DeviceManager::getDeviceName(const QString& deviceId)
{
    DeviceInfo* device = getDeviceInfo(deviceId);
    return device ? device->getDeviceName() : QString();
}

QPixmap DeviceManager::getAliveImage(const QString& deviceId)
{
    DeviceInfo* device = getDeviceInfo(deviceId);
    return device ? device->getAliveImage() : QPixmap();
}

bool DeviceManager::isLowPower(const QString& deviceId)
{
    DeviceInfo* device = getDeviceInfo(deviceId);
    return device && device->isLowPower();
}

bool DeviceManager::hasTfCard(const QString& deviceId)
{
    DeviceInfo* device = getDeviceInfo(deviceId);
    // The device keeps its last card answer when it goes offline, so the online check is needed to
    // avoid offering a card that cannot be reached.
    return device && device->isOnline() && device->hasTfCard();
}

bool DeviceManager::isCanPlay(const QString& deviceId)
{
    const DeviceMainInfo* info = getDeviceMainInfo(deviceId);
    if (!info || info->isPlaying)
        return false;
    return !isTouring(deviceId);
}

// Changes -------------------------------------------------------------------

void DeviceManager::setPlayState(const QString& deviceId, bool state)
{
    DeviceMainInfo* info = getDeviceMainInfo(deviceId);
    // A repeated state sends no signal, so pages hear of real changes only.
    if (!info || info->isPlaying == state)
        return;
    info->isPlaying = state;
    emit sendDevicePlayStateChange(deviceId, state);
}

void DeviceManager::setAliveImage(const QString& deviceId, const QPixmap& image)
{
    DeviceInfo* device = getDeviceInfo(deviceId);
    // A null picture is ignored, which leaves the last good snapshot in place.
    if (image.isNull() || !device)
        return;
    device->setAliveImage(image);
    emit sendDevicePixmapChange(deviceId);
}

// Returns whether the library took the request. The outcome comes later through
// sendDevicePixmapChange, which is sent after a failure too, so that a page waiting for the
// picture is not left waiting.
bool DeviceManager::requestAliveImage(const QString& deviceId)
{
    QPointer<DeviceManager> self(this);
    WCallbackInterface<WAliveJpgCallback> callback([self, deviceId](WCallback<WAliveJpgCallback> answer) {
        // The bytes are the SDK's only during this call; the picture is made
        // on the GUI thread.
        const int code = answer.code;
        QByteArray jpeg;
        // This constructor makes a deep copy, so the bytes outlive the SDK's call.
        if (code == 0 && answer.data.data && answer.data.length > 0)
            jpeg = QByteArray(reinterpret_cast<const char*>(answer.data.data), static_cast<int>(answer.data.length));
        GuiThread::post(self, [code, jpeg, deviceId](DeviceManager* manager) {
            if (code == 0) {
                const QImage image = QImage::fromData(jpeg, "jpeg");
                qInfo().noquote() << QStringLiteral("解析设备预览图片") << deviceId << jpeg.size()
                                  << (image.isNull() ? "false" : "true");
                DeviceInfo* device = manager->getDeviceInfo(deviceId);
                // Stored on the device directly, because the manager's own setAliveImage() would
                // send the signal a second time.
                if (device && !image.isNull())
                    device->setAliveImage(QPixmap::fromImage(image));
            }
            emit manager->sendDevicePixmapChange(deviceId);
        });
    });
    callback.owner = this;
    WMediaRender render(utf8(deviceId), win::PlayStreamLive);
    return render.getAliveStreamImage(EN_ZJ_PICTURE_TYPE_MAIN, callback);
}

namespace {

int& renameTimeLimitMs()
{
    static int limit = DeviceManager::kRenameTimeLimitMs;
    return limit;
}

} // namespace

void DeviceManager::setRenameTimeLimit(int ms)
{
    // Zero or a negative value brings the default limit back.
    renameTimeLimitMs() = ms > 0 ? ms : kRenameTimeLimitMs;
}

// Sends the cleaned name and follows the request by number. The map keeps the newest number for
// each device; an answer or a timeout ends the waiting only if its number is still there. If
// request 4 is replaced by request 5 on the same device, a failure of 4 is passed over in silence
// and the pages go on waiting for 5.
bool DeviceManager::modifyDeviceName(const QString& deviceId, const QString& typed)
{
    const QString name = NameText::cleaned(typed);
    const quint64 ask = ++lastRename;
    QPointer<DeviceManager> self(this);
    WCallbackInterface<int> callback([self, deviceId, name, ask](WCallback<int> answer) {
        const bool done = answer.code == 0;
        GuiThread::post(self, [done, deviceId, name, ask](DeviceManager* manager) {
            // value() gives 0 for a device with no open request, so 0 must not be in use as a
            // request number.
            const bool waited = manager->renames.value(deviceId) == ask;
            if (waited)
                manager->renames.remove(deviceId);
            // A late success still names the device: the cloud has the name.
            if (done)
                manager->setDeviceName(deviceId, name);
            else if (waited)
                emit manager->sendDeviceRenameFailed(deviceId);
            if (waited)
                emit manager->sendDeviceRenamePending(deviceId, false);
        });
    });
    callback.owner = this;
    // A refusal ends here with false: no waiting state was announced, so no signal has to take it
    // back.
    if (!win_setDeviceName(utf8(deviceId), utf8(name), callback))
        return false;
    renames.insert(deviceId, ask);
    emit sendDeviceRenamePending(deviceId, true);
    // The time limit ends the waiting but does not withdraw the request. An answer that came first
    // has removed the number, and the timer then does nothing.
    QTimer::singleShot(renameTimeLimitMs(), this, [this, deviceId, ask] {
        if (renames.value(deviceId) != ask)
            return;
        qWarning().noquote() << QStringLiteral("修改设备名称超时") << deviceId;
        renames.remove(deviceId);
        emit sendDeviceRenameFailed(deviceId);
        emit sendDeviceRenamePending(deviceId, false);
    });
    return true;
}

void DeviceManager::setDeviceName(const QString& deviceId, const QString& name)
{
    DeviceInfo* device = getDeviceInfo(deviceId);
    if (!device || !device->getMainInfo())
        return;
    device->setDeviceName(name);
    emit sendDeviceDataChange(deviceId);
}

void DeviceManager::getDeviceOwnerInfo(const QString& deviceId)
{
    const DeviceMainInfo* info = getDeviceMainInfo(deviceId);
    const QString ownerId = info ? info->ownerId : QString();
    // One card request per owner at a time: its answer names every device of
    // that owner, which matters when a whole account logs in at once.
    if (ownerId.isEmpty() || ownerRequests.contains(ownerId))
        return;
    QPointer<DeviceManager> self(this);
    WCallbackInterface<win::UserVcardInfo> callback([self, ownerId](WCallback<win::UserVcardInfo> answer) {
        const int code = answer.code;
        QString name = QString::fromStdString(answer.data.text9).trimmed();
        // An owner whose card holds no name, or just spaces, is shown by id.
        if (name.isEmpty())
            name = ownerId;
        GuiThread::post(self, [code, ownerId, name](DeviceManager* manager) {
            // Removed on failure as well, so the next notice from one of the owner's devices can
            // ask again.
            manager->ownerRequests.remove(ownerId);
            if (code != 0)
                return;
            // An answer that comes before the list is announced waits, like
            // the device notices, so that no page hears of a device first.
            if (manager->holdingNotices) {
                manager->buildNotices.append([manager, ownerId, name] { manager->setDeviceOwnerName(ownerId, name); });
                return;
            }
            manager->setDeviceOwnerName(ownerId, name);
        });
    });
    callback.owner = this;
    // Noted only when the library took the request; noting a refused one would block later
    // requests for this owner, as no answer would clear it.
    if (win_getUserInfo(utf8(ownerId), callback))
        ownerRequests.insert(ownerId);
}

void DeviceManager::setDeviceOwnerName(const QString& ownerId, const QString& name)
{
    ensureBuilt();
    // The whole table is walked because one owner may have several devices, and each gets its own
    // signal.
    for (auto it = deviceTable.begin(); it != deviceTable.end(); ++it) {
        DeviceMainInfo* info = it.value()->getMainInfo();
        if (!info || info->ownerId != ownerId)
            continue;
        info->ownerName = name;
        emit sendDeviceDataChange(it.key());
    }
}

bool DeviceManager::switchGroup(QString deviceId, int gId)
{
    DeviceMainInfo* info = getDeviceMainInfo(deviceId);
    if (!info) {
        qWarning().noquote() << QStringLiteral("切换分组失败-不存在该设备") << deviceId << gId;
        // Remembered until addDevice() meets this id, where the choice goes before the saved
        // group. A later choice for the same device replaces this one.
        pendingGroupIds.insert(deviceId, gId);
        return false;
    }
    // Counts as success, but sends no signal and schedules no save.
    if (info->groupId == gId) {
        qWarning().noquote() << QStringLiteral("切换分组成功-原组与待切换组一致") << deviceId << gId;
        return true;
    }
    const int old = info->groupId;
    // Changed before the signal, so slots that ask the table already find the device in its new
    // group.
    info->groupId = gId;
    qInfo().noquote() << QStringLiteral("切换分组成功") << deviceId << old << "->" << gId;
    emit sendSwitchedGroup(deviceId, gId, old);
    updateDeviceGroupInfo();
    return true;
}

void DeviceManager::switchGroup(const QStringList& deviceIds, int gId)
{
    for (const QString& deviceId : deviceIds)
        switchGroup(deviceId, gId);
}

void DeviceManager::switchGroup(int fromGId, int toGId)
{
    // The ids are gathered into a list first, since each move changes which devices the source
    // group holds.
    switchGroup(getDeviceIdList(fromGId), toGId);
}

void DeviceManager::updateDeviceGroupInfo()
{
    // The delay runs from the first move: moves at 0, 200 and 900 ms lead to one write at 1000 ms,
    // which reads the groups as they are then.
    if (saveDataPending)
        return;
    saveDataPending = true;
    QTimer::singleShot(1000, this, [this] {
        // Written already when the table was flushed meanwhile.
        if (!saveDataPending)
            return;
        saveData();
        saveDataPending = false;
    });
}

void DeviceManager::saveData()
{
    // The document is written whole from the table, so saving during a build would lose the groups
    // of the devices not yet placed.
    ensureBuilt();
    QMap<QString, int> groups;
    for (auto it = deviceTable.begin(); it != deviceTable.end(); ++it) {
        const DeviceMainInfo* info = it.value()->getMainInfo();
        if (!info)
            continue;
        qInfo().noquote() << QStringLiteral("保存设备分组数据") << it.key() << info->groupId;
        groups.insert(it.key(), info->groupId);
    }
    ConfigManager* config = ConfigManager::getInstance();
    // A save the disk refuses stays pending there, and is written later.
    config->saveDocument(ConfigManager::SaveKind::DeviceGroups, config->getDeviceDataPath(),
                         JsonUtils::getDeviceIdJson(groups));
}

bool DeviceManager::deleteDevice(const QString& deviceId)
{
    if (!exist(deviceId)) {
        qWarning().noquote() << QStringLiteral("删除设备失败-不存在该设备") << deviceId;
        return false;
    }
    // Only the library is asked. The device leaves the table when updateDevice() finds it missing
    // from the account's list.
    SdkManager::getInstance()->removeDevice(deviceId);
    return true;
}

void DeviceManager::deleteDevice(const QStringList& deviceIds)
{
    for (const QString& deviceId : deviceIds)
        deleteDevice(deviceId);
}

// Library notices -----------------------------------------------------------

void DeviceManager::onDeviceStateChange(const QString& deviceId, EN_ZJ_DEVICE_STATUS state)
{
    if (holdingNotices) {
        // Queued as a call to this same handler, so the comparison with the current state below is
        // made when it is replayed, against the finished table.
        buildNotices.append([this, deviceId, state] { onDeviceStateChange(deviceId, state); });
        return;
    }
    DeviceInfo* device = getDeviceInfo(deviceId);
    if (!device || device->getDeviceState() == state)
        return;
    device->setDeviceState(state);
    emit sendDeviceOnlineStateChange(deviceId, state);
    getDeviceOwnerInfo(deviceId);
}

void DeviceManager::onDeviceConfigChange(const QString& deviceId)
{
    if (holdingNotices) {
        buildNotices.append([this, deviceId] { onDeviceConfigChange(deviceId); });
        return;
    }
    DeviceInfo* device = getDeviceInfo(deviceId);
    if (!device)
        return;
    // Reads the record afresh before the signal, so pages that react to it see the new name and
    // status.
    device->updateMainInfo();
    emit sendDeviceDataChange(deviceId);
    getDeviceOwnerInfo(deviceId);
}

void DeviceManager::onGroupUpdate()
{
    // Notices within 500 ms of the first one share its refresh.
    if (groupRefreshPending)
        return;
    groupRefreshPending = true;
    QTimer::singleShot(500, this, [this] {
        groupRefreshPending = false;
        // The cloud spoke of the account: a list that could not be read is
        // tried again in a new round, also after the last round ran out.
        if (listFailed) {
            reloadDeviceList();
            return;
        }
        updateDevice();
    });
}

// Brings the table in line with the account's list: unknown ids are added, absent ones removed,
// and devices that stay keep their objects and so their answered details. For example, a table of
// A and B against a list of B and C adds C, then removes A.
void DeviceManager::updateDevice()
{
    if (!tableBuilt && !building) {
        // The reading at login failed: this is the table's first build.
        if (!UserManager::getInstance()->getUserId().isEmpty()) {
            initData();
            return;
        }
    }
    ensureBuilt();
    bool read = false;
    const QStringList ids = SdkManager::getInstance()->getUserDeviceIdAll(&read);
    // A failure stops the update only while somebody is signed in. Without a user, the empty list
    // is taken as it is and the table is cleared below.
    if (!read && !UserManager::getInstance()->getUserId().isEmpty()) {
        // A failed reading lists nothing: it removes no device.
        noteFailedRead();
        return;
    }
    // The first good reading after a failure ends the retry round and tells the pages once.
    if (std::exchange(listFailed, false)) {
        readFailures = 0;
        retryTimer.stop();
        emit sendDeviceListFailed(false);
    }
    qInfo().noquote() << QStringLiteral("更新账户设备数据") << ids.size() << deviceTable.size();
    for (const QString& id : ids) {
        if (!deviceTable.contains(id))
            addDevice(id);
    }
    const QSet<QString> listed(ids.begin(), ids.end());
    // keys() returns a list of its own, so entries can be taken out of the table inside the loop.
    for (const QString& id : deviceTable.keys()) {
        if (listed.contains(id))
            continue;
        // Sent while the device is still in the table, so slots can look it up and let go of their
        // pointers before it is deleted.
        emit sendRemovedDevice(id, -1);
        DeviceInfo* device = nullptr;
        {
            QMutexLocker lock(&mutex);
            device = deviceTable.take(id);
        }
        // Deleted after the manager's lock is released, so the destructor's work does not hold up
        // other readers of the table.
        delete device;
    }
    emit sendDeviceNumChange();
}

void DeviceManager::noteFailedRead()
{
    const bool first = !std::exchange(listFailed, true);
    if (readFailures < kReadRetries) {
        // Each wait is twice the one before: the shift gives one, two, then four times
        // kFirstRetryMs for 0, 1 and 2 earlier failures. After kReadRetries retries no further one
        // is scheduled until a new round begins.
        const int waitMs = kFirstRetryMs << readFailures;
        ++readFailures;
        qWarning().noquote() << QStringLiteral("读取设备列表失败，稍后重试") << readFailures << waitMs;
        retryTimer.start(waitMs);
    } else {
        qWarning().noquote() << QStringLiteral("读取设备列表失败") << readFailures;
    }
    // The pages are told when the failing begins, not again for each retry that fails.
    if (first)
        emit sendDeviceListFailed(true);
    emit sendDeviceNumChange();
}

int DeviceManager::nextRetryMs() const
{
    // Gives the full length of the current wait, not the time left of it; -1 means that no retry
    // is due.
    return retryTimer.isActive() ? retryTimer.interval() : -1;
}

void DeviceManager::reloadDeviceList()
{
    // Asked for by hand: a new round of retries if this one fails too.
    retryTimer.stop();
    readFailures = 0;
    readAgain();
}

void DeviceManager::readAgain()
{
    // Run early (by hand), it stands for the one that was due.
    retryTimer.stop();
    // A build under way already has its list, and starting over would throw away the devices made
    // so far.
    if (building)
        return;
    if (tableBuilt)
        updateDevice();
    else
        initData();
}

// Adds one device to the finished table. False means that it is there already, is not a camera, or
// has no record in the library. The group comes from a choice made before the device arrived, else
// from the saved file, and acceptedGroup() has the last word on both.
bool DeviceManager::addDevice(const QString& deviceId)
{
    ensureBuilt();
    if (deviceTable.contains(deviceId))
        return false;
    SdkManager* sdk = SdkManager::getInstance();
    if (!sdk->isCameraDevice(deviceId)) {
        qWarning().noquote() << QStringLiteral("非相机类设备") << deviceId;
        return false;
    }
    DeviceMainInfo* info = sdk->getDeviceInfo(deviceId);
    if (!info)
        return false;
    int candidate = readSavedGroups().value(deviceId, 0);
    auto pending = pendingGroupIds.find(deviceId);
    const bool moved = pending != pendingGroupIds.end();
    if (moved) {
        candidate = pending.value();
        // Used up here, so a device that is removed and added again later follows the saved file.
        pendingGroupIds.erase(pending);
    }
    qInfo().noquote() << QStringLiteral("添加设备") << deviceId << info->groupId;
    info->groupId = acceptedGroup(candidate);
    {
        QMutexLocker lock(&mutex);
        deviceTable.insert(deviceId, new DeviceInfo(info));
    }
    // The lock is released by now, so slots can query the new device. The record belongs to the
    // DeviceInfo from here on and is only read.
    emit sendAddedDevice(deviceId, info->groupId);
    // A group chosen before the device arrived is kept like any other move.
    if (moved)
        updateDeviceGroupInfo();
    getDeviceOwnerInfo(deviceId);
    return true;
}
