/*
 * Drives real players against a simulated device cloud and checks what they report, show and
 * record. A test picks a device by its media profile, starts a player, waits for pictures or
 * states that the player's own threads deliver, and then compares the recorded reports. Recordings
 * come from a scripted day, so a test first looks up a slice long enough for the times it asks
 * for. Two things outlive a player and are put back after a test: the static sleep function, and
 * the faults set on the simulated cloud. Waits are bounded, and counts are taken just before the
 * step whose effect is measured.
 */
#include "PlayerSupport.h"
#include "ScriptedDays.h"
#include "SdkSession.h"
#include "WDeviceConfig.h"
#include "WMediaRender.h"
#include "WPlayerPrivate.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>

namespace {

// A slice whose start is 0 stands for none found, so tests check the start (or the seconds) before
// they compute times from it.
struct Slice
{
    long start = 0; // seconds since the epoch
    long seconds = 0;
};

// Reads a time such as "2024-05-01 08:00:00" in the machine's own time zone and gives seconds
// since the epoch. Text that does not parse gives 0, which the tests then take as no slice.
long parseLocal(const std::string& text)
{
    std::tm local {};
    if (!strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &local))
        return 0;
    // A negative value lets mktime find out whether summer time applies. The zero left by the
    // initialiser would claim standard time and shift summer recordings by an hour.
    local.tm_isdst = -1;
    return static_cast<long>(std::mktime(&local));
}

// Yesterday's recordings of a device, scripted as the plain day.
std::vector<Slice> yesterdaySlices(const std::string& deviceId, win::PlayStreamType type)
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    if (!scripted::scriptPlainDay(deviceId, day))
        return {};
    // The answer may come on another thread and after this function has given up waiting. The
    // callback therefore holds its own share of the box, which keeps the mutex and the list alive
    // for a late answer.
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
                box->slices.push_back(
                    Slice {parseLocal(std::string(node->acStartTime, 19)), static_cast<long>(node->uiDuration)});
            box->answered = true;
            box->done.notify_all();
        });
    WMediaRender render(deviceId, type);
    if (!render.getRecordList(day, callback))
        return {};
    std::unique_lock<std::mutex> lock(box->mutex);
    // The predicate covers an answer that came before the wait began, and spurious wake-ups. After
    // ten seconds without an answer the list is still empty, which the caller sees as no slices.
    box->done.wait_for(lock, std::chrono::seconds(10), [&] { return box->answered; });
    // The list is copied out before the lock is released, so a late answer cannot change it
    // halfway through the copy.
    return box->slices;
}

// A slice of at least `seconds`.
Slice longSlice(const std::string& deviceId, win::PlayStreamType type, long seconds)
{
    // Takes the first slice that is long enough, not the longest. When none is, the zero slice
    // comes back and the caller's check of its start or length fails.
    for (const Slice& slice : yesterdaySlices(deviceId, type)) {
        if (slice.seconds >= seconds)
            return slice;
    }
    return Slice {};
}

// Base of the player tests. The fixtures derived from it form suites of their own, so the login
// runs once for each of those suites and not once per test.
class PlayerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SdkSession::instance().loginDemo()); }

    // The sleep function is static and serves every player in the process, so a fast one set by a
    // test must not reach the next. Players local to a test body are already destroyed when this
    // runs.
    void TearDown() override { WPlayerPrivate::setSleepFunction(nullptr); }

    // A 25 fps device with sound whose camera has a main and a sub stream.
    static std::string twoStreamDevice()
    {
        // The stream count is not part of the media profile, so the device's configuration is
        // asked for it. Tests that switch need this device; the plain one below may have a single
        // stream.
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

// Checks the order of the first three reports, then measures four seconds of play in two ways:
// against the pictures' own times, which do not depend on the load, and against the clock, with
// looser bounds.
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

    // Both counters are read before the clock starts, so pictures and paced frames from the
    // start-up do not count towards the measured window.
    const size_t before = player.pictureCount();
    const uint64_t pacedBefore = player.pacedPictures();
    const auto from = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(4));
    // pictures() is copied once and cut at the earlier count. Two separate calls could return
    // lists of different lengths, and the iterators would then not belong together.
    const std::vector<PictureRecord> window = [&] {
        std::vector<PictureRecord> all = player.pictures();
        return std::vector<PictureRecord>(all.begin() + static_cast<long>(before), all.end());
    }();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    // A loaded machine lags behind the stream, and the pacing then leaves
    // frames out on purpose: those count as arrived.
    const double paced = static_cast<double>(player.pacedPictures() - pacedBefore);
    // The span needs a first and a last picture; front() and back() of an empty window would be
    // undefined.
    ASSERT_GE(window.size(), 2u);
    // The pictures' own times say how many the stream sent meanwhile (one
    // each 40 ms), whatever the load: nearly all of them must arrive.
    long long span = window.back().timeMs - window.front().timeMs;
    // Live picture times start again at midnight. A window from 86399980 to 3980 gives -86396000,
    // and adding a day of 86400000 ms makes it the true 4000.
    if (span < 0)
        span += 86400000LL; // past midnight
    // The one added counts both ends of the span: 4000 ms at 40 ms a picture is 100 gaps, so 101
    // pictures. At least 85.85 of them must have come or been paced out, and no more than 102 may
    // have come.
    const double sent = static_cast<double>(span) / 40.0 + 1.0;
    EXPECT_GE(window.size() + paced, 0.85 * sent) << window.size() << " and " << paced << " paced of " << sent;
    EXPECT_LE(static_cast<double>(window.size()), sent + 1.0);
    // And they keep up with the clock.
    EXPECT_GE((window.size() + paced) / wall, 0.75 * 25) << window.size() << " and " << paced << " in " << wall << " s";
    // At 25 pictures a second the rate must lie between 18.75, paced frames included, and 32.5.
    // The upper bound catches a player that shows pictures as fast as it can fetch them.
    EXPECT_LE(window.size() / wall, 1.3 * 25);
    for (const PictureRecord& picture : player.pictures()) {
        EXPECT_EQ(picture.width, 640u);
        EXPECT_EQ(picture.height, 360u);
    }
    EXPECT_GT(player.soundCount(), 10u);
    // G.711 gives two PCM bytes per code byte: 320 code bytes a frame.
    EXPECT_EQ(player.soundBytes() % 640, 0u);
    // The last report and the status differ on purpose here: the receiver is told PlayStopped,
    // while getPlayStatus already answers PlayIdle, the state from which a new start is taken.
    EXPECT_TRUE(player.stopPlay());
    EXPECT_EQ(player.getPlayStatus(), win::PlayIdle);
    EXPECT_EQ(player.states().back(), win::PlayStopped);
}

// Twenty pictures are 0.8 s of a 25 fps stream, time enough for sound to show up if it were
// fetched. Unmuting then has to bring sound without a new start.
TEST_F(PlayerTest, MutedPlayerFetchesNoSoundUntilUnmuted)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    RecordingPlayer player(id, win::PlayStreamLive);
    player.setPlayInfo(false, win::CodeStreamSub, 0);
    // A bool picks the overload that says whether to start muted; recordings pass a long, the
    // start time. A plain int argument would not clearly mean either, so keep the types apart.
    ASSERT_TRUE(player.startPlay(true));
    ASSERT_TRUE(player.waitPictures(20));
    EXPECT_EQ(player.soundCount(), 0u);
    player.setMute(false);
    EXPECT_TRUE(waitUntil([&] { return player.soundCount() > 3; }, 5000));
}

// Goes from main to sub by naming the stream and back by the toggle, telling the streams apart by
// picture width: 1280 for main and 640 for sub.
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
    // Counted after the switching report and judged on the last of ten further pictures, so one of
    // the old size that was still on its way does not fail the test.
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
    // Waits for the width and not for the switching state, because that state is already in the
    // list from the first switch and would be found at once.
    ASSERT_TRUE(player.waitWidth(1280));
    EXPECT_EQ(player.getPlayStatus(), win::PlayPlaying);
}

// A switch or a seek whose new stream is refused leaves the stream that
// played: the call fails and playback goes on where it was. Only when that
// stream cannot be made again either does playback end as a lost stream.
struct RefusalCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    win::PlayStreamType type;
    bool offline; // the device goes away: nothing can be made again
};

// Runs the same expectations over live switches and playback seeks, with the fault either passing
// (one refused request) or lasting (the device is away).
class RefusedRecreationTest : public PlayerTest, public ::testing::WithParamInterface<RefusalCase>
{
protected:
    void TearDown() override
    {
        // The offline device and a failure still waiting to happen live in the simulated cloud and
        // not in the player, so without the two resets they would hit the next test.
        simcloud_reset();
        simcloud_media_reset();
        PlayerTest::TearDown();
    }
};

TEST_P(RefusedRecreationTest, PlaysOnOrEndsAsLostWhenNothingCanBeMade)
{
    const RefusalCase& c = GetParam();
    const bool live = c.type == win::PlayStreamLive;
    const std::string id = live ? twoStreamDevice() : plainDevice();
    ASSERT_FALSE(id.empty());
    // The third argument is true just for recordings, the cases below that compare stripMs. Live
    // cases are judged by picture width instead.
    RecordingPlayer player(id, c.type, !live);
    long long before = 0;
    if (live) {
        player.setPlayInfo(false, win::CodeStreamMain, 0);
        ASSERT_TRUE(player.startPlay());
        ASSERT_TRUE(player.waitPictures(3));
        // The two faults differ in how long they last. Failing the next create call refuses the
        // new stream but lets the old one be made again; an offline device refuses both.
        if (c.offline)
            simcloud_media_set_device_state(id, SimcloudMediaState::Offline);
        else
            simcloud_fail_next("ZJ_CreatLiveStream", -1);
        EXPECT_FALSE(player.switchStream(win::CodeStreamSub));
        // The refused stream must not stay behind in the play info, or a later toggle would start
        // from the wrong stream.
        EXPECT_EQ(player.getPlayInfo().codeStream, win::CodeStreamMain);
    } else {
        const Slice slice = longSlice(id, c.type, 25);
        ASSERT_GT(slice.start, 0);
        // Fifty pictures move playback about 2 s on, from start + 2 to start + 4. That distance is
        // what lets the check below tell going on from starting over.
        ASSERT_TRUE(player.startPlay(slice.start + 2));
        ASSERT_TRUE(player.waitPictures(50));
        before = player.pictures().back().stripMs;
        if (c.offline)
            simcloud_media_set_device_state(id, SimcloudMediaState::Offline);
        // 23:00 is after the last recording of the plain day.
        const std::string day = scripted::dayOf(slice.start * 1000LL);
        EXPECT_FALSE(player.seekPlay(static_cast<long>(scripted::at(day, "23:00:00") / 1000)));
    }
    // A lost stream ends playback by itself: the status is idle, and PlayStreamLost is the last
    // report, with no PlayStopped after it.
    if (c.offline) {
        ASSERT_TRUE(player.waitState(win::PlayStreamLost, 15000));
        EXPECT_EQ(player.getPlayStatus(), win::PlayIdle);
        EXPECT_EQ(player.states().back(), win::PlayStreamLost);
    } else {
        // Twenty new pictures prove that playback goes on. Had it started over at start + 2, they
        // would reach only about start + 2.8, below the lower bound of about start + 3.
        const size_t at = player.pictureCount();
        ASSERT_TRUE(player.waitPictures(at + 20));
        const PictureRecord last = player.pictures().back();
        if (live) {
            EXPECT_EQ(last.width, 1280u);
        } else {
            // Where it was, not back at the start and not at the refused time.
            EXPECT_GE(last.stripMs, before - 1000);
            EXPECT_LE(last.stripMs, before + 5000);
        }
        EXPECT_EQ(player.getPlayStatus(), win::PlayPlaying);
        for (int state : player.states())
            EXPECT_NE(state, win::PlayStreamLost);
    }
    // A seek that was refused must not be announced, so the seeking report has to wait until the
    // new stream exists. Switch cases never seek and pass this trivially.
    for (int state : player.states())
        EXPECT_NE(state, win::PlaySeeking);
}

INSTANTIATE_TEST_SUITE_P(Streams, RefusedRecreationTest,
                         ::testing::Values(RefusalCase {"SwitchRefused", win::PlayStreamLive, false},
                                           RefusalCase {"CloudSeekPastTheDay", win::PlayStreamCloud, false},
                                           RefusalCase {"CardSeekPastTheDay", win::PlayStreamTfCard, false},
                                           RefusalCase {"SwitchOffline", win::PlayStreamLive, true},
                                           RefusalCase {"CardSeekOffline", win::PlayStreamTfCard, true}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             // gtest builds the test name from this text; without it the cases
                             // would show as bare numbers.
                             return std::string(info.param.name);
                         });

// Fast sleeps: the empty-poll limits come within seconds.
void playerSleep(int milliseconds)
{
    // usleep takes microseconds, so a factor of 10 instead of 1000 makes sleeps a hundred times
    // shorter: 40 ms become 400 microseconds.
    usleep(static_cast<useconds_t>(milliseconds) * 10);
}

// A switch whose new stream never delivers must not stay in the switching state: waiting has to be
// reported after it, then no data, and the player must end idle.
TEST_F(PlayerTest, SwitchToAStreamWithoutDataEndsInNoDataNotInSwitching)
{
    const std::string id = twoStreamDevice();
    ASSERT_FALSE(id.empty());
    RecordingPlayer player(id, win::PlayStreamLive, false);
    player.setPlayInfo(true, win::CodeStreamMain, 0);
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(player.waitPictures(3));
    simcloud_media_set_data_stopped(id, true);
    // Only now: fast empty polls between pictures would report waiting and
    // make the stream anew before the data stops.
    WPlayerPrivate::setSleepFunction(playerSleep);
    ASSERT_TRUE(player.switchStream(win::CodeStreamSub));
    EXPECT_TRUE(player.waitState(win::PlayNoData, 30000));
    simcloud_media_set_data_stopped(id, false);
    const std::vector<int> states = player.states();
    // The search for waiting begins at the switching report, so a waiting report from before the
    // switch cannot satisfy the check.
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
    // Calls `react` once, on the thread that delivers the report, so the player is entered again
    // while it is still inside its own callback.
    ReactingPlayer(const std::string& deviceId, win::PlayStreamType type, std::function<bool(WPlayer&)> react)
        : RecordingPlayer(deviceId, type, true), m_react(std::move(react))
    {
    }
    // Stops while m_react and the flags still exist. The base destructor would run after they are
    // gone, with reports possibly still coming in.
    ~ReactingPlayer() override { stopPlay(); }

    void playStateChange(win::PlayStatus status) override
    {
        // Recorded first, so that the report which triggers the reaction comes before those the
        // reaction causes in the list of states.
        RecordingPlayer::playStateChange(status);
        // The exchange is reached only for a matching status and lets one report through. The
        // reaction brings further reports, PlayPlaying among them, which would otherwise start it
        // again.
        if ((status == win::PlayFirstPicture || status == win::PlayPlaying) && !m_reacted.exchange(true))
            m_result = m_react(*this) ? 1 : 0;
    }
    int result() const { return m_result; }

private:
    std::function<bool(WPlayer&)> m_react;
    std::atomic<bool> m_reacted {false};
    // Stays -1 until the reaction has returned, then 1 for success and 0 for refusal. It is atomic
    // because the test's thread polls it while a report writes it.
    std::atomic<int> m_result {-1};
};

// The start is on the main stream, 1280 wide, so a picture 640 wide can come only from the switch
// made inside the report.
TEST_F(PlayerTest, SwitchFromInsideThePlayingReportTakesEffect)
{
    const std::string id = twoStreamDevice();
    ASSERT_FALSE(id.empty());
    ReactingPlayer player(id, win::PlayStreamLive, [](WPlayer& self) { return self.switchStream(win::CodeStreamSub); });
    player.setPlayInfo(false, win::CodeStreamMain, 0);
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(player.waitWidth(640));
    // The result is stored after the switch returns, and its effects may be seen earlier, so it is
    // waited for before it is compared.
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
    // From start + 2 to start + 18 is a jump of 16 s, far more than the 3 s tolerance, so play
    // that simply went on cannot pass. A slice of 25 s leaves 7 s after the target.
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

// What a receiver did from inside a report, kept outside the player: the
// receiver may have deleted it.
struct Reaction
{
    std::mutex mutex;
    std::condition_variable done;
    // -1 means that the reaction has not returned yet; 1 and 0 are its success and refusal.
    // Guarded by the mutex and announced through `done`.
    int result = -1;

    // True once a result is there, also when it came before the call; false after the bound. A
    // reaction that hangs therefore fails the test instead of blocking it for good.
    bool wait(int boundMs = 10000)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return done.wait_for(lock, std::chrono::milliseconds(boundMs), [this] { return result != -1; });
    }
};

// Stops, pauses or deletes itself from inside the first report of `on` once
// armed.
class SelfStoppingPlayer : public RecordingPlayer
{
public:
    using React = std::function<bool(SelfStoppingPlayer*)>;

    // `armed` says whether the first matching report may trigger the reaction at once. Otherwise
    // matching reports are merely recorded until arm() is called.
    SelfStoppingPlayer(const std::string& deviceId, win::PlayStreamType type, int on, React react,
                       std::shared_ptr<Reaction> reaction, bool armed)
        : RecordingPlayer(deviceId, type, false),
          m_on(on),
          m_react(std::move(react)),
          m_reaction(std::move(reaction)),
          m_armed(armed)
    {
    }

    // Stops before this part is gone, so the worker threads never call into
    // a half-destroyed player.
    ~SelfStoppingPlayer() override { stopPlay(); }

    // A live stream reports waiting between any two pictures when the polls
    // come faster than the pictures: the reaction waits for the report the
    // test brings about.
    void arm() { m_armed = true; }

    // Everything needed after the reaction is taken into locals before it runs, because the
    // reaction may delete this very object. Code added after the call must not touch a member.
    void playStateChange(win::PlayStatus status) override
    {
        RecordingPlayer::playStateChange(status);
        // The order matters: m_armed is read before m_reacted is set, so a report that comes
        // before arming does not use up the single reaction.
        if (status != m_on || !m_armed.load() || m_reacted.exchange(true))
            return;
        // Copies: `this` may be gone once the reaction returns.
        const React react = m_react;
        // This share keeps the mutex and the condition alive past the end of the player, and also
        // past the end of a test that has given up waiting.
        const std::shared_ptr<Reaction> reaction = m_reaction;
        const bool result = react(this);
        {
            // Setting the result under the mutex keeps the waiter from missing it between its
            // check and its sleep.
            std::lock_guard<std::mutex> lock(reaction->mutex);
            reaction->result = result ? 1 : 0;
        }
        reaction->done.notify_all();
    }

private:
    const int m_on;
    const React m_react;
    const std::shared_ptr<Reaction> m_reaction;
    // Set by the test's thread while reports read it on the player's threads.
    std::atomic<bool> m_armed;
    std::atomic<bool> m_reacted {false};
};

enum class SelfAction { Stop, Delete, Pause };

struct SelfActionCase
{
    const char* name;
    win::PlayStreamType type;
    // A win::PlayStatus value kept as int; the reaction runs at the first report of it once armed.
    int on;
    SelfAction action;
};

class SelfActionTest : public PlayerTest, public ::testing::WithParamInterface<SelfActionCase>
{
protected:
    void TearDown() override
    {
        // Undoes the stopped data of the waiting cases, which would otherwise leave later tests
        // without pictures.
        simcloud_media_reset();
        PlayerTest::TearDown();
    }
};

// Each case enters the player from its own report. The reaction must return in time with success,
// and afterwards no stream may stay open.
TEST_P(SelfActionTest, FromInsideTheReportWithoutDeadlockOrUseAfterFree)
{
    const SelfActionCase& c = GetParam();
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    const bool onWaiting = c.on == win::PlayWaitingData;
    // The first pictures come at the usual sleep: with the fast one, the
    // empty polls between two pictures would already report waiting, and
    // would make the stream anew before its second picture.
    if (!onWaiting)
        WPlayerPrivate::setSleepFunction(playerSleep);
    // Shared between the test and the player, so the result can be read even when the player has
    // deleted itself.
    auto reaction = std::make_shared<Reaction>();
    SelfStoppingPlayer::React react;
    switch (c.action) {
    case SelfAction::Stop:
        react = [](SelfStoppingPlayer* self) { return self->stopPlay(); };
        break;
    case SelfAction::Delete:
        // The destructor runs while playStateChange of the same object is still on the stack. The
        // fixed true records that the delete came back.
        react = [](SelfStoppingPlayer* self) {
            delete self;
            return true;
        };
        break;
    case SelfAction::Pause:
        react = [](SelfStoppingPlayer* self) { return self->pausePlay(); };
        break;
    }
    // A bare pointer, because in the delete case the player ends its own life and an owner here
    // would delete it a second time. The cases that wait for data start unarmed.
    auto* player = new SelfStoppingPlayer(id, c.type, c.on, react, reaction, !onWaiting);
    if (c.type == win::PlayStreamLive) {
        player->setPlayInfo(false, win::CodeStreamSub, 0);
        ASSERT_TRUE(player->startPlay());
    } else {
        const Slice slice = longSlice(id, c.type, 25);
        ASSERT_GT(slice.start, 0);
        ASSERT_TRUE(player->startPlay(slice.start + 2));
    }
    // Two pictures first, so play is under way. Then the data stops before the player is armed and
    // the sleeps get fast, so that the report reacted to is normally the one caused by the stop.
    if (onWaiting) {
        ASSERT_TRUE(player->waitPictures(2));
        simcloud_media_set_data_stopped(id, true);
        player->arm();
        WPlayerPrivate::setSleepFunction(playerSleep);
    }
    ASSERT_TRUE(reaction->wait());
    EXPECT_EQ(reaction->result, 1);
    switch (c.action) {
    case SelfAction::Stop:
        EXPECT_EQ(player->getPlayStatus(), win::PlayIdle);
        EXPECT_EQ(player->states().back(), win::PlayStopped);
        // Straight after the stop: whatever the video thread still does must
        // not touch the player.
        delete player;
        break;
    // Nothing to do: the pointer is already dangling, and even a status query through it would
    // touch freed memory.
    case SelfAction::Delete:
        break;
    // 400 ms would bring about ten pictures at 25 fps, so one at most shows that the pause holds.
    // Ten more after the resume show that pausing inside a report did not stall the threads.
    case SelfAction::Pause: {
        EXPECT_EQ(player->getPlayStatus(), win::PlayPaused);
        const size_t held = player->pictureCount();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        EXPECT_LE(player->pictureCount(), held + 1);
        EXPECT_TRUE(player->resumePlay());
        EXPECT_TRUE(player->waitPictures(held + 10));
        delete player;
        break;
    }
    }
    // Polled and not read once, since closing may finish shortly after the player is gone. A
    // stream left open here means that some path of stopping skipped its close.
    EXPECT_TRUE(waitUntil([] { return simcloud_media_open_streams() == 0; }, 5000));
}

// Pausing is tested on a cloud recording because a live stream refuses it, which would make the
// reaction return false.
INSTANTIATE_TEST_SUITE_P(
    Reports, SelfActionTest,
    ::testing::Values(
        SelfActionCase {"StopOnFirstPicture", win::PlayStreamLive, win::PlayFirstPicture, SelfAction::Stop},
        SelfActionCase {"StopOnWaiting", win::PlayStreamLive, win::PlayWaitingData, SelfAction::Stop},
        SelfActionCase {"DeleteOnFirstPicture", win::PlayStreamLive, win::PlayFirstPicture, SelfAction::Delete},
        SelfActionCase {"DeleteOnWaiting", win::PlayStreamLive, win::PlayWaitingData, SelfAction::Delete},
        SelfActionCase {"PauseOnFirstPicture", win::PlayStreamCloud, win::PlayFirstPicture, SelfAction::Pause}),
    [](const ::testing::TestParamInfo<SelfActionCase>& info) { return std::string(info.param.name); });

// Asking for the stream that already plays returns false, so callers cannot take false from
// switchStream to mean that playback has failed.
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

// Starts 10 s into a slice, so a player that ignored the asked time and began at the slice's start
// would be off by 10 s, where 1 s is allowed.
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
    // For recordings timeMs counts from the epoch and can be compared with the asked time
    // directly. The strip is read from the picture itself, so the two together show that the time
    // reported and the picture shown agree.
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

    // 16 s beyond the first start, so pictures from before the seek lie far outside the 3 s
    // allowed below.
    const long target = slice.start + 18;
    ASSERT_TRUE(player.seekPlay(target));
    ASSERT_TRUE(player.waitState(win::PlaySeeking));
    const size_t at = player.pictureCount();
    ASSERT_TRUE(player.waitPictures(at + 25));
    // A picture fetched before the seek may still arrive; the later ones
    // show the new time.
    const std::vector<PictureRecord> pictures = player.pictures();
    // Three pictures are passed over for those fetched before the seek. The other 22 or so cover
    // about a second at 25 fps, so even the last stays inside the tolerance.
    for (size_t i = at + 3; i < pictures.size(); ++i) {
        EXPECT_NEAR(pictures[i].timeMs, target * 1000LL, 3000);
        EXPECT_NEAR(pictures[i].stripMs, target * 1000LL, 3000);
    }
    EXPECT_EQ(player.getPlayStatus(), win::PlayPlaying);
    // A seek makes the old stream end, and that end must not reach the receiver as a loss.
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
    // Two seconds before the end, so the recording runs out soon. With at least 10 s in the slice
    // the start still lies well inside it.
    ASSERT_TRUE(player.startPlay(slice.start + slice.seconds - 2));
    ASSERT_TRUE(player.waitState(win::PlayStopped));
    const std::vector<int> states = player.states();
    // Guards the index size() - 2 below, which would wrap round to a huge number for a shorter
    // list.
    ASSERT_GE(states.size(), 2u);
    // The receiver learns why playback ended before it learns that it has stopped; the two reports
    // must be the last ones, in this order.
    EXPECT_EQ(states[states.size() - 2], win::PlayRecordEnded);
    EXPECT_EQ(states.back(), win::PlayStopped);
    EXPECT_EQ(player.getPlayStatus(), win::PlayIdle);
    // Idle again: a new start is taken.
    EXPECT_TRUE(player.startPlay(slice.start + 1));
}

INSTANTIATE_TEST_SUITE_P(Sources, RecordingPlaybackTest, ::testing::Values(win::PlayStreamCloud, win::PlayStreamTfCard),
                         [](const ::testing::TestParamInfo<win::PlayStreamType>& info) {
                             // Names the two sources in the test output; a third source added to
                             // the list above would also be called Card and clash.
                             return info.param == win::PlayStreamCloud ? "Cloud" : "Card";
                         });

// Compares how far the picture times move with how far the clock moves between two arrivals. About
// 3.5 s at double speed uses some 7 s of the slice, so 25 s are ample.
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
    // Lets pictures that were fetched at normal speed pass, so they do not lower the measured
    // ratio.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const PictureRecord from = player.pictures().back();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const PictureRecord to = player.pictures().back();
    // Taken from the arrivals and not from the 3 s slept, because the newest picture may have come
    // some time before either reading.
    const double wall = std::chrono::duration<double>(to.arrived - from.arrived).count();
    ASSERT_GT(wall, 1.0);
    // Picture times that move on by 6000 ms while 3 s pass give 6.0 / 3 = 2.0. The bounds of 1.6
    // and 2.5 leave room for uneven arrivals but rule out normal speed.
    const double ratio = (to.timeMs - from.timeMs) / 1000.0 / wall;
    EXPECT_GT(ratio, 1.6);
    EXPECT_LT(ratio, 2.5);
    // The current speed again: nothing to do.
    EXPECT_TRUE(player.setPlaySpeed(2.0));
}

// A device goes offline and back again and again while it plays live,
// records the live stream to a file and plays a recording: each cycle the
// streams end under the players, which are then stopped, or deleted while
// the device is still away, and made anew. Nothing may be touched after it
// is gone (the sanitizer builds watch). WARDEYE_OFFLINE_CYCLES sets the
// number of cycles (5 by default; a soak runs 200).
TEST_F(PlayerTest, DeviceGoingOfflineAndBackWhilePlayingRecordingAndReplaying)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    // The starts below go up to 2 + 39 = 41 s into the slice, so 60 s leave at least 19 s to play
    // before the recording would end by itself.
    const Slice slice = longSlice(id, win::PlayStreamCloud, 60);
    ASSERT_GT(slice.seconds, 0);
    const char* asked = std::getenv("WARDEYE_OFFLINE_CYCLES");
    // atoi gives 0 for text that is no number, so an unset, unreadable, zero or negative value
    // falls back to 5.
    const int cycles = asked && std::atoi(asked) > 0 ? std::atoi(asked) : 5;
    // An array and not a pointer to a literal, because mkdtemp writes the real name over the X's.
    char folder[] = "/tmp/offline-cycles-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    int recorded = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        auto live = std::make_unique<RecordingPlayer>(id, win::PlayStreamLive, false);
        auto clip = std::make_unique<RecordingPlayer>(id, win::PlayStreamCloud, false);
        // Every third cycle, beginning with the first, starts muted, so the device also goes away
        // from players that fetch no sound.
        ASSERT_TRUE(live->startPlay(cycle % 3 == 0));
        ASSERT_TRUE(clip->startPlay(slice.start + 2 + cycle % 40));
        // Recording starts once the live stream has delivered pictures, so each cycle cuts off a
        // recording that has a running stream behind it.
        ASSERT_TRUE(live->waitPictures(2));
        const std::string path = std::string(folder) + "/cycle" + std::to_string(cycle) + ".mp4";
        ASSERT_TRUE(live->startRecord(path));
        ASSERT_TRUE(clip->waitPictures(2));
        ASSERT_TRUE(simcloud_set_device_offline(id));
        // Away for a varying while: the streams end under the players.
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + 60 * (cycle % 6)));
        // Counted and not asserted: whether a file comes out depends on how much was written
        // before the device went away, after waits of 50 to 350 ms.
        recorded += live->stopRecord() ? 1 : 0;
        // Odd cycles delete the players while the device is away. Even cycles only stop them, and
        // they are destroyed at the end of the cycle, when the device is back.
        if (cycle % 2 == 1) {
            live.reset();
            clip.reset();
        } else {
            live->stopPlay();
            clip->stopPlay();
        }
        ASSERT_TRUE(simcloud_set_device_online(id));
        std::remove(path.c_str());
    }
    // Removes the folder only if it is empty, so anything a recording left behind stays there to
    // be looked at.
    rmdir(folder);
    std::printf("offline cycles: %d, recordings ended with a file: %d\n", cycles, recorded);
}

// Speed, pause and seek are refused with false on a live stream, and the five pictures afterwards
// show that none of the refusals disturbed it.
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
    // Counted after the pause has returned. 600 ms would otherwise bring about 15 pictures,
    // against the single one allowed.
    const size_t held = player.pictureCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // At most the picture that was already on its way.
    EXPECT_LE(player.pictureCount(), held + 1);
    // A second pause is refused, just as a second resume is at the end; neither is treated as a
    // success without effect.
    EXPECT_FALSE(player.pausePlay());

    ASSERT_TRUE(player.resumePlay());
    EXPECT_EQ(player.getPlayStatus(), win::PlayPlaying);
    EXPECT_TRUE(player.waitPictures(held + 10));
    EXPECT_FALSE(player.resumePlay());
}

// While paused, seekPlay returns false but remembers the target, so false does not mean here that
// the seek was dropped. The resume then makes the jump and reports seeking.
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
    RecordingPlayer player(id, win::PlayStreamLive, false);
    player.setPlayInfo(true, win::CodeStreamSub, 0);
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(player.waitPictures(2));
    simcloud_media_set_data_stopped(id, true);
    // Only now, as above: every waiting report counted follows the stop.
    WPlayerPrivate::setSleepFunction(playerSleep);
    // The fast sleeps shorten the time between polls but not their number, so the whole series of
    // waiting reports is passed through before no data is reported.
    EXPECT_TRUE(player.waitState(win::PlayNoData, 30000));
    simcloud_media_set_data_stopped(id, false);
    const std::vector<int> states = player.states();
    size_t waiting = 0;
    // Adds one for each waiting report. Three at least are asked for, so a player that gives up
    // after its first empty spell fails.
    for (int state : states)
        waiting += state == win::PlayWaitingData;
    EXPECT_GE(waiting, 3u);
    // No PlayStopped follows when the data runs out: PlayNoData is itself the final report, and
    // the status is idle.
    EXPECT_EQ(states.back(), win::PlayNoData);
    EXPECT_EQ(player.getPlayStatus(), win::PlayIdle);
    // The replay left a live stream ready: the next start plays.
    ASSERT_TRUE(player.startPlay());
    EXPECT_TRUE(player.waitPictures(player.pictureCount() + 3));
}

class TalkTest : public PlayerTest, public ::testing::WithParamInterface<unsigned int>
{
};

// Sends one block of PCM and compares all the bytes the device received with the same block
// encoded here. The parameter is the encoding: 1 sends PCM as it is, 2 A-law, 4 mu-law.
TEST_P(TalkTest, PcmHandedInReachesTheDeviceInTheTalkFormat)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    // The talk audio is compared as a whole below, so bytes kept from an earlier talk would spoil
    // it.
    simcloud_media_reset();
    stru_ZJ_AUDIO_PARAM format {GetParam(), 8000, 1, 16};
    // The format belongs to the class and not to one player, so it is set before the talk starts
    // and stays for later players until it is set again.
    ASSERT_TRUE(WPlayer::setTalkAudioParameter(&format));
    RecordingPlayer player(id, win::PlayStreamLive, false);
    ASSERT_TRUE(player.startTalk());
    EXPECT_TRUE(player.isTalking());
    // A talk that is already open refuses a second start, so one stopTalk is enough to end it.
    EXPECT_FALSE(player.startTalk());

    std::vector<char> pcm(2048);
    // A pattern that takes different values from byte to byte, for instance 7 * 37 = 259, kept as
    // 3. Lost, repeated or swapped bytes then show up, which a constant block would hide.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<char>((i * 37) & 0xff);
    ASSERT_TRUE(WPlayer::sendTalkAudioData(pcm.data(), static_cast<int>(pcm.size()), 0));

    // Begins as a copy of the input, which is already the right answer for PCM. The other
    // encodings overwrite it and cut it to the length the encoder returns, one byte for every two
    // of PCM, so 2048 become 1024.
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
    stru_ZJ_AUDIO_PARAM format {2, 8000, 1, 16};
    ASSERT_TRUE(WPlayer::setTalkAudioParameter(&format));
    RecordingPlayer player(id, win::PlayStreamLive, false);
    ASSERT_TRUE(player.startTalk());
    // Larger than one encoding buffer: nothing may be written past it.
    std::vector<char> pcm(20000, 3);
    ASSERT_TRUE(WPlayer::sendTalkAudioData(pcm.data(), static_cast<int>(pcm.size()), 0));
    // G.711 makes one byte of each 16-bit sample, so 20000 bytes in must give exactly 10000 out.
    // Fewer would mean that the tail of the chunk was cut off.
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
    // The process id keeps test programs that run side by side from writing to the same file.
    const std::string path = SdkSession::instance().folder() + "/local-" + std::to_string(getpid()) + ".mp4";
    ASSERT_TRUE(player.startRecord(path));
    EXPECT_TRUE(player.isRecording());
    const size_t at = player.pictureCount();
    // Sixty more pictures are 2.4 s at 25 fps, so the file holds real content before it is closed.
    ASSERT_TRUE(player.waitPictures(at + 60));
    ASSERT_TRUE(player.stopRecord());
    EXPECT_FALSE(player.isRecording());

    // Must be null: avformat_open_input then allocates the context itself, and
    // avformat_close_input frees it and sets the pointer back to null.
    AVFormatContext* context = nullptr;
    ASSERT_EQ(avformat_open_input(&context, path.c_str(), nullptr, nullptr), 0);
    EXPECT_GE(avformat_find_stream_info(context, nullptr), 0);
    bool video = false;
    // One video stream anywhere in the file is enough; its place among the streams is not fixed
    // here.
    for (unsigned int i = 0; i < context->nb_streams; ++i)
        video = video || context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    EXPECT_TRUE(video);
    avformat_close_input(&context);
    std::remove(path.c_str());
}

// A recording onto a full disk is reported failed as its writes fail, ends
// false at its stop, leaves no file, and does not hold the player in a
// recording state: the next one records.
TEST_F(PlayerTest, LocalRecordingOntoAFullDiskStopsFalseAndLeavesNoFile)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    RecordingPlayer player(id, win::PlayStreamLive, false);
    player.setPlayInfo(false, win::CodeStreamSub, 0);
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(player.waitPictures(2));
    const std::string path = SdkSession::instance().folder() + "/full-" + std::to_string(getpid()) + ".mp4";
    // The SDK writes the file as path + ".part": here every write meets a
    // full device.
    ASSERT_EQ(symlink("/dev/full", (path + ".part").c_str()), 0);
    ASSERT_TRUE(player.startRecord(path));
    EXPECT_FALSE(player.recordFailed());
    // The failure shows when data is written and not when the recording starts, so it is polled
    // for up to 100 * 50 ms = 5 s.
    for (int i = 0; i < 100 && !player.recordFailed(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(player.recordFailed());
    // A failed recording still counts as running until stopRecord is called. That call returns
    // false and clears both flags, so a caller has to make it even after a failure.
    EXPECT_TRUE(player.isRecording());
    EXPECT_FALSE(player.stopRecord());
    EXPECT_FALSE(player.recordFailed());
    EXPECT_FALSE(player.isRecording());
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    // Despite its layout this declares a zeroed variable `part` of the system's type stat, not a
    // new type.
    struct stat part
    {
    };
    // lstat looks at the link itself. A call that follows links would find /dev/full behind it and
    // say nothing about whether the link was removed.
    EXPECT_NE(lstat((path + ".part").c_str(), &part), 0);

    // Uses the same path again. With the link gone the part file is an ordinary one, so this also
    // proves that the clean-up left nothing in the way.
    ASSERT_TRUE(player.startRecord(path));
    ASSERT_TRUE(player.waitPictures(player.pictureCount() + 30));
    EXPECT_FALSE(player.recordFailed());
    EXPECT_TRUE(player.stopRecord());
    EXPECT_EQ(access(path.c_str(), F_OK), 0);
    std::remove(path.c_str());
}

// Starting is refused while playing, but stopping is not refused when idle: the second stopPlay
// has nothing to stop and still returns true.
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
    // Clears the list of requests, which is read in full at the end, and the call counts per
    // handle would otherwise include other tests.
    simcloud_reset();
    WPlayerPrivate::setSleepFunction(playerSleep);
    // The data is stopped before the first start, so the video thread keeps running into empty
    // polls and makes streams anew while the loop below talks and records.
    simcloud_media_set_data_stopped(id, true);
    const std::string path = SdkSession::instance().folder() + "/race-" + std::to_string(getpid()) + ".mp4";
    RecordingPlayer player(id, win::PlayStreamLive, false);
    player.setPlayInfo(true, win::CodeStreamSub, 0);
    int rounds = 0;
    int recorded = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (std::chrono::steady_clock::now() < until) {
        // The video thread may have ended playback for lack of data since the last round, so the
        // loop starts it again to keep the race going for the full four seconds.
        if (player.getPlayStatus() == win::PlayIdle)
            player.startPlay();
        player.startTalk();
        // Adds one when the recording was taken. Refusals are expected here, since the stream may
        // just have been stopped; the end asks for at least one success.
        recorded += player.startRecord(path);
        sched_yield();
        player.stopRecord();
        // Checked in every round, straight after the stop, because a flag set late by the video
        // thread could be hidden by the next round's calls.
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
    // Counts recording calls on a handle that was stopped before them. The requests are walked in
    // order, so a stop of a handle followed by a record on the same handle adds one, and the
    // reverse order adds none.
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
    // Two closes of one talk handle would mean that the caller and the video thread both believed
    // they owned it.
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
    WPlayerPrivate::setSleepFunction(playerSleep);
    std::atomic<int> started {0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // `t` is captured by value because the loop changes it while the threads run; the rest may
        // be by reference, since the threads are joined before those variables go.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                auto player = std::make_unique<RecordingPlayer>(id, win::PlayStreamLive, false);
                player->setPlayInfo(false, win::CodeStreamSub, 0);
                if (player->startPlay())
                    ++started;
                // Waits for no picture or for one, by turns, so players are destroyed both right
                // after their start and after a first picture. The result is ignored: what matters
                // is the destructor at the end of the round.
                player->waitPictures(static_cast<size_t>((i + t) % 2), 2000);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Four threads with 50 players each: every one of the 200 starts must succeed, also while
    // other players are being torn down.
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
        // Returns the size of the sound frames to 0 for the tests that follow, which count on the
        // usual ones.
        simcloud_media_set_audio_frame_bytes(0);
        PlayerTest::TearDown();
    }
};

// The 25 pictures give sound about a second to arrive. An oversized frame must cost only its own
// sound: the pictures have to keep coming.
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
    // 2048 code bytes decode to 4096 bytes of PCM. The product below is exact, so a frame that was
    // cut short would show even if the number of frames is right.
    if (bytes <= 2048) {
        EXPECT_TRUE(waitUntil([&] { return player.soundCount() > 3; }, 5000));
        EXPECT_EQ(player.soundBytes(), player.soundCount() * 2 * static_cast<size_t>(bytes));
    } else {
        EXPECT_EQ(player.soundCount(), 0u);
    }
}

// The largest frame that fits, the first that does not, and one far beyond.
INSTANTIATE_TEST_SUITE_P(Bytes, SoundFrameSizeTest, ::testing::Values(2048, 2049, 6000));

// Pictures that pass as they are (a description of encoding 1): the buffer
// that carries them is sized by the pictures, whatever size the description
// claims, and each comes whole.
class PassThroughPlayer : public RecordingPlayer
{
public:
    // Running totals over all the pictures seen, written by the player's thread and read by the
    // test under the same mutex.
    struct Seen
    {
        size_t frames = 0;
        size_t largest = 0; // bytes of the largest picture
        size_t buffer = 0;  // bytes of the largest buffer that carried one
        bool whole = true;
    };

    using RecordingPlayer::RecordingPlayer;

    // Stops before this part is gone, so the worker threads never call into
    // a half-destroyed player.
    ~PassThroughPlayer() override { stopPlay(); }

    void videoData(const win::VideoPlayFrame& frame) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_seen.frames;
        m_seen.largest = std::max(m_seen.largest, static_cast<size_t>(frame.dataLength));
        // Asks the allocator how large the block really is, which works only because `data` points
        // to the start of a malloc block. The answer may be somewhat more than was requested.
        m_seen.buffer = std::max(m_seen.buffer, frame.data ? malloc_usable_size(frame.data) : 0);
        // simcloud's frames are H.264 access units: they begin with a start code.
        static const unsigned char start[4] = {0, 0, 0, 1};
        // Once false it stays false. The length is checked before the comparison, so a picture of
        // four bytes or fewer is never read past its end.
        m_seen.whole = m_seen.whole && frame.data && frame.dataLength > 4 && std::memcmp(frame.data, start, 4) == 0;
    }

    Seen seen()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }

private:
    std::mutex m_mutex;
    Seen m_seen;
};

struct DescribedSize
{
    const char* name;
    unsigned int width;
    unsigned int height;
};

class PassThroughTest : public PlayerTest, public ::testing::WithParamInterface<DescribedSize>
{
protected:
    void TearDown() override
    {
        // The description is set for the simulated cloud as a whole, so it is put back to zeros
        // before the next test.
        simcloud_media_set_video_describe(0, 0, 0);
        PlayerTest::TearDown();
    }
};

// Gives the same pictures four different descriptions and expects the same buffer behaviour each
// time, with the description's width and height having no say in it.
TEST_P(PassThroughTest, BufferSizedByThePicturesNotByTheDescription)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    simcloud_media_set_video_describe(1, GetParam().width, GetParam().height);
    PassThroughPlayer player(id, win::PlayStreamLive, false);
    player.setPlayInfo(true, win::CodeStreamSub, 0);
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(waitUntil([&] { return player.seen().frames >= 30; }, 10000));
    // Stopped before the totals are read, so that largest and buffer come from the same set of
    // pictures.
    player.stopPlay();
    const PassThroughPlayer::Seen seen = player.seen();
    EXPECT_TRUE(seen.whole);
    EXPECT_GE(seen.buffer, seen.largest);
    // Allows for growth by doubling plus a page: with a largest picture of 10000 bytes the buffer
    // may have 24096. A buffer for 65535 x 65535 pixels would need over 4 GB and fail by far.
    EXPECT_LE(seen.buffer, 2 * seen.largest + 4096);
}

// The sizes claim far too much, nothing, far too little (16 x 16) and the truth, so both an
// oversized buffer and one too small for the pictures would be caught.
INSTANTIATE_TEST_SUITE_P(Descriptions, PassThroughTest,
                         ::testing::Values(DescribedSize {"Bogus", 65535, 65535}, DescribedSize {"None", 0, 0},
                                           DescribedSize {"Tiny", 16, 16}, DescribedSize {"True", 640, 360}),
                         [](const ::testing::TestParamInfo<DescribedSize>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
