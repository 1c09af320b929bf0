#include "WUserInfo.h"
#include "win_user.h"

#include "simcloud_control.h"

#include <gtest/gtest.h>

class WUserInfoSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        simcloud_reset();
        WUserInfo::clear();
    }
    void TearDown() override { WUserInfo::clear(); }
};

TEST_F(WUserInfoSettings, StartEmpty)
{
    WUserInfo* info = WUserInfo::getInstance();
    EXPECT_EQ(static_cast<int>(info->getLocalLanguage()), 0);
    EXPECT_TRUE(info->getCompanyId().empty());
    EXPECT_TRUE(info->getAppId().empty());
}

TEST_F(WUserInfoSettings, AuthInfoIsKeptOnlyWhenAccepted)
{
    ASSERT_TRUE(win_setAuthInfo("82539d62f0f54b78", "4031872265904418"));
    EXPECT_EQ(WUserInfo::getInstance()->getCompanyId(), "82539d62f0f54b78");
    EXPECT_EQ(WUserInfo::getInstance()->getAppId(), "4031872265904418");

    simcloud_fail_next("ZJ_SetAuthInfo", -5);
    EXPECT_FALSE(win_setAuthInfo("aaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbb"));
    EXPECT_EQ(WUserInfo::getInstance()->getCompanyId(), "82539d62f0f54b78");
    EXPECT_EQ(WUserInfo::getInstance()->getAppId(), "4031872265904418");

    const auto requests = simcloud_requests("ZJ_SetAuthInfo");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].args, (std::vector<std::string>{"aaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbb"}));
}

TEST_F(WUserInfoSettings, LanguageIsStoredWhateverTheSdkAnswersAndTrueMeansAccepted)
{
    EXPECT_TRUE(win_setLocalLanguage(EN_ZJ_DEVICE_LANGURAGE_EN));
    EXPECT_EQ(WUserInfo::getInstance()->getLocalLanguage(), EN_ZJ_DEVICE_LANGURAGE_EN);

    simcloud_fail_next("ZJ_SetLocalLanguage", -1);
    EXPECT_FALSE(win_setLocalLanguage(EN_ZJ_DEVICE_LANGURAGE_ZH_TW));
    EXPECT_EQ(WUserInfo::getInstance()->getLocalLanguage(), EN_ZJ_DEVICE_LANGURAGE_ZH_TW);
}

TEST_F(WUserInfoSettings, ClearGivesAFreshInstance)
{
    win_setAuthInfo("82539d62f0f54b78", "4031872265904418");
    win_setLocalLanguage(EN_ZJ_DEVICE_LANGURAGE_ZH_CN);
    WUserInfo::clear();
    WUserInfo* info = WUserInfo::getInstance();
    EXPECT_EQ(static_cast<int>(info->getLocalLanguage()), 0);
    EXPECT_TRUE(info->getCompanyId().empty());
    EXPECT_TRUE(info->getAppId().empty());
}
