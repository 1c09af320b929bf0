/*
 * Drives the win_ factory calls against simcloud and checks both ends: the function and arguments
 * the SDK received, and the answer that came back through the callback. The first tests run by
 * hand, one of them as a chain in which the order number and device code from earlier answers feed
 * later requests. The table at the end sends each kind of request on its own and turns its typed
 * answer into plain texts, so that one test body can compare them all. Both fixtures reset
 * simcloud before each test, because the recorded requests are shared state.
 */
#include "win_product_test.h"

#include "Answers.h"
#include "Replies.h"
#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Most factory requests take the request id last; the rest of the arguments
// must reach the SDK in the documented order.
std::vector<std::string> lastArgs(const std::string& function)
{
    // The newest request for the function is the last one recorded. A function that was never
    // called gives an empty vector, so check the size before indexing into the result.
    const auto requests = simcloud_requests(function);
    return requests.empty() ? std::vector<std::string>() : requests.back().args;
}

class WProductTestTest : public ::testing::Test
{
protected:
    void SetUp() override { simcloud_reset(); }
};

// Shared by the chained test and the report row of the table. Item 3 is expected at the SDK as the
// single text "3:Infrared:no picture in the dark", so a change here must be matched in both
// expectations.
WIN_Product::ProductReportDevTestResultInfo oneFailedItem()
{
    WIN_Product::ProductReportDevTestResultInfo result;
    result.flag = true;
    WIN_Product::ProductTestItem failed;
    failed.itemNumber = 3;
    failed.itemName = "Infrared";
    failed.text = "no picture in the dark";
    result.failedItems = {failed};
    return result;
}

} // namespace

TEST_F(WProductTestTest, LoginSendsTheAccountAsGiven)
{
    auto answers = Answers<int>::create();
    win_testUserLogin("13800000001", "Wardeye_2026", answers->interface(5000));
    EXPECT_EQ(answers->first().code, 0);
    const auto args = lastArgs("ZJ_LoginByMobile");
    // The request id comes first in this call, which is why the account is checked from index 1.
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[1], "13800000001");
    EXPECT_EQ(args[2], "Wardeye_2026");
}

TEST_F(WProductTestTest, AnOrderIsReadAndACodeIsFetchedBurntAndReported)
{
    auto orders = Answers<std::vector<WIN_Product::ProductOrderNode>>::create();
    ASSERT_TRUE(win_getOrderList(orders->interface(5000)));
    const auto list = orders->first();
    ASSERT_EQ(list.code, 0);
    ASSERT_FALSE(list.data.empty());
    // The order number is taken from the answer rather than fixed; the info and notice requests
    // below both use it.
    const std::string order = list.data.front().text1;
    EXPECT_EQ(lastArgs("ZJ_GetOrderList").size(), 1u);

    auto info = Answers<WIN_Product::ProductOrderInfo>::create();
    ASSERT_TRUE(win_getOrderInfo(order, info->interface(5000)));
    const auto details = info->first();
    EXPECT_EQ(details.code, 0);
    // The same number sits in text1 of a list entry but in text2 of the order's details.
    EXPECT_EQ(details.data.text2, order);
    EXPECT_FALSE(details.data.testItems.empty());
    EXPECT_EQ(lastArgs("ZJ_GetOrderInfo").front(), order);

    auto license = Answers<WProductBurnInfoCallback>::create();
    ASSERT_TRUE(win_getLicense("t1", "t2", "t3", "t4", license->interface(5000)));
    // Kept for the two requests that follow: burning and reporting must both carry the two texts
    // fetched here.
    const WProductBurnInfoCallback code = license->first().data;
    ASSERT_FALSE(code.text1.empty());
    ASSERT_FALSE(code.text2.empty());
    const auto licenseArgs = lastArgs("ZJ_GetLicense");
    // Only the first four arguments are compared, since the request id behind them is not known in
    // advance.
    EXPECT_EQ((std::vector<std::string>(licenseArgs.begin(), licenseArgs.begin() + 4)),
              (std::vector<std::string> {"t1", "t2", "t3", "t4"}));

    auto burnt = Answers<int>::create();
    ASSERT_TRUE(win_burnProductLicense("a", "b", "c", code, "e", burnt->interface(5000)));
    EXPECT_EQ(burnt->first().code, 0);
    const auto burnArgs = lastArgs("ZJ_BurnProductInfo");
    ASSERT_EQ(burnArgs.size(), 7u);
    // Dropping the last argument leaves out the request id. The code does not travel as a pair:
    // text1 goes fourth and text2 sixth, with the caller's "e" between them.
    EXPECT_EQ((std::vector<std::string>(burnArgs.begin(), burnArgs.end() - 1)),
              (std::vector<std::string> {"a", "b", "c", code.text1, "e", code.text2}));

    const WIN_Product::ProductReportDevTestResultInfo result = oneFailedItem();
    auto report = Answers<WProductReportCallback>::create();
    ASSERT_TRUE(win_reportProductDeviceResult("r1", code, "r3", 9, result, report->interface(5000)));
    const auto reported = report->first();
    EXPECT_EQ(reported.code, 0);
    EXPECT_EQ(reported.data.value3, 1u); // one failed item reached the SDK
    const auto reportArgs = lastArgs("ZJ_ReportProductResult");
    ASSERT_EQ(reportArgs.size(), 8u);
    // Here the two code texts stay together, right after "r1". The number 9 arrives as text, and
    // the failed item is joined as number, name and text with colons.
    EXPECT_EQ(
        (std::vector<std::string>(reportArgs.begin(), reportArgs.end() - 1)),
        (std::vector<std::string> {"r1", code.text1, code.text2, "r3", "9", "1", "3:Infrared:no picture in the dark"}));

    auto notice = Answers<int>::create();
    ASSERT_TRUE(win_noticeProductOrderTest(order, true, notice->interface(5000)));
    EXPECT_EQ(notice->first().code, 0);
    const auto noticeArgs = lastArgs("ZJ_NoticeProductTest");
    ASSERT_EQ(noticeArgs.size(), 3u);
    EXPECT_EQ(noticeArgs[0], order);
    EXPECT_EQ(noticeArgs[1], "1");
}

TEST_F(WProductTestTest, RefusedReportStillFreesItsItemsAndEndsByItsTimeout)
{
    // Must be armed before the call, as it applies to the next report request only.
    simcloud_fail_next("ZJ_ReportProductResult", 5);
    WIN_Product::ProductReportDevTestResultInfo result;
    // Three default-built items make sure the refused report carries a list that is not empty.
    result.failedItems.resize(3);
    auto report = Answers<WProductReportCallback>::create();
    EXPECT_FALSE(win_reportProductDeviceResult("r1", WProductBurnInfoCallback {"c1", "c2"}, "r3", 0, result,
                                               report->interface(200)));
    // The refusal shows in the false return value; its code 5 is not what the callback gets. The
    // callback ends with -1001 once its timeout of 200 has run out.
    EXPECT_EQ(report->first().code, -1001);
}

namespace {

// Marks the place of the request id in the expected arguments, as the real id differs from call to
// call.
const char* const kId = kRequestId;

using Texts = Replies::Texts;

std::string number(unsigned int value)
{
    return std::to_string(value);
}

// Builds a callback that reduces each order to its number, keeping the list's order, so two orders
// give two texts.
WCallbackInterface<std::vector<WIN_Product::ProductOrderNode>> toOrderIds(Replies& replies)
{
    return replies.to<std::vector<WIN_Product::ProductOrderNode>>([](const auto& orders) {
        Texts ids;
        for (const WIN_Product::ProductOrderNode& order : orders)
            ids.push_back(order.text1);
        return ids;
    });
}

// Puts three fixed texts first and then one "number:name" text per test item. An order with four
// items therefore gives seven texts, such as "1:Video" in fourth place.
WCallbackInterface<WIN_Product::ProductOrderInfo> toOrderTexts(Replies& replies)
{
    return replies.to<WIN_Product::ProductOrderInfo>([](const WIN_Product::ProductOrderInfo& info) {
        Texts texts {info.text2, info.text3, info.text4};
        for (const WIN_Product::ProductTestItem& item : info.testItems)
            texts.push_back(std::to_string(item.itemNumber) + ":" + item.itemName);
        return texts;
    });
}

// The device code's two texts, by their kind only: the cloud makes them up.
WCallbackInterface<WProductBurnInfoCallback> toCodeKinds(Replies& replies)
{
    return replies.to<WProductBurnInfoCallback>([](const WProductBurnInfoCallback& code) {
        // A code like WDC0000000042 becomes "WDC, 13 long". Starting at position 0, substr does
        // not throw on a short or empty text, so a bad code shows up as a failed comparison.
        return Texts {code.text1.substr(0, 3) + ", " + std::to_string(code.text1.size()) + " long",
                      code.text2.substr(0, 1) + ", " + std::to_string(code.text2.size()) + " long"};
    });
}

WCallbackInterface<WProductReportCallback> toReportValues(Replies& replies)
{
    // The six values keep their field order, so the position of a wrong text in a failure tells
    // which field differs.
    return replies.to<WProductReportCallback>([](const WProductReportCallback& report) {
        return Texts {number(report.value1), number(report.value2), number(report.value3),
                      number(report.value4), number(report.value5), number(report.value6)};
    });
}

// A fixed code lets the burn and report rows name their exact arguments without fetching a license
// first. It has the same shape the GetLicense row expects: 13 characters from WDC and 9 from K.
const WProductBurnInfoCallback kCode {"WDC0000000042", "K1A2B3C4D"};

// One row of the table: how to send a request, what the SDK should get and what the caller should
// receive.
struct FactoryRequest
{
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters and digits, as googletest requires.
    const char* name;
    // Builds its callback from the Replies it is given and returns the win_ call's own result.
    std::function<bool(Replies&)> send;
    const char* function;
    std::vector<std::string> args; // as the SDK got them, kId for the request id
    // The answer after conversion to texts. It stays empty for requests whose callback comes from
    // toCode, where only the code counts.
    Texts payload;
};

// googletest finds this through the argument's type, so it must stay in the same namespace as
// FactoryRequest. Without it a failing case would be printed as raw bytes.
void PrintTo(const FactoryRequest& c, std::ostream* os)
{
    *os << c.name;
}

class FactoryRequests : public ::testing::TestWithParam<FactoryRequest>
{
protected:
    void SetUp() override { simcloud_reset(); }
};

} // namespace

// Each factory request reaches the SDK with its arguments in the order the
// SDK takes them (the request id last, but for the login and the order list)
// and its answer reaches the caller, once.
TEST_P(FactoryRequests, ReachTheSdkInOrderAndAnswerTheCaller)
{
    const FactoryRequest& c = GetParam();
    // Sends the row's request and matches it with the expected function and arguments; what comes
    // back is the caller's answer, already turned into texts.
    const WCallback<Texts> answer = sendRequestCase(c.send, c.function, c.args, 900000);
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.data, c.payload);
}

// A new request needs only a new row here, plus a converter if its answer has a type of its own.
// The notice call has two rows because its bool must arrive as "1" for true and "0" for false.
INSTANTIATE_TEST_SUITE_P(
    WProductTest, FactoryRequests,
    ::testing::Values(
        FactoryRequest {"TestUserLogin",
                        [](Replies& r) { return win_testUserLogin("13800000001", "Wardeye_2026", r.toCode()); },
                        "ZJ_LoginByMobile",
                        {kId, "13800000001", "Wardeye_2026"},
                        {}},
        FactoryRequest {"GetOrderList",
                        [](Replies& r) { return win_getOrderList(toOrderIds(r)); },
                        "ZJ_GetOrderList",
                        {kId},
                        {"PO-2026-0001", "PO-2026-0002"}},
        FactoryRequest {"GetOrderInfo",
                        [](Replies& r) { return win_getOrderInfo("PO-2026-0002", toOrderTexts(r)); },
                        "ZJ_GetOrderInfo",
                        {"PO-2026-0002", kId},
                        {"PO-2026-0002", "WC-410", "Outdoor camera", "1:Video", "2:Audio", "3:Infrared", "4:Wi-Fi"}},
        FactoryRequest {"GetLicense",
                        [](Replies& r) { return win_getLicense("t1", "t2", "t3", "t4", toCodeKinds(r)); },
                        "ZJ_GetLicense",
                        {"t1", "t2", "t3", "t4", kId},
                        {"WDC, 13 long", "K, 9 long"}},
        FactoryRequest {"BurnProductLicense",
                        [](Replies& r) { return win_burnProductLicense("b1", "b2", "b3", kCode, "b5", r.toCode()); },
                        "ZJ_BurnProductInfo",
                        {"b1", "b2", "b3", kCode.text1, "b5", kCode.text2, kId},
                        {}},
        FactoryRequest {"ReportProductDeviceResult",
                        [](Replies& r) {
                            // The one failed item explains the payload: one tested, none passed,
                            // one failed, and then the flag that oneFailedItem sets.
                            return win_reportProductDeviceResult("r1", kCode, "r3", 9, oneFailedItem(),
                                                                 toReportValues(r));
                        },
                        "ZJ_ReportProductResult",
                        {"r1", kCode.text1, kCode.text2, "r3", "9", "1", "3:Infrared:no picture in the dark", kId},
                        // tested, passed, failed, the flag echoed, two reserved
                        {"1", "0", "1", "1", "0", "0"}},
        FactoryRequest {"NoticeProductOrderTestStart",
                        [](Replies& r) { return win_noticeProductOrderTest("PO-2026-0001", true, r.toCode()); },
                        "ZJ_NoticeProductTest",
                        {"PO-2026-0001", "1", kId},
                        {}},
        FactoryRequest {"NoticeProductOrderTestEnd",
                        [](Replies& r) { return win_noticeProductOrderTest("PO-2026-0001", false, r.toCode()); },
                        "ZJ_NoticeProductTest",
                        {"PO-2026-0001", "0", kId},
                        {}}),
    [](const ::testing::TestParamInfo<FactoryRequest>& info) { return std::string(info.param.name); });
