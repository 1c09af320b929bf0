// Timer and alarm policies: copied during the call, the handed-in nodes
// taken over (the leak check of the sanitizer pass sees a node not freed).

#include "WorldFixture.h"

#include <cstring>

namespace {

using namespace simcloud_test;

// Exactly 111 bytes long, the length allDayAlarm writes by hand into iPropLen; an edit here has to
// change that number and the assertion on it.
const char* const kOutputProp =
    "{\"EmailFlag\":\"0\",\"PushFlag\":\"3\",\"SMSFlag\":\"0\",\"Interval\":\"30\",\"StartTime\":\"0\","
    "\"EndTime\":\"86400\",\"SpanFlag\":\"0\"}";

// The all-day motion alarm as the library builds it: every node a
// Cos_MallocClr block, linked at the head of its list.
stru_ZJ_AlarmPolicy_Node* allDayAlarm(const std::string& document)
{
    // The cleared block leaves unset fields at 0, which the copy test relies on when it expects
    // iotId and startTime to be 0.
    auto* policy = static_cast<stru_ZJ_AlarmPolicy_Node*>(Cos_MallocClr(sizeof(stru_ZJ_AlarmPolicy_Node)));
    policy->iFlag = 1;
    policy->iOpenFlag = 1;
    policy->iIotType = 1000;
    policy->iPropLen = static_cast<int>(document.size());
    // Only the nodes are heap blocks that change hands. The text stays the caller's, so `document`
    // must outlive the call that receives the tree, and freeing pcProp with its node would be an
    // error.
    policy->pcProp = const_cast<char*>(document.c_str());
    // Each event is linked at the head, so the finished list runs backwards: 100002, 100001,
    // 100000.
    for (int type : {100000, 100001, 100002}) {
        auto* event = static_cast<stru_ZJ_ALARM_EVENT_NODE*>(Cos_MallocClr(sizeof(stru_ZJ_ALARM_EVENT_NODE)));
        event->iFlag = 1;
        event->iAlarmType = type;
        event->iOpenFlag = 1;
        event->iWeekFlag = 127;
        event->iEndTime = 86400;
        auto* output = static_cast<stru_ZJ_ALARM_OUTPUT_NODE*>(Cos_MallocClr(sizeof(stru_ZJ_ALARM_OUTPUT_NODE)));
        output->iFlag = 1;
        output->iIotType = 1013;
        output->iPropLen = 111;
        output->pcProp = const_cast<char*>(kOutputProp);
        // Ties the list node to the structure that holds it, so that walking the list gives back
        // the output itself. It comes before the linking, as for the events below.
        Cos_list_NodeInit(&output->stNode, output);
        Cos_List_NodeAddHead(&event->stOutputList, &output->stNode);
        Cos_list_NodeInit(&event->stNode, event);
        Cos_List_NodeAddHead(&policy->stEventList, &event->stNode);
    }
    return policy;
}

TEST_F(WorldFixture, AlarmPolicyTreeIsCopiedExactlyAndTakenOver)
{
    ASSERT_EQ(std::strlen(kOutputProp), 111u);
    loginOwner();
    std::string document = "{\"MotionDetection\":{\"Open\":1,\"Sensitivity\":80}}";
    // The tree is built inside the lambda as the argument of the call, which takes it over; the
    // test keeps no pointer to it and must not free it.
    EXPECT_EQ(answerOf([&](unsigned id) { return ZJ_SetAlarmPolicy(id, kPlainCam, allDayAlarm(document)); }), 0);
    // The new content has the same length and so overwrites the same buffer. Had the call kept the
    // pointer instead of copying, the document compared below would read as a row of x.
    document.assign(document.size(), 'x'); // the caller's texts may go once the call returned

    const SimcloudAlarmPolicy policy = simcloud_alarm_policy(kPlainCam);
    ASSERT_TRUE(policy.set);
    EXPECT_EQ(policy.flag, 1);
    EXPECT_EQ(policy.openFlag, 1);
    EXPECT_EQ(policy.iotType, 1000);
    EXPECT_EQ(policy.iotId, 0);
    EXPECT_EQ(policy.document, "{\"MotionDetection\":{\"Open\":1,\"Sensitivity\":80}}");
    ASSERT_EQ(policy.events.size(), 3u);
    // The reverse of the order in which allDayAlarm creates the events: the copy has to keep the
    // list's order, not sort by type.
    const int order[] = {100002, 100001, 100000};
    for (std::size_t i = 0; i < 3; ++i) {
        const SimcloudAlarmEvent& e = policy.events[i];
        EXPECT_EQ(e.alarmType, order[i]);
        EXPECT_EQ(e.flag, 1);
        EXPECT_EQ(e.openFlag, 1);
        EXPECT_EQ(e.weekFlag, 127);
        EXPECT_EQ(e.startTime, 0);
        EXPECT_EQ(e.endTime, 86400);
        ASSERT_EQ(e.outputs.size(), 1u);
        EXPECT_EQ(e.outputs[0].iotType, 1013);
        EXPECT_EQ(e.outputs[0].prop, kOutputProp);
    }

    // The last two arguments, 0 and 1000, equal the iotId and iotType checked above.
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_DeleteAlarmPolicy(id, kPlainCam, 1, 0, 1000); }), 0);
    EXPECT_FALSE(simcloud_alarm_policy(kPlainCam).set);
}

TEST_F(WorldFixture, RefusedAlarmPolicyIsStillTakenOver)
{
    const std::string document = "{}";
    // Nobody logged in: refused, and the tree is freed all the same.
    EXPECT_NE(ZJ_SetAlarmPolicy(static_cast<unsigned>(ZJ_GetOneReqId()), kPlainCam, allDayAlarm(document)), 0);
    // Makes the next call of that name return -9, so the tree also has to be freed on this way
    // out.
    simcloud_fail_next("ZJ_SetAlarmPolicy", -9);
    EXPECT_EQ(ZJ_SetAlarmPolicy(static_cast<unsigned>(ZJ_GetOneReqId()), kPlainCam, allDayAlarm(document)), -9);
    EXPECT_NE(ZJ_SetAlarmPolicy(static_cast<unsigned>(ZJ_GetOneReqId()), kPlainCam, nullptr), 0);
    // Answers come from other threads, so the recorder is read only once the simulator is idle; a
    // late answer would otherwise slip past the check. A refused call reports through its return
    // value alone.
    ASSERT_TRUE(simcloud_wait_idle(simcloud_test::kBoundMs));
    EXPECT_TRUE(Recorder::instance().all().empty());
}

TEST_F(WorldFixture, TimerPoliciesAreKeptPerDevice)
{
    loginOwner();
    // This node lives on the stack and is passed by address, so unlike the list nodes below it
    // must not be freed by the call.
    str_zj_timepolicy_node single {};
    single.iPolicyId = 9;
    std::strcpy(single.acName, "Night");
    EXPECT_EQ(answerOf([&](unsigned id) { return ZJ_SetTimerPolicy(id, kPlainCam, &single); }), 0);
    EXPECT_EQ(simcloud_timer_policy_ids(kPlainCam), std::vector<int> {9});

    stru_COS_LIST list {};
    // Adding at the tail keeps the order 1, 2. The nodes come from the heap because the call takes
    // them, while the list head stays a local of the test.
    for (int policyId : {1, 2}) {
        auto* node = static_cast<str_zj_timepolicy_node*>(Cos_MallocClr(sizeof(str_zj_timepolicy_node)));
        node->iPolicyId = policyId;
        Cos_list_NodeInit(&node->stNode, node);
        Cos_List_NodeAddTail(&list, &node->stNode);
    }
    EXPECT_EQ(answerOf([&](unsigned id) { return ZJ_SetOldTimerRecord(id, kPlainCam, &list); }), 0);
    EXPECT_EQ(list.uiCount, 0u); // the nodes were taken
    // Policy 9 is gone: setting the list replaces what the device had instead of adding to it.
    EXPECT_EQ(simcloud_timer_policy_ids(kPlainCam), (std::vector<int> {1, 2}));
    // Deleting goes by policy id and leaves the other policy of the device in place.
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_DeleteTimerPolicy(id, kPlainCam, 1); }), 0);
    EXPECT_EQ(simcloud_timer_policy_ids(kPlainCam), std::vector<int> {2});
}

} // namespace
