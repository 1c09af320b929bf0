#ifndef WARDEYE_DEVICEMANAGER_H
#define WARDEYE_DEVICEMANAGER_H

#include <QList>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

#include "DeviceInfo.h"
#include "DeviceMainInfo.h"
#include "WCallbackObject.h"
#include "win_sdk_types.h"

// The table of the logged-in account's cameras: one DeviceInfo per device
// id, built at login from the library's device list and the account's saved
// group assignment ("device.data"), and kept in step with the library's
// status, configuration and group notices. Pages read devices only from here.
//
// Threads: every function runs on the GUI thread. The library's answers
// (owner names, renames, snapshots) copy their values on the SDK thread and
// are applied on the GUI thread, only when the manager and the device are
// still there. mutex guards the single-device lookups against clearData().
//
// One per login: getInstance() creates it and starts the build of the table,
// clear() deletes it (with every DeviceInfo and pending answer) at logout.
// Device lists follow ascending device id.
//
// The build: the library's list is taken at once, and the DeviceInfo objects
// are made in slices that each fit in a frame, into a table of their own;
// sendDeviceListReady() tells when the whole table is in place. Nobody sees
// half a table: any query or change before that finishes the build at once
// (what a page that asks early pays), and status and configuration notices
// that arrive meanwhile are applied, in their order, right after it.
class DeviceManager : public QObject, public WCallbackObject
{
    Q_OBJECT
public:
    static DeviceManager* getInstance();
    static void clear();
    // Writes at once a save of the table that waits for its delay (a move
    // into a group); nothing when there is no table or nothing waits.
    static void flushPendingSave();

    // The whole table is in place (sendDeviceListReady() was or is about to
    // be sent). A manager with nobody logged in is ready at once; one whose
    // reading at login failed is not, until a reading works.
    bool isReady() const { return !building && (tableBuilt || !listFailed); }
    // The last reading of the library's list failed (the cloud refused it):
    // the table is not the account's (empty when it was the reading at
    // login; else the last one that worked, of which nothing was removed).
    // A new reading is made after 1, 2, 4, 8 and 16 s; a group notice or
    // reloadDeviceList() reads at once and starts such a round again, also
    // after the last one ran out. The first reading that works builds the
    // table as at login (sendDeviceListReady(), then sendAddedDevice() for
    // each device and sendDeviceNumChange() for the pages built on the
    // empty one).
    bool isListFailed() const { return listFailed; }
    // When the next automatic reading is due, in ms from the last failure;
    // -1 when none is planned.
    int nextRetryMs() const;

    // How the live view tells whether a device is in a running video tour;
    // until one is installed no device is touring. An empty function removes
    // it.
    static void setTouringQuery(std::function<bool(const QString& deviceId)> query);
    // What the installed touring query says; false without one.
    static bool isTouring(const QString& deviceId);

    DeviceInfo* getDeviceInfo(const QString& deviceId);
    // Owned by the device's DeviceInfo.
    DeviceMainInfo* getDeviceMainInfo(const QString& deviceId);
    bool exist(const QString& deviceId);
    QList<DeviceInfo*> getDeviceInfoList();
    QList<DeviceInfo*> getDeviceInfoList(int gId);
    QList<DeviceMainInfo*> getDeviceMainList();
    int getDeviceNumOfGroup(int gId);
    QStringList getDeviceIdList(int gId);
    // gId 0: every group.
    QStringList getOwnerDeviceIdList(bool owner, int gId);
    // Devices of group gId (0: every group) whose id equals text or whose
    // name contains it, case-sensitive; an empty text matches all.
    QList<DeviceInfo*> findDeviceList(const QString& text, int gId);
    QString getDeviceName(const QString& deviceId);
    QPixmap getAliveImage(const QString& deviceId);
    bool isLowPower(const QString& deviceId);
    bool hasTfCard(const QString& deviceId);
    // Has a record, is not playing and is not in a running video tour.
    bool isCanPlay(const QString& deviceId);

    void setPlayState(const QString& deviceId, bool state);
    // A null image or an unknown device: nothing.
    void setAliveImage(const QString& deviceId, const QPixmap& image);
    // Asks for a live snapshot; sendDevicePixmapChange follows the answer
    // (a failed or undecodable one keeps the previous picture). False when
    // the library refused.
    bool requestAliveImage(const QString& deviceId);
    // False when the library refused; the name, cleaned (NameText: one line,
    // trimmed), is stored when the answer succeeds, and
    // sendDeviceRenameFailed() tells when it fails or no answer came within
    // the time limit. An answer after the limit still decides the name
    // stored. sendDeviceRenamePending() tells when a rename starts and ends
    // waiting (answered, or out of time).
    bool modifyDeviceName(const QString& deviceId, const QString& name);
    bool isRenamePending(const QString& deviceId) const { return renames.contains(deviceId); }
    static constexpr int kRenameTimeLimitMs = 20000;
    // For tests; below 1 restores kRenameTimeLimitMs.
    static void setRenameTimeLimit(int ms);
    // False for a device not in the table, whose group is remembered and
    // applied when it enters the table. device.data is written once, a
    // second after the first change of a burst.
    bool switchGroup(QString deviceId, int gId);
    void switchGroup(const QStringList& deviceIds, int gId);
    void switchGroup(int fromGId, int toGId);
    // Asks the library to remove the device; it leaves the table when the
    // next group update no longer lists it.
    bool deleteDevice(const QString& deviceId);
    void deleteDevice(const QStringList& deviceIds);

signals:
    // Once per manager, when the table built at login is whole; after it
    // when a query finished the build early. Not sent by a manager built
    // while nobody is logged in.
    void sendDeviceListReady();
    // isListFailed() changed.
    void sendDeviceListFailed(bool failed);
    void sendDevicePlayStateChange(QString deviceId, bool state);
    void sendDeviceOnlineStateChange(QString deviceId, EN_ZJ_DEVICE_STATUS online);
    void sendDeviceDataChange(QString deviceId);
    // The cloud refused a name asked for with modifyDeviceName().
    void sendDeviceRenameFailed(QString deviceId);
    void sendDeviceRenamePending(QString deviceId, bool pending);
    void sendDevicePixmapChange(QString deviceId);
    void sendAddedDevice(QString deviceId, int gId);
    void sendRemovedDevice(QString deviceId, int gId = -1);
    void sendDeviceNumChange();
    void sendSwitchedGroup(QString deviceId, int newGId, int oldGId = -1);
    void sendGroupRemoveDevice(QString deviceId, int gId);
    void sendGroupAddDevice(QString deviceId, int gId);

public slots:
    void onDeviceStateChange(const QString& deviceId, EN_ZJ_DEVICE_STATUS state);
    // Re-synchronises the table with the library 500 ms after the first
    // notice of a burst; while the list is unread, as reloadDeviceList().
    void onGroupUpdate();
    void onDeviceConfigChange(const QString& deviceId);

    // Runs at once what the coalescing timers run later.
    void updateDevice();
    // Reads the library's list again now (what the retry runs later), and
    // starts a new round of retries if that fails too.
    void reloadDeviceList();
    // The automatic retry, run by its timer when due: one more reading of
    // the round, and the next wait if it fails.
    void readAgain();
    void saveData();

private:
    explicit DeviceManager(QObject* parent = nullptr);
    ~DeviceManager() override;

    void initConnect();
    void initData();
    void clearData();
    // Makes DeviceInfo objects of the taken list until the budget (ms;
    // negative: none) is spent; then the next slice, or the end of the build.
    void buildSlice(qint64 budgetMs);
    void finishBuild(bool early);
    // A reading of the library's list failed: plan the next one, tell the
    // pages.
    void noteFailedRead();
    // Called first by everything that reads or changes the table.
    void ensureBuilt();
    bool addDevice(const QString& deviceId);
    // The saved group if it is a group that exists, else the default group.
    int acceptedGroup(int candidate);
    QList<DeviceInfo*> selectDevices(const std::function<bool(const DeviceMainInfo&)>& wanted);
    void getDeviceOwnerInfo(const QString& deviceId);
    void setDeviceOwnerName(const QString& ownerId, const QString& name);
    void setDeviceName(const QString& deviceId, const QString& name);
    void updateDeviceGroupInfo();

    QMap<QString, DeviceInfo*> deviceTable;
    // While the table is built: the library's records not made into
    // DeviceInfo objects yet, the saved groups, the table so far, the owners
    // to ask for once it is whole, and the notices to apply then.
    bool building = false;
    // Status and configuration notices, and owner names answered early, wait
    // in buildNotices from the start of the build until they are applied
    // after sendDeviceListReady().
    bool holdingNotices = false;
    QMap<QString, DeviceMainInfo*> buildRecords;
    QMap<QString, int> buildSavedGroups;
    QMap<QString, DeviceInfo*> buildTable;
    QStringList buildOwnerDevices;
    QList<std::function<void()>> buildNotices;
    QMap<QString, int> pendingGroupIds;
    // Owner ids whose card is being asked for; one request each at a time.
    QSet<QString> ownerRequests;
    // The rename each device waits for (its number), until answered or out
    // of time.
    QHash<QString, quint64> renames;
    quint64 lastRename = 0;
    QMutex mutex;
    bool groupRefreshPending = false;
    bool saveDataPending = false;
    // A table was built from a reading that worked.
    bool tableBuilt = false;
    bool listFailed = false;
    // Failed readings of this round of retries.
    int readFailures = 0;
    static constexpr int kReadRetries = 5;
    static constexpr int kFirstRetryMs = 1000;
    QTimer retryTimer;
};

#endif // WARDEYE_DEVICEMANAGER_H
