// Groups and sharing, device codes, LAN search, upgrades and live event
// notices, through the SDK calls and the control header.

#include "WorldFixture.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace {

using namespace simcloud_test;

constexpr const char* kUnboundCam = "WDP0000032";  // New Porch Cam, nobody's
constexpr const char* kUnboundCode = "CT7300000032";
constexpr const char* kOwnGroup = "grp-0000002";   // the owner's Back Yard, not shared
constexpr const char* kOwnCam = "WDP0000002";      // in it; offers firmware V3.6.2.0
constexpr const char* kSharedGroup = "grp-0000027";  // the viewer's, shared with the owner
constexpr const char* kOwnSharedGroup = "grp-0000006";  // the owner's, shared with the viewer
constexpr const char* kOwnSharedCam = "WDP0000006";

// Results the stand-in answers with (see SdkResult.h).
constexpr int kNoSuchAccount = 2004;
constexpr int kDeviceOffline = 3001;
constexpr int kNoSuchGroup = 3010;
constexpr int kDeviceBound = 3011;
constexpr int kNoSuchDeviceCode = 3012;
constexpr int kNoUpgrade = 3013;

// Puts '|' between the texts so that one recorded string can hold several callback arguments. An
// unbound device's id and empty owner become "WDP0000032|".
std::string joined(std::initializer_list<const unsigned char*> texts) {
    std::string out;
    // A flag rather than a test for an empty result, so that an empty first text still gets its
    // separator: two empty texts give "|", not "".
    bool first = true;
    for (const unsigned char* t : texts) {
        out += (first ? "" : "|") + str(t);
        first = false;
    }
    return out;
}

// Turns each SDK callback into a Delivery that tests can wait for by kind. Answers carry their
// request id and have the result in a; pushes that no request asked for carry id 0. The lambdas
// capture nothing, as they are passed as plain callbacks, and so reach the recorder through
// Recorder::instance().
void installDeviceManagementRecorder() {
    ZJ_SetUserOperationCbFuncs(
        [](unsigned id, unsigned char* a, unsigned char* b, int result) {
            Recorder::instance().add({"token", id, result, 0, joined({a, b})});
            return 0;
        },
        nullptr, nullptr, nullptr, nullptr, nullptr);
    ZJ_SetUserGetDIDByCTEICbFun([](unsigned id, unsigned char* dev, unsigned char* owner, int result) {
        Recorder::instance().add({"code", id, result, 0, joined({dev, owner})});
        return 0;
    });
    ZJ_SetGroupStatusCbFunc([] {
        Recorder::instance().add({"group", 0, 0, 0, ""});
        return 0;
    });
    ZJ_SetLanSearchCallback([](unsigned char* code, unsigned char* model, unsigned char* dev, unsigned char* ip,
                               enum_zj_os_type os, enum_ZJ_DEV_TYPE type) {
        // Here a is the operating system and b the device type, since a search push has no result.
        Recorder::instance().add({"lan", 0, os, type, joined({code, model, dev, ip})});
        return 0;
    });
    ZJ_SetDeviceCheckVersionCbFunc(
        [](unsigned id, int result, unsigned flag, unsigned char* current, unsigned char* latest) {
            // The flag goes into b: the upgrade tests expect 1 while a newer firmware is offered
            // and 0 once the device runs it.
            Recorder::instance().add({"version", id, result, flag, joined({current, latest})});
            return 0;
        });
    ZJ_SetDeviceUpgradeStatusCbFunc([](unsigned char* dev, unsigned status, int progress) {
        // Here a is the status and b the progress, which the upgrade tests compare with 0, 98 and
        // 100.
        Recorder::instance().add({"upgrade", 0, status, progress, str(dev)});
        return 0;
    });
    ZJ_SetEventCbFuncs(nullptr, nullptr, nullptr, [](unsigned char* dev, stru_ZJ_EVENT_NODE* node) {
        // The text has three parts, device, event id and time. The casts are there because
        // joined() takes unsigned char pointers while the node's fields are plain char arrays.
        Recorder::instance().add({"event", 0, node->iEventType, node->iValue540,
                                  joined({dev, reinterpret_cast<unsigned char*>(node->acEventId),
                                          reinterpret_cast<unsigned char*>(node->acTime)})});
        return 0;
    });
}

// A group as ZJ_GetGroupInfoList shows it.
struct GroupView {
    // Copies of the list node's texts, so a view stays usable whatever later happens to the SDK's
    // list.
    std::string id;
    std::string owner;
    std::vector<std::string> devices;
    unsigned count = 0;  // the device list's count word
};

// Walks the SDK's group list and, inside each group, its device list, copying both into GroupViews
// in list order. Node flags are checked on the way with EXPECT, so a wrong flag fails the test but
// the walk goes on.
std::vector<GroupView> listedGroups() {
    std::vector<GroupView> out;
    stru_COS_LIST* list = ZJ_GetGroupInfoList();
    // Signed out, the SDK gives no list at all; callers then see an empty vector.
    if (list == nullptr) {
        return out;
    }
    stru_COS_LIST_ITERATOR it{};
    for (auto* g = static_cast<stru_ZJ_GROUP_NODE*>(Cos_ListLoopHead(list, &it)); g != nullptr;
         g = static_cast<stru_ZJ_GROUP_NODE*>(Cos_ListLoopNext(list, &it))) {
        EXPECT_EQ(g->iFlag, 1);
        GroupView v;
        v.id = g->acGroupId;
        v.owner = g->acOwnerId;
        // Kept apart from the devices found by walking, so that a test can compare the two.
        v.count = g->stDeviceList.uiCount;
        // The nested walk needs its own iterator; sharing the outer one would lose the place in
        // the group list.
        stru_COS_LIST_ITERATOR dit{};
        for (auto* d = static_cast<stru_ZJ_GROUP_DEVICE_NODE*>(Cos_ListLoopHead(&g->stDeviceList, &dit));
             d != nullptr; d = static_cast<stru_ZJ_GROUP_DEVICE_NODE*>(Cos_ListLoopNext(&g->stDeviceList, &dit))) {
            EXPECT_EQ(d->iFlag, 1);
            v.devices.push_back(d->acDeviceId);
        }
        out.push_back(v);
    }
    return out;
}

// Returns a copy, not a pointer, because callers pass the temporary from listedGroups(), which is
// gone after the statement.
std::optional<GroupView> findGroup(const std::vector<GroupView>& groups, const std::string& id) {
    for (const GroupView& g : groups) {
        if (g.id == id) {
            return g;
        }
    }
    return std::nullopt;
}

// The group holding a device in the listed groups, or empty.
std::string listedGroupOf(const std::string& deviceId) {
    for (const GroupView& g : listedGroups()) {
        if (std::find(g.devices.begin(), g.devices.end(), deviceId) != g.devices.end()) {
            return g.id;
        }
    }
    return std::string();
}

class Groups : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Installed before the login, so that the pushes a login sets off already find their
        // callbacks.
        installDeviceManagementRecorder();
        simcloud_use_world_lan_devices();
        loginOwner();
    }

    void TearDown() override {
        // A test may have replaced the LAN devices; putting the world's own back keeps that from
        // reaching the next test.
        simcloud_use_world_lan_devices();
        WorldFixture::TearDown();
    }

    // Ends the current session first. From then on the list and device calls answer for the
    // viewer, which is how tests see the other side of a share.
    void loginViewer() {
        ZJ_LogOut();
        login(kViewerEmail, kPassword, true);
    }

    // Looks a device code up; the device-id answer as "device|owner" and its result.
    std::pair<std::string, int> lookUp(const char* code) {
        const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
        EXPECT_EQ(ZJ_GetDeviceIdByCTEI(id, "company", "app", code), 0);
        Delivery d;
        // Matches on kind and request id together, so an answer to an earlier lookup still in the
        // recorder cannot be taken for this one.
        EXPECT_TRUE(Recorder::instance().waitFor(
            [id](const Delivery& x) { return x.kind == "code" && x.id == id; }, &d));
        // The result is narrowed to int so that the pair compares directly with
        // std::make_pair(text, 0).
        return {d.text, static_cast<int>(d.a)};
    }

    // Creates a top group and returns its id (empty on failure).
    std::string createGroup(const char* name = "") {
        const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
        EXPECT_EQ(ZJ_CreateNewGroup(id, "", name, ""), 0);
        Delivery d;
        EXPECT_TRUE(Recorder::instance().waitFor(
            [id](const Delivery& x) { return x.kind == "token" && x.id == id; }, &d));
        EXPECT_EQ(d.a, 0);
        const std::string text = d.text;
        // The answer's text is "groupId|name", so the id is what stands before the first bar. A
        // refused creation answers "|", where the bar is at position 0 and the id comes out empty.
        return text.substr(0, text.find('|'));
    }

    // Waits for the deliveries to settle and counts the group-update pushes.
    size_t groupPushes() {
        // Waiting for idle first makes the count final. It covers all group pushes the recorder
        // still holds, so a test that checks two changes one after the other has to clear the
        // recorder in between.
        EXPECT_TRUE(simcloud_wait_idle(kBoundMs));
        return Recorder::instance().matching(kindIs("group")).size();
    }
};

TEST_F(Groups, ListsOwnGroupsThenSharedOnes) {
    const std::vector<GroupView> groups = listedGroups();
    ASSERT_FALSE(groups.empty());
    // Turns true at the first group of another owner. After that an own group is out of order:
    // own, own, shared passes, while own, shared, own fails at the third.
    bool sharedSeen = false;
    for (const GroupView& g : groups) {
        EXPECT_EQ(g.count, g.devices.size()) << g.id;
        if (g.owner != kOwnerId) {
            sharedSeen = true;
        } else {
            EXPECT_FALSE(sharedSeen) << "own group " << g.id << " after a shared one";
        }
    }
    const std::optional<GroupView> shared = findGroup(groups, kSharedGroup);
    ASSERT_TRUE(shared.has_value());
    EXPECT_EQ(shared->owner, kViewerId);
    EXPECT_EQ(shared->devices, std::vector<std::string>{kSharedCam});
    EXPECT_FALSE(findGroup(groups, "grp-0000031").has_value());  // the viewer's unshared group
    EXPECT_EQ(listedGroupOf(kUnboundCam), "");

    ZJ_LogOut();
    EXPECT_EQ(ZJ_GetGroupInfoList(), nullptr);
}

TEST_F(Groups, LoginReportsTheStatusOfEveryVisibleDeviceOnly) {
    ZJ_LogOut();
    const int id = ZJ_GetOneReqId();
    ASSERT_EQ(ZJ_LoginByEmail(id, kViewerEmail, kPassword), 0);
    ASSERT_TRUE(Recorder::instance().waitFor(commonOf(id)));
    // The common answer alone is not enough: status pushes may still be queued behind it, so the
    // dispatcher has to run dry before they are read.
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    std::set<std::string> reported;
    for (const Delivery& d : Recorder::instance().matching(kindIs("status"))) {
        reported.insert(d.text);
    }
    const std::vector<std::string> visible = simcloud_visible_devices(kViewerId);
    // Comparing whole sets checks both directions at once: a visible device without a report
    // fails, and so does a report for a device the viewer cannot see. Repeated reports for one
    // device fold into one entry.
    EXPECT_EQ(reported, std::set<std::string>(visible.begin(), visible.end()));
    EXPECT_EQ(reported.count(kOwnSharedCam), 1u);
    EXPECT_EQ(reported.count(kUnboundCam), 0u);
}

TEST_F(Groups, AddingByCodeBindsTheDeviceIntoANewGroup) {
    // A device nobody owns is still found: result 0, with nothing after the bar where the owner
    // would stand.
    EXPECT_EQ(lookUp(kUnboundCode), std::make_pair(std::string(kUnboundCam) + "|", 0));
    // The raw list is kept on purpose while groups change below; the end of the test reads it
    // again.
    stru_COS_LIST* before = ZJ_GetGroupInfoList();
    const unsigned countBefore = before->uiCount;

    // The library's two steps: a new group, then the device into it.
    const std::string groupId = createGroup();
    ASSERT_FALSE(groupId.empty());
    EXPECT_EQ(groupPushes(), 1u);
    const std::optional<GroupView> empty = findGroup(listedGroups(), groupId);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->owner, kOwnerId);
    EXPECT_TRUE(empty->devices.empty());

    // Drops the push made by the new group, so the next count of 1 belongs to adding the device
    // alone.
    Recorder::instance().clear();
    EXPECT_EQ(answerOf([&](unsigned id) { return ZJ_AddDeviceinGroup(id, groupId.c_str(), kUnboundCam); }), 0);
    EXPECT_EQ(groupPushes(), 1u);
    // Its status comes right away, so the list shows a real state.
    const std::vector<Delivery> statuses = Recorder::instance().matching(
        [](const Delivery& d) { return d.kind == "status" && d.text == kUnboundCam; });
    // Exactly one push: none would leave the list without a state, and a second would be a
    // needless repeat.
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].a, EN_ZJ_DEVICE_STATUS_ONLINE);

    EXPECT_EQ(listedGroupOf(kUnboundCam), groupId);
    stru_ZJ_DEVICE_INFO* info = ZJ_GetDevInfo(kUnboundCam);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(std::string(info->acGroupId), groupId);
    // The same lookup as at the start now names the owner after the bar, so the binding shows in
    // the device's record and not only in the group list.
    EXPECT_EQ(lookUp(kUnboundCode), std::make_pair(std::string(kUnboundCam) + "|" + kOwnerId, 0));

    // The list taken before the changes is still readable and unchanged.
    EXPECT_EQ(before->uiCount, countBefore);
    // Two changes but one more entry: the device went into the group just made and did not bring
    // another.
    EXPECT_EQ(ZJ_GetGroupInfoList()->uiCount, countBefore + 1);
}

TEST_F(Groups, DeviceCodesOfBoundAndUnknownDevices) {
    // Being bound is no error for a lookup, not even when the device belongs to another account:
    // the result is 0 and the owner is named. Only an unknown code gives an error, with both texts
    // empty.
    EXPECT_EQ(lookUp("CT7300000001"), std::make_pair(std::string("WDP0000001|") + kOwnerId, 0));
    EXPECT_EQ(lookUp("CT7300000027"), std::make_pair(std::string("WDP0000027|") + kViewerId, 0));
    EXPECT_EQ(lookUp("NO-SUCH-CODE"), std::make_pair(std::string("|"), kNoSuchDeviceCode));
    // A null code is refused by the call's own return value, so there is no answer to wait for.
    EXPECT_NE(ZJ_GetDeviceIdByCTEI(static_cast<unsigned>(ZJ_GetOneReqId()), "c", "a", nullptr), 0);
}

// A change the account may not make: answered with an error, no push, and
// the world keeps its groups.
struct RefusedChange {
    const char* name;
    // Sends the request under the id it is given and returns what the SDK call itself returns; the
    // expected error below is that of the answer.
    std::function<int(unsigned)> send;
    int result;
};

class GroupChangeRefused : public Groups, public ::testing::WithParamInterface<RefusedChange> {};

TEST_P(GroupChangeRefused, AnswersAnErrorAndChangesNothing) {
    // Both accounts are recorded, because some cases aim at the owner's group and others at the
    // viewer's.
    const std::vector<SimcloudGroup> ownerBefore = simcloud_groups(kOwnerId);
    const std::vector<SimcloudGroup> viewerBefore = simcloud_groups(kViewerId);
    EXPECT_EQ(answerOf(GetParam().send), GetParam().result);
    EXPECT_EQ(groupPushes(), 0u);
    // Groups count as unchanged when ids, names, members and devices match in the same order.
    auto same = [](const std::vector<SimcloudGroup>& a, const std::vector<SimcloudGroup>& b) {
        // Has to come first, as the loop indexes b by a's size.
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].id != b[i].id || a[i].name != b[i].name || a[i].members != b[i].members ||
                a[i].deviceIds != b[i].deviceIds) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(same(simcloud_groups(kOwnerId), ownerBefore));
    EXPECT_TRUE(same(simcloud_groups(kViewerId), viewerBefore));
}

// Three reasons for refusal appear here. A device that already has an owner gives 3011, an unknown
// user or account gives 2004, and a group that the signed-in account may not change gives 3010.
// The last is the same for a group that does not exist and for one that exists but is not shared,
// so the answer does not tell them apart.
INSTANTIATE_TEST_SUITE_P(
    Groups, GroupChangeRefused,
    ::testing::Values(
        RefusedChange{"AddBoundDevice",
                      [](unsigned id) { return ZJ_AddDeviceinGroup(id, kOwnGroup, kUnsharedCam); }, kDeviceBound},
        RefusedChange{"AddIntoAnotherAccountsGroup",
                      [](unsigned id) { return ZJ_AddDeviceinGroup(id, kSharedGroup, kUnboundCam); }, kNoSuchGroup},
        RefusedChange{"RemoveFromASharedGroup",
                      [](unsigned id) { return ZJ_RemoveDevice(id, kSharedGroup, kSharedCam); }, kNoSuchGroup},
        RefusedChange{"ShareWithAnUnknownUser",
                      [](unsigned id) { return ZJ_AddUserToGroupByUserId(id, kOwnGroup, "u99999999", "3"); },
                      kNoSuchAccount},
        RefusedChange{"ShareWithAnUnknownAccount",
                      [](unsigned id) { return ZJ_AddUserToGroupByAccout(id, kOwnGroup, "nobody@x.test", 0, "3"); },
                      kNoSuchAccount},
        RefusedChange{"ShareAnotherAccountsGroup",
                      [](unsigned id) { return ZJ_AddUserToGroupByUserId(id, kSharedGroup, kOwnerId, "3"); },
                      kNoSuchGroup},
        RefusedChange{"RenameAnotherAccountsGroup",
                      [](unsigned id) { return ZJ_UserSetGroupInf(id, kSharedGroup, "Mine", ""); }, kNoSuchGroup},
        RefusedChange{"LeaveAnUnknownGroup", [](unsigned id) { return ZJ_UserSelfExitGroup(id, "grp-none"); },
                      kNoSuchGroup},
        RefusedChange{"LeaveAGroupNotSharedWithMe",
                      [](unsigned id) { return ZJ_UserSelfExitGroup(id, "grp-0000031"); }, kNoSuchGroup}),
    [](const ::testing::TestParamInfo<RefusedChange>& info) { return std::string(info.param.name); });

TEST_F(Groups, RemovingAnOwnDeviceUnbindsIt) {
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_RemoveDevice(id, kOwnGroup, kOwnCam); }), 0);
    EXPECT_EQ(groupPushes(), 1u);
    EXPECT_EQ(listedGroupOf(kOwnCam), "");
    EXPECT_EQ(ZJ_GetDevInfo(kOwnCam), nullptr);
    // The control header reads the world itself, which shows the device unbound there and not
    // merely hidden from the owner's list.
    const SimcloudDeviceState state = simcloud_device_state(kOwnCam);
    EXPECT_EQ(state.owner, "");
    EXPECT_EQ(state.groupId, "");
    // Unbound, it can be found and added again.
    EXPECT_EQ(lookUp("CT7300000002"), std::make_pair(std::string(kOwnCam) + "|", 0));
    // Nothing refreshes the LAN devices in this test, so finding the camera here means that
    // unbinding alone made it discoverable.
    bool onLan = false;
    for (const SimcloudLanDevice& d : simcloud_lan_devices()) {
        onLan = onLan || d.deviceId == kOwnCam;
    }
    EXPECT_TRUE(onLan);
}

TEST_F(Groups, LeavingASharedGroupKeepsTheDeviceWithItsOwner) {
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_UserSelfExitGroup(id, kSharedGroup); }), 0);
    EXPECT_EQ(groupPushes(), 1u);
    EXPECT_FALSE(findGroup(listedGroups(), kSharedGroup).has_value());
    EXPECT_EQ(ZJ_GetDevInfo(kSharedCam), nullptr);
    // For someone the group was shared with, leaving ends only their own membership. The viewer
    // still owns the device, and the group keeps it.
    EXPECT_EQ(simcloud_device_state(kSharedCam).owner, kViewerId);
    const std::vector<SimcloudGroup> viewerGroups = simcloud_groups(kViewerId);
    auto it = std::find_if(viewerGroups.begin(), viewerGroups.end(),
                           [](const SimcloudGroup& g) { return g.id == kSharedGroup; });
    // An ASSERT, since the lines below dereference the iterator.
    ASSERT_NE(it, viewerGroups.end());
    EXPECT_TRUE(it->members.empty());
    EXPECT_EQ(it->deviceIds, std::vector<std::string>{kSharedCam});
}

TEST_F(Groups, TheOwnerLeavingItsGroupDeletesItForEveryone) {
    // The same call as in the test above, but made by the group's owner, and so with a different
    // effect: the group goes, its device loses its owner, and the viewer loses sight of it too.
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_UserSelfExitGroup(id, kOwnSharedGroup); }), 0);
    EXPECT_EQ(groupPushes(), 1u);
    EXPECT_FALSE(findGroup(listedGroups(), kOwnSharedGroup).has_value());
    EXPECT_EQ(simcloud_device_state(kOwnSharedCam).owner, "");
    const std::vector<std::string> viewerSees = simcloud_visible_devices(kViewerId);
    EXPECT_EQ(std::count(viewerSees.begin(), viewerSees.end(), kOwnSharedCam), 0);
}

// Sharing by user id or by account: the second account sees the group and
// its device at its next list.
struct ShareWay {
    const char* name;
    std::function<int(unsigned)> send;
};

class Sharing : public Groups, public ::testing::WithParamInterface<ShareWay> {};

TEST_P(Sharing, TheSecondAccountSeesTheDeviceAfterItsNextLogin) {
    EXPECT_EQ(answerOf(GetParam().send), 0);
    EXPECT_EQ(groupPushes(), 1u);

    // The sharing is judged from the viewer's side, through a real login, because the owner's own
    // list looks the same with or without a member.
    loginViewer();
    const std::optional<GroupView> g = findGroup(listedGroups(), kOwnGroup);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->owner, kOwnerId);
    EXPECT_EQ(g->devices, std::vector<std::string>{kOwnCam});
    stru_ZJ_DEVICE_INFO* info = ZJ_GetDevInfo(kOwnCam);
    ASSERT_NE(info, nullptr);
    // The viewer gets the owner's group id for the device, not one of its own.
    EXPECT_STREQ(info->acGroupId, kOwnGroup);

    // Sharing again changes nothing and pushes nothing.
    loginOwner();
    // The repeat is still answered with 0, so only the missing push tells that nothing was
    // changed.
    EXPECT_EQ(answerOf(GetParam().send), 0);
    EXPECT_EQ(groupPushes(), 0u);

    // Taken back, it is gone from the viewer's list.
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_RemoveUserFromGroup(id, kOwnGroup, kViewerId); }), 0);
    // Unlike the repeated share, taking it back is a real change and pushes once.
    EXPECT_EQ(groupPushes(), 1u);
    loginViewer();
    EXPECT_FALSE(findGroup(listedGroups(), kOwnGroup).has_value());
    EXPECT_EQ(ZJ_GetDevInfo(kOwnCam), nullptr);
}

// Both ways must lead to the same state. The e-mail case writes the address with capitals, so the
// account has to be found in that spelling too.
INSTANTIATE_TEST_SUITE_P(
    Groups, Sharing,
    ::testing::Values(
        ShareWay{"ByUserId", [](unsigned id) { return ZJ_AddUserToGroupByUserId(id, kOwnGroup, kViewerId, "3"); }},
        ShareWay{"ByEmail",
                 [](unsigned id) { return ZJ_AddUserToGroupByAccout(id, kOwnGroup, "Viewer@Wardeye.test", 0, "3"); }}),
    [](const ::testing::TestParamInfo<ShareWay>& info) { return std::string(info.param.name); });

TEST_F(Groups, ChangesPersistAcrossAReload) {
    // One change of each kind follows: a new group with a device bound into it, a share, a device
    // unbound and a shared group left. Each is saved differently in effect, as two add something
    // to the seed and two take something away from it.
    const std::string added = createGroup("Porch");
    ASSERT_FALSE(added.empty());
    EXPECT_EQ(answerOf([&](unsigned id) { return ZJ_AddDeviceinGroup(id, added.c_str(), kUnboundCam); }), 0);
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_AddUserToGroupByUserId(id, kOwnGroup, kViewerId, "3"); }), 0);
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_RemoveDevice(id, "grp-0000003", "WDP0000003"); }), 0);
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_UserSelfExitGroup(id, kSharedGroup); }), 0);
    // The snapshots below are what the reload is measured against, so all changes must have
    // settled first.
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    const std::vector<SimcloudGroup> ownerGroups = simcloud_groups(kOwnerId);
    const std::vector<SimcloudGroup> viewerGroups = simcloud_groups(kViewerId);

    // A reload starts from the seed and applies the state file again.
    simcloud_load_demo_world();
    auto ids = [](const std::vector<SimcloudGroup>& groups) {
        // Keyed by group id, so the order of the groups may differ after a reload, while the
        // members and devices inside each group must match in order.
        std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> out;
        for (const SimcloudGroup& g : groups) {
            out[g.id] = {g.members, g.deviceIds};
        }
        return out;
    };
    EXPECT_EQ(ids(simcloud_groups(kOwnerId)), ids(ownerGroups));
    EXPECT_EQ(ids(simcloud_groups(kViewerId)), ids(viewerGroups));
    EXPECT_EQ(simcloud_device_state(kUnboundCam).owner, kOwnerId);
    EXPECT_EQ(simcloud_device_state(kUnboundCam).groupId, added);
    // The seed binds this camera to the owner, so an empty owner shows that the removal was
    // applied on top of the seed.
    EXPECT_EQ(simcloud_device_state("WDP0000003").owner, "");

    loginViewer();
    EXPECT_NE(ZJ_GetDevInfo(kOwnCam), nullptr);
    loginOwner();
    EXPECT_NE(ZJ_GetDevInfo(kUnboundCam), nullptr);
    // Still invisible after a fresh login: having left the viewer's group outlasts the reload as
    // well.
    EXPECT_EQ(ZJ_GetDevInfo(kSharedCam), nullptr);
    const std::optional<GroupView> porch = findGroup(listedGroups(), added);
    ASSERT_TRUE(porch.has_value());
    EXPECT_EQ(porch->devices, std::vector<std::string>{kUnboundCam});
}

TEST_F(Groups, AFailedGroupCreationAnswersNothingAndCreatesNothing) {
    const size_t before = simcloud_groups(kOwnerId).size();
    // Two ways to fail. An armed failure comes back from the call itself as -7, while a dropped
    // call is accepted with 0 and then never answered. Neither may create a group.
    simcloud_fail_next("ZJ_CreateNewGroup", -7);
    EXPECT_EQ(ZJ_CreateNewGroup(static_cast<unsigned>(ZJ_GetOneReqId()), "", "", ""), -7);
    simcloud_drop_next("ZJ_CreateNewGroup");
    EXPECT_EQ(ZJ_CreateNewGroup(static_cast<unsigned>(ZJ_GetOneReqId()), "", "", ""), 0);
    // Also waits for idle, which makes the check for missing answers on the next line final.
    EXPECT_EQ(groupPushes(), 0u);
    EXPECT_TRUE(Recorder::instance().matching(kindIs("token")).empty());
    EXPECT_EQ(simcloud_groups(kOwnerId).size(), before);
}

TEST_F(Groups, AChildGroupNeedsAnOwnParent) {
    const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
    // The call itself is accepted; the refusal comes later in the answer, as 3010 with an empty id
    // and name.
    ASSERT_EQ(ZJ_CreateNewGroup(id, kSharedGroup, "Child", ""), 0);
    Delivery d;
    ASSERT_TRUE(Recorder::instance().waitFor([id](const Delivery& x) { return x.kind == "token" && x.id == id; }, &d));
    EXPECT_EQ(d.a, kNoSuchGroup);
    EXPECT_EQ(d.text, "|");

    // A fresh id is needed, because the first answer is still in the recorder and would match the
    // old one.
    const unsigned child = static_cast<unsigned>(ZJ_GetOneReqId());
    ASSERT_EQ(ZJ_CreateNewGroup(child, kOwnGroup, "Child", "note"), 0);
    ASSERT_TRUE(
        Recorder::instance().waitFor([child](const Delivery& x) { return x.kind == "token" && x.id == child; }, &d));
    EXPECT_EQ(d.a, 0);
    // The text is "id|Child"; cutting at the first bar gives the new group's id here and its name
    // below.
    const std::string childId = d.text.substr(0, d.text.find('|'));
    EXPECT_EQ(d.text.substr(d.text.find('|') + 1), "Child");
    for (const SimcloudGroup& g : simcloud_groups(kOwnerId)) {
        if (g.id == childId) {
            EXPECT_EQ(g.parent, kOwnGroup);
            EXPECT_EQ(g.note, "note");
        }
    }
}

TEST_F(Groups, RequestsNeedALogin) {
    ZJ_LogOut();
    // Signed out, the calls refuse at once with a non-zero return value, unlike a forbidden
    // change, which is accepted and then answered with an error.
    EXPECT_NE(ZJ_CreateNewGroup(static_cast<unsigned>(ZJ_GetOneReqId()), "", "", ""), 0);
    EXPECT_NE(ZJ_AddDeviceinGroup(static_cast<unsigned>(ZJ_GetOneReqId()), kOwnGroup, kUnboundCam), 0);
    EXPECT_NE(ZJ_UserSelfExitGroup(static_cast<unsigned>(ZJ_GetOneReqId()), kOwnGroup), 0);
    EXPECT_EQ(groupPushes(), 0u);
}

// --- LAN search -------------------------------------------------------------

TEST_F(Groups, LanSearchPushesTheUnboundDevices) {
    ASSERT_EQ(ZJ_StartLanSearch(), 0);
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    std::vector<std::string> found;
    for (const Delivery& d : Recorder::instance().matching(kindIs("lan"))) {
        found.push_back(d.text);
        EXPECT_EQ(d.a, EN_ZJ_OS_TYPE_LINUX);
        EXPECT_EQ(d.b, EN_ZJ_DEV_TYPE_IPC);
    }
    // ASSERT guards the index below, and the number sets the base for the second search: four
    // unbound devices now, three after one is added.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0], "CT7300000032|IPC-C20|WDP0000032|192.168.1.132");

    // Once added, a device no longer answers a search.
    const std::string groupId = createGroup();
    EXPECT_EQ(answerOf([&](unsigned id) { return ZJ_AddDeviceinGroup(id, groupId.c_str(), kUnboundCam); }), 0);
    // Without this the four pushes of the first search would be counted again.
    Recorder::instance().clear();
    ASSERT_EQ(ZJ_StartLanSearch(), 0);
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    const std::vector<Delivery> again = Recorder::instance().matching(kindIs("lan"));
    EXPECT_EQ(again.size(), 3u);
    for (const Delivery& d : again) {
        EXPECT_EQ(d.text.find(kUnboundCam), std::string::npos);
    }
}

TEST_F(Groups, LanSearchFindsWhatATestSets) {
    // The fields are code, model, device id, address, operating system and type. The second device
    // uses 3 and 2 for the last two, so that a swap or a fixed value would show.
    simcloud_set_lan_devices({{"CODE-A", "M1", "LAN-A", "10.0.0.2", 1, 1}, {"CODE-B", "M2", "LAN-B", "10.0.0.3", 3, 2}});
    ASSERT_EQ(ZJ_StartLanSearch(), 0);
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    const std::vector<Delivery> found = Recorder::instance().matching(kindIs("lan"));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, "CODE-A|M1|LAN-A|10.0.0.2");
    EXPECT_EQ(found[1].text, "CODE-B|M2|LAN-B|10.0.0.3");
    EXPECT_EQ(found[1].a, 3);
    EXPECT_EQ(found[1].b, 2);

    // An empty list means that nothing answers; it does not bring the world's own devices back.
    // The search itself still succeeds.
    simcloud_set_lan_devices({});
    Recorder::instance().clear();
    ASSERT_EQ(ZJ_StartLanSearch(), 0);
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_TRUE(Recorder::instance().matching(kindIs("lan")).empty());
}

// --- Firmware ---------------------------------------------------------------

class Upgrades : public Groups {
protected:
    void SetUp() override {
        Groups::SetUp();
        // A short step keeps a full run from 0 to 100 quick. TearDown sets 300 again, as the
        // setting is not tied to one test.
        simcloud_set_upgrade_step_ms(2);
    }
    void TearDown() override {
        simcloud_set_upgrade_step_ms(300);
        Groups::TearDown();
    }

    // Asks for the device's firmware and returns the whole answer: a is the result, b the flag,
    // and the text is "current|latest".
    Delivery checkVersion(const char* device) {
        const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
        EXPECT_EQ(ZJ_CheckPeerDevVersion(id, device), 0);
        Delivery d;
        EXPECT_TRUE(
            Recorder::instance().waitFor([id](const Delivery& x) { return x.kind == "version" && x.id == id; }, &d));
        return d;
    }

    // One device's progress reports in the order they were recorded, so front() is the first and
    // back() the latest.
    std::vector<Delivery> progressOf(const std::string& device) {
        return Recorder::instance().matching(
            [device](const Delivery& d) { return d.kind == "upgrade" && d.text == device; });
    }
};

TEST_F(Upgrades, RunFromZeroToAHundredThenTheNewVersionIsCurrent) {
    Delivery offer = checkVersion(kOwnCam);
    EXPECT_EQ(offer.a, 0);
    EXPECT_EQ(offer.b, 1);
    EXPECT_EQ(offer.text, "V3.6.0.1|V3.6.2.0");

    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetPeerStartUpgrade(id, kOwnCam); }), 0);
    // Waits for the report of 100 before waiting for idle, so the steps read below are a complete
    // run.
    ASSERT_TRUE(Recorder::instance().waitFor(
        [](const Delivery& d) { return d.kind == "upgrade" && d.b == 100; }));
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    const std::vector<Delivery> steps = progressOf(kOwnCam);
    // At least two reports, so that the first and the last are different ones.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps.front().b, 0);
    // Each report must be higher than the one before, and none but the last may exceed 98. The run
    // 0, 50, 98, 100 passes; 0, 99, 100 fails because 99 is followed by another report.
    for (size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GT(steps[i].b, steps[i - 1].b);
        EXPECT_LE(steps[i - 1].b, 98) << "a report above 98 before the last";
    }
    EXPECT_GT(steps.back().b, 98);
    // The common answer comes before the first progress report.
    const std::vector<Delivery> all = Recorder::instance().all();
    auto firstProgress = std::find_if(all.begin(), all.end(), kindIs("upgrade"));
    auto answer = std::find_if(all.begin(), all.end(), kindIs("common"));
    // Compares positions in the full recording, which keeps all kinds in one order of arrival.
    EXPECT_LT(answer - all.begin(), firstProgress - all.begin());

    EXPECT_EQ(simcloud_device_state(kOwnCam).firmware, "V3.6.2.0");
    // Once installed, the new version stands on both sides of the bar and the flag falls back to
    // 0.
    Delivery after = checkVersion(kOwnCam);
    EXPECT_EQ(after.b, 0);
    EXPECT_EQ(after.text, "V3.6.2.0|V3.6.2.0");
}

TEST_F(Upgrades, AStoppedUpgradeReportsNoMore) {
    // Replaces the 2 ms step from SetUp: at that pace the upgrade could be finished before the
    // stop request arrives.
    simcloud_set_upgrade_step_ms(300);
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetPeerStartUpgrade(id, kOwnCam); }), 0);
    // Stops only after a first report, so it is a running upgrade that gets stopped and not one
    // still waiting to start.
    ASSERT_TRUE(Recorder::instance().waitFor([](const Delivery& d) { return d.kind == "upgrade"; }));
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetPeerStopUpgrade(id, kOwnCam); }), 0);
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    for (const Delivery& d : progressOf(kOwnCam)) {
        EXPECT_LT(d.b, 100);
    }
    // The device stays on its old firmware; a stopped upgrade leaves nothing half applied in its
    // state.
    EXPECT_EQ(simcloud_device_state(kOwnCam).firmware, "V3.6.0.1");
    EXPECT_FALSE(simcloud_device_state(kOwnCam).upgrading);
}

struct RefusedUpgrade {
    const char* name;
    const char* device;
    int result;
};

class UpgradeRefused : public Upgrades, public ::testing::WithParamInterface<RefusedUpgrade> {};

TEST_P(UpgradeRefused, AnswersAnErrorAndReportsNothing) {
    // The refusal arrives as the answer's result: 3013 when there is nothing newer to install,
    // 3001 when the device is offline.
    EXPECT_EQ(answerOf([this](unsigned id) { return ZJ_SetPeerStartUpgrade(id, GetParam().device); }),
              GetParam().result);
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_TRUE(progressOf(GetParam().device).empty());
}

INSTANTIATE_TEST_SUITE_P(Groups, UpgradeRefused,
                         ::testing::Values(RefusedUpgrade{"UpToDate", kPlainCam, kNoUpgrade},
                                           RefusedUpgrade{"Offline", kOfflineCam, kDeviceOffline}),
                         [](const ::testing::TestParamInfo<RefusedUpgrade>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Upgrades, ATestCanOfferAFirmware) {
    ASSERT_TRUE(simcloud_set_upgrade_available(kPlainCam, "V9.0.0.0"));
    // The offer replaces only the latest version; the current one is untouched until an upgrade
    // runs.
    EXPECT_EQ(checkVersion(kPlainCam).text, "V3.6.0.1|V9.0.0.0");
    EXPECT_FALSE(simcloud_set_upgrade_available("NO-SUCH", "V9"));
}

// --- Live event notices -----------------------------------------------------

class EventNotices : public Groups, public ::testing::WithParamInterface<int> {};

TEST_P(EventNotices, FiredOnDemandArriveWithTheDeviceAndType) {
    ASSERT_TRUE(simcloud_fire_event(kPlainCam, GetParam()));
    Delivery d;
    ASSERT_TRUE(Recorder::instance().waitFor(kindIs("event"), &d));
    EXPECT_EQ(d.a, GetParam());
    const std::string text = d.text;
    // The text is "device|eventId|time". The two bars split it, and the time is whatever follows
    // the second.
    const size_t first = text.find('|');
    const size_t second = text.find('|', first + 1);
    EXPECT_EQ(text.substr(0, first), kPlainCam);
    // Compares the prefix only, since what follows the last dash differs from notice to notice.
    EXPECT_EQ(text.substr(first + 1, std::string("live-WDP0000001-").size()), "live-WDP0000001-");
    const std::string time = text.substr(second + 1);
    // ASSERT, because the checks below index up to 13 and would read past a shorter text.
    ASSERT_EQ(time.size(), 19u) << time;  // "yyyy-MM-dd HH:mm:ss"
    EXPECT_EQ(time[4], '-');
    EXPECT_EQ(time[10], ' ');
    EXPECT_EQ(time[13], ':');
}

INSTANTIATE_TEST_SUITE_P(Groups, EventNotices, ::testing::Values(100000, 100001, 100002, 103401));

TEST_F(Groups, EventNoticesOnlyComeForDevicesTheAccountSees) {
    // Four ways not to see a device: it belongs to someone else, to nobody, does not exist, or no
    // account is signed in. Each is refused by the return value, and the check at the end makes
    // sure that no notice was sent all the same.
    EXPECT_FALSE(simcloud_fire_event(kUnsharedCam, 100000));
    EXPECT_FALSE(simcloud_fire_event(kUnboundCam, 100000));
    EXPECT_FALSE(simcloud_fire_event("NO-SUCH", 100000));
    ZJ_LogOut();
    EXPECT_FALSE(simcloud_fire_event(kPlainCam, 100000));
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_TRUE(Recorder::instance().matching(kindIs("event")).empty());
}

TEST_F(Groups, TwoNoticesCarryDistinctIds) {
    ASSERT_TRUE(simcloud_fire_event(kPlainCam, 100000));
    ASSERT_TRUE(simcloud_fire_event(kPlainCam, 100000));
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    const std::vector<Delivery> events = Recorder::instance().matching(kindIs("event"));
    ASSERT_EQ(events.size(), 2u);
    // Both notices have the same device and type and may fall in the same second, so it is the
    // event id that has to set them apart.
    EXPECT_NE(events[0].text, events[1].text);
}

}  // namespace

namespace {

using namespace simcloud_test;

// A small world in which just one device should produce notices by itself. BUSY is online and has
// an interval, CALM has no interval, and DOWN has one but is offline. BUSY lists a single event
// type, so the type of its notices is known in advance.
constexpr const char* kPacedWorld = R"({
  "accounts": [ {"userId": "u1", "email": "a@b.test", "password": "pw#1"} ],
  "devices": [
    {"id": "BUSY", "owner": "u1", "name": "Busy", "eventInterval": 1, "events": [100001]},
    {"id": "CALM", "owner": "u1", "name": "Calm"},
    {"id": "DOWN", "owner": "u1", "name": "Down", "status": "offline", "eventInterval": 1}
  ]
})";

class PacedEvents : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        installDeviceManagementRecorder();
        std::string error;
        ASSERT_TRUE(simcloud_load_world_string(kPacedWorld, &error)) << error;
        // Both settings are made before any login, as the tests sign in themselves and expect the
        // pace to apply from then on.
        simcloud_set_live_event_quiet_seconds(0);
        simcloud_set_live_events(true);
    }
    void TearDown() override {
        // Puts back the value other tests run with, and the demo world after it, since the other
        // fixtures look for the demo accounts and devices.
        simcloud_set_live_event_quiet_seconds(60);
        WorldFixture::TearDown();
        simcloud_load_demo_world();
    }
};

TEST_F(PacedEvents, ComeFromOnlineDevicesWithAnInterval) {
    login("a@b.test", "pw#1", true);
    Delivery d;
    ASSERT_TRUE(Recorder::instance().waitFor(kindIs("event"), &d));
    EXPECT_EQ(d.a, 100001);
    EXPECT_EQ(d.text.substr(0, 5), "BUSY|");
    // Signing out has to end the pace; otherwise BUSY would keep making notices and the dispatcher
    // might not come to rest for the check below.
    ZJ_LogOut();
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    for (const Delivery& e : Recorder::instance().matching(kindIs("event"))) {
        EXPECT_EQ(e.text.substr(0, 5), "BUSY|");
    }
}

TEST_F(PacedEvents, StopWhenSwitchedOff) {
    // Off before the login, so that not even a first notice from BUSY can slip in.
    simcloud_set_live_events(false);
    EXPECT_FALSE(simcloud_live_events_enabled());
    login("a@b.test", "pw#1", true);
    // Switched off, the pace makes nothing; a notice fired on demand still
    // comes, and is the only one.
    ASSERT_TRUE(simcloud_fire_event("CALM", 100000));
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    const std::vector<Delivery> events = Recorder::instance().matching(kindIs("event"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text.substr(0, 5), "CALM|");
    // Switching on during a session is enough to start the pace; no new login is made here.
    simcloud_set_live_events(true);
    ASSERT_TRUE(Recorder::instance().waitFor(
        [](const Delivery& e) { return e.kind == "event" && e.text.substr(0, 5) == "BUSY|"; }));
}

// Groups and bindings saved in one world do not break another.
TEST_F(Groups, StateOfAnotherWorldIsSkipped) {
    // Leaves a saved change that names a group and a user the next world does not have.
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_AddUserToGroupByUserId(id, kOwnGroup, kViewerId, "3"); }), 0);
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    std::string error;
    ASSERT_TRUE(simcloud_load_world_string(kPacedWorld, &error)) << error;
    EXPECT_EQ(simcloud_visible_devices("u1"), (std::vector<std::string>{"BUSY", "CALM", "DOWN"}));
    // The small world defines no groups, yet its three devices give three.
    EXPECT_EQ(simcloud_groups("u1").size(), 3u);
    simcloud_load_demo_world();
    const std::vector<std::string> viewerSees = simcloud_visible_devices(kViewerId);
    // The share made before the detour is applied again, so loading another world in between did
    // not discard it.
    EXPECT_EQ(std::count(viewerSees.begin(), viewerSees.end(), kOwnCam), 1);
}

}  // namespace

namespace {

using namespace simcloud_test;

// The detection settings a device starts with are in the form the library's
// motion-detection reader takes: one member per kind the device reports,
// numbers as texts.
TEST_F(Groups, DefaultDetectionSettingsNameTheKindsTheDeviceReports) {
    const std::string front = simcloud_device_state(kPlainCam).detectionDoc;  // motion, human, face
    // Looks for pieces of the text, so the order of the members does not matter, but the spacing
    // does: no blank may follow a colon. The numbers are expected in quotes.
    for (const char* part : {"\"Motion\":{", "\"Human\":{", "\"Face\":{", "\"DiscernFlag\":\"0\"",
                             "\"Sensitive\":\"50\"", "\"Status\":\"1\"", "\"Fence\":{"}) {
        EXPECT_NE(front.find(part), std::string::npos) << part << " in " << front;
    }
    // The closing quote is part of the search, so a "CarNum" member would not count as "Car".
    EXPECT_EQ(front.find("\"Car\""), std::string::npos) << front;
    const std::string driveway = simcloud_device_state("WDP0000006").detectionDoc;  // also car, number plate
    EXPECT_NE(driveway.find("\"Car\":{"), std::string::npos) << driveway;
    EXPECT_NE(driveway.find("\"CarNum\":{"), std::string::npos) << driveway;
    // The kinds follow the device: this one has car and number plate but no face, the reverse of
    // the front camera.
    EXPECT_EQ(driveway.find("\"Face\""), std::string::npos) << driveway;
}

}  // namespace

namespace {

using namespace simcloud_test;

// The last status pushed for a device, or -1.
long long lastStatusOf(const std::string& device) {
    // The recorder keeps the order of arrival, so the last match is the status a client would end
    // up showing.
    const std::vector<Delivery> pushes = Recorder::instance().matching(
        [device](const Delivery& d) { return d.kind == "status" && d.text == device; });
    return pushes.empty() ? -1 : pushes.back().a;
}

// The status pushes that follow a login or an add carry the status of the
// moment they are delivered: a change made meanwhile is never overtaken.
TEST_F(Groups, StatusPushesAfterAnAddOrALoginAreNeverStale) {
    const std::string groupId = createGroup();
    const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
    ASSERT_EQ(ZJ_AddDeviceinGroup(id, groupId.c_str(), kUnboundCam), 0);
    // Sent right after the add, without waiting for its answer. If the push that follows the add
    // held the status from the time of the request, an "online" could arrive after this "offline"
    // and be the last one seen.
    ASSERT_TRUE(simcloud_set_device_status(kUnboundCam, EN_ZJ_DEVICE_STATUS_OFFLINE));
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_EQ(lastStatusOf(kUnboundCam), EN_ZJ_DEVICE_STATUS_OFFLINE);

    ZJ_LogOut();
    Recorder::instance().clear();
    // Signs in with the bare call and does not wait, so that the status change on the next line
    // can fall between the login and its status pushes.
    ASSERT_EQ(ZJ_LoginByMobile(static_cast<unsigned>(ZJ_GetOneReqId()), kOwnerMobile, kPassword), 0);
    ASSERT_TRUE(simcloud_set_device_status(kPlainCam, EN_ZJ_DEVICE_STATUS_OFFLINE));
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_EQ(lastStatusOf(kPlainCam), EN_ZJ_DEVICE_STATUS_OFFLINE);
}

}  // namespace
