// The state file is written behind the calls that change the world: a burst
// costs a few writes, nothing is lost at a flush or ZJ_Destroy, and a write
// cut short leaves the previous file whole.

#include "FileSizeLimit.h"
#include "WorldFixture.h"
#include "WorldState.h"
#include "media/DeletedEvents.h"
#include "media/DownloadMedia.h"

#include <json/json.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

namespace {

using namespace simcloud_test;

class StateSave : public WorldFixture
{
protected:
    void TearDown() override
    {
        simcloud_hold_state_writer(SimcloudStateHold::None);
        simcloud_set_state_retry_delay(3000);
        WorldFixture::TearDown();
    }

    static void rename(const char* deviceId, const std::string& name)
    {
        ASSERT_EQ(ZJ_SetPeerDevName(static_cast<unsigned>(ZJ_GetOneReqId()), deviceId, name.c_str()), 0);
    }

    // The name the state file on disk gives a device; empty when it gives
    // none. The file must be a whole document.
    std::string savedName(const char* deviceId) const
    {
        const std::string text = readFile(statePath());
        if (text.empty()) {
            return std::string();
        }
        Json::Value root;
        std::string errors;
        std::istringstream in(text);
        EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &root, &errors)) << errors << text;
        return root["devices"][deviceId]["name"].asString();
    }

    // The notices the state file on disk keeps.
    unsigned savedNotices() const
    {
        Json::Value root;
        std::string errors;
        std::istringstream in(readFile(statePath()));
        if (!Json::parseFromStream(Json::CharReaderBuilder(), in, &root, &errors)) {
            return 0;
        }
        return root["notices"].size();
    }

    // Renames the cameras many times while the writer thread is held with a
    // snapshot of the first rename; returns the name each ends with.
    void burstBehindAHeldWriter()
    {
        simcloud_hold_state_writer(SimcloudStateHold::BeforeWrite);
        rename(kPlainCam, "Porch 0");
        ASSERT_TRUE(simcloud_wait_state_writer_held(kBoundMs));
        for (int i = 1; i <= 40; ++i) {
            rename(kPlainCam, "Porch " + std::to_string(i));
            rename(kOfflineCam, "Kitchen " + std::to_string(i));
        }
        // The calls returned while the writer could not write.
        EXPECT_EQ(savedName(kPlainCam), "");
    }
};

TEST_F(StateSave, ABurstIsOnDiskWholeAfterAFlushAndAStaleSnapshotNeverReplacesIt)
{
    loginOwner();
    burstBehindAHeldWriter();

    simcloud_flush_state();
    EXPECT_EQ(savedName(kPlainCam), "Porch 40");
    EXPECT_EQ(savedName(kOfflineCam), "Kitchen 40");
    const unsigned long long writes = simcloud_state_writes();

    // The held writer goes on with its snapshot of "Porch 0": older than the
    // file, so it is not written, and nothing is left to write after it.
    simcloud_hold_state_writer(SimcloudStateHold::None);
    EXPECT_EQ(simcloud_state_writes(), writes);
    EXPECT_EQ(savedName(kPlainCam), "Porch 40");
    simcloud_load_demo_world();
    EXPECT_EQ(simcloud_device_state(kPlainCam).name, "Porch 40");
    EXPECT_EQ(simcloud_device_state(kOfflineCam).name, "Kitchen 40");
}

TEST_F(StateSave, TheWriterCoversABurstWithOneMoreWrite)
{
    loginOwner();
    const unsigned long long before = simcloud_state_writes();
    burstBehindAHeldWriter();

    // Released, the writer writes what it held, then everything since.
    simcloud_hold_state_writer(SimcloudStateHold::None);
    EXPECT_EQ(savedName(kPlainCam), "Porch 40");
    EXPECT_EQ(savedName(kOfflineCam), "Kitchen 40");
    EXPECT_LE(simcloud_state_writes() - before, 2u);
}

TEST_F(StateSave, DestroyWritesWhatIsPending)
{
    loginOwner();
    burstBehindAHeldWriter();

    EXPECT_EQ(ZJ_Destroy(), 0);
    EXPECT_EQ(savedName(kPlainCam), "Porch 40");
    EXPECT_EQ(savedName(kOfflineCam), "Kitchen 40");

    ASSERT_EQ(ZJ_Init(config_.c_str(), cache_.c_str()), 0);
    simcloud_load_demo_world();
    EXPECT_EQ(simcloud_device_state(kPlainCam).name, "Porch 40");
}

TEST_F(StateSave, AWriteCutShortLeavesThePreviousFileWhole)
{
    loginOwner();
    rename(kPlainCam, "Before");
    simcloud_flush_state();
    const std::string previous = readFile(statePath());
    ASSERT_EQ(savedName(kPlainCam), "Before");

    // The writer stops with the new file written beside the old one: the
    // program dying here leaves this folder behind.
    simcloud_hold_state_writer(SimcloudStateHold::BeforeRename);
    rename(kPlainCam, "Lost");
    ASSERT_TRUE(simcloud_wait_state_writer_held(kBoundMs));
    EXPECT_EQ(readFile(statePath()), previous);
    const std::string crashed = root_ + "/crashed";
    std::filesystem::copy(config_, crashed);
    EXPECT_TRUE(std::filesystem::exists(crashed + "/simcloud-state.json.tmp"));

    simcloud_hold_state_writer(SimcloudStateHold::None);
    EXPECT_EQ(savedName(kPlainCam), "Lost");
    EXPECT_FALSE(std::filesystem::exists(statePath() + ".tmp"));

    // Started again on the folder the crash left, the world has the
    // previous state, and the crash's temporary file is gone.
    ASSERT_EQ(ZJ_Init(crashed.c_str(), cache_.c_str()), 0);
    simcloud_load_demo_world();
    EXPECT_EQ(simcloud_device_state(kPlainCam).name, "Before");
    EXPECT_FALSE(std::filesystem::exists(crashed + "/simcloud-state.json.tmp"));
}

// simcloud's own files are written whole or not at all: on a full disk (a
// file-size limit here) each writer answers false, leaves the old file as it
// was and nothing beside it, and writes again once there is room.
TEST_F(StateSave, OnAFullDiskEachWriterKeepsTheOldFileWholeAndSaysItFailed)
{
    struct Writer
    {
        const char* name;
        std::function<bool(const std::string& path, const std::string& text)> write;
    };
    const std::vector<Writer> writers = {
        {"simcloud-state.json",
         [](const std::string& path, const std::string& text) {
             std::string message;
             const bool written = simcloud::WorldState::write(path, text, &message);
             EXPECT_EQ(written, message.empty()) << message;
             return written;
         }},
        {"media-deleted-events.txt",
         [](const std::string& path, const std::string& text) { return simcloud::writeFileAtomically(path, text); }},
        {"1-2.jpg",
         [](const std::string& path, const std::string& text) {
             return simcloud::writeFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end()));
         }},
    };
    const std::string old = "the old file, whole\n";
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        const std::string folder = root_ + "/full-" + writer.name;
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        const std::string path = folder + "/" + writer.name;
        std::ofstream(path, std::ios::binary) << old;
        ASSERT_EQ(readFile(path), old);
        {
            FileSizeLimit full(old.size());
            ASSERT_TRUE(full.active());
            EXPECT_FALSE(writer.write(path, old + "and a longer new part that does not fit\n"));
        }
        EXPECT_EQ(readFile(path), old);
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            left.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(left, std::vector<std::string> {writer.name});

        EXPECT_TRUE(writer.write(path, "new\n"));
        EXPECT_EQ(readFile(path), "new\n");
    }
}

// A change the disk refused stays pending: the writer thread writes it by
// itself once there is room (no later change needed), it survives a restart,
// and while the disk stays full the tries are paced, not one per gathering.
TEST_F(StateSave, AChangeAFullDiskRefusedIsWrittenOnceThereIsRoom)
{
    loginOwner();
    rename(kPlainCam, "Before");
    simcloud_flush_state();
    const std::string before = readFile(statePath());
    ASSERT_EQ(savedName(kPlainCam), "Before");
    const unsigned noticesBefore = savedNotices();
    simcloud_set_state_retry_delay(200);
    {
        FileSizeLimit full(before.size());
        ASSERT_TRUE(full.active());
        rename(kPlainCam, "Renamed on a full disk");
        ASSERT_TRUE(simcloud_fire_event(kPlainCam, 100000));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const unsigned long long tries = simcloud_state_writes();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        EXPECT_LE(simcloud_state_writes() - tries, 7u);
        simcloud_flush_state();
        EXPECT_EQ(readFile(statePath()), before);
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
    while (savedName(kPlainCam) != "Renamed on a full disk" && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(savedName(kPlainCam), "Renamed on a full disk");
    EXPECT_EQ(savedNotices(), noticesBefore + 1);

    EXPECT_EQ(ZJ_Destroy(), 0);
    ASSERT_EQ(ZJ_Init(config_.c_str(), cache_.c_str()), 0);
    simcloud_load_demo_world();
    EXPECT_EQ(simcloud_device_state(kPlainCam).name, "Renamed on a full disk");
}

// Whatever is still pending when the library ends is written by ZJ_Destroy
// once there is room, though no write was tried since the disk was full.
TEST_F(StateSave, DestroyWritesAChangeAFullDiskRefused)
{
    loginOwner();
    rename(kPlainCam, "Before");
    simcloud_flush_state();
    const std::string before = readFile(statePath());
    simcloud_set_state_retry_delay(60000);
    {
        FileSizeLimit full(before.size());
        ASSERT_TRUE(full.active());
        rename(kPlainCam, "Kept for the exit");
        simcloud_flush_state();
        EXPECT_EQ(readFile(statePath()), before);
    }
    EXPECT_EQ(ZJ_Destroy(), 0);
    EXPECT_EQ(savedName(kPlainCam), "Kept for the exit");
    ASSERT_EQ(ZJ_Init(config_.c_str(), cache_.c_str()), 0);
    simcloud_load_demo_world();
    EXPECT_EQ(simcloud_device_state(kPlainCam).name, "Kept for the exit");
}

} // namespace
