/*
 * Runs the device configuration calls against simcloud's demo world and checks what they return
 * and what they send to the SDK. The fixture logs in, resets simcloud and picks a plain camera,
 * which most tests then read or change through the win_ functions and WDeviceConfig. Answers
 * objects collect what the callbacks deliver, so a test makes its call first and then waits for
 * the answer. Requests are read back from simcloud as lists of text arguments, with the request id
 * first and the device id second. Refused and unanswered requests are arranged just before the
 * call they are meant for.
 */
#include "SdkSession.h"
#include "WDeviceConfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Device configuration on simcloud's demo world.

namespace {

// An ordinary online camera of the demo account, with a storage card.
std::string plainCamera()
{
    // The predicate asks whether a key is present, not what it holds: a device with "old" set to
    // false is turned down as well. The flip test needs such a camera, as it expects to start from
    // rotate type 5.
    return demoDeviceId([](const Json::Value& device) {
        return !device.isMember("status") && !device.isMember("old") && !device.isMember("lowPower")
               && !device.isMember("cameras") && !device.isMember("ptz") && !device.isMember("network")
               && device.isMember("storageCard");
    });
}

std::string oldCamera()
{
    // A device without the key gives a null value here, which asBool() turns into false, so only
    // devices marked as old match.
    return demoDeviceId([](const Json::Value& device) { return device["old"].asBool(); });
}

class DeviceConfig : public ::testing::Test
{
protected:
    // The reset follows the login so that the login's own requests do not count in tests that
    // expect an exact number. A failed assertion here keeps the test body from running, so the
    // tests can rely on a non-empty m_camera.
    void SetUp() override
    {
        ASSERT_TRUE(SdkSession::instance().loginDemo());
        simcloud_reset();
        m_camera = plainCamera();
        ASSERT_FALSE(m_camera.empty());
    }

    std::string m_camera;
};

} // namespace

TEST_F(DeviceConfig, ReadsTheRecordsOfACamera)
{
    const stru_ZJ_DEVICE_INFO* device = win_getDeviceInfo(m_camera);
    ASSERT_NE(device, nullptr);
    // The length is bounded by the array, so a name that fills the whole field without a
    // terminator is not read past its end.
    EXPECT_GT(strnlen(device->acDeviceName, sizeof(device->acDeviceName)), 0u);
    EXPECT_FALSE(WDeviceConfig::getInstance()->getGroupId(m_camera).empty());

    const int cameraCount = win_getCameraCount(m_camera);
    ASSERT_GE(cameraCount, 1);
    EXPECT_EQ(win_getCameraList(m_camera).size(), static_cast<size_t>(cameraCount));

    const stru_ZJ_CAMERA_INFO* camera = win_getCameraInfo(m_camera, 0);
    ASSERT_NE(camera, nullptr);
    EXPECT_GE(camera->iStreamCount, 1);
    // This call takes no camera index, and its result has to agree with the record of camera 0.
    EXPECT_EQ(WDeviceConfig::getInstance()->getCameraStreamCount(m_camera), camera->iStreamCount);
    EXPECT_EQ(win_getRingToneDecAbility(m_camera), camera->iRingToneDecAbility);
    EXPECT_EQ(win_getCurrentLensId(m_camera, 0), camera->stSensors.usCurLensId);
    EXPECT_TRUE(win_getDeviceSimInfoList(m_camera).empty());
}

TEST_F(DeviceConfig, AnUnknownDeviceGivesTheFallBacks)
{
    // The fall-backs differ from call to call. Records come back as null and lists as empty, the
    // lens id and the ring tone ability are -1, the version and the rotate type are 0, and the
    // stream count is 1.
    const std::string unknown = "NO-SUCH-DEVICE";
    WDeviceConfig* config = WDeviceConfig::getInstance();
    EXPECT_EQ(win_getDeviceInfo(unknown), nullptr);
    EXPECT_EQ(win_getDeviceSdkVersion(unknown), 0);
    EXPECT_EQ(win_getCameraInfo(unknown, 0), nullptr);
    EXPECT_TRUE(win_getCameraList(unknown).empty());
    EXPECT_EQ(win_getCurrentLensId(unknown, 0), -1);
    EXPECT_EQ(win_getRingToneDecAbility(unknown), -1);
    EXPECT_EQ(win_getCurInversionRotateType(unknown), 0);
    EXPECT_EQ(config->getCameraStreamCount(unknown), 1);
    EXPECT_TRUE(config->getGroupId(unknown).empty());
    EXPECT_TRUE(config->getIotAbilityPropList(unknown).empty());
    EXPECT_FALSE(config->hasAlAbility(unknown));
    EXPECT_TRUE(win_getCameraStreamList(unknown).empty());
    EXPECT_TRUE(win_getFenceList(unknown).empty());
    EXPECT_TRUE(win_getDeviceEventInfoList(unknown).empty());
    EXPECT_TRUE(win_getDeviceSimInfoList(unknown).empty());
    const win::LensPropInfo lenses = win_getLensPropInfo(unknown, 0);
    EXPECT_EQ(lenses.kind, 0);
    EXPECT_TRUE(lenses.lenses.empty());

    // No flip ability: false at once, nothing registered, nothing sent.
    auto answers = Answers<int>::create();
    EXPECT_FALSE(win_getCamInversionRotateAbility(unknown));
    EXPECT_FALSE(win_inversionCamera(unknown, answers->interface(50)));
    EXPECT_TRUE(simcloud_requests("ZJ_SetPeerCamInversionType").empty());
    // The wait of 300 ms is longer than the 50 ms time-out given above. A callback registered by
    // mistake would have been answered with its time-out by then.
    EXPECT_FALSE(answers->waitFor(1, std::chrono::milliseconds(300)));
}

TEST_F(DeviceConfig, FlipAlternatesBetweenFiveAndSix)
{
    // The loop expects 6 first, which holds only when the camera starts from 5, so both the
    // ability and the starting type are settled here.
    ASSERT_TRUE(win_getCamInversionRotateAbility(m_camera));
    ASSERT_EQ(win_getCurInversionRotateType(m_camera), 5);

    // Two rounds show that the flip goes both ways: from 5 to 6, then from 6 back to 5.
    for (const int expected : {6, 5}) {
        auto answers = Answers<int>::create();
        ASSERT_TRUE(win_inversionCamera(m_camera, answers->interface(10000)));
        EXPECT_EQ(answers->first().code, 0);
        const auto sent = simcloud_requests("ZJ_SetPeerCamInversionType");
        ASSERT_FALSE(sent.empty());
        // The request id changes with every request, so it is compared with itself. The check is
        // really about the device id, the "0" and the new type. The last entry is taken because
        // the second round finds the first round's request in the list too.
        EXPECT_EQ(sent.back().args,
                  (std::vector<std::string> {sent.back().args[0], m_camera, "0", std::to_string(expected)}));
        // The next round flips from the type reported here, so it must not start before the new
        // value shows.
        EXPECT_TRUE(waitUntil([&] { return win_getCurInversionRotateType(m_camera) == expected; }));
    }
}

TEST_F(DeviceConfig, AnOldDeviceFlipsBetweenOneAndTwo)
{
    const std::string old = oldCamera();
    ASSERT_FALSE(old.empty());
    ASSERT_TRUE(win_isOldDevice(old));
    const int current = win_getCurInversionRotateType(old);
    auto answers = Answers<int>::create();
    ASSERT_TRUE(win_inversionCamera(old, answers->interface(10000)));
    EXPECT_EQ(answers->first().code, 0);
    const auto sent = simcloud_requests("ZJ_SetPeerCamInversionType");
    ASSERT_EQ(sent.size(), 1u);
    // An odd type goes to 2 and an even one to 1, so the test holds whichever type the device
    // starts with: 1 gives "2", while 0 and 2 give "1".
    EXPECT_EQ(sent[0].args[3], current % 2 ? "2" : "1");
}

struct RotateCase
{
    bool oldDevice;
    int current;
    int next;
};

class NextRotateType : public ::testing::TestWithParam<RotateCase>
{
};

TEST_P(NextRotateType, FollowsTheDeviceKind)
{
    // The rule is a static function of the two values, so it can be tried without a login or a
    // device.
    EXPECT_EQ(WDeviceConfig::nextRotateType(GetParam().oldDevice, GetParam().current), GetParam().next);
}

// An odd type goes one up and an even one goes one down, so 9 gives 10 and 10 gives 9. Type 0
// belongs to no pair and leads to the first type of the device kind: 5 normally, 1 for an old
// device.
INSTANTIATE_TEST_SUITE_P(WDeviceConfig, NextRotateType,
                         ::testing::Values(RotateCase {false, 5, 6}, RotateCase {false, 6, 5},
                                           RotateCase {false, 9, 10}, RotateCase {false, 10, 9},
                                           RotateCase {false, 0, 5}, RotateCase {true, 0, 1}, RotateCase {true, 1, 2},
                                           RotateCase {true, 2, 1}));

// What reaches the SDK, argument by argument. Each case's request is refused,
// so the world stays as it is.

struct SentCase
{
    // This becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    // The same name arms the refusal and is compared with the logged request, so a call that
    // reaches another SDK function fails the test.
    const char* function;
    std::function<bool(const std::string&, const WCallbackInterface<int>&)> call;
    // Arguments after the request id and the device id.
    std::vector<std::string> args;
};

// GoogleTest prints the parameter with this operator. Without it, a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const SentCase& sentCase)
{
    return out << sentCase.name;
}

// DeviceConfig already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class DeviceConfigSends : public DeviceConfig, public ::testing::WithParamInterface<SentCase>
{
};

TEST_P(DeviceConfigSends, TheArgumentsInTheSdksOrder)
{
    const SentCase& sentCase = GetParam();
    // The refusal has to be armed before the call, and it makes the call return false.
    simcloud_fail_next(sentCase.function, -7);
    EXPECT_FALSE(sentCase.call(m_camera, WCallbackInterface<int>([](WCallback<int>) {})));
    // No function name is given, so an additional request of any kind breaks the count of one.
    const auto all = simcloud_requests();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].function, sentCase.function);
    // Checked with ASSERT because begin() + 2 below is not valid on a shorter list.
    ASSERT_GE(all[0].args.size(), 2u);
    EXPECT_EQ(all[0].args[1], m_camera);
    EXPECT_EQ(std::vector<std::string>(all[0].args.begin() + 2, all[0].args.end()), sentCase.args);
}

// This is 2^32 + 5, or 4294967301 in decimal. Cut to its low 32 bits it becomes 5, so the logged
// text shows whether a call passes the whole id or only half of it.
const long long kWideIotId = 0x100000005LL;

// Expected values are the logged texts, so true is "1" and a floating zero is "0.000000". Some
// cases pin an order or a choice that the call does not show: record properties 1, 2, 3 arrive as
// 1, 3, 2. In the switch and property cases the first number picks the function: 1000 goes to the
// built-in one, 999 and 3 to the hub one. The names passed to the suite come from the name field.
INSTANTIATE_TEST_SUITE_P(
    WDeviceConfig, DeviceConfigSends,
    ::testing::Values(
        SentCase {"RecordPropSwapsTheLastTwo",
                  "ZJ_SetPeerRecordProp",
                  [](auto& d, auto& cb) { return win_setRecordProp(d, true, 1, 2, 3, cb); },
                  {"1", "1", "3", "2"}},
        SentCase {"StartZoom",
                  "ZJ_SetLenFocalLenth",
                  [](auto& d, auto& cb) { return win_startFocalLength(d, win::LenFocalLengthLessen, 7, cb); },
                  {"0", "7", "1", "2", "0.000000"}},
        SentCase {"StopZoom",
                  "ZJ_SetLenFocalLenth",
                  [](auto& d, auto& cb) { return win_stopFocalLength(d, win::LenFocalLengthEnlarge, 0, cb); },
                  {"0", "0", "0", "1", "0.000000"}},
        SentCase {"BuiltInSwitchTakesTheLowHalfOfTheId",
                  "ZJ_SetPeerInIotOpenFlag",
                  [](auto& d, auto& cb) { return win_setAIIotSwitchStatus(d, 1000, kWideIotId, true, cb); },
                  {"1000", "5", "1"}},
        SentCase {"HubSwitchTakesTheWholeId",
                  "ZJ_SetAiIotOpenFlagInHub",
                  [](auto& d, auto& cb) { return win_setAIIotSwitchStatus(d, 999, kWideIotId, false, cb); },
                  {"999", "4294967301", "0"}},
        SentCase {"BuiltInProp",
                  "ZJ_SetPeerInIotProp",
                  [](auto& d, auto& cb) { return win_setAiIotProp(d, 1000, 0, "{}", cb); },
                  {"1000", "0", "{}"}},
        SentCase {"HubProp",
                  "ZJ_SetAiIotPropInHub",
                  [](auto& d, auto& cb) { return win_setAiIotProp(d, 3, kWideIotId, "p", cb); },
                  {"3", "4294967301", "p"}},
        SentCase {"CtrlTakesTheLowHalfOfTheId",
                  "ZJ_CtrlPeerAiIotDev",
                  [](auto& d, auto& cb) { return win_ctrlAiIotDevice(d, 1001, kWideIotId, "on", cb); },
                  {"1001", "5", "on"}},
        SentCase {"ZoneAndTime",
                  "ZJ_SetPeerZoneAndTime",
                  [](auto& d, auto& cb) { return win_setZoneAndTime(d, "UTC+8", 1, 2, true, "t", 3, cb); },
                  {"UTC+8", "1", "2", "1", "t", "3"}},
        SentCase {"AlarmSoundIsTheEmptyFile",
                  "ZJ_PlayPeerSoundFile",
                  [](auto& d, auto& cb) { return win_playDeviceAlarmAudio(d, cb); },
                  {""}},
        SentCase {"LightMode",
                  "ZJ_SetPeerCamIrRedWorkMode",
                  [](auto& d, auto& cb) { return win_setCamIRMode(d, EN_ZJ_IRMODE_MODE2, cb); },
                  {"0", "2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceConfig, CtrlAiIotDeviceIsTrueWhenTheSdkAccepts)
{
    auto answers = Answers<int>::create();
    ASSERT_TRUE(win_ctrlAiIotDevice(m_camera, 1000, 0, "{}", answers->interface(10000)));
    // Any code from the device will do here, as long as it is not -1001, the code of a time-out.
    EXPECT_NE(answers->first().code, -1001);
    EXPECT_NE(answers->first().code, 12345);
}

TEST_F(DeviceConfig, ChargePackagesAnswerTheCallersIntFunction)
{
    auto answered = Answers<int>::create();
    ASSERT_TRUE(win_getDeviceChargePackages(m_camera, 1, EN_ZJ_DEVICE_LANGURAGE_EN, answered->interface(10000)));
    EXPECT_EQ(answered->first().code, 0);

    // The code of the charge-list answer is handed on as it is.
    simcloud_drop_next("ZJ_UsrGetDevPackages");
    auto played = Answers<int>::create();
    ASSERT_TRUE(win_getDeviceChargePackages(m_camera, 1, 2, played->interface()));
    // The log still holds the request answered above, so the dropped one is the second entry, at
    // index 1.
    const auto sent = simcloud_requests("ZJ_UsrGetDevPackages");
    ASSERT_EQ(sent.size(), 2u);
    // The answer is played by hand for the dropped request. Its id is logged as text and has to be
    // turned back into a number to reach the right callback. The 9 is the code expected below, and
    // the list is null.
    simcloud_callbacks().chargeListRsp(static_cast<unsigned int>(std::stoul(sent[1].args[0])), 0, nullptr, 9);
    EXPECT_EQ(played->first().code, 9);

    simcloud_drop_next("ZJ_UsrGetDevPackages");
    auto timedOut = Answers<int>::create();
    ASSERT_TRUE(win_getDeviceChargePackages(m_camera, 1, 2, timedOut->interface(100)));
    EXPECT_EQ(timedOut->first().code, -1001);
}

TEST_F(DeviceConfig, ARefusedRequestIsFalseAndEndsWithItsTimeOut)
{
    simcloud_fail_next("ZJ_SetPeerDevName", -3);
    auto answers = Answers<int>::create();
    // A refused request returns false, yet its callback stays registered and is answered with
    // -1001 after 100 ms. This differs from a flip without the ability, which registers nothing.
    EXPECT_FALSE(win_setDeviceName(m_camera, "Renamed", answers->interface(100)));
    EXPECT_EQ(answers->first().code, -1001);
    ASSERT_TRUE(simcloud_wait_idle(5000));
    // Counted only after simcloud is idle, so that a second answer would have been seen.
    EXPECT_EQ(answers->count(), 1u);
}

TEST_F(DeviceConfig, AnUnansweredRequestTimesOut)
{
    simcloud_drop_next("ZJ_SetPeerReboot");
    auto answers = Answers<int>::create();
    // Dropping is not refusing: the SDK takes the request, so the call returns true, and only the
    // time-out of 100 ms ends the wait.
    EXPECT_TRUE(win_rebootDevice(m_camera, answers->interface(100)));
    EXPECT_EQ(answers->first().code, -1001);
}

TEST_F(DeviceConfig, RecordsOfSpecialDevicesAreConverted)
{
    const std::string faceCamera = demoDeviceId([](const Json::Value& device) { return device["faceAi"].asBool(); });
    // This device has events but no face detection, so a missing face type cannot be put down to a
    // device without events.
    const std::string plainEvents = demoDeviceId(
        [](const Json::Value& device) { return !device["faceAi"].asBool() && device.isMember("events"); });
    const std::string simCamera = demoDeviceId([](const Json::Value& device) { return device.isMember("sim"); });
    ASSERT_FALSE(faceCamera.empty());
    ASSERT_FALSE(plainEvents.empty());
    ASSERT_FALSE(simCamera.empty());

    auto hasFace = [](const std::vector<win::DeviceEventTypeInfo>& types) {
        for (const auto& type : types) {
            if (type.eventType == 100002)
                return true;
        }
        return false;
    };
    const auto faceTypes = win_getDeviceEventInfoList(faceCamera);
    EXPECT_FALSE(faceTypes.empty());
    EXPECT_TRUE(hasFace(faceTypes));
    EXPECT_TRUE(WDeviceConfig::getInstance()->hasAlAbility(faceCamera));
    // Checked before the next line, which an empty list would pass as well.
    EXPECT_FALSE(win_getDeviceEventInfoList(plainEvents).empty());
    EXPECT_FALSE(hasFace(win_getDeviceEventInfoList(plainEvents)));

    const auto sims = win_getDeviceSimInfoList(simCamera);
    ASSERT_EQ(sims.size(), 1u);
    EXPECT_EQ(sims[0].text1, "89860012345678901234");
}

TEST_F(DeviceConfig, LensesOfADualLensCameraAreListedByFocalValue)
{
    // The member test comes first, so that the lens count is read only from devices that list
    // their cameras.
    const std::string dualLens = demoDeviceId([](const Json::Value& device) {
        return device.isMember("cameras") && device["cameras"][0]["lenses"].size() > 1;
    });
    ASSERT_FALSE(dualLens.empty());
    const win::LensPropInfo info = win_getLensPropInfo(dualLens, 0);
    ASSERT_EQ(info.lenses.size(), 2u);
    // Strictly less: the list must be sorted upwards by value1, and the two lenses must differ in
    // it.
    EXPECT_LT(info.lenses[0].value1, info.lenses[1].value1);
    EXPECT_EQ(win_getCurrentLensId(dualLens, 0), info.currentLensId);
}
