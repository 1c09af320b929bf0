// What a killed process's downloads and conversions leave in a folder: the
// next download or conversion into that folder removes it, and nothing else.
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

    std::string folder_;
};

// Starts a job into the folder: the request's handle or id, 0 when refused.
using StartJob = uint64_t (*)(const std::string& folder, const std::string& scratch);
using StopJob = int (*)(uint64_t handle);

int stopDownload(uint64_t handle)
{
    return ZJ_StopStream(handle);
}

int stopConversion(uint64_t id)
{
    return ZJ_StopFormat(static_cast<unsigned>(id));
}

uint64_t startDownload(const std::string& folder, const std::string&)
{
    const std::string device = "leftover-device";
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    if (!scripted::scriptPlainDay(device, day)) {
        return 0;
    }
    // The plain day's storage card records from 06:00 on.
    return ZJ_DownRecordStreamByTime(device.c_str(), 0, (day + " 06:00:00").c_str(), (day + " 06:00:10").c_str(),
                                     folder.c_str());
}

uint64_t startConversion(const std::string& folder, const std::string& scratch)
{
    const std::string device = "leftover-device";
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    const std::string card = scratch + "/clip.data";
    if (!scripted::scriptPlainDay(device, day)
        || !simcloud_media_write_card_file(device, 0, day + " 06:00:00", day + " 06:00:10", card)) {
        return 0;
    }
    auto* list = static_cast<stru_COS_LIST*>(Cos_MallocClr(sizeof(stru_COS_LIST)));
    auto* node = static_cast<stru_ZJ_FILE_PATH_NODE*>(Cos_MallocClr(sizeof(stru_ZJ_FILE_PATH_NODE)));
    card.copy(node->acPath, sizeof(node->acPath) - 1);
    Cos_list_NodeInit(&node->stNode, node);
    Cos_List_NodeAddTail(list, &node->stNode);
    const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
    return ZJ_FormatTfcardMediaListToMp4(id, list, folder.c_str()) == 0 ? id : 0;
}

TEST_F(StaleDownloadFilesTest, ADownloadOrConversionStartRemovesTheTemporaryFilesOfEndedProcessesOnly)
{
    const pid_t ended = endedProcess();
    ASSERT_GT(ended, 0);
    const std::string dead = ".download-" + std::to_string(ended) + "-";
    const std::string deadConversion = ".conversion-" + std::to_string(ended) + "-";
    // A process that still runs: this one.
    const std::string running = ".download-" + std::to_string(::getpid()) + "-";
    const std::string runningConversion = ".conversion-" + std::to_string(::getpid()) + "-";
    struct Case
    {
        std::string name;
        bool removed;
    };
    const std::vector<Case> cases = {
        {dead + "7-0.mp4.tmp.part", true},
        {dead + "7-0.data.tmp", true},
        {dead + "8-3.mp4.tmp", true},
        {deadConversion + "9-0.tmp.part", true},
        {deadConversion + "9-1.tmp", true},
        {running + "7-0.mp4.tmp.part", false},
        {running + "7-0.data.tmp", false},
        {runningConversion + "9-0.tmp.part", false},
        {"holiday.mp4", false},
        {"download-" + std::to_string(ended) + "-7-0.mp4.tmp", false},
        {".download-notes.txt", false},
        {".download-" + std::to_string(ended) + "x-1.tmp", false},
        {".download-" + std::to_string(ended) + "-7.mp4.tmp", false},
        // The name of an earlier build's conversion, without a process id:
        // whose it is cannot be told, so it stays.
        {".conversion-7-0.tmp", false},
    };
    const struct
    {
        const char* name;
        StartJob start;
        StopJob stop;
    } starts[] = {{"download", startDownload, stopDownload}, {"conversion", startConversion, stopConversion}};
    for (const auto& job : starts) {
        SCOPED_TRACE(job.name);
        const std::string scratch = folder_ + "/" + job.name;
        const std::string target = scratch + "/into";
        ASSERT_TRUE(std::filesystem::create_directories(target));
        for (const Case& c : cases) {
            std::ofstream file(target + "/" + c.name);
            file << "left";
            ASSERT_TRUE(static_cast<bool>(file)) << c.name;
        }
        // A folder of that name is no file to remove.
        std::filesystem::create_directory(target + "/" + dead + "9-0.tmp");

        // Paced, so that the job still runs while the folder is looked at.
        simcloud_media_set_download_pace(1);
        simcloud_media_set_conversion_pace(1000);
        const uint64_t handle = job.start(target, scratch);
        ASSERT_NE(handle, 0u);
        for (const Case& c : cases) {
            EXPECT_EQ(std::filesystem::exists(target + "/" + c.name), !c.removed) << c.name;
        }
        EXPECT_TRUE(std::filesystem::is_directory(target + "/" + dead + "9-0.tmp"));
        EXPECT_EQ(job.stop(handle), 0);
        simcloud_media_set_download_pace(0);
        simcloud_media_set_conversion_pace(0);
    }
}

} // namespace
