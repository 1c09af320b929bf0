// The transcoding page with 50 storage-card files dropped on it and
// converted three at a time, paced so that the whole run takes about 10 s
// (each file 60 frames in three steps of 200 ms, 17 rounds).
//
// Prints, with the targets: the time from the drop until the 50 queued rows
// are in the list and painted (under 100 ms; the median of five fresh pages,
// the first drop in the process apart); the GUI thread's stalls while
// progress flows, as the 99th percentile and the longest gap between two
// ticks of a 1 ms timer beyond its period (under 8 ms and 16 ms); the wall
// time from Transcoding to the last row gone; and whether all 50 MP4 files
// were written.
//
//   QT_QPA_PLATFORM=offscreen bench_transcode
#include "BenchSession.h"
#include "ConfigManager.h"
#include "DeviceManager.h"
#include "TransCodeManager.h"
#include "TranscodeAddFileWidget.h"
#include "TranscodeDetailsWidget.h"
#include "TranscodeMainWidget.h"
#include "TranscodeWindow.h"
#include "BasicPushButton.h"
#include "simcloud_media_control.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPixmap>
#include <QTranslator>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char* const kCam = "BX00000001";
const QDate kDay(2026, 3, 5);
constexpr int kFiles = 50;
constexpr int kPaceMsPerStep = 200;

const char* world()
{
    return R"({
  "accounts": [{"userId": "u30000003", "mobile": "86-13700000003", "password": "Wardeye_2026", "nickName": "Bench"}],
  "groups": [{"id": "g1", "name": "Home", "owner": "u30000003", "members": []}],
  "devices": [
    {"id": "BX00000001", "owner": "u30000003", "group": "g1", "name": "Card Cam",
     "storageCard": {"totalMB": 32768, "freeMB": 16384}}
  ]
})";
}

double elapsedMs(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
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
    sdk->userLogin(QStringLiteral("13700000003"), QStringLiteral("Wardeye_2026"));
    BenchSession::runUntil([&loggedIn] { return loggedIn; }, 30000);

    // 50 card files of 30 s (60 frames each) from a scripted morning.
    const QDateTime start(kDay, QTime(6, 0));
    SimcloudDay script;
    script.card = {{start.toMSecsSinceEpoch(), start.addSecs(kFiles * 30).toMSecsSinceEpoch()}};
    if (!simcloud_media_script_day(kCam, kDay.toString(Qt::ISODate).toStdString(), script)) {
        std::fprintf(stderr, "the day was refused\n");
        return 1;
    }
    QTemporaryDir work;
    const QString out = work.path() + "/out";
    QDir().mkpath(out);
    QList<QUrl> urls;
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    for (int i = 0; i < kFiles; ++i) {
        const QString path = work.path() + QStringLiteral("/card%1.data").arg(i, 2, 10, QLatin1Char('0'));
        if (!simcloud_media_write_card_file(kCam, 0, start.addSecs(i * 30).toString(format).toStdString(),
                                            start.addSecs(i * 30 + 30).toString(format).toStdString(),
                                            path.toStdString())) {
            std::fprintf(stderr, "card file %d was not written\n", i);
            return 1;
        }
        urls << QUrl::fromLocalFile(path);
    }
    ConfigManager::getInstance()->setTransCodingPath(out);

    // The drop, to the rows in the list and painted: five fresh pages (the
    // first in the process apart: it loads fonts, icons and styles), then
    // the page that converts.
    QMimeData mime;
    mime.setUrls(urls);
    auto dropOn = [&mime](TranscodeWindow& target, double& listedMs) {
        QElapsedTimer clock;
        clock.start();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target.mainWidget(), &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target.mainWidget(), &drop);
        listedMs = elapsedMs(clock);
        const QPixmap painted = target.grab();
        return painted.isNull() ? -1.0 : elapsedMs(clock);
    };
    std::vector<double> shown;
    std::vector<double> listed;
    for (int run = 0; run < 6; ++run) {
        TranscodeWindow trial;
        trial.resize(1600, 860);
        trial.show();
        trial.onEnter();
        BenchSession::runUntil([] { return false; }, 100);
        double inList = 0;
        shown.push_back(dropOn(trial, inList));
        listed.push_back(inList);
        if (trial.addFileWidget()->getItemSize() != kFiles || shown.back() < 0) {
            std::fprintf(stderr, "%d rows after the drop\n", trial.addFileWidget()->getItemSize());
            return 1;
        }
    }
    const double coldMs = shown.front();
    shown.erase(shown.begin());
    listed.erase(listed.begin());
    std::sort(shown.begin(), shown.end());
    std::sort(listed.begin(), listed.end());
    const double rowsMs = shown[shown.size() / 2];
    const double listedMs = listed[listed.size() / 2];

    TranscodeWindow page;
    page.resize(1600, 860);
    page.show();
    page.onEnter();
    BenchSession::runUntil([] { return false; }, 100);
    double unused = 0;
    dropOn(page, unused);

    // Transcoding, to the last row gone, ticking a 1 ms timer meanwhile.
    simcloud_media_set_conversion_pace(kPaceMsPerStep);
    std::vector<double> gaps;
    QElapsedTimer wall;
    wall.start();
    page.transButton()->click();
    TransCodeManager* queue = TransCodeManager::getInstance();
    {
        QEventLoop loop;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(1);
        qint64 last = 0;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = wall.nsecsElapsed();
            if (last != 0)
                gaps.push_back(std::max<double>(0, static_cast<double>(now - last - 1000000) / 1e6));
            last = now;
            if (queue->getTransInfoList().isEmpty() || now > 120000000000LL)
                loop.quit();
        });
        ticker.start();
        loop.exec();
    }
    const double wallMs = elapsedMs(wall);
    std::sort(gaps.begin(), gaps.end());
    const double p99 = gaps.empty() ? 0 : gaps[std::min(gaps.size() - 1, gaps.size() * 99 / 100)];
    const double longest = gaps.empty() ? 0 : gaps.back();
    const int written = QDir(out).entryList({QStringLiteral("*.mp4")}, QDir::Files).size();

    std::printf("baseline: none (the figures stand against fixed targets)\n");
    std::printf("transcoding page, %d card files dropped: queued rows shown and painted in %.1f ms, median of 5 "
                "(target under 100 ms; in the list after %.1f ms; the first drop in the process %.1f ms)\n",
                kFiles, rowsMs, listedMs, coldMs);
    std::printf("GUI stall while progress flows: p99 %.2f ms (target under 8 ms), longest %.2f ms "
                "(target under 16 ms), over %zu ticks\n",
                p99, longest, gaps.size());
    std::printf("wall time, three at a time at %d ms a step: %.1f s; MP4 files written: %d of %d%s\n", kPaceMsPerStep,
                wallMs / 1000, written, kFiles, written == kFiles ? "" : " (MISSING)");

    simcloud_wait_idle(10000);
    DeviceManager::clear();
    sdk->destroySdk();
    return written == kFiles ? 0 : 1;
}
