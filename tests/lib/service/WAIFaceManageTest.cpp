#include "win_ai_face.h"

#include "Answers.h"
#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> labelNames(stru_COS_LIST* const& list)
{
    std::vector<std::string> names;
    stru_COS_LIST_ITERATOR iterator;
    for (void* element = Cos_ListLoopHead(list, &iterator); element; element = Cos_ListLoopNext(list, &iterator)) {
        const auto* node = static_cast<const stru_ZJ_AiFaceLabel_Node*>(element);
        names.emplace_back(node->acLabelName, strnlen(node->acLabelName, sizeof node->acLabelName));
    }
    return names;
}

// A list answer is only valid during the call: the names are copied there.
struct LabelNames
{
    std::shared_ptr<Answers<std::vector<std::string>>> answers = Answers<std::vector<std::string>>::create();

    WCallbackInterface<stru_COS_LIST*> interface(int timeout = 5000)
    {
        WCallbackInterface<stru_COS_LIST*> callback;
        callback.timeout = timeout;
        callback.func = [answers = answers](WCallback<stru_COS_LIST*> result) {
            WCallback<std::vector<std::string>> copy;
            copy.code = result.code;
            copy.data = labelNames(result.data);
            answers->add(copy);
        };
        return callback;
    }
};


std::vector<std::string> lastArgs(const std::string& function)
{
    const auto requests = simcloud_requests(function);
    return requests.empty() ? std::vector<std::string>() : requests.back().args;
}

class WAIFaceManageTest : public ::testing::Test
{
protected:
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
    ASSERT_FALSE(groupId.empty());
    const auto createArgs = lastArgs("ZJ_Create_AIGroup");
    ASSERT_EQ(createArgs.size(), 3u);
    EXPECT_GT(std::stoll(createArgs[0]), 0);
    EXPECT_EQ(createArgs[1], "dev-1");
    EXPECT_EQ(createArgs[2], "Family");

    auto renamed = Answers<int>::create();
    ASSERT_TRUE(win_changeAIGroupName("dev-1", groupId, "Home", renamed->interface(5000)));
    EXPECT_EQ(renamed->first().code, 0);
    const auto renameArgs = lastArgs("ZJ_Set_AIGroupInfo");
    EXPECT_EQ((std::vector<std::string>(renameArgs.begin() + 1, renameArgs.end())),
              (std::vector<std::string>{"dev-1", groupId, "Home"}));

    LabelNames listed;
    ASSERT_TRUE(win_getAIGroupList("dev-1", listed.interface()));
    const auto listAnswer = listed.answers->first();
    const int listCode = listAnswer.code;
    const std::vector<std::string> names = listAnswer.data;
    EXPECT_EQ(listCode, 0);
    EXPECT_NE(std::find(names.begin(), names.end(), "Home"), names.end());

    auto deleted = Answers<int>::create();
    ASSERT_TRUE(win_deleteAiGroup("dev-1", groupId, deleted->interface(5000)));
    EXPECT_EQ(deleted->first().code, 0);
    LabelNames after;
    ASSERT_TRUE(win_getAIGroupList("dev-1", after.interface()));
    const auto afterNames = after.answers->first().data;
    EXPECT_EQ(std::find(afterNames.begin(), afterNames.end(), "Home"), afterNames.end());
}

TEST_F(WAIFaceManageTest, LabelsAndSamplesTravelToTheSdk)
{
    stru_ZJ_AiFaceLabel_Node label{};
    std::strcpy(label.acLabelId, "label-7");
    std::strcpy(label.acLabelName, "Grandma");
    std::strcpy(label.acGroupId, "group-x");
    auto set = Answers<int>::create();
    ASSERT_TRUE(win_setFaceLabel("dev-2", &label, set->interface(5000)));
    EXPECT_EQ(set->first().code, 0);

    LabelNames labels;
    ASSERT_TRUE(win_getFaceLabelList("dev-2", 1, 20, "group-x", labels.interface()));
    EXPECT_EQ(labels.answers->first().data, std::vector<std::string>{"Grandma"});
    const auto listArgs = lastArgs("ZJ_AI_GetFaceLabelList");
    ASSERT_EQ(listArgs.size(), 5u);
    EXPECT_EQ((std::vector<std::string>(listArgs.begin() + 1, listArgs.end())),
              (std::vector<std::string>{"dev-2", "1", "20", "group-x"}));

    // The label list stays the caller's: the SDK copies it during the call.
    stru_COS_LIST list{};
    Cos_list_NodeInit(&label.stNode, &label);
    Cos_List_NodeAddTail(&list, &label.stNode);
    auto removed = Answers<int>::create();
    ASSERT_TRUE(win_deleteFaceLabel("dev-2", &list, removed->interface(5000)));
    EXPECT_EQ(removed->first().code, 0);
    EXPECT_EQ(lastArgs("ZJ_AI_DeleteFaceLabel").back(), "label-7");
    EXPECT_EQ(list.uiCount, 1u);

    // Deploying sends the delete request, with the same arguments.
    auto deployed = Answers<int>::create();
    ASSERT_TRUE(win_deployFaceSample("dev-2", &list, deployed->interface(5000)));
    EXPECT_EQ(deployed->first().code, 0);
    EXPECT_EQ(simcloud_requests("ZJ_AI_DeleteFaceInfo").size(), 1u);

    auto added = Answers<int>::create();
    ASSERT_TRUE(win_addFaceSampleToLabel("a", "b", "c", "d", added->interface(5000)));
    EXPECT_EQ(added->first().code, 0);
    const auto addArgs = lastArgs("ZJ_AddPicToLabel");
    EXPECT_EQ((std::vector<std::string>(addArgs.begin() + 1, addArgs.end())),
              (std::vector<std::string>{"a", "b", "c", "d"}));

    auto uploaded = Answers<std::string>::create();
    ASSERT_TRUE(win_uploadFaceImageToCloud("dev-2", "/tmp/face.jpg", uploaded->interface(5000)));
    const int uploadCode = uploaded->first().code;
    const std::string pictureId = uploaded->first().data;
    EXPECT_EQ(uploadCode, 0);
    EXPECT_FALSE(pictureId.empty());
}

TEST_F(WAIFaceManageTest, RefusedRequestReturnsFalseAndEndsByItsTimeout)
{
    simcloud_fail_next("ZJ_Get_AIGroupList", 7);
    LabelNames listed;
    EXPECT_FALSE(win_getAIGroupList("dev-1", listed.interface(200)));
    EXPECT_EQ(listed.answers->first().code, -1001);
}
