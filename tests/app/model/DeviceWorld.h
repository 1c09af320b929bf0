#ifndef WARDEYE_TESTS_DEVICEWORLD_H
#define WARDEYE_TESTS_DEVICEWORLD_H

#include "ConfigManager.h"
#include "DeviceManager.h"
#include "GroupManager.h"
#include "ModelSession.h"

#include <QFile>

// A small world for the device model: the owner's cameras (one with a storage
// card that starts offline, a low-power one, an offline one, a 4G one, a
// spare one), a device that is no camera, a camera another account shares
// with the owner, and an unbound camera that can be added by its code.
namespace DeviceWorld {

constexpr const char* kOwnerMobile = "13900000001";
constexpr const char* kPassword = "Wardeye_2026";
constexpr const char* kOwnerId = "u20000001";
constexpr const char* kCardCam = "DM00000001";
constexpr const char* kBatteryCam = "DM00000002";
constexpr const char* kOfflineCam = "DM00000003";
constexpr const char* kSimCam = "DM00000004";
constexpr const char* kSpareCam = "DM00000005";
constexpr const char* kHub = "DM00000006";
constexpr const char* kSharedCam = "DM00000007";
constexpr const char* kFreeCam = "DM00000008";
constexpr const char* kFreeCode = "CTDM00000008";
constexpr const char* kSharedCode = "CTDM00000007";
constexpr const char* kOwnCode = "CTDM00000002";

inline const char* json()
{
    return R"({
  "accounts": [
    {"userId": "u20000001", "mobile": "86-13900000001", "password": "Wardeye_2026", "nickName": "Model Owner"},
    {"userId": "u20000002", "email": "other@wardeye.test", "password": "Wardeye_2026", "nickName": "Other Owner"}
  ],
  "groups": [
    {"id": "g1", "name": "Home", "owner": "u20000001", "members": []},
    {"id": "g2", "name": "Shop", "owner": "u20000002", "members": ["u20000001"]}
  ],
  "devices": [
    {"id": "DM00000001", "code": "CTDM00000001", "owner": "u20000001", "group": "g1", "name": "Card Cam",
     "status": "offline", "storageCard": {"totalMB": 32768, "freeMB": 1024}},
    {"id": "DM00000002", "code": "CTDM00000002", "owner": "u20000001", "group": "g1", "name": "Battery Cam",
     "lowPower": true, "status": "sleeping"},
    {"id": "DM00000003", "code": "CTDM00000003", "owner": "u20000001", "group": "g1", "name": "Offline Cam",
     "status": "offline"},
    {"id": "DM00000004", "code": "CTDM00000004", "owner": "u20000001", "group": "g1", "name": "SIM Cam",
     "network": "4g", "sim": {"iccid": "8986001", "totalMB": 2048, "remainingMB": 1024, "platformCard": true}},
    {"id": "DM00000005", "code": "CTDM00000005", "owner": "u20000001", "group": "g1", "name": "Spare Cam"},
    {"id": "DM00000006", "code": "CTDM00000006", "owner": "u20000001", "group": "g1", "name": "Door Hub",
     "camera": false},
    {"id": "DM00000007", "code": "CTDM00000007", "owner": "u20000002", "group": "g2", "name": "Shop Cam"},
    {"id": "DM00000008", "code": "CTDM00000008", "name": "Free Cam"}
  ]
})";
}

// Loads the world (what earlier runs changed is forgotten with the state
// file) and logs the owner in. The SIM camera's plan may be given, in the
// units the library reports.
inline bool start(int simTotal = 2048, int simRemaining = 1024)
{
    QFile::remove(QString::fromStdString(simcloud_state_path()));
    const QString world = QString::fromLatin1(json()).replace(
        QStringLiteral("\"totalMB\": 2048, \"remainingMB\": 1024"),
        QStringLiteral("\"totalMB\": %1, \"remainingMB\": %2").arg(simTotal).arg(simRemaining));
    std::string error;
    if (!simcloud_load_world_string(world.toStdString(), &error)) {
        qWarning() << QString::fromStdString(error);
        return false;
    }
    return ModelSession::login(QString::fromLatin1(kOwnerMobile), QString::fromLatin1(kPassword));
}

inline QString devicePath()
{
    return ConfigManager::getInstance()->getDeviceDataPath();
}

inline QString groupPath()
{
    return ConfigManager::getInstance()->getGroupDataPath();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Drops both managers (as a logout does) and builds them again from the
// files.
inline DeviceManager* rebuild()
{
    DeviceManager::clear();
    GroupManager::clear();
    GroupManager::getInstance();
    return DeviceManager::getInstance();
}

} // namespace DeviceWorld

#endif // WARDEYE_TESTS_DEVICEWORLD_H
