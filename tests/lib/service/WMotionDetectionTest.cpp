/*
 * Loads detection settings from a camera of the demo world, changes them, saves them and looks at
 * the document that arrives on the device. A test first stores the document it needs and waits
 * until the SDK's record shows it, since WMotionDetection takes its settings from there when it is
 * constructed. Setters then change the object in memory, and win_save sends the whole document.
 * The camera is shared, so tests whose result hangs on a document store their own. Texts that a
 * device would not keep are given straight to WMotionDetectionPrivate.
 */
#include "SdkSession.h"
#include "WDeviceConfig.h"
#include "WMotionDetectionPrivate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Detection settings loaded from and saved to a device of the demo world.

namespace {

// A plain camera of the demo account that no other test here changes.
std::string detectionCamera()
{
    return demoDeviceId([](const Json::Value& device) { return device["name"].asString() == "Shop Floor"; });
}

// The text of the device's type-1000 IoT entry, as the SDK record holds it.
std::string recordDocument(const std::string& deviceId)
{
    for (const stru_ZJ_IOT_PROP_NODE* node : WDeviceConfig::getInstance()->getIotAbilityPropList(deviceId)) {
        // The null check comes before the conversion because a std::string must not be built from
        // a null pointer.
        if (node->uiIotType == 1000 && node->pcProp)
            return node->pcProp;
    }
    return std::string();
}

// Stores a detection document on the device through the library and waits
// until the SDK's record holds it.
bool storeDocument(const std::string& deviceId, const std::string& document)
{
    auto answers = Answers<int>::create();
    // A false return means that the request was not accepted, so there is no answer to look at.
    if (!WDeviceConfig::getInstance()->setAIIotProp(deviceId, 1000, 0, document, answers->interface(10000)))
        return false;
    if (answers->first().code != 0)
        return false;
    // The answer's code alone is not enough. Settings are loaded from the record, and an object
    // constructed before the record has caught up would still see the previous document. The
    // comparison is byte for byte.
    return waitUntil([&] { return recordDocument(deviceId) == document; });
}

Json::Value parse(const std::string& text)
{
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // The result is not checked. A text that does not parse shows up later, when the expected
    // members are missing.
    reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    return root;
}

// jsoncpp's getMemberNames rejects strings, numbers and arrays. Here they give an empty list, so
// the comparison fails in the normal way instead of ending the test with an exception.
std::vector<std::string> memberNames(const Json::Value& object)
{
    return object.isObject() ? object.getMemberNames() : std::vector<std::string>();
}

// Builds an expected slot. The kind is passed as its number and cast, and members left out are 0
// or false, which is what a slot holds when the document does not give them.
win::AlarmProp alarm(int type, int sensitive, bool status, bool trace = false, int interval = 0, int maxCount = 0,
                     int activeTime = 0)
{
    win::AlarmProp prop;
    prop.type = static_cast<win::AlarmType>(type);
    prop.sensitive = sensitive;
    prop.status = status;
    prop.trace = trace;
    prop.interval = interval;
    prop.maxCount = maxCount;
    prop.activeTime = activeTime;
    return prop;
}

void expectAlarm(const win::AlarmProp& actual, const win::AlarmProp& expected, const char* slot)
{
    // Adds the slot's name to each failure below, as the same seven checks run for several slots
    // in one test.
    SCOPED_TRACE(slot);
    EXPECT_EQ(actual.type, expected.type);
    EXPECT_EQ(actual.sensitive, expected.sensitive);
    EXPECT_EQ(actual.status, expected.status);
    EXPECT_EQ(actual.trace, expected.trace);
    EXPECT_EQ(actual.interval, expected.interval);
    EXPECT_EQ(actual.maxCount, expected.maxCount);
    EXPECT_EQ(actual.activeTime, expected.activeTime);
}

class MotionDetection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SdkSession::instance().loginDemo());
        // Every test starts from a reset simcloud. The exact request count in the last test must
        // not take in requests of the tests before it.
        simcloud_reset();
        m_camera = detectionCamera();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use m_camera
        // without checking it again.
        ASSERT_FALSE(m_camera.empty());
    }

    std::string m_camera;
};

// A device document and what the motion, human and face slots hold after
// loading it.
struct DocumentCase
{
    const char* name;
    const char* document;
    win::AlarmProp motion;
    win::AlarmProp human;
    win::AlarmProp face;
};

void PrintTo(const DocumentCase& c, std::ostream* os)
{
    *os << c.name;
}

class DeviceDocument : public MotionDetection, public ::testing::WithParamInterface<DocumentCase>
{
};

// A slot that was not read: kind 0 and all values at zero. The kind sets it apart from a slot that
// the document names but leaves empty.
const win::AlarmProp kUnread = alarm(0, 0, false);

} // namespace

TEST_P(DeviceDocument, LoadsWithoutThrowing)
{
    const DocumentCase& c = GetParam();
    ASSERT_TRUE(storeDocument(m_camera, c.document));

    std::unique_ptr<WMotionDetection> detection;
    // Constructing the object loads the document. The pointer lets this happen inside the macro
    // while the object stays alive for the checks after it.
    ASSERT_NO_THROW(detection.reset(new WMotionDetection(m_camera)));
    expectAlarm(detection->win_getAlarm(win::AlarmMotion), c.motion, "Motion");
    expectAlarm(detection->win_getAlarm(win::AlarmHuman), c.human, "Human");
    expectAlarm(detection->win_getAlarm(win::AlarmFace), c.face, "Face");
    // No document in the table has a Car member, so this slot must stay unread in every case.
    expectAlarm(detection->win_getAlarm(win::AlarmCar), kUnread, "Car");
}

// A slot given as null counts as missing and keeps kind 0, while a text or an array in its place
// sets the kind and leaves the values at zero. Inside a slot, null, objects, arrays and true read
// as 0. Texts are read up to the first character that does not belong to the number: "30s" gives
// 30, "-" and "" give 0.
INSTANTIATE_TEST_SUITE_P(
    WMotionDetection, DeviceDocument,
    ::testing::Values(
        DocumentCase {"NumbersAsStrings",
                      R"({"Motion":{"Sensitive":"70","Status":"2","Trace":"1","Interval":"30s","ActiveTime":" 5"},)"
                      R"("Human":{"Sensitive":"-4","MaxCount":"3"}})",
                      alarm(100000, 70, true, true, 30, 0, 5), alarm(100001, -4, false, false, 0, 3), kUnread},
        DocumentCase {"NumbersAsNumbers",
                      R"({"Motion":{"Sensitive":55,"Status":1,"Interval":12.9},"Face":{"MaxCount":7}})",
                      alarm(100000, 55, true, false, 12), kUnread, alarm(100002, 0, false, false, 0, 7)},
        DocumentCase {"MissingMembers", R"({"Human":{}})", kUnread, alarm(100001, 0, false), kUnread},
        DocumentCase {"NullMembers", R"({"Motion":null,"Human":{"Sensitive":null,"Status":"1"}})", kUnread,
                      alarm(100001, 0, true), kUnread},
        DocumentCase {"NonObjectMembers",
                      R"({"Motion":"loud","Human":[1,2],"Face":{"Sensitive":{"a":1},"Status":[1],"Interval":true}})",
                      alarm(100000, 0, false), alarm(100001, 0, false), alarm(100002, 0, false)},
        DocumentCase {"NumbersThatDoNotFit",
                      R"({"Motion":{"Sensitive":"99999999999","Interval":"-","ActiveTime":""},)"
                      R"("Human":{"Sensitive":"\u0007\u00ff"}})",
                      alarm(100000, 0, false), alarm(100001, 0, false), kUnread},
        DocumentCase {"OtherMembersOnly", R"({"MotionDetection":{"Open":1,"Sensitivity":2},"AlarmInterval":60})",
                      kUnread, kUnread, kUnread}),
    [](const ::testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

// Devices keep only documents that are objects, so texts of any other shape
// go straight to the reader that loading uses.
TEST(MotionDetectionDocument, TextsThatAreNotObjectsChangeNothing)
{
    // Called for its effect alone: this test has no fixture and does not log in, since no device
    // takes part.
    SdkSession::instance();
    WMotionDetectionPrivate settings("NO-SUCH-DEVICE");
    // 33 differs from the starting value 0, so a failed read that cleared the settings would
    // change the written document.
    settings.setSensitive(win::AlarmHuman, 33);
    const std::string before = settings.toJson();

    // One text has a complete Motion object and lacks only the last brace. It shows that nothing
    // is taken over from a document that breaks off later.
    std::vector<std::string> texts = {"",
                                      "[1,2,3]",
                                      "\"Motion\"",
                                      "42",
                                      "null",
                                      "true",
                                      "{\"Motion\":",
                                      "{\"Motion\":{\"Sensitive\":\"1\"}",
                                      "\xff\xfe\x00{",
                                      "/* */"};
    // Nesting past jsoncpp's limit, where it throws instead of failing.
    texts.push_back(std::string(1001, '['));
    texts.push_back("{\"Motion\":" + std::string(3000, '[') + std::string(3000, ']') + "}");
    // The seed is fixed and the standard defines this generator's output, so each run tries the
    // same 200 texts, of 0 to 63 bytes each.
    std::mt19937 random(20261212);
    for (int i = 0; i < 200; ++i) {
        std::string bytes(random() % 64, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random() & 0xff);
        texts.push_back(bytes);
    }
    for (const std::string& text : texts) {
        bool read = true;
        ASSERT_NO_THROW(read = settings.formJson(text));
        if (read) // a random text may happen to be a valid document
            continue;
        EXPECT_EQ(settings.toJson(), before);
    }
}

TEST_F(MotionDetection, AnUnknownDeviceSavesOnlySensitivityAndStatus)
{
    WMotionDetectionPrivate settings("NO-SUCH-DEVICE");
    const Json::Value document = parse(settings.toJson());
    // A device without a document leaves every kind at 0, and kind 0 is written with two members
    // only. Fence is not in the loop, as its members differ.
    for (const char* slot : {"Motion", "Human", "Face", "Car", "CarNum", "EBike"}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(memberNames(document[slot]), (std::vector<std::string> {"Sensitive", "Status"}));
        EXPECT_EQ(document[slot]["Sensitive"], "0");
        EXPECT_EQ(document[slot]["Status"], "0");
    }
    EXPECT_EQ(memberNames(document["Fence"]), (std::vector<std::string> {"OnlyFlag", "Regions", "Status"}));
    EXPECT_TRUE(document["Fence"]["Regions"].isNull());
}

TEST_F(MotionDetection, SavedSettingsLoadAgain)
{
    // Each slot is named, though empty, so that loading gives it its kind. With kind 0 the save
    // below would drop all but sensitivity and status.
    ASSERT_TRUE(storeDocument(m_camera, R"({"Motion":{},"Human":{},"Face":{},"Car":{},"CarNum":{},"EBike":{}})"));
    const win::AlarmType types[] = {win::AlarmMotion, win::AlarmHuman,  win::AlarmFace,
                                    win::AlarmCar,    win::AlarmCarNum, win::AlarmEBike};
    {
        WMotionDetection detection(m_camera);
        // The counter gives every setting its own number, four per kind: 1 to 4 for motion, 5 to 8
        // for human, and so on up to 24. Two mixed-up members or slots would therefore show.
        int value = 1;
        for (win::AlarmType type : types) {
            detection.win_setSensitive(type, value++);
            detection.win_setStatus(type, true);
            detection.win_setTrace(type, true);
            detection.win_setInterval(type, value++);
            detection.win_setMaxCount(type, value++);
            detection.win_setActiveTime(type, value++);
        }
        auto saved = Answers<int>::create();
        detection.win_save(saved->interface(10000));
        ASSERT_EQ(saved->first().code, 0);
    }
    // The new document reaches the device first. The second object loads from the SDK's record, so
    // it may be constructed only once the two agree.
    ASSERT_TRUE(waitUntil([&] { return recordDocument(m_camera) == simcloud_device_state(m_camera).detectionDoc; }));
    const Json::Value stored = parse(simcloud_device_state(m_camera).detectionDoc);
    EXPECT_EQ(stored["Face"]["DiscernFlag"], "0");
    EXPECT_EQ(memberNames(stored["EBike"]), (std::vector<std::string> {"Sensitive", "Status"}));

    WMotionDetection loaded(m_camera);
    // Each kind keeps the members its document carries: all six for human and
    // face, no maximum count for motion, no active time for car and number
    // plate, and only sensitivity and status for the e-bike.
    expectAlarm(loaded.win_getAlarm(win::AlarmMotion), alarm(100000, 1, true, true, 2, 0, 4), "Motion");
    // The human slot got 5 to 8 and keeps them all. Motion above got 3 as its maximum count, which
    // its kind does not write, so 0 comes back.
    expectAlarm(loaded.win_getAlarm(win::AlarmHuman), alarm(100001, 5, true, true, 6, 7, 8), "Human");
    expectAlarm(loaded.win_getAlarm(win::AlarmFace), alarm(100002, 9, true, true, 10, 11, 12), "Face");
    // 13 and 14 return; the maximum count 15 and the active time 16 were set but not written for
    // this kind.
    expectAlarm(loaded.win_getAlarm(win::AlarmCar), alarm(100009, 13, true, true, 14), "Car");
    expectAlarm(loaded.win_getAlarm(win::AlarmCarNum), alarm(100016, 17, true, true, 18), "CarNum");
    // Of 21 to 24 only the sensitivity is left, and trace, though set to true, reads as false
    // again.
    expectAlarm(loaded.win_getAlarm(win::AlarmEBike), alarm(100020, 21, true), "EBike");
}

TEST_F(MotionDetection, AKindTheDeviceDidNotNameIsSavedWithSensitivityAndStatusOnly)
{
    ASSERT_TRUE(storeDocument(m_camera, R"({"Motion":{"Sensitive":"10"}})"));
    WMotionDetection detection(m_camera);
    detection.win_setSensitive(win::AlarmHuman, 70);
    detection.win_setTrace(win::AlarmHuman, true);
    detection.win_setMaxCount(win::AlarmHuman, 4);
    // Setters change values but not the kind. Only a document that names the slot does that, so
    // the values are held in memory while the kind stays 0.
    EXPECT_EQ(detection.win_getAlarm(win::AlarmHuman).type, 0);

    auto saved = Answers<int>::create();
    detection.win_save(saved->interface(10000));
    ASSERT_EQ(saved->first().code, 0);
    const Json::Value stored = parse(simcloud_device_state(m_camera).detectionDoc);
    // Trace and the maximum count set above are dropped without an error: the save still answers
    // 0.
    EXPECT_EQ(memberNames(stored["Human"]), (std::vector<std::string> {"Sensitive", "Status"}));
    EXPECT_EQ(stored["Human"]["Sensitive"], "70");
    // Motion was stored with Sensitive alone. Its known kind makes the save write all five of its
    // members, the others with their default values.
    EXPECT_EQ(memberNames(stored["Motion"]),
              (std::vector<std::string> {"ActiveTime", "Interval", "Sensitive", "Status", "Trace"}));
}

TEST_F(MotionDetection, TheFenceStartsEmptyWhateverTheDocumentHolds)
{
    ASSERT_TRUE(storeDocument(m_camera, R"({"Motion":{},"Fence":{"OnlyFlag":"1","Status":"1",)"
                                        R"("Regions":[{"RegionId":"1","Direction":"0",)"
                                        R"("RegionPoints":[{"x":"0.1","y":"0.2"}]}]}})"));
    WMotionDetection detection(m_camera);
    const win::Fence fence = detection.win_getFence();
    EXPECT_FALSE(fence.fenceFlag);
    EXPECT_FALSE(fence.status);
    EXPECT_TRUE(fence.regions.empty());
    // Region 1 is in the stored document but was not loaded, so there is nothing to remove and the
    // call says so.
    EXPECT_FALSE(detection.win_removeFenceRegion(1));

    // The setters work on the fence in memory, and win_getFence shows the change at once, without
    // a save.
    detection.win_setFenceFlag(true);
    detection.win_setFenceStatus(true);
    EXPECT_TRUE(detection.win_getFence().fenceFlag);
    EXPECT_TRUE(detection.win_getFence().status);
}

TEST_F(MotionDetection, ARefusedSaveIsAnsweredByTheTimeOutOnce)
{
    // Makes the next call of this SDK function fail with -9. It is set before the save, which is
    // the call that has to meet it.
    simcloud_fail_next("ZJ_SetPeerInIotProp", -9);
    WMotionDetection detection(m_camera);
    auto saved = Answers<int>::create();
    detection.win_save(saved->interface(200));
    // The caller gets the time-out's code -1001 and not the SDK's -9, so a refused save cannot be
    // told from one that was never answered.
    EXPECT_EQ(saved->first().code, -1001);
    // Waits longer than the limit of 200 given above, so a second answer from a late time-out
    // would still be seen.
    EXPECT_FALSE(saved->waitFor(2, std::chrono::milliseconds(400)));
    // One request in all: the refused save is not sent again.
    EXPECT_EQ(simcloud_requests("ZJ_SetPeerInIotProp").size(), 1u);
}
