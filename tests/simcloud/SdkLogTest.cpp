/*
 * Checks where Cos_LogPrintf writes and what its lines look like: standard error before ZJ_Init,
 * then simcloud.log in the cache folder. Each test gets a fresh temporary folder, passes it or
 * folders below it to ZJ_Init, and reads the file back line by line. The log path belongs to the
 * process and outlives a test, which matters for the test that needs the state before init.
 */
#include "client_sdk.h"
#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SdkLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so it needs the string's own writable buffer, and
        // folder_ is set only afterwards.
        std::string pattern = (fs::temp_directory_path() / "simcloud-log-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        // With an error code remove_all reports failure there instead of throwing out of the
        // teardown.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    static std::vector<std::string> lines(const fs::path& file)
    {
        std::ifstream in(file);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            out.push_back(line);
        }
        return out;
    }

    fs::path folder_;
};

TEST_F(SdkLog, GoesToStandardErrorBeforeInit)
{
    // Once a log path is set, standard error no longer gets the lines, so this can only be tested
    // if no earlier test in the process ran ZJ_Init.
    if (!simcloud_log_path().empty()) {
        GTEST_SKIP() << "ZJ_Init already ran in this process";
    }
    ::testing::internal::CaptureStderr();
    Cos_LogPrintf("WMediaRender::play", 12, "win", 4, "before init %d", 5);
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("[win] 4 WMediaRender::play:12 before init 5"), std::string::npos) << out;
}

TEST_F(SdkLog, AfterInitAppendsLinesToTheCacheFolderLog)
{
    // Neither "cache" nor "sdk" exists yet in the fresh folder, so ZJ_Init is also expected to
    // cope with a missing path of two levels.
    const fs::path cache = folder_ / "cache" / "sdk";
    ASSERT_EQ(ZJ_Init((folder_ / "config").c_str(), cache.c_str()), 0);
    const fs::path file = cache / "simcloud.log";
    EXPECT_EQ(simcloud_log_path(), file.string());

    Cos_LogPrintf("WMediaRender::play", 42, "warning", 4, "%s %d", "未设置播放类型", 7);
    // The line break at the end must not be doubled: an empty line after it would make the count
    // below 3 instead of 2.
    Cos_LogPrintf("WMediaRender::setStreamPlayScale", 7, "win", 4, "ends with a line break\n");

    const std::vector<std::string> written = lines(file);
    ASSERT_EQ(written.size(), 2u);
    const std::regex shape(
        R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[warning\] 4 WMediaRender::play:42 未设置播放类型 7)");
    EXPECT_TRUE(std::regex_match(written[0], shape)) << written[0];
    EXPECT_NE(written[1].find("[win] 4 WMediaRender::setStreamPlayScale:7 ends with a line break"), std::string::npos);
}

TEST_F(SdkLog, ConcurrentWritersLeaveWholeLines)
{
    ASSERT_EQ(ZJ_Init(folder_.c_str(), folder_.c_str()), 0);
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                Cos_LogPrintf("writer", t, "win", 4, "thread %d line %d of a longer text to interleave", t, i);
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    // The \1 requires the thread number in the text to equal the one after "writer:", so a line
    // mixed from two writers fails. The single \d suffices for threads 0 to 7.
    const std::regex shape(R"(.* \[win\] 4 writer:(\d) thread \1 line \d+ of a longer text to interleave)");
    const std::vector<std::string> written = lines(folder_ / "simcloud.log");
    // 8 threads with 200 lines each make 1600; a lost or split line changes the count.
    ASSERT_EQ(written.size(), static_cast<std::size_t>(kThreads * kLines));
    for (const std::string& line : written) {
        ASSERT_TRUE(std::regex_match(line, shape)) << line;
    }
}

struct BadPaths
{
    const char* name;
    const char* config;
    const char* cache;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadPaths; it prints the case's name instead of the raw bytes.
void PrintTo(const BadPaths& c, std::ostream* os)
{
    *os << c.name;
}

class SdkLogInit : public SdkLog, public ::testing::WithParamInterface<BadPaths>
{
};

TEST_P(SdkLogInit, MissingPathIsRefusedAndTheLogStaysWhereItWas)
{
    // A valid init comes first, so that there is a known log and cache path for the refused call
    // to leave alone.
    ASSERT_EQ(ZJ_Init(folder_.c_str(), folder_.c_str()), 0);
    const std::string before = simcloud_log_path();
    EXPECT_NE(ZJ_Init(GetParam().config, GetParam().cache), 0);
    EXPECT_EQ(simcloud_log_path(), before);
    EXPECT_EQ(simcloud_cache_path(), folder_.string());
}

// Each case spoils one path and keeps the other usable, so a refusal can be traced to that
// argument. The names become part of the test names and must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(NullOrEmpty, SdkLogInit,
                         ::testing::Values(BadPaths {"NullConfig", nullptr, "/tmp/x"},
                                           BadPaths {"EmptyConfig", "", "/tmp/x"},
                                           BadPaths {"NullCache", "/tmp/x", nullptr},
                                           BadPaths {"EmptyCache", "/tmp/x", ""}),
                         [](const ::testing::TestParamInfo<BadPaths>& info) { return info.param.name; });

} // namespace
