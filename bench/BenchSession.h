#ifndef WARDEYE_BENCH_BENCHSESSION_H
#define WARDEYE_BENCH_BENCHSESSION_H

#include "ConfigManager.h"
#include "FileUtils.h"
#include "GroupInfo.h"
#include "JsonUtils.h"
#include "MetaTypes.h"
#include "SdkManager.h"
#include "simcloud_control.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

// What the benchmark programs of the program's layers share.
namespace BenchSession {

// Points HOME and the XDG folders at `home`, so the SDK and account folders
// land in it, and drops info and debug lines, which would measure the
// terminal (set WARDEYE_BENCH_LOG to keep them). Call before the
// application object exists.
inline void useHome(const QTemporaryDir& home)
{
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        static const bool all = qEnvironmentVariableIsSet("WARDEYE_BENCH_LOG");
        if (all || (type != QtInfoMsg && type != QtDebugMsg))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
}

// Runs the event loop until done() or limitMs, and returns the longest gap
// between two ticks of a 1 ms timer on that loop beyond its period, in ms:
// the longest the GUI thread stalled.
inline double runUntil(const std::function<bool()>& done, qint64 limitMs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 longestStall = 0;
    QEventLoop loop;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastTick != 0)
            longestStall = std::max(longestStall, now - lastTick - 1000000);
        lastTick = now;
        if (done() || now / 1000000 > limitMs)
            loop.quit();
    });
    ticker.start();
    loop.exec();
    return static_cast<double>(longestStall) / 1e6;
}

// Starts the library on simcloud as the program does, without the paced
// live events. Call once the application object exists.
inline SdkManager* startSdk()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Talvek"));
    QCoreApplication::setApplicationName(QStringLiteral("WardeyePro"));
    MetaTypes::registerAll();
    simcloud_set_live_events(false);
    SdkManager* sdk = SdkManager::getInstance();
    sdk->initSdk();
    simcloud_wait_idle(5000);
    return sdk;
}

// The large account of the device benchmarks: 50 cloud groups, the cameras
// dealt over them in turn ("BT" and eight digits), all owned by the bench
// owner, who logs in as "13700000001".
inline QString largeDeviceId(int i)
{
    return QStringLiteral("BT%1").arg(i, 8, 10, QLatin1Char('0'));
}

inline QByteArray largeWorldJson(int cameras)
{
    QByteArray json = R"({"accounts": [{"userId": "u30000001", "mobile": "86-13700000001", "password": "Wardeye_2026",
                          "nickName": "Bench Owner"}], "groups": [)";
    for (int g = 0; g < 50; ++g)
        json += QStringLiteral(R"(%1{"id": "bg%2", "name": "Site %2", "owner": "u30000001", "members": []})")
                    .arg(g ? "," : "")
                    .arg(g)
                    .toUtf8();
    json += R"(], "devices": [)";
    for (int i = 0; i < cameras; ++i)
        json += QStringLiteral(
                    R"(%1{"id": "%2", "code": "CB%3", "owner": "u30000001", "group": "bg%4", "name": "Camera %3"})")
                    .arg(i ? "," : "")
                    .arg(largeDeviceId(i))
                    .arg(i)
                    .arg(i % 50)
                    .toUtf8();
    json += "]}";
    return json;
}

// The saved assignment of that account: 19 local groups besides the default
// one, the cameras dealt over the 20 in turn. Write it once logged in, before
// the managers are built.
inline void writeLargeLocalGroups(int cameras)
{
    QList<GroupInfo> groups {GroupInfo(1000, QStringLiteral("Default"))};
    for (int g = 1; g < 20; ++g)
        groups.append(GroupInfo(1000 + g, QStringLiteral("Local %1").arg(g)));
    FileUtils::write(ConfigManager::getInstance()->getGroupDataPath(), JsonUtils::getGroupInfoJson(groups));
    QMap<QString, int> saved;
    for (int i = 0; i < cameras; ++i)
        saved.insert(largeDeviceId(i), 1000 + i % 20);
    FileUtils::write(ConfigManager::getInstance()->getDeviceDataPath(), JsonUtils::getDeviceIdJson(saved));
}

} // namespace BenchSession

#endif // WARDEYE_BENCH_BENCHSESSION_H
