#ifndef WARDEYE_TESTS_TREEWORLD_H
#define WARDEYE_TESTS_TREEWORLD_H

#include "../model/ModelSession.h"

#include "ConfigManager.h"
#include "DeviceManager.h"
#include "FileUtils.h"
#include "GroupManager.h"
#include "JsonUtils.h"

#include <QApplication>

// The demo owner's cameras spread over local groups, as a saved assignment
// read when the device table is built: "Yard" holds six cameras, "Shop" two,
// "Empty" none, the default group the rest (the shared ones among them).
namespace TreeWorld {

constexpr int kDefault = 1000;
constexpr int kYard = 1001;
constexpr int kShop = 1002;
constexpr int kEmpty = 1003;
// Online and owned; Kitchen is offline; Viewer Porch is shared with the
// demo owner.
constexpr const char* kFrontDoor = "WDP0000001";
constexpr const char* kKitchen = "WDP0000005";
constexpr const char* kShopCam = "WDP0000007";
constexpr const char* kSharedCam = "WDP0000027";

inline QString id(int n)
{
    return QStringLiteral("WDP%1").arg(n, 7, 10, QLatin1Char('0'));
}

// Logs the demo owner in once per program.
inline bool login()
{
    return ModelSession::loginDemo();
}

// Writes the saved groups and builds the managers afresh.
inline void build()
{
    DeviceManager::clear();
    GroupManager::clear();
    ConfigManager* config = ConfigManager::getInstance();
    FileUtils::write(config->getGroupDataPath(),
                     JsonUtils::getGroupInfoJson(
                         {GroupInfo(kDefault, QStringLiteral("Default")), GroupInfo(kYard, QStringLiteral("Yard")),
                          GroupInfo(kShop, QStringLiteral("Shop")), GroupInfo(kEmpty, QStringLiteral("Empty"))}));
    QMap<QString, int> saved;
    for (int n = 1; n <= 6; ++n)
        saved.insert(id(n), kYard);
    saved.insert(id(7), kShop);
    saved.insert(id(8), kShop);
    FileUtils::write(config->getDeviceDataPath(), JsonUtils::getDeviceIdJson(saved));
    GroupManager::getInstance();
    DeviceManager::getInstance();
}

inline void tearDown()
{
    DeviceManager::setTouringQuery({});
    DeviceManager::clear();
    GroupManager::clear();
    ModelSession::drain();
}

} // namespace TreeWorld

#endif // WARDEYE_TESTS_TREEWORLD_H
