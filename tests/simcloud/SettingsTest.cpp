/*
 * Checks that auth info and language are stored when valid, and that a refused call changes
 * nothing. Values are set through the SDK and read back through the simcloud getters.
 */
#include "client_sdk.h"
#include "simcloud_control.h"

#include <gtest/gtest.h>

namespace {

TEST(Settings, StoresAuthInfoAndLanguage)
{
    ASSERT_EQ(ZJ_SetAuthInfo("82539d62f0f54b78", "4031872265904418"), 0);
    EXPECT_EQ(simcloud_auth_info().companyId, "82539d62f0f54b78");
    EXPECT_EQ(simcloud_auth_info().appId, "4031872265904418");

    for (enum_ZJ_DEVICE_LANGURAGE language :
         {EN_ZJ_DEVICE_LANGURAGE_EN, EN_ZJ_DEVICE_LANGURAGE_ZH_TW, EN_ZJ_DEVICE_LANGURAGE_ZH_CN}) {
        ASSERT_EQ(ZJ_SetLocalLanguage(language), 0);
        EXPECT_EQ(simcloud_local_language(), language);
    }
}

TEST(Settings, RejectsInvalidValuesAndKeepsTheStoredOnes)
{
    // Known values go in first, so that the last checks can tell them from anything a refused call
    // stored.
    ASSERT_EQ(ZJ_SetAuthInfo("company", "app"), 0);
    ASSERT_EQ(ZJ_SetLocalLanguage(EN_ZJ_DEVICE_LANGURAGE_EN), 0);

    // The valid half is "other", which would show up below if only that half were stored.
    EXPECT_NE(ZJ_SetAuthInfo(nullptr, "other"), 0);
    EXPECT_NE(ZJ_SetAuthInfo("other", nullptr), 0);
    // The casts let numbers through that are not valid languages: 0 and 4 must both be refused.
    EXPECT_NE(ZJ_SetLocalLanguage(static_cast<enum_ZJ_DEVICE_LANGURAGE>(0)), 0);
    EXPECT_NE(ZJ_SetLocalLanguage(static_cast<enum_ZJ_DEVICE_LANGURAGE>(4)), 0);

    EXPECT_EQ(simcloud_auth_info().companyId, "company");
    EXPECT_EQ(simcloud_auth_info().appId, "app");
    EXPECT_EQ(simcloud_local_language(), EN_ZJ_DEVICE_LANGURAGE_EN);
}

} // namespace
