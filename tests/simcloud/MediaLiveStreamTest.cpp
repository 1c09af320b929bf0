/*
 * Opens live streams on made-up devices and checks their descriptions, frames, sound, error codes
 * and lifetime through the ZJ_ calls. A test first turns a device name into a handle, where 0
 * means refused, then reads the description and pulls frames with that handle. Frames are decoded
 * back into pictures, so size, timing and the time strip are checked on what a viewer would see.
 * The simcloud_ calls steer the simulation behind the same device name, by its state, its data
 * flow or an injected fault. Tests that stop a stream themselves open it with ZJ_CreatLiveStream
 * directly.
 */
#include "MediaTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>
#include <thread>

namespace {

using namespace mediatest;
using namespace std::chrono_literals;

class MediaLiveStreamTest : public LiveStreamFixture
{
};

TEST_F(MediaLiveStreamTest, SubStreamDecodesToDescribedPicturesAtTheFrameRate)
{
    const uint64_t handle = live("live-sub", 1);
    ASSERT_NE(handle, 0u);
    // The handle has to stay below 2^31, so that narrowing it to a 32-bit integer, as the play
    // status push does, loses nothing.
    EXPECT_LT(handle, 1ULL << 31);
    stru_ZJ_VIDEO_DESCRIBE describe {};
    ASSERT_EQ(ZJ_GetVideoDescribe(handle, 0, &describe), 0);
    EXPECT_EQ(describe.uiWidth, 640u);
    EXPECT_EQ(describe.uiHeight, 360u);
    EXPECT_EQ(describe.uiEncType, 2u);
    // The rate is a divisor further down, so a zero has to end the test here.
    ASSERT_GT(describe.uiFrameRate, 0u);

    const PacedPoll poll = pollPaced(handle, 0, 200ms, 3s);
    std::vector<Frame> frames = poll.before;
    // The frames from before the measured span are put in front, because the decoder has to begin
    // at the key frame that opened the stream. Only poll.frames counts towards the timing below.
    frames.insert(frames.end(), poll.frames.begin(), poll.frames.end());
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().type, ZJ_FRAME_TYPE_KEY);
    Decoder decoder;
    ASSERT_TRUE(decoder.valid());
    size_t pictures = 0;
    for (const Frame& frame : frames) {
        Picture picture;
        if (decoder.decode(frame.data.data(), static_cast<int>(frame.data.size()), picture)) {
            ++pictures;
            EXPECT_EQ(picture.width, 640);
            EXPECT_EQ(picture.height, 360);
        }
    }
    // One picture for each frame: a frame that fails to decode, or that the decoder holds back,
    // shows up as a difference here.
    EXPECT_EQ(pictures, frames.size());
    // Pictures at the described rate, give or take one; a live stream whose
    // calls stopped for longer than it queues (16 frames) goes on from the
    // present, with a key frame.
    const double interval = 1000.0 / describe.uiFrameRate;
    // At a rate of 15, for example, the interval is 66.7 ms and 45 frames play for 3000 ms, which
    // passes for a wall time between about 2933 and 3067 ms.
    const double played = static_cast<double>(poll.frames.size()) * interval;
    EXPECT_LE(played, poll.wallMs + interval) << "wall " << poll.wallMs << " ms";
    // The lower bound holds only if no wait was long enough to make the stream skip frames. At a
    // rate of 15 the limit is 16 * 66.7, about 1067 ms.
    if (poll.longestWaitMs < 16 * interval) {
        EXPECT_GE(played, poll.wallMs - interval) << "wall " << poll.wallMs << " ms";
        // A key frame every second.
        const auto keys = std::count_if(frames.begin(), frames.end(),
                                        [](const Frame& frame) { return frame.type == ZJ_FRAME_TYPE_KEY; });
        // With 48 frames at a rate of 15 this expects 3.2 give or take 1, so 3 or 4 key frames
        // pass.
        EXPECT_NEAR(static_cast<double>(keys), frames.size() / static_cast<double>(describe.uiFrameRate), 1.0);
    }
}

TEST_F(MediaLiveStreamTest, PictureStripMatchesTheFrameTimestamp)
{
    const uint64_t handle = live("live-strip", 1);
    ASSERT_NE(handle, 0u);
    stru_ZJ_VIDEO_DESCRIBE describe {};
    ASSERT_EQ(ZJ_GetVideoDescribe(handle, 0, &describe), 0);
    const long long interval = 1000 / describe.uiFrameRate;
    const long long dayStart = simcloud_media_local_midnight_ms(scripted::nowMs());

    // The wall clock at a moment of this thread's.
    const auto wallAt = [](std::chrono::steady_clock::time_point moment) {
        // Steady clock moments have no relation to the epoch, so the moment's age is taken off the
        // present wall time: a moment 250 ms ago gives now minus 250.
        return scripted::nowMs()
               - std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - moment)
                     .count();
    };

    Decoder decoder;
    int checked = 0;
    for (const Frame& frame : pull(handle, 0, 5s, 15)) {
        Picture picture;
        if (!decoder.decode(frame.data.data(), static_cast<int>(frame.data.size()), picture)) {
            continue;
        }
        ASSERT_NE(picture.strip, -1);
        // The strip counts milliseconds from the epoch and the frame timestamp counts them from
        // local midnight, so dayStart is taken off before the two are compared.
        EXPECT_NEAR(static_cast<double>(picture.strip - dayStart), static_cast<double>(frame.timestamp),
                    static_cast<double>(interval));
        // The wall clock is what a live picture shows: the moment it fell
        // due, no later than the call that brought it (give or take the
        // strip's rounding). A live stream drops what it holds once it is 16
        // frames behind, so a picture is no older than that twice over.
        EXPECT_LE(picture.strip, wallAt(frame.at) + interval);
        // 33 is twice the 16 queued frames plus one for rounding. With an interval of 66 ms that
        // allows an age of 2178 ms before the call that asked.
        EXPECT_GE(picture.strip, wallAt(frame.asked) - 33 * interval);
        ++checked;
    }
    // Frames without a picture are skipped above, so this count keeps the test from passing with
    // next to nothing compared.
    EXPECT_GT(checked, 5);
}

TEST_F(MediaLiveStreamTest, MainStreamIsDescribedAt720p)
{
    const uint64_t handle = live("live-main", 0);
    ASSERT_NE(handle, 0u);
    stru_ZJ_VIDEO_DESCRIBE describe {};
    ASSERT_EQ(ZJ_GetVideoDescribe(handle, 0, &describe), 0);
    EXPECT_EQ(describe.uiWidth, 1280u);
    EXPECT_EQ(describe.uiHeight, 720u);
    Frame frame;
    ASSERT_TRUE(firstFrame(handle, 0, frame));
    Decoder decoder;
    Picture picture;
    // A new decoder gets this one frame and nothing else, so the first frame of a stream has to be
    // decodable by itself.
    ASSERT_TRUE(decoder.decode(frame.data.data(), static_cast<int>(frame.data.size()), picture));
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
}

TEST_F(MediaLiveStreamTest, AudioIsG711AtItsDescription)
{
    const uint64_t handle = live("live-audio", 1);
    ASSERT_NE(handle, 0u);
    stru_ZJ_AUDIO_PARAM param {};
    ASSERT_EQ(ZJ_GetAudioDescribe(handle, &param), 0);
    EXPECT_EQ(param.uiEncType, 2u);
    EXPECT_EQ(param.uiSampleRate, 8000u);
    EXPECT_EQ(param.uiChannel, 1u);
    EXPECT_EQ(param.uiSampleBits, 16u);
    int frames = 0;
    const auto end = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < end) {
        unsigned char* data = nullptr;
        int length = 0;
        unsigned int ts = 0;
        unsigned int info = 0;
        // A result of 0 means a frame was handed out. Otherwise the loop sleeps 10 ms, well below
        // the 40 ms a frame lasts, so polling does not lower the count.
        if (ZJ_GetAudioFrame(handle, &data, &length, &ts, &info) == 0) {
            ASSERT_NE(data, nullptr);
            EXPECT_GT(length, 0);
            EXPECT_LE(length, 2048);
            ++frames;
        } else {
            std::this_thread::sleep_for(10ms);
        }
    }
    // 40 ms frames: about 25 in a second.
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 30);
}

TEST_F(MediaLiveStreamTest, MutedStreamHasNoSound)
{
    const uint64_t handle = live("live-mute", 1, 0);
    ASSERT_NE(handle, 0u);
    stru_ZJ_AUDIO_PARAM param {};
    ASSERT_EQ(ZJ_GetAudioDescribe(handle, &param), 0);
    EXPECT_EQ(param.uiEncType, 0u);
    unsigned char* data = nullptr;
    int length = 0;
    unsigned int ts = 0;
    unsigned int info = 0;
    // The pointer starts as null, so the check after this call shows that a refused request hands
    // out no data.
    EXPECT_LT(ZJ_GetAudioFrame(handle, &data, &length, &ts, &info), 0);
    EXPECT_EQ(data, nullptr);
}

class MediaDeviceStateTest : public MediaLiveStreamTest, public ::testing::WithParamInterface<SimcloudMediaState>
{
};

TEST_P(MediaDeviceStateTest, DeviceThatIsNotOnlineGivesNoStreamOrTalk)
{
    // The state belongs to the device name and outlasts a single call, so it is cleared before the
    // last check. That the same name then opens shows the state was what refused it.
    simcloud_media_set_device_state("dozing", GetParam());
    EXPECT_EQ(live("dozing", 1), 0u);
    EXPECT_EQ(ZJ_CreatRecordStream("dozing", 0, "2026-01-01 10:00:00"), 0u);
    EXPECT_EQ(ZJ_PushAudioStream("dozing"), 0u);
    simcloud_media_clear_device_state("dozing");
    EXPECT_NE(live("dozing", 1), 0u);
}

INSTANTIATE_TEST_SUITE_P(States, MediaDeviceStateTest,
                         ::testing::Values(SimcloudMediaState::Sleeping, SimcloudMediaState::Offline));

TEST_F(MediaLiveStreamTest, BadArgumentsGiveNoStream)
{
    EXPECT_EQ(ZJ_CreatLiveStream(nullptr, 1, 0, 1), 0u);
    EXPECT_EQ(ZJ_CreatLiveStream("", 1, 0, 1), 0u);
    EXPECT_EQ(ZJ_CreatLiveStream("cam", 1, 1, 1), 0u); // one camera only
    EXPECT_EQ(ZJ_CreatLiveStream("cam", 1, 0, 2), 0u);
    // The shifted value is 31604937984, above the 2^31 limit that the first test sets for handles.
    EXPECT_EQ(ZJ_StopStream(123456789ULL << 8), ZJ_MEDIA_ERR_ARGUMENT);
    unsigned char* data = nullptr;
    int length = 0;
    EXPECT_EQ(ZJ_GetVideoFrameEx(987654321ULL, &data, &length, nullptr, nullptr, nullptr, 1.0, 0),
              ZJ_MEDIA_ERR_ARGUMENT);
}

TEST_F(MediaLiveStreamTest, StoppedDataRunsDryAndResumesWithAKeyFrame)
{
    const uint64_t handle = live("dry", 1);
    ASSERT_NE(handle, 0u);
    Frame frame;
    ASSERT_TRUE(firstFrame(handle, 0, frame));
    simcloud_media_set_data_stopped("dry", true);
    // The stop is seen within a fifth of a second; after that nothing comes.
    std::this_thread::sleep_for(300ms);
    // Being empty for the whole 500 ms also rules out frames left over from before the stop.
    EXPECT_TRUE(pull(handle, 0, 500ms).empty());
    simcloud_media_set_data_stopped("dry", false);
    ASSERT_TRUE(firstFrame(handle, 0, frame));
    EXPECT_EQ(frame.type, ZJ_FRAME_TYPE_KEY);
}

TEST_F(MediaLiveStreamTest, FetchedDataOutlivesStopAndRecreation)
{
    uint64_t handle = ZJ_CreatLiveStream("outlive", 1, 0, 1);
    ASSERT_NE(handle, 0u);
    unsigned char* data = nullptr;
    int length = 0;
    int type = 0;
    unsigned int ts = 0;
    unsigned int info = 0;
    const auto end = std::chrono::steady_clock::now() + 3s;
    while (data == nullptr && std::chrono::steady_clock::now() < end) {
        ZJ_GetVideoFrameEx(handle, &data, &length, &type, &ts, &info, 1.0, 0);
    }
    ASSERT_NE(data, nullptr);
    // The bytes are copied while the stream is open. The raw pointer is kept as well, since the
    // test is about the memory behind it.
    const std::vector<unsigned char> copy(data, data + length);
    ASSERT_EQ(ZJ_StopStream(handle), 0);
    // Opening the same device again, now with the other stream, gives a reused or freed buffer the
    // chance to change before the comparison.
    handle = live("outlive", 0);
    ASSERT_NE(handle, 0u);
    // Still the same bytes (AddressSanitizer reads them too).
    EXPECT_EQ(std::vector<unsigned char>(data, data + length), copy);
}

TEST_F(MediaLiveStreamTest, StopForgetsTheStream)
{
    // The count is compared with its value at the start, so streams opened elsewhere do not
    // disturb the test.
    const int before = simcloud_media_open_streams();
    const uint64_t handle = ZJ_CreatLiveStream("forget", 1, 0, 1);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(simcloud_media_open_streams(), before + 1);
    EXPECT_EQ(ZJ_StopStream(handle), 0);
    EXPECT_EQ(simcloud_media_open_streams(), before);
    // A handle is good for one stop; the second finds no stream and gets the argument error.
    EXPECT_EQ(ZJ_StopStream(handle), ZJ_MEDIA_ERR_ARGUMENT);
    // Requests are logged and faults apply.
    simcloud_fail_next("ZJ_CreatLiveStream", -5);
    EXPECT_EQ(live("forget", 1), 0u);
    EXPECT_FALSE(simcloud_requests("ZJ_CreatLiveStream").empty());
}

TEST_F(MediaLiveStreamTest, LiveStreamRefusesPlaybackControls)
{
    const uint64_t handle = live("live-controls", 1);
    ASSERT_NE(handle, 0u);
    EXPECT_NE(ZJ_PausePlay(handle), 0);
    EXPECT_NE(ZJ_ResumePlay(handle), 0);
    EXPECT_NE(Zj_SetStreamPlayScale(handle, 1, 2.0), 0);
    // The word starts at 1, so reading 0 afterwards proves that the refused call cleared it.
    unsigned int word = 1;
    EXPECT_NE(ZJ_GetStreamRegionInfByTimeStamp(handle, 0, &word), 0);
    EXPECT_EQ(word, 0u);
}

} // namespace
