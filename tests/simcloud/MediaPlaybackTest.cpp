/*
 * Plays recordings from the cloud and from the device's card, and checks where they start, how
 * fast they run, how they pause and how they end. Most tests take a slice from newestSlices, work
 * out a moment in epoch milliseconds and hand it to play, which opens the stream and keeps its
 * handle for TearDown. Frame timestamps count from local midnight, so expected times are turned
 * into that form before they are compared. The pulling itself moves playback on, so a test that
 * waits for the end has to keep asking for frames. Play status pushes arrive through a callback,
 * by default the one that feeds Sink.
 */
#include "MediaTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace mediatest;
using namespace std::chrono_literals;

// Finds recordings through the SDK's own calendar and slice lists.
class MediaPlaybackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        simcloud_media_reset();
        installCallbacks();
    }
    void TearDown() override
    {
        // Runs after a failed ASSERT too, so a test that ends early leaves none of the streams in
        // handles_ open for the next one.
        for (uint64_t handle : handles_) {
            ZJ_StopStream(handle);
        }
    }

    // Turns the moment into local time text, which is what both create calls take, and picks the
    // call by source. A refused stream gives 0, which is returned but not kept for TearDown.
    uint64_t play(const std::string& device, bool cloud, long long epochMs)
    {
        const std::string text = localText(epochMs);
        const uint64_t handle = cloud ? ZJ_CreatCloudStream(device.c_str(), 0, text.c_str())
                                      : ZJ_CreatRecordStream(device.c_str(), 0, text.c_str());
        if (handle != 0) {
            handles_.push_back(handle);
        }
        return handle;
    }

    std::vector<uint64_t> handles_;
};

TEST_F(MediaPlaybackTest, CloudRecordingStartsAtTheAskedTimeWithAKeyFrame)
{
    const auto slices = newestSlices("playback-cloud", true);
    ASSERT_FALSE(slices.empty());
    // Seven seconds into the slice, so a stream that merely began at the slice's start would miss
    // the 1000 ms tolerance below.
    const long long start = parseLocal(slices.front().start) + 7000;
    const uint64_t handle = play("playback-cloud", true, start);
    ASSERT_NE(handle, 0u);
    stru_ZJ_VIDEO_DESCRIBE describe {};
    ASSERT_EQ(ZJ_GetVideoDescribe(handle, 0, &describe), 0);
    EXPECT_EQ(describe.uiEncType, 2u);

    Frame frame;
    ASSERT_TRUE(firstFrame(handle, 0, frame));
    EXPECT_EQ(frame.type, ZJ_FRAME_TYPE_KEY);
    const long long dayStart = simcloud_media_local_midnight_ms(start);
    EXPECT_NEAR(static_cast<double>(frame.timestamp), static_cast<double>(start - dayStart), 1000.0);
    Decoder decoder;
    Picture picture;
    ASSERT_TRUE(decoder.decode(frame.data.data(), static_cast<int>(frame.data.size()), picture));
    EXPECT_EQ(static_cast<unsigned int>(picture.width), describe.uiWidth);
    EXPECT_NEAR(static_cast<double>(picture.strip), static_cast<double>(start), 1000.0);
}

TEST_F(MediaPlaybackTest, TimeInAGapStartsAtTheNextSlice)
{
    const auto slices = newestSlices("playback-gap", true);
    ASSERT_GE(slices.size(), 2u);
    const long long secondStart = parseLocal(slices[1].start);
    // A slice that starts at 10:00:00 with 59 seconds gives 10:00:59. The LL makes the product 64
    // bits wide before it is added to epoch milliseconds.
    const long long firstEnd = parseLocal(slices[0].start) + slices[0].seconds * 1000LL;
    ASSERT_LT(firstEnd, secondStart);
    // The middle of the gap: between 10:00:59 and 10:04:59 it asks for 10:02:59, and the first
    // frame must carry the second slice's start instead.
    const uint64_t handle = play("playback-gap", true, firstEnd + (secondStart - firstEnd) / 2);
    ASSERT_NE(handle, 0u);
    Frame frame;
    ASSERT_TRUE(firstFrame(handle, 0, frame));
    const long long dayStart = simcloud_media_local_midnight_ms(secondStart);
    EXPECT_NEAR(static_cast<double>(frame.timestamp), static_cast<double>(secondStart - dayStart), 1000.0);
}

class MediaScaleTest : public MediaPlaybackTest, public ::testing::WithParamInterface<double>
{
};

TEST_P(MediaScaleTest, TimestampsAdvanceAtTheScale)
{
    const double scale = GetParam();
    const auto slices = newestSlices("playback-scale", false);
    ASSERT_FALSE(slices.empty());
    const uint64_t handle = play("playback-scale", false, parseLocal(slices.front().start) + 1000);
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(Zj_SetStreamPlayScale(handle, 1, scale), 0);
    const PacedPoll poll = pollPaced(handle, 0, 300ms, 1500ms);
    // Two frames are needed to measure the step between timestamps, and the last of them is the
    // zero point for the recorded time.
    ASSERT_GE(poll.before.size(), 2u);
    ASSERT_FALSE(poll.frames.empty());
    const auto& before = poll.before;
    const double step = static_cast<double>(before.back().timestamp - before[before.size() - 2].timestamp);
    ASSERT_GT(step, 0.0);
    // The recorded time is the wall time at the scale, give or take a frame
    // (and a millisecond of rounding at each end).
    const double recorded = static_cast<double>(poll.frames.back().timestamp - before.back().timestamp);
    // With a step of 67 ms, a scale of 4 and 1500 ms of wall time, the recorded time may reach
    // 6000 + 67 + 2 = 6069 ms.
    EXPECT_LE(recorded, scale * poll.wallMs + step + 2.0) << "wall " << poll.wallMs << " ms";
    // A recording whose calls stopped for longer than it queues (16 frames)
    // waits where it stood.
    if (poll.longestWaitMs < 16 * step / scale) {
        EXPECT_GE(recorded, scale * poll.wallMs - step - 2.0) << "wall " << poll.wallMs << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, MediaScaleTest, ::testing::Values(1.0, 4.0, 16.0));

TEST_F(MediaPlaybackTest, SlowScaleSendsFewerFrames)
{
    const auto slices = newestSlices("playback-slow", false);
    ASSERT_FALSE(slices.empty());
    const uint64_t handle = play("playback-slow", false, parseLocal(slices.front().start) + 1000);
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(Zj_SetStreamPlayScale(handle, 1, 0.125), 0);
    const std::vector<Frame> frames = pull(handle, 0, 2s);
    // 15 fps at 1/8: about four frames in two seconds.
    EXPECT_GE(frames.size(), 2u);
    EXPECT_LE(frames.size(), 7u);
    // 0.125 and 16 are accepted in these tests, while 0.1 and 33 fall outside the range and have
    // to be refused.
    EXPECT_NE(Zj_SetStreamPlayScale(handle, 1, 0.1), 0);
    EXPECT_NE(Zj_SetStreamPlayScale(handle, 1, 33.0), 0);
}

TEST_F(MediaPlaybackTest, PauseStopsFramesAndResumeGoesOnFromThere)
{
    const auto slices = newestSlices("playback-pause", false);
    ASSERT_FALSE(slices.empty());
    const uint64_t handle = play("playback-pause", false, parseLocal(slices.front().start) + 1000);
    ASSERT_NE(handle, 0u);
    const std::vector<Frame> before = pull(handle, 0, 500ms);
    ASSERT_FALSE(before.empty());
    const auto pausedAt = std::chrono::steady_clock::now();
    ASSERT_EQ(ZJ_PausePlay(handle), 0);
    EXPECT_TRUE(pull(handle, 0, 700ms).empty());
    const auto resumedAt = std::chrono::steady_clock::now();
    ASSERT_EQ(ZJ_ResumePlay(handle), 0);
    const auto resumeReturned = std::chrono::steady_clock::now();
    std::vector<Frame> after = pull(handle, 0, 800ms);
    ASSERT_FALSE(after.empty());
    const auto drainedAt = drain(handle, 0, after);
    // It goes on from where it stood: a frame on, not the pause's length on.
    EXPECT_GE(after.front().timestamp, before.back().timestamp);
    // 150 ms is a little over two frames at 15 fps and far below the 700 ms pause. The subtraction
    // is unsigned, so a timestamp that went backwards would wrap to a huge value and fail here
    // too.
    EXPECT_LE(after.front().timestamp - before.back().timestamp, 150u);
    // The recorded time advanced by the time it played and no more: a frame
    // is made when it is due, inside the call that asks for one. So it never
    // runs ahead of the time from the call that made the first frame to the
    // pause, and from the resume on; and it keeps up with the calls that were
    // made (frames made before the pause wait in the stream and come after
    // the resume, and the last call found the stream empty), give or take
    // what a loaded machine held up. The bounds take each moment on the side
    // that a call held up by the machine cannot move.
    const auto ms = [](std::chrono::steady_clock::duration span) {
        return std::chrono::duration<double, std::milli>(span).count();
    };
    const double recorded = static_cast<double>(after.back().timestamp - before.front().timestamp);
    // If 500 ms passed before the pause and 800 ms after the resume, the recorded time may be at
    // most 1400 ms.
    EXPECT_LE(recorded, ms(pausedAt - before.front().asked) + ms(after.back().at - resumedAt) + 100.0);
    EXPECT_GE(recorded, ms(before.back().asked - before.front().at) + ms(drainedAt - resumeReturned) - 350.0);
}

TEST_F(MediaPlaybackTest, EndOfSliceSendsRecordEnd)
{
    const auto slices = newestSlices("playback-end", true);
    ASSERT_FALSE(slices.empty());
    const long long end = parseLocal(slices.front().start) + slices.front().seconds * 1000LL;
    // Starts shortly before the slice's end and doubles the speed, so the end comes well within
    // the five-second bound.
    const uint64_t handle = play("playback-end", true, end - 1500);
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(Zj_SetStreamPlayScale(handle, 1, 2.0), 0);
    Sink::PlayStatus status {};
    const auto bound = std::chrono::steady_clock::now() + 5s;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < bound) {
        // Pulling drives the stream towards its end, so the loop alternates it with a look at the
        // status instead of only waiting. The frames are dropped.
        pull(handle, 0, 100ms);
        ended = Sink::instance().waitStatus(static_cast<unsigned int>(handle), status, 0);
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(status.type, EN_ZJ_VOD_TYPE_PLAYBACK);
    EXPECT_EQ(status.status, ZJ_PLAY_STATUS_RECORD_END);
    EXPECT_TRUE(pull(handle, 0, 200ms).empty());
}

TEST_F(MediaPlaybackTest, NoRecordingGivesNoStream)
{
    EXPECT_EQ(play("playback-none", true, scripted::nowMs() + 3600 * 1000LL), 0u);
    EXPECT_EQ(ZJ_CreatCloudStream("playback-none", 0, "not a time"), 0u);
    // The time text is well formed here, so the refusal does not come from parsing it.
    EXPECT_EQ(ZJ_CreatCloudStream("playback-none", 7, localText(scripted::nowMs() - 86400000LL).c_str()), 0u);
    EXPECT_EQ(ZJ_CreatCloudStream("playback-none", 0, nullptr), 0u);
}

TEST_F(MediaPlaybackTest, StopFromThePlayStatusPushDoesNotWaitForItself)
{
    const auto slices = newestSlices("playback-selfstop", true);
    ASSERT_FALSE(slices.empty());
    const long long end = parseLocal(slices.front().start) + slices.front().seconds * 1000LL;
    // A lambda passed as a plain C callback cannot capture, so the handle and the result are
    // static. They are atomic because the push may come on another thread.
    static std::atomic<uint64_t> target {0};
    static std::atomic<int> stopResult {1};
    target = play("playback-selfstop", true, end - 300);
    ASSERT_NE(target.load(), 0u);
    // The callback stops this stream, so TearDown must not stop it again.
    handles_.clear();
    ZJ_SetPlayMediaStatusCbFunc([](unsigned int stream, enum_ZJ_VOD_TYPE, int) {
        if (stream == static_cast<unsigned int>(target.load())) {
            // The stop is called from inside the stream's own push. If it waited for running
            // pushes to finish, it would wait for itself and never return.
            stopResult = ZJ_StopStream(target.load());
        }
        return 0;
    });
    const auto bound = std::chrono::steady_clock::now() + 5s;
    // stopResult starts at 1, so the loop runs until the callback has stored a 0 or the five
    // seconds are over.
    while (stopResult.load() != 0 && std::chrono::steady_clock::now() < bound) {
        pull(target.load(), 0, 50ms);
    }
    EXPECT_EQ(stopResult.load(), 0);
    // Puts the shared handler back, since later tests read their statuses from Sink.
    ZJ_SetPlayMediaStatusCbFunc(onPlayStatus);
}

TEST_F(MediaPlaybackTest, PersonBoxCoversHumanAndFaceEvents)
{
    const std::string device = "playback-box";
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    ASSERT_TRUE(scripted::scriptPlainDay(device, day));
    const unsigned int listId = static_cast<unsigned int>(ZJ_GetOneReqId());
    ASSERT_EQ(ZJ_GetCloudEventList(listId, device.c_str(), day.c_str()), 0);
    Answer events;
    ASSERT_TRUE(Sink::instance().wait(listId, events));
    EventInfo chosen;
    for (const EventInfo& event : events.events) {
        if (event.type == 100001 || event.type == 100002) {
            // There is no break, so the last matching event wins. If none matches, the type stays
            // 0 and the ASSERT below ends the test.
            chosen = event;
        }
    }
    ASSERT_NE(chosen.type, 0);
    const long long at = parseLocal(chosen.time);
    const uint64_t handle = play(device, true, at);
    ASSERT_NE(handle, 0u);
    const long long dayStart = simcloud_media_local_midnight_ms(at);
    unsigned int word = 0;
    // Asks for the moment 500 ms after the event began, given as milliseconds since local
    // midnight.
    ASSERT_EQ(ZJ_GetStreamRegionInfByTimeStamp(handle, static_cast<int>(at - dayStart + 500), &word), 0);
    // The word holds four percentages, one to a byte, from the lowest byte up: x, y, width,
    // height. A box of 0.25, 0.10, 0.30 and 0.50 gives 25, 10, 30 and 50, or 0x321E0A19. The shift
    // binds tighter than the mask, so each line shifts first.
    EXPECT_NEAR(static_cast<double>(word & 0xFF), chosen.boxX * 100, 1.0);
    EXPECT_NEAR(static_cast<double>(word >> 8 & 0xFF), chosen.boxY * 100, 1.0);
    EXPECT_NEAR(static_cast<double>(word >> 16 & 0xFF), chosen.boxW * 100, 1.0);
    EXPECT_NEAR(static_cast<double>(word >> 24 & 0xFF), chosen.boxH * 100, 1.0);
    // A minute before the event the call has to fail, so a box is tied to its event's time.
    EXPECT_NE(ZJ_GetStreamRegionInfByTimeStamp(handle, static_cast<int>(at - dayStart - 60000), &word), 0);
}

} // namespace
