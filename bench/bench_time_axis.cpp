// The playback time axis on a busy day: an axis 1,200 px wide with 2,880
// storage-card slices (30 s every 60 s) and 5,000 events (one every 17.28 s,
// 5 s long, unmerged), in the time specs the engine gives them: slices at a
// fixed offset from UTC, events in local time.
//
// Prints, with the targets:
// - setting both lists (median of 25 runs), under 5 ms;
// - one paint at 24 h and one at 30 min, on a page in the middle of the day
//   (median of 50 paints into an image), under 3 ms;
// - one time stamp handled as the page handles it (the time made from the
//   stamp, setCurrentPlayTime, isEventVideo; mean over 100,000 stamps across
//   the day), under 50 us;
// - the longest GUI stall, seen by a 1 ms timer, while 200 time stamps a
//   second arrive for 5 s on the axis shown at 24 h (the offscreen platform
//   paints it), under 16 ms; with the longest paint and the longest stamp
//   of that run, which tell the axis's own share from what a loaded machine
//   adds (a quiet loop of 1 s first shows the latter).
//
//   QT_QPA_PLATFORM=offscreen bench_time_axis
#include "BenchSession.h"
#include "RecordTimeAxisWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QDate kDay(2026, 3, 5);

double median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

void makeDay(QList<RecordVideoInfo>& slices, QList<RecordVideoInfo>& events)
{
    const QDateTime midnight(kDay, QTime(0, 0));
    for (int i = 0; i < 2880; ++i) {
        const QDateTime start = midnight.addSecs(i * 60LL);
        RecordVideoInfo slice;
        slice.deviceId = QStringLiteral("BENCH0001");
        slice.playType = 1;
        slice.start = start.toOffsetFromUtc(start.offsetFromUtc());
        slice.end = slice.start.addSecs(30);
        slices.append(slice);
    }
    for (int i = 0; i < 5000; ++i) {
        RecordVideoInfo event;
        event.deviceId = QStringLiteral("BENCH0001");
        event.playType = 2;
        event.eventType = 100000 + i % 3;
        event.isEvent = 1;
        // As the event list gives it: a local time read from its text.
        event.start = QDateTime::fromString(midnight.addSecs(i * 86400LL / 5000).toString(Qt::ISODate), Qt::ISODate);
        event.end = event.start.addSecs(5);
        events.append(event);
    }
}

// The axis with its paints timed.
class TimedAxis : public RecordTimeAxisWidget
{
public:
    qint64 longestPaintNs = 0;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QElapsedTimer timer;
        timer.start();
        RecordTimeAxisWidget::paintEvent(event);
        longestPaintNs = std::max(longestPaintNs, timer.nsecsElapsed());
        ++paints;
    }
};

double paintMs(RecordTimeAxisWidget& axis)
{
    QImage image(axis.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> runs;
    for (int run = 0; run < 50; ++run) {
        image.fill(Qt::white);
        QElapsedTimer timer;
        timer.start();
        axis.render(&image);
        runs.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(runs);
}

void verdict(const char* what, double value, double target, const char* unit)
{
    std::printf("%-44s %9.3f %s   target < %g %s   %s\n", what, value, unit, target, unit,
                value < target ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    BenchSession::useHome(home);
    QApplication app(argc, argv);

    QList<RecordVideoInfo> slices;
    QList<RecordVideoInfo> events;
    makeDay(slices, events);

    TimedAxis axis;
    axis.resize(1200 + 2 * TimeAxis::kLeftMargin, 58);
    axis.setCurrentShowData(kDay);

    std::vector<double> setRuns;
    for (int run = 0; run < 25; ++run) {
        QElapsedTimer timer;
        timer.start();
        axis.setVideoDataBlockList(slices, events);
        setRuns.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("baseline: none (the figures stand against fixed targets)\n");
    std::printf("axis 1200 px, %d slices, %d events\n", int(slices.size()), int(events.size()));
    verdict("setVideoDataBlockList", median(setRuns), 5, "ms");

    axis.setCurrentPlayTime(QDateTime(kDay, QTime(12, 10, 0)));
    axis.setScaleType(TimeAxis_1440);
    verdict("paint at 24 h", paintMs(axis), 3, "ms");
    axis.setScaleType(TimeAxis_30);
    verdict("paint at 30 min (12:00-12:30)", paintMs(axis), 3, "ms");

    axis.setScaleType(TimeAxis_1440);
    axis.show();
    QCoreApplication::processEvents();
    const qint64 dayStart = QDateTime(kDay, QTime(0, 0)).toSecsSinceEpoch();
    const int stamps = 100000;
    int inEvent = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < stamps; ++i) {
        const long seconds = static_cast<long>(dayStart + qint64(i) * 86400 / stamps);
        axis.setCurrentPlayTime(QDateTime::fromSecsSinceEpoch(seconds));
        inEvent += axis.isEventVideo() ? 1 : 0;
    }
    const double stampUs = timer.nsecsElapsed() / 1e3 / stamps;
    verdict("one time stamp (setCurrentPlayTime, isEventVideo)", stampUs, 50, "us");
    std::printf("  (%d of %d stamps in an event)\n", inEvent, stamps);

    // 200 stamps a second for 5 s, one second of play each, from 08:00 on.
    int sent = 0;
    qint64 longestStampNs = 0;
    QTimer sender;
    sender.setTimerType(Qt::PreciseTimer);
    sender.setInterval(5);
    QObject::connect(&sender, &QTimer::timeout, [&] {
        QElapsedTimer stamp;
        stamp.start();
        axis.setCurrentPlayTime(QDateTime::fromSecsSinceEpoch(dayStart + 8 * 3600 + sent));
        axis.isEventVideo();
        longestStampNs = std::max(longestStampNs, stamp.nsecsElapsed());
        ++sent;
    });
    const double quietStall = BenchSession::runUntil([] { return false; }, 1000);
    axis.longestPaintNs = 0;
    axis.paints = 0;
    sender.start();
    const double stall = BenchSession::runUntil([&sent] { return sent >= 1000; }, 10000);
    sender.stop();
    std::printf("  (quiet loop for 1 s first: longest stall %.3f ms)\n", quietStall);
    verdict("longest GUI stall, 200 stamps/s for 5 s", stall, 16, "ms");
    std::printf("  (%d stamps sent, %d paints; longest paint %.3f ms, longest stamp %.1f us)\n", sent, axis.paints,
                axis.longestPaintNs / 1e6, longestStampNs / 1e3);
    return 0;
}
