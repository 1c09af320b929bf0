/*
 * Checks the AI face requests, for groups, labels, samples and picture upload, against simcloud.
 * The first tests walk through sequences in which one answer feeds the next request, and one
 * covers a refused request. After them a table sends each request once through sendRequestCase, on
 * top of a library seeded by its fixture. Both ways compare the arguments simcloud recorded with
 * those the caller gave. List answers are turned into names inside the callback, as the list does
 * not outlive it.
 */
#include "win_ai_face.h"

#include "Answers.h"
#include "Replies.h"
#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Copies the name of each label node in list order, so the result no longer depends on the list.
// The parameter is a reference to a const pointer so that the function also fits Replies::to,
// which hands its payload function a const T& with T being stru_COS_LIST*.
std::vector<std::string> labelNames(stru_COS_LIST* const& list)
{
    std::vector<std::string> names;
    stru_COS_LIST_ITERATOR iterator;
    for (void* element = Cos_ListLoopHead(list, &iterator); element; element = Cos_ListLoopNext(list, &iterator)) {
        const auto* node = static_cast<const stru_ZJ_AiFaceLabel_Node*>(element);
        // strnlen stops at the end of the field, so a name that fills it without a terminating
        // zero is still read within bounds.
        names.emplace_back(node->acLabelName, strnlen(node->acLabelName, sizeof node->acLabelName));
    }
    return names;
}

// A list answer is only valid during the call: the names are copied there.
struct LabelNames
{
    // Shared with the callback, so an answer that arrives after this object is gone still has a
    // collector to land in.
    std::shared_ptr<Answers<std::vector<std::string>>> answers = Answers<std::vector<std::string>>::create();

    WCallbackInterface<stru_COS_LIST*> interface(int timeout = 5000)
    {
        WCallbackInterface<stru_COS_LIST*> callback;
        callback.timeout = timeout;
        // The capture copies the shared pointer and not `this`, which lets the callback outlive
        // the LabelNames it came from.
        callback.func = [answers = answers](WCallback<stru_COS_LIST*> result) {
            WCallback<std::vector<std::string>> copy;
            copy.code = result.code;
            copy.data = labelNames(result.data);
            answers->add(copy);
        };
        return callback;
    }
};


// Arguments of the latest recorded request to `function`, with the request id at index 0. The
// result is empty when there was none, so check the size before indexing where that is possible.
std::vector<std::string> lastArgs(const std::string& function)
{
    const auto requests = simcloud_requests(function);
    return requests.empty() ? std::vector<std::string>() : requests.back().args;
}

class WAIFaceManageTest : public ::testing::Test
{
protected:
    // Starts each test without the requests of the one before; the count of ZJ_AI_DeleteFaceInfo
    // below relies on that.
    void SetUp() override { simcloud_reset(); }
};

} // namespace

// The requests carry the request id first and the caller's arguments in order,
// and each answer reaches the function registered under that id.
TEST_F(WAIFaceManageTest, GroupsAreCreatedListedRenamedAndDeleted)
{
    auto created = Answers<std::string>::create();
    ASSERT_TRUE(win_createAIGroup("dev-1", "Family", created->interface(5000)));
    const int createCode = created->first().code;
    const std::string groupId = created->first().data;
    ASSERT_EQ(createCode, 0);
    // The rename and the delete below both use this id, so the test stops here without one.
    ASSERT_FALSE(groupId.empty());
    const auto createArgs = lastArgs("ZJ_Create_AIGroup");
    ASSERT_EQ(createArgs.size(), 3u);
    // The id differs from run to run, so it is only checked to be a positive number.
    EXPECT_GT(std::stoll(createArgs[0]), 0);
    EXPECT_EQ(createArgs[1], "dev-1");
    EXPECT_EQ(createArgs[2], "Family");

    auto renamed = Answers<int>::create();
    ASSERT_TRUE(win_changeAIGroupName("dev-1", groupId, "Home", renamed->interface(5000)));
    EXPECT_EQ(renamed->first().code, 0);
    const auto renameArgs = lastArgs("ZJ_Set_AIGroupInfo");
    // The comparison starts at index 1 to leave the request id out. The extra parentheses keep the
    // commas in the braces from being read as macro argument separators.
    EXPECT_EQ((std::vector<std::string>(renameArgs.begin() + 1, renameArgs.end())),
              (std::vector<std::string> {"dev-1", groupId, "Home"}));

    LabelNames listed;
    ASSERT_TRUE(win_getAIGroupList("dev-1", listed.interface()));
    const auto listAnswer = listed.answers->first();
    const int listCode = listAnswer.code;
    const std::vector<std::string> names = listAnswer.data;
    EXPECT_EQ(listCode, 0);
    // The new name is searched for and the list is not compared as a whole, so other groups on the
    // device do not matter.
    EXPECT_NE(std::find(names.begin(), names.end(), "Home"), names.end());

    auto deleted = Answers<int>::create();
    ASSERT_TRUE(win_deleteAiGroup("dev-1", groupId, deleted->interface(5000)));
    EXPECT_EQ(deleted->first().code, 0);
    // A new collector is needed here, because first() on the old one would give the list from
    // before the delete.
    LabelNames after;
    ASSERT_TRUE(win_getAIGroupList("dev-1", after.interface()));
    const auto afterNames = after.answers->first().data;
    EXPECT_EQ(std::find(afterNames.begin(), afterNames.end(), "Home"), afterNames.end());
}

TEST_F(WAIFaceManageTest, LabelsAndSamplesTravelToTheSdk)
{
    // The braces zero the whole node, so the fields not filled in below are sent as zeros.
    stru_ZJ_AiFaceLabel_Node label {};
    std::strcpy(label.acLabelId, "label-7");
    std::strcpy(label.acLabelName, "Grandma");
    std::strcpy(label.acGroupId, "group-x");
    auto set = Answers<int>::create();
    ASSERT_TRUE(win_setFaceLabel("dev-2", &label, set->interface(5000)));
    EXPECT_EQ(set->first().code, 0);

    LabelNames labels;
    ASSERT_TRUE(win_getFaceLabelList("dev-2", 1, 20, "group-x", labels.interface()));
    // The request names the group that was written into the label above, and that label must be
    // the only one in it.
    EXPECT_EQ(labels.answers->first().data, std::vector<std::string> {"Grandma"});
    const auto listArgs = lastArgs("ZJ_AI_GetFaceLabelList");
    ASSERT_EQ(listArgs.size(), 5u);
    EXPECT_EQ((std::vector<std::string>(listArgs.begin() + 1, listArgs.end())),
              (std::vector<std::string> {"dev-2", "1", "20", "group-x"}));

    // The label list stays the caller's: the SDK copies it during the call.
    stru_COS_LIST list {};
    // The second argument is what iterating the list yields. It has to be the label itself, since
    // list elements are cast straight to label nodes, as labelNames does.
    Cos_list_NodeInit(&label.stNode, &label);
    Cos_List_NodeAddTail(&list, &label.stNode);
    auto removed = Answers<int>::create();
    ASSERT_TRUE(win_deleteFaceLabel("dev-2", &list, removed->interface(5000)));
    EXPECT_EQ(removed->first().code, 0);
    // The label ids travel as the last argument, as text; several ids are joined with commas, as
    // the table's two-label case shows.
    EXPECT_EQ(lastArgs("ZJ_AI_DeleteFaceLabel").back(), "label-7");
    // The list still holds its one node, so it can be handed to the deploy request next.
    EXPECT_EQ(list.uiCount, 1u);

    // Deploying sends the delete request, with the same arguments.
    auto deployed = Answers<int>::create();
    ASSERT_TRUE(win_deployFaceSample("dev-2", &list, deployed->interface(5000)));
    EXPECT_EQ(deployed->first().code, 0);
    EXPECT_EQ(simcloud_requests("ZJ_AI_DeleteFaceInfo").size(), 1u);

    auto added = Answers<int>::create();
    // Four different texts are used so that two swapped arguments would show up in the comparison.
    ASSERT_TRUE(win_addFaceSampleToLabel("a", "b", "c", "d", added->interface(5000)));
    EXPECT_EQ(added->first().code, 0);
    const auto addArgs = lastArgs("ZJ_AddPicToLabel");
    EXPECT_EQ((std::vector<std::string>(addArgs.begin() + 1, addArgs.end())),
              (std::vector<std::string> {"a", "b", "c", "d"}));

    auto uploaded = Answers<std::string>::create();
    ASSERT_TRUE(win_uploadFaceImageToCloud("dev-2", "/tmp/face.jpg", uploaded->interface(5000)));
    const int uploadCode = uploaded->first().code;
    const std::string pictureId = uploaded->first().data;
    EXPECT_EQ(uploadCode, 0);
    // The id is chosen on the other side, so only its presence can be checked.
    EXPECT_FALSE(pictureId.empty());
}

TEST_F(WAIFaceManageTest, RefusedRequestReturnsFalseAndEndsByItsTimeout)
{
    // The next list request is made to fail with 7. The call then returns false, yet the callback
    // still gets exactly the code -1001 and not the 7, so a caller that ignores the return value
    // is answered too. The short timeout of 200 ms keeps the wait for that answer brief.
    simcloud_fail_next("ZJ_Get_AIGroupList", 7);
    LabelNames listed;
    EXPECT_FALSE(win_getAIGroupList("dev-1", listed.interface(200)));
    EXPECT_EQ(listed.answers->first().code, -1001);
}

namespace {

// Label nodes in a list of the caller's, as the face requests take labels and
// samples. The list points into the nodes: neither moves.
class NodeList
{
public:
    // The vector gets its full size before any node is linked and never grows afterwards. A
    // reallocation would leave the list pointing at freed nodes.
    NodeList(std::initializer_list<const char*> ids) : m_nodes(ids.size())
    {
        auto node = m_nodes.begin();
        for (const char* id : ids) {
            // snprintf cuts an id that is too long for the field and still terminates it.
            std::snprintf(node->acLabelId, sizeof node->acLabelId, "%s", id);
            // Each node is registered with its own label struct as the element, which is what a
            // reader of the list gets back.
            Cos_list_NodeInit(&node->stNode, &*node);
            Cos_List_NodeAddTail(&m_list, &node->stNode);
            ++node;
        }
    }
    // A copied list would still point into the nodes of the object it was copied from. Declaring
    // these also rules out an implicit move.
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;

    // The pointer is good only while this object lives, so it has to outlast the request call that
    // takes the list.
    stru_COS_LIST* list() { return &m_list; }

private:
    std::vector<stru_ZJ_AiFaceLabel_Node> m_nodes;
    stru_COS_LIST m_list {};
};

// Passes labelNames as the payload function, so that a list answer arrives as texts like those of
// the other requests and one table can hold both kinds.
WCallbackInterface<stru_COS_LIST*> toNames(Replies& replies)
{
    return replies.to<stru_COS_LIST*>(labelNames);
}

const char* const kId = kRequestId;

using Texts = Replies::Texts;
using PayloadCheck = std::function<bool(const Texts&)>;

// Goes with toCode, whose answers carry no texts. Such a case therefore rests on its code and on
// the recorded arguments.
PayloadCheck nothing()
{
    return [](const Texts& payload) { return payload.empty(); };
}

// The text is captured by value, because the check is stored in the table and runs long after this
// call has returned.
PayloadCheck includes(const std::string& text)
{
    return [text](const Texts& payload) { return std::find(payload.begin(), payload.end(), text) != payload.end(); };
}

PayloadCheck oneTextStartingWith(const std::string& prefix)
{
    // rfind with position 0 can match only at the very start: for the prefix "group-" the text
    // "group-12" passes and "my-group-12" does not.
    return [prefix](const Texts& payload) { return payload.size() == 1 && payload[0].rfind(prefix, 0) == 0; };
}

// The face samples of a group, at least one, each named after its picture.
PayloadCheck pictures()
{
    return [](const Texts& payload) {
        // all_of is true for an empty range, so emptiness is tested on its own.
        return !payload.empty() && std::all_of(payload.begin(), payload.end(), [](const std::string& name) {
            // The name needs something before the extension: "a.jpg" has 5 characters and passes,
            // ".jpg" has 4 and does not. The size test also keeps the subtraction from wrapping
            // around for shorter names.
            return name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
        });
    };
}

// The face library every case starts from: a group, a label and a sample in
// the group "grp-table".
constexpr const char* kDevice = "dev-ai";
// The seeding, the list requests and their expected arguments share this group, so the label and
// sample cases find what SetUp stored.
constexpr const char* kGroup = "grp-table";

// One row of the table: how to make the request, which SDK function must record it and with which
// arguments, and what the answer has to contain.
struct FaceRequest
{
    const char* name;
    // Returns what the request call itself returned; on false sendRequestCase reports a failure
    // and does not wait for an answer.
    std::function<bool(Replies&)> send;
    const char* function;
    std::vector<std::string> args; // as the SDK got them, kId for the request id
    PayloadCheck payload;
};

// gtest finds this through the argument's namespace and prints the case name. Without it a failing
// case would be shown as the raw bytes of the struct.
void PrintTo(const FaceRequest& c, std::ostream* os)
{
    *os << c.name;
}

// Seeds the library afresh before each row, so a row does not depend on the rows that ran before
// it.
class FaceRequests : public ::testing::TestWithParam<FaceRequest>
{
protected:
    void SetUp() override
    {
        // One collector takes the answers of all three seeding requests, whose payload types
        // differ.
        Replies seeded;
        ASSERT_TRUE(win_createAIGroup(kDevice, "Seeded group", seeded.toText()));
        stru_ZJ_AiFaceLabel_Node label {};
        std::snprintf(label.acLabelId, sizeof label.acLabelId, "%s", "label-seed");
        std::snprintf(label.acLabelName, sizeof label.acLabelName, "%s", "Seeded label");
        std::snprintf(label.acGroupId, sizeof label.acGroupId, "%s", kGroup);
        ASSERT_TRUE(win_setFaceLabel(kDevice, &label, seeded.toCode()));
        NodeList sample {"sample-seed"};
        ASSERT_TRUE(win_setFaceSample(kDevice, sample.list(), kGroup, seeded.toCode()));
        // The answers have to be in before they are counted: one each for the group, the label and
        // the sample makes 3.
        ASSERT_TRUE(simcloud_wait_idle(10000));
        ASSERT_EQ(seeded.count(), 3u);
        // Comes last because seeding itself calls functions that rows test, such as
        // ZJ_Create_AIGroup, and sendRequestCase expects exactly one recorded request. The seeded
        // library has to survive the reset: the GetAIGroupList row looks for "Seeded group" after
        // it.
        simcloud_reset();
    }
};

} // namespace

// Every face request reaches the SDK with the request id first and the
// caller's arguments in order, and its answer reaches the caller, once.
TEST_P(FaceRequests, ReachTheSdkInOrderAndAnswerTheCaller)
{
    const FaceRequest& c = GetParam();
    // 800000 is the base of the request ids. If this is the first sendRequestCase call of the
    // process, the last id is set to 800100 and the request must carry 800101; each further call
    // moves up by 100.
    const WCallback<Texts> answer = sendRequestCase(c.send, c.function, c.args, 800000);
    EXPECT_EQ(answer.code, 0);
    // On a failure the received texts are printed, since the check itself only gives true or
    // false.
    EXPECT_TRUE(c.payload(answer.data)) << ::testing::PrintToString(answer.data);
}

// Each row becomes a test named after its first field by the lambda at the end, so names must be
// unique and may hold only letters, digits and underscores. In the arguments, numbers appear as
// text, for example "2" and "10" for the label list.
INSTANTIATE_TEST_SUITE_P(
    WAIFaceManage, FaceRequests,
    ::testing::Values(
        FaceRequest {"GetAIGroupList",
                     [](Replies& r) { return win_getAIGroupList(kDevice, toNames(r)); },
                     "ZJ_Get_AIGroupList",
                     {kId, kDevice},
                     includes("Seeded group")},
        FaceRequest {"ChangeAIGroupName",
                     [](Replies& r) { return win_changeAIGroupName(kDevice, "group-other", "Renamed", r.toCode()); },
                     "ZJ_Set_AIGroupInfo",
                     {kId, kDevice, "group-other", "Renamed"},
                     nothing()},
        FaceRequest {"CreateAIGroup",
                     [](Replies& r) { return win_createAIGroup(kDevice, "Family", r.toText()); },
                     "ZJ_Create_AIGroup",
                     {kId, kDevice, "Family"},
                     oneTextStartingWith("group-")},
        FaceRequest {"DeleteAiGroup",
                     [](Replies& r) { return win_deleteAiGroup(kDevice, "group-other", r.toCode()); },
                     "ZJ_Delete_AIGroup",
                     {kId, kDevice, "group-other"},
                     nothing()},
        FaceRequest {"SetFaceLabel",
                     [](Replies& r) {
                         // The label is local to the lambda and gone once it returns, before the
                         // answer is looked at. Only the id is filled in, and it is the only part
                         // of the label in the expected arguments.
                         stru_ZJ_AiFaceLabel_Node label {};
                         std::snprintf(label.acLabelId, sizeof label.acLabelId, "%s", "label-9");
                         return win_setFaceLabel(kDevice, &label, r.toCode());
                     },
                     "ZJ_AI_SetFaceLabel",
                     {kId, kDevice, "label-9"},
                     nothing()},
        FaceRequest {"DeleteFaceLabel",
                     [](Replies& r) {
                         // Two labels show how a list is recorded: the ids in list order, joined
                         // by a comma into one argument.
                         NodeList labels {"label-7", "label-8"};
                         return win_deleteFaceLabel(kDevice, labels.list(), r.toCode());
                     },
                     "ZJ_AI_DeleteFaceLabel",
                     {kId, kDevice, "label-7,label-8"},
                     nothing()},
        FaceRequest {"GetFaceLabelList",
                     [](Replies& r) { return win_getFaceLabelList(kDevice, 2, 10, kGroup, toNames(r)); },
                     "ZJ_AI_GetFaceLabelList",
                     {kId, kDevice, "2", "10", kGroup},
                     includes("Seeded label")},
        FaceRequest {"GetFaceSampleList",
                     [](Replies& r) { return win_getFaceSampleList(kDevice, kGroup, toNames(r)); },
                     "ZJ_AI_GetFaceListByGroupID",
                     {kId, kDevice, kGroup},
                     pictures()},
        FaceRequest {"SetFaceSample",
                     [](Replies& r) {
                         // For this request the samples are recorded as their number and not by
                         // id, hence the "2" before the group.
                         NodeList samples {"sample-1", "sample-2"};
                         return win_setFaceSample(kDevice, samples.list(), kGroup, r.toCode());
                     },
                     "ZJ_AI_SetFaceInfo",
                     {kId, kDevice, "2", kGroup},
                     nothing()},
        FaceRequest {
            "AddFaceSampleToLabel",
            [](Replies& r) { return win_addFaceSampleToLabel(kDevice, "face-1", "label-seed", kGroup, r.toCode()); },
            "ZJ_AddPicToLabel",
            {kId, kDevice, "face-1", "label-seed", kGroup},
            nothing()},
        FaceRequest {"DeleteFaceSample",
                     [](Replies& r) {
                         // Recorded like the label delete, with both ids in one argument. The list
                         // dies with the lambda, so the request cannot lean on it later.
                         NodeList samples {"face-1", "face-2"};
                         return win_deleteFaceSample(kDevice, samples.list(), r.toCode());
                     },
                     "ZJ_AI_DeleteFaceInfo",
                     {kId, kDevice, "face-1,face-2"},
                     nothing()},
        // Deploying has no request of its own: it sends the delete request.
        FaceRequest {"DeployFaceSample",
                     [](Replies& r) {
                         // This row expects the same SDK function as the one before it. Each row
                         // still finds a single request, because SetUp resets simcloud in between.
                         NodeList samples {"face-3"};
                         return win_deployFaceSample(kDevice, samples.list(), r.toCode());
                     },
                     "ZJ_AI_DeleteFaceInfo",
                     {kId, kDevice, "face-3"},
                     nothing()},
        FaceRequest {"UploadFaceImageToCloud",
                     [](Replies& r) { return win_uploadFaceImageToCloud(kDevice, "/tmp/face.jpg", r.toText()); },
                     "ZJ_UploadAIFaceJpgToServer",
                     {kId, kDevice, "/tmp/face.jpg"},
                     oneTextStartingWith("pic-")}),
    [](const ::testing::TestParamInfo<FaceRequest>& info) { return std::string(info.param.name); });
