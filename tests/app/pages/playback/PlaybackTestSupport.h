#pragma once

#include "../../model/ModelSession.h"

#include "DeviceInfo.h"
#include "DeviceManager.h"
#include "RecordPlayVideoManager.h"
#include "ScriptedDays.h"
#include "simcloud_media_control.h"

#include <QDate>
#include <QDateTime>
#include <QtTest>

// One account with a camera of each storage kind the playback page tells
// apart, and one more that only downloads.
namespace Playback {

inline const char* world()
{
    return R"({
  "accounts": [{"userId": "u31000001", "mobile": "86-13700000031", "password": "Wardeye_2026", "nickName": "Playback Owner"}],
  "groups": [{"id": "g1", "name": "Home", "owner": "u31000001", "members": []}],
  "devices": [
    {"id": "PB00000001", "owner": "u31000001", "group": "g1", "name": "Card Cam", "storageCard": {"totalMB": 32768},
     "events": [100000, 100001]},
    {"id": "PB00000002", "owner": "u31000001", "group": "g1", "name": "Cloud Cam",
     "packages": [{"type": 2, "days": 30, "name": "Cloud storage, 30 days", "start": "2000-01-01", "end": "2099-12-31"}]},
    {"id": "PB00000003", "owner": "u31000001", "group": "g1", "name": "Hallway"},
    {"id": "PB00000004", "owner": "u31000001", "group": "g1", "name": "Other Cam", "storageCard": {"totalMB": 32768}}
  ]
})";
}
constexpr const char* kMobile = "13700000031";
constexpr const char* kCardCam = "PB00000001";
constexpr const char* kCloudCam = "PB00000002";
constexpr const char* kHallway = "PB00000003";
constexpr const char* kOtherCam = "PB00000004";

// Logs the account in and waits until the storage of every camera is known.
inline bool login()
{
    if (!ModelSession::loginWorld(world(), QString::fromLatin1(kMobile)))
        return false;
    DeviceManager* model = DeviceManager::getInstance();
    return QTest::qWaitFor(
        [model] {
            DeviceInfo* card = model->getDeviceInfo(kCardCam);
            DeviceInfo* cloud = model->getDeviceInfo(kCloudCam);
            DeviceInfo* other = model->getDeviceInfo(kOtherCam);
            return card && cloud && other && card->hasTfCard() && cloud->hasCloudPackage() && other->hasTfCard();
        },
        10000);
}

// Yesterday scripted for `deviceId` with one storage-card slice from
// `from` to `to` ("HH:mm:ss") and nothing else, and the timeline store
// holding that day; the day, or an invalid date when it failed.
inline QDate scriptSlice(const QString& deviceId, const char* from, const char* to)
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    SimcloudDay script;
    script.card = {{scripted::at(day, from), scripted::at(day, to)}};
    if (!simcloud_media_script_day(deviceId.toStdString(), day, script))
        return QDate();
    const QDate date = QDate::fromString(QString::fromStdString(day), Qt::ISODate);
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    store->updateRecordList(deviceId, date.startOfDay(), true);
    if (!QTest::qWaitFor([&] { return store->hasRecord(deviceId, date); }, 10000))
        return QDate();
    return date;
}

} // namespace Playback
