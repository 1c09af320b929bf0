#include "PlayerSupport.h"
#include "WPlayerPrivate.h"

#include <gtest/gtest.h>

// Reaches the pacing values and the state machine of a player that never
// starts, so each rule is checked on its own.
class WPlayerPrivateProbe
{
public:
    explicit WPlayerPrivateProbe(WPlayer* owner)
        : player("WDP-PROBE", owner, win::PlayStreamCloud)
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

private:
    WPlayerPrivate player;
};

namespace {

// A player that is never started: it only receives the probe's reports.
class IdlePlayer : public RecordingPlayer
{
public:
    IdlePlayer()
        : RecordingPlayer("WDP-PROBE", win::PlayStreamCloud, false)
    {
    }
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

INSTANTIATE_TEST_SUITE_P(
    Decisions, PacingTest,
    ::testing::Values(
        // Too few polls for a decision: nothing moves.
        PacingCase{"TooFewPolls", 10, 10, 5.0, 0, 5.0, 0},
        // Many empty polls: the delay grows by 5 up to 70, then the level falls.
        PacingCase{"ManyEmptyAddsDelay", 40, 10, 5.0, 0, 5.0, 5},
        PacingCase{"ManyEmptyAtMostDelayLowersLevelBy4", 50, 10, 9.0, 70, 5.0, 70},
        PacingCase{"RatioThreeLowersLevelBy3", 36, 12, 9.0, 70, 6.0, 70},
        PacingCase{"RatioOneAndAHalfOrLessLowersBy1", 28, 20, 9.0, 70, 8.0, 70},
        PacingCase{"LevelAtOneStays", 50, 10, 1.0, 70, 1.0, 70},
        // Few empty polls: the delay shrinks first, then the level rises.
        PacingCase{"FewEmptyShrinksDelay", 5, 40, 1.0, 30, 1.0, 10},
        PacingCase{"FewEmptyRaisesLevelBy4", 5, 40, 1.0, 0, 5.0, 0},
        PacingCase{"RatioHalfRaisesLevelBy2", 15, 30, 1.0, 0, 3.0, 0},
        PacingCase{"BalancedKeepsAll", 30, 30, 3.0, 10, 3.0, 10},
        // No empty polls at all.
        PacingCase{"NoEmptyShrinksDelayBy20", 0, 40, 1.0, 30, 1.0, 10},
        PacingCase{"NoEmptyRaisesLevelCapped", 0, 80, 22.0, 0, 24.0, 0}),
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

} // namespace
