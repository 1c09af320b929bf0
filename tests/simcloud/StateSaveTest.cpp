// The state file is written behind the calls that change the world: a burst
// costs a few writes, nothing is lost at a flush or ZJ_Destroy, and a write
// cut short leaves the previous file whole.

#include "WorldFixture.h"

#include <json/json.h>

#include <filesystem>
#include <sstream>

namespace {

using namespace simcloud_test;

class StateSave : public WorldFixture
{
protected:
    void TearDown() override
    {
        simcloud_hold_state_writer(SimcloudStateHold::None);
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

} // namespace
