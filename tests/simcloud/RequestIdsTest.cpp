/*
 * Checks the ids ZJ_GetOneReqId hands out: positive, distinct across threads, and going from
 * INT_MAX back to 1. The tests draw from one counter, so the wrap tests first place it with
 * simcloud_set_last_request_id. A helper gathers what several threads drew into one vector for the
 * checks.
 */
#include "client_sdk.h"
#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <thread>
#include <vector>

namespace {

// Takes `perThread` ids on each of `threads` threads at once.
std::vector<int> takeConcurrently(int threads, int perThread)
{
    // Sized before the threads start and not resized after, so each worker's reference stays valid
    // and needs no lock.
    std::vector<std::vector<int>> taken(static_cast<std::size_t>(threads));
    std::vector<std::thread> workers;
    for (auto& ids : taken) {
        workers.emplace_back([&ids, perThread] {
            ids.reserve(static_cast<std::size_t>(perThread));
            for (int i = 0; i < perThread; ++i) {
                ids.push_back(ZJ_GetOneReqId());
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    std::vector<int> all;
    for (const auto& ids : taken) {
        all.insert(all.end(), ids.begin(), ids.end());
    }
    return all;
}

TEST(RequestIds, UniqueAndPositiveAcrossThreads)
{
    const std::vector<int> ids = takeConcurrently(8, 5000);
    EXPECT_TRUE(std::all_of(ids.begin(), ids.end(), [](int id) { return id > 0; }));
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
}

TEST(RequestIds, WrapsFromIntMaxToOne)
{
    simcloud_set_last_request_id(INT_MAX - 2);
    EXPECT_EQ(ZJ_GetOneReqId(), INT_MAX - 1);
    EXPECT_EQ(ZJ_GetOneReqId(), INT_MAX);
    EXPECT_EQ(ZJ_GetOneReqId(), 1);
    EXPECT_EQ(ZJ_GetOneReqId(), 2);
}

TEST(RequestIds, ConcurrentWrapNeverYieldsZeroNegativeOrRepeats)
{
    simcloud_set_last_request_id(INT_MAX - 1000);
    const std::vector<int> ids = takeConcurrently(4, 1000);
    EXPECT_TRUE(std::all_of(ids.begin(), ids.end(), [](int id) { return id > 0; }));
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
    // The last id was set 1000 short of INT_MAX, so of 4 * 1000 draws the first 1000 reach INT_MAX
    // and the other 3000 are 1 to 3000.
    EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [](int id) { return id <= 3000; }), 3000);
}

} // namespace
