/*
 * Checks the log of requests made to the SDK: what is kept of a call, in which order, and how many
 * entries stay. The fixture's tests call the SDK and read the process's log through
 * simcloud_requests, with a reset before and after each so that entries of other tests don't
 * count. The last test fills a log object of its own, because its bound depends on whether that
 * log has been read.
 */
#include "client_sdk.h"
#include "simcloud_control.h"
#include "RequestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

class RequestLog : public ::testing::Test
{
protected:
    void SetUp() override { simcloud_reset(); }
    void TearDown() override { simcloud_reset(); }
};

TEST_F(RequestLog, RecordsArgumentsAsTextsInCallOrder)
{
    ZJ_SetAuthInfo("82539d62f0f54b78", "4031872265904418");
    ZJ_SetLocalLanguage(EN_ZJ_DEVICE_LANGURAGE_ZH_TW);
    // A null argument is logged too, as the text "<null>", so the entry keeps both its places.
    ZJ_SetAuthInfo(nullptr, "app");

    const std::vector<SimcloudRequest> auth = simcloud_requests("ZJ_SetAuthInfo");
    ASSERT_EQ(auth.size(), 2u);
    EXPECT_EQ(auth[0].args, (std::vector<std::string> {"82539d62f0f54b78", "4031872265904418"}));
    EXPECT_EQ(auth[1].args, (std::vector<std::string> {"<null>", "app"}));

    const std::vector<SimcloudRequest> all = simcloud_requests();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].function, "ZJ_SetAuthInfo");
    EXPECT_EQ(all[1].function, "ZJ_SetLocalLanguage");
    // The language is logged as its enum's number, which is 3 for ZH_TW.
    EXPECT_EQ(all[1].args, std::vector<std::string> {"3"});
    EXPECT_EQ(all[2].function, "ZJ_SetAuthInfo");

    EXPECT_TRUE(simcloud_requests("ZJ_LoginByMobile").empty());
    simcloud_reset();
    EXPECT_TRUE(simcloud_requests().empty());
}

TEST_F(RequestLog, KeepsEveryRequestOfConcurrentCallers)
{
    constexpr int kThreads = 4;
    constexpr int kCalls = 500;
    std::vector<std::thread> callers;
    for (int t = 0; t < kThreads; ++t) {
        callers.emplace_back([t] {
            const std::string company = "company-" + std::to_string(t);
            for (int i = 0; i < kCalls; ++i) {
                ZJ_SetAuthInfo(company.c_str(), std::to_string(i).c_str());
            }
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    const std::vector<SimcloudRequest> all = simcloud_requests("ZJ_SetAuthInfo");
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kThreads * kCalls));
    // Each caller's own requests keep their order.
    std::vector<int> next(kThreads, 0);
    for (const SimcloudRequest& request : all) {
        ASSERT_EQ(request.args.size(), 2u);
        // The last character of "company-2" gives the thread number 2; this works only while
        // kThreads is at most 10.
        const int t = request.args[0].back() - '0';
        // Entries of other callers may lie in between, so each caller has its own counter of the
        // number expected next, starting at 0.
        EXPECT_EQ(request.args[1], std::to_string(next[static_cast<std::size_t>(t)]++));
    }
}

} // namespace

namespace {

// A log nobody reads (a client left running) keeps the most recent
// kUnreadEntries; once read it keeps kReadEntries, as a long test counts on.
TEST(RequestLogBound, KeepsTheMostRecentRequests)
{
    simcloud::RequestLog log;
    const auto recordFrom = [&log](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i) {
            log.record("ZJ_Bounded", {std::to_string(i)});
        }
    };
    const std::size_t unread = simcloud::RequestLog::kUnreadEntries + 5;
    recordFrom(0, unread);
    // Checked before entries() is called, since that first reading raises the limit.
    ASSERT_EQ(log.limit(), simcloud::RequestLog::kUnreadEntries);
    std::vector<SimcloudRequest> kept = log.entries("ZJ_Bounded");
    ASSERT_EQ(kept.size(), simcloud::RequestLog::kUnreadEntries);
    // Five entries more than the bound were recorded, so 0 to 4 fell out and "5" is the oldest
    // left.
    EXPECT_EQ(kept.front().args[0], "5");
    EXPECT_EQ(kept.back().args[0], std::to_string(unread - 1));

    // Read: nothing more falls out until kReadEntries are kept.
    ASSERT_EQ(log.limit(), simcloud::RequestLog::kReadEntries);
    // The log already holds kUnreadEntries. The difference fills it up to kReadEntries, and the 3
    // extra push out 5, 6 and 7, which leaves "8" in front.
    const std::size_t more = simcloud::RequestLog::kReadEntries - simcloud::RequestLog::kUnreadEntries + 3;
    recordFrom(unread, more);
    kept = log.entries(std::string());
    ASSERT_EQ(kept.size(), simcloud::RequestLog::kReadEntries);
    EXPECT_EQ(kept.front().args[0], "8");
    EXPECT_EQ(kept.back().args[0], std::to_string(unread + more - 1));
}

} // namespace
