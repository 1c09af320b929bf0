// Register-and-deliver round trip through the hub and the SDK's common-answer
// callback, as an answer arrives: a fresh request id, a registration, then the
// installed C callback fired with that id. Beside it, the bare baseline on the
// same number of threads, all sharing one mutex as the table's callers do.
#include "WCallbackManage.h"

#include "simcloud_control.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>

namespace {

void BM_HubRoundTrip(benchmark::State& state)
{
    WCallbackManage* hub = WCallbackManage::getInstance();
    const PFUN_ZJ_DEVICE_COMMON_RSP commonRsp = simcloud_callbacks().commonRsp;
    std::atomic<int> sink {0};
    WCallbackInterface<int> interface(
        [&sink](WCallback<int> result) { sink.fetch_add(result.data + 1, std::memory_order_relaxed); });
    for (auto _ : state) {
        const int id = ZJ_GetOneReqId();
        hub->addFunc(id, interface);
        commonRsp(static_cast<unsigned int>(id), 0);
    }
    benchmark::DoNotOptimize(sink.load());
}

std::mutex baselineMutex;
std::map<int, std::function<void(WCallback<int>)>> baselineFunctions;
std::atomic<int> baselineIds {0};

void BM_BaselineRoundTrip(benchmark::State& state)
{
    std::atomic<int> sink {0};
    std::function<void(WCallback<int>)> function = [&sink](WCallback<int> result) {
        sink.fetch_add(result.data + 1, std::memory_order_relaxed);
    };
    const WCallback<int> answer {0, "", 0};
    for (auto _ : state) {
        const int id = baselineIds.fetch_add(1) + 1;
        {
            std::lock_guard<std::mutex> lock(baselineMutex);
            baselineFunctions[id] = function;
        }
        std::function<void(WCallback<int>)> copy;
        {
            std::lock_guard<std::mutex> lock(baselineMutex);
            auto it = baselineFunctions.find(id);
            copy = it->second;
            baselineFunctions.erase(it);
        }
        copy(answer);
    }
    benchmark::DoNotOptimize(sink.load());
}

} // namespace

BENCHMARK(BM_HubRoundTrip)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_BaselineRoundTrip)->Threads(1)->Threads(8)->UseRealTime();

BENCHMARK_MAIN();
