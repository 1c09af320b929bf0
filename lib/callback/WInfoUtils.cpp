/*
 * Copies SDK records and Cos lists into library records, and builds Cos lists from library data
 * for requests. Reading goes through forEachNode and convertList, with one small converter per
 * node type; a record that embeds lists converts them in the same call, so an event brings its
 * recognitions, their identifications and their labels along. Building starts from a zeroed head,
 * appends zeroed nodes and fills them, and frees the whole list as soon as an allocation fails.
 * Apart from the media slice nodes, which are handed on as pointers, results hold no pointer into
 * the SDK's memory.
 */
#include "WInfoUtils.h"

#include "WCosList.h"
#include "WLibrarySettings.h"
#include "WSdkText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

namespace {

// A Cos list carries no node type, so the cast is unchecked: Node must be the type the list really
// holds. The visitor gets a reference to the element itself, not a copy.
template <class Node, class Visit>
void forEachNode(const stru_COS_LIST* list, Visit visit)
{
    WCosList::forEach(list, [&visit](void* element) { visit(*static_cast<const Node*>(element)); });
}

template <class Node, class Record, class Convert>
std::vector<Record> convertList(const stru_COS_LIST* list, Convert convert)
{
    std::vector<Record> records;
    forEachNode<Node>(list, [&](const Node& node) { records.push_back(convert(node)); });
    return records;
}

// A zero-filled node linked at the tail, or null when out of memory.
template <class Node>
Node* appendNode(stru_COS_LIST* list)
{
    auto* node = static_cast<Node*>(Cos_MallocClr(sizeof(Node)));
    if (!node)
        return nullptr;
    // The second argument is what a later walk hands back as the element, and freeList casts that
    // to Node, so it must be the node itself.
    Cos_list_NodeInit(&node->stNode, node);
    Cos_List_NodeAddTail(list, &node->stNode);
    return node;
}

// Unlinks each node before freeing it, which works during the walk because the iterator already
// holds the successor. releaseParts runs before the node is freed, since it reads pointers stored
// in the node.
template <class Node, class Release>
void freeList(stru_COS_LIST* list, Release releaseParts)
{
    if (!list)
        return;
    WCosList::forEach(list, [&](void* element) {
        auto* node = static_cast<Node*>(element);
        Cos_list_NodeRmv(list, &node->stNode);
        releaseParts(node);
        std::free(node);
    });
    std::free(list);
}

template <class Node>
void freeList(stru_COS_LIST* list)
{
    freeList<Node>(list, [](Node*) {});
}

// std::sort needs a strict weak order, which a NaN from the SDK would break.
double sortKey(double value, double nanKey)
{
    return std::isnan(value) ? nanKey : value;
}

win::EventAiReconInfo toReconInfo(const stru_ZJ_EVENT_RECON_NODE& node)
{
    win::EventAiReconInfo info;
    info.number1 = node.iIndex;
    info.number2 = node.iValue4;
    info.box[0] = node.dX;
    info.box[1] = node.dY;
    info.box[2] = node.dWidth;
    info.box[3] = node.dHeight;
    // The one-argument readField takes its bound from the array type, so a full field without a
    // zero byte still stops at its end.
    info.pictureId = WSdkText::readField(node.acFaceId);
    info.text2 = WSdkText::readField(node.acText2);
    info.personName = WSdkText::readField(node.acName);
    info.text4 = WSdkText::readField(node.acText4);
    info.identifications = WInfoUtils::getEventAiIdentifyInfo(&node.stIdentifyList);
    return info;
}

win::LensProp toLensProp(const stru_ZJ_LENS_NODE& node)
{
    win::LensProp lens;
    lens.lensId = node.iLensId;
    lens.flag = node.iFlag != 0;
    lens.number2 = node.iLensKind;
    // This is the value getLensPropList sorts by, and the one getLensPropListInfo reports as
    // value2 for a single lens of kind 1.
    lens.value1 = node.dFocal;
    lens.value2 = node.dValue88;
    lens.value3 = node.dValue96;
    lens.name = WSdkText::readField(node.acName);
    return lens;
}

win::SimCardInfo toSimCardInfo(const stru_ZJ_SIM_NODE& node)
{
    win::SimCardInfo sim;
    sim.number = node.iSimState;
    sim.text1 = WSdkText::readField(node.acIccid);
    sim.text2 = WSdkText::readField(node.acOperator);
    return sim;
}

win::DeviceEventTypeInfo toEventTypeInfo(const stru_ZJ_EVENT_TYPE_NODE& node)
{
    win::DeviceEventTypeInfo type;
    type.flag = node.iOpenFlag != 0;
    type.eventType = node.iEventType;
    type.number = node.iValue8;
    type.flag2 = node.iFlag12 != 0;
    // The name is a pointer rather than a fixed field, so only its zero byte ends it; null gives
    // an empty name.
    type.name = WSdkText::readText(node.pcName);
    return type;
}

WPackagesInfo toPackagesInfo(const stru_ZJ_CHARGE_NODE& node)
{
    // getDevicePackagesInfo looks for the cloud package in numbers[0], so the package type must
    // stay in this slot.
    WPackagesInfo package;
    package.numbers[0] = node.uiPackageType;
    package.numbers[1] = node.uiValue4;
    package.numbers[2] = node.uiValue8;
    package.numbers[3] = node.uiValue12;
    package.number5 = node.uiValue16;
    package.text1 = WSdkText::readField(node.acText24);
    package.text2 = WSdkText::readField(node.acText48);
    package.text4 = WSdkText::readField(node.acText96);
    package.text5 = WSdkText::readField(node.acText132);
    package.number6 = node.uiValue208;
    return package;
}

WIN_Product::ProductTestItem toTestItem(const stru_ZJ_PRODUCT_TEST_ITEM& node)
{
    WIN_Product::ProductTestItem item;
    item.flag = node.uiResult == 0; // the SDK's 0 means passed
    item.itemNumber = node.iItemNo;
    item.itemName = WSdkText::readField(node.acItemName);
    return item;
}

WIN_Product::ProductOrderNode toOrderNode(const stru_ZJ_PRODUCT_ORDER_NODE& node)
{
    WIN_Product::ProductOrderNode order;
    order.number1 = node.iValue0;
    order.number2 = node.iValue4;
    order.number3 = node.iValue12;
    order.number4 = node.iValue16;
    order.number5 = node.iValue20;
    order.number6 = node.iValue24;
    order.text1 = WSdkText::readField(node.acText32);
    order.text2 = WSdkText::readField(node.acText96);
    order.text3 = WSdkText::readField(node.acText160);
    order.number7 = node.iValue28;
    return order;
}

} // namespace

win::DeviceEventInfo WInfoUtils::getDeviceEventInfo(const stru_ZJ_EVENT_NODE* node)
{
    win::DeviceEventInfo event;
    if (!node)
        return event;
    event.eventType = node->iEventType;
    event.number1 = node->iValue540;
    event.number2 = node->iValue544;
    event.number3 = node->iValue536;
    event.eventId = WSdkText::readField(node->acEventId);
    // idKind records which field the id came from, so that getDeviceEventInfoCos can write it back
    // there. With acEventId empty and acEventIdAlt "A7", the id is "A7" and idKind is false; with
    // both empty, the id is empty and idKind is false as well.
    event.idKind = !event.eventId.empty();
    if (!event.idKind)
        event.eventId = WSdkText::readField(node->acEventIdAlt);
    event.time = WSdkText::readField(node->acTime);
    event.text = WSdkText::readField(node->acText);
    event.recognitions = getEventAiReconList(&node->stReconList);
    return event;
}

std::vector<win::DeviceEventInfo> WInfoUtils::getDeviceEventInfoList(const stru_COS_LIST* list)
{
    return convertList<stru_ZJ_EVENT_NODE, win::DeviceEventInfo>(
        list, [](const stru_ZJ_EVENT_NODE& node) { return getDeviceEventInfo(&node); });
}

std::vector<win::EventAiReconInfo> WInfoUtils::getEventAiReconList(const stru_COS_LIST* list)
{
    return convertList<stru_ZJ_EVENT_RECON_NODE, win::EventAiReconInfo>(list, toReconInfo);
}

std::vector<win::EventAiIdentifyInfo> WInfoUtils::getEventAiIdentifyInfo(const stru_COS_LIST* list)
{
    std::vector<win::EventAiIdentifyInfo> identifications;
    if (!list)
        return identifications;
    // Read once before the walk, so every entry of this list is labelled by the same language even
    // if the setting changes meanwhile.
    const int localLanguage = static_cast<int>(WLibrarySettings::localLanguage());
    forEachNode<stru_ZJ_EVENT_IDENTIFY_NODE>(list, [&](const stru_ZJ_EVENT_IDENTIFY_NODE& node) {
        win::EventAiIdentifyInfo identification;
        identification.score = node.dScore;
        forEachNode<stru_ZJ_EVENT_LABEL_NODE>(&node.stLabelList, [&](const stru_ZJ_EVENT_LABEL_NODE& label) {
            std::string text = WSdkText::readField(label.acLabel);
            // The text is copied here before it is moved into labels below; the other way round
            // would leave the label empty. When a language occurs twice, the later text wins in
            // both places.
            if (label.iLanguage == localLanguage)
                identification.label = text;
            identification.labels[label.iLanguage] = std::move(text);
        });
        // Without a usable text in the local language, the first entry of labels stands in: with
        // local language 2 and a single label for language 1, that label is shown. An entry
        // without labels keeps an empty one.
        if (identification.label.empty() && !identification.labels.empty())
            identification.label = identification.labels.begin()->second;
        identifications.push_back(std::move(identification));
    });
    // The sort is descending, so NaN counts as minus infinity and lands at the end: 0.4, NaN, 0.9
    // becomes 0.9, 0.4, NaN. std::sort promises no order among equal scores.
    const double nanLast = -std::numeric_limits<double>::infinity();
    std::sort(identifications.begin(), identifications.end(),
              [nanLast](const win::EventAiIdentifyInfo& a, const win::EventAiIdentifyInfo& b) {
                  return sortKey(a.score, nanLast) > sortKey(b.score, nanLast);
              });
    return identifications;
}

std::vector<win::LensProp> WInfoUtils::getLensPropList(const stru_COS_LIST& list)
{
    std::vector<win::LensProp> lenses = convertList<stru_ZJ_LENS_NODE, win::LensProp>(&list, toLensProp);
    // Ascending this time, so NaN counts as plus infinity to end up last: 4.0, NaN, 2.8 becomes
    // 2.8, 4.0, NaN.
    const double nanLast = std::numeric_limits<double>::infinity();
    std::sort(lenses.begin(), lenses.end(), [nanLast](const win::LensProp& a, const win::LensProp& b) {
        return sortKey(a.value1, nanLast) < sortKey(b.value1, nanLast);
    });
    return lenses;
}

// Copies the sensor's own values, then derives kind from its lenses: 0 for none, 2 for two or
// more. A single lens gives 3 when its number2 is 3, 1 when its value2 and value3 differ, and 0
// otherwise.
win::LensPropInfo WInfoUtils::getLensPropListInfo(const stru_ZJ_SERSORS* sensor)
{
    win::LensPropInfo info;
    if (!sensor)
        return info;
    info.currentLensId = sensor->usCurLensId;
    info.number2 = sensor->usValue2;
    info.flag = sensor->usFlag != 0;
    info.number3 = sensor->usValue6;
    info.number4 = sensor->uiValue8;
    // Both values start from the same sensor field and keep it for every kind except 1, which
    // replaces them below.
    info.value1 = sensor->dValue16;
    info.value2 = sensor->dValue16;
    info.number5 = sensor->uiValue12;
    info.lenses = getLensPropList(sensor->stLensList);

    if (info.lenses.empty()) {
        info.kind = 0;
    } else if (info.lenses.size() >= 2) {
        info.kind = 2;
    } else {
        const win::LensProp& lens = info.lenses.front();
        // Tested before the comparison of values, so such a lens is kind 3 even when its value2
        // and value3 differ.
        if (lens.number2 == 3) {
            info.kind = 3;
        } else if (lens.value3 != lens.value2 || std::isnan(lens.value3) || std::isnan(lens.value2)) {
            // A NaN on either side counts as a difference. For a lens with value1 4, value2 8 and
            // value3 12, the result is kind 1 with info.value1 12 and info.value2 4.
            info.kind = 1;
            info.value1 = lens.value3;
            info.value2 = lens.value1;
        } else {
            info.kind = 0;
        }
    }
    return info;
}

std::vector<win::SimCardInfo> WInfoUtils::getSimCardInfoList(const stru_COS_LIST* list)
{
    return convertList<stru_ZJ_SIM_NODE, win::SimCardInfo>(list, toSimCardInfo);
}

std::vector<win::DeviceEventTypeInfo> WInfoUtils::getDeviceEventTypeInfoList(const stru_COS_LIST* list, bool withFace)
{
    constexpr int faceRecognition = 100002;
    std::vector<win::DeviceEventTypeInfo> types;
    forEachNode<stru_ZJ_EVENT_TYPE_NODE>(list, [&](const stru_ZJ_EVENT_TYPE_NODE& node) {
        // Returning leaves only the visitor, so this node is skipped and the walk goes on with the
        // next.
        if (node.iEventType == faceRecognition && !withFace)
            return;
        types.push_back(toEventTypeInfo(node));
    });
    return types;
}

WDevicePackagesInfoCallback WInfoUtils::getDevicePackagesInfo(const stru_COS_LIST* list)
{
    constexpr uint32_t cloudPackage = 2;
    WDevicePackagesInfoCallback result;
    result.packages = convertList<stru_ZJ_CHARGE_NODE, WPackagesInfo>(list, toPackagesInfo);
    for (const WPackagesInfo& package : result.packages) {
        // One match is enough, whatever its position; without a match the flag keeps the record's
        // default. All packages stay in the result either way.
        if (package.numbers[0] == cloudPackage) {
            result.cloudPackage = true;
            break;
        }
    }
    return result;
}

// The lambda must take its argument by reference: a char passed by value would make &text point at
// a copy of one character instead of the SDK's text.
std::vector<std::string> WInfoUtils::getCalenderList(const stru_COS_LIST* list)
{
    // A calendar node is its text: the element pointer is the first character,
    // and no field width bounds it.
    return convertList<char, std::string>(list, [](const char& text) { return WSdkText::readText(&text); });
}

std::vector<stru_ZJ_MEDIA_SLICE_NODE*> WInfoUtils::getMediaSliceList(const stru_COS_LIST* list)
{
    return WCosList::nodes<stru_ZJ_MEDIA_SLICE_NODE>(list);
}

std::vector<WIN_Product::ProductTestItem> WInfoUtils::getTestItemListByCosList(const stru_COS_LIST* list)
{
    return convertList<stru_ZJ_PRODUCT_TEST_ITEM, WIN_Product::ProductTestItem>(list, toTestItem);
}

std::vector<WIN_Product::ProductOrderNode> WInfoUtils::getOrderListByCosList(const stru_COS_LIST* list)
{
    return convertList<stru_ZJ_PRODUCT_ORDER_NODE, WIN_Product::ProductOrderNode>(list, toOrderNode);
}

WIN_Product::ProductOrderInfo WInfoUtils::getOrderInfo(const str_PRODUCT_ORDERINFO* info)
{
    WIN_Product::ProductOrderInfo order;
    if (!info)
        return order;
    // The record's numbering does not follow the numbers in the SDK's member names: number6 takes
    // iValue4 and text13 takes acText216. Check each pair singly when changing this block.
    order.text1 = WSdkText::readField(info->acText728);
    order.number1 = info->iValue0;
    order.number2 = info->iValue8;
    order.number3 = info->iValue12;
    order.number4 = info->iValue16;
    order.number5 = info->iValue20;
    order.number6 = info->iValue4;
    order.text2 = WSdkText::readField(info->acText24);
    order.text3 = WSdkText::readField(info->acText56);
    order.text4 = WSdkText::readField(info->acText88);
    order.text5 = WSdkText::readField(info->acText344);
    order.text6 = WSdkText::readField(info->acText472);
    order.text7 = WSdkText::readField(info->acText504);
    order.text8 = WSdkText::readField(info->acText536);
    order.text9 = WSdkText::readField(info->acText600);
    order.text10 = WSdkText::readField(info->acText664);
    order.text11 = WSdkText::readField(info->acText792);
    order.text12 = WSdkText::readField(info->acText856);
    order.text13 = WSdkText::readField(info->acText216);
    order.testItems = getTestItemListByCosList(&info->stTestItemList);
    // The SIM list is embedded in the order record like the test items, and goes through the same
    // converter as a device's own SIM list.
    order.secondList = getSimCardInfoList(&info->stSimList);
    return order;
}

std::vector<WIN_Product::ProductOrderInfo> WInfoUtils::getOrderInfoListByCosList(const stru_COS_LIST* list)
{
    return convertList<str_PRODUCT_ORDERINFO, WIN_Product::ProductOrderInfo>(
        list, [](const str_PRODUCT_ORDERINFO& info) { return getOrderInfo(&info); });
}

win::UserVcardInfo WInfoUtils::getUserVcardInfo(const stru_ZJ_USER_VCARD* card)
{
    win::UserVcardInfo info;
    if (!card)
        return info;
    info.flag = card->iFlag != 0;
    info.number = card->iValue;
    info.text1 = WSdkText::readField(card->acText1);
    info.text2 = WSdkText::readField(card->acText2);
    info.text3 = WSdkText::readField(card->acText3);
    info.text4 = WSdkText::readField(card->acText4);
    info.text5 = WSdkText::readField(card->acText5);
    info.text6 = WSdkText::readField(card->acText6);
    info.text7 = WSdkText::readField(card->acText7);
    info.text8 = WSdkText::readField(card->acText8);
    info.text9 = WSdkText::readField(card->acNickName);
    info.text10 = WSdkText::readField(card->acText10);
    return info;
}

// The builders are all or nothing: a request that silently lost some of its
// items (events not deleted, files not converted) would be worse than one
// that cannot be sent.

stru_COS_LIST* WInfoUtils::getDeviceEventInfoCos(const std::vector<win::DeviceEventInfo>& events)
{
    // The zeroed head serves as an empty list without further setup, so an empty input returns a
    // valid head, and null means only that memory ran out.
    auto* list = static_cast<stru_COS_LIST*>(Cos_MallocClr(sizeof(stru_COS_LIST)));
    if (!list)
        return nullptr;
    for (const win::DeviceEventInfo& event : events) {
        auto* node = appendNode<stru_ZJ_EVENT_NODE>(list);
        if (!node) {
            // The plain freeList is enough here, because these nodes own no separate blocks.
            freeList<stru_ZJ_EVENT_NODE>(list);
            return nullptr;
        }
        // Only the type, id, time and text are carried back. The numbers and the recognition list
        // stay zero from the allocation.
        node->iEventType = event.eventType;
        // The field not chosen stays all zero, so reading the node back with a non-empty id gives
        // the same idKind.
        WSdkText::writeField(event.idKind ? node->acEventId : node->acEventIdAlt, event.eventId);
        WSdkText::writeField(node->acTime, event.time);
        WSdkText::writeField(node->acText, event.text);
    }
    return list;
}

stru_COS_LIST* WInfoUtils::getFilePathCosList(const std::vector<std::string>& paths)
{
    auto* list = static_cast<stru_COS_LIST*>(Cos_MallocClr(sizeof(stru_COS_LIST)));
    if (!list)
        return nullptr;
    for (const std::string& path : paths) {
        auto* node = appendNode<stru_ZJ_FILE_PATH_NODE>(list);
        if (!node) {
            freeList<stru_ZJ_FILE_PATH_NODE>(list);
            return nullptr;
        }
        // An empty path still produces a node, so the list always has as many nodes as there are
        // paths.
        WSdkText::writeField(node->acPath, path);
    }
    return list;
}

stru_COS_LIST* WInfoUtils::getCosList(const WIN_Product::ProductReportDevTestResultInfo& report)
{
    auto* list = static_cast<stru_COS_LIST*>(Cos_MallocClr(sizeof(stru_COS_LIST)));
    if (!list)
        return nullptr;
    for (const WIN_Product::ProductTestItem& item : report.failedItems) {
        auto* node = appendNode<stru_ZJ_PRODUCT_FAILED_ITEM>(list);
        // A malloc block: the SDK frees the text with the node.
        char* text = node ? static_cast<char*>(std::malloc(item.text.size() + 10)) : nullptr;
        // Covers both failures, since a null node leaves text null too. If only the text failed,
        // the node is already linked and its pcText is still null from the zeroed memory, so the
        // cleanup frees it without trouble.
        if (!text) {
            freeProductFailedItemCosList(list);
            return nullptr;
        }
        // The extra byte copies the closing zero: "abc" gets a block of 13 bytes, of which 4 are
        // written.
        std::memcpy(text, item.text.c_str(), item.text.size() + 1);
        node->iItemNo = item.itemNumber;
        WSdkText::writeField(node->acItemName, item.itemName);
        // From here the node owns the block, and freeing the list releases it.
        node->pcText = text;
    }
    return list;
}

void WInfoUtils::freeProductFailedItemCosList(stru_COS_LIST* list)
{
    // The text goes first, while the node that points to it still exists; a null pcText is fine
    // for std::free.
    freeList<stru_ZJ_PRODUCT_FAILED_ITEM>(list, [](stru_ZJ_PRODUCT_FAILED_ITEM* node) { std::free(node->pcText); });
}

std::string WInfoUtils::getTimeStrByTimestamp(long seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    // localtime_r fills the caller's struct instead of a shared static one, so concurrent calls do
    // not disturb each other.
    if (!localtime_r(&time, &local))
        return std::string();
    char text[128];
    // strftime returns the length without the zero byte, or 0 if the text does not fit, which
    // gives an empty string. In UTC, 0 seconds gives "1970-01-01 00:00:00".
    const std::size_t length = std::strftime(text, sizeof(text), "%F %T", &local);
    return std::string(text, length);
}
