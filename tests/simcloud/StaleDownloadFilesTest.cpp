// What a killed process's downloads leave in a folder: the next download
// into that folder removes it, and nothing else.
#include "ScriptedDays.h"
#include "client_sdk.h"
#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The id of a process that has ended (and been reaped); 0 when none could
// be started.
pid_t endedProcess()
{
    pid_t pid = 0;
    char name[] = "true";
    char* argv[] = {name, nullptr};
    if (posix_spawnp(&pid, "true", nullptr, nullptr, argv, environ) != 0) {
        return 0;
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid ? pid : 0;
}

class StaleDownloadFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        simcloud_media_reset();
        char folder[] = "/tmp/simcloud-leftovers-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    bool put(const std::string& name) const
    {
        std::ofstream file(folder_ + "/" + name);
        file << "left";
        return static_cast<bool>(file);
    }
    bool has(const std::string& name) const { return std::filesystem::exists(folder_ + "/" + name); }

    std::string folder_;
};

TEST_F(StaleDownloadFilesTest, ADownloadStartRemovesTheTemporaryFilesOfEndedProcessesOnly)
{
    const pid_t ended = endedProcess();
    ASSERT_GT(ended, 0);
    const std::string dead = ".download-" + std::to_string(ended) + "-";
    // A process that still runs: this one.
    const std::string running = ".download-" + std::to_string(::getpid()) + "-";
    struct Case
    {
        std::string name;
        bool removed;
    };
    const std::vector<Case> cases = {
        {dead + "7-0.mp4.tmp.part", true},
        {dead + "7-0.data.tmp", true},
        {dead + "8-3.mp4.tmp", true},
        {running + "7-0.mp4.tmp.part", false},
        {running + "7-0.data.tmp", false},
        {"holiday.mp4", false},
        {"download-" + std::to_string(ended) + "-7-0.mp4.tmp", false},
        {".download-notes.txt", false},
        {".download-" + std::to_string(ended) + "x-1.tmp", false},
        {".conversion-7-0.tmp", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(put(c.name)) << c.name;
    }
    // A folder of that name is no file to remove.
    std::filesystem::create_directory(folder_ + "/" + dead + "9-0");

    const std::string device = "leftover-device";
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    ASSERT_TRUE(scripted::scriptPlainDay(device, day));
    // The plain day's storage card records from 06:00 on.
    simcloud_media_set_download_pace(1);
    const uint64_t handle = ZJ_DownRecordStreamByTime(device.c_str(), 0, (day + " 06:00:00").c_str(),
                                                      (day + " 06:00:10").c_str(), folder_.c_str());
    ASSERT_NE(handle, 0u);
    for (const Case& c : cases) {
        EXPECT_EQ(has(c.name), !c.removed) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder_ + "/" + dead + "9-0"));
    EXPECT_EQ(ZJ_StopStream(handle), 0);
    simcloud_media_set_download_pace(0);
}

} // namespace
