#include "PlayerSupport.h"
#include "ScriptedDays.h"
#include "SdkSession.h"
#include "WMediaRenderPrivate.h"
#include "WPlayerPrivate.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

// Reaches the pacing values and the state machine of a player that never
// starts, so each rule is checked on its own.
class WPlayerPrivateProbe
{
public:
    explicit WPlayerPrivateProbe(WPlayer* owner, const std::string& deviceId = "WDP-PROBE",
                                 win::PlayStreamType type = win::PlayStreamCloud)
        : player(deviceId, owner, type)
    {
    }

    void setPacing(int emptyPolls, int framePolls, double dropLevel, int extraDelay)
    {
        player.m_emptyPolls = emptyPolls;
        player.m_framePolls = framePolls;
        player.m_dropLevel = dropLevel;
        player.m_extraDelay = extraDelay;
    }
    void decide() { player.computeFps(); }
    double dropLevel() const { return player.m_dropLevel; }
    int extraDelay() const { return player.m_extraDelay; }
    bool keyOnly() const { return player.m_keyOnly; }
    void report(int status) { player.setPlayState(status); }
    int state() { return player.getPlayStatus(); }
    bool start(long time) { return player.startPlay(time); }
    // Holds the drop level where it is put: no pacing decision comes.
    void pinDropLevel(double level, bool keyOnly)
    {
        player.m_windowBase = 1 << 28;
        player.m_dropLevel = level;
        player.m_keyOnly = keyOnly;
    }

private:
    WPlayerPrivate player;
};

namespace {

// A player that is never started: it only receives the probe's reports.
class IdlePlayer : public RecordingPlayer
{
public:
    IdlePlayer() : RecordingPlayer("WDP-PROBE", win::PlayStreamCloud, false) {}
};

struct PacingCase
{
    const char* name;
    int empty;
    int frames;
    double level;
    int delay;
    double wantLevel;
    int wantDelay;
};

class PacingTest : public ::testing::TestWithParam<PacingCase>
{
};

TEST_P(PacingTest, OneDecision)
{
    IdlePlayer owner;
    WPlayerPrivateProbe probe(&owner);
    const PacingCase& c = GetParam();
    probe.setPacing(c.empty, c.frames, c.level, c.delay);
    probe.decide();
    EXPECT_DOUBLE_EQ(probe.dropLevel(), c.wantLevel);
    EXPECT_EQ(probe.extraDelay(), c.wantDelay);
}

INSTANTIATE_TEST_SUITE_P(Decisions, PacingTest,
                         ::testing::Values(
                             // Too few polls for a decision: nothing moves.
                             PacingCase {"TooFewPolls", 10, 10, 5.0, 0, 5.0, 0},
                             // Many empty polls: the delay grows by 5 up to 70, then the level falls.
                             PacingCase {"ManyEmptyAddsDelay", 40, 10, 5.0, 0, 5.0, 5},
                             PacingCase {"ManyEmptyAtMostDelayLowersLevelBy4", 50, 10, 9.0, 70, 5.0, 70},
                             PacingCase {"RatioThreeLowersLevelBy3", 36, 12, 9.0, 70, 6.0, 70},
                             PacingCase {"RatioOneAndAHalfOrLessLowersBy1", 28, 20, 9.0, 70, 8.0, 70},
                             PacingCase {"LevelAtOneStays", 50, 10, 1.0, 70, 1.0, 70},
                             // Few empty polls: the delay shrinks first, then the level rises.
                             PacingCase {"FewEmptyShrinksDelay", 5, 40, 1.0, 30, 1.0, 10},
                             PacingCase {"FewEmptyRaisesLevelBy4", 5, 40, 1.0, 0, 5.0, 0},
                             PacingCase {"RatioHalfRaisesLevelBy2", 15, 30, 1.0, 0, 3.0, 0},
                             PacingCase {"BalancedKeepsAll", 30, 30, 3.0, 10, 3.0, 10},
                             // No empty polls at all.
                             PacingCase {"NoEmptyShrinksDelayBy20", 0, 40, 1.0, 30, 1.0, 10},
                             PacingCase {"NoEmptyRaisesLevelCapped", 0, 80, 22.0, 0, 24.0, 0}),
                         [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

TEST(PacingLimits, KeyFramesOnlyFromTheTopLevelUntilBelowHalf)
{
    IdlePlayer owner;
    WPlayerPrivateProbe probe(&owner);
    probe.setPacing(0, 80, 20.0, 0);
    probe.decide();
    EXPECT_DOUBLE_EQ(probe.dropLevel(), 24.0);
    EXPECT_TRUE(probe.keyOnly());
    // Falling, but still at half or above: key frames only.
    probe.setPacing(100, 20, 16.0, 70);
    probe.decide();
    EXPECT_DOUBLE_EQ(probe.dropLevel(), 12.0);
    EXPECT_TRUE(probe.keyOnly());
    probe.setPacing(100, 20, 12.0, 70);
    probe.decide();
    EXPECT_DOUBLE_EQ(probe.dropLevel(), 8.0);
    EXPECT_FALSE(probe.keyOnly());
}

TEST(PlayStateMachine, ReportsAndIgnoresByTheCurrentState)
{
    IdlePlayer owner;
    WPlayerPrivateProbe probe(&owner);
    probe.report(win::PlayOpening);
    probe.report(win::PlayWaitingData); // ignored while opening
    probe.report(win::PlayPlaying);     // first picture
    probe.report(win::PlayPlaying);     // second picture
    probe.report(win::PlayPlaying);     // nothing new
    probe.report(win::PlayOpening);     // ignored outside idle
    probe.report(win::PlayWaitingData);
    probe.report(win::PlayWaitingData); // repeated on purpose
    EXPECT_EQ(probe.state(), win::PlayPlaying);
    probe.report(win::PlayPlaying); // back after another status
    probe.report(win::PlayRecordEnded);
    EXPECT_EQ(probe.state(), win::PlayRecordEnded);
    probe.report(win::PlayStopped);
    EXPECT_EQ(probe.state(), win::PlayIdle);
    const std::vector<int> expected = {win::PlayOpening,     win::PlayFirstPicture, win::PlayPlaying,
                                       win::PlayWaitingData, win::PlayWaitingData,  win::PlayPlaying,
                                       win::PlayRecordEnded, win::PlayStopped};
    EXPECT_EQ(owner.states(), expected);
}

// Fast sleeps for the threads that are not watched.
void shortSleep(int milliseconds)
{
    usleep(static_cast<useconds_t>(milliseconds) * 10);
}

class PlayingPacingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SdkSession::instance().loginDemo()); }
    void SetUp() override { WPlayerPrivate::setSleepFunction(shortSleep); }
    void TearDown() override
    {
        WPlayerPrivate::setSleepFunction(nullptr);
        WMediaRenderPrivate::setStreamMadeHook(nullptr);
        simcloud_media_reset();
    }

    static std::string plainDevice()
    {
        return pickMediaDevice([](const std::string&, const SimcloudMediaProfile& media) {
            return media.cameraCount == 1 && media.frameRate == 25;
        });
    }
};

// The empty polls of the video thread, told apart by the sleeps it takes:
// one idle sleep per empty poll, the render's wait once per stream it makes.
struct PollLog
{
    enum Kind { Poll, Picture, Report, Replay };
    struct Entry
    {
        Kind kind;
        int value;
    };

    std::mutex mutex;
    std::vector<Entry> entries;
    std::atomic<std::thread::id> videoThread {};

    void add(Kind kind, int value = 0)
    {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(Entry {kind, value});
    }
};
PollLog pollLog;

void pollSleep(int milliseconds)
{
    if (std::this_thread::get_id() != pollLog.videoThread.load()) {
        shortSleep(milliseconds);
        return;
    }
    // 10 ms follows a decode without a picture: no poll of its own.
    if (milliseconds != 10)
        pollLog.add(PollLog::Poll, milliseconds);
}

void streamMade()
{
    if (std::this_thread::get_id() == pollLog.videoThread.load())
        pollLog.add(PollLog::Replay);
}

class PollLoggingPlayer : public RecordingPlayer
{
public:
    explicit PollLoggingPlayer(const std::string& deviceId) : RecordingPlayer(deviceId, win::PlayStreamLive, false) {}

    // Stops before this part is gone, so the worker threads never call into
    // a half-destroyed player.
    ~PollLoggingPlayer() override { stopPlay(); }

    void videoData(const win::VideoPlayFrame& frame) override
    {
        RecordingPlayer::videoData(frame);
        pollLog.add(PollLog::Picture);
    }
    void playStateChange(win::PlayStatus status) override
    {
        if (status == win::PlayOpening)
            pollLog.videoThread = std::this_thread::get_id();
        pollLog.add(PollLog::Report, status);
        RecordingPlayer::playStateChange(status);
    }
};

// Live data that stops: every 30th empty poll in a row reports waiting for
// data, every 100th makes the stream anew instead (without the report), and
// the 2000th ends playback with no data, leaving a new live stream behind.
TEST_F(PlayingPacingTest, NoDataCadence)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    WPlayerPrivate::setSleepFunction(pollSleep);
    WMediaRenderPrivate::setStreamMadeHook(streamMade);
    PollLoggingPlayer player(id);
    player.setPlayInfo(true, win::CodeStreamSub, 0);
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(player.waitPictures(3));
    ASSERT_TRUE(player.waitState(win::PlayPlaying));
    simcloud_media_set_data_stopped(id, true);
    ASSERT_TRUE(player.waitState(win::PlayNoData, 60000));
    player.stopPlay();
    simcloud_media_set_data_stopped(id, false);

    // What happened at each empty poll after the last picture, numbered from 1.
    std::map<int, std::vector<std::string>> at;
    {
        std::lock_guard<std::mutex> lock(pollLog.mutex);
        const auto& entries = pollLog.entries;
        size_t from = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].kind == PollLog::Picture)
                from = i + 1;
        }
        int poll = 1;
        for (size_t i = from; i < entries.size(); ++i) {
            const PollLog::Entry& entry = entries[i];
            if (entry.kind == PollLog::Poll)
                ++poll;
            else if (entry.kind == PollLog::Replay)
                at[poll].push_back("replay");
            else if (entry.kind == PollLog::Report && entry.value != win::PlayStopped)
                at[poll].push_back("report " + std::to_string(entry.value));
        }
    }
    const std::vector<std::string> none;
    const std::vector<std::string> waiting = {"report 7"};
    const std::vector<std::string> replay = {"replay"};
    const struct
    {
        int poll;
        std::vector<std::string> events;
    } table[] = {
        {1, none},     {29, none},     {30, waiting},  {31, none},      {60, waiting}, {90, waiting},
        {99, none},    {100, replay},  {101, none},    {120, waiting},  {200, replay}, {210, waiting},
        {300, replay}, {330, waiting}, {1900, replay}, {1980, waiting}, {1999, none},  {2000, {"replay", "report 10"}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE("empty poll " + std::to_string(row.poll));
        const auto found = at.find(row.poll);
        EXPECT_EQ(found == at.end() ? none : found->second, row.events);
    }
    // Nothing else: 60 reports of waiting (multiples of 30 below 2000, but
    // not of 100), 20 new streams, and nothing past the 2000th poll.
    int reports = 0;
    int replays = 0;
    for (const auto& [poll, events] : at) {
        EXPECT_LE(poll, 2000);
        reports += static_cast<int>(std::count(events.begin(), events.end(), "report 7"));
        replays += static_cast<int>(std::count(events.begin(), events.end(), "replay"));
    }
    EXPECT_EQ(reports, 60);
    EXPECT_EQ(replays, 20);
    EXPECT_EQ(player.getPlayStatus(), win::PlayIdle);
    // The last new stream is ready: the next start plays at once.
    ASSERT_TRUE(player.startPlay());
    EXPECT_TRUE(player.waitPictures(player.pictureCount() + 3));
}

// A recording played with the drop level held: pictures other than key
// frames are dropped at the level's rate, key frames never.
struct DropCase
{
    const char* name;
    double level;
    bool keyOnly;
    double passing; // share of the other pictures that are shown
};

class DropTest : public PlayingPacingTest, public ::testing::WithParamInterface<DropCase>
{
protected:
    // Real idle sleeps: dropped pictures do not end a run of empty polls, and
    // fast ones would reach the decoder reset of the 100th between pictures.
    void SetUp() override { WPlayerPrivate::setSleepFunction(nullptr); }
};

TEST_P(DropTest, KeyFramesAlwaysPass)
{
    const DropCase& c = GetParam();
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    // The start of a cloud recording of yesterday's.
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    ASSERT_TRUE(scripted::scriptPlainDay(id, day));
    const std::vector<SimcloudRecordSpan> spans = simcloud_media_record_spans(id, true, day);
    const auto span = std::find_if(spans.begin(), spans.end(),
                                   [](const SimcloudRecordSpan& s) { return s.endMs - s.startMs >= 25000; });
    ASSERT_NE(span, spans.end());

    RecordingPlayer owner(id, win::PlayStreamCloud, false);
    WPlayerPrivateProbe probe(&owner, id, win::PlayStreamCloud);
    ASSERT_TRUE(probe.start(static_cast<long>(span->startMs / 1000) + 1));
    ASSERT_TRUE(owner.waitPictures(2));
    probe.pinDropLevel(c.level, c.keyOnly);
    const size_t from = owner.pictureCount() + 1;
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const std::vector<PictureRecord> all = owner.pictures();
    ASSERT_GT(all.size(), from);
    const std::vector<PictureRecord> shown(all.begin() + static_cast<long>(from), all.end());

    // Every second has its key frame: 25 pictures, one second apart.
    std::vector<long long> keys;
    size_t others = 0;
    for (const PictureRecord& picture : shown) {
        if (picture.frameType == 1)
            keys.push_back(picture.timeMs);
        else
            ++others;
    }
    ASSERT_GE(keys.size(), 3u);
    for (size_t i = 1; i < keys.size(); ++i)
        EXPECT_EQ(keys[i] - keys[i - 1], 1000) << "key frame " << i;
    // The other pictures the stream sent between the first and the last key.
    size_t othersBetween = 0;
    for (const PictureRecord& picture : shown)
        othersBetween += picture.frameType != 1 && picture.timeMs > keys.front() && picture.timeMs < keys.back();
    const double sent = static_cast<double>(keys.back() - keys.front()) / 40.0 - static_cast<double>(keys.size() - 1);
    EXPECT_NEAR(othersBetween / sent, c.passing, 0.05) << othersBetween << " of " << sent << ", " << others;
}

INSTANTIATE_TEST_SUITE_P(Levels, DropTest,
                         ::testing::Values(DropCase {"NoDrops", 1.0, false, 1.0},
                                           DropCase {"OneInFourDropped", 8.0, false, 0.75},
                                           DropCase {"OneInSixPasses", 20.0, false, 1.0 / 6.0},
                                           DropCase {"KeyFramesOnly", 24.0, true, 0.0}),
                         [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

} // namespace
