// The live device tree of a large account: a world of 1,000 cameras in 50
// cloud groups, spread over 20 local groups.
//
// Prints the time to build the live tree (every group and row, then laid
// out on screen), each keystroke of the live page's device search (the
// result list rebuilt from the matching rows), and the time until a burst of
// 1,000 status pushes from simcloud's thread has reached the tree's rows,
// with the longest stall of the GUI event loop during the burst.
//
//   bench_device_tree [cameras]
#include "BaseListWidget.h"
#include "BenchSession.h"
#include "DeviceManager.h"
#include "DeviceTreeWidget.h"
#include "GroupManager.h"
#include "SdkManager.h"
#include "TreeDeviceItemWidget.h"
#include "TreeReviewDeviceItemWidget.h"
#include "simcloud_control.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

double elapsedMs(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// What the live page does on each change of its search text.
void showSearch(BaseListWidget& results, const QString& text)
{
    results.clear();
    for (DeviceInfo* device : DeviceManager::getInstance()->findDeviceList(text, 0)) {
        const QString deviceId = device->getDeviceId();
        results.addWidget(new TreeReviewDeviceItemWidget(deviceId), deviceId);
    }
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

    // Typing a device's name and then its id, one keystroke at a time.
    BaseListWidget results(&window);
    results.resize(window.size());
    const QString name = QStringLiteral("Camera 517");
    const QString id = BenchSession::largeDeviceId(517);
    double worst = 0;
    QString worstText;
    int worstRows = 0;
    for (const QString& typed : {name, id}) {
        for (int n = 1; n <= typed.size(); ++n) {
            const QString text = typed.left(n);
            clock.restart();
            showSearch(results, text);
            QCoreApplication::processEvents();
            const double ms = elapsedMs(clock);
            std::printf("  search \"%s\": %d rows, %.2f ms\n", qPrintable(text), results.count(), ms);
            if (ms > worst) {
                worst = ms;
                worstText = text;
                worstRows = results.count();
            }
        }
    }
    std::printf("device search keystroke: worst %.2f ms (\"%s\", %d rows)\n", worst, qPrintable(worstText), worstRows);

    delete tree;
    DeviceManager::clear();
    GroupManager::clear();
    sdk->destroySdk();
    simcloud_wait_idle(5000);
    QCoreApplication::sendPostedEvents();
    return 0;
}
