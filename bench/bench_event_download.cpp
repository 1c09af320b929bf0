// The event download dialog on a busy day: one cloud camera with a day of
// continuous recording and 5,000 events (one every 17.28 s), the timeline
// store holding the day.
//
// Prints, with the target: the dialog built, shown and its first page of 20
// events painted into an image, the first opening in the process apart (it
// loads fonts and styles), then the median and worst of 14 more (each run
// asks for the page's thumbnails, and the dialog goes before they all came),
// under 300 ms; and, apart, the store's page look-up of the 20 events at the start
// and at the end of the day (median of 1,000).
//
//   QT_QPA_PLATFORM=offscreen bench_event_download
#include "BenchSession.h"
#include "DeviceManager.h"
#include "EventVideoDownItemWidget.h"
#include "EventVideoDownloadDialog.h"
#include "RecordPlayVideoManager.h"
#include "simcloud_media_control.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char* const kCam = "BE00000001";
const QDate kDay(2026, 3, 5);
constexpr int kEvents = 5000;

const char* world()
{
    return R"({
  "accounts": [{"userId": "u30000002", "mobile": "86-13700000002", "password": "Wardeye_2026", "nickName": "Bench"}],
  "groups": [{"id": "g1", "name": "Home", "owner": "u30000002", "members": []}],
  "devices": [
    {"id": "BE00000001", "owner": "u30000002", "group": "g1", "name": "Busy Cam",
     "packages": [{"type": 2, "days": 30, "name": "Cloud storage, 30 days", "start": "2000-01-01", "end": "2099-12-31"}]}
  ]
})";
}

double median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

double elapsedMs(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

bool scriptBusyDay()
{
    const QDateTime midnight(kDay, QTime(0, 0));
    SimcloudDay script;
    script.cloud = {{midnight.toMSecsSinceEpoch(), QDateTime(kDay, QTime(23, 59, 59)).toMSecsSinceEpoch()}};
    for (int i = 0; i < kEvents; ++i) {
        SimcloudDayEvent event;
        event.type = 100000 + i % 3;
        event.timeMs = midnight.toMSecsSinceEpoch() + i * 86400000LL / kEvents;
        script.events.push_back(event);
    }
    return simcloud_media_script_day(kCam, kDay.toString(Qt::ISODate).toStdString(), script);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    BenchSession::useHome(home);
    qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QTranslator english;
    if (english.load(QStringLiteral(":/Trans/Translation/language_en.qm")))
        QCoreApplication::installTranslator(&english);
    SdkManager* sdk = BenchSession::startSdk();
    std::string error;
    if (!simcloud_load_world_string(world(), &error)) {
        std::fprintf(stderr, "world: %s\n", error.c_str());
        return 1;
    }
    bool loggedIn = false;
    QObject::connect(sdk, &SdkManager::sendThirdLoginFinished, [&loggedIn] { loggedIn = true; });
    sdk->userLogin(QStringLiteral("13700000002"), QStringLiteral("Wardeye_2026"));
    BenchSession::runUntil([&loggedIn] { return loggedIn; }, 30000);
    DeviceManager* devices = DeviceManager::getInstance();
    BenchSession::runUntil(
        [devices] {
            DeviceInfo* device = devices->getDeviceInfo(QString::fromLatin1(kCam));
            return device && device->hasCloudPackage();
        },
        15000);
    if (!scriptBusyDay()) {
        std::fprintf(stderr, "the busy day was refused\n");
        return 1;
    }
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    const QString cam = QString::fromLatin1(kCam);
    store->updateRecordList(cam, kDay.startOfDay(), true);
    store->updateEventRecordList(cam, kDay.startOfDay(), true);
    BenchSession::runUntil(
        [&] {
            return store->hasRecord(cam, kDay) && store->getEventInfoList(cam, kDay, kEvents - 1, 1, -1).size() == 1;
        },
        30000);
    const int cached = store->getEventInfoList(cam, kDay, 0, kEvents + 1, -1).size();
    if (cached != kEvents) {
        std::fprintf(stderr, "the store holds %d events, not %d\n", cached, kEvents);
        return 1;
    }

    std::vector<double> runs;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer clock;
        clock.start();
        auto* dialog = new EventVideoDownloadDialog(cam, kDay);
        dialog->show();
        const QPixmap painted = dialog->grab();
        runs.push_back(elapsedMs(clock));
        if (dialog->items().size() != EventVideoDownloadDialog::kPageSize || painted.isNull()) {
            std::fprintf(stderr, "the first page has %d items\n", int(dialog->items().size()));
            return 1;
        }
        delete dialog;
        BenchSession::runUntil([] { return false; }, 50);
    }
    const double cold = runs.front();
    runs.erase(runs.begin());
    std::printf("baseline: none (the figures stand against fixed targets)\n");
    std::printf("event download dialog, %d events: first page built, shown and painted: first opening %.1f ms, "
                "then median %.1f ms, worst %.1f ms (target under 300 ms)\n",
                kEvents, cold, median(runs), *std::max_element(runs.begin(), runs.end()));

    for (int offset : {0, kEvents - EventVideoDownloadDialog::kPageSize}) {
        std::vector<double> pages;
        for (int i = 0; i < 1000; ++i) {
            QElapsedTimer clock;
            clock.start();
            const auto page = store->getEventInfoList(cam, kDay, offset, EventVideoDownloadDialog::kPageSize, -1);
            pages.push_back(elapsedMs(clock));
            if (page.size() != EventVideoDownloadDialog::kPageSize)
                return 1;
        }
        std::printf("store page of 20 events at %d: median %.3f ms\n", offset, median(pages));
    }

    simcloud_wait_idle(10000);
    RecordPlayVideoManager::clear();
    DeviceManager::clear();
    sdk->destroySdk();
    return 0;
}
