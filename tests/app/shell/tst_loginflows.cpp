// The login window's other ways in, through the main object as the program
// runs them: a registration ends in the main window, and a password reset in
// the account page filled with the account.
#include "ShellTest.h"

#include "AccountLineEditFrame.h"
#include "AccountLoginWidget.h"
#include "CheckCodeLineEdit.h"
#include "ConfigManager.h"
#include "LoginWindow.h"
#include "MainObject.h"
#include "MainWindow.h"
#include "PwdLineEditFrame.h"
#include "UserRegisterWidget.h"
#include "UserRetrievePwdWidget.h"

#include <QPushButton>

#include <memory>

using namespace ShellTest;

// Each test builds its own main object and acts on the login window it opens. The request for a
// code goes out through the code field's signal, and the windows are then watched until they
// change by themselves.
class tst_LoginFlows : public QObject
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
        // Language 1 makes +86 the area code, which the account compared after the registration
        // begins with.
        ConfigManager::getInstance()->setSystemLanguage(1);
        QVERIFY(resetWorld());
    }

    void registrationEndsInTheMainWindow()
    {
        MainObject object;
        LoginWindow* login = object.loginWindow();
        QVERIFY(login);
        login->onRegister();
        QCOMPARE(login->currentPage(), int(LoginWindow::RegisterPage));
        UserRegisterWidget* page = login->registerPage();
        // Set up before the request, so that the answer cannot slip past the spy.
        QSignalSpy codeDone(SdkManager::getInstance(), &SdkManager::sendRegisterVerifyCodeFinish);
        setAccount(page, QStringLiteral("13900000031"));
        emit part<CheckCodeLineEdit>(page, "codeEdit")->sendCodeBtnClicked();
        QVERIFY(codeDone.wait(10000));
        setField(page, "pwdEdit", QStringLiteral("new_pwd31"));
        // Read after the answer has come, since the code to type is the one simcloud has just
        // sent.
        setField(page, "codeEdit", QString::fromStdString(simcloud_verify_code()));
        part<QPushButton>(page, "submitButton")->click();

        // The getter is asked again on each retry, as the main window does not exist until the
        // sign-in after the registration is through.
        QTRY_VERIFY_WITH_TIMEOUT(object.mainWindow(), 10000);
        QVERIFY(object.mainWindow()->isVisible());
        QVERIFY(!object.loginWindow());
        // The signed-in account has its area code and a dash in front of the number typed.
        QCOMPARE(UserManager::getInstance()->getUserAccount(), QStringLiteral("86-13900000031"));
        // The password kept for the registration's sign-in is dropped.
        QCOMPARE(UserManager::getInstance()->getTemporaryPwd(), QString());
        // Waits until the window is fully built before signing out of it.
        QTRY_VERIFY(object.mainWindow()->isBuilt());
        object.mainWindow()->logout();
        // Asks the object for the login window again; the pointer taken at the start belongs to
        // the one that has gone.
        QTRY_VERIFY(object.loginWindow());
    }

    void resetEndsInTheFilledAccountPage()
    {
        MainObject object;
        LoginWindow* login = object.loginWindow();
        QVERIFY(login);
        login->onRetPwd();
        QCOMPARE(login->currentPage(), int(LoginWindow::RetrievePwdPage));
        UserRetrievePwdWidget* page = login->retrievePwdPage();
        // A reset reports its code through a different signal from a registration's.
        QSignalSpy codeDone(SdkManager::getInstance(), &SdkManager::sendRetVerifyCodeFinish);
        setAccount(page, QString::fromLatin1(ModelSession::kDemoMobile));
        emit part<CheckCodeLineEdit>(page, "codeEdit")->sendCodeBtnClicked();
        QVERIFY(codeDone.wait(10000));
        setField(page, "codeEdit", QString::fromStdString(simcloud_verify_code()));
        setField(page, "pwdEdit", QStringLiteral("reset_pwd31"));
        setField(page, "confirmEdit", QStringLiteral("reset_pwd31"));
        part<QPushButton>(page, "submitButton")->click();

        // No call switches the page here; the finished reset has to do it.
        QTRY_COMPARE_WITH_TIMEOUT(login->currentPage(), int(LoginWindow::AccountPage), 10000);
        AccountLoginWidget* account = login->accountPage();
        QCOMPARE(account->findChild<AccountLineEditFrame*>("AccountEdit")->text(),
                 QString::fromLatin1(ModelSession::kDemoMobile));
        // The new password is not carried over: the user types it to sign in.
        QVERIFY(account->findChild<PwdLineEditFrame*>("PwdEdit")->text().isEmpty());
        // A reset by itself signs nobody in.
        QVERIFY(!object.mainWindow());
    }

private:
    std::unique_ptr<ModelSession> m_session;
};

QTEST_MAIN(tst_LoginFlows)
#include "tst_loginflows.moc"
