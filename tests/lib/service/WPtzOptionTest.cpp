/*
 * Checks the win_ calls for PTZ steps, presets, the storage card and the device log against a demo
 * device whose record says it has PTZ. The fixture logs in, resets simcloud and picks that device,
 * so each test starts with an empty record of requests. Tests then compare the functions sent, the
 * call's return value and the code that reaches the callback, and some first make simcloud refuse
 * a request.
 */
#include "SdkSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// PTZ, storage card and device log on simcloud's demo world.

namespace {

class PtzOption : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works without a login.
        ASSERT_TRUE(SdkSession::instance().loginDemo());
        // Comes after the login so that the login's own requests do not show up in sentFunctions.
        simcloud_reset();
        m_ptz = demoDeviceId([](const Json::Value& device) { return device["ptz"].asBool(); });
        // An empty id means no demo device has PTZ.
        ASSERT_FALSE(m_ptz.empty());
    }

    // The functions of the requests made since SetUp, in call order.
    static std::vector<std::string> sentFunctions()
    {
        std::vector<std::string> functions;
        for (const auto& request : simcloud_requests())
            functions.push_back(request.function);
        return functions;
    }

    std::string m_ptz;
};

} // namespace

TEST_F(PtzOption, AStepStopsTheHeadFirst)
{
    auto answers = Answers<int>::create();
    ASSERT_TRUE(win_startCtrlPtzStep(m_ptz, EN_ZJ_PTZ_CONTROL_TYPE_RIGHT, 360, 5, answers->interface(10000)));
    EXPECT_EQ(answers->first().code, 0);
    EXPECT_EQ(sentFunctions(), (std::vector<std::string> {"ZJ_StopPtzOption", "ZJ_StartPeerPtz"}));
    const auto start = simcloud_requests("ZJ_StartPeerPtz");
    ASSERT_EQ(start.size(), 1u);
    // The first argument is the request id, which is compared with itself because its value is not
    // known beforehand. The direction arrives as its enum number, 4 for right.
    EXPECT_EQ(start[0].args, (std::vector<std::string> {start[0].args[0], m_ptz, "4", "360", "5"}));

    // Only the step's answer reaches the caller.
    ASSERT_TRUE(simcloud_wait_idle(5000));
    // Waiting for idle first matters: a late answer to the stop request would otherwise be missed
    // by this count.
    EXPECT_EQ(answers->count(), 1u);
}

TEST_F(PtzOption, AStepGoesOutAlsoWhenTheStopIsRefused)
{
    // Only the stop is refused; the step must still go out, return true and answer with 0.
    simcloud_fail_next("ZJ_StopPtzOption", -2);
    auto answers = Answers<int>::create();
    EXPECT_TRUE(win_startCtrlPtzStep(m_ptz, EN_ZJ_PTZ_CONTROL_TYPE_UP, 360, 1, answers->interface(10000)));
    EXPECT_EQ(answers->first().code, 0);
}

TEST_F(PtzOption, AStepReportsTheStepsOwnResult)
{
    simcloud_fail_next("ZJ_StartPeerPtz", -2);
    EXPECT_FALSE(win_startCtrlPtzStep(m_ptz, EN_ZJ_PTZ_CONTROL_TYPE_DOWN, 360, 1, WCallbackInterface<int>()));
    // A refused request is recorded too, so both functions are listed although the step failed.
    EXPECT_EQ(sentFunctions(), (std::vector<std::string> {"ZJ_StopPtzOption", "ZJ_StartPeerPtz"}));
}

TEST_F(PtzOption, PresetInfoSendsNothingAndEndsByItsTimeOut)
{
    auto answers = Answers<int>::create();
    EXPECT_FALSE(win_setPtzPresetPointInfo(m_ptz, 1, "Gate", "", answers->interface(100)));
    // No request leaves, the call returns false, and the callback still ends with -1001 after its
    // timeout of 100.
    EXPECT_TRUE(sentFunctions().empty());
    EXPECT_EQ(answers->first().code, -1001);
}

TEST_F(PtzOption, PresetsAreSupportedOnlyWhereTheRecordSaysSo)
{
    EXPECT_TRUE(win_isSupportPreset(m_ptz));
    // An unknown device id counts as not supported.
    EXPECT_FALSE(win_isSupportPreset("NO-SUCH-DEVICE"));
}

TEST_F(PtzOption, SelfCheckAndStatusAreAnswered)
{
    auto check = Answers<int>::create();
    ASSERT_TRUE(win_ptzCheck(m_ptz, check->interface(10000)));
    EXPECT_EQ(check->first().code, 0);

    auto status = Answers<bool>::create();
    ASSERT_TRUE(win_getPtzStatus(m_ptz, status->interface(10000)));
    // The status itself may vary; -1001 would mean that the timeout ended the wait instead of an
    // answer.
    EXPECT_NE(status->first().code, -1001);
    EXPECT_NE(status->first().code, 12345);
}

TEST_F(PtzOption, StorageCardInformationArrives)
{
    auto card = Answers<WTfCardInfoCallback>::create();
    ASSERT_TRUE(win_getTFCardInfo(m_ptz, card->interface(10000)));
    const WCallback<WTfCardInfoCallback> answer = card->first();
    EXPECT_EQ(answer.code, 0);
    EXPECT_NE(answer.data.value1, 0u) << "a card is present";
    EXPECT_EQ(answer.data.value4, 0) << "and usable";
}

TEST_F(PtzOption, DeviceLogCollectionIsAnswered)
{
    auto answers = Answers<int>::create();
    ASSERT_TRUE(win_downloadDeviceLogFile(m_ptz, "support-case-7", answers->interface(10000)));
    EXPECT_EQ(answers->first().code, 0);
    const auto sent = simcloud_requests("ZJ_CollectPeerLogFile");
    ASSERT_EQ(sent.size(), 1u);
    // The caller's text must reach the SDK unchanged, as the third argument.
    EXPECT_EQ(sent[0].args[2], "support-case-7");
}
