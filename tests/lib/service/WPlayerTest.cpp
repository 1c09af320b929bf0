#include "PlayerSupport.h"
#include "SdkSession.h"
#include "WDeviceConfig.h"
#include "WMediaRender.h"
#include "WPlayerPrivate.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>

namespace {

struct Slice
{
    long start = 0; // seconds since the epoch
    long seconds = 0;
};

long parseLocal(const std::string& text)
{
    std::tm local{};
    if (!strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &local))
        return 0;
    local.tm_isdst = -1;
    return static_cast<long>(std::mktime(&local));
}

std::string dayText(long seconds)
{
    const std::time_t t = seconds;
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof(text), "%F", &local);
    return text;
}

// Yesterday's recordings of a device (whole slices, none cut by the present).
std::vector<Slice> yesterdaySlices(const std::string& deviceId, win::PlayStreamType type)
{
    struct Box
    {
        std::mutex mutex;
        std::condition_variable done;
        bool answered = false;
        std::vector<Slice> slices;
    };
    auto box = std::make_shared<Box>();
    WCallbackInterface<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>> callback(
        [box](WCallback<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>> answer) {
            std::lock_guard<std::mutex> lock(box->mutex);
            // The nodes are the SDK's: copy during the call.
            for (const stru_ZJ_MEDIA_SLICE_NODE* node : answer.data)
                box->slices.push_back(Slice{parseLocal(std::string(node->acStartTime, 19)),
                                            static_cast<long>(node->uiDuration)});
            box->answered = true;
            box->done.notify_all();
        });
    WMediaRender render(deviceId, type);
    if (!render.getRecordList(dayText(std::time(nullptr) - 86400), callback))
        return {};
    std::unique_lock<std::mutex> lock(box->mutex);
    box->done.wait_for(lock, std::chrono::seconds(10), [&] { return box->answered; });
    return box->slices;
}

// A slice of at least `seconds`.
Slice longSlice(const std::string& deviceId, win::PlayStreamType type, long seconds)
{
    for (const Slice& slice : yesterdaySlices(deviceId, type)) {
        if (slice.seconds >= seconds)
            return slice;
    }
    return Slice{};
}

class PlayerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SdkSession::instance().loginDemo()); }

    void TearDown() override { WPlayerPrivate::setSleepFunction(nullptr); }

    // A 25 fps device with sound whose camera has a main and a sub stream.
    static std::string twoStreamDevice()
    {
        return pickMediaDevice([](const std::string& id, const SimcloudMediaProfile& media) {
            return media.cameraCount == 1 && media.frameRate == 25 && media.hasAudio
                && WDeviceConfig::getInstance()->getCameraStreamCount(id) >= 2;
        });
    }
    static std::string plainDevice()
    {
        return pickMediaDevice([](const std::string&, const SimcloudMediaProfile& media) {
            return media.cameraCount == 1 && media.frameRate == 25 && media.hasAudio;
        });
    }
};

TEST_F(PlayerTest, LiveReportsOpeningFirstPictureThenPlayingWithPicturesAtTheStreamRateAndSound)
{
    const std::string id = twoStreamDevice();
    ASSERT_FALSE(id.empty());
    RecordingPlayer player(id, win::PlayStreamLive);
    player.setPlayInfo(false, win::CodeStreamSub, 0);
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(player.waitPictures(2));
    ASSERT_TRUE(player.waitState(win::PlayPlaying));
    const std::vector<int> states = player.states();
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[0], win::PlayOpening);
    EXPECT_EQ(states[1], win::PlayFirstPicture);
    EXPECT_EQ(states[2], win::PlayPlaying);

    const size_t before = player.pictureCount();
    const auto from = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const std::vector<PictureRecord> window = [&] {
        std::vector<PictureRecord> all = player.pictures();
        return std::vector<PictureRecord>(all.begin() + static_cast<long>(before), all.end());
    }();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    ASSERT_GE(window.size(), 2u);
    // The pictures' own times say how many the stream sent meanwhile (one
    // each 40 ms), whatever the load: nearly all of them must arrive.
    long long span = window.back().timeMs - window.front().timeMs;
    if (span < 0)
        span += 86400000LL; // past midnight
    const double sent = static_cast<double>(span) / 40.0 + 1.0;
    EXPECT_GE(static_cast<double>(window.size()), 0.85 * sent) << window.size() << " of " << sent;
    EXPECT_LE(static_cast<double>(window.size()), sent + 1.0);
    // And they keep up with the clock.
    EXPECT_GE(window.size() / wall, 0.75 * 25) << window.size() << " in " << wall << " s";
    EXPECT_LE(window.size() / wall, 1.3 * 25);
    for (const PictureRecord& picture : player.pictures()) {
        EXPECT_EQ(picture.width, 640u);
        EXPECT_EQ(picture.height, 360u);
    }
    EXPECT_GT(player.soundCount(), 10u);
    // G.711 gives two PCM bytes per code byte: 320 code bytes a frame.
    EXPECT_EQ(player.soundBytes() % 640, 0u);
    EXPECT_TRUE(player.stopPlay());
    EXPECT_EQ(player.getPlayStatus(), win::PlayIdle);
    EXPECT_EQ(player.states().back(), win::PlayStopped);
}

TEST_F(PlayerTest, MutedPlayerFetchesNoSoundUntilUnmuted)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    RecordingPlayer player(id, win::PlayStreamLive);
    player.setPlayInfo(false, win::CodeStreamSub, 0);
    ASSERT_TRUE(player.startPlay(true));
    ASSERT_TRUE(player.waitPictures(20));
    EXPECT_EQ(player.soundCount(), 0u);
    player.setMute(false);
    EXPECT_TRUE(waitUntil([&] { return player.soundCount() > 3; }, 5000));
}

TEST_F(PlayerTest, MainSubSwitchReportsSwitchingThenPicturesOfTheNewSize)
{
    const std::string id = twoStreamDevice();
    ASSERT_FALSE(id.empty());
    RecordingPlayer player(id, win::PlayStreamLive);
    player.setPlayInfo(false, win::CodeStreamMain, 0);
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(player.waitPictures(3));
    EXPECT_EQ(player.pictures().back().width, 1280u);

    ASSERT_TRUE(player.switchStream(win::CodeStreamSub));
    ASSERT_TRUE(player.waitState(win::PlaySwitching));
    const size_t at = player.pictureCount();
    ASSERT_TRUE(player.waitPictures(at + 10));
    const PictureRecord last = player.pictures().back();
    EXPECT_EQ(last.width, 640u);
    EXPECT_EQ(last.height, 360u);
    EXPECT_EQ(player.getPlayInfo().codeStream, win::CodeStreamSub);
    for (int state : player.states())
        EXPECT_NE(state, win::PlayStreamLost);

    // And back, by the toggle.
    ASSERT_TRUE(player.switchStream());
    ASSERT_TRUE(player.waitWidth(1280));
    EXPECT_EQ(player.getPlayStatus(), win::PlayPlaying);
}

// A switch or a seek whose new stream cannot be made ends playback with the
// lost-stream report, rather than leaving the player switching for ever.
class FailedRecreationTest : public PlayerTest, public ::testing::WithParamInterface<win::PlayStreamType>
{
protected:
    void TearDown() override
    {
        simcloud_reset();
        simcloud_media_reset();
        PlayerTest::TearDown();
    }
};

TEST_P(FailedRecreationTest, EndsWithStreamLostAndIdle)
{
    const std::string id = GetParam() == win::PlayStreamLive ? twoStreamDevice() : plainDevice();
    ASSERT_FALSE(id.empty());
    RecordingPlayer player(id, GetParam(), false);
    if (GetParam() == win::PlayStreamLive) {
        player.setPlayInfo(false, win::CodeStreamMain, 0);
        ASSERT_TRUE(player.startPlay());
        ASSERT_TRUE(player.waitPictures(3));
        // The device goes away: no new stream is made for it.
        simcloud_media_set_device_state(id, SimcloudMediaState::Offline);
        EXPECT_FALSE(player.switchStream(win::CodeStreamSub));
    } else {
        const Slice slice = longSlice(id, GetParam(), 25);
        ASSERT_GT(slice.start, 0);
        ASSERT_TRUE(player.startPlay(slice.start + 2));
        ASSERT_TRUE(player.waitPictures(3));
        simcloud_fail_next(GetParam() == win::PlayStreamCloud ? "ZJ_CreatCloudStream" : "ZJ_CreatRecordStream", -1);
        EXPECT_FALSE(player.seekPlay(slice.start + 18));
    }
    ASSERT_TRUE(player.waitState(win::PlayStreamLost, 15000));
    EXPECT_EQ(player.getPlayStatus(), win::PlayIdle);
    EXPECT_EQ(player.states().back(), win::PlayStreamLost);
    for (int state : player.states())
        EXPECT_NE(state, win::PlaySeeking);
}

INSTANTIATE_TEST_SUITE_P(Streams, FailedRecreationTest,
                         ::testing::Values(win::PlayStreamLive, win::PlayStreamCloud, win::PlayStreamTfCard),
                         [](const ::testing::TestParamInfo<win::PlayStreamType>& info) {
                             return info.param == win::PlayStreamLive ? "SwitchOffline"
                                 : info.param == win::PlayStreamCloud ? "CloudSeek"
                                                                      : "CardSeek";
                         });

// Fast sleeps: the empty-poll limits come within seconds.
void shortSleep(int milliseconds) { usleep(static_cast<useconds_t>(milliseconds) * 10); }

TEST_F(PlayerTest, SwitchToAStreamWithoutDataEndsInNoDataNotInSwitching)
{
    const std::string id = twoStreamDevice();
    ASSERT_FALSE(id.empty());
    WPlayerPrivate::setSleepFunction(shortSleep);
    RecordingPlayer player(id, win::PlayStreamLive, false);
    player.setPlayInfo(true, win::CodeStreamMain, 0);
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(player.waitPictures(3));
    simcloud_media_set_data_stopped(id, true);
    ASSERT_TRUE(player.switchStream(win::CodeStreamSub));
    EXPECT_TRUE(player.waitState(win::PlayNoData, 30000));
    simcloud_media_set_data_stopped(id, false);
    const std::vector<int> states = player.states();
    const auto switching = std::find(states.begin(), states.end(), win::PlaySwitching);
    ASSERT_NE(switching, states.end());
    EXPECT_NE(std::find(switching, states.end(), win::PlayWaitingData), states.end());
    EXPECT_EQ(player.getPlayStatus(), win::PlayIdle);
}

// A player whose receiver seeks or switches from inside the report of its
// first pictures, as a derived class reacting to "playing" would.
class ReactingPlayer : public RecordingPlayer
{
public:
    ReactingPlayer(const std::string& deviceId, win::PlayStreamType type, std::function<bool(WPlayer&)> react)
        : RecordingPlayer(deviceId, type, true)
        , m_react(std::move(react))
    {
    }
    ~ReactingPlayer() override { stopPlay(); }

    void playStateChange(win::PlayStatus status) override
    {
        RecordingPlayer::playStateChange(status);
        if ((status == win::PlayFirstPicture || status == win::PlayPlaying) && !m_reacted.exchange(true))
            m_result = m_react(*this) ? 1 : 0;
    }
    int result() const { return m_result; }

private:
    std::function<bool(WPlayer&)> m_react;
    std::atomic<bool> m_reacted{false};
    std::atomic<int> m_result{-1};
};

TEST_F(PlayerTest, SwitchFromInsideThePlayingReportTakesEffect)
{
    const std::string id = twoStreamDevice();
    ASSERT_FALSE(id.empty());
    ReactingPlayer player(id, win::PlayStreamLive, [](WPlayer& self) { return self.switchStream(win::CodeStreamSub); });
    player.setPlayInfo(false, win::CodeStreamMain, 0);
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(player.waitWidth(640));
    ASSERT_TRUE(waitUntil([&] { return player.result() != -1; }, 5000));
    EXPECT_EQ(player.result(), 1);
    EXPECT_TRUE(player.waitState(win::PlaySwitching));
    const size_t at = player.pictureCount();
    EXPECT_TRUE(player.waitPictures(at + 5));
    EXPECT_EQ(player.pictures().back().width, 640u);
}

TEST_F(PlayerTest, SeekFromInsideThePlayingReportTakesEffect)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    const Slice slice = longSlice(id, win::PlayStreamCloud, 25);
    ASSERT_GT(slice.start, 0);
    const long target = slice.start + 18;
    ReactingPlayer player(id, win::PlayStreamCloud, [target](WPlayer& self) { return self.seekPlay(target); });
    ASSERT_TRUE(player.startPlay(slice.start + 2));
    ASSERT_TRUE(player.waitState(win::PlaySeeking));
    // The seek reports before it returns.
    ASSERT_TRUE(waitUntil([&] { return player.result() != -1; }, 5000));
    EXPECT_EQ(player.result(), 1);
    const size_t at = player.pictureCount();
    ASSERT_TRUE(player.waitPictures(at + 10));
    EXPECT_NEAR(player.pictures().back().stripMs, target * 1000LL, 3000);
}

TEST_F(PlayerTest, SwitchToTheCurrentStreamIsRefused)
{
    const std::string id = twoStreamDevice();
    ASSERT_FALSE(id.empty());
    RecordingPlayer player(id, win::PlayStreamLive);
    player.setPlayInfo(false, win::CodeStreamSub, 0);
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(player.waitPictures(1));
    EXPECT_FALSE(player.switchStream(win::CodeStreamSub));
}

class RecordingPlaybackTest : public PlayerTest, public ::testing::WithParamInterface<win::PlayStreamType>
{
};

TEST_P(RecordingPlaybackTest, FirstPictureShowsTheAskedTime)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    const Slice slice = longSlice(id, GetParam(), 30);
    ASSERT_GT(slice.start, 0);
    const long start = slice.start + 10;
    RecordingPlayer player(id, GetParam());
    ASSERT_TRUE(player.startPlay(start));
    ASSERT_TRUE(player.waitPictures(3));
    const PictureRecord first = player.pictures().front();
    EXPECT_NEAR(first.timeMs, start * 1000LL, 1000);
    EXPECT_NEAR(first.stripMs, start * 1000LL, 1000);
    ASSERT_TRUE(player.waitState(win::PlayPlaying));
}

TEST_P(RecordingPlaybackTest, SeekShowsTheNewTimeAndPlaysOn)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    // Cloud clips last about 30 s.
    const Slice slice = longSlice(id, GetParam(), 25);
    ASSERT_GT(slice.start, 0);
    RecordingPlayer player(id, GetParam());
    ASSERT_TRUE(player.startPlay(slice.start + 2));
    ASSERT_TRUE(player.waitPictures(5));

    const long target = slice.start + 18;
    ASSERT_TRUE(player.seekPlay(target));
    ASSERT_TRUE(player.waitState(win::PlaySeeking));
    const size_t at = player.pictureCount();
    ASSERT_TRUE(player.waitPictures(at + 25));
    // A picture fetched before the seek may still arrive; the later ones
    // show the new time.
    const std::vector<PictureRecord> pictures = player.pictures();
    for (size_t i = at + 3; i < pictures.size(); ++i) {
        EXPECT_NEAR(pictures[i].timeMs, target * 1000LL, 3000);
        EXPECT_NEAR(pictures[i].stripMs, target * 1000LL, 3000);
    }
    EXPECT_EQ(player.getPlayStatus(), win::PlayPlaying);
    for (int state : player.states())
        EXPECT_NE(state, win::PlayStreamLost);
}

TEST_P(RecordingPlaybackTest, EndOfTheRecordingReportsEndedThenStopped)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    const Slice slice = longSlice(id, GetParam(), 10);
    ASSERT_GT(slice.start, 0);
    RecordingPlayer player(id, GetParam());
    ASSERT_TRUE(player.startPlay(slice.start + slice.seconds - 2));
    ASSERT_TRUE(player.waitState(win::PlayStopped));
    const std::vector<int> states = player.states();
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[states.size() - 2], win::PlayRecordEnded);
    EXPECT_EQ(states.back(), win::PlayStopped);
    EXPECT_EQ(player.getPlayStatus(), win::PlayIdle);
    // Idle again: a new start is taken.
    EXPECT_TRUE(player.startPlay(slice.start + 1));
}

INSTANTIATE_TEST_SUITE_P(Sources, RecordingPlaybackTest,
                         ::testing::Values(win::PlayStreamCloud, win::PlayStreamTfCard),
                         [](const ::testing::TestParamInfo<win::PlayStreamType>& info) {
                             return info.param == win::PlayStreamCloud ? "Cloud" : "Card";
                         });

TEST_F(PlayerTest, DoubleSpeedAdvancesPictureTimesTwiceAsFastAsTheClock)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    const Slice slice = longSlice(id, win::PlayStreamCloud, 25);
    ASSERT_GT(slice.start, 0);
    RecordingPlayer player(id, win::PlayStreamCloud, false);
    ASSERT_TRUE(player.startPlay(slice.start + 2));
    ASSERT_TRUE(player.waitPictures(3));
    ASSERT_TRUE(player.setPlaySpeed(2.0));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const PictureRecord from = player.pictures().back();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const PictureRecord to = player.pictures().back();
    const double wall = std::chrono::duration<double>(to.arrived - from.arrived).count();
    ASSERT_GT(wall, 1.0);
    const double ratio = (to.timeMs - from.timeMs) / 1000.0 / wall;
    EXPECT_GT(ratio, 1.6);
    EXPECT_LT(ratio, 2.5);
    // The current speed again: nothing to do.
    EXPECT_TRUE(player.setPlaySpeed(2.0));
}

TEST_F(PlayerTest, LiveStreamsTakeNoSpeedAndNoSeek)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    RecordingPlayer player(id, win::PlayStreamLive);
    player.setPlayInfo(false, win::CodeStreamSub, 0);
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(player.waitPictures(2));
    EXPECT_FALSE(player.setPlaySpeed(2.0));
    EXPECT_FALSE(player.pausePlay());
    EXPECT_FALSE(player.seekPlay(std::time(nullptr) - 60));
    const size_t at = player.pictureCount();
    EXPECT_TRUE(player.waitPictures(at + 5));
    EXPECT_EQ(player.getPlayStatus(), win::PlayPlaying);
}

TEST_F(PlayerTest, PauseHoldsPicturesAndResumeGoesOn)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    const Slice slice = longSlice(id, win::PlayStreamCloud, 25);
    ASSERT_GT(slice.start, 0);
    RecordingPlayer player(id, win::PlayStreamCloud, false);
    ASSERT_TRUE(player.startPlay(slice.start + 2));
    ASSERT_TRUE(player.waitPictures(5));
    ASSERT_TRUE(player.waitState(win::PlayPlaying));
    ASSERT_TRUE(player.pausePlay());
    EXPECT_EQ(player.getPlayStatus(), win::PlayPaused);
    EXPECT_EQ(player.states().back(), win::PlayPaused);
    const size_t held = player.pictureCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // At most the picture that was already on its way.
    EXPECT_LE(player.pictureCount(), held + 1);
    EXPECT_FALSE(player.pausePlay());

    ASSERT_TRUE(player.resumePlay());
    EXPECT_EQ(player.getPlayStatus(), win::PlayPlaying);
    EXPECT_TRUE(player.waitPictures(held + 10));
    EXPECT_FALSE(player.resumePlay());
}

TEST_F(PlayerTest, SeekWhilePausedIsCarriedOutByResume)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    const Slice slice = longSlice(id, win::PlayStreamCloud, 25);
    ASSERT_GT(slice.start, 0);
    RecordingPlayer player(id, win::PlayStreamCloud);
    ASSERT_TRUE(player.startPlay(slice.start + 2));
    ASSERT_TRUE(player.waitPictures(5));
    ASSERT_TRUE(player.waitState(win::PlayPlaying));
    ASSERT_TRUE(player.pausePlay());
    const long target = slice.start + 18;
    EXPECT_FALSE(player.seekPlay(target));
    EXPECT_TRUE(player.resumePlay());
    ASSERT_TRUE(player.waitState(win::PlaySeeking));
    const size_t at = player.pictureCount();
    ASSERT_TRUE(player.waitPictures(at + 10));
    EXPECT_NEAR(player.pictures().back().stripMs, target * 1000LL, 3000);
}

TEST_F(PlayerTest, DataThatStopsReportsWaitingRepeatedlyThenNoData)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    WPlayerPrivate::setSleepFunction(shortSleep);
    RecordingPlayer player(id, win::PlayStreamLive, false);
    player.setPlayInfo(true, win::CodeStreamSub, 0);
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(player.waitPictures(2));
    simcloud_media_set_data_stopped(id, true);
    EXPECT_TRUE(player.waitState(win::PlayNoData, 30000));
    simcloud_media_set_data_stopped(id, false);
    const std::vector<int> states = player.states();
    size_t waiting = 0;
    for (int state : states)
        waiting += state == win::PlayWaitingData;
    EXPECT_GE(waiting, 3u);
    EXPECT_EQ(states.back(), win::PlayNoData);
    EXPECT_EQ(player.getPlayStatus(), win::PlayIdle);
    // The replay left a live stream ready: the next start plays.
    ASSERT_TRUE(player.startPlay());
    EXPECT_TRUE(player.waitPictures(player.pictureCount() + 3));
}

class TalkTest : public PlayerTest, public ::testing::WithParamInterface<unsigned int>
{
};

TEST_P(TalkTest, PcmHandedInReachesTheDeviceInTheTalkFormat)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    simcloud_media_reset();
    stru_ZJ_AUDIO_PARAM format{GetParam(), 8000, 1, 16};
    ASSERT_TRUE(WPlayer::setTalkAudioParameter(&format));
    RecordingPlayer player(id, win::PlayStreamLive, false);
    ASSERT_TRUE(player.startTalk());
    EXPECT_TRUE(player.isTalking());
    EXPECT_FALSE(player.startTalk());

    std::vector<char> pcm(2048);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<char>((i * 37) & 0xff);
    ASSERT_TRUE(WPlayer::sendTalkAudioData(pcm.data(), static_cast<int>(pcm.size()), 0));

    std::vector<unsigned char> expected(pcm.begin(), pcm.end());
    if (GetParam() == 2)
        expected.resize(static_cast<size_t>(itrd_G711_EncAlaw(pcm.data(), 2048, expected.data())));
    else if (GetParam() == 4)
        expected.resize(static_cast<size_t>(itrd_G711_EncUlaw(pcm.data(), 2048, expected.data())));
    EXPECT_EQ(simcloud_media_talk_audio(id), expected);
    EXPECT_EQ(simcloud_media_talk_format()[0], GetParam());
    EXPECT_TRUE(player.stopTalk());
    EXPECT_FALSE(player.isTalking());
}

INSTANTIATE_TEST_SUITE_P(Encodings, TalkTest, ::testing::Values(1u, 2u, 4u),
                         [](const ::testing::TestParamInfo<unsigned int>& info) {
                             return info.param == 1 ? "Pcm" : info.param == 2 ? "Alaw" : "Ulaw";
                         });

TEST_F(PlayerTest, LongTalkChunksAreEncodedWhole)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    simcloud_media_reset();
    stru_ZJ_AUDIO_PARAM format{2, 8000, 1, 16};
    ASSERT_TRUE(WPlayer::setTalkAudioParameter(&format));
    RecordingPlayer player(id, win::PlayStreamLive, false);
    ASSERT_TRUE(player.startTalk());
    // Larger than one encoding buffer: nothing may be written past it.
    std::vector<char> pcm(20000, 3);
    ASSERT_TRUE(WPlayer::sendTalkAudioData(pcm.data(), static_cast<int>(pcm.size()), 0));
    EXPECT_EQ(simcloud_media_talk_audio(id).size(), 10000u);
}

TEST_F(PlayerTest, LocalRecordingWritesAFileThatOpensAsVideo)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    RecordingPlayer player(id, win::PlayStreamLive, false);
    player.setPlayInfo(false, win::CodeStreamSub, 0);
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(player.waitPictures(2));
    const std::string path = SdkSession::instance().folder() + "/local-" + std::to_string(getpid()) + ".mp4";
    ASSERT_TRUE(player.startRecord(path));
    EXPECT_TRUE(player.isRecording());
    const size_t at = player.pictureCount();
    ASSERT_TRUE(player.waitPictures(at + 60));
    ASSERT_TRUE(player.stopRecord());
    EXPECT_FALSE(player.isRecording());

    AVFormatContext* context = nullptr;
    ASSERT_EQ(avformat_open_input(&context, path.c_str(), nullptr, nullptr), 0);
    EXPECT_GE(avformat_find_stream_info(context, nullptr), 0);
    bool video = false;
    for (unsigned int i = 0; i < context->nb_streams; ++i)
        video = video || context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    EXPECT_TRUE(video);
    avformat_close_input(&context);
    std::remove(path.c_str());
}

TEST_F(PlayerTest, StartsAreRefusedOutsideIdleAndRecordingsOnALivePlayer)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    RecordingPlayer player(id, win::PlayStreamLive, false);
    // A live player has no recording to start.
    EXPECT_FALSE(player.startPlay(static_cast<long>(std::time(nullptr) - 3600)));
    player.setPlayInfo(false, win::CodeStreamSub, 0);
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(player.waitPictures(1));
    EXPECT_FALSE(player.startPlay());
    EXPECT_TRUE(player.stopPlay());
    EXPECT_TRUE(player.stopPlay());
}

// The video thread stops and replays a stream without data on its own, while
// the caller starts and stops the talk and a local recording: every talk
// channel is closed once, no recording is started on a stream already
// stopped, and the flags end false.
TEST_F(PlayerTest, TalkAndRecordingRaceTheVideoThreadsReplays)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    simcloud_reset();
    WPlayerPrivate::setSleepFunction(shortSleep);
    simcloud_media_set_data_stopped(id, true);
    const std::string path = SdkSession::instance().folder() + "/race-" + std::to_string(getpid()) + ".mp4";
    RecordingPlayer player(id, win::PlayStreamLive, false);
    player.setPlayInfo(true, win::CodeStreamSub, 0);
    int rounds = 0;
    int recorded = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (std::chrono::steady_clock::now() < until) {
        if (player.getPlayStatus() == win::PlayIdle)
            player.startPlay();
        player.startTalk();
        recorded += player.startRecord(path);
        sched_yield();
        player.stopRecord();
        EXPECT_FALSE(player.isRecording());
        player.stopTalk();
        EXPECT_FALSE(player.isTalking());
        ++rounds;
    }
    player.stopPlay();
    simcloud_media_set_data_stopped(id, false);
    EXPECT_FALSE(player.isRecording());
    EXPECT_FALSE(player.isTalking());
    EXPECT_GT(rounds, 100);
    EXPECT_GT(recorded, 0);

    std::map<std::string, int> talkStops;
    std::set<std::string> stopped;
    int lateRecords = 0;
    for (const SimcloudRequest& request : simcloud_requests()) {
        if (request.args.empty())
            continue;
        if (request.function == "ZJ_StopPushAudioStream")
            ++talkStops[request.args[0]];
        else if (request.function == "ZJ_StopStream")
            stopped.insert(request.args[0]);
        else if (request.function == "ZJ_RecordLiveStream" || request.function == "ZJ_StopRecordLiveStream")
            lateRecords += stopped.count(request.args[0]) != 0;
    }
    EXPECT_EQ(lateRecords, 0);
    for (const auto& [handle, count] : talkStops)
        EXPECT_EQ(count, 1) << "talk " << handle;
    simcloud_reset();
    std::remove(path.c_str());
}

// Players destroyed while their pictures and sound are in flight, on four
// threads at once.
TEST_F(PlayerTest, PlayersDestroyedWhileFramesAreInFlight)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    WPlayerPrivate::setSleepFunction(shortSleep);
    std::atomic<int> started{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                auto player = std::make_unique<RecordingPlayer>(id, win::PlayStreamLive, false);
                player->setPlayInfo(false, win::CodeStreamSub, 0);
                if (player->startPlay())
                    ++started;
                player->waitPictures(static_cast<size_t>((i + t) % 2), 2000);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(started.load(), 200);
    EXPECT_TRUE(waitUntil([] { return simcloud_media_open_streams() == 0; }, 5000));
}

} // namespace

namespace {

// Sound frames near and over what the PCM buffer takes: those that fit come
// whole, larger ones are dropped with a log line, and nothing is written
// past the buffer.
class SoundFrameSizeTest : public PlayerTest, public ::testing::WithParamInterface<int>
{
protected:
    void TearDown() override
    {
        simcloud_media_set_audio_frame_bytes(0);
        PlayerTest::TearDown();
    }
};

TEST_P(SoundFrameSizeTest, FramesThatFitArePlayedAndLargerOnesDropped)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    const int bytes = GetParam();
    simcloud_media_set_audio_frame_bytes(bytes);
    RecordingPlayer player(id, win::PlayStreamLive, false);
    player.setPlayInfo(false, win::CodeStreamSub, 0);
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(player.waitPictures(25));
    if (bytes <= 2048) {
        EXPECT_TRUE(waitUntil([&] { return player.soundCount() > 3; }, 5000));
        EXPECT_EQ(player.soundBytes(), player.soundCount() * 2 * static_cast<size_t>(bytes));
    } else {
        EXPECT_EQ(player.soundCount(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, SoundFrameSizeTest, ::testing::Values(2048, 2049, 6000));

} // namespace
