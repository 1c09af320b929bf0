/*
 * Drives the win_ calls through the one SdkSession of the process against the simulated cloud: the
 * start-up results, login by mobile and by email, the owner's card and the lookup of other
 * accounts. Login and cloud state carry over from test to test, so tests that depend on them log
 * out, log in or reset first, and compare status reports with a count taken beforehand.
 * Asynchronous results are collected in Answers objects. The restart test runs this same program
 * twice as a child process and passes state between the runs through a temporary folder.
 */
#include "SdkSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// The program's start-up and its account road, on simcloud's demo world.

namespace {

// Logs out and lets every push of an earlier login arrive first.
void logout()
{
    if (win_isLogin())
        win_logout();
    // The flag comes first and the idle wait second, so that reports still on their way are
    // counted before a caller takes its starting count.
    ASSERT_TRUE(waitUntil([] { return !win_isLogin(); }));
    ASSERT_TRUE(simcloud_wait_idle(5000));
}

// Runs this test program again, with one test selected and extra variables in
// its environment. Returns its exit status, -1 when it did not end normally.
int runSelf(const std::string& filter, const std::vector<std::string>& extraEnvironment)
{
    // The extra variables go in front of the inherited ones: when a name occurs twice, glibc's
    // getenv finds the first, so the extra value wins.
    std::vector<std::string> environment(extraEnvironment);
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    // Filled only after environment is complete. The pointers lead into its strings, and a growing
    // vector would move them.
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    // On Linux this link names the running executable, whatever the current folder or argv[0] is.
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filterArgument = "--gtest_filter=" + filter;
    char* argv[] = {program.data(), filterArgument.data(), nullptr};

    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    int status = 0;
    // A child ended by a signal has no exit status, so it gives -1 as well. GoogleTest exits with
    // 0 when the selected test passes and with 1 when it fails.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A folder of its own, removed with everything in it however the test ends.
struct TemporaryFolder
{
    // Taken by value because mkdtemp writes the chosen name over the trailing XXXXXX in place.
    explicit TemporaryFolder(std::string pattern)
    {
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TemporaryFolder()
    {
        // With an error code, remove_all reports a failed removal here instead of throwing out of
        // the destructor.
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string path; // empty when it could not be made
};

std::string readFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, so a missing file fails the
    // comparison with the expected name.
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

TEST(KorvaneStartup, RunsTheProgramsSequence)
{
    SdkSession& session = SdkSession::instance();
    const std::vector<bool> results = session.startupResults();
    // Stops the test here on a wrong count, since the index in the messages below is only useful
    // when every start-up call has its result.
    ASSERT_EQ(results.size(), 12u);
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_TRUE(results[i]) << "start-up call " << i;

    EXPECT_EQ(session.initOutput(), "Initializing sdk version number: 3.2.1\n");
    EXPECT_EQ(win_getVersion(), "3.2.1");
    EXPECT_EQ(session.startupConfigPath(), session.configPath());
    EXPECT_EQ(session.startupCachePath(), session.cachePath());
    EXPECT_EQ(session.startupAuthInfo().companyId, SdkSession::kCompanyId);
    EXPECT_EQ(session.startupAuthInfo().appId, SdkSession::kAppId);
    EXPECT_EQ(session.startupLanguage(), EN_ZJ_DEVICE_LANGURAGE_EN);
}

TEST(KorvaneStartup, DemoLoginAnswersZeroThenReportsLoggedIn)
{
    SdkSession& session = SdkSession::instance();
    logout();
    simcloud_reset();
    // Taken before the login, so that the wait below needs a new report and is not satisfied by
    // one from an earlier login.
    const int loggedInBefore = session.serverStatusCount(EN_ZJ_SERVER_STATUS_LOGGED_IN);

    auto answers = Answers<int>::create();
    // The returned true only says that the request was taken; the outcome comes later through the
    // descriptor.
    ASSERT_TRUE(win_loginAccount(SdkSession::kDemoMobile, SdkSession::kDemoPassword, answers->interface(10000)));
    EXPECT_EQ(answers->first().code, 0);
    EXPECT_TRUE(session.waitServerStatus(EN_ZJ_SERVER_STATUS_LOGGED_IN, loggedInBefore));
    EXPECT_TRUE(win_isLogin());
    EXPECT_FALSE(win_getUserToken().empty());

    const auto logins = simcloud_requests("ZJ_LoginByMobile");
    ASSERT_EQ(logins.size(), 1u);
    ASSERT_EQ(logins[0].args.size(), 3u);
    EXPECT_EQ(logins[0].args[1], "86-13800000001");
    EXPECT_EQ(logins[0].args[2], SdkSession::kDemoPassword);
}

TEST(KorvaneStartup, WrongPasswordAnswersAFailureAndNoLoggedInReport)
{
    SdkSession& session = SdkSession::instance();
    logout();
    const int loggedInBefore = session.serverStatusCount(EN_ZJ_SERVER_STATUS_LOGGED_IN);

    auto answers = Answers<int>::create();
    ASSERT_TRUE(win_loginAccount(SdkSession::kDemoMobile, "not-the-password", answers->interface(10000)));
    const int code = answers->first().code;
    EXPECT_NE(code, 0);
    EXPECT_NE(code, -1001);
    // Gives a wrong logged-in report time to arrive; without it the unchanged count could simply
    // be too early.
    ASSERT_TRUE(simcloud_wait_idle(5000));
    EXPECT_EQ(session.serverStatusCount(EN_ZJ_SERVER_STATUS_LOGGED_IN), loggedInBefore);
    EXPECT_FALSE(win_isLogin());
}

TEST(KorvaneStartup, OwnerAccountAndCardAreRead)
{
    ASSERT_TRUE(SdkSession::instance().loginDemo());
    const std::string userId = win_getUserId();
    EXPECT_FALSE(userId.empty());
    const win::UserInfo account = win_getOwnerAccountInfo();
    EXPECT_EQ(account.text1, userId);

    const win::UserVcardInfo card = win_getOwnerVCardInfo();
    EXPECT_FALSE(card.text9.empty());
}

TEST(KorvaneStartup, CardTextsAreCutToTheirFields)
{
    ASSERT_TRUE(SdkSession::instance().loginDemo());
    const win::UserVcardInfo original = win_getOwnerVCardInfo();

    // Starts from the stored card, so that only the two texts set below change.
    win::UserVcardInfo card = original;
    card.text4 = std::string(40, 'd');
    card.text9 = std::string(100, 'n');
    ASSERT_TRUE(win_setOwnerVCardInfo(card));
    const win::UserVcardInfo stored = win_getOwnerVCardInfo();
    // Of 40 letters 31 are kept, while the 100 letters of text9 fit whole.
    EXPECT_EQ(stored.text4, std::string(31, 'd'));
    EXPECT_EQ(stored.text9, std::string(100, 'n'));

    // A character that does not fit whole is left out whole.
    const std::string zhang = "\xe5\xbc\xa0";
    // 253 letters and a three-byte character make 256 bytes, one more than the 255 that fit, so
    // the character is dropped and 253 remain. With 252 letters the sum is 255 and all of it
    // stays.
    card.text9 = std::string(253, 'n') + zhang;
    ASSERT_TRUE(win_setOwnerVCardInfo(card));
    EXPECT_EQ(win_getOwnerVCardInfo().text9, std::string(253, 'n'));
    card.text9 = std::string(252, 'n') + zhang;
    ASSERT_TRUE(win_setOwnerVCardInfo(card));
    EXPECT_EQ(win_getOwnerVCardInfo().text9, std::string(252, 'n') + zhang);

    // The card outlasts this test, so the original texts are put back for the tests that read it
    // later.
    EXPECT_TRUE(win_setOwnerVCardInfo(original));
}

// One half of CardNameSurvivesARestart, run in a process of its own: the hub
// installs the SDK callbacks once per process, so a restart is a new process.
TEST(KorvaneStartupChild, WritesOrReadsTheCardName)
{
    // Set only by the parent test through runSelf. In an ordinary run of the whole program it is
    // missing and this test skips itself.
    const char* step = std::getenv("WARDEYE_TEST_CARD_STEP");
    if (!step)
        GTEST_SKIP() << "run by CardNameSurvivesARestart";
    SdkSession& session = SdkSession::instance();
    ASSERT_TRUE(session.loginDemo());

    if (std::string(step) == "write") {
        win::UserVcardInfo card = win_getOwnerVCardInfo();
        card.text9 = std::getenv("WARDEYE_TEST_CARD_NAME");
        ASSERT_TRUE(win_setOwnerVCardInfo(card));
        EXPECT_EQ(win_getOwnerVCardInfo().text9, card.text9);
    } else {
        // The exit status can only tell pass from fail, so the name goes back through a file in
        // the folder that the parent handed over. The temporary stream is closed, and so written
        // out, at the end of the statement.
        std::ofstream(session.folder() + "/card-name.txt") << win_getOwnerVCardInfo().text9;
    }
}

TEST(KorvaneStartup, CardNameSurvivesARestart)
{
    const TemporaryFolder temporary("/tmp/korvane-restart-XXXXXX");
    ASSERT_FALSE(temporary.path.empty());
    const std::string& folder = temporary.path;
    // The process id makes the name differ from run to run, so a name left from elsewhere is
    // unlikely to match. The three-byte character checks that text beyond ASCII survives too.
    const std::string name = "Renamed \xe5\xbc\xa0 " + std::to_string(getpid());
    const std::string filter = "KorvaneStartupChild.WritesOrReadsTheCardName";

    // An assertion, because reading the name back means nothing when the writing process failed.
    ASSERT_EQ(runSelf(filter, {"WARDEYE_TEST_SDK_FOLDER=" + folder, "WARDEYE_TEST_CARD_STEP=write",
                               "WARDEYE_TEST_CARD_NAME=" + name}),
              0);
    // The cloud's state outlives the process only through this folder.
    std::error_code error;
    // is_empty returns false when it fails, for instance on a missing folder, so this check alone
    // would pass then. The check of error after it covers that case.
    EXPECT_FALSE(std::filesystem::is_empty(folder + "/config", error)) << "nothing kept in " << folder << "/config";
    EXPECT_FALSE(error) << error.message();
    // A second process, so nothing held in the memory of the first can supply the name.
    EXPECT_EQ(runSelf(filter, {"WARDEYE_TEST_SDK_FOLDER=" + folder, "WARDEYE_TEST_CARD_STEP=read"}), 0);
    EXPECT_EQ(readFile(folder + "/card-name.txt"), name);
}

TEST(KorvaneStartup, AnotherUserIsFoundByAccount)
{
    ASSERT_TRUE(SdkSession::instance().loginDemo());

    auto userId = Answers<std::string>::create();
    ASSERT_TRUE(win_getUserIdByAccount(SdkSession::kViewerEmail, userId->interface(10000)));
    const WCallback<std::string> idAnswer = userId->first();
    EXPECT_EQ(idAnswer.code, 0);
    EXPECT_FALSE(idAnswer.data.empty());
    // Guards against the lookup answering with the id of the logged-in user.
    EXPECT_NE(idAnswer.data, win_getUserId());

    auto card = Answers<win::UserVcardInfo>::create();
    ASSERT_TRUE(win_getUserInfoByAccount(SdkSession::kViewerEmail, card->interface(10000)));
    EXPECT_EQ(card->first().code, 0);
    // first() copies the front answer without removing it, so this second call sees the same
    // delivery.
    EXPECT_FALSE(card->first().data.text9.empty());
}

TEST(KorvaneStartup, AnUnknownAccountIsAnsweredOnceWithAFailure)
{
    ASSERT_TRUE(SdkSession::instance().loginDemo());
    // Clears what earlier tests did, so that the check for recorded requests at the end covers
    // these two lookups alone.
    simcloud_reset();

    for (const char* account : {"nobody@wardeye.test", "13899999999"}) {
        auto card = Answers<win::UserVcardInfo>::create();
        ASSERT_TRUE(win_getUserInfoByAccount(account, card->interface(10000))) << account;
        EXPECT_EQ(card->first().code, 1) << account;
        // A second answer would have arrived by the time the cloud is idle; counting straight
        // after the first could miss it.
        ASSERT_TRUE(simcloud_wait_idle(5000));
        EXPECT_EQ(card->count(), 1u) << account;
    }
    // Without a user id there is nobody to ask a card for, so the lookup must end before this
    // request.
    EXPECT_TRUE(simcloud_requests("ZJ_GetUserVCardInfoFromServer").empty());
}

TEST(KorvaneStartup, AnEmailAccountLogsInByEmail)
{
    SdkSession& session = SdkSession::instance();
    logout();
    simcloud_reset();
    const int loggedInBefore = session.serverStatusCount(EN_ZJ_SERVER_STATUS_LOGGED_IN);

    auto answers = Answers<int>::create();
    ASSERT_TRUE(win_loginAccount(SdkSession::kViewerEmail, SdkSession::kDemoPassword, answers->interface(10000)));
    EXPECT_EQ(answers->first().code, 0);
    EXPECT_TRUE(session.waitServerStatus(EN_ZJ_SERVER_STATUS_LOGGED_IN, loggedInBefore));
    // The same win_loginAccount leads to ZJ_LoginByMobile for the mobile account in the demo login
    // test; here the email account must take the other call and only that one.
    EXPECT_EQ(simcloud_requests("ZJ_LoginByEmail").size(), 1u);
    EXPECT_TRUE(simcloud_requests("ZJ_LoginByMobile").empty());
    EXPECT_NE(win_getUserId(), SdkSession::kDemoUserId);
    // Leaves no login of the viewer behind for tests that run after this one.
    logout();
}
