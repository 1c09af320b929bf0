// Device-status notices from simcloud's threads to a GUI-thread receiver of
// SdkManager: the latency from the SDK callback to the receiving slot (p50,
// p99, max) and the longest stall of the GUI event loop, seen by a 1 ms
// timer on that loop.
//
// Two runs of 10,000 notices each: paced (bursts of 10 every 5 ms on the
// dispatcher thread, a busy camera system) and one flood (all at once, split
// over the dispatcher and three more SDK threads). A quiet run first, with
// the same timer and no notices, shows what the machine itself adds (on a
// shared, loaded machine the stalls are mostly the scheduler's).
//
//   bench_sdk_notices [notices]
#include "BenchSession.h"
#include "MetaTypes.h"
#include "SdkManager.h"
#include "simcloud_control.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Run
{
    const char* name;
    std::vector<Clock::time_point> sent;
    std::vector<double> latencyMs;
    int received = 0;
};

Run* current = nullptr;

void fire(int index)
{
    static const PFUN_ZJ_DEVICE_STATUS deviceStatus = simcloud_callbacks().deviceStatus;
    std::string id = "BENCH" + std::to_string(index);
    std::string text;
    current->sent[static_cast<size_t>(index)] = Clock::now();
    deviceStatus(reinterpret_cast<unsigned char*>(&id[0]), reinterpret_cast<unsigned char*>(&text[0]),
                 EN_ZJ_DEVICE_STATUS_ONLINE);
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

void report(const Run& run, double stallMs, int notices)
{
    std::printf(
        "%-6s notices %d received %d  latency p50 %.3f ms  p99 %.3f ms  max %.3f ms  longest GUI stall %.3f ms\n",
        run.name, notices, run.received, percentile(run.latencyMs, 0.50), percentile(run.latencyMs, 0.99),
        run.latencyMs.empty() ? 0.0 : *std::max_element(run.latencyMs.begin(), run.latencyMs.end()), stallMs);
}

} // namespace

int main(int argc, char** argv)
{
    const int notices = argc > 1 ? std::max(10, std::atoi(argv[1])) : 10000;

    // A home of its own, so the SDK folders land in a temporary folder.
    QTemporaryDir home;
    BenchSession::useHome(home);

    QCoreApplication app(argc, argv);
    SdkManager* sdk = BenchSession::startSdk();

    QObject::connect(sdk, &SdkManager::sendDeviceStatueChange, [](const QString& deviceId, EN_ZJ_DEVICE_STATUS) {
        const Clock::time_point now = Clock::now();
        const int index = deviceId.midRef(5).toInt();
        current->latencyMs.push_back(
            std::chrono::duration<double, std::milli>(now - current->sent[static_cast<size_t>(index)]).count());
        ++current->received;
    });

    Run quiet {"quiet", {}, {}, 0};
    current = &quiet;
    report(quiet, BenchSession::runUntil([] { return false; }, 5000), 0);
    std::printf("baseline: the quiet run, the same timer with no notices\n");

    Run paced {"paced", std::vector<Clock::time_point>(static_cast<size_t>(notices)), {}, 0};
    current = &paced;
    for (int burst = 0; burst * 10 < notices; ++burst) {
        simcloud_post(burst * 5, [burst, notices] {
            for (int i = burst * 10; i < std::min(notices, burst * 10 + 10); ++i)
                fire(i);
        });
    }
    report(paced, BenchSession::runUntil([&paced, notices] { return paced.received >= notices; }, 60000), notices);
    simcloud_wait_idle(10000);

    Run flood {"flood", std::vector<Clock::time_point>(static_cast<size_t>(notices)), {}, 0};
    current = &flood;
    std::atomic<int> next {0};
    auto drain = [&next, notices] {
        for (int i = next.fetch_add(1); i < notices; i = next.fetch_add(1))
            fire(i);
    };
    QTimer::singleShot(0, [&] { simcloud_post(0, drain); });
    std::vector<std::thread> senders;
    QTimer::singleShot(0, [&] {
        for (int t = 0; t < 3; ++t)
            senders.emplace_back(drain);
    });
    const double floodStall = BenchSession::runUntil([&flood, notices] { return flood.received >= notices; }, 60000);
    for (std::thread& sender : senders)
        sender.join();
    report(flood, floodStall, notices);

    sdk->destroySdk();
    simcloud_wait_idle(5000);
    QCoreApplication::sendPostedEvents();
    return 0;
}
