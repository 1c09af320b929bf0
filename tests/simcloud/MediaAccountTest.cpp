// Media of a device only for an account that sees it: the signed-in
// account's own devices and those shared with it stream and download; the
// others are refused, and a device the owner stops sharing or deletes (from
// its own client, elsewhere) stops its open streams and is refused from then
// on.
#include "MediaTestSupport.h"
#include "WorldFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using simcloud_test::kOwnerId;
using simcloud_test::kPlainCam;
using simcloud_test::kSharedCam;
using simcloud_test::kUnsharedCam;
using simcloud_test::WorldFixture;

// Yesterday, with the plain day's recordings on card and cloud.
class MediaAccountTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        day_ = scripted::dayOf(scripted::nowMs(), -1);
        for (const char* device : {kPlainCam, kSharedCam, kUnsharedCam}) {
            ASSERT_TRUE(scripted::scriptPlainDay(device, day_));
        }
        folder_ = root_ + "/downloads";
        ASSERT_EQ(std::system(("mkdir -p '" + folder_ + "'").c_str()), 0);
        loginOwner();
    }

    void TearDown() override
    {
        simcloud_media_clear_days();
        WorldFixture::TearDown();
    }

    // The ways to open media of a device; each gives its handle (0: refused).
    struct Opener
    {
        const char* name;
        std::function<uint64_t(const MediaAccountTest&, const std::string& device)> open;
    };

    static std::vector<Opener> openers()
    {
        return {
            {"live",
             [](const MediaAccountTest&, const std::string& d) { return ZJ_CreatLiveStream(d.c_str(), 1, 0, 1); }},
            {"card recording",
             [](const MediaAccountTest& t, const std::string& d) {
                 return ZJ_CreatRecordStream(d.c_str(), 0, (t.day_ + " 06:00:10").c_str());
             }},
            {"cloud recording",
             [](const MediaAccountTest& t, const std::string& d) {
                 return ZJ_CreatCloudStream(d.c_str(), 0, (t.day_ + " 06:10:05").c_str());
             }},
            {"card download",
             [](const MediaAccountTest& t, const std::string& d) {
                 return ZJ_DownRecordStreamByTime(d.c_str(), 0, (t.day_ + " 06:00:00").c_str(),
                                                  (t.day_ + " 06:00:20").c_str(), t.folder_.c_str());
             }},
            {"cloud download",
             [](const MediaAccountTest& t, const std::string& d) {
                 return ZJ_DownCloudStreamByTime(d.c_str(), 0, (t.day_ + " 06:10:00").c_str(),
                                                 (t.day_ + " 06:10:20").c_str(), t.folder_.c_str());
             }},
        };
    }

    // Opens media of the device every way; the names of those that opened.
    std::vector<std::string> openedWays(const std::string& device) const
    {
        std::vector<std::string> opened;
        for (const Opener& opener : openers()) {
            const uint64_t handle = opener.open(*this, device);
            if (handle != 0) {
                opened.push_back(opener.name);
                ZJ_StopStream(handle);
            }
        }
        return opened;
    }

    std::string day_;
    std::string folder_;
};

std::vector<std::string> everyWay()
{
    return {"live", "card recording", "cloud recording", "card download", "cloud download"};
}

TEST_F(MediaAccountTest, OnlyDevicesTheAccountSeesStream)
{
    EXPECT_EQ(openedWays(kPlainCam), everyWay()) << "own device";
    EXPECT_EQ(openedWays(kSharedCam), everyWay()) << "shared with the account";
    EXPECT_TRUE(openedWays(kUnsharedCam).empty()) << "another account's, not shared";
    EXPECT_EQ(ZJ_PushAudioStream(kUnsharedCam), 0u);
}

// The owner's client ends what the signed-in account saw: an open live
// stream and an open recording send nothing more, and every way is refused.
TEST_F(MediaAccountTest, ADeviceThatLeavesTheAccountStopsStreaming)
{
    struct Case
    {
        const char* name;
        const char* device;
        std::function<bool()> leave;
    };
    const std::vector<Case> cases = {
        {"sharing stopped", kSharedCam, [] { return simcloud_owner_stop_sharing(kSharedCam, kOwnerId); }},
        {"deleted by its owner elsewhere", kPlainCam, [] { return simcloud_owner_delete_device(kPlainCam); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t live = ZJ_CreatLiveStream(c.device, 1, 0, 1);
        const uint64_t recorded = ZJ_CreatRecordStream(c.device, 0, (day_ + " 06:00:10").c_str());
        ASSERT_NE(live, 0u);
        ASSERT_NE(recorded, 0u);
        mediatest::Frame frame;
        ASSERT_TRUE(mediatest::firstFrame(live, 0, frame));
        ASSERT_TRUE(mediatest::firstFrame(recorded, 0, frame));

        ASSERT_TRUE(c.leave());
        const std::vector<std::string> visible = simcloud_visible_devices(kOwnerId);
        EXPECT_EQ(std::count(visible.begin(), visible.end(), std::string(c.device)), 0);
        // What was queued before may still come; then nothing for seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        mediatest::pull(live, 0, std::chrono::milliseconds(100));
        mediatest::pull(recorded, 0, std::chrono::milliseconds(100));
        EXPECT_TRUE(mediatest::pull(live, 0, std::chrono::milliseconds(1500)).empty());
        EXPECT_TRUE(mediatest::pull(recorded, 0, std::chrono::milliseconds(500)).empty());
        EXPECT_TRUE(openedWays(c.device).empty());
        EXPECT_FALSE(c.leave()) << "a second time changes nothing";
        ZJ_StopStream(live);
        ZJ_StopStream(recorded);
    }
}

} // namespace
