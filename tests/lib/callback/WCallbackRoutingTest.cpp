/*
 * Checks what listeners registered with WCallbackManage receive when the C callbacks of simcloud
 * fire. The fixture first obtains the hub, which installs the callbacks, and then takes a copy of
 * the callback table for the row under test. A row registers a collector, posts the callback to
 * the dispatcher thread, waits until that thread is idle and only then reads the collected
 * answers. The hub is a single instance shared by these tests, and collectors are mostly locals,
 * so a registration that delivery does not end has to be withdrawn before its collector goes out
 * of scope.
 */
#include "WCallbackManage.h"
#include "WCallbackRouting.h"

#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Every C callback, fired by simcloud on its own thread after a matching
// registration: the code, the payload, and whether the registration stays.

namespace {

// Collects the answers for one registration. The function it hands out holds a plain pointer to
// this object, so the object must outlive the registration and must not move.
template <typename T>
struct Received
{
    // Guards both answers and onSdkThread, which are written on whichever thread delivers.
    std::mutex mutex;
    std::vector<WCallback<T>> answers;
    // Starts true and is only ever combined with AND, so a single call on another thread turns it
    // false for good. With no calls at all it stays true, which is why callers also check the
    // number of answers.
    bool onSdkThread = true;

    WCallbackInterface<T> interface()
    {
        return WCallbackInterface<T>([this](WCallback<T> result) {
            std::lock_guard<std::mutex> lock(mutex);
            onSdkThread = onSdkThread && simcloud_is_dispatcher_thread();
            answers.push_back(std::move(result));
        });
    }
};

// Blocks until the dispatcher has run the function, so callers may capture locals by reference and
// read the results afterwards without a lock. A failed ASSERT_TRUE returns from this helper only;
// the calling check carries on.
void onSdkThread(std::function<void()> fire)
{
    simcloud_post(0, std::move(fire));
    ASSERT_TRUE(simcloud_wait_idle(5000));
}

// The C callbacks take unsigned char* without const. The result still points at a string literal,
// so writing through it would be undefined behaviour.
unsigned char* sdkText(const char* text)
{
    return reinterpret_cast<unsigned char*>(const_cast<char*>(text));
}

// Registers under a fresh request id, fires the callback twice with that id
// and returns what arrived: one answer when the delivery removes the
// registration, two when it keeps it.
template <typename T>
std::vector<WCallback<T>> fireTwice(const std::function<void(unsigned int id)>& fire)
{
    // A local that the registered function points to, so the registration must be gone before this
    // function returns.
    Received<T> received;
    // The hub is shared between tests, so a fresh id keeps this registration apart from those of
    // other rows.
    const int id = ZJ_GetOneReqId();
    EXPECT_TRUE(WCallbackManage::getInstance()->addFunc(id, received.interface()));
    onSdkThread([&] { fire(id); });
    onSdkThread([&] { fire(id); });
    // Withdraws whatever a delivery that keeps its registration would leave behind. It comes
    // before the return because the stored function would otherwise point to a dead object.
    WCallbackManage::getInstance()->removeFunc(id);
    EXPECT_TRUE(received.onSdkThread);
    return received.answers;
}

// The same for a monitor, registered without a key; it is withdrawn by its
// key afterwards.
template <typename T>
std::vector<WCallback<T>> monitorTwice(int monitorKey, const std::function<void()>& fire)
{
    Received<T> received;
    // The payload type alone selects the monitor here. The caller's monitorKey has to belong to
    // that same type, or the removal below misses this registration.
    EXPECT_TRUE(WCallbackManage::getInstance()->addFunc(received.interface()));
    onSdkThread(fire);
    onSdkThread(fire);
    WCallbackManage::getInstance()->removeFunc(monitorKey);
    EXPECT_TRUE(received.onSdkThread);
    return received.answers;
}

// A list the SDK would hand a callback, whose elements stay alive with it.
template <typename Node>
struct SdkList
{
    stru_COS_LIST head {};
    // The list links point into the nodes. Holding each node by unique_ptr keeps its address fixed
    // when the vector grows; nodes stored by value would move and break the links.
    std::vector<std::unique_ptr<Node>> nodes;

    Node& add()
    {
        nodes.push_back(std::make_unique<Node>());
        Node& node = *nodes.back();
        // Zeroing has to come before Cos_list_NodeInit, as it would wipe the link that the call
        // sets up. Fields a row does not fill therefore read as 0 or empty text.
        std::memset(&node, 0, sizeof(Node));
        // The node's own address goes in with the link, so code walking the list can get from a
        // link to its node.
        Cos_list_NodeInit(&node.stNode, &node);
        Cos_List_NodeAddTail(&head, &node.stNode);
        return node;
    }
};

// Serves two kinds of row. The calendar rows need the day text at the very start of the node,
// while the status row only compares node addresses.
struct TextNode
{
    // A day such as 2026-12-01 takes 10 characters and a NUL, which fits in 16.
    char acDay[16];
    stru_COS_LIST_NODE stNode;
};

// One table entry for the parameterised test. The name becomes part of the test's name, so it must
// be unique and made of letters, digits or underscores.
struct Row
{
    const char* name;
    std::function<void(const SimcloudCallbacks&)> check;
};

// GoogleTest uses this to print the parameter in its messages; without it a row would appear as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << row.name;
}

// Runs while GoogleTest registers the tests, before any SetUp. The checks therefore capture
// nothing and receive the callback table as an argument when they run.
std::vector<Row> rows()
{
    return {
        {"CommonRsp",
         [](const SimcloudCallbacks& cb) {
             auto got = fireTwice<int>([&](unsigned id) { cb.commonRsp(id, -7); });
             // Two firings and one answer show that the delivery removed the registration. The
             // ASSERT also stops the check before got[0] could read an empty vector, and the rows
             // below rely on the same pattern.
             ASSERT_EQ(got.size(), 1u);
             EXPECT_EQ(got[0].code, -7);
             // The result is delivered twice over, as the code and as the int payload.
             EXPECT_EQ(got[0].data, -7);
             EXPECT_TRUE(got[0].text.empty());
         }},
        {"ListAnswersWhateverTheResult",
         [](const SimcloudCallbacks& cb) {
             stru_COS_LIST list {};
             // The four callbacks share one signature, so a single loop covers them. Result 3
             // arrives as the code and still leaves the list pointer in place.
             for (auto fire :
                  {cb.aiGetFaceLabelRsp, cb.aiStartDeployRsp, cb.aiFaceLabelListRsp, cb.aiFaceLabelFacesRsp}) {
                 auto got = fireTwice<stru_COS_LIST*>([&](unsigned id) { fire(id, &list, 3); });
                 ASSERT_EQ(got.size(), 1u);
                 EXPECT_EQ(got[0].code, 3);
                 EXPECT_EQ(got[0].data, &list);
             }
         }},
        {"FaceLabel",
         [](const SimcloudCallbacks& cb) {
             // The node is handed on by address even though the result is 2, not 0.
             stru_ZJ_AiFaceLabel_Node node {};
             auto got = fireTwice<stru_ZJ_AiFaceLabel_Node*>([&](unsigned id) { cb.aiGetLableInfRsp(id, &node, 2); });
             ASSERT_EQ(got.size(), 1u);
             EXPECT_EQ(got[0].code, 2);
             EXPECT_EQ(got[0].data, &node);
         }},
        {"TextAnswers",
         [](const SimcloudCallbacks& cb) {
             for (auto fire :
                  {cb.aiAddPicToLableRsp, cb.aiFaceLabelCreateRsp, cb.aiFaceLabelUploadRsp, cb.userAccountInfoRsp}) {
                 auto got = fireTwice<std::string>([&](unsigned id) { fire(id, sdkText("user-42"), 1); });
                 ASSERT_EQ(got.size(), 1u);
                 EXPECT_EQ(got[0].code, 1);
                 EXPECT_EQ(got[0].data, "user-42");
                 // A null text has to arrive as an empty string, since building a std::string from
                 // a null pointer is undefined.
                 auto none = fireTwice<std::string>([&](unsigned id) { fire(id, nullptr, 0); });
                 ASSERT_EQ(none.size(), 1u);
                 EXPECT_TRUE(none[0].data.empty());
             }
         }},
        {"TimeZoneOnlyOnSuccess",
         [](const SimcloudCallbacks& cb) {
             // The null fourth text must come out empty without shifting its neighbours: text3 is
             // still "e".
             auto got = fireTwice<WDeviceZoomCallback>(
                 [&](unsigned id) { cb.devTimeZoneRsp(id, sdkText("GMT+8"), 480, 1, nullptr, sdkText("e"), 0); });
             ASSERT_EQ(got.size(), 1u);
             EXPECT_EQ(got[0].code, 0);
             EXPECT_EQ(got[0].data.text1, "GMT+8");
             EXPECT_EQ(got[0].data.number1, 480);
             EXPECT_EQ(got[0].data.number2, 1);
             EXPECT_EQ(got[0].data.text2, "");
             EXPECT_EQ(got[0].data.text3, "e");
             // The same values with result 9: the code gets through but the payload stays at its
             // defaults, so number1 is 0 and not 480.
             auto failed = fireTwice<WDeviceZoomCallback>(
                 [&](unsigned id) { cb.devTimeZoneRsp(id, sdkText("GMT+8"), 480, 1, sdkText("d"), sdkText("e"), 9); });
             ASSERT_EQ(failed.size(), 1u);
             EXPECT_EQ(failed[0].code, 9);
             EXPECT_TRUE(failed[0].data.text1.empty());
             EXPECT_EQ(failed[0].data.number1, 0);
         }},
        {"NetInfoMapsEveryFailureToMinus1",
         [](const SimcloudCallbacks& cb) {
             stru_ZJ_NETWORK_INFO info {};
             auto ok = fireTwice<stru_ZJ_NETWORK_INFO*>([&](unsigned id) { cb.devCurNetInfoRsp(id, &info, 0); });
             ASSERT_EQ(ok.size(), 1u);
             EXPECT_EQ(ok[0].code, 0);
             EXPECT_EQ(ok[0].data, &info);
             // Result 0 without a record counts as a failure too, so a listener that sees code 0
             // can rely on a non-null pointer.
             auto noRecord = fireTwice<stru_ZJ_NETWORK_INFO*>(
                 [&](unsigned id) { cb.devCurNetInfoRsp(id, nullptr, 0); });
             ASSERT_EQ(noRecord.size(), 1u);
             EXPECT_EQ(noRecord[0].code, -1);
             EXPECT_EQ(noRecord[0].data, nullptr);
             // The 5 is not passed on. It becomes -1, and the pointer is withheld although the
             // caller supplied one.
             auto refused = fireTwice<stru_ZJ_NETWORK_INFO*>([&](unsigned id) { cb.devCurNetInfoRsp(id, &info, 5); });
             ASSERT_EQ(refused.size(), 1u);
             EXPECT_EQ(refused[0].code, -1);
             EXPECT_EQ(refused[0].data, nullptr);
         }},
        {"WifiListOnlyOnSuccess",
         [](const SimcloudCallbacks& cb) {
             stru_ZJ_WIFI_INFO wifi[2] {};
             auto ok = fireTwice<WDeviceWifiCallback>([&](unsigned id) { cb.devWifiListRsp(id, wifi, 2, 0); });
             ASSERT_EQ(ok.size(), 1u);
             EXPECT_EQ(ok[0].data.count, 2u);
             // The payload holds the address of the sender's array, not a copy, so it is usable
             // only as long as that array lives.
             EXPECT_EQ(ok[0].data.list, wifi);
             // On failure the count is reset along with the pointer, so a listener that loops up
             // to count never touches a null list.
             auto failed = fireTwice<WDeviceWifiCallback>([&](unsigned id) { cb.devWifiListRsp(id, wifi, 2, 4); });
             ASSERT_EQ(failed.size(), 1u);
             EXPECT_EQ(failed[0].code, 4);
             EXPECT_EQ(failed[0].data.count, 0u);
             EXPECT_EQ(failed[0].data.list, nullptr);
         }},
        {"IotStatusKeepsEntriesOnFailure",
         [](const SimcloudCallbacks& cb) {
             SdkList<TextNode> list;
             TextNode* first = &list.add();
             TextNode* second = &list.add();
             // Result 6 shows up only in the failed flag. The code stays 0 and both entries are
             // delivered, so a listener has to look at the flag and not at the code.
             auto got = fireTwice<WAiIotStatusCallback>([&](unsigned id) { cb.iotsStatusRsp(id, &list.head, 6); });
             ASSERT_EQ(got.size(), 1u);
             EXPECT_EQ(got[0].code, 0);
             EXPECT_TRUE(got[0].data.failed);
             // The entries are the node addresses in list order, which is why the two pointers
             // were kept when the nodes were added.
             EXPECT_EQ(got[0].data.statuses, (std::list<void*> {first, second}));
         }},
        {"CalendarsOnlyOnSuccess",
         [](const SimcloudCallbacks& cb) {
             SdkList<TextNode> list;
             std::strcpy(list.add().acDay, "2026-12-01");
             std::strcpy(list.add().acDay, "2026-12-03");
             // Both callbacks and both results walk the same list, so a delivery must leave it
             // intact for the next one.
             for (auto fire : {cb.eventCalenderRsp, cb.recordCalenderRsp}) {
                 auto ok = fireTwice<std::vector<std::string>>([&](unsigned id) { fire(id, &list.head, 0); });
                 ASSERT_EQ(ok.size(), 1u);
                 EXPECT_EQ(ok[0].data, (std::vector<std::string> {"2026-12-01", "2026-12-03"}));
                 // Result 8 arrives as the code while the days are dropped, although the list
                 // passed in still holds two.
                 auto failed = fireTwice<std::vector<std::string>>([&](unsigned id) { fire(id, &list.head, 8); });
                 ASSERT_EQ(failed.size(), 1u);
                 EXPECT_EQ(failed[0].code, 8);
                 EXPECT_TRUE(failed[0].data.empty());
             }
         }},
        {"EventListOnlyOnSuccess",
         [](const SimcloudCallbacks& cb) {
             SdkList<stru_ZJ_EVENT_NODE> list;
             list.add().iEventType = 100000;
             list.add().iEventType = 100002;
             auto ok = fireTwice<std::vector<win::DeviceEventInfo>>(
                 [&](unsigned id) { cb.eventListRsp(id, &list.head, 0); });
             ASSERT_EQ(ok.size(), 1u);
             ASSERT_EQ(ok[0].data.size(), 2u);
             // Looks at the second element, so the check covers the step from one node to the next
             // as well as the conversion of a node.
             EXPECT_EQ(ok[0].data[1].eventType, 100002);
             auto failed = fireTwice<std::vector<win::DeviceEventInfo>>(
                 [&](unsigned id) { cb.eventListRsp(id, &list.head, 1); });
             ASSERT_EQ(failed.size(), 1u);
             EXPECT_TRUE(failed[0].data.empty());
         }},
        {"DoNothing",
         [](const SimcloudCallbacks& cb) {
             // These slots are called directly below, and calling a null function pointer would
             // crash the whole run, so the ASSERTs come first.
             ASSERT_NE(cb.eventAux, nullptr);
             ASSERT_NE(cb.mediaAxisAux, nullptr);
             ASSERT_NE(cb.fileInfAux, nullptr);
             // Needs neither a registration nor the dispatcher thread: the call just returns 0,
             // here with texts and below with null pointers.
             EXPECT_EQ(cb.eventAux(sdkText("a"), 1, sdkText("b"), 2), 0);
             EXPECT_EQ(cb.mediaAxisAux(1, nullptr, 0), 0);
             EXPECT_EQ(cb.fileInfAux(1, nullptr, 0), 0);
         }},
        {"EventNoticeIsAStandingMonitor",
         [](const SimcloudCallbacks& cb) {
             stru_ZJ_EVENT_NODE node {};
             node.iEventType = 100001;
             std::strcpy(node.acEventId, "evt-1");
             auto got = monitorTwice<WEventNoticeCallback>(WCallbackManage::EventNoticeKey,
                                                           [&] { cb.eventNotice(sdkText("dev-1"), &node); });
             // Two answers from two firings, as opposed to one in the request rows: a monitor
             // stays registered until it is removed by its key.
             ASSERT_EQ(got.size(), 2u);
             EXPECT_EQ(got[0].code, 0);
             EXPECT_EQ(got[0].data.deviceId, "dev-1");
             EXPECT_EQ(got[0].data.event.eventType, 100001);
             EXPECT_EQ(got[0].data.event.eventId, "evt-1");
         }},
        {"SlicesAreTheNodesThemselves",
         [](const SimcloudCallbacks& cb) {
             SdkList<stru_ZJ_MEDIA_SLICE_NODE> list;
             // Kept to compare addresses. The answer holds pointers into the list, so they are
             // valid only while the list's nodes live.
             stru_ZJ_MEDIA_SLICE_NODE* slice = &list.add();
             auto ok = fireTwice<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>>(
                 [&](unsigned id) { cb.recordSliceListRsp(id, &list.head, 0); });
             ASSERT_EQ(ok.size(), 1u);
             EXPECT_EQ(ok[0].data, std::vector<stru_ZJ_MEDIA_SLICE_NODE*> {slice});
             // Result 2 empties the vector, so a listener gets no pointers at all after a failure.
             auto failed = fireTwice<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>>(
                 [&](unsigned id) { cb.recordSliceListRsp(id, &list.head, 2); });
             ASSERT_EQ(failed.size(), 1u);
             EXPECT_TRUE(failed[0].data.empty());
         }},
        {"FileListOnlyOnSuccess",
         [](const SimcloudCallbacks& cb) {
             stru_COS_LIST list {};
             auto ok = fireTwice<stru_COS_LIST*>([&](unsigned id) { cb.fileListRsp(id, &list, 0); });
             ASSERT_EQ(ok.size(), 1u);
             EXPECT_EQ(ok[0].data, &list);
             // Unlike the face label lists above, this list is withheld on failure: result 3
             // delivers a null pointer, which a listener has to check for.
             auto failed = fireTwice<stru_COS_LIST*>([&](unsigned id) { cb.fileListRsp(id, &list, 3); });
             ASSERT_EQ(failed.size(), 1u);
             EXPECT_EQ(failed[0].code, 3);
             EXPECT_EQ(failed[0].data, nullptr);
         }},
        {"PtzStatus",
         [](const SimcloudCallbacks& cb) {
             // State 2 has to arrive as true, so the flag is not a comparison with 1. State 0
             // gives false, and both come with code 0.
             auto on = fireTwice<bool>([&](unsigned id) { cb.ptzStatusRsp(id, 77, 2); });
             ASSERT_EQ(on.size(), 1u);
             EXPECT_EQ(on[0].code, 0);
             EXPECT_TRUE(on[0].data);
             auto off = fireTwice<bool>([&](unsigned id) { cb.ptzStatusRsp(id, 77, 0); });
             ASSERT_EQ(off.size(), 1u);
             EXPECT_FALSE(off[0].data);
         }},
        {"TfCard",
         [](const SimcloudCallbacks& cb) {
             // Four different numbers, so two fields swapped on the way would be noticed.
             auto got = fireTwice<WTfCardInfoCallback>([&](unsigned id) { cb.tfcardInfRsp(id, 1, 64, 32, 2); });
             ASSERT_EQ(got.size(), 1u);
             EXPECT_EQ(got[0].code, 0);
             EXPECT_EQ(got[0].data.value1, 1u);
             EXPECT_EQ(got[0].data.value2, 64u);
             EXPECT_EQ(got[0].data.value3, 32u);
             EXPECT_EQ(got[0].data.value4, 2);
         }},
        {"PackagesOnlyOnSuccess",
         [](const SimcloudCallbacks& cb) {
             SdkList<stru_ZJ_CHARGE_NODE> list;
             // This node keeps type 0 from the memset and the next one gets type 2. Both are
             // counted in packages, and cloudPackage is expected to be true for this list.
             list.add();
             list.add().uiPackageType = 2;
             auto ok = fireTwice<WDevicePackagesInfoCallback>(
                 [&](unsigned id) { cb.chargeListRsp(id, 9, &list.head, 0); });
             ASSERT_EQ(ok.size(), 1u);
             EXPECT_TRUE(ok[0].data.cloudPackage);
             EXPECT_EQ(ok[0].data.packages.size(), 2u);
             // Result 5 clears the flag and the packages together, although the same list is
             // passed again.
             auto failed = fireTwice<WDevicePackagesInfoCallback>(
                 [&](unsigned id) { cb.chargeListRsp(id, 9, &list.head, 5); });
             ASSERT_EQ(failed.size(), 1u);
             EXPECT_EQ(failed[0].code, 5);
             EXPECT_FALSE(failed[0].data.cloudPackage);
             EXPECT_TRUE(failed[0].data.packages.empty());
         }},
        {"TokenWhateverTheResult",
         [](const SimcloudCallbacks& cb) {
             // Result 12 does not hold back the texts: the first arrives as sent and the null one
             // as an empty string.
             auto got = fireTwice<WTokenCallback>(
                 [&](unsigned id) { cb.userTokenRsp(id, sdkText("g-1"), nullptr, 12); });
             ASSERT_EQ(got.size(), 1u);
             EXPECT_EQ(got[0].code, 12);
             EXPECT_EQ(got[0].data.text1, "g-1");
             EXPECT_EQ(got[0].data.text2, "");
         }},
        {"SmsPackagesKeepTheDefaultsOnFailure",
         [](const SimcloudCallbacks& cb) {
             auto ok = fireTwice<WUserPackagesInfoCallback>([&](unsigned id) { cb.userSmsPackagesRsp(id, 30, 12, 0); });
             ASSERT_EQ(ok.size(), 1u);
             EXPECT_EQ(ok[0].data.total, 30);
             EXPECT_EQ(ok[0].data.remaining, 12);
             // Result 4 is replaced by code 0, and the payload says 1 of 1 instead of the 30 and
             // 12 that were sent. A listener cannot tell this failure from the code.
             auto failed = fireTwice<WUserPackagesInfoCallback>(
                 [&](unsigned id) { cb.userSmsPackagesRsp(id, 30, 12, 4); });
             ASSERT_EQ(failed.size(), 1u);
             EXPECT_EQ(failed[0].code, 0);
             EXPECT_EQ(failed[0].data.total, 1);
             EXPECT_EQ(failed[0].data.remaining, 1);
         }},
        {"FourGPackages",
         [](const SimcloudCallbacks& cb) {
             // A total of -1 goes through unchanged, so listeners must be ready for a negative
             // total beside a positive remaining.
             auto ok = fireTwice<WUserPackagesInfoCallback>(
                 [&](unsigned id) { cb.user4GPackagesRsp(id, 0, 0, -1, 500, sdkText("plan"), 1, 0, 7); });
             ASSERT_EQ(ok.size(), 1u);
             EXPECT_EQ(ok[0].code, 0);
             EXPECT_EQ(ok[0].data.total, -1);
             EXPECT_EQ(ok[0].data.remaining, 500);
             EXPECT_EQ(ok[0].data.value3, 1);
             EXPECT_TRUE(ok[0].data.platformCard);
             EXPECT_FALSE(ok[0].data.flag2);
             EXPECT_TRUE(ok[0].data.flag3);
             EXPECT_EQ(ok[0].data.text, "plan");
             // As with the SMS packages, result 3 becomes code 0 and nothing that was sent gets
             // through: total and remaining are 1, and the other fields checked are zero, false or
             // empty.
             auto failed = fireTwice<WUserPackagesInfoCallback>(
                 [&](unsigned id) { cb.user4GPackagesRsp(id, 3, 0, -1, 500, sdkText("plan"), 1, 1, 1); });
             ASSERT_EQ(failed.size(), 1u);
             EXPECT_EQ(failed[0].code, 0);
             EXPECT_EQ(failed[0].data.total, 1);
             EXPECT_EQ(failed[0].data.remaining, 1);
             EXPECT_EQ(failed[0].data.value3, 0);
             EXPECT_FALSE(failed[0].data.platformCard);
             EXPECT_TRUE(failed[0].data.text.empty());
         }},
        {"LanSearchIsAStandingMonitor",
         [](const SimcloudCallbacks& cb) {
             // The first text is null to show that it turns into an empty string while the texts
             // after it keep their places.
             auto got = monitorTwice<WSearchDeviceCallback>(WCallbackManage::LanSearchKey, [&] {
                 cb.lanSearch(nullptr, sdkText("b"), sdkText("dev-9"), sdkText("192.0.2.4"),
                              static_cast<enum_zj_os_type>(2), static_cast<enum_ZJ_DEV_TYPE>(3));
             });
             ASSERT_EQ(got.size(), 2u);
             EXPECT_EQ(got[0].code, 0);
             EXPECT_EQ(got[0].data.text1, "");
             EXPECT_EQ(got[0].data.text2, "b");
             EXPECT_EQ(got[0].data.deviceId, "dev-9");
             EXPECT_EQ(got[0].data.text4, "192.0.2.4");
             // The enum values are compared as numbers, the same way they were made by the casts
             // above.
             EXPECT_EQ(static_cast<int>(got[0].data.osType), 2);
             EXPECT_EQ(static_cast<int>(got[0].data.devType), 3);
         }},
        {"CheckVersionWhateverTheResult",
         [](const SimcloudCallbacks& cb) {
             // Result 6 is passed on as the code with the number and both versions filled in, so
             // these fields do not depend on success.
             auto got = fireTwice<WDevCheckVersionCallback>(
                 [&](unsigned id) { cb.checkVersionRsp(id, 6, 3, sdkText("1.0"), sdkText("1.1")); });
             ASSERT_EQ(got.size(), 1u);
             EXPECT_EQ(got[0].code, 6);
             EXPECT_EQ(got[0].data.value, 3u);
             EXPECT_EQ(got[0].data.text1, "1.0");
             EXPECT_EQ(got[0].data.text2, "1.1");
         }},
        {"UpgradeEndsAbove98",
         [](const SimcloudCallbacks& cb) {
             WCallbackManage* hub = WCallbackManage::getInstance();
             Received<WDevUpgradeStatusCallback> received;
             // Registered under a device id, not a request id. The hub maps the text to an int
             // key, and getStrKey returns 0 once there is no such mapping.
             ASSERT_TRUE(hub->addFunc(std::string("dev-up"), received.interface()));
             EXPECT_NE(hub->getStrKey("dev-up", false), 0);
             onSdkThread([&] { cb.upgradeStatus(sdkText("dev-up"), 1, 50); });
             // The highest progress that keeps the registration: the key must still exist right
             // after it.
             onSdkThread([&] { cb.upgradeStatus(sdkText("dev-up"), 1, 98); });
             EXPECT_NE(hub->getStrKey("dev-up", false), 0);
             // 99 is above 98, so this one is delivered and then ends the registration. The 100
             // that follows finds nobody, which leaves three answers: 50, 98 and 99.
             onSdkThread([&] { cb.upgradeStatus(sdkText("dev-up"), 2, 99); });
             onSdkThread([&] { cb.upgradeStatus(sdkText("dev-up"), 2, 100); });
             ASSERT_EQ(received.answers.size(), 3u);
             EXPECT_EQ(received.answers[0].data.progress, 50);
             EXPECT_EQ(received.answers[2].data.progress, 99);
             EXPECT_EQ(received.answers[2].data.status, 2u);
             EXPECT_EQ(received.answers[2].data.deviceId, "dev-up");
             // The mapping from text to key has to go with the registration, or device ids would
             // pile up in the hub.
             EXPECT_EQ(hub->getStrKey("dev-up", false), 0);
         }},
        {"CustomDataOncePerRegistrationAndNullDeviceDropped",
         [](const SimcloudCallbacks& cb) {
             unsigned char data[3] = {1, 2, 3};
             Received<WCustomDataCallback> received;
             ASSERT_TRUE(WCallbackManage::getInstance()->addFunc(received.interface()));
             // Without a device id nothing is delivered, and the registration is not used up
             // either: the next call still reaches it.
             onSdkThread([&] { cb.customData(nullptr, data, 3); });
             EXPECT_TRUE(received.answers.empty());
             onSdkThread([&] { cb.customData(sdkText("dev-c"), data, 3); });
             // Finds nothing, because the call before it took the registration away. That is also
             // why this row needs no removeFunc although received is a local.
             onSdkThread([&] { cb.customData(sdkText("dev-c"), data, 3); });
             ASSERT_EQ(received.answers.size(), 1u);
             EXPECT_EQ(received.answers[0].data.length, 3u);
             EXPECT_EQ(received.answers[0].data.deviceId, "dev-c");
             // The bytes are passed by address along with their length, so a listener that wants
             // to keep them has to copy them.
             EXPECT_EQ(received.answers[0].data.data, data);
         }},
        {"ServerStatus",
         [](const SimcloudCallbacks& cb) {
             // 2008 travels in the payload and does not become the code, which stays 0.
             auto got = monitorTwice<WSeverStateCallback>(WCallbackManage::SeverStatusKey, [&] {
                 cb.serverStatus(static_cast<enum_ZJ_SERVER_STATUS>(4), 2008);
             });
             ASSERT_EQ(got.size(), 2u);
             EXPECT_EQ(got[0].code, 0);
             EXPECT_EQ(static_cast<int>(got[0].data.status), 4);
             EXPECT_EQ(got[0].data.value, 2008);
         }},
        {"DeviceStatusFlagStaysFalse",
         [](const SimcloudCallbacks& cb) {
             // The three arguments fill deviceId, text and status. None of them feeds flag, so it
             // must come out false and not uninitialised.
             auto got = monitorTwice<WDeviceStatueCallback>(WCallbackManage::DeviceStatusKey, [&] {
                 cb.deviceStatus(sdkText("dev-s"), sdkText("x"), static_cast<enum_ZJ_DEVICE_STATUS>(3));
             });
             ASSERT_EQ(got.size(), 2u);
             EXPECT_EQ(got[0].data.deviceId, "dev-s");
             EXPECT_EQ(got[0].data.text, "x");
             EXPECT_EQ(static_cast<int>(got[0].data.status), 3);
             EXPECT_FALSE(got[0].data.flag);
         }},
        {"ConfigChange",
         [](const SimcloudCallbacks& cb) {
             // The device id arrives as text and the item keeps its number, 5, in both deliveries.
             auto got = monitorTwice<WDeviceConfigChangeCallback>(WCallbackManage::DeviceConfigChangeKey, [&] {
                 cb.deviceCfgChange(sdkText("dev-k"), static_cast<enum_ZJ_DEVCFG_ITEM>(5));
             });
             ASSERT_EQ(got.size(), 2u);
             EXPECT_EQ(got[0].data.deviceId, "dev-k");
             EXPECT_EQ(static_cast<int>(got[0].data.item), 5);
         }},
        {"PlayStatusReachesEveryEntryInKeyOrder",
         [](const SimcloudCallbacks& cb) {
             WCallbackManage* hub = WCallbackManage::getInstance();
             auto order = std::make_shared<std::vector<int>>();
             // Registration order differs from key order. With request ids 10, 11 and 12 the keys
             // are 110, 11 and 212, so the order by key is keys[1], keys[0], keys[2].
             const int keys[] = {ZJ_GetOneReqId() + 100, ZJ_GetOneReqId(), ZJ_GetOneReqId() + 200};
             for (int key : keys)
                 hub->addFunc(key, WCallbackInterface<WMediaPlayStatusCallback>(
                                       [order, key](WCallback<WMediaPlayStatusCallback> r) {
                                           // Only a report with the right stream and status is
                                           // noted, so the order check below also proves the
                                           // payload.
                                           if (r.data.streamId == 31 && r.data.status == -84)
                                               order->push_back(key);
                                       }));
             onSdkThread([&] { cb.playMediaStatus(31, static_cast<enum_ZJ_VOD_TYPE>(10), -84); });
             onSdkThread([&] { cb.playMediaStatus(31, static_cast<enum_ZJ_VOD_TYPE>(10), -84); });
             // Stream 31 matches none of the keys on purpose: each report goes to all three
             // entries, and the second round shows that they stay.
             EXPECT_EQ(*order, (std::vector<int> {keys[1], keys[0], keys[2], keys[1], keys[0], keys[2]}));
             // Delivery leaves these entries in the shared hub, so they are removed here before
             // they can see reports from other tests.
             for (int key : keys)
                 hub->removeFunc(key);
         }},
        {"DeviceIdWhateverTheResult",
         [](const SimcloudCallbacks& cb) {
             // Result 2 becomes the code and the device id is kept. The null owner arrives as an
             // empty string.
             auto got = fireTwice<WDeviceIdCallback>(
                 [&](unsigned id) { cb.didByCteiRsp(id, sdkText("dev-d"), nullptr, 2); });
             ASSERT_EQ(got.size(), 1u);
             EXPECT_EQ(got[0].code, 2);
             EXPECT_EQ(got[0].data.deviceId, "dev-d");
             EXPECT_EQ(got[0].data.ownerId, "");
         }},
        {"AliveJpg",
         [](const SimcloudCallbacks& cb) {
             unsigned char jpeg[4] = {0xFF, 0xD8, 0xFF, 0xD9};
             // The listener gets the address of this local array, which is valid here because the
             // answers are compared before the row returns.
             auto got = fireTwice<WAliveJpgCallback>([&](unsigned id) { cb.aliveJpgRsp(id, jpeg, 4, 0); });
             ASSERT_EQ(got.size(), 1u);
             EXPECT_EQ(got[0].data.length, 4u);
             EXPECT_EQ(got[0].data.data, jpeg);
         }},
        {"VcardReadByOffsets",
         [](const SimcloudCallbacks& cb) {
             auto card = std::make_unique<stru_ZJ_USER_VCARD>();
             // The text fields that are not set below must read as empty, as text6 is expected to.
             std::memset(card.get(), 0, sizeof(*card));
             card->iFlag = 5;
             card->iValue = -3;
             // Fields that fill up have no NUL, and the next field follows
             // without a gap: a read past the field's end would take its text.
             std::memset(card->acText1, 'a', sizeof(card->acText1));
             std::strcpy(card->acText2, "two");
             std::memset(card->acText3, 'c', sizeof(card->acText3));
             std::strcpy(card->acText4, "four");
             std::strcpy(card->acUnused, "never read");
             std::strcpy(card->acText5, "five");
             std::memset(card->acNickName, 'n', sizeof(card->acNickName));
             std::strcpy(card->acText10, "ten");
             auto got = fireTwice<win::UserVcardInfo>([&](unsigned id) { cb.userVcardRsp(id, card.get(), 0); });
             ASSERT_EQ(got.size(), 1u);
             const win::UserVcardInfo& info = got[0].data;
             // The flag field holds 5, so any reading as a plain 0 or 1 would not do: nonzero has
             // to mean true.
             EXPECT_TRUE(info.flag);
             EXPECT_EQ(info.number, -3);
             // Exactly 32 characters, the full width of the field. A read that looked for a NUL
             // would go on into acText2 and give a longer text ending in "two".
             EXPECT_EQ(info.text1, std::string(32, 'a'));
             EXPECT_EQ(info.text2, "two");
             EXPECT_EQ(info.text3, std::string(32, 'c'));
             EXPECT_EQ(info.text4, "four");
             EXPECT_EQ(info.text5, "five");
             EXPECT_EQ(info.text6, "");
             EXPECT_EQ(info.text9, std::string(256, 'n'));
             EXPECT_EQ(info.text10, "ten");
             // The full card is passed again, but result 1 keeps its contents back and leaves the
             // texts empty.
             auto failed = fireTwice<win::UserVcardInfo>([&](unsigned id) { cb.userVcardRsp(id, card.get(), 1); });
             ASSERT_EQ(failed.size(), 1u);
             EXPECT_EQ(failed[0].code, 1);
             EXPECT_TRUE(failed[0].data.text9.empty());
             // A null card with result 0 must be noticed before any offset is read from it; the
             // listener gets default values.
             auto noCard = fireTwice<win::UserVcardInfo>([&](unsigned id) { cb.userVcardRsp(id, nullptr, 0); });
             ASSERT_EQ(noCard.size(), 1u);
             EXPECT_FALSE(noCard[0].data.flag);
         }},
        {"GroupUpdate",
         [](const SimcloudCallbacks& cb) {
             Received<int> received;
             // The payload is a plain int, the type that commonRsp answers carry too, so this
             // monitor has its own method for registering and its own key for removal.
             ASSERT_TRUE(WCallbackManage::getInstance()->addGroupUpdateFunc(received.interface()));
             onSdkThread([&] { cb.groupStatus(); });
             onSdkThread([&] { cb.groupStatus(); });
             // Stands before the ASSERT_EQ, which may return early and would then leave the hub
             // with a pointer to the dead local.
             WCallbackManage::getInstance()->removeFunc(WCallbackManage::GroupUpdateKey);
             ASSERT_EQ(received.answers.size(), 2u);
             EXPECT_EQ(received.answers[0].code, 0);
             EXPECT_EQ(received.answers[0].data, 0);
         }},
        {"DownloadNoticesStayUntilTheJobEnds",
         [](const SimcloudCallbacks& cb) {
             WCallbackManage* hub = WCallbackManage::getInstance();
             Received<std::string> files;
             Received<WMediaDownloadCallback> progress;
             const int id = ZJ_GetOneReqId();
             // Two listeners with different payload types share one id. Neither replaces the
             // other, and both stay through repeated deliveries.
             hub->addFunc(id, files.interface());
             hub->addFunc(id, progress.interface());
             onSdkThread([&] { cb.downMediaProgress(id, 10, 100); });
             onSdkThread([&] { cb.downFile(id, sdkText("/tmp/a.mp4"), 0); });
             // Result -1 arrives as the code, and the path is dropped: the listener sees an empty
             // text and not /tmp/b.mp4.
             onSdkThread([&] { cb.downFile(id, sdkText("/tmp/b.mp4"), -1); });
             onSdkThread([&] { cb.downMediaProgress(id, 100, 100); });
             // Withdraws both listeners in one call. The file and progress notices fired after it
             // find nobody, so each listener keeps exactly two answers.
             EXPECT_TRUE(hub->removeMediaDownloadFunc(id));
             onSdkThread([&] { cb.downFile(id, sdkText("/tmp/c.mp4"), 0); });
             onSdkThread([&] { cb.downMediaProgress(id, 1, 1); });
             ASSERT_EQ(files.answers.size(), 2u);
             EXPECT_EQ(files.answers[0].data, "/tmp/a.mp4");
             EXPECT_EQ(files.answers[1].code, -1);
             EXPECT_EQ(files.answers[1].data, "");
             ASSERT_EQ(progress.answers.size(), 2u);
             EXPECT_EQ(progress.answers[1].data.progress, 100u);
             EXPECT_EQ(progress.answers[1].data.total, 100u);
         }},
        {"OrderList",
         [](const SimcloudCallbacks& cb) {
             SdkList<stru_ZJ_PRODUCT_ORDER_NODE> list;
             list.add();
             list.add();
             auto got = fireTwice<std::vector<WIN_Product::ProductOrderNode>>(
                 [&](unsigned id) { cb.orderListRsp(id, &list.head); });
             // This callback carries no result argument, so the code is 0 and success can only be
             // judged by the orders themselves.
             ASSERT_EQ(got.size(), 1u);
             EXPECT_EQ(got[0].code, 0);
             EXPECT_EQ(got[0].data.size(), 2u);
         }},
        {"OrderInfo",
         [](const SimcloudCallbacks& cb) {
             auto info = std::make_unique<str_PRODUCT_ORDERINFO>();
             std::memset(info.get(), 0, sizeof(*info));
             // Copies 7 characters and the NUL to byte 728 of the record, the place where text1 is
             // expected to be read from. The memset before it leaves the rest of the record zero.
             std::memcpy(reinterpret_cast<char*>(info.get()) + 728, "order-7", 8);
             auto got = fireTwice<WIN_Product::ProductOrderInfo>([&](unsigned id) { cb.orderInfoRsp(id, info.get()); });
             ASSERT_EQ(got.size(), 1u);
             EXPECT_EQ(got[0].code, 0);
             EXPECT_EQ(got[0].data.text1, "order-7");
         }},
        {"BurnInfoWhateverTheResult",
         [](const SimcloudCallbacks& cb) {
             // Result 3 is passed on as the code without holding back either text.
             auto got = fireTwice<WProductBurnInfoCallback>(
                 [&](unsigned id) { cb.burnProductInfoRsp(id, sdkText("code-1"), sdkText("code-2"), 3); });
             ASSERT_EQ(got.size(), 1u);
             EXPECT_EQ(got[0].code, 3);
             EXPECT_EQ(got[0].data.text1, "code-1");
             EXPECT_EQ(got[0].data.text2, "code-2");
         }},
        {"ReportResult",
         [](const SimcloudCallbacks& cb) {
             auto got = fireTwice<WProductReportCallback>(
                 [&](unsigned id) { cb.reportProductResultRsp(id, 1, 2, 3, 4, 5, 6); });
             ASSERT_EQ(got.size(), 1u);
             EXPECT_EQ(got[0].code, 0);
             EXPECT_EQ(got[0].data.value1, 1u);
             EXPECT_EQ(got[0].data.value6, 6u);
         }},
    };
}

} // namespace

// Gives each row a fresh copy of the callback table, while the hub behind it is the same for all
// of them.
class WCallbackRoutingRow : public ::testing::TestWithParam<Row>
{
protected:
    void SetUp() override
    {
        WCallbackManage::getInstance(); // installs the callbacks
        // Has to follow getInstance: the table is copied by value, so a copy taken earlier would
        // miss callbacks installed later.
        callbacks = simcloud_callbacks();
    }
    SimcloudCallbacks callbacks;
};

// An ASSERT inside a check returns from that lambda only, which ends the test here because nothing
// follows the call.
TEST_P(WCallbackRoutingRow, Fires)
{
    GetParam().check(callbacks);
}

// Names each test after its row, as in EveryCallback/WCallbackRoutingRow.Fires/PtzStatus, where
// GoogleTest would otherwise use a running index.
INSTANTIATE_TEST_SUITE_P(EveryCallback, WCallbackRoutingRow, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

TEST(WCallbackRoutingInstall, InstallsEveryCallbackAndLeavesTheReservedSlotsNull)
{
    WCallbackManage::getInstance();
    const SimcloudCallbacks cb = simcloud_callbacks();
    // A sample of eight slots. Their signatures differ, so they are cast to const void* to fit in
    // one array.
    const void* installed[] = {
        reinterpret_cast<const void*>(cb.commonRsp),    reinterpret_cast<const void*>(cb.aiFaceLabelFacesRsp),
        reinterpret_cast<const void*>(cb.eventNotice),  reinterpret_cast<const void*>(cb.user4GPackagesRsp),
        reinterpret_cast<const void*>(cb.serverStatus), reinterpret_cast<const void*>(cb.deviceStatus),
        reinterpret_cast<const void*>(cb.groupStatus),  reinterpret_cast<const void*>(cb.reportProductResultRsp),
    };
    for (const void* pointer : installed)
        EXPECT_NE(pointer, nullptr);
    // These slots have to stay null even after the hub has installed its callbacks, so filling one
    // of them makes this test fail.
    EXPECT_EQ(cb.userOperationSlot4, nullptr);
    EXPECT_EQ(cb.userOperationSlot5, nullptr);
    EXPECT_EQ(cb.deviceStatusReserved, nullptr);
}

TEST(WCallbackRoutingTimeout, LateAnswerAfterATimeoutIsDropped)
{
    // The comma operator runs getInstance first and then copies the table, which keeps the needed
    // order within one initialiser.
    const SimcloudCallbacks cb = (WCallbackManage::getInstance(), simcloud_callbacks());
    auto received = std::make_shared<Received<int>>();
    WCallbackInterface<int> interface = received->interface();
    interface.timeout = 50;
    const int id = ZJ_GetOneReqId();
    WCallbackManage::getInstance()->addFunc(id, interface);
    // Polls for at most 500 * 10 ms = 5 s, far beyond the 50 ms time-out, so a slow machine does
    // not fail the test.
    for (int i = 0; i < 500; ++i) {
        {
            // Held only inside this block. Sleeping with the lock would keep the time-out from
            // storing its answer.
            std::lock_guard<std::mutex> lock(received->mutex);
            if (!received->answers.empty())
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Runs before the lock below is taken: if the late answer were delivered after all, it would
    // need the same mutex and the dispatcher would never become idle.
    onSdkThread([&] { cb.commonRsp(id, 0); });
    std::lock_guard<std::mutex> lock(received->mutex);
    // One answer in total: the time-out removed the registration, so the real answer with code 0
    // found nothing under this id.
    ASSERT_EQ(received->answers.size(), 1u);
    EXPECT_EQ(received->answers[0].code, -1001);
}
