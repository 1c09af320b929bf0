// The timeline store's own work on a busy day: the merge of storage-card and
// cloud slices, the look-up of where playback starts, and one page of the
// day's events.
//
// A day of 2,880 card and 2,880 cloud slices of 30 s: card slices start
// every 60 s; every other cloud slice starts 15 s into a card slice (it
// overlaps), the others in the gap after one (they do not). The merge runs at
// 1x, 4x and 16x those counts, so that its cost per slice can be compared.
// Events: a day of 5,000, pages of 20 at random offsets.
//
// Prints the median of repeated runs (the merge), or the mean over many calls
// (look-ups and pages).
//
//   bench_record_timeline
#include "RecordPlayVideoManager.h"
#include "RecordVideoManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

const QDateTime kMidnight = QDateTime(QDate(2026, 3, 5), QTime(0, 0))
                                .toOffsetFromUtc(QDateTime(QDate(2026, 3, 5), QTime(0, 0)).offsetFromUtc());

RecordVideoInfo slice(int playType, qint64 startSecs)
{
    RecordVideoInfo info;
    info.deviceId = QStringLiteral("BENCH0001");
    info.playType = playType;
    info.start = kMidnight.addSecs(startSecs);
    info.end = info.start.addSecs(29);
    return info;
}

void makeDay(int count, QList<RecordVideoInfo>& card, QList<RecordVideoInfo>& cloud)
{
    card.clear();
    cloud.clear();
    for (int i = 0; i < count; ++i) {
        card.append(slice(win::PlayStreamTfCard, i * 60LL));
        cloud.append(slice(win::PlayStreamCloud, i * 60LL + (i % 2 ? 30 : 15)));
    }
}

double medianMs(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

double mergeMs(int count, int* mergedSize)
{
    QList<RecordVideoInfo> card;
    QList<RecordVideoInfo> cloud;
    makeDay(count, card, cloud);
    std::vector<double> runs;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QList<RecordVideoInfo> merged = RecordPlayVideoManager::mergeSources(card, cloud);
        runs.push_back(timer.nsecsElapsed() / 1e6);
        *mergedSize = merged.size();
    }
    return medianMs(runs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::mt19937 random(20260305);

    std::printf("baseline: none (the figures stand against fixed targets)\n");
    std::printf("merge of card and cloud slices (median of 15 runs)\n");
    double perSlice1 = 0;
    for (int scale : {1, 4, 16}) {
        const int count = 2880 * scale;
        int mergedSize = 0;
        const double ms = mergeMs(count, &mergedSize);
        const double perSlice = ms * 1e6 / (2.0 * count);
        if (scale == 1)
            perSlice1 = perSlice;
        std::printf("  %2dx: %6d + %6d slices -> %6d merged: %8.3f ms  (%.1f ns per slice, %.2f of 1x)\n", scale, count,
                    count, mergedSize, ms, perSlice, perSlice / perSlice1);
    }

    QList<RecordVideoInfo> card;
    QList<RecordVideoInfo> cloud;
    makeDay(2880, card, cloud);
    const QList<RecordVideoInfo> merged = RecordPlayVideoManager::mergeSources(card, cloud);
    {
        QElapsedTimer timer;
        timer.start();
        for (int run = 0; run < 15; ++run)
            (void)RecordVideoManager::mergeTimeData(card + cloud);
        std::printf("joining one source's 5,760 slices (mergeTimeData): %.3f ms\n", timer.nsecsElapsed() / 15e6);
    }

    {
        const qint64 span = kMidnight.secsTo(merged.last().end);
        std::uniform_int_distribution<qint64> at(0, span);
        const int calls = 20000;
        std::vector<QDateTime> times;
        for (int i = 0; i < calls; ++i)
            times.push_back(kMidnight.addSecs(at(random)));
        int found = 0;
        QElapsedTimer timer;
        timer.start();
        for (const QDateTime& time : times) {
            RecordVideoInfo info;
            found += RecordPlayVideoManager::startTimeIn(merged, time, info) ? 1 : 0;
        }
        std::printf("start-time look-up in %d merged slices: %.4f ms per look-up (%d of %d found)\n", merged.size(),
                    timer.nsecsElapsed() / 1e6 / calls, found, calls);
    }

    {
        QList<AlarmEventInfo> events;
        for (int i = 0; i < 5000; ++i) {
            AlarmEventInfo event;
            event.deviceId = QStringLiteral("BENCH0001");
            event.eventId = QStringLiteral("C20260305-%1").arg(i, 4, 10, QLatin1Char('0'));
            event.eventType = i % 3 ? 100000 : 100002;
            event.start = kMidnight.addSecs(i * 17);
            event.duration = 30;
            event.end = event.start.addSecs(30);
            events.append(event);
        }
        std::uniform_int_distribution<int> offset(0, 4999);
        const int calls = 20000;
        int total = 0;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < calls; ++i)
            total += RecordPlayVideoManager::eventPage(events, offset(random), 20, i % 2 ? -1 : 100002).size();
        std::printf("one page of 20 of 5,000 events: %.4f ms per page (%d events taken)\n",
                    timer.nsecsElapsed() / 1e6 / calls, total);
    }
    return 0;
}
