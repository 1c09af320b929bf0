/*
 * Drives the win_ account functions against simcloud and checks what they send, what they keep and
 * what the caller hears. The settings tests use the shared WUserInfo instance, whose values
 * WLibrarySettings reads back. The form tests refuse the SDK call and compare its logged
 * arguments. The look-up tests hold or refuse the step from account to user id, then inject an
 * answer under the logged request id or let the time-out run. Refusals and drops apply to the next
 * call of a function, so they are armed before it.
 */
#include "SdkSession.h"
#include "WLibrarySettings.h"
#include "WUserInfo.h"
#include "win_user.h"

#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class WUserInfoSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The simulated SDK and the shared settings are both put back, since either could carry
        // state over from an earlier test. TearDown clears the settings again for the tests that
        // follow.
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

    // The refusal hits the second call, so the pair accepted before it must survive in both places
    // that expose it.
    simcloud_fail_next("ZJ_SetAuthInfo", -5);
    EXPECT_FALSE(win_setAuthInfo("aaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbb"));
    EXPECT_EQ(WUserInfo::getInstance()->getCompanyId(), "82539d62f0f54b78");
    EXPECT_EQ(WUserInfo::getInstance()->getAppId(), "4031872265904418");
    // What the callback layer reads is what the account service holds.
    EXPECT_EQ(WLibrarySettings::companyId(), "82539d62f0f54b78");
    EXPECT_EQ(WLibrarySettings::appId(), "4031872265904418");

    const auto requests = simcloud_requests("ZJ_SetAuthInfo");
    ASSERT_EQ(requests.size(), 2u);
    // A refused request is still logged, which shows that the new pair did reach the SDK and was
    // not stopped earlier.
    EXPECT_EQ(requests[1].args, (std::vector<std::string>{"aaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbb"}));
}

TEST_F(WUserInfoSettings, LanguageIsStoredWhateverTheSdkAnswersAndTrueMeansAccepted)
{
    EXPECT_TRUE(win_setLocalLanguage(EN_ZJ_DEVICE_LANGURAGE_EN));
    EXPECT_EQ(WUserInfo::getInstance()->getLocalLanguage(), EN_ZJ_DEVICE_LANGURAGE_EN);

    // Unlike the auth info, the language changes even when the SDK refuses it. A false result
    // therefore does not mean that the old language is still in force.
    simcloud_fail_next("ZJ_SetLocalLanguage", -1);
    EXPECT_FALSE(win_setLocalLanguage(EN_ZJ_DEVICE_LANGURAGE_ZH_TW));
    EXPECT_EQ(WUserInfo::getInstance()->getLocalLanguage(), EN_ZJ_DEVICE_LANGURAGE_ZH_TW);
    EXPECT_EQ(WLibrarySettings::localLanguage(), EN_ZJ_DEVICE_LANGURAGE_ZH_TW);
}

TEST_F(WUserInfoSettings, ClearGivesAFreshInstance)
{
    win_setAuthInfo("82539d62f0f54b78", "4031872265904418");
    win_setLocalLanguage(EN_ZJ_DEVICE_LANGURAGE_ZH_CN);
    WUserInfo::clear();
    // WLibrarySettings is read before this test fetches the new instance, so the read has to give
    // empty values straight after a clear.
    EXPECT_EQ(static_cast<int>(WLibrarySettings::localLanguage()), 0);
    EXPECT_TRUE(WLibrarySettings::companyId().empty());
    WUserInfo* info = WUserInfo::getInstance();
    EXPECT_EQ(static_cast<int>(info->getLocalLanguage()), 0);
    EXPECT_TRUE(info->getCompanyId().empty());
    EXPECT_TRUE(info->getAppId().empty());
}

// The account form ------------------------------------------------------------
//
// Each case arms a refusal of the SDK function it expects, so nothing reaches
// the simulated world; the request log shows what was sent.

namespace {

struct AccountFormCase
{
    const char* name;
    // Both callback kinds are passed in because some functions answer with a number and others
    // with a text. Each case uses the one that fits and ignores the other.
    std::function<bool(const WCallbackInterface<int>&, const WCallbackInterface<std::string>&)> call;
    const char* function;
    // Arguments after the request id ("" marks where the id stands when it
    // is not first).
    std::vector<std::string> args;
};

// GoogleTest uses this operator to print the parameter, which otherwise would appear as raw bytes
// in a failure message.
std::ostream& operator<<(std::ostream& out, const AccountFormCase& formCase)
{
    return out << formCase.name;
}

class AccountForm : public ::testing::TestWithParam<AccountFormCase>
{
protected:
    void SetUp() override
    {
        // The call is made for its effect alone, as the returned session is not used. The reset
        // comes second so that requests made while the session starts are not counted by the test.
        SdkSession::instance();
        simcloud_reset();
    }
};

} // namespace

TEST_P(AccountForm, SendsTheRequestOfItsForm)
{
    const AccountFormCase& formCase = GetParam();
    simcloud_fail_next(formCase.function, -7);
    // The handlers do nothing, as these cases look at the return value and the logged request, not
    // at an answer.
    WCallbackInterface<int> intCallback([](WCallback<int>) {});
    WCallbackInterface<std::string> textCallback([](WCallback<std::string>) {});
    EXPECT_FALSE(formCase.call(intCallback, textCallback));

    const auto all = simcloud_requests();
    ASSERT_EQ(all.size(), 1u) << "one request, and only of the expected function";
    EXPECT_EQ(all[0].function, formCase.function);
    std::vector<std::string> args = all[0].args;
    // Blank out the request id, wherever it stands.
    for (size_t i = 0; i < formCase.args.size() && i < args.size(); ++i) {
        if (formCase.args[i].empty())
            args[i].clear();
    }
    EXPECT_EQ(args, formCase.args);
}

// The cases fix how an account text is routed. One with an "@" goes to the email function even if
// it contains a dash, and the others go to the mobile function. A bare number such as 13800000001
// gets "86-" in front, 852-5551234 keeps its own prefix, and win_bindMobile sends the number as
// given.
INSTANTIATE_TEST_SUITE_P(
    WUserInfo, AccountForm,
    ::testing::Values(
        AccountFormCase{"VerifyCodeMobile",
                        [](auto& cb, auto&) { return win_requestVerifyCode("13800000001", EN_ZJ_VERIFYCODE_TYPE_REGIST, cb); },
                        "ZJ_GetVerifyCodeByMobile", {"", "86-13800000001", "0", "255"}},
        AccountFormCase{"VerifyCodeEmail",
                        [](auto& cb, auto&) { return win_requestVerifyCode("a@b.test", EN_ZJ_VERIFYCODE_TYPE_RESETPWD, cb); },
                        "ZJ_GetVerifyCodeByEmail", {"", "a@b.test", "1"}},
        AccountFormCase{"RegisterMobile",
                        [](auto& cb, auto&) { return win_registerAccount("13800000009", "pw", "1234", cb); },
                        "ZJ_RegistByMobile", {"", "86-13800000009", "pw", "1234", "255"}},
        AccountFormCase{"RegisterEmail",
                        [](auto& cb, auto&) { return win_registerAccount("x@y.test", "pw", "1234", cb); },
                        "ZJ_RegistByEmail", {"", "x@y.test", "pw", "1234", "3"}},
        AccountFormCase{"LoginMobileWithPrefix",
                        [](auto& cb, auto&) { return win_loginAccount("852-5551234", "pw", cb); },
                        "ZJ_LoginByMobile", {"", "852-5551234", "pw"}},
        AccountFormCase{"LoginEmailWithDash",
                        [](auto& cb, auto&) { return win_loginAccount("first-last@y.test", "pw", cb); },
                        "ZJ_LoginByEmail", {"", "first-last@y.test", "pw"}},
        AccountFormCase{"ResetMobile",
                        [](auto& cb, auto&) { return win_resetPassword("13800000001", "new", "9999", cb); },
                        "ZJ_RestPasswordByMobile", {"", "86-13800000001", "new", "9999", "255"}},
        AccountFormCase{"ResetEmail",
                        [](auto& cb, auto&) { return win_resetPassword("x@y.test", "new", "9999", cb); },
                        "ZJ_RestPasswordByEmail", {"", "x@y.test", "new", "9999"}},
        AccountFormCase{"UserIdByEmailTakesTheIdSecond",
                        [](auto&, auto& cb) { return win_getUserIdByAccount("x@y.test", cb); },
                        "ZJ_GetAccountInfoByEmail", {"x@y.test", ""}},
        AccountFormCase{"UserIdByMobile",
                        [](auto&, auto& cb) { return win_getUserIdByAccount("13800000001", cb); },
                        "ZJ_GetAccountInfoByMobile", {"", "86-13800000001"}},
        AccountFormCase{"BindMobileUnchanged",
                        [](auto& cb, auto&) { return win_bindMobile("13800000001", "t", EN_ZJ_VERIFYCODE_PLATTYPE_MOBILE, cb); },
                        "ZJ_BindMobile", {"", "13800000001", "t", "255"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two-step look-up by account ------------------------------------------------
//
// The first step (account to user id) is held unanswered by simcloud; the test
// then plays the SDK's answer itself, or lets the time-out run.

namespace {

class UserInfoByAccount : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The login comes before the reset so that its own requests are gone from the log when a
        // test counts them.
        ASSERT_TRUE(SdkSession::instance().loginDemo());
        simcloud_reset();
    }

    // Starts a look-up whose first step is never answered by simcloud and
    // returns the request id of that step.
    unsigned int startHeld(const WCallbackInterface<win::UserVcardInfo>& callback)
    {
        simcloud_drop_next("ZJ_GetAccountInfoByEmail");
        EXPECT_TRUE(win_getUserInfoByAccount("someone@wardeye.test", callback));
        const auto requests = simcloud_requests("ZJ_GetAccountInfoByEmail");
        EXPECT_EQ(requests.size(), 1u);
        // The email look-up takes the account first, so the request id is the second argument.
        // EXPECT_EQ does not leave the function, hence the 0 for an empty log instead of an index
        // out of range.
        return requests.empty() ? 0u : static_cast<unsigned int>(std::stoul(requests[0].args[1]));
    }

    static void answerUserId(unsigned int id, const char* userId, int result)
    {
        // The SDK signature wants a writable pointer, but the text is a string literal here, so
        // the receiver must not write to it.
        simcloud_callbacks().userAccountInfoRsp(id, reinterpret_cast<unsigned char*>(const_cast<char*>(userId)),
                                                result);
    }
};

} // namespace

TEST_F(UserInfoByAccount, FirstStepTimeOutReachesTheCallerOnce)
{
    auto card = Answers<win::UserVcardInfo>::create();
    // The 150 is the caller's time-out. As the step stays unanswered, the caller hears -1001 from
    // that time-out.
    startHeld(card->interface(150));
    ASSERT_EQ(card->first().code, -1001);
    EXPECT_TRUE(simcloud_requests("ZJ_GetUserVCardInfoFromServer").empty());
    // Waiting until simcloud is idle gives a wrong second answer the time to arrive before the
    // count is taken.
    ASSERT_TRUE(simcloud_wait_idle(5000));
    EXPECT_EQ(card->count(), 1u);
}

struct FirstStepFailure
{
    const char* name;
    const char* userId;
    int result;
};

std::ostream& operator<<(std::ostream& out, const FirstStepFailure& failure)
{
    return out << failure.name;
}

// The base is already a test fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second Test base.
class UserInfoByAccountFailure : public UserInfoByAccount, public ::testing::WithParamInterface<FirstStepFailure>
{
};

TEST_P(UserInfoByAccountFailure, IsAnsweredWithCodeOneAndNoSecondStep)
{
    auto card = Answers<win::UserVcardInfo>::create();
    const unsigned int id = startHeld(card->interface());
    answerUserId(id, GetParam().userId, GetParam().result);
    // This repeat carries a user id and result 0, so it would start the card request if the id
    // were still waiting. The first answer must have used the id up.
    answerUserId(id, "late-duplicate", 0);

    ASSERT_EQ(card->count(), 1u);
    // The caller gets 1 whatever the SDK reported, here 0, 5 or 7, so the SDK's own code is not
    // passed on.
    EXPECT_EQ(card->all()[0].code, 1);
    EXPECT_TRUE(card->all()[0].data.text9.empty());
    EXPECT_TRUE(simcloud_requests("ZJ_GetUserVCardInfoFromServer").empty());
}

// Going on to the second step takes both a user id and result 0. "NoUserId" fails despite its 0,
// and "ErrorWithUserId" fails despite its "u-1".
INSTANTIATE_TEST_SUITE_P(WUserInfo, UserInfoByAccountFailure,
                         ::testing::Values(FirstStepFailure{"NoUserId", "", 0},
                                           FirstStepFailure{"ErrorWithUserId", "u-1", 5},
                                           FirstStepFailure{"ErrorWithoutUserId", "", 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserInfoByAccount, UserIdStartsTheCardRequestWithTheCallersDescriptor)
{
    auto card = Answers<win::UserVcardInfo>::create();
    const unsigned int id = startHeld(card->interface(150));
    // This has to be armed before the answer, because answerUserId sends the card request before
    // it returns. The drop keeps that request open so that the time-out can be seen.
    simcloud_drop_next("ZJ_GetUserVCardInfoFromServer");
    answerUserId(id, "u-42", 0);

    const auto cardRequests = simcloud_requests("ZJ_GetUserVCardInfoFromServer");
    ASSERT_EQ(cardRequests.size(), 1u);
    EXPECT_EQ(cardRequests[0].args[1], "u-42");
    // The second step carries the caller's time-out.
    EXPECT_EQ(card->first().code, -1001);
}

TEST_F(UserInfoByAccount, AnOwnerThatDiedWhileTheFirstStepWaitedHearsNothing)
{
    auto card = Answers<win::UserVcardInfo>::create();
    auto owner = std::make_unique<WCallbackObject>();
    WCallbackInterface<win::UserVcardInfo> callback = card->interface();
    // The owner ties the callback to the life of an object. It is set before the look-up starts,
    // since the request is made with this descriptor.
    callback.owner = owner.get();
    const unsigned int id = startHeld(callback);
    // The owner goes between the request and its answer. The valid user id that follows must then
    // neither start the second step nor reach the handler.
    owner.reset();

    answerUserId(id, "u-42", 0);
    EXPECT_TRUE(simcloud_requests("ZJ_GetUserVCardInfoFromServer").empty());
    EXPECT_EQ(card->count(), 0u);
}

TEST_F(UserInfoByAccount, ARefusedFirstStepIsFalseAndEndsWithTheCallersTimeOut)
{
    simcloud_fail_next("ZJ_GetAccountInfoByMobile", -4);
    auto card = Answers<win::UserVcardInfo>::create();
    // A caller has to expect both signs of failure: false at once, and still one -1001 when its
    // 100 ms have passed.
    EXPECT_FALSE(win_getUserInfoByAccount("13800000002", card->interface(100)));
    EXPECT_EQ(card->first().code, -1001);
    ASSERT_TRUE(simcloud_wait_idle(5000));
    EXPECT_EQ(card->count(), 1u);
    EXPECT_TRUE(simcloud_requests("ZJ_GetUserVCardInfoFromServer").empty());
}
