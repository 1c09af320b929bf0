/*
 * Checks the group, sharing and device list calls from three sides: what they return or answer,
 * which requests simcloud recorded, and what the demo world holds. The fixture logs in to the demo
 * account and resets simcloud before each test. Answers are collected in an Answers object whose
 * interface carries a time-out in milliseconds, while the lists may follow later, so tests poll
 * them with waitUntil. The failing group creations and the plain one-request calls are tables,
 * each run by one parameterised test. In recorded requests the first argument is the request id,
 * which comparisons skip.
 */
#include "SdkSession.h"
#include "WGroupManage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Groups, sharing and the device lists on simcloud's demo world.

namespace {

// Must be the id of the account behind kViewerEmail: the sharing test shares with this id, then
// logs in with that address. It is also the owner of "Viewer Shop".
constexpr const char* kViewerId = "u10000002";

// Returns the chosen field of the first device that matches, in the world's order, or an empty
// string if none does.
std::string worldDevice(const std::function<bool(const Json::Value&)>& match, const char* member = "id")
{
    for (const Json::Value& device : demoWorld()["devices"]) {
        if (match(device))
            return device[member].asString();
    }
    return std::string();
}

// The last unbound device of the world: the device the failing adds try.
std::string lastUnboundDevice()
{
    // Each match overwrites the one before, so the last stays. The test that adds by code takes
    // the first unbound device instead, which keeps the two apart when the world has more than
    // one.
    std::string id;
    for (const Json::Value& device : demoWorld()["devices"]) {
        if (!device.isMember("owner"))
            id = device["id"].asString();
    }
    return id;
}

std::string deviceNamed(const std::string& name, const char* member = "id")
{
    return worldDevice([&](const Json::Value& device) { return device["name"].asString() == name; }, member);
}

// The result points into the given list, so the caller must keep that list in a variable for as
// long as it uses the pointer. Null means the id is not listed.
const win::DeviceBriefInfo* findDevice(const std::list<win::DeviceBriefInfo>& devices, const std::string& deviceId)
{
    auto it = std::find_if(devices.begin(), devices.end(),
                           [&](const win::DeviceBriefInfo& device) { return device.deviceId == deviceId; });
    return it == devices.end() ? nullptr : &*it;
}

bool listed(const std::string& deviceId)
{
    // The temporary list lives until the end of this expression, which is enough for the
    // comparison; the pointer itself could not be handed out.
    return findDevice(win_getDeviceListAll(), deviceId) != nullptr;
}

// Equal neighbours pass as sorted, so this alone does not show a device listed twice.
bool sortedById(const std::list<win::DeviceBriefInfo>& devices)
{
    return std::is_sorted(devices.begin(), devices.end(),
                          [](const auto& a, const auto& b) { return a.deviceId < b.deviceId; });
}

// Logs out first if someone is logged in. A refused call gives false at once; otherwise the answer
// must be 0 and the login state must follow, since the caller reads the lists right afterwards.
bool loginAs(const std::string& account)
{
    if (win_isLogin())
        win_logout();
    auto answers = Answers<int>::create();
    if (!win_loginAccount(account, SdkSession::kDemoPassword, answers->interface(10000)))
        return false;
    return answers->first().code == 0 && waitUntil([] { return win_isLogin(); });
}

class GroupService : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Also brings the demo account back after a test that ended logged out or under the other
        // account.
        ASSERT_TRUE(SdkSession::instance().loginDemo());
        // Tests expect exact numbers of recorded requests, so they rely on starting from a clean
        // record.
        simcloud_reset();
    }
};

} // namespace

TEST_F(GroupService, TheDeviceListHoldsOwnAndSharedDevicesInIdOrder)
{
    const std::list<win::DeviceBriefInfo> devices = win_getDeviceListAll();
    EXPECT_TRUE(sortedById(devices));
    std::vector<std::string> ids;
    for (const auto& device : devices)
        ids.push_back(device.deviceId);
    std::vector<std::string> visible = simcloud_visible_devices(SdkSession::kDemoUserId);
    // Only the expected ids are sorted. The list's own ids are compared as they came, so a wrong
    // order, a missing device or a double one all fail here.
    std::sort(visible.begin(), visible.end());
    EXPECT_EQ(ids, visible);

    const std::string own = deviceNamed("Front Door");
    const win::DeviceBriefInfo* front = findDevice(devices, own);
    ASSERT_NE(front, nullptr);
    EXPECT_TRUE(front->listed);
    EXPECT_EQ(front->deviceName, "Front Door");
    EXPECT_EQ(front->groupId, deviceNamed("Front Door", "group"));
    EXPECT_EQ(front->ownerId, SdkSession::kDemoUserId);

    const win::DeviceBriefInfo* shared = findDevice(devices, deviceNamed("Viewer Shop"));
    ASSERT_NE(shared, nullptr);
    // A shared device keeps its real owner in the list, not the account that is looking at it.
    EXPECT_EQ(shared->ownerId, kViewerId);
    EXPECT_EQ(shared->deviceName, "Viewer Shop");
}

// A refused read of the groups is told apart from an account without
// devices; the plain list is empty for both, as it always was.
TEST_F(GroupService, ARefusedReadOfTheGroupsSaysSo)
{
    // Starts with one element, so that the empty list afterwards proves the failed call cleared
    // it.
    std::list<win::DeviceBriefInfo> devices(1);
    simcloud_fail_next("ZJ_GetGroupInfoList", -1);
    EXPECT_FALSE(win_getDeviceListAll(&devices));
    EXPECT_TRUE(devices.empty());
    // The earlier setting was used up by the call before, so it is made again for the plain list.
    simcloud_fail_next("ZJ_GetGroupInfoList", -1);
    EXPECT_TRUE(win_getDeviceListAll().empty());

    // The same list object is filled again once the groups can be read: a refusal does not last.
    EXPECT_TRUE(win_getDeviceListAll(&devices));
    std::vector<std::string> visible = simcloud_visible_devices(SdkSession::kDemoUserId);
    EXPECT_EQ(devices.size(), visible.size());
    EXPECT_TRUE(sortedById(devices));
    EXPECT_FALSE(win_getDeviceListAll(nullptr));

    // The test ends logged out; the next one logs in again in its SetUp.
    win_logout();
    EXPECT_FALSE(win_getDeviceListAll(&devices));
    EXPECT_TRUE(devices.empty());
}

TEST_F(GroupService, ListsCarryTheLatestPushedStatus)
{
    const std::string device = deviceNamed("Back Yard");
    auto statusInList = [&] {
        const auto devices = win_getDeviceListAll();
        const win::DeviceBriefInfo* entry = findDevice(devices, device);
        // A device that is not listed gives -1, so the polling goes on instead of reading through
        // a null pointer.
        return entry ? entry->status : -1;
    };
    // Two different statuses follow each other, so the second wait cannot be met by what the first
    // one left behind.
    ASSERT_TRUE(simcloud_set_device_status(device, EN_ZJ_DEVICE_STATUS_SLEEP));
    EXPECT_TRUE(waitUntil([&] { return statusInList() == EN_ZJ_DEVICE_STATUS_SLEEP; }));
    ASSERT_TRUE(simcloud_set_device_status(device, EN_ZJ_DEVICE_STATUS_OFFLINE));
    EXPECT_TRUE(waitUntil([&] { return statusInList() == EN_ZJ_DEVICE_STATUS_OFFLINE; }));
    // The list of one group is read without polling, because the full list has already shown the
    // new status.
    const auto inGroup = win_getDeviceList(deviceNamed("Back Yard", "group"));
    ASSERT_EQ(inGroup.size(), 1u);
    EXPECT_EQ(inGroup.front().status, EN_ZJ_DEVICE_STATUS_OFFLINE);
}

TEST_F(GroupService, LookUpsByGroupAndDevice)
{
    const std::string device = deviceNamed("Front Door");
    const std::string group = deviceNamed("Front Door", "group");
    EXPECT_EQ(win_getGroupIdByDeviceId(device), group);
    EXPECT_EQ(win_getOwnerIdByDeviceId(device), SdkSession::kDemoUserId);
    EXPECT_EQ(win_getOwnerIdByDeviceId(deviceNamed("Viewer Shop")), kViewerId);
    // Unknown ids are answered with an empty string, a null pointer or an empty list, depending on
    // the call's return type.
    EXPECT_TRUE(win_getGroupIdByDeviceId("NO-SUCH-DEVICE").empty());
    EXPECT_TRUE(win_getOwnerIdByDeviceId("NO-SUCH-DEVICE").empty());

    const stru_ZJ_GROUP_NODE* bean = win_getGroupBean(group);
    ASSERT_NE(bean, nullptr);
    EXPECT_STREQ(bean->acGroupId, group.c_str());
    EXPECT_EQ(win_getGroupBean("NO-SUCH-GROUP"), nullptr);
    EXPECT_TRUE(win_getDeviceList("NO-SUCH-GROUP").empty());
    EXPECT_EQ(win_getGroupList().size(), simcloud_groups(SdkSession::kDemoUserId).size());
}

TEST_F(GroupService, AnEmptyOwnGroupIsTheUnusedGroup)
{
    // The demo account must start without an empty group of its own; otherwise the check after the
    // creation could find an older one.
    EXPECT_EQ(getUnusedGroup(), nullptr);
    auto created = Answers<WTokenCallback>::create();
    // The callback holds its own reference to the collector, which therefore lives as long as the
    // callback does.
    ASSERT_TRUE(win_createGroup("Spare", "", [created](WCallback<WTokenCallback> answer) { created->add(answer); }));
    const auto answer = created->first();
    ASSERT_EQ(answer.code, 0);
    ASSERT_FALSE(answer.data.text1.empty());
    // The creation's answer and the local group list are separate, so the list is polled. The
    // answer's text1 then has to be the id of the group found.
    ASSERT_TRUE(waitUntil([] { return getUnusedGroup() != nullptr; }));
    EXPECT_STREQ(getUnusedGroup()->acGroupId, answer.data.text1.c_str());
}

TEST_F(GroupService, ADeviceAddedByCodeIsListedWithItsStatus)
{
    // An unbound device of the world, found by its code.
    const std::string code = worldDevice([](const Json::Value& device) { return !device.isMember("owner"); }, "code");
    ASSERT_FALSE(code.empty());
    auto resolved = Answers<WDeviceIdCallback>::create();
    ASSERT_TRUE(win_getDeviceIdByLicense(code, resolved->interface(10000)));
    const auto found = resolved->first();
    ASSERT_EQ(found.code, 0);
    // An empty owner confirms that the code led to a device nobody has bound.
    EXPECT_TRUE(found.data.ownerId.empty());
    const std::string device = found.data.deviceId;
    ASSERT_FALSE(device.empty());
    EXPECT_FALSE(listed(device));

    SdkSession& session = SdkSession::instance();
    // Counted before the add is sent. Read later, the count could already include the update, and
    // the wait for one more would then run out.
    const size_t updates = session.groupUpdates->count();
    auto added = Answers<int>::create();
    ASSERT_TRUE(win_addDevice(device, added->interface(10000)));
    EXPECT_EQ(added->first().code, 0);
    EXPECT_TRUE(session.groupUpdates->waitFor(updates + 1));

    // Always a new group with an empty name and text, then the add into it.
    const auto creations = simcloud_requests("ZJ_CreateNewGroup");
    ASSERT_EQ(creations.size(), 1u);
    // Only the request id differs from run to run; the three arguments after it must be empty.
    EXPECT_EQ(std::vector<std::string>(creations[0].args.begin() + 1, creations[0].args.end()),
              (std::vector<std::string> {"", "", ""}));
    const auto adds = simcloud_requests("ZJ_AddDeviceinGroup");
    ASSERT_EQ(adds.size(), 1u);
    // Checked before the arguments are used by index: request id, group id, device id.
    ASSERT_EQ(adds[0].args.size(), 3u);
    EXPECT_EQ(adds[0].args[2], device);

    // Shows that status pushes also reach a device that joined the list after login.
    ASSERT_TRUE(simcloud_set_device_status(device, EN_ZJ_DEVICE_STATUS_SLEEP));
    ASSERT_TRUE(waitUntil([&] {
        const auto devices = win_getDeviceListAll();
        const win::DeviceBriefInfo* entry = findDevice(devices, device);
        return entry && entry->status == EN_ZJ_DEVICE_STATUS_SLEEP;
    }));
    const auto devices = win_getDeviceListAll();
    EXPECT_TRUE(sortedById(devices));
    const win::DeviceBriefInfo* entry = findDevice(devices, device);
    ASSERT_NE(entry, nullptr);
    // The listed group must be the one the add request named, which ties the new group to the
    // device.
    EXPECT_EQ(entry->groupId, adds[0].args[1]);
    EXPECT_EQ(entry->ownerId, SdkSession::kDemoUserId);
}

TEST_F(GroupService, RemovingAnOwnDeviceUnbindsIt)
{
    const std::string device = deviceNamed("Staircase");
    const std::string group = deviceNamed("Staircase", "group");
    auto removed = Answers<int>::create();
    ASSERT_TRUE(win_removeDevice(device, removed->interface(10000)));
    EXPECT_EQ(removed->first().code, 0);

    const auto requests = simcloud_requests("ZJ_RemoveDevice");
    ASSERT_EQ(requests.size(), 1u);
    // The caller named only the device; the group in the request was looked up from it.
    EXPECT_EQ(std::vector<std::string>(requests[0].args.begin() + 1, requests[0].args.end()),
              (std::vector<std::string> {group, device}));
    // Own devices are removed with ZJ_RemoveDevice, while a shared device is given up by leaving
    // its group. The next test checks the opposite case.
    EXPECT_TRUE(simcloud_requests("ZJ_UserSelfExitGroup").empty());
    EXPECT_TRUE(waitUntil([&] { return !listed(device); }));
}

TEST_F(GroupService, RemovingASharedDeviceLeavesItsGroup)
{
    const std::string device = deviceNamed("Viewer Shop");
    const std::string group = deviceNamed("Viewer Shop", "group");

    // Refused first: false, and the group stays.
    simcloud_fail_next("ZJ_UserSelfExitGroup", -7);
    // This form takes the group as well, and an empty callback: the refusal shows in the return
    // value alone.
    EXPECT_FALSE(win_removeDevice(group, device, WCallbackInterface<int>()));
    EXPECT_TRUE(listed(device));

    auto removed = Answers<int>::create();
    ASSERT_TRUE(win_removeDevice(device, removed->interface(10000)));
    EXPECT_EQ(removed->first().code, 0);
    const auto exits = simcloud_requests("ZJ_UserSelfExitGroup");
    // The refused request is recorded too, so together with the accepted one there are 2.
    ASSERT_EQ(exits.size(), 2u);
    for (const SimcloudRequest& exit : exits)
        EXPECT_EQ(std::vector<std::string>(exit.args.begin() + 1, exit.args.end()), (std::vector<std::string> {group}));
    EXPECT_TRUE(simcloud_requests("ZJ_RemoveDevice").empty());
    EXPECT_TRUE(waitUntil([&] { return !listed(device); }));
    // Leaving the group must not unbind the device: its owner is still the other account.
    EXPECT_EQ(simcloud_device_state(device).owner, kViewerId);
}

TEST_F(GroupService, ASharedDeviceAppearsInTheOtherAccountsList)
{
    const std::string device = deviceNamed("Garage");
    const std::string group = deviceNamed("Garage", "group");
    auto shared = Answers<int>::create();
    ASSERT_TRUE(win_shareDeviceToUserId(device, kViewerId, shared->interface(10000)));
    EXPECT_EQ(shared->first().code, 0);
    const auto requests = simcloud_requests("ZJ_AddUserToGroupByUserId");
    ASSERT_EQ(requests.size(), 1u);
    // The call names a device, but the request names the device's group. "3" is the role sent when
    // the caller gives none.
    EXPECT_EQ(std::vector<std::string>(requests[0].args.begin() + 1, requests[0].args.end()),
              (std::vector<std::string> {group, kViewerId, "3"}));

    // From here on the lists belong to the other account, so the device can be seen only through
    // the share.
    ASSERT_TRUE(loginAs(SdkSession::kViewerEmail));
    EXPECT_TRUE(waitUntil([&] { return listed(device); }));
    const auto devices = win_getDeviceListAll();
    const win::DeviceBriefInfo* entry = findDevice(devices, device);
    ASSERT_NE(entry, nullptr);
    // Seen from the other account, the owner is still the demo user.
    EXPECT_EQ(entry->ownerId, SdkSession::kDemoUserId);
    EXPECT_TRUE(sortedById(devices));
    // Switches back at the end; if a fatal check leaves the test earlier, the next SetUp does it.
    EXPECT_TRUE(SdkSession::instance().loginDemo());
}

namespace {

// How the group creation of a two-step add fails, and what the caller hears.
struct CreationFailure
{
    const char* name;
    // Kept as a function and called inside the test, because SetUp resets simcloud first and the
    // table is built before any test runs.
    std::function<void()> arm;
    bool accepted;     // what win_addDevice returns
    int answer;        // the caller's one answer
    bool answerByHand; // the test plays the SDK's failing answer
};

// Lets googletest print a case by its name when it fails, instead of its raw bytes.
void PrintTo(const CreationFailure& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one GroupService already has.
class FailedGroupCreation : public GroupService, public ::testing::WithParamInterface<CreationFailure>
{
};

} // namespace

TEST_P(FailedGroupCreation, NeverSendsTheAdd)
{
    const CreationFailure& c = GetParam();
    const std::string device = lastUnboundDevice();
    c.arm();
    auto added = Answers<int>::create();
    // The time-out is a short 300 ms because the NeverAnswered case has to wait it out.
    EXPECT_EQ(win_addDevice(device, added->interface(300)), c.accepted);
    if (c.answerByHand) {
        const auto creations = simcloud_requests("ZJ_CreateNewGroup");
        ASSERT_EQ(creations.size(), 1u);
        // The failing answer must carry the id of the recorded request, or it would not be matched
        // to the pending creation.
        const unsigned int reqId = static_cast<unsigned int>(std::stoul(creations[0].args[0]));
        // An array and not a literal, since the callback takes pointers to non-const bytes.
        unsigned char empty[] = "";
        simcloud_callbacks().userTokenRsp(reqId, empty, empty, c.answer);
    }
    const auto answer = added->first();
    EXPECT_EQ(answer.code, c.answer);
    // The failure code is repeated as the answer's data, so both are checked.
    EXPECT_EQ(answer.data, c.answer);
    EXPECT_TRUE(answer.text.empty());
    // Past the time-out: no second answer, and no add.
    EXPECT_FALSE(added->waitFor(2, std::chrono::milliseconds(600)));
    EXPECT_TRUE(simcloud_requests("ZJ_AddDeviceinGroup").empty());
    EXPECT_FALSE(listed(device));
}

// Refused: the creation fails with -20, the call returns false and the caller hears -1001.
// NeverAnswered: the call returns true and the same -1001 comes after 300 ms.
// AnsweredWithAFailure: the test sends 3010 itself, and that code reaches the caller unchanged.
INSTANTIATE_TEST_SUITE_P(
    WGroupManage, FailedGroupCreation,
    ::testing::Values(
        CreationFailure {"Refused", [] { simcloud_fail_next("ZJ_CreateNewGroup", -20); }, false, -1001, false},
        CreationFailure {"NeverAnswered", [] { simcloud_drop_next("ZJ_CreateNewGroup"); }, true, -1001, false},
        CreationFailure {"AnsweredWithAFailure", [] { simcloud_drop_next("ZJ_CreateNewGroup"); }, true, 3010, true}),
    [](const ::testing::TestParamInfo<CreationFailure>& info) { return std::string(info.param.name); });

TEST_F(GroupService, AnAddRefusedAfterTheGroupWasCreatedIsTheCallersAnswer)
{
    const std::string device = lastUnboundDevice();
    simcloud_fail_next("ZJ_AddDeviceinGroup", -21);
    auto added = Answers<int>::create();
    // Still true: the creation was accepted, and the add is refused only later, when the group
    // exists.
    ASSERT_TRUE(win_addDevice(device, added->interface(300)));
    // The add's own code arrives here, unlike a refused creation, whose code is replaced by -1001.
    EXPECT_EQ(added->first().code, -21);
    EXPECT_FALSE(added->waitFor(2, std::chrono::milliseconds(600)));
    EXPECT_EQ(simcloud_requests("ZJ_AddDeviceinGroup").size(), 1u);
}

TEST_F(GroupService, AnOwnerGoneDuringTheGroupCreationWithdrawsBothSteps)
{
    const std::string device = lastUnboundDevice();
    // The 300 ms delay keeps the first step open while the owner goes out of scope.
    simcloud_delay_next("ZJ_CreateNewGroup", 300);
    auto added = Answers<int>::create();
    {
        // The inner block destroys the owner right after the call, before the creation is
        // answered. The long time-out of 10000 ms keeps the timer out of this test.
        WCallbackObject owner;
        WCallbackInterface<int> callback = added->interface(10000);
        callback.owner = &owner;
        ASSERT_TRUE(win_addDevice(device, callback));
    }
    // Simcloud must be idle first; only then do the missing answer and the missing add mean
    // anything.
    ASSERT_TRUE(simcloud_wait_idle(5000));
    EXPECT_EQ(added->count(), 0u);
    // The first step had already gone out and stays recorded; what is held back is the second step
    // and the answer.
    EXPECT_EQ(simcloud_requests("ZJ_CreateNewGroup").size(), 1u);
    EXPECT_TRUE(simcloud_requests("ZJ_AddDeviceinGroup").empty());
}

namespace {

// Roles, members and invitations: each request goes out with its arguments
// and is answered. Groups and devices are those of the demo world; each case
// changes its own.
struct GroupRequest
{
    const char* name;
    // Sends the request with the given callback and returns whether it was accepted.
    std::function<bool(const WCallbackInterface<int>&)> send;
    const char* function;
    std::vector<std::string> args; // after the request id
};

void PrintTo(const GroupRequest& c, std::ostream* os)
{
    *os << c.name;
}

class GroupRequests : public GroupService, public ::testing::WithParamInterface<GroupRequest>
{
};

} // namespace

TEST_P(GroupRequests, GoOutWithTheirArguments)
{
    const GroupRequest& c = GetParam();
    auto answers = Answers<int>::create();
    ASSERT_TRUE(c.send(answers->interface(10000)));
    EXPECT_EQ(answers->first().code, 0);
    const auto requests = simcloud_requests(c.function);
    // Several cases lead to the same SDK function, so exactly one request can be expected only
    // because each case starts after a reset.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(requests[0].args.begin() + 1, requests[0].args.end()), c.args);
}

// Several calls end in the same SDK function: adding, inviting by id and sharing all become
// ZJ_AddUserToGroupByUserId, and both deleting and leaving a group become ZJ_UserSelfExitGroup.
// Numbers are recorded as text, so the 7 given to win_createOrModifyRole is expected as "7".
// ShareWithARole passes device WDP0000002 and expects its group grp-0000002. The name of a case
// becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    WGroupManage, GroupRequests,
    ::testing::Values(
        GroupRequest {"UpdateGroup",
                      [](const auto& cb) { return win_updateGroup("grp-0000002", "Yard", "note", cb); },
                      "ZJ_UserSetGroupInf",
                      {"grp-0000002", "Yard", "note"}},
        GroupRequest {"CreateOrModifyRole",
                      [](const auto& cb) { return win_createOrModifyRole("grp-0000002", "r1", 7, "text", cb); },
                      "ZJ_UserCreatOrModifyRoleInf",
                      {"grp-0000002", "r1", "7", "text"}},
        GroupRequest {"DeleteRole",
                      [](const auto& cb) { return win_deleteRole("grp-0000002", "r1", cb); },
                      "ZJ_UserDeleteRoleId",
                      {"grp-0000002", "r1"}},
        GroupRequest {"ChangeUserRole",
                      [](const auto& cb) { return win_changeUserRole("grp-0000001", kViewerId, "2", cb); },
                      "ZJ_ChangeUserRoleIdInGroup",
                      {"grp-0000001", kViewerId, "2"}},
        GroupRequest {"RemoveUser",
                      [](const auto& cb) { return win_removeUser("grp-0000001", kViewerId, cb); },
                      "ZJ_RemoveUserFromGroup",
                      {"grp-0000001", kViewerId}},
        GroupRequest {"UserJoinGroup",
                      [](const auto& cb) { return win_userJoinGroup("a", "b", "c", cb); },
                      "ZJ_UserSelfJoinGroup",
                      {"a", "b", "c"}},
        GroupRequest {"AddUserWithTheDefaultRole",
                      [](const auto& cb) { return win_addUserToGroupByUserId("grp-0000002", kViewerId, cb); },
                      "ZJ_AddUserToGroupByUserId",
                      {"grp-0000002", kViewerId, "3"}},
        GroupRequest {"AddUserWithARole",
                      [](const auto& cb) { return win_addUserToGroupByUserId("grp-0000002", kViewerId, "2", cb); },
                      "ZJ_AddUserToGroupByUserId",
                      {"grp-0000002", kViewerId, "2"}},
        GroupRequest {"InviteByUserId",
                      [](const auto& cb) { return win_inviteUserByUserId("grp-0000002", kViewerId, "2", cb); },
                      "ZJ_AddUserToGroupByUserId",
                      {"grp-0000002", kViewerId, "2"}},
        GroupRequest {
            "InviteByAccount",
            [](const auto& cb) { return win_inviteUserByAccount("grp-0000002", SdkSession::kViewerEmail, 1, "3", cb); },
            "ZJ_AddUserToGroupByAccout",
            {"grp-0000002", SdkSession::kViewerEmail, "1", "3"}},
        GroupRequest {"ShareWithARole",
                      [](const auto& cb) { return win_shareDeviceToUserId("WDP0000002", kViewerId, "2", cb); },
                      "ZJ_AddUserToGroupByUserId",
                      {"grp-0000002", kViewerId, "2"}},
        GroupRequest {"DeleteGroup",
                      [](const auto& cb) { return win_deleteGroup("grp-0000013", cb); },
                      "ZJ_UserSelfExitGroup",
                      {"grp-0000013"}},
        GroupRequest {"UserExitGroup",
                      [](const auto& cb) { return win_userExitGroup("grp-0000030", cb); },
                      "ZJ_UserSelfExitGroup",
                      {"grp-0000030"}},
        GroupRequest {"AddIntoAGroup",
                      [](const auto& cb) { return win_addDevice("grp-0000012", "WDP0000033", cb); },
                      "ZJ_AddDeviceinGroup",
                      {"grp-0000012", "WDP0000033"}}),
    [](const ::testing::TestParamInfo<GroupRequest>& info) { return std::string(info.param.name); });
