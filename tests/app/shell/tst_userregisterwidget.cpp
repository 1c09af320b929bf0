// The registration page against simcloud: the form's checks and their order,
// the verification code, the refusals, and a registration that ends signed in.

#include "ShellTest.h"

#include "CheckCodeLineEdit.h"
#include "UserRegisterWidget.h"

using namespace ShellTest;

// Drives the registration page through its child widgets, looked up by object name, and judges it
// by its hints, its toasts, the SdkManager signals and the requests simcloud recorded. One
// ModelSession serves the whole class, while every test and every data row starts from
// resetWorld() with a page of its own. The tests that register follow a fixed order: ask for a
// code, wait for the confirming signal, read the code from simcloud, then submit.
class tst_UserRegisterWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_session = std::make_unique<ModelSession>(); }
    void cleanupTestCase()
    {
        // Toasts go while the session still exists; resetting the pointer then ends the session
        // here instead of in the test object's destructor.
        clearToasts();
        m_session.reset();
    }
    // QTest runs this before each data row too, and skips the test body when the check fails.
    void init() { QVERIFY(resetWorld()); }

    void formStopsAtTheFirstFault_data()
    {
        // The rows below stream their values in this column order. Plain literals fit the QString
        // columns because QTest turns a const char* into a QString.
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("hintName");
        QTest::addColumn<QString>("text");
        const QString account = QStringLiteral("13900000011");
        const QString accountHint = QStringLiteral("Please enter phone number or email");
        QTest::newRow("no account") << ""
                                    << "123456"
                                    << "abc123"
                                    << "accountHint" << accountHint;
        // Three blanks must count as no account, with the same hint as an empty field.
        QTest::newRow("blank account") << "   "
                                       << "123456"
                                       << "abc123"
                                       << "accountHint" << accountHint;
        // The password is checked before the code.
        QTest::newRow("no password, no code") << account << ""
                                              << ""
                                              << "pwdHint"
                                              << "Please enter password";
        // One character below the minimum of 6. Letters and digits are both there, so length is
        // the only rule broken.
        QTest::newRow("5 characters") << account << "123456"
                                      << "abc12"
                                      << "pwdHint"
                                      << "The password length range is limited to 6~30 characters";
        // Seven characters with letters and digits, so the length passes, and the blank gets its
        // own text instead of the one about allowed characters.
        QTest::newRow("space inside") << account << "123456"
                                      << "abc 123"
                                      << "pwdHint"
                                      << "Password cannot contain spaces";
        QTest::newRow("hyphen") << account << "123456"
                                << "abc-123"
                                << "pwdHint"
                                << "Password can only be alphanumeric and underscore";
        // Six characters meet the minimum exactly; only the digit is missing.
        QTest::newRow("letters only") << account << "123456"
                                      << "abcdef"
                                      << "pwdHint"
                                      << "Password must contain numbers and letters";
        // Blanks around the password must be ignored: the password is checked first, so if they
        // counted, the hint would land under pwdHint. The code, two blanks, counts as empty.
        QTest::newRow("no code") << account << "  "
                                 << " abc123 "
                                 << "codeHint"
                                 << "Please enter verification code";
    }
    void formStopsAtTheFirstFault()
    {
        QFETCH(QString, account);
        QFETCH(QString, code);
        QFETCH(QString, pwd);
        QFETCH(QString, hintName);
        QFETCH(QString, text);
        UserRegisterWidget page;
        // A hint left from an earlier press is cleared.
        part<QLabel>(&page, "accountHint")->setText(QStringLiteral("stale"));
        setAccount(&page, account);
        setField(&page, "codeEdit", code);
        setField(&page, "pwdEdit", pwd);
        part<QPushButton>(&page, "submitButton")->click();
        // The comparison with hintName is by content, since one side is a QString. The named hint
        // must show the text and the other two must be empty, so a second fault reported at once
        // fails the row.
        for (const char* name : {"accountHint", "codeHint", "pwdHint"})
            QCOMPARE(hint(&page, name), name == hintName ? text : QString());
        // Drained before the request list is read, so that work the press left pending cannot be
        // missed.
        QVERIFY(ModelSession::drain());
        QVERIFY(simcloud_requests("ZJ_RegistByMobile").empty());
    }

    // The code is asked for only with an account, and the count-down starts
    // when the request is confirmed, not when it is sent.
    void verificationCode()
    {
        UserRegisterWidget page;
        auto* codeEdit = part<CheckCodeLineEdit>(&page, "codeEdit");
        // The spy has to exist before the request goes out, or the answer could be missed.
        QSignalSpy done(SdkManager::getInstance(), &SdkManager::sendRegisterVerifyCodeFinish);
        // Emitting the child's signal stands in for a press on its code button.
        emit codeEdit->sendCodeBtnClicked();
        QCOMPARE(hint(&page, "accountHint"), QStringLiteral("Please enter phone number or email"));
        QVERIFY(ModelSession::drain());
        QVERIFY(simcloud_requests("ZJ_GetVerifyCodeByMobile").empty());

        // The blanks around the number must not reach the cloud; the argument check at the end
        // expects it trimmed.
        setAccount(&page, QStringLiteral(" 13900000012 "));
        emit codeEdit->sendCodeBtnClicked();
        QVERIFY(hint(&page, "accountHint").isEmpty());
        // Checked before wait() runs the event loop, while the request is still unanswered.
        QVERIFY(!codeEdit->isCounting());
        QVERIFY(done.wait(10000));
        QVERIFY(codeEdit->isCounting());
        QVERIFY(toastTexts().contains(
            QStringLiteral("The verification code request is successful, please pay attention to check")));
        const std::vector<SimcloudRequest> sent = simcloud_requests("ZJ_GetVerifyCodeByMobile");
        // Only the second press may have sent a request. QCOMPARE leaves the test on a mismatch,
        // which also keeps sent[0] below from reading an empty vector.
        QCOMPARE(sent.size(), size_t(1));
        // The number travels joined to its country prefix: " 13900000012 " becomes
        // "86-13900000012". Its position among the arguments does not matter.
        QVERIFY(std::find(sent[0].args.begin(), sent[0].args.end(), "86-13900000012") != sent[0].args.end());
    }

    // 2004 is shown under the account; other refusals are toasted, with a
    // text of the page's own when the library gave none.
    // A wrong code is refused; the right one registers, and the new account
    // is signed in without going back to the account page.
    void registrationSignsIn()
    {
        // Starts signed out, so that the sign-in seen later can only come from this registration.
        if (win_isLogin())
            QVERIFY(win_logout());
        UserRegisterWidget page;
        QSignalSpy toAccountPage(&page, &UserRegisterWidget::sendAccountLogin);
        QSignalSpy failed(SdkManager::getInstance(), &SdkManager::sendRegisterFailed);
        QSignalSpy signedIn(SdkManager::getInstance(), &SdkManager::sendThirdLoginFinished);
        QSignalSpy codeDone(SdkManager::getInstance(), &SdkManager::sendRegisterVerifyCodeFinish);
        setAccount(&page, QStringLiteral("13900000013"));
        emit part<CheckCodeLineEdit>(&page, "codeEdit")->sendCodeBtnClicked();
        QVERIFY(codeDone.wait(10000));
        setField(&page, "pwdEdit", QStringLiteral("new_pwd1"));
        // The account and password stay in the form after this refusal; the second press below
        // changes only the code.
        setField(&page, "codeEdit", QStringLiteral("000000"));
        part<QPushButton>(&page, "submitButton")->click();
        QVERIFY(failed.wait(10000));
        QVERIFY(toastTexts().contains(QStringLiteral("The verification code is wrong or has expired")));

        // Can be read only after a code was requested, hence the wait for codeDone above.
        setField(&page, "codeEdit", QString::fromStdString(simcloud_verify_code()));
        part<QPushButton>(&page, "submitButton")->click();
        // What was registered signs in, even when the field changes meanwhile.
        setField(&page, "pwdEdit", QStringLiteral("other_pwd2"));
        // The press registered new_pwd1 and the field now holds other_pwd2. Signing in with the
        // field's current text would be refused, and this wait would time out.
        QVERIFY(signedIn.wait(10000));
        QVERIFY(toastTexts().contains(QStringLiteral("Account registration successful")));
        QCOMPARE(UserManager::getInstance()->getUserAccount(), QStringLiteral("86-13900000013"));
        QCOMPARE(toAccountPage.count(), 0);
        // Leaves no signed-in account behind for the next test.
        SdkManager::getInstance()->logout();
    }

    // Sign Up locks the form until the registration and the sign-in after it
    // are answered: a second press sends nothing, a refused sign-in unlocks
    // the form, and answers it no longer waits for are not shown.
    void signUpWaitsForItsAnswers()
    {
        if (win_isLogin())
            QVERIFY(win_logout());
        UserRegisterWidget page;
        QSignalSpy codeDone(SdkManager::getInstance(), &SdkManager::sendRegisterVerifyCodeFinish);
        QSignalSpy loginFailed(SdkManager::getInstance(), &SdkManager::sendLoginFailed);
        setAccount(&page, QStringLiteral("13900000014"));
        emit part<CheckCodeLineEdit>(&page, "codeEdit")->sendCodeBtnClicked();
        QVERIFY(codeDone.wait(10000));
        setField(&page, "pwdEdit", QStringLiteral("new_pwd4"));
        setField(&page, "codeEdit", QString::fromStdString(simcloud_verify_code()));
        // Counts taken before the press, so the checks at the end measure only what this test
        // adds.
        const size_t registrations = simcloud_requests("ZJ_RegistByMobile").size();
        const size_t logins = simcloud_requests("ZJ_LoginByMobile").size();
        // Holds the registration answer back, so the form can be inspected and pressed again while
        // it is locked. The failure set next hits the sign-in that follows, not the registration.
        simcloud_delay_next("ZJ_RegistByMobile", 1000);
        simcloud_fail_next("ZJ_LoginByMobile", -7);
        auto* button = part<QPushButton>(&page, "submitButton");
        const QStringList formParts {"accountEdit", "codeEdit", "pwdEdit", "submitButton", "loginLink"};
        button->click();
        QCOMPARE(button->text(), QStringLiteral("Signing up..."));
        for (const QString& name : formParts)
            QVERIFY2(!part(&page, qPrintable(name))->isEnabled(), qPrintable(name));
        // A disabled button ignores click(), so this alone would not prove that the page itself
        // guards against a second run. Calling the handler directly does.
        button->click();
        page.onRegBtnClicked();

        // The registration has succeeded by now and only its sign-in was refused, which must still
        // unlock every part.
        QVERIFY(loginFailed.wait(10000));
        QCOMPARE(button->text(), QStringLiteral("Sign Up"));
        for (const QString& name : formParts)
            QVERIFY2(part(&page, qPrintable(name))->isEnabled(), qPrintable(name));
        QVERIFY(toastTexts().contains(QStringLiteral("Login failed")));
        clearToasts();
        // Both answers are emitted by hand after the page has finished waiting. Neither may raise
        // a toast, and the late success must not start another sign-in, which the login count
        // below would show as logins + 2.
        emit SdkManager::getInstance()->sendRegisterFailed(2001, QStringLiteral("late"));
        emit SdkManager::getInstance()->sendRegisterFinish();
        QVERIFY(ModelSession::drain());
        QCOMPARE(toastTexts(), QStringList());
        QCOMPARE(simcloud_requests("ZJ_RegistByMobile").size(), registrations + 1);
        QCOMPARE(simcloud_requests("ZJ_LoginByMobile").size(), logins + 1);
    }

private:
    std::unique_ptr<ModelSession> m_session;
};

// Supplies main() for this test program. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(tst_UserRegisterWidget)
#include "tst_userregisterwidget.moc"
