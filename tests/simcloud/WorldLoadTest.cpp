// Loading worlds and the state file of the configuration folder.

#include "WorldFixture.h"

#include <ostream>

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>

namespace {

using namespace simcloud_test;

// Loads worlds from strings and files and plants state files in the configuration folder, then
// checks what the simulated cloud makes of them. A rejected world must leave the current one in
// use. A corrupt state file must be moved aside with its content intact, while unknown sections
// and malformed notices must not cost the user the rest of the state. The fixture has already
// loaded the demo world, so a test that plants a state file has to load a world again for the file
// to be read. Renames are the change used to show that state is saved and applied again.
const char* const kSmallWorld = R"({
  "verifyCode": "424242",
  "accounts": [ {"userId": "u1", "mobile": "86-15000000001", "password": "pw#1", "nickName": "Small"} ],
  "devices": [ {"id": "D1", "owner": "u1", "name": "Only camera", "media": {"frameRate": 15, "audio": "ulaw"}} ]
})";

// Returns names in the order readdir gives them, which is not sorted, so comparing with a whole
// list is reliable only for one expected file. A folder that cannot be opened gives an empty list.
std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(dir);
    }
    return names;
}

void writeFile(const std::string& path, const std::string& text)
{
    // Creates just the last folder of the path: for "/tmp/x/config/simcloud-state.json" that is
    // "/tmp/x/config". The result is ignored because the folder usually exists already; if it is
    // really missing, the stream check below fails. The path must contain a slash.
    mkdir(path.substr(0, path.rfind('/')).c_str(), 0700);
    // Binary mode and truncation make the file hold exactly the given bytes, which the
    // corrupt-state test later compares with the file set aside.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

struct BadWorld
{
    const char* name;
    const char* json;
    const char* where; // must appear in the error
};

// GoogleTest finds this by argument type when it describes a parameter. Without it the struct
// would be printed as raw bytes, which hold pointers and say nothing about the case.
void PrintTo(const BadWorld& c, std::ostream* os)
{
    *os << c.name;
}

// Joins the fixture with the parameter, so each bad world starts from its own freshly loaded demo
// world and one case cannot affect the next.
class BadWorldFile : public WorldFixture, public ::testing::WithParamInterface<BadWorld>
{
};

// Takes the device ids before the load and expects the very same list after it, in the same order.
// That rules out a load that fills in part of the new world before it finds the error.
TEST_P(BadWorldFile, IsRejectedWithAClearErrorAndTheWorldIsKept)
{
    const std::vector<std::string> before = simcloud_device_ids();
    std::string error;
    EXPECT_FALSE(simcloud_load_world_string(GetParam().json, &error));
    // A substring is enough, so a row may give the full message or only the path of the faulty
    // entry. The whole error is printed when it does not match.
    EXPECT_NE(error.find(GetParam().where), std::string::npos) << error;
    EXPECT_EQ(simcloud_device_ids(), before);
    // And the kept world still works.
    loginOwner();
    // Logging in needs the demo accounts and this look-up needs the demo devices, so together they
    // show that more than the id list survived.
    EXPECT_NE(ZJ_GetDevInfo(kPlainCam), nullptr);
}

// The expected texts fix how an error names its place: by index for accounts, as in
// accounts[0].password, and by index and id for a device's fields, as in devices[0] (D1).owner. A
// repeated id or code is reported on the second entry by index alone, devices[1]. Limits are
// tested just outside: 10 pictures where 1 to 9 are allowed, 20001 events where 20000 is the most.
// Row names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    World, BadWorldFile,
    ::testing::Values(BadWorld {"MalformedJson", R"({"accounts": [)", "malformed JSON"},
                      BadWorld {"NotAnObject", R"([1, 2])", "world: must be an object"},
                      BadWorld {"NoAccounts", R"({"devices": []})", "world.accounts: missing"},
                      BadWorld {"AccountWithoutContact",
                                R"({"accounts": [{"userId": "u1", "password": "p"}], "devices": []})",
                                "accounts[0]: needs a mobile number or an e-mail address"},
                      BadWorld {"MobileWithoutPrefix",
                                R"({"accounts": [{"userId": "u1", "mobile": "150", "password": "p"}], "devices": []})",
                                "accounts[0].mobile"},
                      BadWorld {"UnknownOwner",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u2", "name": "x"}]})",
                                "devices[0] (D1).owner"},
                      BadWorld {"FrameRate",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u1", "name": "x", "media": {"frameRate": 30}}]})",
                                "devices[0] (D1).media.frameRate: must be 15 or 25"},
                      BadWorld {"AudioCodec",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u1", "name": "x", "media": {"audio": "aac"}}]})",
                                "media.audio"},
                      BadWorld {"VideoCodec",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u1", "name": "x", "media": {"video": "vp9"}}]})",
                                "media.video"},
                      BadWorld {"MediaDayBackwards",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u1", "name": "x",
                                  "media": {"days": [{"day": -1, "card": [["10:00:00", "09:00:00"]]}]}}]})",
                                "devices[0] (D1).media.days[0].card[0]: must end after it starts"},
                      BadWorld {"MediaDayNoDay",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u1", "name": "x",
                                  "media": {"days": [{"day": "yesterday"}]}}]})",
                                "media.days[0].day: must be a day"},
                      BadWorld {"MediaDayEventTime",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u1", "name": "x",
                                  "media": {"days": [{"day": 0, "events": [{"time": "25:00:00"}]}]}}]})",
                                "media.days[0].events[0].time"},
                      BadWorld {"DuplicateDevice",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u1", "name": "x"}, {"id": "D1", "owner": "u1", "name": "y"}]})",
                                "devices[1].id: repeats"},
                      BadWorld {"SleepingMainsDevice",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u1", "name": "x", "status": "sleeping"}]})",
                                "only a low-power device can sleep"},
                      BadWorld {"FourGWithoutSim",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u1", "name": "x", "network": "4g"}]})",
                                "a 4G device needs a \"sim\""},
                      BadWorld {"UnboundDeviceInAGroup",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "name": "x", "group": "g1"}]})",
                                "devices[0] (D1).group: an unbound device has no group"},
                      BadWorld {"DuplicateCode",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u1", "name": "x", "code": "C1"},
                                 {"id": "D2", "name": "y", "code": "C1"}]})",
                                "devices[1].code: repeats \"C1\""},
                      BadWorld {"EventKindNoNumber",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u1", "name": "x", "events": [100000, "bird"]}]})",
                                "devices[0] (D1).events[1]: must be an event type number or an object"},
                      BadWorld {"EventKindWithoutType",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u1", "name": "x", "events": [{"time": "07:00:00"}]}]})",
                                "devices[0] (D1).events[0].type: missing"},
                      BadWorld {"EventKindTime",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u1", "name": "x",
                                  "events": [{"type": 200002, "time": "7:00"}]}]})",
                                "events[0].time: must be a time"},
                      BadWorld {"EventKindPictures",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u1", "name": "x",
                                  "events": [{"type": 200002, "pictures": 10}]}]})",
                                "events[0].pictures: must lie between 1 and 9"},
                      BadWorld {"EventKindCamera",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u1", "name": "x", "events": [{"type": 1, "camera": 1}]}]})",
                                "events[0].camera"},
                      BadWorld {"EventResultBox",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u1", "name": "x",
                                  "events": [{"type": 200002, "results": [{"box": [0, 0, 1]}]}]}]})",
                                "events[0].results[0].box: must be four numbers"},
                      BadWorld {"EventResultScore",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u1", "name": "x",
                                  "events": [{"type": 200002, "results": [{"identifications": [
                                      {"score": 1.5, "label": "Robin"}]}]}]}]})",
                                "results[0].identifications[0].score: must lie between 0 and 1"},
                      BadWorld {"EventsPerDayBackwards",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "devices": [{"id": "D1", "owner": "u1", "name": "x", "eventsPerDay": [30, 12]}]})",
                                "devices[0] (D1).eventsPerDay: least is above most"},
                      BadWorld {"EventsPerDayTooMany",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": "p"}],
                     "eventsPerDay": 20001, "devices": []})",
                                "world.eventsPerDay: must be a number or [least, most] from 0 to 20000"},
                      BadWorld {"WrongType",
                                R"({"accounts": [{"userId": "u1", "email": "a@b.c", "password": 7}], "devices": []})",
                                "accounts[0].password: must be a text"}),
    [](const ::testing::TestParamInfo<BadWorld>& info) { return std::string(info.param.name); });

// Loads the same small world twice, once from a string and once from a file, and expects it to
// replace the demo devices completely rather than add to them.
TEST_F(WorldFixture, AWorldFromAStringOrAFileReplacesTheDemo)
{
    std::string error;
    ASSERT_TRUE(simcloud_load_world_string(kSmallWorld, &error)) << error;
    EXPECT_EQ(simcloud_device_ids(), std::vector<std::string> {"D1"});
    // The code comes from the world's "verifyCode" and so changes with the world.
    EXPECT_EQ(simcloud_verify_code(), "424242");
    // The demo accounts went with the demo world, so loginOwner() would fail here; the account has
    // to be the one from kSmallWorld.
    login("86-15000000001", "pw#1", false);
    ASSERT_NE(ZJ_GetDevInfo("D1"), nullptr);
    EXPECT_STREQ(ZJ_GetDevInfo("D1")->acDeviceName, "Only camera");
    EXPECT_STREQ(ZJ_GetDevInfo("D1")->acGroupId, "grp-D1"); // its own group
    SimcloudMediaProfile media;
    ASSERT_TRUE(simcloud_device_media("D1", &media));
    EXPECT_EQ(media.frameRate, 15);
    // The world file says "ulaw" and the media profile reports it as the number 4.
    EXPECT_EQ(media.audioEncoding, 4);

    const std::string path = root_ + "/world.json";
    writeFile(path, kSmallWorld);
    // Puts the demo back first. Otherwise D1 would still be there from the string load, and the
    // check after the file load would pass even if that load had changed nothing.
    simcloud_load_demo_world();
    ASSERT_TRUE(simcloud_load_world_file(path, &error)) << error;
    EXPECT_EQ(simcloud_device_ids(), std::vector<std::string> {"D1"});

    // A file that cannot be read fails like a bad world: the error names the file, and D1 from the
    // load before stays.
    EXPECT_FALSE(simcloud_load_world_file(root_ + "/missing.json", &error));
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
    EXPECT_EQ(simcloud_device_ids(), std::vector<std::string> {"D1"});
}

// Covers the three ways a lens gets its zoom range: Z1 states 3.0 and gets 3.0, Z2 gives only kind
// 3 and gets 4.0, and Z3 gives neither and gets 1.0.
TEST_F(WorldFixture, ALensZoomRangeReachesTheLensRecord)
{
    std::string error;
    ASSERT_TRUE(simcloud_load_world_string(R"({
      "accounts": [ {"userId": "u1", "mobile": "86-15000000001", "password": "pw#1"} ],
      "devices": [
        {"id": "Z1", "owner": "u1", "name": "Zoom", "cameras": [{"lenses": [{"id": 0, "focal": 4.0, "zoom": 3.0}]}]},
        {"id": "Z2", "owner": "u1", "name": "Special", "cameras": [{"lenses": [{"id": 0, "kind": 3}]}]},
        {"id": "Z3", "owner": "u1", "name": "Plain", "cameras": [{"lenses": [{"id": 0}]}]}
      ]
    })",
                                           &error))
        << error;
    login("86-15000000001", "pw#1", false);
    const std::pair<const char*, double> expected[] = {{"Z1", 3.0}, {"Z2", 4.0}, {"Z3", 1.0}};
    for (const auto& [id, zoom] : expected) {
        stru_ZJ_CAMERA_INFO* cam = ZJ_GetCameraInfo(id, 0);
        ASSERT_NE(cam, nullptr) << id;
        stru_COS_LIST_ITERATOR it {};
        // Each camera in this world has a single lens, so the head of the list is the one to
        // check. The list hands out untyped nodes, so the cast must name the type that this list
        // really holds.
        auto* lens = static_cast<stru_ZJ_LENS_NODE*>(Cos_ListLoopHead(&cam->stSensors.stLensList, &it));
        ASSERT_NE(lens, nullptr) << id;
        // This value is 1.0 for all three lenses, whatever the zoom; only dValue96 follows it.
        EXPECT_DOUBLE_EQ(lens->dValue88, 1.0) << id;
        EXPECT_DOUBLE_EQ(lens->dValue96, zoom) << id;
    }
}

struct CorruptState
{
    // Becomes the last part of the test name, so the rule for names in BadWorld holds here too.
    const char* name;
    // A plain C string that writeFile() turns into a std::string, so the content ends at the first
    // zero byte. The pointer must stay valid until the test runs.
    const char* content;
};

// Prints the short name, which keeps long contents such as the 5000 brackets of DeeplyNested out
// of the test output.
void PrintTo(const CorruptState& c, std::ostream* os)
{
    *os << c.name;
}

class CorruptStateFile : public WorldFixture, public ::testing::WithParamInterface<CorruptState>
{
};

// Follows a damaged state file from load to recovery: the seed names are used, the file is renamed
// and logged, and a later change is saved under the normal name again.
TEST_P(CorruptStateFile, IsSetAsideWithALogLineAndTheSeedIsUsed)
{
    // SetUp loaded the demo world before this file existed, so the load on the next line is the
    // first to meet it.
    writeFile(statePath(), GetParam().content);
    simcloud_load_demo_world();

    EXPECT_EQ(simcloud_device_state(kPlainCam).name, "Front Door");
    bool original = false;
    std::string aside;
    // The name of the file set aside has a suffix that the test cannot know, so the folder is
    // searched by prefix. The same pass notes whether the original name is still there.
    for (const std::string& name : filesIn(config_)) {
        original = original || name == "simcloud-state.json";
        if (name.find("simcloud-state.json.corrupt-") == 0) {
            aside = name;
        }
    }
    EXPECT_FALSE(original);
    // An ASSERT, because the checks below build a path from the name and would otherwise read the
    // wrong thing.
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(readFile(config_ + "/" + aside), GetParam().content); // nothing lost
    const std::string log = readFile(simcloud_log_path());
    EXPECT_NE(log.find("is corrupt"), std::string::npos) << log;
    // The log has to give the exact new file name, so that a user can find the old state.
    EXPECT_NE(log.find(aside), std::string::npos) << log;

    // The next change writes a fresh state that loads.
    loginOwner();
    // A rename needs a logged-in owner and is answered with 0. Nothing flushes the state before
    // the reload below, so the reload itself has to see the change.
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetPeerDevName(id, kPlainCam, "Fresh"); }), 0);
    simcloud_load_demo_world();
    EXPECT_EQ(simcloud_device_state(kPlainCam).name, "Fresh");
}

// Deeper than jsoncpp's stack limit, past which it throws rather than fails.
const std::string kDeeplyNested = "{\"version\": 1, \"devices\": " + std::string(5000, '[');

// Damage is more than broken JSON. Version 9, devices given as a list, a number as a name, groups
// without bindings and a numeric group id all parse well, yet each makes the whole file count as
// corrupt. The pointer from kDeeplyNested stays valid because that string lives as long as the
// program.
INSTANTIATE_TEST_SUITE_P(
    State, CorruptStateFile,
    ::testing::Values(CorruptState {"Garbage", "\x01\x02not json at all"},
                      CorruptState {"Truncated", "{\"version\": 1, \"devices\": {\"WDP0000001\": {\"name\": \"Tr"},
                      CorruptState {"WrongVersion", "{\"version\": 9}"},
                      CorruptState {"WrongShape", "{\"version\": 1, \"devices\": []}"},
                      CorruptState {"WrongFieldType", "{\"version\": 1, \"devices\": {\"WDP0000001\": {\"name\": 5}}}"},
                      CorruptState {"GroupsWithoutBindings", "{\"version\": 1, \"groups\": []}"},
                      CorruptState {"MalformedGroup", "{\"version\": 1, \"groups\": [{\"id\": 5}], \"bindings\": {}}"},
                      CorruptState {"DeeplyNested", kDeeplyNested.c_str()}),
    [](const ::testing::TestParamInfo<CorruptState>& info) { return std::string(info.param.name); });

// A later build may add sections: this one reads what it knows of the
// version-1 document and keeps the rest of the world as it was.
TEST_F(WorldFixture, AStateFileWithASectionOfALaterBuildLoads)
{
    // Version 1 with an unknown key next to a known one: the rename to "Porch" must apply although
    // "somethingLater" means nothing to the loader.
    writeFile(statePath(), R"({"version": 1, "devices": {"WDP0000001": {"name": "Porch"}},
                               "somethingLater": [{"what": 1}]})");
    simcloud_load_demo_world();
    EXPECT_EQ(simcloud_device_state(kPlainCam).name, "Porch");
    // One file under its normal name means that the state was accepted and not set aside as
    // corrupt.
    EXPECT_EQ(filesIn(config_), std::vector<std::string> {"simcloud-state.json"});
}

// The filed notices are optional: an entry of the wrong shape (damage, or a
// field a later build changed) is skipped with a log line, and the rest of
// the state loads: the user's renames stay, and the good notices are kept
// with the next save.
TEST_F(WorldFixture, AMalformedNoticeIsSkippedAndTheRestOfTheStateLoads)
{
    // The one valid notice, kept apart because its id "live-good" is looked for again after the
    // save.
    const std::string good = R"({"device": "WDP0000001", "type": 100001, "time": 1767261600000, "id": "live-good"})";
    writeFile(statePath(),
              R"({"version": 1, "devices": {"WDP0000001": {"name": "Porch"}}, "notices": [)" + good
                  + R"(, {"device": "WDP0000001", "type": "motion", "time": 1767261601000, "id": "live-bad"},
                                     {"device": "WDP0000001"}, 7]})");
    simcloud_load_demo_world();
    EXPECT_EQ(simcloud_device_state(kPlainCam).name, "Porch");
    EXPECT_EQ(filesIn(config_), std::vector<std::string> {"simcloud-state.json"}); // nothing set aside
    const std::string log = readFile(simcloud_log_path());
    // Four entries are planted. The first is good; the second has a text as its type, the third
    // has only a device, and the fourth is the bare number 7, which makes 3 skipped of 4.
    EXPECT_NE(log.find("skipped 3 malformed filed notices of 4"), std::string::npos) << log;

    loginOwner();
    // The rename is there to make the state change, so that the file is written again from what
    // was loaded.
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetPeerDevName(id, kPlainCam, "Back Porch"); }), 0);
    // The file is read straight from disk below, so a save still pending has to be written first.
    simcloud_flush_state();
    const std::string saved = readFile(statePath());
    EXPECT_NE(saved.find("live-good"), std::string::npos) << saved;
    // A skipped notice is not carried along: the next save drops it from the file for good.
    EXPECT_EQ(saved.find("live-bad"), std::string::npos) << saved;

    // A section that is not a list at all is skipped the same way.
    writeFile(statePath(), R"({"version": 1, "devices": {"WDP0000001": {"name": "Porch"}}, "notices": {"a": 1}})");
    // Here "notices" is an object instead of a list. The rename still applies and the file keeps
    // its name.
    simcloud_load_demo_world();
    EXPECT_EQ(simcloud_device_state(kPlainCam).name, "Porch");
    EXPECT_EQ(filesIn(config_), std::vector<std::string> {"simcloud-state.json"});
}

// Renames one demo device and checks both the file and its effect: no other name is in it, and it
// survives a change to a world without that device.
TEST_F(WorldFixture, StateIsWrittenWholeAndOnlyForWhatChanged)
{
    loginOwner();
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetPeerDevName(id, kPlainCam, "Porch"); }), 0);
    simcloud_flush_state();
    // Exactly one file must remain, so anything written on the way to the final file has to be
    // gone by the time the flush returns.
    EXPECT_EQ(filesIn(config_), std::vector<std::string> {"simcloud-state.json"}); // no temporary left
    const std::string state = readFile(statePath());
    EXPECT_NE(state.find("\"Porch\""), std::string::npos);
    // Only one name was changed in this test, so the name of another device has no place in the
    // file.
    EXPECT_EQ(state.find("Old Hallway Cam"), std::string::npos);

    // Entries for devices a world lacks are skipped, not fatal.
    std::string error;
    // The state holds an entry for WDP0000001, which this world does not have. The load must still
    // succeed, and D1 keeps the name from its own world.
    ASSERT_TRUE(simcloud_load_world_string(kSmallWorld, &error)) << error;
    EXPECT_EQ(simcloud_device_state("D1").name, "Only camera");
    simcloud_load_demo_world();
    // The entry skipped by the small world was not removed from the state, so it applies again as
    // soon as its device is back.
    EXPECT_EQ(simcloud_device_state(kPlainCam).name, "Porch");
}

} // namespace
