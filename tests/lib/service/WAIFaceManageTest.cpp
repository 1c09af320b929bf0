#include "win_ai_face.h"

#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

// One answer, waited for with a bound. `copy` turns the payload into what the
// test keeps while the SDK's memory is still valid.
template <typename T, typename Kept = T>
struct Answer
{
    std::shared_ptr<std::promise<std::pair<int, Kept>>> promise = std::make_shared<std::promise<std::pair<int, Kept>>>();
    std::future<std::pair<int, Kept>> future = promise->get_future();

    WCallbackInterface<T> interface(std::function<Kept(const T&)> copy = [](const T& value) { return Kept(value); })
    {
        WCallbackInterface<T> callback;
        callback.timeout = 5000;
        callback.func = [promise = promise, copy](WCallback<T> result) {
            promise->set_value({result.code, copy(result.data)});
        };
        return callback;
    }

    std::pair<int, Kept> get()
    {
        if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
            return {-9999, Kept()};
        return future.get();
    }
};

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
    Answer<std::string> created;
    ASSERT_TRUE(win_createAIGroup("dev-1", "Family", created.interface()));
    const auto [createCode, groupId] = created.get();
    ASSERT_EQ(createCode, 0);
    ASSERT_FALSE(groupId.empty());
    const auto createArgs = lastArgs("ZJ_Create_AIGroup");
    ASSERT_EQ(createArgs.size(), 3u);
    EXPECT_GT(std::stoll(createArgs[0]), 0);
    EXPECT_EQ(createArgs[1], "dev-1");
    EXPECT_EQ(createArgs[2], "Family");

    Answer<int> renamed;
    ASSERT_TRUE(win_changeAIGroupName("dev-1", groupId, "Home", renamed.interface()));
    EXPECT_EQ(renamed.get().first, 0);
    const auto renameArgs = lastArgs("ZJ_Set_AIGroupInfo");
    EXPECT_EQ((std::vector<std::string>(renameArgs.begin() + 1, renameArgs.end())),
              (std::vector<std::string>{"dev-1", groupId, "Home"}));

    Answer<stru_COS_LIST*, std::vector<std::string>> listed;
    ASSERT_TRUE(win_getAIGroupList("dev-1", listed.interface(labelNames)));
    const auto [listCode, names] = listed.get();
    EXPECT_EQ(listCode, 0);
    EXPECT_NE(std::find(names.begin(), names.end(), "Home"), names.end());

    Answer<int> deleted;
    ASSERT_TRUE(win_deleteAiGroup("dev-1", groupId, deleted.interface()));
    EXPECT_EQ(deleted.get().first, 0);
    Answer<stru_COS_LIST*, std::vector<std::string>> after;
    ASSERT_TRUE(win_getAIGroupList("dev-1", after.interface(labelNames)));
    const auto afterNames = after.get().second;
    EXPECT_EQ(std::find(afterNames.begin(), afterNames.end(), "Home"), afterNames.end());
}

TEST_F(WAIFaceManageTest, LabelsAndSamplesTravelToTheSdk)
{
    stru_ZJ_AiFaceLabel_Node label{};
    std::strcpy(label.acLabelId, "label-7");
    std::strcpy(label.acLabelName, "Grandma");
    std::strcpy(label.acGroupId, "group-x");
    Answer<int> set;
    ASSERT_TRUE(win_setFaceLabel("dev-2", &label, set.interface()));
    EXPECT_EQ(set.get().first, 0);

    Answer<stru_COS_LIST*, std::vector<std::string>> labels;
    ASSERT_TRUE(win_getFaceLabelList("dev-2", 1, 20, "group-x", labels.interface(labelNames)));
    EXPECT_EQ(labels.get().second, std::vector<std::string>{"Grandma"});
    const auto listArgs = lastArgs("ZJ_AI_GetFaceLabelList");
    ASSERT_EQ(listArgs.size(), 5u);
    EXPECT_EQ((std::vector<std::string>(listArgs.begin() + 1, listArgs.end())),
              (std::vector<std::string>{"dev-2", "1", "20", "group-x"}));

    // The label list stays the caller's: the SDK copies it during the call.
    stru_COS_LIST list{};
    Cos_list_NodeInit(&label.stNode, &label);
    Cos_List_NodeAddTail(&list, &label.stNode);
    Answer<int> removed;
    ASSERT_TRUE(win_deleteFaceLabel("dev-2", &list, removed.interface()));
    EXPECT_EQ(removed.get().first, 0);
    EXPECT_EQ(lastArgs("ZJ_AI_DeleteFaceLabel").back(), "label-7");
    EXPECT_EQ(list.uiCount, 1u);

    // Deploying sends the delete request, with the same arguments.
    Answer<int> deployed;
    ASSERT_TRUE(win_deployFaceSample("dev-2", &list, deployed.interface()));
    EXPECT_EQ(deployed.get().first, 0);
    EXPECT_EQ(simcloud_requests("ZJ_AI_DeleteFaceInfo").size(), 1u);

    Answer<int> added;
    ASSERT_TRUE(win_addFaceSampleToLabel("a", "b", "c", "d", added.interface()));
    EXPECT_EQ(added.get().first, 0);
    const auto addArgs = lastArgs("ZJ_AddPicToLabel");
    EXPECT_EQ((std::vector<std::string>(addArgs.begin() + 1, addArgs.end())),
              (std::vector<std::string>{"a", "b", "c", "d"}));

    Answer<std::string> uploaded;
    ASSERT_TRUE(win_uploadFaceImageToCloud("dev-2", "/tmp/face.jpg", uploaded.interface()));
    const auto [uploadCode, pictureId] = uploaded.get();
    EXPECT_EQ(uploadCode, 0);
    EXPECT_FALSE(pictureId.empty());
}

TEST_F(WAIFaceManageTest, RefusedRequestReturnsFalseAndEndsByItsTimeout)
{
    simcloud_fail_next("ZJ_Get_AIGroupList", 7);
    Answer<stru_COS_LIST*, std::vector<std::string>> listed;
    auto callback = listed.interface(labelNames);
    callback.timeout = 200;
    EXPECT_FALSE(win_getAIGroupList("dev-1", callback));
    EXPECT_EQ(listed.get().first, -1001);
}
