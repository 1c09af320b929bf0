// SdkManager's account flows: login, QR-code hand-off, logout, verification
// codes, registration and password reset, against simcloud.

#include "ModelSession.h"

#include "ConfigManager.h"

#include <functional>

namespace {

SdkManager* accountSdk()
{
    return SdkManager::getInstance();
}

QString demoMobile()
{
    return QString::fromLatin1(ModelSession::kDemoMobile);
}

QString demoPassword()
{
    return QString::fromLatin1(ModelSession::kDemoPassword);
}

// The code is read from simcloud when this runs. The lambdas in flows() call it at start time, so
// they send the code that is current then and not one stored when the table was built.
QString verifyCode()
{
    return QString::fromStdString(simcloud_verify_code());
}

// One asynchronous flow: how to start it, the SDK function it ends in, and
// its failure signal.
struct Flow
{
    // Becomes the data row's label in the test report.
    const char* name;
    // Handed to simcloud_fail_next to choose which library call is refused. Both code requests end
    // in ZJ_GetVerifyCodeByMobile, so only the failure signal tells these two flows apart.
    const char* sdkFunction;
    // Building the table sends nothing; the request goes out when this is called.
    std::function<void()> start;
    // A pointer to a signal with this signature, which QSignalSpy accepts directly.
    void (SdkManager::*failed)(int, QString);
};

// Built on the first call and constant afterwards, so an index stored by
// refusedRequestFailsWithMinusOne_data still means the same flow when the test runs. A new flow
// added here gets its refusal test without further code.
const QVector<Flow>& flows()
{
    static const QVector<Flow> table = {
        {"login", "ZJ_LoginByMobile", [] { accountSdk()->userLogin(demoMobile(), demoPassword()); },
         &SdkManager::sendLoginFailed},
        {"registration code", "ZJ_GetVerifyCodeByMobile",
         [] { accountSdk()->queryRegisterVerifyCode(QStringLiteral("13900000001")); },
         &SdkManager::sendRegisterVerifyCodeFailed},
        {"reset code", "ZJ_GetVerifyCodeByMobile", [] { accountSdk()->queryRetVerifyCode(demoMobile()); },
         &SdkManager::sendRetVerifyCodeFailed},
        {"registration", "ZJ_RegistByMobile",
         [] { accountSdk()->registerAccount(QStringLiteral("13900000001"), QStringLiteral("abc123"), verifyCode()); },
         &SdkManager::sendRegisterFailed},
        {"reset", "ZJ_RestPasswordByMobile",
         [] { accountSdk()->resetAccountPwd(demoMobile(), QStringLiteral("abc123"), verifyCode()); },
         &SdkManager::sendRetFailed},
    };
    return table;
}

} // namespace

// All tests share one session, so a login can outlive the test that made it. Tests that need a
// logged-out start check win_isLogin() themselves.
class tst_SdkManagerAccount : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_session = std::make_unique<ModelSession>(); }
    void cleanupTestCase() { m_session.reset(); }
    // Qt Test runs this before each test function and again before each data row. Draining comes
    // before the reset, so that answers still under way from the previous test do not arrive in
    // the next one. If the drain fails, the test itself is not run.
    void init()
    {
        QVERIFY(ModelSession::drain());
        simcloud_reset();
    }

    void demoAccountLogsIn()
    {
        // Logging out before the spies are created keeps signals of this logout out of their
        // counts.
        if (win_isLogin())
            QVERIFY(win_logout());
        QSignalSpy finished(accountSdk(), &SdkManager::sendLoginFinished);
        QSignalSpy third(accountSdk(), &SdkManager::sendThirdLoginFinished);
        QSignalSpy failed(accountSdk(), &SdkManager::sendLoginFailed);
        accountSdk()->userLogin(demoMobile(), demoPassword());
        // QSignalSpy::wait only notices signals emitted after it starts, so userLogin must return
        // before the login completes. The count of 1 checked next, with no further wait, shows
        // that sendLoginFinished came no later than this signal.
        QVERIFY(third.wait(10000));
        // The answer comes first; the shell hears of the login from the
        // server status only.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(failed.count(), 0);
        QVERIFY(accountSdk()->isLogin());
        QVERIFY(UserManager::getInstance()->isLogin());
        QCOMPARE(UserManager::getInstance()->getUserId(), QString::fromLatin1(ModelSession::kDemoUserId));
        // The mobile number goes to the library with its country prefix: 13800000001 is sent as
        // 86-13800000001.
        QCOMPARE(simcloud_requests("ZJ_LoginByMobile").at(0).args.at(1), std::string("86-13800000001"));
    }

    // The message column is empty because getErrMsg has no text for these codes. A malformed
    // account is answered with 2004, the same code as an unknown one.
    void wrongLoginGivesCodeAndMessage_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << demoMobile() << QStringLiteral("wardeye_2026") << 2005 << QString();
        QTest::newRow("no such account") << QStringLiteral("13800000099") << demoPassword() << 2004 << QString();
        QTest::newRow("malformed account") << QStringLiteral("13") << demoPassword() << 2004 << QString();
    }
    void wrongLoginGivesCodeAndMessage()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QSignalSpy finished(accountSdk(), &SdkManager::sendLoginFinished);
        QSignalSpy failed(accountSdk(), &SdkManager::sendLoginFailed);
        accountSdk()->userLogin(account, password);
        QVERIFY(failed.wait(10000));
        QTEST(failed.at(0).at(0).toInt(), "code");
        QTEST(failed.at(0).at(1).toString(), "message");
        // wait() returns at the first failure. Draining afterwards gives a second failure or a
        // late success the chance to arrive before the counts are checked.
        QVERIFY(ModelSession::drain());
        QCOMPARE(finished.count(), 0);
        QCOMPARE(failed.count(), 1);
    }

    // A request the library refuses answers its failure signal with -1 and
    // an empty message, once, after the call returned.
    void refusedRequestFailsWithMinusOne_data()
    {
        // The column holds an index into flows(), so the functions of a flow are looked up and not
        // passed as test data.
        QTest::addColumn<int>("row");
        for (int i = 0; i < flows().size(); ++i)
            QTest::newRow(flows()[i].name) << i;
    }
    void refusedRequestFailsWithMinusOne()
    {
        QFETCH(int, row);
        const Flow& flow = flows()[row];
        QSignalSpy failed(accountSdk(), flow.failed);
        // Must be set before the flow starts. The library call is made to return -7, yet the
        // signal is expected to carry -1: the library's own return value is not passed on.
        simcloud_fail_next(flow.sdkFunction, -7);
        flow.start();
        // Nothing may be emitted inside the call itself. A signal sent that early would also be
        // missed by the wait below.
        QCOMPARE(failed.count(), 0);
        QVERIFY(failed.wait(10000));
        QVERIFY(ModelSession::drain());
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toInt(), -1);
        QCOMPARE(failed.at(0).at(1).toString(), QString());
    }

    // Codes 2015 and 2027 share one text. Codes without a text, such as 2004 and -1, give an empty
    // string, which is what the failure signals of the other tests carry.
    void errorMessages_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString format = QStringLiteral("Account format error, please enter the correct account format");
        QTest::newRow("2001") << 2001 << QStringLiteral("Account already registered,please use a different account");
        QTest::newRow("2015") << 2015 << format;
        QTest::newRow("2027") << 2027 << format;
        QTest::newRow("2016") << 2016
                              << QStringLiteral("This account has been bound, please use another account to bind");
        QTest::newRow("2207") << 2207 << QStringLiteral("The verification code is wrong or has expired");
        QTest::newRow("2004") << 2004 << QString();
        QTest::newRow("-1") << -1 << QString();
    }
    void errorMessages()
    {
        QFETCH(int, code);
        QTEST(accountSdk()->getErrMsg(code), "message");
    }

    // A new account: code, registration (a wrong code first), login, logout,
    // reset code, reset, and only the new password logs in.
    void registrationAndResetEndToEnd()
    {
        // Differs from the number used in flows(), so those requests do not concern this account.
        // Each step below builds on the one before it.
        const QString account = QStringLiteral("13900000042");
        const QString firstPwd = QStringLiteral("first_pwd1");
        const QString secondPwd = QStringLiteral("second_pwd2");

        // These spies live through the whole run, so the counts near the end cover every step and
        // would show a signal emitted twice.
        QSignalSpy regCodeDone(accountSdk(), &SdkManager::sendRegisterVerifyCodeFinish);
        QSignalSpy retCodeDone(accountSdk(), &SdkManager::sendRetVerifyCodeFinish);
        QSignalSpy retCodeFailed(accountSdk(), &SdkManager::sendRetVerifyCodeFailed);
        QSignalSpy registered(accountSdk(), &SdkManager::sendRegisterFinish);
        QSignalSpy registerFailed(accountSdk(), &SdkManager::sendRegisterFailed);
        QSignalSpy reset(accountSdk(), &SdkManager::sendRetFinish);

        // No such account yet: no reset code.
        accountSdk()->queryRetVerifyCode(account);
        QVERIFY(retCodeFailed.wait(10000));
        QCOMPARE(retCodeFailed.at(0).at(0).toInt(), 2004);

        accountSdk()->queryRegisterVerifyCode(account);
        QVERIFY(regCodeDone.wait(10000));
        // Registration and reset use the same library function; the third argument separates them,
        // "0" here and "1" for the reset code further down.
        QCOMPARE(simcloud_requests("ZJ_GetVerifyCodeByMobile").back().args.at(2), std::string("0"));
        accountSdk()->registerAccount(account, firstPwd, QStringLiteral("000000"));
        QVERIFY(registerFailed.wait(10000));
        QCOMPARE(registerFailed.at(0).at(0).toInt(), 2207);
        QCOMPARE(registerFailed.at(0).at(1).toString(), accountSdk()->getErrMsg(2207));
        // No new code is requested after the wrong attempt, so a failed registration must leave
        // the issued code usable.
        accountSdk()->registerAccount(account, firstPwd, verifyCode());
        QVERIFY(registered.wait(10000));

        QVERIFY(ModelSession::login(account, firstPwd));
        QVERIFY(UserManager::getInstance()->isLogin());
        QSignalSpy loggedOut(accountSdk(), &SdkManager::sendLogout);
        accountSdk()->logout();
        // Checked without waiting: sendLogout is emitted before logout() returns.
        QCOMPARE(loggedOut.count(), 1);

        accountSdk()->queryRetVerifyCode(account);
        QVERIFY(retCodeDone.wait(10000));
        QCOMPARE(simcloud_requests("ZJ_GetVerifyCodeByMobile").back().args.at(2), std::string("1"));
        accountSdk()->resetAccountPwd(account, secondPwd, verifyCode());
        QVERIFY(reset.wait(10000));
        QVERIFY(ModelSession::drain());
        QCOMPARE(regCodeDone.count(), 1);
        QCOMPARE(retCodeDone.count(), 1);
        QCOMPARE(registered.count(), 1);
        QCOMPARE(reset.count(), 1);

        QSignalSpy loginFailed(accountSdk(), &SdkManager::sendLoginFailed);
        // The old password has to fail with 2005 before the new one is tried; together the two
        // logins show that the reset replaced the password and did not add a second one.
        accountSdk()->userLogin(account, firstPwd);
        QVERIFY(loginFailed.wait(10000));
        QCOMPARE(loginFailed.at(0).at(0).toInt(), 2005);
        QVERIFY(ModelSession::login(account, secondPwd));
        QCOMPARE(UserManager::getInstance()->getUserAccount(), QStringLiteral("86-13900000042"));
        accountSdk()->logout();
    }

    void logoutEmitsOnlyWhenAccepted()
    {
        QVERIFY(ModelSession::loginDemo());
        QSignalSpy loggedOut(accountSdk(), &SdkManager::sendLogout);
        // Only the next ZJ_LogOut is refused, so the second logout() below goes through. After the
        // refusal the user must still count as logged in.
        simcloud_fail_next("ZJ_LogOut", -7);
        accountSdk()->logout();
        QVERIFY(ModelSession::drain());
        QCOMPARE(loggedOut.count(), 0);
        QVERIFY(UserManager::getInstance()->isLogin());

        accountSdk()->logout();
        QCOMPARE(loggedOut.count(), 1);
        QVERIFY(!UserManager::getInstance()->isLogin());
        // Draining once more shows that no second sendLogout follows the immediate one.
        QVERIFY(ModelSession::drain());
        QCOMPARE(loggedOut.count(), 1);
    }

    // The QR-code login hands token and user id to the library; the server
    // status completes it. A refused hand-off emits nothing.
    void qrCodeLoginHandOff()
    {
        if (win_isLogin())
            QVERIFY(win_logout());
        QSignalSpy third(accountSdk(), &SdkManager::sendThirdLoginFinished);
        accountSdk()->qrCodeLogin(QStringLiteral("qr-token"), QStringLiteral("u99999999"));
        // That a signal is absent can only be judged once pending work has been delivered, so this
        // drains instead of waiting for a signal that should not come.
        QVERIFY(ModelSession::drain());
        QCOMPARE(third.count(), 0);

        accountSdk()->qrCodeLogin(QStringLiteral("qr-token"), QString::fromLatin1(ModelSession::kViewerUserId));
        QVERIFY(third.wait(10000));
        const std::vector<SimcloudRequest> handOffs = simcloud_requests("ZJ_SetUserLoginInfByQrcode");
        // back() picks the latest hand-off, whatever the earlier attempt left in the request list.
        // The token comes first, then the user id.
        QCOMPARE(handOffs.back().args, (std::vector<std::string> {"qr-token", ModelSession::kViewerUserId}));
        QCOMPARE(UserManager::getInstance()->getUserId(), QString::fromLatin1(ModelSession::kViewerUserId));
        accountSdk()->logout();
    }

private:
    // Released in cleanupTestCase, so the session ends while Qt Test is still running and not when
    // the test object is destroyed.
    std::unique_ptr<ModelSession> m_session;
};

QTEST_GUILESS_MAIN(tst_SdkManagerAccount)
#include "tst_sdkmanager_account.moc"
