// Login, logout, codes, registration, password reset and cards, through the
// SDK calls and the control header.

#include "WorldFixture.h"

#include <ostream>

#include <cstring>
#include <map>

namespace {

using namespace simcloud_test;

// For a "server" delivery, a is the status and b the reason. The reason is not looked at here.
bool loggedInPush(const Delivery& d)
{
    return d.kind == "server" && d.a == EN_ZJ_SERVER_STATUS_LOGGED_IN;
}

struct LoginCase
{
    const char* name;
    const char* account;
    const char* password;
    // Chooses the login call, not the form of the account: a mobile number can be sent through the
    // email login on purpose.
    bool byEmail;
    int result;         // of the common answer
    const char* userId; // logged in afterwards; "" when not
};

void PrintTo(const LoginCase& c, std::ostream* os)
{
    *os << c.name;
}

// WorldFixture supplies the world and the recorder, the second base the row of the table.
class Login : public WorldFixture, public ::testing::WithParamInterface<LoginCase>
{
};

TEST_P(Login, AnswersAndPushesLoggedInOnlyOnSuccess)
{
    const LoginCase& c = GetParam();
    const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
    const int sent = c.byEmail ? ZJ_LoginByEmail(id, c.account, c.password)
                               : ZJ_LoginByMobile(id, c.account, c.password);
    // 0 only says that the request was taken. A wrong password also returns 0 here and gets its
    // 2005 in the answer.
    ASSERT_EQ(sent, 0);
    Delivery answer;
    ASSERT_TRUE(Recorder::instance().waitFor(commonOf(id), &answer));
    EXPECT_EQ(answer.a, c.result);
    // Lets late deliveries arrive before the pushes are counted; otherwise a missing push could
    // simply be a slow one.
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));

    const std::vector<Delivery> pushes = Recorder::instance().matching(kindIs("server"));
    if (c.result == 0) {
        ASSERT_EQ(pushes.size(), 1u);
        EXPECT_EQ(pushes[0].a, EN_ZJ_SERVER_STATUS_LOGGED_IN);
        EXPECT_EQ(pushes[0].b, 0);
        // The answer comes before the push.
        const std::vector<Delivery> all = Recorder::instance().all();
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.front().kind, "common");
        ASSERT_NE(ZJ_GetUserToken(), nullptr);
        EXPECT_GT(std::strlen(ZJ_GetUserToken()), 0u);
    } else {
        EXPECT_TRUE(pushes.empty());
        // Without a session the token is a null pointer, not an empty string.
        EXPECT_EQ(ZJ_GetUserToken(), nullptr);
    }
    EXPECT_EQ(simcloud_logged_in_user(), c.userId);
}

// 2005 is a wrong password for a known account, 2004 an account that is not found. The owner's
// mobile number gets 2004 through the email login, so each call looks only at its own kind of
// account. The letter case of an address does not matter, nor does a missing country prefix.
INSTANTIATE_TEST_SUITE_P(
    Accounts, Login,
    ::testing::Values(LoginCase {"Mobile", kOwnerMobile, kPassword, false, 0, kOwnerId},
                      LoginCase {"MobileWithoutPrefix", "13800000001", kPassword, false, 0, kOwnerId},
                      LoginCase {"Email", kViewerEmail, kPassword, true, 0, kViewerId},
                      LoginCase {"EmailInOtherCase", "Viewer@Wardeye.TEST", kPassword, true, 0, kViewerId},
                      LoginCase {"WrongPassword", kOwnerMobile, "wardeye_2026", false, 2005, ""},
                      LoginCase {"UnknownMobile", "86-13800000099", kPassword, false, 2004, ""},
                      LoginCase {"MobileAsEmail", kOwnerMobile, kPassword, true, 2004, ""}),
    [](const ::testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

TEST_F(WorldFixture, LoginReportsTheStatusOfEveryVisibleDevice)
{
    loginOwner();
    // loginOwner cleared the recorder after the pushes; log in again to see them.
    const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
    ASSERT_EQ(ZJ_LoginByMobile(id, kOwnerMobile, kPassword), 0);
    // The login's answer is not checked; the push is enough to show that the session is there.
    ASSERT_TRUE(Recorder::instance().waitFor(loggedInPush));
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    std::map<std::string, long long> statuses;
    for (const Delivery& d : Recorder::instance().matching(kindIs("status"))) {
        // Keyed by device id, so a device reported twice counts once and keeps its last status.
        statuses[d.text] = d.a;
    }
    EXPECT_GE(statuses.size(), 26u);
    EXPECT_EQ(statuses[kPlainCam], EN_ZJ_DEVICE_STATUS_ONLINE);
    EXPECT_EQ(statuses[kSleepyCam], EN_ZJ_DEVICE_STATUS_SLEEP);
    EXPECT_EQ(statuses[kOfflineCam], EN_ZJ_DEVICE_STATUS_OFFLINE);
    // Uses count() because operator[] would insert a missing device and so hide that it was never
    // reported.
    EXPECT_EQ(statuses.count(kSharedCam), 1u);
    EXPECT_EQ(statuses.count(kUnsharedCam), 0u);
}

TEST_F(WorldFixture, QrCodeHandOffLogsInAndPushesStatusFour)
{
    // Refused for the user id, as the same token is accepted with kViewerId below. The next call
    // has the right user but an empty token.
    EXPECT_NE(ZJ_SetUserLoginInfByQrcode("qr-access-token", "u99999999"), 0);
    EXPECT_NE(ZJ_SetUserLoginInfByQrcode("", kViewerId), 0);
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_TRUE(Recorder::instance().matching(kindIs("server")).empty());

    // This call has no request id and so no answer to wait for; success shows in the return value
    // and the push.
    ASSERT_EQ(ZJ_SetUserLoginInfByQrcode("qr-access-token", kViewerId), 0);
    ASSERT_TRUE(Recorder::instance().waitFor(loggedInPush));
    EXPECT_EQ(simcloud_logged_in_user(), kViewerId);
    stru_ZJ_OWNER_ACCOUNT_INFO* owner = ZJ_GetOwnerAccountInfo();
    ASSERT_NE(owner, nullptr);
    EXPECT_STREQ(owner->acUserId, kViewerId);
}

TEST_F(WorldFixture, ForcedLogoutPushesReason2008AndEndsTheSession)
{
    // With nobody logged in there is no session to end, and the call says so.
    EXPECT_FALSE(simcloud_force_logout());
    loginOwner();
    ASSERT_TRUE(simcloud_force_logout());
    Delivery push;
    ASSERT_TRUE(Recorder::instance().waitFor(kindIs("server"), &push));
    EXPECT_EQ(push.b, ZJ_SERVER_REASON_LOGGED_IN_ELSEWHERE);
    EXPECT_NE(push.a, EN_ZJ_SERVER_STATUS_LOGGED_IN);
    EXPECT_EQ(ZJ_GetUserToken(), nullptr);
    // Device records are reachable only during a session, so they go together with the token.
    EXPECT_EQ(ZJ_GetDevInfo(kPlainCam), nullptr);
}

TEST_F(WorldFixture, ServerDropAndRecoveryArePushed)
{
    loginOwner();
    simcloud_server_drop();
    simcloud_server_recover();
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    const std::vector<Delivery> pushes = Recorder::instance().matching(kindIs("server"));
    // Exactly two, in the order of the calls: a drop and a recovery in quick succession are not
    // merged.
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0].a, EN_ZJ_SERVER_STATUS_OFFLINE);
    EXPECT_EQ(pushes[1].a, EN_ZJ_SERVER_STATUS_LOGGED_IN);
}

// A cable pulled out drops the connection and takes the client off the
// network at once: the drop is the client's own news, heard every time, and
// so is the return; the cloud's pushes meanwhile are not.
TEST_F(WorldFixture, APulledCableIsHeardEveryTime)
{
    loginOwner();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Emptied at the start of each round and again before the cable goes back, so that each
        // count covers one half of a round.
        Recorder::instance().clear();
        simcloud_pull_cable(true);
        EXPECT_FALSE(simcloud_client_online());
        // A change on the cloud's side while the cable is out. It must not arrive, which is why
        // exactly one delivery is expected below.
        ASSERT_TRUE(simcloud_set_device_offline(kPlainCam));
        ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
        std::vector<Delivery> heard = Recorder::instance().all();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].kind, "server");
        EXPECT_EQ(heard[0].a, EN_ZJ_SERVER_STATUS_OFFLINE);

        Recorder::instance().clear();
        simcloud_pull_cable(false);
        EXPECT_TRUE(simcloud_client_online());
        // Waits for the session to be back before the device changes again, so that this change
        // happens while the client is connected.
        ASSERT_TRUE(Recorder::instance().waitFor(loggedInPush));
        ASSERT_TRUE(simcloud_set_device_online(kPlainCam));
        ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
        // Only server deliveries are counted, because the device coming online may be recorded as
        // well.
        heard = Recorder::instance().matching(kindIs("server"));
        EXPECT_EQ(heard.size(), 1u);
    }
    // After ZJ_Stop nothing comes, the client's own news neither.
    ASSERT_EQ(ZJ_Stop(), 0);
    Recorder::instance().clear();
    simcloud_pull_cable(true);
    simcloud_pull_cable(false);
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_TRUE(Recorder::instance().all().empty());
    // Leaves the SDK running again after the stop above.
    ASSERT_EQ(ZJ_Start(), 0);
}

TEST_F(WorldFixture, LogoutClearsTheTokenAndOwnerRecords)
{
    loginOwner();
    // Checked first, so that the null after the logout is known to come from the logout.
    ASSERT_NE(ZJ_GetOwnerVCardInfo(), nullptr);
    EXPECT_EQ(ZJ_LogOut(), 0);
    EXPECT_EQ(ZJ_GetUserToken(), nullptr);
    EXPECT_EQ(ZJ_GetOwnerAccountInfo(), nullptr);
    EXPECT_EQ(ZJ_GetOwnerVCardInfo(), nullptr);
}

TEST_F(WorldFixture, VerificationCodeIsWrittenToTheLogAndRegistersANewAccount)
{
    const char* mobile = "86-13900000009";
    EXPECT_EQ(answerOf([&](unsigned id) {
                  // The code request has to come first: it ties a code to this number and writes
                  // the log line that is searched below.
                  return ZJ_GetVerifyCodeByMobile(id, mobile, EN_ZJ_VERIFYCODE_TYPE_REGIST,
                                                  EN_ZJ_VERIFYCODE_PLATTYPE_MOBILE);
              }),
              0);
    const std::string code = simcloud_verify_code();
    const std::string log = readFile(simcloud_log_path());
    EXPECT_NE(log.find(std::string(mobile) + " (registration): " + code), std::string::npos) << log;

    EXPECT_EQ(answerOf([&](unsigned id) {
                  // A wrong code gets 2207 and does not spoil the right one, which still works in
                  // the next request.
                  return ZJ_RegistByMobile(id, mobile, "Secret#1", "000000", EN_ZJ_VERIFYCODE_PLATTYPE_MOBILE);
              }),
              2207);
    EXPECT_EQ(answerOf([&](unsigned id) {
                  return ZJ_RegistByMobile(id, mobile, "Secret#1", code.c_str(), EN_ZJ_VERIFYCODE_PLATTYPE_MOBILE);
              }),
              0);
    // A code is used up by the registration.
    EXPECT_EQ(answerOf([&](unsigned id) {
                  // The same request again gets 2001, the answer for an account that already
                  // exists, not the 2207 of a wrong code.
                  return ZJ_RegistByMobile(id, mobile, "Secret#1", code.c_str(), EN_ZJ_VERIFYCODE_PLATTYPE_MOBILE);
              }),
              2001);
    login(mobile, "Secret#1", false);
    // The new user's id is not known beforehand, so the test only asks that there is one.
    EXPECT_FALSE(simcloud_logged_in_user().empty());
}

TEST_F(WorldFixture, CodeRequestsCheckTheAccount)
{
    // Sends one code request by the chosen route and returns the result from its answer.
    auto codeFor = [&](const char* account, int type, bool byEmail) {
        return answerOf([&](unsigned id) {
            return byEmail ? ZJ_GetVerifyCodeByEmail(id, account, static_cast<enum_ZJ_VERIFYCODE_TYPE>(type))
                           : ZJ_GetVerifyCodeByMobile(id, account, static_cast<enum_ZJ_VERIFYCODE_TYPE>(type),
                                                      EN_ZJ_VERIFYCODE_PLATTYPE_MOBILE);
        });
    };
    // Registration needs a free account (2001 when taken) and a reset needs an existing one (2004
    // when unknown). 2015 is for a malformed account: a number without its country prefix, or an
    // address without an @.
    EXPECT_EQ(codeFor(kOwnerMobile, EN_ZJ_VERIFYCODE_TYPE_REGIST, false), 2001);
    EXPECT_EQ(codeFor("86-13911112222", EN_ZJ_VERIFYCODE_TYPE_RESETPWD, false), 2004);
    EXPECT_EQ(codeFor("13911112222", EN_ZJ_VERIFYCODE_TYPE_REGIST, false), 2015);
    EXPECT_EQ(codeFor("not-an-address", EN_ZJ_VERIFYCODE_TYPE_REGIST, true), 2015);
    EXPECT_EQ(codeFor("new@wardeye.test", EN_ZJ_VERIFYCODE_TYPE_REGIST, true), 0);
    EXPECT_EQ(codeFor(kViewerEmail, EN_ZJ_VERIFYCODE_TYPE_RESETPWD, true), 0);
    // A kind that is neither is refused, and never answered.
    const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
    // Sent without answerOf, since a refused request has no answer to give it a result.
    EXPECT_NE(ZJ_GetVerifyCodeByMobile(id, kOwnerMobile, static_cast<enum_ZJ_VERIFYCODE_TYPE>(7),
                                       EN_ZJ_VERIFYCODE_PLATTYPE_MOBILE),
              0);
}

TEST_F(WorldFixture, PasswordResetNeedsTheCodeAndPersists)
{
    // Read before any code was asked for and still accepted after the request below. So the first
    // reset fails for want of a request, not because the digits are wrong.
    const std::string code = simcloud_verify_code();
    auto reset = [&](unsigned id) { return ZJ_RestPasswordByEmail(id, kViewerEmail, "New#Pass1", code.c_str()); };
    EXPECT_EQ(answerOf(reset),
              2207); // no code was asked for
    EXPECT_EQ(answerOf([&](unsigned id) {
                  return ZJ_GetVerifyCodeByEmail(id, kViewerEmail, EN_ZJ_VERIFYCODE_TYPE_RESETPWD);
              }),
              0);
    EXPECT_EQ(answerOf(reset), 0);

    simcloud_load_demo_world(); // a restart on the same folder
    // The old password has to fail after the reload; this shows that the change was saved and not
    // just held in memory.
    EXPECT_EQ(answerOf([&](unsigned id) { return ZJ_LoginByEmail(id, kViewerEmail, kPassword); }), 2005);
    login(kViewerEmail, "New#Pass1", true);
    EXPECT_EQ(simcloud_logged_in_user(), kViewerId);
}

TEST_F(WorldFixture, OwnerCardChangePersistsAcrossAReloadFromTheSameFolder)
{
    loginOwner();
    stru_ZJ_USER_VCARD* before = ZJ_GetOwnerVCardInfo();
    ASSERT_NE(before, nullptr);
    EXPECT_STREQ(before->acNickName, "Demo Owner");

    // Starts from a copy of the whole record, so that the fields not set here keep their values.
    stru_ZJ_USER_VCARD card = *before;
    // Ends in UTF-8 bytes outside ASCII, so the save, the reload and the answer from the server
    // must all keep them intact.
    std::strcpy(card.acNickName, "Renamed Owner \xE5\x90\x8D");
    std::strcpy(card.acText1, "kept text");
    ASSERT_EQ(ZJ_SetOwnerVCardInfo(&card), 0);
    // The record held before the change still reads as it was.
    EXPECT_STREQ(before->acNickName, "Demo Owner");
    // A change gives a new record, so callers must fetch it again to see the new name.
    EXPECT_STREQ(ZJ_GetOwnerVCardInfo()->acNickName, "Renamed Owner \xE5\x90\x8D");

    simcloud_load_demo_world();
    EXPECT_EQ(ZJ_GetOwnerVCardInfo(), nullptr); // the reload ended the session
    loginOwner();
    stru_ZJ_USER_VCARD* after = ZJ_GetOwnerVCardInfo();
    ASSERT_NE(after, nullptr);
    EXPECT_STREQ(after->acNickName, "Renamed Owner \xE5\x90\x8D");
    EXPECT_STREQ(after->acText1, "kept text");

    // Another user sees the new name too.
    login(kViewerEmail, kPassword, true);
    const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
    // Goes through a request and an answer, unlike the owner's own card, which is read directly.
    ASSERT_EQ(ZJ_GetUserVCardInfoFromServer(id, kOwnerId), 0);
    Delivery answer;
    ASSERT_TRUE(Recorder::instance().waitFor(kindIs("vcard"), &answer));
    EXPECT_EQ(answer.a, 0);
    EXPECT_EQ(answer.text, "Renamed Owner \xE5\x90\x8D");
}

TEST_F(WorldFixture, UserLookUpByAccount)
{
    loginOwner();
    // Sends one look-up and returns its answer. It uses EXPECT because the ASSERT macros return
    // without a value, which a lambda returning a Delivery cannot do.
    auto lookUp = [&](const std::function<int(unsigned)>& send) {
        const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
        EXPECT_EQ(send(id), 0);
        Delivery answer;
        // Matches the id as well as the kind: the recorder still holds the earlier look-ups, and
        // the kind alone could find one of those.
        EXPECT_TRUE(Recorder::instance().waitFor([id](const Delivery& d) { return d.kind == "account" && d.id == id; },
                                                 &answer));
        return answer;
    };
    // The email look-up takes the id last, the mobile one takes it first.
    Delivery byEmail = lookUp([](unsigned id) { return ZJ_GetAccountInfoByEmail(kViewerEmail, id); });
    EXPECT_EQ(byEmail.a, 0);
    EXPECT_EQ(byEmail.text, kViewerId);
    Delivery byMobile = lookUp([](unsigned id) { return ZJ_GetAccountInfoByMobile(id, kOwnerMobile); });
    EXPECT_EQ(byMobile.text, kOwnerId);
    Delivery unknown = lookUp([](unsigned id) { return ZJ_GetAccountInfoByMobile(id, "86-10000000000"); });
    EXPECT_NE(unknown.a, 0);
    EXPECT_EQ(unknown.text, "");
}

TEST_F(WorldFixture, UnknownUserCardAnswersFailureWithoutACard)
{
    loginOwner();
    const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
    // The unknown user is no reason to refuse the request; the failure comes with the answer.
    ASSERT_EQ(ZJ_GetUserVCardInfoFromServer(id, "u404"), 0);
    Delivery answer;
    ASSERT_TRUE(Recorder::instance().waitFor(kindIs("vcard"), &answer));
    EXPECT_NE(answer.a, 0);
    EXPECT_EQ(answer.b, 0); // no card
}

TEST_F(WorldFixture, AccountRequestsNeedALogin)
{
    // A real, zeroed card, so that the first refusal cannot be blamed on a null pointer.
    stru_ZJ_USER_VCARD card {};
    EXPECT_NE(ZJ_SetOwnerVCardInfo(&card), 0);
    EXPECT_NE(ZJ_SetOwnerVCardInfo(nullptr), 0);
    EXPECT_NE(ZJ_GetUserVCardInfoFromServer(static_cast<unsigned>(ZJ_GetOneReqId()), kOwnerId), 0);
    EXPECT_NE(ZJ_GetUsrSMSPackages(static_cast<unsigned>(ZJ_GetOneReqId())), 0);
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    // Refused requests are not answered later either.
    EXPECT_TRUE(Recorder::instance().all().empty());
}

TEST_F(WorldFixture, FailedLoginRequestIsRefusedAndNeverAnswered)
{
    simcloud_fail_next("ZJ_LoginByMobile", -7);
    const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
    // The armed code comes back unchanged as the return value.
    EXPECT_EQ(ZJ_LoginByMobile(id, kOwnerMobile, kPassword), -7);
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_TRUE(Recorder::instance().all().empty());
    EXPECT_TRUE(simcloud_logged_in_user().empty());
}

} // namespace

namespace {

using namespace simcloud_test;

TEST_F(WorldFixture, DestroyEndsTheSessionAndTheSdkStartsAgain)
{
    loginOwner();
    ASSERT_NE(ZJ_GetDevInfo(kPlainCam), nullptr);
    EXPECT_EQ(ZJ_Destroy(), 0);
    EXPECT_EQ(ZJ_GetUserToken(), nullptr);
    EXPECT_EQ(ZJ_GetDevInfo(kPlainCam), nullptr);

    // After ZJ_Destroy the SDK has to be initialised again before a login; the same folders bring
    // back the same world.
    ASSERT_EQ(ZJ_Init(config_.c_str(), cache_.c_str()), 0);
    loginOwner();
    stru_ZJ_DEVICE_INFO* dev = ZJ_GetDevInfo(kPlainCam);
    ASSERT_NE(dev, nullptr);
    EXPECT_STREQ(dev->acDeviceName, "Front Door");
}

} // namespace

namespace {

using namespace simcloud_test;

TEST_F(WorldFixture, OffTheCloudRequestsAreRefusedAndNothingIsDelivered)
{
    loginOwner();
    ASSERT_EQ(ZJ_SetNetStatus(EN_ZJ_NETWORK_TYPE_NONE), 0);
    EXPECT_FALSE(simcloud_client_online());
    const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
    // Refused at once with -6, so there is no answer to wait for. The same request succeeds once
    // the network is back.
    EXPECT_EQ(ZJ_GetVerifyCodeByMobile(id, "86-13800000077", EN_ZJ_VERIFYCODE_TYPE_REGIST,
                                       static_cast<enum_ZJ_VERIFYCODE_PLATTYPE>(255)),
              -6);
    // Local calls still work.
    EXPECT_NE(ZJ_GetOwnerAccountInfo(), nullptr);
    // Both this and the push below happen on the cloud's side while the client is away, so neither
    // may be delivered.
    ASSERT_TRUE(simcloud_set_device_offline(kPlainCam));
    simcloud_push_server_status(EN_ZJ_SERVER_STATUS_LOGGED_IN, 0);
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_TRUE(Recorder::instance().all().empty());

    // Back on the cloud: the session is announced again, requests go through.
    ASSERT_EQ(ZJ_SetNetStatus(EN_ZJ_NETWORK_TYPE_CONNECTED), 0);
    // The recorder was empty a moment ago, so this push can only come from the return to the
    // network.
    ASSERT_TRUE(Recorder::instance().waitFor(loggedInPush));
    EXPECT_EQ(answerOf([](unsigned n) {
                  return ZJ_GetVerifyCodeByMobile(n, "86-13800000077", EN_ZJ_VERIFYCODE_TYPE_REGIST,
                                                  static_cast<enum_ZJ_VERIFYCODE_PLATTYPE>(255));
              }),
              0);
}

TEST_F(WorldFixture, StopEndsDeliveriesUntilStart)
{
    loginOwner();
    ASSERT_EQ(ZJ_Stop(), 0);
    EXPECT_TRUE(simcloud_client_stopped());
    // Reason 0 here and 2008 after the start tell the two pushes apart.
    simcloud_push_server_status(EN_ZJ_SERVER_STATUS_LOGGED_IN, 0);
    ASSERT_TRUE(simcloud_set_device_offline(kPlainCam));
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_TRUE(Recorder::instance().all().empty());

    ASSERT_EQ(ZJ_Start(), 0);
    simcloud_push_server_status(EN_ZJ_SERVER_STATUS_LOGGED_IN, 2008);
    Delivery push;
    ASSERT_TRUE(Recorder::instance().waitFor(kindIs("server"), &push));
    EXPECT_EQ(push.a, EN_ZJ_SERVER_STATUS_LOGGED_IN);
    // A push held back during the stop and delivered late would show 0 here.
    EXPECT_EQ(push.b, 2008);
}

TEST_F(WorldFixture, GroupUpdateBurstComesAsSeparatePushes)
{
    // The callback takes no user data, so the lambda captures nothing and reaches the recorder
    // through its singleton.
    ZJ_SetGroupStatusCbFunc([] {
        Recorder::instance().add({"group", 0, 0, 0, ""});
        return 0;
    });
    // Taken before the burst starts, so the measured time covers all of its gaps.
    const auto start = std::chrono::steady_clock::now();
    simcloud_fire_group_updates(5, 40);
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_EQ(Recorder::instance().matching(kindIs("group")).size(), 5u);
    // Five pushes 40 ms apart have four gaps between them: 4 * 40 = 160 ms at least.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(160));
    // Removes the callback, so that later group updates do not reach this test's lambda.
    ZJ_SetGroupStatusCbFunc(nullptr);
}

} // namespace
