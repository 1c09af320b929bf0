// The face-AI and factory product-test requests. Nothing of the program uses
// them, so the simulation is thin but real: a face library per process
// (groups, labels, face samples) that the requests change and list, and a
// production line with two orders. Every request is logged with its arguments
// for tests, and answered once on the dispatcher thread.

#include "client_sdk.h"

#include "CApiGuard.h"
#include "CallbackRegistry.h"
#include "Request.h"
#include "RequestIds.h"
#include "RequestLog.h"
#include "SdkResult.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

using simcloud::callbacks;
using simcloud::guarded;
using simcloud::Request;
using simcloud::RequestLog;

std::string argText(const char* value)
{
    return RequestLog::text(value);
}

// Takes long long so that unsigned request ids, signed ints and unsigned char flags all fit; a
// flag of 1 becomes the text 1, not a control character.
std::string number(long long value)
{
    return std::to_string(value);
}

// Fills a fixed char field of an SDK struct. Text that doesn't fit is cut to size - 1 bytes, and
// the field is terminated either way, so size must be the full size of the field.
void printText(char* field, size_t size, const std::string& value)
{
    std::snprintf(field, size, "%s", value.c_str());
}

// Answers an accepted request with the common int answer.
int answerCommon(const Request& request, unsigned int id)
{
    if (request.refusal() != 0) {
        return request.refusal();
    }
    // kSdkOk below only says that the request was accepted; the result comes through this
    // callback. The callback is looked up when the answer runs, so one replaced in the meantime is
    // not called.
    request.answer(5, [id] {
        if (auto rsp = callbacks().commonRsp) {
            rsp(id, 0);
        }
    });
    return simcloud::kSdkOk;
}

// ---- face library -----------------------------------------------------------

struct FaceItem
{
    // One record type serves groups, labels and faces, which lets all three share values() and the
    // label nodes of LabelList. A group carries its own id in groupId as well.
    std::string id;
    std::string name;
    std::string groupId;
    int faceCount = 0;
};

// The groups, labels and faces that the requests change, behind one mutex. Each public method
// takes the lock itself and the mutex isn't recursive, so no method may call another while holding
// it.
class FaceLibrary
{
public:
    static FaceLibrary& instance()
    {
        static FaceLibrary library;
        return library;
    }

    std::string createGroup(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Groups and faces draw from one counter, so a number is used once across both: a first
        // group is group-1 and a face added next is face-2. Numbers of deleted entries aren't
        // reused.
        const std::string id = "group-" + std::to_string(++next_);
        groups_[id] = FaceItem {id, name, id, 0};
        return id;
    }

    void renameGroup(const std::string& id, const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = groups_.find(id);
        // An unknown id changes nothing and isn't reported; the request that led here is still
        // answered with 0.
        if (it != groups_.end()) {
            it->second.name = name;
        }
    }

    void deleteGroup(const std::string& id)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the group's own entry goes. Labels and faces that name this group stay in their
        // maps and can still be listed by its id.
        groups_.erase(id);
    }

    void setLabel(const FaceItem& label)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Inserts a new label or replaces the whole entry with the same id. The id comes from the
        // caller, unlike those of groups and faces, and groupId isn't checked against the known
        // groups.
        labels_[label.id] = label;
    }

    void deleteLabel(const std::string& id)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        labels_.erase(id);
    }

    std::string addFace(const std::string& groupId)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string id = "face-" + std::to_string(++next_);
        faces_[id] = FaceItem {id, id + ".jpg", groupId, 1};
        return id;
    }

    void deleteFace(const std::string& id)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        faces_.erase(id);
    }

    // Passes the empty filter, so every group is returned.
    std::vector<FaceItem> groups() const { return values(groups_, std::string()); }
    std::vector<FaceItem> labels(const std::string& groupId) const { return values(labels_, groupId); }
    std::vector<FaceItem> faces(const std::string& groupId) const { return values(faces_, groupId); }

private:
    // Copies the matching items under the lock, so an answer delivered later shows the state at
    // the time of the request. An empty groupId matches everything. The order is that of the map's
    // string keys, where group-10 comes before group-2.
    std::vector<FaceItem> values(const std::map<std::string, FaceItem>& items, const std::string& groupId) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<FaceItem> result;
        for (const auto& entry : items) {
            if (groupId.empty() || entry.second.groupId == groupId) {
                result.push_back(entry.second);
            }
        }
        return result;
    }

    // Mutable because the const listing methods lock it too.
    mutable std::mutex mutex_;
    unsigned long next_ = 0;
    std::map<std::string, FaceItem> groups_;
    std::map<std::string, FaceItem> labels_;
    std::map<std::string, FaceItem> faces_;
};

// A list of label nodes, handed to a callback and freed after it returned.
class LabelList
{
public:
    explicit LabelList(const std::vector<FaceItem>& items)
    {
        for (const FaceItem& item : items) {
            // Each node is a heap block of its own, so its address stays fixed while its
            // neighbours link to it. The destructor releases it with free, which matches the
            // calloc inside Cos_MallocClr.
            auto* node = static_cast<stru_ZJ_AiFaceLabel_Node*>(Cos_MallocClr(sizeof(stru_ZJ_AiFaceLabel_Node)));
            printText(node->acLabelId, sizeof node->acLabelId, item.id);
            printText(node->acLabelName, sizeof node->acLabelName, item.name);
            printText(node->acGroupId, sizeof node->acGroupId, item.groupId);
            node->iFaceCount = item.faceCount;
            // The node is its own payload: pvData points back to the whole struct, which is what
            // the loop functions return. Init must come before adding, since adding skips a node
            // whose pstList is set.
            Cos_list_NodeInit(&node->stNode, node);
            Cos_List_NodeAddTail(&list_, &node->stNode);
        }
    }
    ~LabelList()
    {
        stru_COS_LIST_ITERATOR iterator;
        // Freeing inside the loop works because the iterator already holds the next node before
        // the current element is returned.
        for (void* element = Cos_ListLoopHead(&list_, &iterator); element != nullptr;
             element = Cos_ListLoopNext(&list_, &iterator)) {
            auto* node = static_cast<stru_ZJ_AiFaceLabel_Node*>(element);
            Cos_list_NodeRmv(&list_, &node->stNode);
            std::free(node);
        }
    }
    // A copy would free the same nodes twice, and its nodes would still point to the first
    // object's list_.
    LabelList(const LabelList&) = delete;
    LabelList& operator=(const LabelList&) = delete;

    stru_COS_LIST* list() { return &list_; }

private:
    stru_COS_LIST list_ {};
};

// The label ids of a list the caller hands in (copied during the call).
std::vector<std::string> labelIds(const stru_COS_LIST* list)
{
    std::vector<std::string> ids;
    // A null list counts as empty, so delete requests that pass one remove nothing and are
    // answered as usual.
    if (list == nullptr) {
        return ids;
    }
    stru_COS_LIST_ITERATOR iterator;
    for (void* element = Cos_ListLoopHead(list, &iterator); element != nullptr;
         element = Cos_ListLoopNext(list, &iterator)) {
        const auto* node = static_cast<const stru_ZJ_AiFaceLabel_Node*>(element);
        // strnlen stops at the field's end, so an id that fills the whole array without a
        // terminator is still read correctly. The caller's nodes are neither unlinked nor freed.
        ids.emplace_back(node->acLabelId, strnlen(node->acLabelId, sizeof node->acLabelId));
    }
    return ids;
}

// Shared tail of the list requests. pick selects the callback slot from the set that is current at
// delivery, so one template serves every callback with this signature. The items are moved into
// the queued answer, which then owns them.
template <typename Callback>
int answerList(const Request& request, unsigned int id, std::vector<FaceItem> items, Callback pick)
{
    if (request.refusal() != 0) {
        return request.refusal();
    }
    request.answer(5, [id, items = std::move(items), pick] {
        if (auto rsp = pick(callbacks())) {
            // Built only when there is a callback to receive it. The nodes die with this scope, so
            // a receiver must copy what it wants to keep and must not free them.
            LabelList list(items);
            rsp(id, list.list(), 0);
        }
    });
    return simcloud::kSdkOk;
}

// The counterpart of answerList for answers that carry one string, such as a new group id or
// picture id.
template <typename Callback>
int answerText(const Request& request, unsigned int id, std::string value, Callback pick)
{
    if (request.refusal() != 0) {
        return request.refusal();
    }
    request.answer(5, [id, value = std::move(value), pick] {
        if (auto rsp = pick(callbacks())) {
            // The lambda isn't mutable, so its captured value is const, while the callback takes a
            // writable unsigned char pointer. The local copy gives it a terminated buffer that
            // lasts until the callback returns.
            std::string copy = value;
            rsp(id, reinterpret_cast<unsigned char*>(&copy[0]), 0);
        }
    });
    return simcloud::kSdkOk;
}

// ---- production line --------------------------------------------------------

struct Order
{
    const char* id;
    const char* product;
    const char* model;
    int quantity;
    int done;
};

// Static storage matters here: findOrder returns pointers into this array, and a queued answer
// uses them after the request has returned.
const Order kOrders[] = {
    {"PO-2026-0001", "Indoor camera", "WC-200", 500, 120},
    {"PO-2026-0002", "Outdoor camera", "WC-410", 200, 0},
};

// Exact, case-sensitive match on the order id; null when no order has it.
const Order* findOrder(const std::string& id)
{
    for (const Order& order : kOrders) {
        if (id == order.id) {
            return &order;
        }
    }
    return nullptr;
}

} // namespace

extern "C" {

int ZJ_Get_AIGroupList(unsigned int uiReqId, const char* pcText)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_Get_AIGroupList", {number(uiReqId), argText(pcText)});
        // Groups travel as label nodes: acLabelId and acGroupId both hold the group id, and
        // acLabelName holds its name.
        return answerList(request, uiReqId, FaceLibrary::instance().groups(),
                          [](const SimcloudCallbacks& c) { return c.aiFaceLabelListRsp; });
    });
}

int ZJ_Set_AIGroupInfo(unsigned int uiReqId, const char* pcText1, const char* pcText2, const char* pcText3)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_Set_AIGroupInfo",
                              {number(uiReqId), argText(pcText1), argText(pcText2), argText(pcText3)});
        // pcText2 is the group id and pcText3 the new name; pcText1 is only logged. With either of
        // the two missing the group keeps its name, but the request is still answered.
        if (request.refusal() == 0 && pcText2 != nullptr && pcText3 != nullptr) {
            FaceLibrary::instance().renameGroup(pcText2, pcText3);
        }
        return answerCommon(request, uiReqId);
    });
}

int ZJ_Create_AIGroup(unsigned int uiReqId, const char* pcText1, const char* pcText2)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_Create_AIGroup", {number(uiReqId), argText(pcText1), argText(pcText2)});
        // Checked before the library is touched, so a refused request creates no group and uses up
        // no number. answerText checks again, which matters for callers that have nothing to undo.
        if (request.refusal() != 0) {
            return request.refusal();
        }
        const std::string groupId = FaceLibrary::instance().createGroup(pcText2 != nullptr ? pcText2 : "");
        return answerText(request, uiReqId, groupId, [](const SimcloudCallbacks& c) { return c.aiFaceLabelCreateRsp; });
    });
}

int ZJ_Delete_AIGroup(unsigned int uiReqId, const char* pcText1, const char* pcText2)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_Delete_AIGroup", {number(uiReqId), argText(pcText1), argText(pcText2)});
        if (request.refusal() == 0 && pcText2 != nullptr) {
            FaceLibrary::instance().deleteGroup(pcText2);
        }
        return answerCommon(request, uiReqId);
    });
}

int ZJ_AI_SetFaceLabel(unsigned int uiReqId, const char* pcText, stru_ZJ_AiFaceLabel_Node* pstLabel)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        // The fields are copied before the request is made because the log entry needs the label
        // id. The queued answer therefore doesn't depend on the caller's node.
        FaceItem label;
        if (pstLabel != nullptr) {
            label.id.assign(pstLabel->acLabelId, strnlen(pstLabel->acLabelId, sizeof pstLabel->acLabelId));
            label.name.assign(pstLabel->acLabelName, strnlen(pstLabel->acLabelName, sizeof pstLabel->acLabelName));
            label.groupId.assign(pstLabel->acGroupId, strnlen(pstLabel->acGroupId, sizeof pstLabel->acGroupId));
            label.faceCount = pstLabel->iFaceCount;
        }
        const Request request("ZJ_AI_SetFaceLabel",
                              {number(uiReqId), argText(pcText), pstLabel != nullptr ? label.id : "<null>"});
        // A null label is logged as <null> and stores nothing, yet gets the common answer.
        if (request.refusal() == 0 && pstLabel != nullptr) {
            FaceLibrary::instance().setLabel(label);
        }
        return answerCommon(request, uiReqId);
    });
}

int ZJ_AI_DeleteFaceLabel(unsigned int uiReqId, const char* pcText, stru_COS_LIST* pstList)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        // Collected first because the ids are needed twice: joined with commas for the log entry,
        // then one by one for the deletion. Unknown ids are skipped silently by the map's erase.
        const std::vector<std::string> ids = labelIds(pstList);
        std::string joined;
        for (const std::string& id : ids) {
            joined += (joined.empty() ? "" : ",") + id;
        }
        const Request request("ZJ_AI_DeleteFaceLabel", {number(uiReqId), argText(pcText), joined});
        if (request.refusal() == 0) {
            for (const std::string& id : ids) {
                FaceLibrary::instance().deleteLabel(id);
            }
        }
        return answerCommon(request, uiReqId);
    });
}

int ZJ_AI_GetFaceLabelList(unsigned int uiReqId, const char* pcText1, int iValue1, int iValue2, const char* pcText2)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_AI_GetFaceLabelList",
                              {number(uiReqId), argText(pcText1), number(iValue1), number(iValue2), argText(pcText2)});
        const std::string groupId = pcText2 != nullptr ? pcText2 : "";
        // A null or empty pcText2 lists the labels of all groups. iValue1 and iValue2 are logged
        // but don't narrow the result.
        return answerList(request, uiReqId, FaceLibrary::instance().labels(groupId),
                          [](const SimcloudCallbacks& c) { return c.aiGetFaceLabelRsp; });
    });
}

int ZJ_AI_GetFaceListByGroupID(unsigned int uiReqId, const char* pcText1, const char* pcText2)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_AI_GetFaceListByGroupID", {number(uiReqId), argText(pcText1), argText(pcText2)});
        const std::string groupId = pcText2 != nullptr ? pcText2 : "";
        // Faces reuse the label node: a face added as number 2 arrives with face-2 in acLabelId,
        // face-2.jpg in acLabelName and a face count of 1.
        return answerList(request, uiReqId, FaceLibrary::instance().faces(groupId),
                          [](const SimcloudCallbacks& c) { return c.aiFaceLabelFacesRsp; });
    });
}

int ZJ_AI_SetFaceInfo(unsigned int uiReqId, const char* pcText1, stru_COS_LIST* pstList, const char* pcText2)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        // Only the list's length is used; its elements aren't read. With uiCount 3 three faces are
        // added to group pcText2, each with a generated id, and a null list adds none.
        const unsigned int count = pstList != nullptr ? pstList->uiCount : 0;
        const Request request("ZJ_AI_SetFaceInfo",
                              {number(uiReqId), argText(pcText1), number(count), argText(pcText2)});
        if (request.refusal() == 0) {
            for (unsigned int i = 0; i < count; ++i) {
                FaceLibrary::instance().addFace(pcText2 != nullptr ? pcText2 : "");
            }
        }
        return answerCommon(request, uiReqId);
    });
}

int ZJ_AddPicToLabel(unsigned int uiReqId, const char* pcText1, const char* pcText2, const char* pcText3,
                     const char* pcText4)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_AddPicToLabel", {number(uiReqId), argText(pcText1), argText(pcText2),
                                                   argText(pcText3), argText(pcText4)});
        // The arguments are only logged; the face library stays as it was.
        return answerCommon(request, uiReqId);
    });
}

int ZJ_AI_DeleteFaceInfo(unsigned int uiReqId, const char* pcText, stru_COS_LIST* pstList)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const std::vector<std::string> ids = labelIds(pstList);
        std::string joined;
        for (const std::string& id : ids) {
            joined += (joined.empty() ? "" : ",") + id;
        }
        const Request request("ZJ_AI_DeleteFaceInfo", {number(uiReqId), argText(pcText), joined});
        // The ids in acLabelId are face ids here, as delivered by ZJ_AI_GetFaceListByGroupID.
        if (request.refusal() == 0) {
            for (const std::string& id : ids) {
                FaceLibrary::instance().deleteFace(id);
            }
        }
        return answerCommon(request, uiReqId);
    });
}

int ZJ_UploadAIFaceJpgToServer(unsigned int uiReqId, const char* pcText1, const char* pcText2)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_UploadAIFaceJpgToServer", {number(uiReqId), argText(pcText1), argText(pcText2)});
        if (request.refusal() != 0) {
            // Leaving here keeps a refused upload from using up a number of the shared RequestIds
            // sequence.
            return request.refusal();
        }
        // The cloud's picture id of the uploaded face.
        const std::string pictureId = "pic-" + std::to_string(simcloud::RequestIds::next());
        return answerText(request, uiReqId, pictureId,
                          [](const SimcloudCallbacks& c) { return c.aiFaceLabelUploadRsp; });
    });
}

int ZJ_GetOrderList(unsigned int uiReqId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_GetOrderList", {number(uiReqId)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        request.answer(5, [uiReqId] {
            auto rsp = callbacks().orderListRsp;
            if (rsp == nullptr) {
                return;
            }
            stru_COS_LIST list {};
            // Sized once and not grown afterwards: the list links point into the elements, and a
            // reallocation would leave them dangling. The nodes belong to the vector, so the
            // receiver must not free them or keep them after the callback.
            std::vector<stru_ZJ_PRODUCT_ORDER_NODE> nodes(sizeof kOrders / sizeof kOrders[0]);
            for (size_t i = 0; i < nodes.size(); ++i) {
                stru_ZJ_PRODUCT_ORDER_NODE& node = nodes[i];
                node.iValue0 = static_cast<int>(i) + 1;
                node.iValue4 = kOrders[i].quantity;
                node.iValue12 = kOrders[i].done;
                // 0 while nothing of the order is done, otherwise 1: the first order with 120 done
                // gets 1, the second with 0 done gets 0.
                node.iValue16 = kOrders[i].done == 0 ? 0 : 1;
                printText(node.acText32, sizeof node.acText32, kOrders[i].id);
                printText(node.acText96, sizeof node.acText96, kOrders[i].product);
                printText(node.acText160, sizeof node.acText160, kOrders[i].model);
                Cos_list_NodeInit(&node.stNode, &node);
                Cos_List_NodeAddTail(&list, &node.stNode);
            }
            rsp(uiReqId, &list);
        });
        // The lambda's return type is deduced, so every return must have the same type as
        // refusal(); the cast keeps them alike.
        return static_cast<int>(simcloud::kSdkOk);
    });
}

int ZJ_GetOrderInfo(const char* pcOrder, unsigned int uiReqId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_GetOrderInfo", {argText(pcOrder), number(uiReqId)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        // An unknown order is reported at once by the return value, and no callback follows. A
        // null order becomes the empty string, which matches neither order.
        const Order* order = findOrder(pcOrder != nullptr ? pcOrder : "");
        if (order == nullptr) {
            return static_cast<int>(simcloud::kSdkInvalidArgument);
        }
        request.answer(5, [uiReqId, order] {
            auto rsp = callbacks().orderInfoRsp;
            if (rsp == nullptr) {
                return;
            }
            str_PRODUCT_ORDERINFO info {};
            info.iValue0 = order->quantity;
            info.iValue4 = order->done;
            printText(info.acText24, sizeof info.acText24, order->id);
            printText(info.acText56, sizeof info.acText56, order->model);
            printText(info.acText88, sizeof info.acText88, order->product);
            static const char* const kItems[] = {"Video", "Audio", "Infrared", "Wi-Fi"};
            // Lives on the stack, linked into info, so both are valid only until the callback
            // returns. The items are numbered from 1: Video is 1 and Wi-Fi is 4.
            stru_ZJ_PRODUCT_TEST_ITEM items[4] = {};
            for (int i = 0; i < 4; ++i) {
                items[i].iItemNo = i + 1;
                printText(items[i].acItemName, sizeof items[i].acItemName, kItems[i]);
                Cos_list_NodeInit(&items[i].stNode, &items[i]);
                Cos_List_NodeAddTail(&info.stTestItemList, &items[i].stNode);
            }
            rsp(uiReqId, &info);
        });
        return static_cast<int>(simcloud::kSdkOk);
    });
}

int ZJ_GetLicense(const char* pcText1, const char* pcText2, const char* pcText3, const char* pcText4,
                  unsigned int uiReqId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request(
            "ZJ_GetLicense", {argText(pcText1), argText(pcText2), argText(pcText3), argText(pcText4), number(uiReqId)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        // Drawn when the request is made and captured, so the number follows the order of the
        // requests, not that of the answers.
        const int serial = simcloud::RequestIds::next();
        request.answer(5, [uiReqId, serial] {
            if (auto rsp = callbacks().burnProductInfoRsp) {
                char code[32];
                char key[32];
                // Pads the serial to ten digits: 7 gives WDC0000000007.
                std::snprintf(code, sizeof code, "WDC%010d", serial);
                // Derives the key from the serial by unsigned multiplication, which wraps instead
                // of overflowing: serial 1 gives K9E3779B1. The factor is odd, so with 32-bit
                // wrapping different serials give different keys.
                std::snprintf(key, sizeof key, "K%08X", static_cast<unsigned>(serial) * 2654435761u);
                rsp(uiReqId, reinterpret_cast<unsigned char*>(code), reinterpret_cast<unsigned char*>(key), 0);
            }
        });
        return static_cast<int>(simcloud::kSdkOk);
    });
}

int ZJ_BurnProductInfo(const char* pcText1, const char* pcText2, const char* pcText3, const char* pcCode1,
                       const char* pcText5, const char* pcCode2, unsigned int uiReqId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_BurnProductInfo",
                              {argText(pcText1), argText(pcText2), argText(pcText3), argText(pcCode1), argText(pcText5),
                               argText(pcCode2), number(uiReqId)});
        // Nothing is stored: the product data only reaches the log, and the answer is the common
        // one.
        return answerCommon(request, uiReqId);
    });
}

int ZJ_ReportProductResult(const char* pcText1, const char* pcCode1, const char* pcCode2, const char* pcText3,
                           int iValue, unsigned char ucFlag, stru_COS_LIST* pstFailedItems, unsigned int uiReqId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        // Copy the failed items, then free their nodes and texts: the caller
        // hands the list over and keeps only its head.
        std::string failed;
        unsigned int failedCount = 0;
        if (pstFailedItems != nullptr) {
            stru_COS_LIST_ITERATOR iterator;
            for (void* element = Cos_ListLoopHead(pstFailedItems, &iterator); element != nullptr;
                 element = Cos_ListLoopNext(pstFailedItems, &iterator)) {
                auto* item = static_cast<stru_ZJ_PRODUCT_FAILED_ITEM*>(element);
                // Entries read number:name:text, joined by semicolons, for example
                // 3:Infrared:dark;4:Wi-Fi: when the second item has no text.
                failed += (failed.empty() ? "" : ";") + std::to_string(item->iItemNo) + ":"
                          + std::string(item->acItemName, strnlen(item->acItemName, sizeof item->acItemName)) + ":"
                          + (item->pcText != nullptr ? item->pcText : "");
                ++failedCount;
                // The order matters: the link sits inside the item and must be undone while the
                // item exists, and pcText must be freed before the item that holds the pointer.
                // Both blocks must come from the malloc family.
                Cos_list_NodeRmv(pstFailedItems, &item->stNode);
                std::free(item->pcText);
                std::free(item);
            }
        }
        // Made after the list has been consumed, so the caller's nodes are freed even when the
        // request is refused.
        const Request request("ZJ_ReportProductResult",
                              {argText(pcText1), argText(pcCode1), argText(pcCode2), argText(pcText3), number(iValue),
                               number(ucFlag), failed, number(uiReqId)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        request.answer(5, [uiReqId, failedCount, ucFlag] {
            if (auto rsp = callbacks().reportProductResultRsp) {
                // Tested, passed, failed, flag echoed, and two reserved values.
                rsp(uiReqId, 1, failedCount == 0 ? 1u : 0u, failedCount, ucFlag, 0, 0);
            }
        });
        return static_cast<int>(simcloud::kSdkOk);
    });
}

int ZJ_NoticeProductTest(const char* pcOrder, int bStart, unsigned int uiReqId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_NoticeProductTest", {argText(pcOrder), number(bStart), number(uiReqId)});
        // Starting and stopping are treated alike: bStart goes to the log and has no other effect.
        return answerCommon(request, uiReqId);
    });
}

} // extern "C"
