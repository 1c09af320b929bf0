/*
 * Builds a simulated account as JSON, loads it, logs in to it and gives the tour tests predictable
 * camera ids. start() has to return true before a test touches the device or group manager, and
 * stop() undoes it. The session object is the only state kept between the two; cam() and
 * takeToasts() work without it.
 */
#pragma once

#include "../../model/ModelSession.h"
#include "DeviceManager.h"
#include "GroupManager.h"
#include "MsgTipToast.h"

#include <QApplication>

#include <memory>

// An account with 23 cameras "TD00000001".."TD00000023" named "Cam 01".."Cam
// 23": camera 3 offline, camera 5 asleep, the rest online. stop() drops the
// model before the library stops, as logging out does.
class TourTestWorld
{
public:
    // The number is padded with zeros to eight digits, so cam(7) is "TD00000007" and sorting ids
    // as text keeps camera order.
    static QString cam(int n) { return QStringLiteral("TD%1").arg(n, 8, 10, QLatin1Char('0')); }
    static constexpr int kCount = 23;
    static constexpr int kOffline = 3;
    static constexpr int kAsleep = 5;

    bool start()
    {
        m_session = std::make_unique<ModelSession>();
        QString devices;
        for (int n = 1; n <= kCount; ++n) {
            const char* status = n == kOffline ? "offline" : n == kAsleep ? "sleeping" : "online";
            // The comma goes before each entry but the first, which keeps the joined text a valid
            // array. Camera 5 becomes "Cam 05", sleeping, with lowPower true.
            devices += QStringLiteral(
                           R"(%1{"id": "%2", "owner": "u52000001", "group": "g1", "name": "Cam %3", "status": "%4",
                "lowPower": %5})")
                           .arg(QLatin1String(n > 1 ? "," : ""), cam(n))
                           .arg(n, 2, 10, QLatin1Char('0'))
                           .arg(QLatin1String(status), QLatin1String(n == kAsleep ? "true" : "false"));
        }
        const QString world = QStringLiteral(R"({"accounts": [{"userId": "u52000001", "mobile": "86-13600000001",
            "password": "Wardeye_2026"}], "groups": [{"id": "g1", "name": "Site", "owner": "u52000001", "members": []}],
            "devices": [%1]})")
                                  .arg(devices);
        std::string error;
        if (!simcloud_load_world_string(world.toStdString(), &error)) {
            qWarning("world: %s", error.c_str());
            return false;
        }
        // A login alone is not enough: the list must already hold 23 cameras, so tests can read it
        // without waiting.
        return ModelSession::login(QStringLiteral("86-13600000001"), QStringLiteral("Wardeye_2026"))
               && DeviceManager::getInstance()->getDeviceInfoList().size() == kCount;
    }

    void stop()
    {
        DeviceManager::clear();
        GroupManager::clear();
        m_session.reset();
    }

    // The texts of the toasts shown so far; the toasts are closed.
    static QStringList takeToasts()
    {
        QStringList texts;
        // topLevelWidgets() returns its own list, so deleting a toast does not upset the loop.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* toast = qobject_cast<MsgTipToast*>(widget)) {
                texts.append(toast->text());
                delete toast;
            }
        }
        return texts;
    }

private:
    std::unique_ptr<ModelSession> m_session;
};
