/*
 * Checks how faults armed by function name change the outcome of later SDK calls. The same cases
 * run for two settings calls, each wrapped in a SettingsCall that sends a value made from a number
 * and can tell whether that value was stored. SetUp resets the simulated cloud and stores value 0,
 * so a refused call can be seen to leave the earlier value in place.
 */
#include "client_sdk.h"
#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// A settings call that can be made with a fresh value each time, and the
// check that this value was stored.
struct SettingsCall
{
    // Faults are armed and requests are looked up under this name, so it has to match the SDK
    // function; it also names the test instance.
    std::string function;
    std::function<int(int)> call;
    std::function<bool(int)> stored;
};

void PrintTo(const SettingsCall& c, std::ostream* os)
{
    *os << c.function;
}

std::string company(int n)
{
    return "company-" + std::to_string(n);
}

// Cycles through 1 to 3: n = 0, 1, 2, 3 gives 1, 2, 3, 1. Neighbouring numbers differ, which the
// stored() checks depend on.
enum_ZJ_DEVICE_LANGURAGE language(int n)
{
    return static_cast<enum_ZJ_DEVICE_LANGURAGE>(1 + n % 3);
}

const SettingsCall kAuthInfo {
    "ZJ_SetAuthInfo",
    [](int n) { return ZJ_SetAuthInfo(company(n).c_str(), "4031872265904418"); },
    [](int n) { return simcloud_auth_info().companyId == company(n); },
};

const SettingsCall kLanguage {
    "ZJ_SetLocalLanguage",
    [](int n) { return ZJ_SetLocalLanguage(language(n)); },
    [](int n) { return simcloud_local_language() == language(n); },
};

class Faults : public ::testing::TestWithParam<SettingsCall>
{
protected:
    void SetUp() override
    {
        simcloud_reset();
        ASSERT_EQ(GetParam().call(0), 0);
    }
    void TearDown() override { simcloud_reset(); }

    int call(int n) { return GetParam().call(n); }
    bool stored(int n) { return GetParam().stored(n); }
    const std::string& name() { return GetParam().function; }
};

TEST_P(Faults, FailRefusesTheNextCallOnlyAndStoresNothing)
{
    simcloud_fail_next(name(), -7);
    EXPECT_EQ(call(1), -7);
    EXPECT_FALSE(stored(1));
    EXPECT_TRUE(stored(0));
    EXPECT_EQ(call(2), 0);
    EXPECT_TRUE(stored(2));
    // The refused call is logged like any other.
    EXPECT_EQ(simcloud_requests(name()).size(), 3u);
}

TEST_P(Faults, CountCoversThatManyCalls)
{
    simcloud_fail_next(name(), -3, 2);
    EXPECT_EQ(call(1), -3);
    EXPECT_EQ(call(2), -3);
    EXPECT_EQ(call(3), 0);
}

TEST_P(Faults, FaultsOfOneFunctionApplyInArmingOrder)
{
    // A synchronous call has no answer to drop or delay, so those only use up
    // their turn.
    simcloud_drop_next(name());
    simcloud_delay_next(name(), 50);
    // Third in the queue, so calls 1 and 2 pass and call 3 gets -9.
    simcloud_fail_next(name(), -9);
    EXPECT_EQ(call(1), 0);
    EXPECT_TRUE(stored(1));
    EXPECT_EQ(call(2), 0);
    EXPECT_TRUE(stored(2));
    EXPECT_EQ(call(3), -9);
    EXPECT_FALSE(stored(3));
    EXPECT_EQ(call(4), 0);
}

TEST_P(Faults, OtherFunctionsFaultsDoNotApply)
{
    // The settings call not under test; its fault must still be waiting after call(1) has gone
    // through.
    const SettingsCall& other = name() == kAuthInfo.function ? kLanguage : kAuthInfo;
    simcloud_fail_next(other.function, -5);
    simcloud_fail_next("ZJ_LoginByMobile", -6);
    EXPECT_EQ(call(1), 0);
    EXPECT_EQ(other.call(1), -5);
    EXPECT_EQ(call(2), 0);
}

TEST_P(Faults, ResetForgetsArmedFaults)
{
    simcloud_fail_next(name(), -7);
    simcloud_reset();
    EXPECT_EQ(call(1), 0);
}

TEST_P(Faults, ZeroResultStillRefuses)
{
    simcloud_fail_next(name(), 0);
    // A fault armed with 0 would look like success, so the call must return something else.
    EXPECT_NE(call(1), 0);
    EXPECT_FALSE(stored(1));
}

INSTANTIATE_TEST_SUITE_P(SettingsCalls, Faults, ::testing::Values(kAuthInfo, kLanguage),
                         [](const ::testing::TestParamInfo<SettingsCall>& info) { return info.param.function; });

} // namespace
