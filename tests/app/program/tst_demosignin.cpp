// The README's demo steps as a new user follows them, in an English locale
// and a fresh home: the main object shows the login window, the user types
// the demo number, chooses China's code from the chooser's list, types the
// password and logs in. After a sign-out, and again after a new start, the
// login window brings the account back with its area code, and Log In
// signs in at the first try.
#include "../shell/ShellTest.h"

#include "AccountLineEditFrame.h"
#include "AccountLoginWidget.h"
#include "BasicPushButton.h"
#include "LoginWindow.h"
#include "MainObject.h"
#include "MainWindow.h"
#include "MenuButton.h"
#include "MenuWidget.h"
#include "PwdLineEditFrame.h"
#include "ResUtils.h"

#include <QLabel>
#include <QListWidget>

#include <memory>

class tst_DemoSignIn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_session.reset(); }
    void followsTheReadme();

private:
    static AccountLineEditFrame* accountEdit(MainObject& object);
    static PwdLineEditFrame* pwdEdit(MainObject& object);
    // Chooses the list row that reads `row` in the area-code chooser.
    static bool chooseRow(AccountLineEditFrame* edit, const QString& row);
    // Clicks Log In; true when the main window came up.
    static bool logIn(MainObject& object);
    static void signOut(MainObject& object);
    // The hint under the account field ("does not exist").
    static QString refusal(MainObject& object);

    std::unique_ptr<ModelSession> m_session;
};

void tst_DemoSignIn::initTestCase()
{
    // The test runs with LANG=en_US.UTF-8 and nothing stored.
    QCOMPARE(QLocale::system().name(), QStringLiteral("en_US"));
    m_session = std::make_unique<ModelSession>();
    QCOMPARE(ResUtils::getSystemLanguage(), 2);
}

AccountLineEditFrame* tst_DemoSignIn::accountEdit(MainObject& object)
{
    return object.loginWindow()->accountPage()->findChild<AccountLineEditFrame*>(QStringLiteral("AccountEdit"));
}

PwdLineEditFrame* tst_DemoSignIn::pwdEdit(MainObject& object)
{
    return object.loginWindow()->accountPage()->findChild<PwdLineEditFrame*>(QStringLiteral("PwdEdit"));
}

bool tst_DemoSignIn::chooseRow(AccountLineEditFrame* edit, const QString& row)
{
    QListWidget* list = edit->areaCodeButton()->menu()->listWidget();
    const QList<QListWidgetItem*> found = list->findItems(row, Qt::MatchExactly);
    if (found.size() != 1)
        return false;
    list->setCurrentItem(found.first());
    return true;
}

bool tst_DemoSignIn::logIn(MainObject& object)
{
    object.loginWindow()->accountPage()->findChild<BasicPushButton*>(QStringLiteral("LoginBtn"))->click();
    return QTest::qWaitFor([&object] { return object.mainWindow() && object.mainWindow()->isBuilt(); }, 15000);
}

QString tst_DemoSignIn::refusal(MainObject& object)
{
    if (!object.loginWindow())
        return QString();
    return object.loginWindow()->accountPage()->findChild<QLabel*>(QStringLiteral("AccountError"))->text();
}

void tst_DemoSignIn::signOut(MainObject& object)
{
    object.mainWindow()->logout();
    QVERIFY(ModelSession::drain());
    QVERIFY(object.loginWindow());
    QVERIFY(object.loginWindow()->isVisible());
    dropToasts();
}

void tst_DemoSignIn::followsTheReadme()
{
    const QString number = QString::fromLatin1(ModelSession::kDemoMobile);
    const QString password = QString::fromLatin1(ModelSession::kDemoPassword);
    {
        MainObject object;
        QVERIFY(object.loginWindow());
        AccountLineEditFrame* account = accountEdit(object);
        account->setText(number);
        // The chooser shows for a number and starts at the English +44.
        QVERIFY(!account->areaCodeButton()->isHidden());
        QCOMPARE(account->areaCodeButton()->text(), QStringLiteral("+44"));
        QVERIFY(chooseRow(account, QStringLiteral("China+86")));
        QCOMPARE(account->areaCodeButton()->text(), QStringLiteral("+86"));
        pwdEdit(object)->setText(password);
        QVERIFY2(logIn(object), qPrintable(refusal(object)));
        QCOMPARE(UserManager::getInstance()->getUserId(), QString::fromLatin1(ModelSession::kDemoUserId));

        // Signed out: the account comes back under its own code, and only
        // the password is typed again.
        signOut(object);
        account = accountEdit(object);
        QCOMPARE(account->text(), number);
        QCOMPARE(account->areaCodeButton()->text(), QStringLiteral("+86"));
        pwdEdit(object)->setText(password);
        QVERIFY2(logIn(object), qPrintable(refusal(object)));
        signOut(object);
    }
    // A new start of the program: the same from the stored settings.
    MainObject object;
    AccountLineEditFrame* account = accountEdit(object);
    QCOMPARE(account->text(), number);
    QCOMPARE(account->areaCodeButton()->text(), QStringLiteral("+86"));
    pwdEdit(object)->setText(password);
    QVERIFY2(logIn(object), qPrintable(refusal(object)));
    signOut(object);
}

WARDEYE_SHELL_TEST_MAIN(tst_DemoSignIn)
#include "tst_demosignin.moc"
