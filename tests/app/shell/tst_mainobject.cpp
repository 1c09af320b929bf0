/*
 * Takes a MainObject through signing in, signing out and quitting, and checks which of its two
 * windows exists after each step. One ModelSession serves the whole run, while each test makes its
 * own MainObject. Where loginDemo runs first, the object has its main window as soon as it is
 * constructed; otherwise it starts at the login window. Accessors change at once on a swap but the
 * old window is deleted from the event loop, so tests watch it through a QPointer. Cleanup signs
 * out and removes the stored window settings, which would otherwise decide how the next test's
 * window opens.
 */
#include "ShellTest.h"

#include "AccountLineEditFrame.h"
#include "AccountLoginWidget.h"
#include "BasicPushButton.h"
#include "ConfigManager.h"
#include "DeviceManager.h"
#include "IconButton.h"
#include "LoginWindow.h"
#include "MainObject.h"
#include "MainWindow.h"
#include "PwdLineEditFrame.h"
#include "ScreenFit.h"
#include "RecordPlayVideoManager.h"

#include <memory>

// MainObject's states on the real library: login shown, main shown, ended.
class tst_MainObject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_session = std::make_unique<ModelSession>(); }
    void cleanupTestCase() { m_session.reset(); }
    // Simplified Chinese picks the area code of the demo accounts, +86.
    void init() { ConfigManager::getInstance()->setSystemLanguage(1); }
    void cleanup();

    void loginShownThenMainThenLoginAgain();
    void secondLogoutAndLateLoginIgnored();
    void refusedLogoutKeepsUserSignedIn();
    void forcedLogoutAsksThenSignsOut();
    void mainWindowOpensAsStored_data();
    void mainWindowOpensAsStored();
    void eventLoopEndsWithZero_data();
    void eventLoopEndsWithZero();

private:
    std::unique_ptr<ModelSession> m_session;
};

void tst_MainObject::cleanup()
{
    QVERIFY(signOutAndReset());
    QFile::remove(m_session->home().configPath() + QStringLiteral("/system/config.ini"));
}

void tst_MainObject::loginShownThenMainThenLoginAgain()
{
    MainObject object;
    // Qt would otherwise end the event loop once the last visible window closes, which swapping
    // one window for the other could set off.
    QVERIFY(!QApplication::quitOnLastWindowClosed());
    QPointer<LoginWindow> login = object.loginWindow();
    QVERIFY(login);
    QVERIFY(login->isVisible());
    QVERIFY(!object.mainWindow());

    AccountLoginWidget* page = login->accountPage();
    // The fields are found by object name: renaming one in the page makes findChild return null
    // and this test crash.
    page->findChild<AccountLineEditFrame*>("AccountEdit")->setText(QString::fromLatin1(ModelSession::kDemoMobile));
    page->findChild<PwdLineEditFrame*>("PwdEdit")->setText(QString::fromLatin1(ModelSession::kDemoPassword));
    page->findChild<BasicPushButton*>("LoginBtn")->click();
    // The login is answered through the event loop, so the main window is waited for, here up to
    // 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(object.mainWindow(), 10000);
    QVERIFY(!object.loginWindow());
    QVERIFY(object.mainWindow()->isVisible());
    // Never stored: maximised.
    QVERIFY(object.mainWindow()->isMaximized());
    QTRY_VERIFY(!login);
    QCOMPARE(ConfigManager::getInstance()->getUserAccount(), QString::fromLatin1(ModelSession::kDemoMobile));

    QPointer<MainWindow> main = object.mainWindow();
    QTRY_VERIFY(main->isBuilt());
    QSignalSpy quit(main.data(), &MainWindow::sendQuit);
    // Waits until the table holds something; without it the emptiness check after the logout would
    // pass even if nothing had been cleared.
    QTRY_VERIFY_WITH_TIMEOUT(!DeviceManager::getInstance()->getDeviceInfoList().isEmpty(), 10000);
    QPointer<RecordPlayVideoManager> timelines = RecordPlayVideoManager::getInstance();
    main->logout();
    QVERIFY(object.loginWindow());
    QVERIFY(object.loginWindow()->isVisible());
    QVERIFY(!object.mainWindow());
    QVERIFY(!main->isVisible());
    // Leaving by logout is not a quit: sendQuit stays silent although the main window goes away.
    QCOMPARE(quit.count(), 0);
    QVERIFY(!UserManager::getInstance()->isLogin());
    QTRY_VERIFY(!main);
    // The old account's device table and timelines are gone.
    QVERIFY(DeviceManager::getInstance()->getDeviceInfoList().isEmpty());
    QVERIFY(!timelines);
}

void tst_MainObject::secondLogoutAndLateLoginIgnored()
{
    {
        // Scoped so that this object is gone before signedIn exists and only one MainObject hears
        // the later signals.
        MainObject object;
        LoginWindow* login = object.loginWindow();
        emit SdkManager::getInstance()->sendLogout();
        // The pointer is compared, so replacing the login window with a fresh one would fail as
        // well.
        QCOMPARE(object.loginWindow(), login);
        QVERIFY(!object.mainWindow());
    }

    QVERIFY(ModelSession::loginDemo());
    MainObject signedIn;
    MainWindow* main = signedIn.mainWindow();
    QVERIFY(main);
    QVERIFY(!signedIn.loginWindow());
    emit SdkManager::getInstance()->sendThirdLoginFinished();
    QCOMPARE(signedIn.mainWindow(), main);
    QVERIFY(!signedIn.loginWindow());
}

void tst_MainObject::refusedLogoutKeepsUserSignedIn()
{
    QVERIFY(ModelSession::loginDemo());
    MainObject object;
    QPointer<MainWindow> first = object.mainWindow();
    QTRY_VERIFY(first->isBuilt());
    // Makes the next ZJ_LogOut fail with -7, so the logout is refused while the login stays valid.
    simcloud_fail_next("ZJ_LogOut", -7);
    first->logout();
    QVERIFY(UserManager::getInstance()->isLogin());
    QVERIFY(!object.loginWindow());
    QVERIFY(object.mainWindow());
    QVERIFY(object.mainWindow()->isVisible());
    QCOMPARE(shownToasts(), QStringList {QStringLiteral("Sign out failed")});
    // The user stays signed in but the window is not kept: the first one is deleted, and the
    // visible one checked above is its replacement.
    QTRY_VERIFY(!first);
}

void tst_MainObject::forcedLogoutAsksThenSignsOut()
{
    QVERIFY(ModelSession::loginDemo());
    MainObject object;
    QTRY_VERIFY(object.mainWindow()->isBuilt());
    // The notice is closed without a choice: the logout follows all the same.
    ModalAnswer dismiss(false);
    // The ModalAnswer has to exist before this, since it is what closes the modal notice.
    QVERIFY(simcloud_force_logout());
    QTRY_VERIFY_WITH_TIMEOUT(object.loginWindow(), 10000);
    QCOMPARE(dismiss.answered(), 1);
    QVERIFY(!object.mainWindow());
    QVERIFY(object.loginWindow()->isVisible());
    QCOMPARE(shownToasts(), QStringList());
}

void tst_MainObject::mainWindowOpensAsStored_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("maximised");
    QTest::newRow("normal at its rectangle") << 0 << QRect(30, 40, 1420, 830) << false;
    QTest::newRow("normal without a rectangle") << 0 << QRect() << true;
    QTest::newRow("maximised") << 1 << QRect(30, 40, 1420, 830) << true;
}

void tst_MainObject::mainWindowOpensAsStored()
{
    QFETCH(int, type);
    QFETCH(QRect, rect);
    QFETCH(bool, maximised);
    ConfigManager* config = ConfigManager::getInstance();
    config->setWindowType(WindowType(type));
    // A default QRect is not valid, so the second row stores a type of 0 and no rectangle, and the
    // window is expected maximised.
    if (rect.isValid())
        config->setWindowRect(rect);
    QVERIFY(ModelSession::loginDemo());
    MainObject object;
    MainWindow* main = object.mainWindow();
    QVERIFY(main);
    QCOMPARE(main->isMaximized(), maximised);
    // Within the screen it opens on (a stored place from a larger screen is
    // brought inside this one): here as stored where the screen is large
    // enough.
    if (!maximised)
        QCOMPARE(main->geometry(), ScreenFit::inside(rect, ScreenFit::availableGeometry(main)));
}

void tst_MainObject::eventLoopEndsWithZero_data()
{
    QTest::addColumn<bool>("fromMainWindow");
    QTest::newRow("login window closed") << false;
    QTest::newRow("quit from the main window") << true;
}

void tst_MainObject::eventLoopEndsWithZero()
{
    QFETCH(bool, fromMainWindow);
    if (fromMainWindow)
        QVERIFY(ModelSession::loginDemo());
    MainObject object;
    // A zero timer fires only once exec() below is running, so the close happens inside the loop
    // it has to end.
    QTimer::singleShot(0, &object, [&object, fromMainWindow] {
        if (fromMainWindow)
            object.mainWindow()->close();
        else
            object.loginWindow()->findChild<IconButton*>("CloseBtn")->click();
    });
    // If nothing ends the loop within 20 s it exits with 99, so the comparison with 0 fails
    // instead of the test hanging.
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    limit.start(20000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!object.loginWindow() || !object.loginWindow()->isVisible());
    // Closing the main window ends the loop but does not delete it: the object still returns it
    // afterwards.
    QCOMPARE(object.mainWindow() != nullptr, fromMainWindow);
}

WARDEYE_SHELL_TEST_MAIN(tst_MainObject)
#include "tst_mainobject.moc"
