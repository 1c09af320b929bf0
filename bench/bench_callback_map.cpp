// Cost of one register-and-deliver round trip through a callback table, with
// 0, 1,000 and 100,000 other keys pending, against a bare baseline that locks
// as the table does. Time-outs are off.
#include "WCallbackMap.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <mutex>

namespace {

constexpr int kProbeKey = 1 << 30; // above every pending key, like a fresh request id

void fillPending(WCallbackMap<int>& table, int pending)
{
    for (int key = 1; key <= pending; ++key)
        table.addFunc(key, WCallbackInterface<int>([](WCallback<int>) {}));
}

void BM_CallbackMapRoundTrip(benchmark::State& state)
{
    WCallbackMap<int> table;
    fillPending(table, static_cast<int>(state.range(0)));
    int sink = 0;
    WCallbackInterface<int> interface([&sink](WCallback<int> result) { sink += result.data; });
    const WCallback<int> answer {0, "", 1};
    for (auto _ : state) {
        table.addFunc(kProbeKey, interface);
        table.execFunc(kProbeKey, answer, true);
    }
    benchmark::DoNotOptimize(sink);
}

// The same work with nothing but a mutex, a map and a function: insert under
// the lock; find, copy and erase under the lock; call outside it.
void BM_BaselineRoundTrip(benchmark::State& state)
{
    std::mutex mutex;
    std::map<int, std::function<void(WCallback<int>)>> functions;
    for (int key = 1; key <= state.range(0); ++key)
        functions[key] = [](WCallback<int>) {};
    int sink = 0;
    std::function<void(WCallback<int>)> function = [&sink](WCallback<int> result) { sink += result.data; };
    const WCallback<int> answer {0, "", 1};
    for (auto _ : state) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            functions[kProbeKey] = function;
        }
        std::function<void(WCallback<int>)> copy;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = functions.find(kProbeKey);
            copy = it->second;
            functions.erase(it);
        }
        copy(answer);
    }
    benchmark::DoNotOptimize(sink);
}

} // namespace

BENCHMARK(BM_CallbackMapRoundTrip)->Arg(0)->Arg(1000)->Arg(100000);
BENCHMARK(BM_BaselineRoundTrip)->Arg(0)->Arg(1000)->Arg(100000);

BENCHMARK_MAIN();
