// Streams of devices that the device lookup describes, and stopping streams
// while other threads use them.
#include "MediaTestSupport.h"
#include "media/MediaDevices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace mediatest;
using namespace std::chrono_literals;

// Installs a device lookup with two scripted devices and checks that streams take their rate,
// sound, cameras and online state from it; a second fixture checks stops that overlap other
// threads. The lookup fills a profile and returns true for an id it knows, and returns false for
// other ids. Both fixtures reset the simulated cloud and install the shared callbacks before each
// test. Each test then creates streams by device id, pulls frames through the returned handle and
// stops it, a handle of 0 meaning that creation was refused.
class MediaLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        simcloud_media_reset();
        installCallbacks();
        simcloud::setMediaDeviceLookup([](const std::string& id, simcloud::MediaDeviceProfile& profile) {
            if (id == "twin-lens") {
                profile.name = "Garden";
                profile.cameraCount = 2;
                profile.fps = 25;
                profile.audioEncoding = 4;
                profile.seed = 42;
                return true;
            }
            if (id == "quiet") {
                profile.name = "Quiet";
                profile.hasAudio = false;
                profile.state = SimcloudMediaState::Offline;
                profile.seed = 7;
                return true;
            }
            return false;
        });
    }
    void TearDown() override
    {
        // The lookup is process-wide, so it is taken out here; otherwise later tests would still
        // find these two devices.
        simcloud::setMediaDeviceLookup(nullptr);
        simcloud_media_reset();
    }
};

TEST_F(MediaLookupTest, ProfileSetsRateSoundAndCameras)
{
    const uint64_t handle = ZJ_CreatLiveStream("twin-lens", 1, 1, 1);
    ASSERT_NE(handle, 0u);
    stru_ZJ_VIDEO_DESCRIBE describe {};
    ASSERT_EQ(ZJ_GetVideoDescribe(handle, 1, &describe), 0);
    EXPECT_EQ(describe.uiFrameRate, 25u);
    stru_ZJ_AUDIO_PARAM param {};
    ASSERT_EQ(ZJ_GetAudioDescribe(handle, &param), 0);
    EXPECT_EQ(param.uiEncType, 4u);
    // Cameras count from 0, so with two of them index 1 is the last one and index 2 is refused.
    EXPECT_EQ(ZJ_CreatLiveStream("twin-lens", 1, 2, 1), 0u);
    // The stream serves its own camera only.
    EXPECT_TRUE(pull(handle, 0, 200ms).empty());
    const PacedPoll poll = pollPaced(handle, 1, 300ms, 1s);
    ASSERT_GE(poll.frames.size(), 2u);
    // 25 pictures a second: each 40 ms after the one before, but where the
    // stream jumped to the present after calls that stopped for longer than
    // it queues (16 frames).
    const double interval = 40.0;
    // 16 queued frames of 40 ms make 640 ms; from a wait that long on, a larger step between
    // timestamps is accepted.
    const bool heldUp = poll.longestWaitMs >= 16 * interval;
    for (size_t i = 1; i < poll.frames.size(); ++i) {
        const unsigned int step = poll.frames[i].timestamp - poll.frames[i - 1].timestamp;
        EXPECT_TRUE(step == 40u || (heldUp && step > 40u)) << step;
    }
    // Each frame stands for 40 ms of play, with one interval of slack either way. In 300 ms of
    // wall time 7 or 8 frames pass: 280 and 320 ms both lie within 260 to 340.
    const double played = static_cast<double>(poll.frames.size()) * interval;
    EXPECT_LE(played, poll.wallMs + interval) << "wall " << poll.wallMs << " ms";
    // A jump to the present leaves pictures out, so the lower bound holds only for a poll that was
    // not held up.
    if (!heldUp) {
        EXPECT_GE(played, poll.wallMs - interval) << "wall " << poll.wallMs << " ms";
    }
    ZJ_StopStream(handle);
}

TEST_F(MediaLookupTest, OfflineByTheLookupUntilOverridden)
{
    EXPECT_EQ(ZJ_CreatLiveStream("quiet", 1, 0, 1), 0u);
    // A state set by hand wins over the profile's Offline, while the rest of the profile, here the
    // missing sound, still applies.
    simcloud_media_set_device_state("quiet", SimcloudMediaState::Online);
    const uint64_t handle = ZJ_CreatLiveStream("quiet", 1, 0, 1);
    ASSERT_NE(handle, 0u);
    stru_ZJ_AUDIO_PARAM param {};
    ASSERT_EQ(ZJ_GetAudioDescribe(handle, &param), 0);
    EXPECT_EQ(param.uiEncType, 0u); // a device without sound
    ZJ_StopStream(handle);
}

TEST_F(MediaLookupTest, RecordingOnAllChannelsServesEveryCamera)
{
    const auto slices = newestSlices("twin-lens", true);
    ASSERT_FALSE(slices.empty());
    const std::string start = slices.front().start;
    const uint64_t all = ZJ_CreatCloudStream("twin-lens", ZJ_RECORD_CHANNEL_ALL, start.c_str());
    ASSERT_NE(all, 0u);
    Frame first;
    Frame second;
    ASSERT_TRUE(firstFrame(all, 0, first));
    ASSERT_TRUE(firstFrame(all, 1, second));
    // Both cameras play the same moment of the recording, so their first frames may differ by a
    // second at most.
    EXPECT_NEAR(static_cast<double>(first.timestamp), static_cast<double>(second.timestamp), 1000.0);
    ZJ_StopStream(all);
    const uint64_t one = ZJ_CreatCloudStream("twin-lens", 0, start.c_str());
    ASSERT_NE(one, 0u);
    EXPECT_TRUE(firstFrame(one, 0, first));
    // No frame is expected here, so the call runs to its bound; the short one keeps the test
    // quick.
    EXPECT_FALSE(firstFrame(one, 1, second, 300));
    ZJ_StopStream(one);
}

class MediaStopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        simcloud_media_reset();
        installCallbacks();
    }
    // Puts the shared handler back, since a test here installs one of its own that sleeps.
    void TearDown() override { ZJ_SetPlayMediaStatusCbFunc(onPlayStatus); }
};

// Globals, because the handler is passed as a plain function and its lambda can capture nothing;
// atomic, because the push and the test run on different threads.
std::atomic<bool> gInPush {false};
std::atomic<bool> gPushDone {false};

// Stopping a stream from another thread waits for its running push.
TEST_F(MediaStopTest, StopWaitsForARunningPlayStatusPush)
{
    const auto slices = newestSlices("stop-wait", true);
    ASSERT_FALSE(slices.empty());
    const SliceInfo& slice = slices.front();
    // Starts 300 ms before the slice ends, so a few pulls are enough to reach its end.
    const uint64_t handle = ZJ_CreatCloudStream(
        "stop-wait", 0, localText(parseLocal(slice.start) + slice.seconds * 1000LL - 300).c_str());
    ASSERT_NE(handle, 0u);
    gInPush = false;
    gPushDone = false;
    ZJ_SetPlayMediaStatusCbFunc([](unsigned int, enum_ZJ_VOD_TYPE, int) {
        gInPush = true;
        // Keeps the push running well after gInPush is seen. A stop that did not wait would return
        // while gPushDone is still false.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        gPushDone = true;
        return 0;
    });
    const auto bound = std::chrono::steady_clock::now() + 5s;
    while (!gInPush.load() && std::chrono::steady_clock::now() < bound) {
        pull(handle, 0, 20ms);
    }
    ASSERT_TRUE(gInPush.load());
    EXPECT_EQ(ZJ_StopStream(handle), 0);
    EXPECT_TRUE(gPushDone.load());
}

// Fetching threads race stops and re-creations (a main/sub switch).
TEST_F(MediaStopTest, FetchesRaceStopAndRecreate)
{
    std::atomic<uint64_t> current {ZJ_CreatLiveStream("stop-race", 1, 0, 1)};
    ASSERT_NE(current.load(), 0u);
    std::atomic<bool> done {false};
    std::atomic<long> bytesSeen {0};
    auto video = [&] {
        while (!done.load()) {
            unsigned char* data = nullptr;
            int length = 0;
            int type = 0;
            unsigned int ts = 0;
            unsigned int info = 0;
            if (ZJ_GetVideoFrameEx(current.load(), &data, &length, &type, &ts, &info, 1.0, 0) == 0) {
                // Reads one byte in 64 across the whole frame, so the buffer is really touched
                // while another thread may be stopping the stream. bytesSeen goes up by one per
                // frame with a nonzero sum, not by its bytes.
                long sum = 0;
                for (int i = 0; i < length; i += 64) {
                    sum += data[i];
                }
                bytesSeen += sum > 0 ? 1 : 0;
            } else {
                std::this_thread::sleep_for(2ms);
            }
        }
    };
    auto audio = [&] {
        while (!done.load()) {
            unsigned char* data = nullptr;
            int length = 0;
            unsigned int ts = 0;
            unsigned int info = 0;
            if (ZJ_GetAudioFrame(current.load(), &data, &length, &ts, &info) != 0) {
                std::this_thread::sleep_for(2ms);
            }
        }
    };
    std::thread videoThread(video);
    std::thread audioThread(audio);
    for (int i = 0; i < 8; ++i) {
        std::this_thread::sleep_for(100ms);
        const uint64_t old = current.load();
        // The new handle is published before the old one is stopped, so fetchers that load it from
        // now on get a running stream, and only those already holding the old one meet the stop.
        // The first stream was made with 1, so i % 2 switches on every round: 0, 1, 0 and so on.
        current = ZJ_CreatLiveStream("stop-race", 1, 0, i % 2);
        EXPECT_EQ(ZJ_StopStream(old), 0);
    }
    // The threads use this function's locals by reference, so both must be joined before it
    // returns; the last stream is stopped once nobody fetches from it.
    done = true;
    videoThread.join();
    audioThread.join();
    EXPECT_EQ(ZJ_StopStream(current.load()), 0);
    EXPECT_GT(bytesSeen.load(), 0);
}

} // namespace
