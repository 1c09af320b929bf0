#include "win_product_test.h"

#include "Answers.h"
#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Most factory requests take the request id last; the rest of the arguments
// must reach the SDK in the documented order.
std::vector<std::string> lastArgs(const std::string& function)
{
    const auto requests = simcloud_requests(function);
    return requests.empty() ? std::vector<std::string>() : requests.back().args;
}

class WProductTestTest : public ::testing::Test
{
protected:
    void SetUp() override { simcloud_reset(); }
};

} // namespace

TEST_F(WProductTestTest, LoginSendsTheAccountAsGiven)
{
    auto answers = Answers<int>::create();
    win_testUserLogin("13800000001", "Wardeye#2026", answers->interface(5000));
    EXPECT_EQ(answers->first().code, 0);
    const auto args = lastArgs("ZJ_LoginByMobile");
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[1], "13800000001");
    EXPECT_EQ(args[2], "Wardeye#2026");
}

TEST_F(WProductTestTest, AnOrderIsReadAndACodeIsFetchedBurntAndReported)
{
    auto orders = Answers<std::vector<WIN_Product::ProductOrderNode>>::create();
    ASSERT_TRUE(win_getOrderList(orders->interface(5000)));
    const auto list = orders->first();
    ASSERT_EQ(list.code, 0);
    ASSERT_FALSE(list.data.empty());
    const std::string order = list.data.front().text1;
    EXPECT_EQ(lastArgs("ZJ_GetOrderList").size(), 1u);

    auto info = Answers<WIN_Product::ProductOrderInfo>::create();
    ASSERT_TRUE(win_getOrderInfo(order, info->interface(5000)));
    const auto details = info->first();
    EXPECT_EQ(details.code, 0);
    EXPECT_EQ(details.data.text2, order);
    EXPECT_FALSE(details.data.testItems.empty());
    EXPECT_EQ(lastArgs("ZJ_GetOrderInfo").front(), order);

    auto license = Answers<WProductBurnInfoCallback>::create();
    ASSERT_TRUE(win_getLicense("t1", "t2", "t3", "t4", license->interface(5000)));
    const WProductBurnInfoCallback code = license->first().data;
    ASSERT_FALSE(code.text1.empty());
    ASSERT_FALSE(code.text2.empty());
    const auto licenseArgs = lastArgs("ZJ_GetLicense");
    EXPECT_EQ((std::vector<std::string>(licenseArgs.begin(), licenseArgs.begin() + 4)),
              (std::vector<std::string>{"t1", "t2", "t3", "t4"}));

    auto burnt = Answers<int>::create();
    ASSERT_TRUE(win_burnProductLicense("a", "b", "c", code, "e", burnt->interface(5000)));
    EXPECT_EQ(burnt->first().code, 0);
    const auto burnArgs = lastArgs("ZJ_BurnProductInfo");
    ASSERT_EQ(burnArgs.size(), 7u);
    EXPECT_EQ((std::vector<std::string>(burnArgs.begin(), burnArgs.end() - 1)),
              (std::vector<std::string>{"a", "b", "c", code.text1, "e", code.text2}));

    WIN_Product::ProductReportDevTestResultInfo result;
    result.flag = true;
    WIN_Product::ProductTestItem failed;
    failed.itemNumber = 3;
    failed.itemName = "Infrared";
    failed.text = "no picture in the dark";
    result.failedItems = {failed};
    auto report = Answers<WProductReportCallback>::create();
    ASSERT_TRUE(win_reportProductDeviceResult("r1", code, "r3", 9, result, report->interface(5000)));
    const auto reported = report->first();
    EXPECT_EQ(reported.code, 0);
    EXPECT_EQ(reported.data.value3, 1u); // one failed item reached the SDK
    const auto reportArgs = lastArgs("ZJ_ReportProductResult");
    ASSERT_EQ(reportArgs.size(), 8u);
    EXPECT_EQ((std::vector<std::string>(reportArgs.begin(), reportArgs.end() - 1)),
              (std::vector<std::string>{"r1", code.text1, code.text2, "r3", "9", "1",
                                        "3:Infrared:no picture in the dark"}));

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
    simcloud_fail_next("ZJ_ReportProductResult", 5);
    WIN_Product::ProductReportDevTestResultInfo result;
    result.failedItems.resize(3);
    auto report = Answers<WProductReportCallback>::create();
    EXPECT_FALSE(win_reportProductDeviceResult("r1", WProductBurnInfoCallback{"c1", "c2"}, "r3", 0, result,
                                               report->interface(200)));
    EXPECT_EQ(report->first().code, -1001);
}
