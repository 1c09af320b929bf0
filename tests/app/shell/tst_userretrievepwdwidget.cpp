// The password retrieval page against simcloud: the form's checks and their
// order, the refusals, reopening the page, and a reset that hands the
// account to the account page.

#include "ShellTest.h"

#include "CheckCodeLineEdit.h"
#include "UserRetrievePwdWidget.h"

using namespace ShellTest;

namespace {
// Object names in the order of a data row's fields list: fields[1] goes into kFields[1], the code.
const char* const kFields[] = {"accountEdit", "codeEdit", "pwdEdit", "confirmEdit"};
const char* const kHints[] = {"accountHint", "codeHint", "pwdHint", "confirmHint"};
} // namespace

// Drives the password retrieval page through its named child widgets and checks hints, field
// contents, toasts and the requests simcloud recorded. The form tests stay on the page and must
// send no reset request. The last test walks the whole path: a code request, the reset, the
// handover through UserManager's temporary account and password, and a sign-in with the new
// password. One ModelSession is shared, and init() restores the world and that handover state
// before each test and row.
class tst_UserRetrievePwdWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_session = std::make_unique<ModelSession>(); }
    void cleanupTestCase()
    {
        clearToasts();
        m_session.reset();
    }
    void init()
    {
        QVERIFY(resetWorld());
        UserManager::getInstance()->setTemporaryAccount(QString());
        // A known leftover, so that the empty password expected after a reset proves the page
        // cleared it. The account starts empty for the same reason: its later value must come from
        // the page.
        UserManager::getInstance()->setTemporaryPwd(QStringLiteral("left over"));
    }

    void formStopsAtTheFirstFault_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("hintName");
        QTest::addColumn<QString>("text");
        // What the confirmation field must hold after the press: emptied on a mismatch, left as
        // typed when an earlier check stops the form.
        QTest::addColumn<QString>("confirmAfter");
        const QString account = QStringLiteral("13800000001");
        const QString mismatch = QStringLiteral("The two entered passwords do not match");
        QTest::newRow("no account") << QStringList {" ", "123456", "abc123", "abc123"} << "accountHint"
                                    << "Please enter phone number or email"
                                    << "abc123";
        // The code is checked before the passwords.
        QTest::newRow("no code") << QStringList {account, "", "abc", "xyz"} << "codeHint"
                                 << "Please enter verification code"
                                 << "xyz";
        // Two empty passwords match each other, so the missing password has to be caught by its
        // own check.
        QTest::newRow("no password") << QStringList {account, "123456", "", ""} << "pwdHint"
                                     << "Please enter password"
                                     << "";
        // A broken rule is shown before the confirmation is compared.
        QTest::newRow("rule before confirmation") << QStringList {account, "123456", "abcdef", "other"} << "pwdHint"
                                                  << "Password must contain numbers and letters"
                                                  << "other";
        // abc123 is valid and abc124 differs in the last character, so only the comparison fails
        // and the confirmation is cleared.
        QTest::newRow("different confirmation")
            << QStringList {account, "123456", "abc123", "abc124"} << "confirmHint" << mismatch << "";
        // An empty confirmation gets the mismatch text, not a hint of its own.
        QTest::newRow("empty confirmation")
            << QStringList {account, "123456", "abc123", ""} << "confirmHint" << mismatch << "";
    }
    void formStopsAtTheFirstFault()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, hintName);
        QFETCH(QString, text);
        QFETCH(QString, confirmAfter);
        UserRetrievePwdWidget page;
        setAccount(&page, fields[0]);
        // Starts at 1 because index 0, the account, was filled through setAccount().
        for (int i = 1; i < 4; ++i)
            setField(&page, kFields[i], fields[i]);
        part<QPushButton>(&page, "submitButton")->click();
        for (const char* name : kHints)
            QCOMPARE(hint(&page, name), name == hintName ? text : QString());
        QCOMPARE(part<LineEditFrame>(&page, "confirmEdit")->text(), confirmAfter);
        // Drained first, so a reset request still on its way would show up in the list.
        QVERIFY(ModelSession::drain());
        QVERIFY(simcloud_requests("ZJ_RestPasswordByMobile").empty());
    }

    // The mismatch hint goes once the confirmation typed again matches, and
    // stays while it differs.
    void mismatchHintGoesOnceTheyMatch()
    {
        UserRetrievePwdWidget page;
        setAccount(&page, QStringLiteral("13800000001"));
        setField(&page, "codeEdit", QStringLiteral("123456"));
        setField(&page, "pwdEdit", QStringLiteral("abc123"));
        setField(&page, "confirmEdit", QStringLiteral("abc124"));
        // The one press in this test. From here on the hint has to follow the typed text alone.
        part<QPushButton>(&page, "submitButton")->click();
        const QString mismatch = QStringLiteral("The two entered passwords do not match");
        QCOMPARE(hint(&page, "confirmHint"), mismatch);
        // Compared with abc123 in pwdEdit: "abc" is only its beginning, "abc125" has the right
        // length but a wrong end, and " abc123 " matches once its blanks are ignored. The matching
        // step comes last, because it removes the hint the others need.
        const struct
        {
            const char* confirm;
            bool hintStays;
        } typed[] = {{"abc", true}, {"abc125", true}, {" abc123 ", false}};
        for (const auto& step : typed) {
            setField(&page, "confirmEdit", QString::fromLatin1(step.confirm));
            QCOMPARE(hint(&page, "confirmHint"), step.hintStays ? mismatch : QString());
        }
    }

    void reopenedPageIsEmpty()
    {
        UserRetrievePwdWidget page;
        for (const char* name : kFields)
            setField(&page, name, QStringLiteral("x"));
        // "x" breaks the password rules, so the press leaves a hint for initData() to clear along
        // with the fields.
        part<QPushButton>(&page, "submitButton")->click();
        page.initData();
        for (const char* name : kFields)
            QCOMPARE(part<LineEditFrame>(&page, name)->text(), QString());
        for (const char* name : kHints)
            QCOMPARE(hint(&page, name), QString());
    }

    // An unknown account gets no code; the demo account gets one, resets
    // its password and is handed to the account page with an empty password.
    void resetHandsTheAccountOn()
    {
        UserRetrievePwdWidget page;
        auto* codeEdit = part<CheckCodeLineEdit>(&page, "codeEdit");
        // Failure and success have separate signals, each with its own spy, all set up before the
        // first request.
        QSignalSpy codeFailed(SdkManager::getInstance(), &SdkManager::sendRetVerifyCodeFailed);
        QSignalSpy codeDone(SdkManager::getInstance(), &SdkManager::sendRetVerifyCodeFinish);
        QSignalSpy toAccountPage(&page, &UserRetrievePwdWidget::sendAccountLogin);

        setAccount(&page, QStringLiteral("13800000099"));
        emit codeEdit->sendCodeBtnClicked();
        QVERIFY(codeFailed.wait(10000));
        // This refusal appears under the account field, where the user can correct it.
        QCOMPARE(hint(&page, "accountHint"), QStringLiteral("The account you entered does not exist, please re-enter"));

        setAccount(&page, QString::fromLatin1(ModelSession::kDemoMobile));
        emit codeEdit->sendCodeBtnClicked();
        QVERIFY(codeDone.wait(10000));
        // The hint from the refused account must be gone once the second request succeeds.
        QVERIFY(hint(&page, "accountHint").isEmpty());
        QVERIFY(codeEdit->isCounting());

        // Both password fields get the same valid text, so the form passes its own checks and the
        // outcome rests on the code and the cloud.
        setField(&page, "codeEdit", QString::fromStdString(simcloud_verify_code()));
        setField(&page, "pwdEdit", QStringLiteral("reset_pwd9"));
        setField(&page, "confirmEdit", QStringLiteral("reset_pwd9"));
        part<QPushButton>(&page, "submitButton")->click();
        // Waits for the page's own signal, not an SdkManager one, so the temporary values read
        // below have been through the page's handover.
        QVERIFY(toAccountPage.wait(10000));
        QVERIFY(toastTexts().contains(QStringLiteral("Password reset successful")));
        // The account is handed on as typed, without the 86- prefix that the sign-in below uses.
        QCOMPARE(UserManager::getInstance()->getTemporaryAccount(), QString::fromLatin1(ModelSession::kDemoMobile));
        QCOMPARE(UserManager::getInstance()->getTemporaryPwd(), QString());
        // Only the new password signs in.
        QVERIFY(ModelSession::login(QStringLiteral("86-13800000001"), QStringLiteral("reset_pwd9")));
        // Signs out again, so the session does not end with this account still in use.
        SdkManager::getInstance()->logout();
    }

private:
    // Created in initTestCase() and released in cleanupTestCase(), so it outlives every page the
    // tests build.
    std::unique_ptr<ModelSession> m_session;
};

QTEST_MAIN(tst_UserRetrievePwdWidget)
#include "tst_userretrievepwdwidget.moc"
