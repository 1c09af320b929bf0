// The device table of a large account: a world of 1,000 cameras in 50 cloud
// groups, whose saved assignment spreads them over 19 local groups.
//
// Prints the time from the login request to the table filled (the login
// itself, then DeviceManager's build up to its ready signal), the time until
// a burst of 1,000 status pushes from simcloud's thread is applied, and the
// longest stall of the GUI event loop (a 1 ms timer on that loop) in each
// phase, and in the devices' own refreshes that follow (2 s and 7 s after the
// build). Each stall is also given in the GUI thread's own CPU time, which a
// busy machine does not inflate by taking the core away. The target is no
// stall over 16 ms; there is no baseline to run beside it.
//
//   bench_device_table [cameras]
#include "BenchSession.h"
#include "ConfigManager.h"
#include "DeviceManager.h"
#include "FileUtils.h"
#include "GroupManager.h"
#include "JsonUtils.h"
#include "MetaTypes.h"
#include "SdkManager.h"
#include "simcloud_control.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <time.h>

namespace {

QString deviceId(int i)
{
    return BenchSession::largeDeviceId(i);
}

qint64 threadCpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct Stall
{
    double wallMs = 0;
    double cpuMs = 0;
};

// BenchSession::runUntil, with the longest gap also measured in the GUI
// thread's CPU time.
Stall runUntil(const std::function<bool()>& done, qint64 limitMs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 lastCpu = 0;
    Stall longest;
    QEventLoop loop;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        if (lastTick != 0) {
            longest.wallMs = std::max(longest.wallMs, (now - lastTick - 1000000) / 1e6);
            longest.cpuMs = std::max(longest.cpuMs, (cpu - lastCpu) / 1e6);
        }
        lastTick = now;
        lastCpu = cpu;
        if (done() || now / 1000000 > limitMs)
            loop.quit();
    });
    ticker.start();
    loop.exec();
    return longest;
}

} // namespace

int main(int argc, char** argv)
{
    const int cameras = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000;

    QTemporaryDir home;
    BenchSession::useHome(home);
    qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    SdkManager* sdk = BenchSession::startSdk();

    const QString worldPath = home.path() + QStringLiteral("/bench-world.json");
    FileUtils::write(worldPath, QString::fromUtf8(BenchSession::largeWorldJson(cameras)));
    std::string error;
    if (!simcloud_load_world_file(worldPath.toStdString(), &error)) {
        std::fprintf(stderr, "world: %s\n", error.c_str());
        return 1;
    }

    // Login, then the table, as the shell does on sendThirdLoginFinished.
    QElapsedTimer clock;
    clock.start();
    qint64 loggedInMs = -1;
    qint64 filledMs = -1;
    QObject::connect(sdk, &SdkManager::sendThirdLoginFinished, [&] {
        if (loggedInMs >= 0)
            return;
        loggedInMs = clock.elapsed();
        BenchSession::writeLargeLocalGroups(cameras);
        GroupManager::getInstance();
        DeviceManager* manager = DeviceManager::getInstance();
        if (manager->isReady()) {
            filledMs = clock.elapsed();
            return;
        }
        QObject::connect(manager, &DeviceManager::sendDeviceListReady, [&] { filledMs = clock.elapsed(); });
    });
    sdk->userLogin(QStringLiteral("13700000001"), QStringLiteral("Wardeye_2026"));
    const Stall loginStall = runUntil([&] { return filledMs >= 0; }, 30000);
    const int tableSize = DeviceManager::getInstance()->getDeviceInfoList().size();
    std::printf("no baseline: the target is no GUI stall over 16 ms in any phase\n");
    std::printf("login to table filled: %lld ms (login answered at %lld ms, table build %lld ms), %d devices, "
                "longest GUI stall %.3f ms (%.3f ms of GUI thread CPU)\n",
                static_cast<long long>(filledMs), static_cast<long long>(loggedInMs),
                static_cast<long long>(filledMs - loggedInMs), tableSize, loginStall.wallMs, loginStall.cpuMs);

    // The devices' own refreshes: 2 s (record) and 7 s (card and packages)
    // after the build, and the answers they bring.
    const Stall refreshStall = runUntil([] { return false; }, 9000);
    std::printf("device refreshes (9 s after the build): longest GUI stall %.3f ms (%.3f ms of GUI thread CPU)\n",
                refreshStall.wallMs, refreshStall.cpuMs);
    simcloud_wait_idle(10000);

    // A burst of status pushes, every device once, from simcloud's thread.
    DeviceManager* manager = DeviceManager::getInstance();
    int applied = 0;
    QObject::connect(manager, &DeviceManager::sendDeviceOnlineStateChange, [&applied] { ++applied; });
    const int target = manager->getDeviceInfo(deviceId(0))->isOnline() ? EN_ZJ_DEVICE_STATUS_OFFLINE
                                                                       : EN_ZJ_DEVICE_STATUS_ONLINE;
    QElapsedTimer burst;
    simcloud_post(0, [cameras, target] {
        for (int i = 0; i < cameras; ++i)
            simcloud_set_device_status(deviceId(i).toStdString(), target);
    });
    burst.start();
    const Stall burstStall = runUntil([&] { return applied >= tableSize; }, 30000);
    std::printf("burst of %d status pushes applied: %lld ms (%d applied), longest GUI stall %.3f ms (%.3f ms of GUI "
                "thread CPU)\n",
                cameras, static_cast<long long>(burst.elapsed()), applied, burstStall.wallMs, burstStall.cpuMs);

    DeviceManager::clear();
    GroupManager::clear();
    sdk->destroySdk();
    simcloud_wait_idle(5000);
    QCoreApplication::sendPostedEvents();
    return 0;
}
