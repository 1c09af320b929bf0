// The live device tree of a large account: a world of 1,000 cameras in 50
// cloud groups, spread over 20 local groups.
//
// Prints the time to build the live tree (every group and row, then laid
// out on screen), the time until a burst of status pushes (one per camera)
// from simcloud's thread has reached the tree's rows, with the longest stall
// of the GUI event loop during the burst, and each keystroke of the side
// bars' device search (the search list filtered, laid out and painted):
// typing a name, deleting it again, pasting an id, a text that matches
// nothing, then one that matches everything. Its baseline, from the same
// run, is the device table's own filter (findDeviceList) for each text,
// without any widget.
//
//   bench_device_tree            1,000 cameras, then 10,000 (each in a process of its own)
//   bench_device_tree cameras    that many cameras
#include "BenchSession.h"
#include "DeviceManager.h"
#include "DeviceSearchList.h"
#include "DeviceTreeWidget.h"
#include "GroupManager.h"
#include "SdkManager.h"
#include "TreeDeviceItemWidget.h"
#include "TreeReviewDeviceItemWidget.h"
#include "simcloud_control.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <time.h>

namespace {

double elapsedMs(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The CPU time the calling thread has used, in ms: on a busy machine a
// stall also counts the time the thread waited for a core, this does not.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The keystrokes of the search: a name typed letter by letter and deleted
// again, an id pasted at once, a text that matches nothing, and one letter
// that every camera's name has.
std::vector<QString> keystrokes(const QString& name, const QString& id)
{
    std::vector<QString> texts;
    for (int n = 1; n <= name.size(); ++n)
        texts.push_back(name.left(n));
    for (int n = name.size() - 1; n >= 1; --n)
        texts.push_back(name.left(n));
    texts.push_back(id);
    texts.push_back(QStringLiteral("no such camera"));
    texts.push_back(name.left(1));
    return texts;
}

// Runs every size in a process of its own and passes their output on.
int runSizes(const QString& self, std::initializer_list<int> sizes)
{
    for (int cameras : sizes) {
        std::fflush(stdout);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(self, {QString::number(cameras)});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::fprintf(stderr, "bench_device_tree %d failed\n", cameras);
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        QCoreApplication probe(argc, argv);
        return runSizes(QCoreApplication::applicationFilePath(), {1000, 10000});
    }
    const int cameras = std::max(10, std::atoi(argv[1]));
    std::printf("== %d cameras\n", cameras);

    QTemporaryDir home;
    BenchSession::useHome(home);
    qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    SdkManager* sdk = BenchSession::startSdk();
    std::string error;
    if (!simcloud_load_world_string(BenchSession::largeWorldJson(cameras).toStdString(), &error)) {
        std::fprintf(stderr, "world: %s\n", error.c_str());
        return 1;
    }
    bool loggedIn = false;
    QObject::connect(sdk, &SdkManager::sendThirdLoginFinished, [&loggedIn] { loggedIn = true; });
    sdk->userLogin(QStringLiteral("13700000001"), QStringLiteral("Wardeye_2026"));
    BenchSession::runUntil([&loggedIn] { return loggedIn; }, 30000);
    BenchSession::writeLargeLocalGroups(cameras);
    GroupManager::getInstance();
    DeviceManager* devices = DeviceManager::getInstance();
    // The devices' own refreshes after the build, which are not the tree's.
    BenchSession::runUntil([] { return false; }, 9000);
    simcloud_wait_idle(10000);

    QWidget window;
    window.resize(320, 900);
    QElapsedTimer clock;
    clock.start();
    auto* tree = new DeviceTreeWidget(DeviceTreeWidget::ReviewList, &window);
    for (const GroupInfo& group : GroupManager::getInstance()->getGroupList())
        tree->addGroup(group);
    tree->onGroupExpandedChange(GroupManager::getDefaultGroupId(), true);
    const double builtMs = elapsedMs(clock);
    tree->resize(window.size());
    window.show();
    QCoreApplication::processEvents();
    std::printf("live tree of %d devices in %d groups: built %.1f ms, on screen %.1f ms\n",
                tree->topLevelItemCount() ? devices->getDeviceInfoList().size() : 0, tree->topLevelItemCount(), builtMs,
                elapsedMs(clock));

    // A burst of status pushes, every device once, from simcloud's thread,
    // once what the tree's first showing asked for is served.
    simcloud_wait_idle(10000);
    BenchSession::runUntil([] { return false; }, 300);
    int applied = 0;
    QObject::connect(
        devices, &DeviceManager::sendDeviceOnlineStateChange, tree, [&applied] { ++applied; }, Qt::QueuedConnection);
    const int target = devices->getDeviceInfo(BenchSession::largeDeviceId(0))->isOnline() ? EN_ZJ_DEVICE_STATUS_OFFLINE
                                                                                          : EN_ZJ_DEVICE_STATUS_ONLINE;
    simcloud_post(0, [cameras, target] {
        for (int i = 0; i < cameras; ++i)
            simcloud_set_device_status(BenchSession::largeDeviceId(i).toStdString(), target);
    });
    clock.restart();
    // Done once every push has been announced and every row shows it.
    const auto rowsShow = [tree, devices, target] {
        for (DeviceInfo* device : devices->getDeviceInfoList()) {
            TreeDeviceItemWidget* row = tree->getDeviceWidget(device->getDeviceId());
            if (!row || row->onlineStatus() != target)
                return false;
        }
        return true;
    };
    const double stall = BenchSession::runUntil([&] { return applied >= cameras && rowsShow(); }, 30000);
    std::printf("burst of %d status pushes applied to the tree: %.1f ms (%d announced), longest GUI stall %.3f ms\n",
                cameras, elapsedMs(clock), applied, stall);

    // The search list of the side bars, filtered keystroke by keystroke.
    DeviceSearchList results([](const QString& deviceId) { return new TreeReviewDeviceItemWidget(deviceId); }, &window);
    results.resize(window.size());
    results.show();
    const QString name = QStringLiteral("Camera 517");
    const QString id = BenchSession::largeDeviceId(517);
    double worst = 0;
    double worstBare = 0;
    double worstCpu = 0;
    QString worstText;
    int worstRows = 0;
    for (const QString& text : keystrokes(name, id)) {
        clock.restart();
        const int bare = devices->findDeviceList(text, 0).size();
        const double bareMs = elapsedMs(clock);
        // The keystroke arrives from the event loop once its clock ticks;
        // the longest stall of the loop until every row in view has its
        // widget, and a little after for the painting, is the keystroke's
        // figure.
        QElapsedTimer typed;
        double cpuAtTyping = 0;
        QTimer::singleShot(5, &results, [&results, &typed, &cpuAtTyping, text] {
            typed.start();
            cpuAtTyping = threadCpuMs();
            results.setSearchText(text);
        });
        double ms = BenchSession::runUntil([&] { return typed.isValid() && results.rowsInViewMade(); }, 30000);
        const double settledMs = elapsedMs(typed);
        // The GUI thread's CPU time from the keystroke until its rows in
        // view are made: what it costs, whatever else the machine runs.
        const double cpuMs = threadCpuMs() - cpuAtTyping;
        ms = std::max(ms, BenchSession::runUntil([] { return false; }, 30));
        std::printf("  search \"%s\": %d rows, longest stall %.2f ms, rows in view made in %.2f ms (GUI thread CPU "
                    "%.2f ms) (bare filter: %d rows, %.2f ms)\n",
                    qPrintable(text), results.matchCount(), ms, settledMs, cpuMs, bare, bareMs);
        worstBare = std::max(worstBare, bareMs);
        worstCpu = std::max(worstCpu, cpuMs);
        if (ms > worst) {
            worst = ms;
            worstText = text;
            worstRows = results.matchCount();
        }
    }
    std::printf("device search keystroke, %d devices: longest stall %.2f ms (\"%s\", %d rows); GUI thread CPU worst "
                "%.2f ms; bare filter worst %.2f ms; %d row widgets made\n",
                cameras, worst, qPrintable(worstText), worstRows, worstCpu, worstBare, int(results.madeRows().size()));

    delete tree;
    DeviceManager::clear();
    GroupManager::clear();
    sdk->destroySdk();
    simcloud_wait_idle(5000);
    QCoreApplication::sendPostedEvents();
    return 0;
}
