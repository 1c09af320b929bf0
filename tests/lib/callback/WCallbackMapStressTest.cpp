#include "WCallbackMap.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace std::chrono;

namespace {

constexpr int kBatches = 10;
constexpr int kBatchSize = 300;
constexpr int kDeliverers = 4;

enum class Fate { Delivered, DeliveredTwice, Removed, TimedOut };

Fate fateOf(int key)
{
    switch (key % 5) {
    case 0:
    case 1:
        return Fate::Delivered;
    case 2:
        return Fate::DeliveredTwice;
    case 3:
        return Fate::Removed;
    default:
        return Fate::TimedOut;
    }
}

} // namespace

// Deliveries from several threads race time-outs and removals; each function
// must run at most once, and exactly once unless it was removed.
TEST(WCallbackMapStress, EveryFunctionRunsAtMostOnce)
{
    // Lives as long as the hub's tables would: to the end of the test, after
    // every tick has settled.
    auto table = std::make_unique<WCallbackMap<int>>();
    constexpr int total = kBatches * kBatchSize;
    auto calls = std::make_shared<std::array<std::atomic<int>, total + 1>>();
    for (auto& c : *calls)
        c = 0;

    for (int batch = 0; batch < kBatches; ++batch) {
        const int first = batch * kBatchSize + 1;
        const int last = first + kBatchSize - 1;
        for (int key = first; key <= last; ++key) {
            WCallbackInterface<int> interface([calls, key](WCallback<int>) { ++(*calls)[key]; });
            // Every key that nothing delivers has a time-out; half the others too.
            const bool withTimeout = fateOf(key) == Fate::TimedOut || key % 2 == 0;
            interface.timeout = withTimeout ? 1 + key % 40 : -1;
            ASSERT_TRUE(table->addFunc(key, interface));
        }

        std::vector<std::thread> threads;
        for (int t = 0; t < kDeliverers; ++t) {
            threads.emplace_back([&, t] {
                std::mt19937 random(batch * 31 + t);
                for (int key = first; key <= last; ++key) {
                    const Fate fate = fateOf(key);
                    const bool mine = key % kDeliverers == t;
                    const bool helper = fate == Fate::DeliveredTwice && (key + 1) % kDeliverers == t;
                    if (!mine && !helper)
                        continue;
                    if (random() % 8 == 0)
                        std::this_thread::sleep_for(microseconds(random() % 3000));
                    if (fate == Fate::Removed)
                        table->remove(key);
                    else if (fate != Fate::TimedOut)
                        table->execFunc(key, WCallback<int> {0, "", key}, true);
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
    }

    // Every registration that nothing removed ends within its time-out.
    const auto deadline = steady_clock::now() + seconds(30);
    auto unsettled = [&] {
        for (int key = 1; key <= total; ++key)
            if (fateOf(key) != Fate::Removed && (*calls)[key] == 0)
                return true;
        return false;
    };
    while (unsettled() && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(10));
    // Late ticks of removed or delivered keys must not call anything either.
    std::this_thread::sleep_for(milliseconds(200));

    for (int key = 1; key <= total; ++key) {
        const int n = (*calls)[key];
        if (fateOf(key) == Fate::Removed)
            EXPECT_LE(n, 1) << "key " << key;
        else
            EXPECT_EQ(n, 1) << "key " << key;
        EXPECT_FALSE(table->existKey(key) && fateOf(key) != Fate::Removed) << "key " << key;
    }
    table.reset();
}
