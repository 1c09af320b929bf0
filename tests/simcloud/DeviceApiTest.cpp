// Device records, configuration setters, wake-up, PTZ, card and package
// answers, through the SDK calls and the control header.

#include "WorldFixture.h"

#include <ostream>

#include <cstring>
#include <atomic>
#include <set>
#include <thread>

namespace {

using namespace simcloud_test;

// Starts each test with the owner account logged in, since the getters return null and the setters
// are refused without a login.
class Devices : public WorldFixture {
protected:
    void SetUp() override {
        // The base set-up comes first so that the login happens in the world it prepares.
        WorldFixture::SetUp();
        loginOwner();
    }

    // Filters the recorded deliveries down to configuration-change notices for one device. The id
    // is captured by value, so the predicate does not depend on the caller's string.
    std::vector<Delivery> cfgPushesFor(const std::string& device) {
        return Recorder::instance().matching(
            [device](const Delivery& d) { return d.kind == "cfg" && d.text == device; });
    }
};

// Compares SDK records with the demo world's content. Several later tests start from the values
// pinned here, such as the device name and the three presets.
TEST_F(Devices, RecordsCarryWhatTheWorldSays) {
    stru_ZJ_DEVICE_INFO* dev = ZJ_GetDevInfo(kPlainCam);
    ASSERT_NE(dev, nullptr);
    EXPECT_STREQ(dev->acDeviceName, "Front Door");
    EXPECT_STREQ(dev->acGroupId, "grp-0000001");
    EXPECT_EQ(dev->uiSdkVersion, 0x3060001u);
    EXPECT_EQ(dev->iPowerMode, 0);
    EXPECT_EQ(dev->iHasSim, 0);
    EXPECT_NE(ZJ_GetAiInfo(kPlainCam)->iFaceAbility, 0);

    EXPECT_NE(ZJ_GetDevInfo(kSleepyCam)->iPowerMode, 0);

    stru_ZJ_DEVICE_INFO* sim = ZJ_GetDevInfo(k4GCam);
    ASSERT_NE(sim, nullptr);
    EXPECT_NE(sim->iHasSim, 0);
    // The count is checked before the walk, so a failure tells a missing card from a wrong card
    // number.
    ASSERT_EQ(sim->stSimList.uiCount, 1u);
    stru_COS_LIST_ITERATOR it{};
    auto* node = static_cast<stru_ZJ_SIM_NODE*>(Cos_ListLoopHead(&sim->stSimList, &it));
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->acIccid, "89860012345678901234");

    // The two-lens camera lists both lenses, the current one first.
    ASSERT_EQ(ZJ_GetCameraCnt(kTwoLensCam), 1);
    // Two lenses belong to one camera: the count above is 1 and index 1 gives null below. A device
    // with two real cameras, such as WDP0000026, reports 2 instead.
    stru_ZJ_CAMERA_INFO* cam = ZJ_GetCameraInfo(kTwoLensCam, 0);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->iStreamCount, 2);
    EXPECT_EQ(cam->stSensors.stLensList.uiCount, 2u);
    EXPECT_EQ(cam->stSensors.usCurLensId, 0);
    EXPECT_EQ(cam->stStreamList.uiCount, 2u);
    EXPECT_EQ(ZJ_GetCameraInfo(kTwoLensCam, 1), nullptr);
    EXPECT_EQ(ZJ_GetCameraCnt("WDP0000026"), 2);

    stru_ZJ_PTZ_PRESET_INFO* presets = ZJ_GetPtzPresetInfo(kPtzCam);
    ASSERT_NE(presets, nullptr);
    EXPECT_NE(presets->iSupport, 0);
    EXPECT_EQ(presets->stPresetList.uiCount, 3u);
    // A device without presets still has a record; support is told by iSupport, not by a null
    // pointer.
    EXPECT_EQ(ZJ_GetPtzPresetInfo(kPlainCam)->iSupport, 0);
    EXPECT_NE(ZJ_GetInnerIotInfo(kPtzCam)->iPtzAbility, 0);

    // The built-in detection settings are a JSON document of type 1000.
    stru_ZJ_INNER_IOT_INFO* iot = ZJ_GetInnerIotInfo(kPlainCam);
    ASSERT_NE(iot, nullptr);
    stru_COS_LIST_ITERATOR iotIt{};
    auto* prop = static_cast<stru_ZJ_IOT_PROP_NODE*>(Cos_ListLoopHead(&iot->stIotPropList, &iotIt));
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->uiIotType, 1000u);
    ASSERT_NE(prop->pcProp, nullptr);
    EXPECT_EQ(prop->pcProp[0], '{');
}

TEST_F(Devices, EventTypesCarryNames) {
    stru_COS_LIST* list = ZJ_GetAlgorithmEvents(kPlainCam);
    ASSERT_NE(list, nullptr);
    // Collecting the types in a set makes the comparison independent of the order in which the SDK
    // lists them.
    std::set<int> types;
    stru_COS_LIST_ITERATOR it{};
    for (auto* n = static_cast<stru_ZJ_EVENT_TYPE_NODE*>(Cos_ListLoopHead(list, &it)); n != nullptr;
         n = static_cast<stru_ZJ_EVENT_TYPE_NODE*>(Cos_ListLoopNext(list, &it))) {
        EXPECT_NE(n->iOpenFlag, 0);
        ASSERT_NE(n->pcName, nullptr);
        EXPECT_GT(std::strlen(n->pcName), 0u);
        types.insert(n->iEventType);
    }
    EXPECT_EQ(types, (std::set<int>{100000, 100001, 100002}));
}

// The unshared camera exists in the world, as the control header shows at the end, yet to this
// account it looks the same as an unknown id.
TEST_F(Devices, OnlyDevicesOfTheAccountAreSeen) {
    EXPECT_NE(ZJ_GetDevInfo(kSharedCam), nullptr);
    EXPECT_EQ(ZJ_GetDevInfo(kUnsharedCam), nullptr);
    EXPECT_EQ(ZJ_GetDevInfo("no-such-device"), nullptr);
    EXPECT_EQ(ZJ_GetDevInfo(nullptr), nullptr);
    EXPECT_EQ(ZJ_GetCameraCnt(kUnsharedCam), 0);
    // The refusal is the return value itself; a refused request must not be followed by an answer
    // as well.
    EXPECT_NE(ZJ_SetPeerDevName(static_cast<unsigned>(ZJ_GetOneReqId()), kUnsharedCam, "Mine now"), 0);
    // Waiting for idle comes before checking that nothing was delivered, as a late answer could
    // otherwise slip past the check.
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_TRUE(Recorder::instance().all().empty());
    EXPECT_EQ(simcloud_device_state(kUnsharedCam).name, "Viewer Bedroom");
}

// Getters hand out pointers to snapshots. A change produces a new record, and a caller keeps
// seeing the old values until it asks again.
TEST_F(Devices, ARecordHeldBeforeAChangeStaysReadable) {
    stru_ZJ_DEVICE_INFO* before = ZJ_GetDevInfo(kPlainCam);
    stru_ZJ_CAMERA_INFO* cameraBefore = ZJ_GetCameraInfo(kPlainCam, 0);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(cameraBefore, nullptr);
    // Copied before the change, because reading it through the pointer afterwards would compare
    // the field with itself.
    const int rotateBefore = cameraBefore->iRotateType;

    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetPeerDevName(id, kPlainCam, "Front Door (new)"); }), 0);
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetPeerCamInversionType(id, kPlainCam, 0, 6); }), 0);

    stru_ZJ_DEVICE_INFO* after = ZJ_GetDevInfo(kPlainCam);
    ASSERT_NE(after, nullptr);
    // The pointer must differ, not just the text: an equal pointer would mean the held record had
    // been rewritten.
    EXPECT_NE(after, before);
    EXPECT_STREQ(after->acDeviceName, "Front Door (new)");
    EXPECT_EQ(ZJ_GetCameraInfo(kPlainCam, 0)->iRotateType, 6);
    // Never rewritten in place, never freed under the reader.
    EXPECT_STREQ(before->acDeviceName, "Front Door");
    EXPECT_EQ(cameraBefore->iRotateType, rotateBefore);
    // No change, no new snapshot.
    EXPECT_EQ(ZJ_GetDevInfo(kPlainCam), after);
}

// One setter call with its expected outcome. An answer of 0 does not imply a notice: setting the
// value a device already has succeeds silently.
struct SetterCase {
    const char* name;
    const char* device;
    // Receives the request id to use, so the answer can be matched to this call.
    std::function<int(unsigned)> send;
    int result;    // of the common answer
    int cfgItem;   // of the config-change notice; -1 when none may come
};

void PrintTo(const SetterCase& c, std::ostream* os) {
    *os << c.name;
}

class Setter : public Devices, public ::testing::WithParamInterface<SetterCase> {};

// Runs one case from sending to the last delivery and checks the answer, the number of notices and
// their order.
TEST_P(Setter, AnswersAndPushesConfigChangeOnlyWhenSomethingChanged) {
    const SetterCase& c = GetParam();
    EXPECT_EQ(answerOf(c.send), c.result);
    // The answer alone is not the end: a notice may still be on its way, and the cases that expect
    // none need this wait most.
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    const std::vector<Delivery> pushes = cfgPushesFor(c.device);
    if (c.cfgItem < 0) {
        EXPECT_TRUE(pushes.empty());
    } else {
        // Must be an assertion that stops the test, because the next line indexes the first
        // element.
        ASSERT_EQ(pushes.size(), 1u);
        EXPECT_EQ(pushes[0].a, c.cfgItem);
        // The push follows the answer.
        const std::vector<Delivery> all = Recorder::instance().all();
        // With one answer and one notice, the order is proved by the answer being the first
        // delivery.
        EXPECT_EQ(all.front().kind, "common");
    }
}

// The open and sensitivity values differ in form from nothing the SDK parses here: the text is
// compared whole after a reload, so it has to be stored unchanged.
const char* const kDetection = "{\"MotionDetection\":{\"Open\":0,\"Sensitivity\":3}}";

// The failing cases show how the codes are used: 3001 for an offline device, 3002 for a sleeping
// one, 3003 for a feature the device lacks and 3004 for a value it does not accept. Limits are
// tested from both sides, such as light mode 2 against 3 and volume 20 against 101. Flip 2 is
// valid only on the old device in this table. Renaming an offline camera succeeds although its
// light mode cannot be set.
INSTANTIATE_TEST_SUITE_P(
    Config, Setter,
    ::testing::Values(
        SetterCase{"Rename", kPlainCam, [](unsigned id) { return ZJ_SetPeerDevName(id, kPlainCam, "Porch"); }, 0,
                   EN_ZJ_DEVCFG_ITEM_NAME},
        SetterCase{"RenameToTheSameName", kPlainCam,
                   [](unsigned id) { return ZJ_SetPeerDevName(id, kPlainCam, "Front Door"); }, 0, -1},
        SetterCase{"LightMode", kPlainCam, [](unsigned id) { return ZJ_SetPeerCamIrRedWorkMode(id, kPlainCam, 0, 2); },
                   0, EN_ZJ_DEVCFG_ITEM_CAMERA},
        SetterCase{"LightModeOutOfRange", kPlainCam,
                   [](unsigned id) { return ZJ_SetPeerCamIrRedWorkMode(id, kPlainCam, 0, 3); }, 3004, -1},
        SetterCase{"Flip", kPlainCam, [](unsigned id) { return ZJ_SetPeerCamInversionType(id, kPlainCam, 0, 6); }, 0,
                   EN_ZJ_DEVCFG_ITEM_CAMERA},
        SetterCase{"OldFlipOnNewDevice", kPlainCam,
                   [](unsigned id) { return ZJ_SetPeerCamInversionType(id, kPlainCam, 0, 2); }, 3004, -1},
        SetterCase{"OldDeviceFlip", kOldCam, [](unsigned id) { return ZJ_SetPeerCamInversionType(id, kOldCam, 0, 2); },
                   0, EN_ZJ_DEVCFG_ITEM_CAMERA},
        SetterCase{"DetectionDocument", kPlainCam,
                   [](unsigned id) { return ZJ_SetPeerInIotProp(id, kPlainCam, 1000, 0, kDetection); }, 0,
                   EN_ZJ_DEVCFG_ITEM_IOT},
        SetterCase{"DetectionDocumentNotJson", kPlainCam,
                   [](unsigned id) { return ZJ_SetPeerInIotProp(id, kPlainCam, 1000, 0, "{\"Open\":"); }, 3004, -1},
        SetterCase{"SwitchLens", kTwoLensCam, [](unsigned id) { return ZJ_SwitchPeerCamLen(id, kTwoLensCam, 1); }, 0,
                   EN_ZJ_DEVCFG_ITEM_CAMERA},
        SetterCase{"SwitchLensWithoutLenses", kPlainCam,
                   [](unsigned id) { return ZJ_SwitchPeerCamLen(id, kPlainCam, 1); }, 3003, -1},
        SetterCase{"Volume", kPlainCam, [](unsigned id) { return ZJ_SetDevVolume(id, kPlainCam, 20); }, 0,
                   EN_ZJ_DEVCFG_ITEM_ALL},
        SetterCase{"VolumeOutOfRange", kPlainCam, [](unsigned id) { return ZJ_SetDevVolume(id, kPlainCam, 101); },
                   3004, -1},
        SetterCase{"OfflineDevice", kOfflineCam,
                   [](unsigned id) { return ZJ_SetPeerCamIrRedWorkMode(id, kOfflineCam, 0, 1); }, 3001, -1},
        SetterCase{"SleepingDevice", kSleepyCam,
                   [](unsigned id) { return ZJ_SetPeerCamIrRedWorkMode(id, kSleepyCam, 0, 1); }, 3002, -1},
        SetterCase{"RenameOfflineDevice", kOfflineCam,
                   [](unsigned id) { return ZJ_SetPeerDevName(id, kOfflineCam, "Kitchen 2"); }, 0,
                   EN_ZJ_DEVCFG_ITEM_NAME},
        SetterCase{"AddPreset", kPtzCam,
                   [](unsigned id) { return ZJ_AddPeerPtzPresetPoint(id, kPtzCam, 7, "Bins", ""); }, 0,
                   EN_ZJ_DEVCFG_ITEM_PTZ},
        SetterCase{"DeleteMissingPreset", kPtzCam,
                   [](unsigned id) { return ZJ_DeletePeerPtzPresetPoint(id, kPtzCam, 42); }, 3004, -1},
        SetterCase{"PtzOnFixedCamera", kPlainCam,
                   [](unsigned id) { return ZJ_StartPeerPtz(id, kPlainCam, EN_ZJ_PTZ_CONTROL_TYPE_UP, 360, 5); },
                   3003, -1},
        SetterCase{"AcceptedWithoutChange", kPlainCam,
                   [](unsigned id) { return ZJ_SetLenFocalLenth(id, kPlainCam, 0, 0, 1, 1, 0.0); }, 0, -1}),
    [](const ::testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

// These calls fail at once through the return value, unlike an out-of-range volume, which is
// accepted for sending and refused in the answer.
TEST_F(Devices, SetterArgumentsThatCannotBeUsedAreRefused) {
    // One id can serve all the calls, since none of them leads to an answer that would need
    // matching.
    const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
    EXPECT_NE(ZJ_SetPeerDevName(id, kPlainCam, ""), 0);
    EXPECT_NE(ZJ_SetPeerDevName(id, kPlainCam, nullptr), 0);
    // A name of 256 characters is too long. The temporary string lives until the call has
    // returned, so the pointer stays valid.
    EXPECT_NE(ZJ_SetPeerDevName(id, kPlainCam, std::string(256, 'n').c_str()), 0);
    EXPECT_NE(ZJ_SetPeerDevName(id, nullptr, "name"), 0);
    EXPECT_NE(ZJ_SetAudioParam(id, kPlainCam, nullptr), 0);
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_TRUE(Recorder::instance().all().empty());
    EXPECT_EQ(simcloud_device_state(kPlainCam).name, "Front Door");
}

// A return value of 0 means only that the request was taken. Here the answer never comes, so a
// caller that needs certainty has to wait with a time limit.
TEST_F(Devices, DroppedSetterChangesNothing) {
    simcloud_drop_next("ZJ_SetPeerDevName");
    EXPECT_EQ(ZJ_SetPeerDevName(static_cast<unsigned>(ZJ_GetOneReqId()), kPlainCam, "Lost"), 0);
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_TRUE(Recorder::instance().all().empty());
    EXPECT_EQ(simcloud_device_state(kPlainCam).name, "Front Door");
}

// Covers three kinds of stored change on three devices: a name, a detection document and a preset.
TEST_F(Devices, ConfigurationPersistsAcrossAReload) {
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetPeerDevName(id, kSharedCam, "Porch of the viewer"); }), 0);
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetPeerInIotProp(id, kPlainCam, 1000, 0, kDetection); }), 0);
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_AddPeerPtzPresetPoint(id, kPtzCam, 7, "Bins", ""); }), 0);

    // Loading the world again would bring back the original values if the changes lived only in
    // memory.
    simcloud_load_demo_world();
    EXPECT_EQ(simcloud_device_state(kSharedCam).name, "Porch of the viewer");
    EXPECT_EQ(simcloud_device_state(kPlainCam).detectionDoc, kDetection);
    // Three presets come with the world and one was added, which makes 4.
    EXPECT_EQ(simcloud_device_state(kPtzCam).presetCount, 4);
    // Untouched devices follow the world file.
    EXPECT_EQ(simcloud_device_state(kOldCam).name, "Old Hallway Cam");
}

TEST_F(Devices, WakingASleepingDevicePushesItsStatus) {
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetLowPowerDevAwake(id, kSleepyCam); }), 0);
    Delivery status;
    // The status notice is awaited separately from the answer, because the answer only confirms
    // the wake-up request.
    ASSERT_TRUE(Recorder::instance().waitFor(
        [](const Delivery& d) { return d.kind == "status" && d.text == kSleepyCam; }, &status));
    // Either status counts as awake; the next check then requires the world to report the same one
    // as the notice.
    EXPECT_TRUE(status.a == EN_ZJ_DEVICE_STATUS_ONLINE || status.a == EN_ZJ_DEVICE_STATUS_AWAKE);
    EXPECT_EQ(simcloud_device_state(kSleepyCam).status, status.a);
    // Awake, it takes configuration.
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetPeerCamIrRedWorkMode(id, kSleepyCam, 0, 1); }), 0);
}

TEST_F(Devices, WakingAnOfflineDeviceFails) {
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetLowPowerDevAwake(id, kOfflineCam); }), 3001);
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    // A failed wake-up must not announce a status, so this is checked only once the cloud is idle.
    EXPECT_TRUE(Recorder::instance().matching(kindIs("status")).empty());
}

TEST_F(Devices, StatusSetFromTheControlHeaderIsPushed) {
    ASSERT_TRUE(simcloud_set_device_offline(kPlainCam));
    ASSERT_TRUE(simcloud_set_device_sleeping(kSleepyCam));
    // An unknown id is reported by the return value and adds no notice, which is why exactly two
    // are expected below.
    EXPECT_FALSE(simcloud_set_device_online("no-such-device"));
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    const std::vector<Delivery> pushes = Recorder::instance().matching(kindIs("status"));
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0].text, kPlainCam);
    EXPECT_EQ(pushes[0].a, EN_ZJ_DEVICE_STATUS_OFFLINE);
    EXPECT_EQ(simcloud_device_state(kPlainCam).status, EN_ZJ_DEVICE_STATUS_OFFLINE);
    // The forced status also governs requests: the volume call is still answered, but with the
    // offline code.
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetDevVolume(id, kPlainCam, 10); }), 3001);
}

// The old device starts at 1 and accepts 2, while 5, which a newer camera takes, is answered with
// 3004.
TEST_F(Devices, OldDeviceFlipsBetweenOneAndTwo) {
    EXPECT_NE(ZJ_CheckBoolOldDevice(kOldCam), 0);
    EXPECT_EQ(ZJ_CheckBoolOldDevice(kPlainCam), 0);
    EXPECT_EQ(ZJ_GetCameraInfo(kOldCam, 0)->iRotateType, 1);
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetPeerCamInversionType(id, kOldCam, 0, 2); }), 0);
    EXPECT_EQ(ZJ_GetCameraInfo(kOldCam, 0)->iRotateType, 2);
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetPeerCamInversionType(id, kOldCam, 0, 5); }), 3004);
}

TEST_F(Devices, NetworkInformationAndPackagesOfThe4GCamera) {
    // Sends a query and returns its own answer. Matching the request id is essential, as the
    // recorder still holds the answers to earlier queries of the same kind.
    auto net = [&](const char* device) {
        const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
        EXPECT_EQ(ZJ_GetPeerCurNetInfo(id, device), 0);
        Delivery answer;
        EXPECT_TRUE(Recorder::instance().waitFor(
            [id](const Delivery& d) { return d.kind == "net" && d.id == id; }, &answer));
        return answer;
    };
    Delivery sim = net(k4GCam);
    EXPECT_EQ(sim.a, 0);
    EXPECT_EQ(sim.b, EN_ZJ_NETWORK_TYPE_SIM);
    EXPECT_NE(net(kPlainCam).b, EN_ZJ_NETWORK_TYPE_SIM);
    // A failed query delivers an error code and no record, so the network type must be read only
    // when the result is 0.
    Delivery offline = net(kOfflineCam);
    EXPECT_NE(offline.a, 0);
    EXPECT_EQ(offline.b, -1);  // no record

    const unsigned id4g = static_cast<unsigned>(ZJ_GetOneReqId());
    ASSERT_EQ(ZJ_UsrGet4GCardPackages(id4g, k4GCam), 0);
    Delivery package;
    // Matching by kind is enough from here on, because each of these queries is sent once in the
    // test.
    ASSERT_TRUE(Recorder::instance().waitFor(kindIs("4g"), &package));
    EXPECT_EQ(package.a, 0);
    EXPECT_EQ(package.b, -1);  // unlimited
    EXPECT_EQ(package.text, "0/0/2027-06-30");

    const unsigned idCharge = static_cast<unsigned>(ZJ_GetOneReqId());
    ASSERT_EQ(ZJ_UsrGetDevPackages(idCharge, "WDP0000004", 1, EN_ZJ_DEVICE_LANGURAGE_EN), 0);
    Delivery charge;
    ASSERT_TRUE(Recorder::instance().waitFor(kindIs("charge"), &charge));
    EXPECT_EQ(charge.a, 0);
    EXPECT_EQ(charge.b, 1);
    EXPECT_EQ(charge.text, "2;");

    const unsigned idSms = static_cast<unsigned>(ZJ_GetOneReqId());
    ASSERT_EQ(ZJ_GetUsrSMSPackages(idSms), 0);
    Delivery sms;
    ASSERT_TRUE(Recorder::instance().waitFor(kindIs("sms"), &sms));
    EXPECT_EQ(sms.a, 20);
    EXPECT_EQ(sms.b, 17);
}

TEST_F(Devices, PtzStatusFollowsMovement) {
    // Asks through the SDK whether the camera moves; the id ties each reply to its own query, so
    // the second call cannot pick up the first reply.
    auto moving = [&]() {
        const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
        EXPECT_EQ(ZJ_GetPeerPtzStatus(id, kPtzCam), 0);
        Delivery answer;
        EXPECT_TRUE(Recorder::instance().waitFor(
            [id](const Delivery& d) { return d.kind == "ptz" && d.id == id; }, &answer));
        return answer.a != 0;
    };
    EXPECT_FALSE(moving());
    // The self-check sets the camera moving and is answered while the movement goes on, so the
    // stop call has something to end.
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetPtzSelfCheck(id, kPtzCam); }), 0);
    EXPECT_TRUE(simcloud_device_state(kPtzCam).ptzMoving);
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_StopPtzOption(id, kPtzCam); }), 0);
    EXPECT_FALSE(moving());
}

TEST_F(Devices, StorageCardInformationAndFormat) {
    // Fetches the card record of one device. In the answers below, a tells whether a card is
    // present and b is its state: 0 normally, 1 after a format request and 2 without a card.
    auto card = [&](const char* device) {
        const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
        EXPECT_EQ(ZJ_GetPeerTfCardInf(id, device), 0);
        Delivery answer;
        EXPECT_TRUE(Recorder::instance().waitFor(
            [id](const Delivery& d) { return d.kind == "tf" && d.id == id; }, &answer));
        return answer;
    };
    Delivery present = card(kPlainCam);
    EXPECT_EQ(present.a, 1);
    EXPECT_EQ(present.b, 0);
    Delivery none = card("WDP0000010");  // Hallway has no card
    EXPECT_EQ(none.a, 0);
    EXPECT_EQ(none.b, 2);

    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_FormatPeerTfCard(id, kPlainCam); }), 0);
    Delivery formatting = card(kPlainCam);
    EXPECT_EQ(formatting.b, 1);
    const std::string sizes = formatting.text;
    // The text holds two sizes joined by a slash. Cutting it there and comparing the halves, as in
    // 64/64, avoids fixing the card's size in the test.
    EXPECT_EQ(sizes.substr(0, sizes.find('/')), sizes.substr(sizes.find('/') + 1));  // all free
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_FormatPeerTfCard(id, "WDP0000010"); }), 3003);
}

// Uses no fixture, since that would log in. Logging out first makes the result independent of
// which test ran before.
TEST(DevicesLoggedOut, GettersAndRequestsNeedALogin) {
    ZJ_LogOut();
    EXPECT_EQ(ZJ_GetDevInfo(kPlainCam), nullptr);
    EXPECT_EQ(ZJ_GetCameraInfo(kPlainCam, 0), nullptr);
    EXPECT_EQ(ZJ_GetAlgorithmEvents(kPlainCam), nullptr);
    EXPECT_NE(ZJ_SetPeerDevName(static_cast<unsigned>(ZJ_GetOneReqId()), kPlainCam, "x"), 0);
}

// Guards the demo data itself, so that a change to the world cannot silently remove a kind of
// device that other tests or the program rely on.
TEST(DemoWorld, HasTheDevicesTheProgramNeeds) {
    simcloud_load_demo_world();
    const std::vector<std::string> ids = simcloud_device_ids();
    EXPECT_GE(ids.size(), 26u);
    int frame15 = 0;
    int frame25 = 0;
    std::set<int> audio;
    for (const std::string& id : ids) {
        SimcloudMediaProfile media;
        ASSERT_TRUE(simcloud_device_media(id, &media)) << id;
        EXPECT_GE(media.cameraCount, 1);
        EXPECT_FALSE(media.name.empty());
        // A comparison adds 1 when true, so each device raises at most one of the two counters.
        frame15 += media.frameRate == 15;
        frame25 += media.frameRate == 25;
        audio.insert(media.audioEncoding);
    }
    // The sum equals the number of devices only if each one runs at 15 or 25 frames; the next two
    // checks require both rates to occur.
    EXPECT_EQ(frame15 + frame25, static_cast<int>(ids.size()));
    EXPECT_GT(frame15, 0);
    EXPECT_GT(frame25, 0);
    // Set equality works both ways: both encodings must occur, and no other may.
    EXPECT_EQ(audio, (std::set<int>{2, 4}));
    SimcloudMediaProfile twin;
    ASSERT_TRUE(simcloud_device_media("WDP0000026", &twin));
    EXPECT_EQ(twin.cameraCount, 2);
    // For an unknown id the null output pointer does no harm, as the call just returns false.
    EXPECT_FALSE(simcloud_device_media("no-such-device", nullptr));
}

}  // namespace

namespace {

using namespace simcloud_test;

// Readers hold records without a lock while changes come in: the held
// record must stay intact (the sanitizer pass catches a freed one).
TEST_F(Devices, HeldRecordsSurviveConcurrentChanges) {
    constexpr int kChanges = 60;
    // Shared by both threads, so these have to be atomic; a plain flag would be a data race and
    // the reader might never see it change.
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done.load()) {
            stru_ZJ_DEVICE_INFO* dev = ZJ_GetDevInfo(kPlainCam);
            stru_ZJ_CAMERA_INFO* cam = ZJ_GetCameraInfo(kPlainCam, 0);
            // Tries again rather than failing, which keeps GoogleTest assertions out of the reader
            // thread.
            if (dev == nullptr || cam == nullptr) {
                continue;
            }
            const std::string first = dev->acDeviceName;
            const int rotate = cam->iRotateType;
            // Gives the writer a chance to run between the two reads. The second read goes through
            // the same pointers, so a record changed in place would show as a difference.
            std::this_thread::yield();
            if (first != dev->acDeviceName || rotate != cam->iRotateType) {
                ++torn;
            }
        }
    });
    for (int i = 0; i < kChanges; ++i) {
        const std::string name = "Front Door " + std::to_string(i);
        EXPECT_EQ(answerOf([&](unsigned id) { return ZJ_SetPeerDevName(id, kPlainCam, name.c_str()); }), 0);
        // Even rounds set 6 and odd rounds set 5, so each round brings a real change and with it a
        // new snapshot.
        EXPECT_EQ(answerOf([&](unsigned id) { return ZJ_SetPeerCamInversionType(id, kPlainCam, 0, i % 2 ? 5 : 6); }),
                  0);
    }
    // Must precede the join, since the reader loops until it sees the flag.
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    // The last round has index 59, so the final name is Front Door 59; the reader must not have
    // held back any change.
    EXPECT_STREQ(ZJ_GetDevInfo(kPlainCam)->acDeviceName, ("Front Door " + std::to_string(kChanges - 1)).c_str());
}

}  // namespace
