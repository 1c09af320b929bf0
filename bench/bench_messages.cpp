// The message page on a busy day: 30 cameras with 5,000 cloud events today
// between them, simcloud answering each list 50 ms after the request.
//
// Prints medians of 20 runs, with the first page's pictures cached:
// - a load: the page entered to its first page of rows shown (the first poll
//   comes 500 ms after the load), and the longest GUI stall while the 30
//   answers land;
// - the refill alone: the day's records handed to the list, sorted, filtered
//   and its first page built;
// - a page flip at 10 and at 30 rows, and a change of the type filter;
// - resident memory that a fresh page of 30 adds once its pictures are in,
//   and the growth after 50 flips between two pages whose pictures are in.
//
//   bench_messages [cameras] [events]
#include "AlarmDeviceEventItemWidget.h"
#include "AlarmDeviceEventListWidget.h"
#include "AlarmEventManager.h"
#include "AlarmSidebarView.h"
#include "AlarmWindow.h"
#include "BenchSession.h"
#include "DeviceManager.h"
#include "GroupManager.h"
#include "simcloud_media_control.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double msSince(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void spin(int ms)
{
    BenchSession::runUntil([] { return false; }, ms);
}

bool firstPageHasPictures(AlarmDeviceEventListWidget* list)
{
    const QList<AlarmDeviceEventItemWidget*> rows = list->rows();
    return !rows.isEmpty() && std::all_of(rows.begin(), rows.end(), [](auto* row) { return row->hasPicture(); });
}

} // namespace

int main(int argc, char** argv)
{
    const int cameras = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int events = argc > 2 ? std::max(cameras, std::atoi(argv[2])) : 5000;
    constexpr int kRuns = 20;

    QTemporaryDir home;
    BenchSession::useHome(home);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    QTranslator translator;
    if (translator.load(QStringLiteral(":/Trans/Translation/language_en.qm")))
        QCoreApplication::installTranslator(&translator);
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
    GroupManager::getInstance();
    DeviceManager::getInstance();
    spin(3000);
    simcloud_wait_idle(10000);

    // Today's events, dealt over the cameras, spread over the whole day.
    const QDate today = QDate::currentDate();
    const std::string day = today.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    const qint64 midnight = QDateTime(today, QTime(0, 0)).toMSecsSinceEpoch();
    const qint64 dayMs = QDateTime(today.addDays(1), QTime(0, 0)).toMSecsSinceEpoch() - midnight;
    for (int c = 0; c < cameras; ++c) {
        SimcloudDay script;
        const int own = events / cameras + (c < events % cameras ? 1 : 0);
        for (int i = 0; i < own; ++i) {
            SimcloudDayEvent event;
            event.type = i % 3 == 0 ? 100001 : 100000;
            event.timeMs = midnight + (dayMs - 60000) * (i * cameras + c) / events;
            script.events.push_back(event);
        }
        simcloud_media_script_day(BenchSession::largeDeviceId(c).toStdString(), day, script);
    }

    auto* page = new AlarmWindow();
    page->resize(1600, 900);
    page->show();
    AlarmDeviceEventListWidget* list = page->eventList();
    list->pageSizeBox()->setCurrentIndex(list->pageSizeBox()->findData(30));

    auto load = [&](double* stall) {
        simcloud_delay_next("ZJ_GetCloudEventList", 35, cameras);
        QElapsedTimer clock;
        clock.start();
        page->onEnter();
        const double longest = BenchSession::runUntil([list] { return !list->rows().isEmpty(); }, 10000);
        const double ms = msSince(clock);
        // Every list in: the rest of the answers may land after the first page.
        BenchSession::runUntil([list, events] { return list->shownCount() >= events; }, 10000);
        if (stall)
            *stall = std::max(longest, BenchSession::runUntil([] { return false; }, 300));
        return ms;
    };

    // Warm-up: the first page's pictures into the cache.
    load(nullptr);
    BenchSession::runUntil([list] { return firstPageHasPictures(list); }, 30000);
    std::printf("baseline: none (the figures stand against fixed targets)\n");
    std::printf("%d cameras, %d events listed\n", cameras, list->shownCount());

    std::vector<double> loads;
    std::vector<double> stalls;
    for (int run = 0; run < kRuns; ++run) {
        double stall = 0;
        loads.push_back(load(&stall));
        stalls.push_back(stall);
    }
    std::printf("load to the first page shown     %.1f ms (median of %d)\n", median(loads), kRuns);
    std::printf("longest GUI stall in a load      %.1f ms (median), %.1f ms (worst)\n", median(stalls),
                *std::max_element(stalls.begin(), stalls.end()));

    AlarmEventManager* store = AlarmEventManager::getInstance();
    QList<AlarmEventInfo*> records;
    for (const QString& id : store->getEventIdList(page->sidebar()->getCheckedDevice()))
        records.append(store->getEventInfo(id));
    std::vector<double> refills;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        list->setAlarmData(records);
        QCoreApplication::processEvents();
        if (list->rows().isEmpty())
            BenchSession::runUntil([list] { return !list->rows().isEmpty(); }, 5000);
        refills.push_back(msSince(clock));
    }
    std::printf("refill (sort, filter, first page) %.1f ms (median)\n", median(refills));

    for (int size : {10, 30}) {
        list->pageSizeBox()->setCurrentIndex(list->pageSizeBox()->findData(size));
        std::vector<double> flips;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer clock;
            clock.start();
            list->setPageIndex(run % 2 == 0 ? 1 : 0, false);
            QCoreApplication::processEvents();
            flips.push_back(msSince(clock));
        }
        std::printf("page flip at %d rows             %.1f ms (median)\n", size, median(flips));
    }

    std::vector<double> filters;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        list->setEventId(run % 2 == 0 ? 100001 : -1);
        list->performSearch();
        QCoreApplication::processEvents();
        filters.push_back(msSince(clock));
    }
    std::printf("filter change                    %.1f ms (median)\n", median(filters));
    list->setEventId(-1);
    list->performSearch();

    // Memory: a fresh page of 30, its rows and pictures, on a list that
    // held no rows; a page far from those shown above, whose pictures are not
    // cached yet. Then the growth over 50 flips between it and the next page,
    // once the pictures of both are in: fetched pictures stay cached while
    // the program runs.
    list->pageSizeBox()->setCurrentIndex(list->pageSizeBox()->findData(30));
    const int pages = (list->shownCount() + 29) / 30;
    const int fresh = std::max(0, std::min(10, pages - 2));
    list->clearList();
    spin(300);
    const double before = residentMiB();
    list->performSearch();
    list->setPageIndex(fresh, false);
    BenchSession::runUntil([list] { return firstPageHasPictures(list); }, 10000);
    spin(300);
    const double withPage = residentMiB();
    list->setPageIndex(fresh + 1, false);
    BenchSession::runUntil([list] { return firstPageHasPictures(list); }, 10000);
    spin(300);
    const double bothPages = residentMiB();
    for (int flip = 0; flip < 50; ++flip) {
        list->setPageIndex(fresh + (flip + 1) % 2, false);
        BenchSession::runUntil([list] { return firstPageHasPictures(list); }, 2000);
    }
    spin(500);
    const double afterFlips = residentMiB();
    std::printf("a fresh page of 30 adds          %.1f MiB (resident %.1f MiB)\n", withPage - before, withPage);
    std::printf("growth after 50 flips            %.1f MiB\n", afterFlips - bothPages);

    delete page;
    DeviceManager::clear();
    GroupManager::clear();
    sdk->destroySdk();
    simcloud_wait_idle(5000);
    return 0;
}
