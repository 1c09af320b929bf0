// The playback page on a busy scripted day of a storage-card camera: 2,880
// slices (28 s every 30 s) and 5,000 events. Run under xvfb-run.
//
// Prints:
// - seek: from the release of a click on the time axis to the first picture
//   whose time strip shows the moment clicked (or the start of the next
//   slice, for a click between two), over 20 clicks: median and p95. The
//   clicks fall on the part of the day the card's list holds (it lists at
//   most 200 slices from the time asked);
// - play at 8x: GUI-thread stalls (gaps of a 1 ms timer beyond its period,
//   p99 and longest) and the growth of resident memory, over `minutes` of
//   play (10 by default); Keep Playing is pressed at each slice's end, as a
//   user would. The resident memory is read once a second; the growth is
//   the median of a 20 s window that begins `minutes` after the first window
//   less the median of that first window, which starts once 20 s of play
//   have warmed up (the player's decoder, pictures and stream queues, and
//   the memory the seeks before let go). A single reading would land
//   anywhere in a slice's cycle: between two slices the player holds no
//   decoder and no pictures, 10 to 25 MiB less than while it plays.
//
//   bench_playback_page [minutes]
#include "BenchSession.h"

#include "AppLook.h"
#include "DeviceInfo.h"
#include "DeviceManager.h"
#include "PlayMask.h"
#include "PlayView.h"
#include "RecordPlayCardWidget.h"
#include "RecordPlayVideoManager.h"
#include "RecordPlayView.h"
#include "RecordTimeAxisWidget.h"
#include "RecordTimeToolView.h"
#include "RecordToolBarsView.h"
#include "RecordWindow.h"
#include "simcloud_media_control.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const kCam = "WDP0000001";
const QDate kBusyDay(2025, 6, 16);
constexpr int kSlices = 2880;
constexpr int kEvents = 5000;
constexpr int kSeeks = 20;
// Play before the resident memory counts, and the windows whose medians are
// compared (seconds).
constexpr int kWarmUpSeconds = 20;
constexpr int kWindowSeconds = 20;

long long localMs(const QDate& date, int secondOfDay)
{
    std::tm local {};
    local.tm_year = date.year() - 1900;
    local.tm_mon = date.month() - 1;
    local.tm_mday = date.day();
    local.tm_hour = secondOfDay / 3600;
    local.tm_min = secondOfDay / 60 % 60;
    local.tm_sec = secondOfDay % 60;
    local.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&local)) * 1000;
}

bool scriptBusyDay()
{
    SimcloudDay day;
    for (int i = 0; i < kSlices; ++i)
        day.card.push_back({localMs(kBusyDay, i * 30), localMs(kBusyDay, i * 30 + 28)});
    for (int i = 0; i < kEvents; ++i) {
        SimcloudDayEvent event;
        event.cloud = false;
        event.type = 100000 + i % 3;
        event.timeMs = localMs(kBusyDay, i * 86000 / kEvents);
        day.events.push_back(event);
    }
    return simcloud_media_script_day(kCam, kBusyDay.toString(Qt::ISODate).toStdString(), day);
}

double residentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

long long shownMs(RecordWindow* page)
{
    RecordPlayCardWidget* card = page->playView()->card();
    PlayView* view = card->getPlayView();
    if (!view || !card->showsVideo())
        return -1;
    const VideoFrameRef frame = view->currentFrame();
    if (!frame || !frame->isDrawable())
        return -1;
    return simcloud_media_read_strip(frame->y(), frame->width(), frame->height(), frame->width());
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(share * (values.size() - 1) + 0.5));
    return values[index];
}

void release(QWidget* widget, QEvent::Type type, const QPoint& at)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    BenchSession::useHome(home);
    QApplication app(argc, argv);
    const int minutes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    AppLook::installStyle();
    AppLook::initStyleSheet();
    qRegisterMetaType<VideoFrameRef>();
    SdkManager* sdk = BenchSession::startSdk();
    QSignalSpy loggedIn(sdk, &SdkManager::sendThirdLoginFinished);
    sdk->userLogin(QStringLiteral("13800000001"), QStringLiteral("Wardeye_2026"));
    if (!loggedIn.wait(15000)) {
        std::fprintf(stderr, "login failed\n");
        return 1;
    }
    BenchSession::runUntil(
        [] {
            DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(kCam);
            return device && device->hasTfCard();
        },
        15000);
    if (!scriptBusyDay()) {
        std::fprintf(stderr, "the day was refused\n");
        return 1;
    }

    auto* page = new RecordWindow();
    page->resize(1280, 800);
    page->show();
    page->recordVideo(kCam, kBusyDay);
    BenchSession::runUntil([page] { return shownMs(page) > 0; }, 30000);
    if (shownMs(page) <= 0) {
        std::fprintf(stderr, "no picture\n");
        return 1;
    }

    // Seeks: clicks spread over the listed part of the day (a storage card
    // lists at most 200 slices from the time asked), in a fixed order.
    RecordTimeAxisWidget* axis = page->timeTool()->timeAxis();
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    const QList<RecordVideoInfo> listed = store->getRecordList(kCam, kBusyDay);
    std::printf("slices listed for the day: %d of %d\n", int(listed.size()), kSlices);
    const int lastListed = listed.isEmpty() ? 0 : listed.last().start.time().msecsSinceStartOfDay() / 1000;
    std::mt19937 random(7);
    std::vector<double> seekMs;
    for (int i = 0; i < kSeeks; ++i) {
        const int second = std::uniform_int_distribution<int>(60, std::max(60, lastListed - 60))(random);
        const QPoint at(axis->getTimePos(QTime::fromMSecsSinceStartOfDay(second * 1000)), 30);
        release(axis, QEvent::MouseButtonPress, at);
        QElapsedTimer clock;
        clock.start();
        release(axis, QEvent::MouseButtonRelease, at);
        const QDateTime clicked = axis->getCurScaleLineTime();
        RecordVideoInfo slice;
        QDateTime expected = clicked;
        if (store->getStartTime(kCam, clicked, slice))
            expected = slice.start;
        const long long target = expected.toMSecsSinceEpoch();
        double elapsed = -1;
        BenchSession::runUntil(
            [&] {
                const long long shown = shownMs(page);
                if (shown >= target - 1000 && shown <= target + 1000) {
                    elapsed = clock.nsecsElapsed() / 1e6;
                    return true;
                }
                return false;
            },
            10000);
        if (elapsed >= 0)
            seekMs.push_back(elapsed);
        else
            std::fprintf(stderr, "seek %d: clicked %s, expected %s, shown %s, mask %d\n", i,
                         qPrintable(clicked.toString(Qt::ISODate)), qPrintable(expected.toString(Qt::ISODate)),
                         qPrintable(QDateTime::fromMSecsSinceEpoch(shownMs(page)).toString(Qt::ISODate)),
                         int(page->playView()->card()->getMaskState()));
    }
    std::printf("seek to the clicked moment: %zu of %d seen, median %.0f ms, p95 %.0f ms\n", seekMs.size(), kSeeks,
                percentile(seekMs, 0.5), percentile(seekMs, 0.95));

    // Play at 8x from the start of the day, Keep Playing at each slice's end.
    page->onSeekPlayTime(QDateTime(kBusyDay, QTime(0, 0, 1)));
    emit page->toolBars()->sendSpeedChange(8.0);
    RecordPlayCardWidget* card = page->playView()->card();
    const qint64 firstWindowMs = kWarmUpSeconds * 1000LL;
    const qint64 lastWindowMs = firstWindowMs + minutes * 60000LL;
    const qint64 endMs = lastWindowMs + kWindowSeconds * 1000LL;
    QElapsedTimer clock;
    clock.start();
    std::vector<double> gaps;
    std::vector<double> rssFirst;
    std::vector<double> rssLast;
    qint64 nextReadMs = firstWindowMs;
    qint64 lastTick = 0;
    int kept = 0;
    QEventLoop loop;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastTick != 0)
            gaps.push_back(std::max<qint64>(0, now - lastTick - 1000000) / 1e6);
        lastTick = now;
        if (card->getMaskState() == PlayMask::TrafficReminder) {
            if (auto* keep = card->getMask()->findChild<QAbstractButton*>(); keep && keep->isVisible()) {
                ++kept;
                keep->click();
            }
        }
        const qint64 nowMs = now / 1000000;
        if (nowMs >= nextReadMs) {
            if (nowMs < firstWindowMs + kWindowSeconds * 1000LL)
                rssFirst.push_back(residentMiB());
            else if (nowMs >= lastWindowMs)
                rssLast.push_back(residentMiB());
            nextReadMs += 1000;
        }
        if (nowMs >= endMs)
            loop.quit();
    });
    ticker.start();
    loop.exec();
    const double rssBefore = percentile(rssFirst, 0.5);
    const double rssAfter = percentile(rssLast, 0.5);
    const long long reached = shownMs(page);
    std::printf(
        "play at 8x for %lld s (%d s of warm-up): %d slice ends kept playing, reached %s (mask %d at the end)\n",
        endMs / 1000, kWarmUpSeconds, kept,
        qPrintable(QDateTime::fromMSecsSinceEpoch(reached).toString(QStringLiteral("HH:mm:ss"))),
        int(card->getMaskState()));
    std::printf("GUI stalls: p99 %.1f ms, longest %.1f ms (%zu ticks)\n", percentile(gaps, 0.99),
                gaps.empty() ? 0.0 : *std::max_element(gaps.begin(), gaps.end()), gaps.size());
    std::printf("resident memory (medians of %d s): %.1f MiB at the start, %.1f MiB %d min later, growth %.1f MiB\n",
                kWindowSeconds, rssBefore, rssAfter, minutes, rssAfter - rssBefore);

    delete page;
    simcloud_media_clear_days();
    RecordPlayVideoManager::clear();
    DeviceManager::clear();
    sdk->destroySdk();
    return 0;
}
