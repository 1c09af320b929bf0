/*
 * Checks how log texts travel from sendLog on the shared WSdkInfoManage instance to the sink set
 * with win_registerLogMonitor. The sink runs inside the sendLog call, and registering an empty
 * function removes it. Because the instance outlives a test, a sink that captures a test's locals
 * by reference has to be removed before that test returns.
 */
#include "WSdkInfoManage.h"
#include "win_user.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

// The log sink is replaced on one thread while others log through it.

TEST(WSdkInfoManage, VersionIsFixed)
{
    EXPECT_EQ(win_getVersion(), "3.2.1");
}

TEST(WSdkInfoManage, WithoutASinkNothingIsCalled)
{
    win_registerLogMonitor({});
    WSdkInfoManage::getInstance()->sendLog(1, "dropped");
}

TEST(WSdkInfoManage, TheSinkReceivesLevelAndText)
{
    int level = 0;
    std::string text;
    win_registerLogMonitor([&](int l, const std::string& t) {
        level = l;
        text = t;
    });
    WSdkInfoManage::getInstance()->sendLog(1, "picture fetch failed");
    win_registerLogMonitor({});
    EXPECT_EQ(level, 1);
    EXPECT_EQ(text, "picture fetch failed");
}

TEST(WSdkInfoManage, ASinkMayLogAndReplaceItself)
{
    int calls = 0;
    // For "outer" the count becomes 1, the nested sendLog re-enters this same sink and makes it 2,
    // and then the sink removes itself, so "after" is not counted. A plain mutex held during the
    // sink call would deadlock here.
    win_registerLogMonitor([&](int, const std::string& text) {
        ++calls;
        if (text == "outer") {
            WSdkInfoManage::getInstance()->sendLog(2, "inner");
            win_registerLogMonitor({});
        }
    });
    WSdkInfoManage::getInstance()->sendLog(1, "outer");
    WSdkInfoManage::getInstance()->sendLog(1, "after");
    EXPECT_EQ(calls, 2);
}

TEST(WSdkInfoManage, SinkReplacedWhileThreadsLog)
{
    auto received = std::make_shared<std::atomic<int>>(0);
    std::atomic<bool> stop {false};
    std::vector<std::thread> loggers;
    for (int i = 0; i < 4; ++i) {
        loggers.emplace_back([&] {
            while (!stop)
                WSdkInfoManage::getInstance()->sendLog(1, "from a library thread");
        });
    }
    // Replace until the loggers went through many sinks (bounded).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; (i < 2000 || received->load() < 2000) && std::chrono::steady_clock::now() < deadline; ++i) {
        // Each sink owns state of its own, destroyed when it is replaced.
        auto own = std::make_shared<std::vector<int>>(8, i);
        win_registerLogMonitor([own, received](int, const std::string& text) {
            // Reading the sink's own vector would touch freed memory if a replacement destroyed
            // the sink during its call.
            if (!text.empty() && own->size() == 8)
                ++*received;
        });
    }
    stop = true;
    // The loggers use stop by reference, so they must end before it goes out of scope.
    for (auto& logger : loggers)
        logger.join();
    win_registerLogMonitor({});
    EXPECT_GT(received->load(), 0);
}
