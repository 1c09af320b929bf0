/*
 * Runs the login window against a simulated cloud: its page changes, the sign-in with its hints
 * and refusals, and what is remembered between windows. One model session lasts for the whole run,
 * while each data row gets a new window and is cleaned up after. The account page reads the stored
 * account, password and area code when its window is built, so tests store settings first and then
 * build a window to see the effect. Answers come either from simcloud, through the event loop, or
 * from a signal emitted by the test. Tests that sign in log out before they build the next window.
 */
#include "ShellTest.h"

#include "AccountLineEditFrame.h"
#include "AccountLoginWidget.h"
#include "BasicPushButton.h"
#include "CheckCodeLineEdit.h"
#include "ConfigManager.h"
#include "DeviceManager.h"
#include "FileSizeLimit.h"
#include "GroupManager.h"
#include "IconButton.h"
#include "LoginWindow.h"
#include "PwdLineEditFrame.h"
#include "QrLoginWidget.h"
#include "ResUtils.h"
#include "UserRegisterWidget.h"
#include "UserRetrievePwdWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>

#include <functional>
#include <memory>

// The login window's pages and the account page against simcloud.
class tst_LoginWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A common umask: without the program's own care, its files would
        // be readable by everyone.
        ::umask(022);
        m_session = std::make_unique<ModelSession>();
    }
    void cleanupTestCase() { m_session.reset(); }
    void init();
    void cleanup();

    void pagesSwitchOnTheirSignals();
    void qrButtonNeverShows();
    void hintsInOrder_data();
    void hintsInOrder();
    void refusalsRouted_data();
    void refusalsRouted();
    void closeButtonReportsNoLogin();
    void signInLocksTheFormUntilAnswered_data();
    void signInLocksTheFormUntilAnswered();
    void unansweredSignInGivesUp();
    void rememberAndForgetRoundTrip();
    void forgettingRefusedByTheDiskIsSaidUntilWritten();
    void rememberedPasswordBelongsToItsAccount();
    void resetPasswordReplacesTheRememberedOne_data();
    void resetPasswordReplacesTheRememberedOne();
    void rememberedPasswordAndAccountDataAreTheUsersAlone();
    void resetAccountFilledWithoutPassword();
    void pictureFollowsLanguage_data();
    void pictureFollowsLanguage();
    void areaCodeComesBackWithTheAccount();
    void resetKeepsItsAreaCode();
    void hintsShowWholeLines();
    void fieldsStayBesideThePicture();

private:
    // Goes through m_window on each call, so these helpers stay right after newWindow() has
    // replaced the window; a page pointer kept across that would dangle.
    AccountLoginWidget* page() const { return m_window->accountPage(); }
    AccountLineEditFrame* accountEdit() const { return page()->findChild<AccountLineEditFrame*>("AccountEdit"); }
    PwdLineEditFrame* pwdEdit() const { return page()->findChild<PwdLineEditFrame*>("PwdEdit"); }
    QString accountHint() const { return page()->findChild<QLabel*>("AccountError")->text(); }
    QString pwdHint() const { return page()->findChild<QLabel*>("PwdError")->text(); }
    QCheckBox* rememberBox() const { return page()->findChild<QCheckBox*>("RememberBox"); }
    void clickLogin() const { page()->findChild<BasicPushButton*>("LoginBtn")->click(); }
    // Logs in through the page as a user would; the login window reports
    // the end as MainObject would make it.
    bool loginThroughPage(const QString& account, const QString& password, bool remember);
    void newWindow();

    // Declared before the window so that it is destroyed after it, members being destroyed in
    // reverse order.
    std::unique_ptr<ModelSession> m_session;
    std::unique_ptr<LoginWindow> m_window;
};

void tst_LoginWindow::init()
{
    // Simplified Chinese picks the area code of the demo accounts, +86.
    ConfigManager::getInstance()->setSystemLanguage(1);
    newWindow();
}

// Brings the shared singletons and simcloud back to a state the next row can start from, also when
// a test stopped half-way while signed in.
void tst_LoginWindow::cleanup()
{
    // The window goes first, so that the logout and the answers still on their way find no page to
    // act on.
    m_window.reset();
    dropToasts();
    if (win_isLogin())
        SdkManager::getInstance()->logout();
    // A failed check returns from here and skips the steps below it.
    QVERIFY(ModelSession::drain());
    simcloud_reset();
    // The account page fills itself from these, so a leftover account would show up in the next
    // test's window.
    UserManager::getInstance()->setTemporaryAccount(QString());
    UserManager::getInstance()->setTemporaryPwd(QString());
    UserManager::getInstance()->setTemporaryAreaCode(QString());
    // Takes the remembered account and password on disk with it.
    QFile::remove(m_session->home().configPath() + QStringLiteral("/system/config.ini"));
}

void tst_LoginWindow::newWindow()
{
    // The new window is built before the old one is deleted, so for a moment both exist.
    m_window = std::make_unique<LoginWindow>();
    m_window->show();
}

void tst_LoginWindow::pagesSwitchOnTheirSignals()
{
    QCOMPARE(m_window->currentPage(), int(LoginWindow::AccountPage));
    // Each step begins on the page the one before it left, so the order of the entries is part of
    // the test. The lambdas put off the emit until their step runs.
    const struct
    {
        std::function<void()> emitSignal;
        int page;
    } steps[] = {
        {[this] { emit page()->sendRegister(); }, LoginWindow::RegisterPage},
        {[this] { emit m_window->registerPage()->sendAccountLogin(); }, LoginWindow::AccountPage},
        {[this] { emit page()->sendRetPwd(); }, LoginWindow::RetrievePwdPage},
        {[this] { emit m_window->retrievePwdPage()->sendAccountLogin(); }, LoginWindow::AccountPage},
        {[this] { emit page()->sendQrLogin(); }, LoginWindow::QrPage},
        {[this] { emit m_window->qrPage()->sendRegister(); }, LoginWindow::RegisterPage},
        {[this] { emit m_window->registerPage()->sendAccountLogin(); }, LoginWindow::AccountPage},
        {[this] { emit page()->sendQrLogin(); }, LoginWindow::QrPage},
        {[this] { emit m_window->qrPage()->sendAccountLogin(); }, LoginWindow::AccountPage},
    };
    for (const auto& step : steps) {
        step.emitSignal();
        QCOMPARE(m_window->currentPage(), step.page);
    }
    // The forgot and sign-up links are the page's signals.
    page()->findChild<BasicPushButton*>("ForgetBtn")->click();
    QCOMPARE(m_window->currentPage(), int(LoginWindow::RetrievePwdPage));
    emit m_window->retrievePwdPage()->sendAccountLogin();
    // Pressed while the retrieval page has just handed back to the account page, so the link is
    // tried from the page that shows it.
    page()->findChild<BasicPushButton*>("RegisterBtn")->click();
    QCOMPARE(m_window->currentPage(), int(LoginWindow::RegisterPage));
}

void tst_LoginWindow::qrButtonNeverShows()
{
    // isVisible() is false for any child of a window not yet shown, so without this wait the next
    // check would prove nothing.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(!page()->findChild<IconButton*>("QrBtn")->isVisible());
    QCOMPARE(m_window->size(), QSize(1098, 657));
}

void tst_LoginWindow::hintsInOrder_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("accountHint");
    QTest::addColumn<QString>("pwdHint");
    QTest::addColumn<bool>("sent");
    const QString enterAccount = QStringLiteral("Please enter phone number or email");
    const QString enterPassword = QStringLiteral("Please enter password");
    // The account is checked first, and the password is not mentioned until the account is filled
    // in.
    QTest::newRow("both empty") << QString() << QString() << enterAccount << QString() << false;
    // Spaces count as empty, and the password given here does not change which hint comes up.
    QTest::newRow("account of spaces") << QStringLiteral("   ") << QStringLiteral("secret1") << enterAccount
                                       << QString() << false;
    QTest::newRow("password of spaces") << QStringLiteral("13800000001") << QStringLiteral("  ") << QString()
                                        << enterPassword << false;
    // The spaces around the password are there to show that it is trimmed before it is sent.
    QTest::newRow("both given") << QStringLiteral("13800000001") << QStringLiteral(" Wardeye_2026 ") << QString()
                                << QString() << true;
}

void tst_LoginWindow::hintsInOrder()
{
    QFETCH(QString, account);
    QFETCH(QString, password);
    // Old hints from an earlier answer go on the next click.
    page()->findChild<QLabel*>("AccountError")->setText(QStringLiteral("old"));
    page()->findChild<QLabel*>("PwdError")->setText(QStringLiteral("old"));
    // Makes the one row that does send a request end without a sign-in.
    simcloud_fail_next("ZJ_LoginByMobile", -7);
    accountEdit()->setText(account);
    pwdEdit()->setText(password);
    // Requests are compared with the number found before the click, so earlier calls do not
    // disturb the result.
    const size_t before = simcloud_requests("ZJ_LoginByMobile").size();
    clickLogin();
    // Read straight after the click: the form's own checks answer at once, without the cloud.
    QTEST(accountHint(), "accountHint");
    QTEST(pwdHint(), "pwdHint");
    const std::vector<SimcloudRequest> requests = simcloud_requests("ZJ_LoginByMobile");
    QFETCH(bool, sent);
    // A form with a hint must not have sent anything at all.
    QCOMPARE(requests.size(), before + (sent ? 1 : 0));
    if (sent) {
        // The area code goes straight in front of the trimmed account.
        QCOMPARE(requests.back().args.size(), size_t(3));
        QCOMPARE(QString::fromStdString(requests.back().args.at(1)), QStringLiteral("86-13800000001"));
        QCOMPARE(QString::fromStdString(requests.back().args.at(2)), QStringLiteral("Wardeye_2026"));
    }
}

void tst_LoginWindow::refusalsRouted_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("accountHint");
    QTest::addColumn<QString>("pwdHint");
    QTest::addColumn<QString>("toast");
    // For this code the page uses its own text, and the message that came along must not appear
    // anywhere.
    QTest::newRow("no such account") << 2004 << QStringLiteral("ignored")
                                     << QStringLiteral("The account you entered does not exist, please re-enter")
                                     << QString() << QString();
    QTest::newRow("wrong password") << 2005 << QString() << QString()
                                    << QStringLiteral("The password you entered is incorrect, please re-enter")
                                    << QString();
    QTest::newRow("other with text") << 2015 << QStringLiteral("Account format error") << QString() << QString()
                                     << QStringLiteral("Account format error");
    // An empty message leaves nothing to show, so the page falls back to a text of its own.
    QTest::newRow("time-out without text")
        << -1001 << QString() << QString() << QString() << QStringLiteral("Login failed");
}

void tst_LoginWindow::refusalsRouted()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, toast);
    // Keeps simcloud from answering, so the refusal emitted below is the only one the page gets.
    simcloud_drop_next("ZJ_LoginByMobile");
    accountEdit()->setText(QStringLiteral("13800000001"));
    pwdEdit()->setText(QStringLiteral("secret1"));
    clickLogin();
    // The page takes a refusal only while it waits for one, which this confirms before the signal
    // goes out.
    QVERIFY(page()->isWaiting());
    emit SdkManager::getInstance()->sendLoginFailed(code, message);
    QVERIFY(!page()->isWaiting());
    // A second answer to the one sign-in changes nothing.
    emit SdkManager::getInstance()->sendLoginFailed(code == 2004 ? 2005 : 2004, QStringLiteral("late"));
    QTEST(accountHint(), "accountHint");
    QTEST(pwdHint(), "pwdHint");
    QCOMPARE(shownToasts(), toast.isEmpty() ? QStringList() : QStringList {toast});
}

void tst_LoginWindow::closeButtonReportsNoLogin()
{
    QSignalSpy closed(m_window.get(), &LoginWindow::sendClosed);
    m_window->findChild<IconButton*>("CloseBtn")->click();
    QCOMPARE(closed.count(), 1);
    // The signal's argument tells whether the window closed after a sign-in; the close button
    // reports false.
    QCOMPARE(closed.at(0).at(0).toBool(), false);
}

// True means that the window reported exactly one successful end within ten seconds and the
// requests after it have drained. The caller is then signed in and has to log out.
bool tst_LoginWindow::loginThroughPage(const QString& account, const QString& password, bool remember)
{
    QSignalSpy closed(m_window.get(), &LoginWindow::sendClosed);
    // Takes the main object's part for the length of this call: the finished sign-in is passed to
    // the window, which then reports its end.
    QMetaObject::Connection finished = connect(SdkManager::getInstance(), &SdkManager::sendThirdLoginFinished,
                                               m_window.get(), &LoginWindow::onLoginFinished);
    accountEdit()->setText(account);
    pwdEdit()->setText(password);
    rememberBox()->setChecked(remember);
    clickLogin();
    // wait() counts signals emitted after it has begun, so this relies on the answer arriving
    // through the event loop and not inside the click.
    const bool done = closed.wait(10000) && closed.count() == 1 && closed.at(0).at(0).toBool();
    // Left connected, the window would get the signal twice at the next call and report a second
    // end.
    disconnect(finished);
    return done && ModelSession::drain();
}

void tst_LoginWindow::signInLocksTheFormUntilAnswered_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("signsIn");
    QTest::addColumn<QString>("pwdHint");
    QTest::newRow("signed in") << QString::fromLatin1(ModelSession::kDemoPassword) << true << QString();
    QTest::newRow("refused") << QStringLiteral("wrong_pwd1") << false
                             << QStringLiteral("The password you entered is incorrect, please re-enter");
}

// A slow answer: the button says the sign-in works and the form is locked
// until the answer, and pressing again sends nothing more.
void tst_LoginWindow::signInLocksTheFormUntilAnswered()
{
    QFETCH(QString, password);
    QFETCH(bool, signsIn);
    QSignalSpy closed(m_window.get(), &LoginWindow::sendClosed);
    const QMetaObject::Connection finished = connect(SdkManager::getInstance(), &SdkManager::sendThirdLoginFinished,
                                                     m_window.get(), &LoginWindow::onLoginFinished);
    const size_t before = simcloud_requests("ZJ_LoginByMobile").size();
    // The answer is held back for 1.5 s, long enough to look at the locked form.
    simcloud_delay_next("ZJ_LoginByMobile", 1500);
    accountEdit()->setText(QString::fromLatin1(ModelSession::kDemoMobile));
    pwdEdit()->setText(password);
    auto* button = page()->findChild<BasicPushButton*>("LoginBtn");
    // Lists what must be locked; a control added to the form later is covered only if its name is
    // added here.
    const QStringList formParts {"AccountEdit", "PwdEdit", "RememberBox", "ForgetBtn", "RegisterBtn", "LoginBtn"};
    clickLogin();
    QVERIFY(page()->isWaiting());
    QCOMPARE(button->text(), QStringLiteral("Logging in..."));
    for (const QString& name : formParts)
        QVERIFY2(!page()->findChild<QWidget*>(name)->isEnabled(), qPrintable(name));
    // Does nothing on a disabled button, so the direct call of the slot below it is what tests the
    // page's own guard.
    clickLogin();
    page()->onLoginBtnClicked();
    // Leaves the event loop running until the held answer arrives.
    QTRY_VERIFY_WITH_TIMEOUT(!page()->isWaiting(), 10000);
    disconnect(finished);
    QVERIFY(ModelSession::drain());
    // One request for three attempts.
    QCOMPARE(simcloud_requests("ZJ_LoginByMobile").size(), before + 1);
    // A refused sign-in leaves the window open, so that the user can try again.
    QCOMPARE(closed.count(), signsIn ? 1 : 0);
    QTEST(pwdHint(), "pwdHint");
    QCOMPARE(button->text(), QStringLiteral("Log In"));
    for (const QString& name : formParts)
        QVERIFY2(page()->findChild<QWidget*>(name)->isEnabled(), qPrintable(name));
}

// A sign-in the cloud never answers ends as failed: the form is not kept
// locked.
void tst_LoginWindow::unansweredSignInGivesUp()
{
    // Failed checks return early, and the time-out is shared by the whole program; the destructor
    // puts the default back on each way out.
    struct Restore
    {
        ~Restore() { SdkManager::setAccountAnswerTimeout(); }
    } restore;
    // Shortened to 300 ms so the test need not sit out the normal time; the 5 s allowed below
    // leaves slack for a slow machine.
    SdkManager::setAccountAnswerTimeout(300);
    simcloud_drop_next("ZJ_LoginByMobile");
    accountEdit()->setText(QString::fromLatin1(ModelSession::kDemoMobile));
    pwdEdit()->setText(QString::fromLatin1(ModelSession::kDemoPassword));
    clickLogin();
    QVERIFY(page()->isWaiting());
    QTRY_VERIFY_WITH_TIMEOUT(!page()->isWaiting(), 5000);
    QVERIFY(page()->findChild<BasicPushButton*>("LoginBtn")->isEnabled());
    QCOMPARE(shownToasts(), QStringList {QStringLiteral("Login failed")});
}

void tst_LoginWindow::rememberAndForgetRoundTrip()
{
    const QString account = QString::fromLatin1(ModelSession::kDemoMobile);
    const QString password = QString::fromLatin1(ModelSession::kDemoPassword);
    const QString iniPath = m_session->home().configPath() + QStringLiteral("/system/config.ini");

    QVERIFY(loginThroughPage(account, password, true));
    // Opened after the sign-in, so it reads what was written to disk and not what the program
    // holds in memory.
    QSettings ini(iniPath, QSettings::IniFormat);
    QCOMPARE(ini.value("NativeFormat/UserAccount").toString(), account);
    const QString sealed = ini.value("NativeFormat/UserPwd").toString();
    QVERIFY(!sealed.isEmpty());
    // The file must not contain the password as typed; the next check shows that the program can
    // still get it back.
    QVERIFY(!sealed.contains(password));
    QCOMPARE(ConfigManager::getInstance()->getUserPwd(), password);
    SdkManager::getInstance()->logout();

    // A new window stands for a restart of the login: it has nothing but the stored settings to
    // fill itself from.
    newWindow();
    QCOMPARE(accountEdit()->text(), account);
    QCOMPARE(pwdEdit()->text(), password);
    QVERIFY(rememberBox()->isChecked());

    // Unticked: the stored secret goes, and the next window has no password.
    QVERIFY(loginThroughPage(account, password, false));
    // This object was opened before the second sign-in, and sync() takes in what has been written
    // to the file since.
    ini.sync();
    QCOMPARE(ConfigManager::getInstance()->getUserPwd(), QString());
    // Compares with the value stored earlier, so an old secret left in place is caught.
    QVERIFY(ini.value("NativeFormat/UserPwd").toString() != sealed);
    QCOMPARE(ConfigManager::getInstance()->getPwdState(), false);
    SdkManager::getInstance()->logout();

    newWindow();
    // Unticking forgets the password but not the account.
    QCOMPARE(accountEdit()->text(), account);
    QCOMPARE(pwdEdit()->text(), QString());
    QVERIFY(!rememberBox()->isChecked());
}

// The settings file holds the remembered password: it, the account's data
// files and their folders can be read by the user alone, also after a save.
// Unticked on a full disk (here the file-size limit): the password stays in
// the file for now, and the login page says it is still stored, until the
// forgetting is written; then the file holds no password and the page says
// nothing.
void tst_LoginWindow::forgettingRefusedByTheDiskIsSaidUntilWritten()
{
    const QString account = QString::fromLatin1(ModelSession::kDemoMobile);
    const QString password = QString::fromLatin1(ModelSession::kDemoPassword);
    const QString iniPath = m_session->home().configPath() + QStringLiteral("/system/config.ini");
    // Looked up by the same context and key as the page's text, so the comparison holds with or
    // without a catalogue.
    const QString stillStored = QCoreApplication::translate("AccountLoginWidget",
                                                            "validate_text_forgotten_password_still_stored");
    QVERIFY(loginThroughPage(account, password, true));
    SdkManager::getInstance()->logout();
    QVERIFY(ModelSession::drain());

    newWindow();
    // The message must be absent at first, or finding it later would prove nothing.
    QCOMPARE(pwdHint(), QString());
    rememberBox()->setChecked(false);
    {
        // Bound to the braces: the limit ends with them, and the windows and saves after them work
        // with a normal disk again.
        FileSizeLimit full(10);
        // Confirms that the limit took hold; otherwise the save would succeed and the failure
        // would never be tried.
        QVERIFY(full.active());
        // Called directly to run just the step that stores the tick after a sign-in, without the
        // cloud.
        page()->onLoginFinished();
    }
    // The refused save left the old content, password included, in the file.
    QVERIFY(!QSettings(iniPath, QSettings::IniFormat).value("NativeFormat/UserPwd").toString().isEmpty());
    newWindow();
    // The choice held in memory wins over the file: the box is clear and the field empty, although
    // the password is still on disk.
    QVERIFY(!rememberBox()->isChecked());
    QCOMPARE(pwdEdit()->text(), QString());
    QCOMPARE(pwdHint(), stillStored);

    // Writes what the limit had refused, and returns true once nothing is left to save.
    QVERIFY(ConfigManager::getInstance()->retryPendingSaves());
    QSettings ini(iniPath, QSettings::IniFormat);
    QVERIFY(ini.value("NativeFormat/UserPwd").toString().isEmpty());
    QCOMPARE(ini.value("PwdState").toBool(), false);
    newWindow();
    QCOMPARE(pwdHint(), QString());
    QVERIFY(!rememberBox()->isChecked());
}

// The umask of 022 set at the start would give new folders 0777 less 022 = 0755 and new files 0666
// less 022 = 0644, both open to others for reading. Finding 0700 and 0600 therefore shows that the
// program sets the modes itself.
void tst_LoginWindow::rememberedPasswordAndAccountDataAreTheUsersAlone()
{
    const TestHome& home = m_session->home();
    QVERIFY(loginThroughPage(QString::fromLatin1(ModelSession::kDemoMobile),
                             QString::fromLatin1(ModelSession::kDemoPassword), true));
    GroupInfo group;
    group.name = QStringLiteral("Private");
    // This and the next calls make the program write its group, device and settings files, so the
    // modes are those after a save and not just after creation.
    QVERIFY(GroupManager::getInstance()->addGroup(group));
    DeviceManager::getInstance()->saveData();
    ConfigManager* config = ConfigManager::getInstance();
    // A value that differs from the current one, so that there is something to store.
    config->setVideoTourInterval(config->getVideoTourInterval() + 1);
    const QString account = config->getAccountDataPath();
    for (const QString& folder : {home.configPath(), home.configPath() + "/system", home.dataPath(),
                                  home.dataPath() + "/data", account, config->getSdkConfigPath()})
        QVERIFY2(TestHome::mode(folder) == 0700, qPrintable(folder));
    for (const QString& file :
         {home.configPath() + "/system/config.ini", config->getGroupDataPath(), config->getDeviceDataPath()})
        QVERIFY2(TestHome::mode(file) == 0600, qPrintable(file));
    QVERIFY(GroupManager::getInstance()->deleteGroup(group.id));
    SdkManager::getInstance()->logout();
}

// The remembered password is in the field only beside its account: another
// account (or the same number under another area code) never gets it, and
// a password the user typed stays as typed.
void tst_LoginWindow::rememberedPasswordBelongsToItsAccount()
{
    const QString account = QString::fromLatin1(ModelSession::kDemoMobile);
    const QString remembered = QString::fromLatin1(ModelSession::kDemoPassword);
    ConfigManager* config = ConfigManager::getInstance();
    // Stored directly, as an earlier sign-in would have left them; the window built next reads
    // them.
    config->setUserAccount(account);
    config->setUserAreaCode(QStringLiteral("+86"));
    config->setPwdState(true);
    config->setUserPwd(remembered);
    newWindow();
    // Keys have to go to the inner line edit for the page to see an edit made by typing.
    QLineEdit* accountLine = accountEdit()->lineEdit();
    // The steps build on each other: each starts with the account and password the one before
    // left, so they cannot be reordered or run alone.
    const struct
    {
        const char* what;
        std::function<void()> act;
        QString password;
    } steps[] = {
        {"opened", [] {}, remembered},
        {"another account", [&] { accountEdit()->setText(QStringLiteral("13800000002")); }, QString()},
        {"its account again", [&] { accountEdit()->setText(account); }, remembered},
        {"a digit typed", [&] { QTest::keyClick(accountLine, Qt::Key_5); }, QString()},
        {"the digit taken back", [&] { QTest::keyClick(accountLine, Qt::Key_Backspace); }, remembered},
        {"typed by the user",
         [&] {
             // Selected first, so that the typing replaces the remembered password and does not
             // add to it.
             pwdEdit()->lineEdit()->selectAll();
             QTest::keyClicks(pwdEdit()->lineEdit(), QStringLiteral("mine_123"));
             accountEdit()->setText(QStringLiteral("13800000002"));
         },
         QStringLiteral("mine_123")},
        {"emptied, its account again",
         [&] {
             // An empty field no longer counts as typed by the user, so the remembered password
             // may return with its account.
             pwdEdit()->setText(QString());
             accountEdit()->setText(account);
         },
         remembered},
    };
    for (const auto& step : steps) {
        step.act();
        QVERIFY2(pwdEdit()->text() == step.password, step.what);
    }

    // Another area code makes it another account: Log In does not send the
    // remembered password for it.
    const size_t before = simcloud_requests("ZJ_LoginByMobile").size();
    // The number in the field stays the same, so the code alone has to make it a different
    // account. The call returns false if the code is not in the list.
    QVERIFY(accountEdit()->setAreaCodeChoice(QStringLiteral("+44")));
    clickLogin();
    QVERIFY(ModelSession::drain());
    // Nothing was sent, because the remembered password left the field and the form stopped at the
    // empty one.
    QCOMPARE(simcloud_requests("ZJ_LoginByMobile").size(), before);
    QCOMPARE(pwdEdit()->text(), QString());
    QCOMPARE(pwdHint(), QStringLiteral("Please enter password"));
}

void tst_LoginWindow::resetPasswordReplacesTheRememberedOne_data()
{
    QTest::addColumn<QString>("rememberedAccount");
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("shownPwd");
    QTest::addColumn<QString>("storedPwd");
    const QString demo = QString::fromLatin1(ModelSession::kDemoMobile);
    const QString old = QString::fromLatin1(ModelSession::kDemoPassword);
    // The new password takes the old one's place both in the field and in the settings.
    QTest::newRow("its account, remembered") << demo << true << "reset_pwd31"
                                             << "reset_pwd31";
    // Nothing may be shown or kept when the box was not ticked, not even the new password.
    QTest::newRow("its account, not to be remembered") << demo << false << ""
                                                       << "";
    // The stored password belongs to someone else, so it stays in the settings but must not appear
    // beside the account just reset.
    QTest::newRow("another account remembered") << "viewer@wardeye.test" << true << "" << old;
}

// After a reset the account page shows the account just reset, never with
// the password the reset replaced.
void tst_LoginWindow::resetPasswordReplacesTheRememberedOne()
{
    QFETCH(QString, rememberedAccount);
    QFETCH(bool, remember);
    // The demo account's password comes back for the tests after this one.
    struct Restore
    {
        ~Restore()
        {
            QFile::remove(QString::fromStdString(simcloud_state_path()));
            simcloud_load_demo_world();
        }
    } restore;
    const QString demo = QString::fromLatin1(ModelSession::kDemoMobile);
    ConfigManager* config = ConfigManager::getInstance();
    config->setUserAccount(rememberedAccount);
    config->setUserAreaCode(QStringLiteral("+86"));
    config->setPwdState(remember);
    config->setUserPwd(QString::fromLatin1(ModelSession::kDemoPassword));
    // Built after the settings are stored, as the account page takes them in at that point.
    newWindow();

    emit page()->sendRetPwd();
    UserRetrievePwdWidget* retrieve = m_window->retrievePwdPage();
    // Listening before the request goes out, so that a quick answer is not missed.
    QSignalSpy codeDone(SdkManager::getInstance(), &SdkManager::sendRetVerifyCodeFinish);
    ShellTest::setAccount(retrieve, demo);
    emit ShellTest::part<CheckCodeLineEdit>(retrieve, "codeEdit")->sendCodeBtnClicked();
    QVERIFY(codeDone.wait(10000));
    // Taken from simcloud after the answer, when the code it sent is known.
    ShellTest::setField(retrieve, "codeEdit", QString::fromStdString(simcloud_verify_code()));
    ShellTest::setField(retrieve, "pwdEdit", QStringLiteral("reset_pwd31"));
    ShellTest::setField(retrieve, "confirmEdit", QStringLiteral("reset_pwd31"));
    ShellTest::part<QPushButton>(retrieve, "submitButton")->click();

    // The page has to change by itself once the reset is confirmed; the fields are looked at only
    // after that.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentPage(), int(LoginWindow::AccountPage), 10000);
    QCOMPARE(accountEdit()->text(), demo);
    QTEST(pwdEdit()->text(), "shownPwd");
    QTEST(config->getUserPwd(), "storedPwd");
}

void tst_LoginWindow::resetAccountFilledWithoutPassword()
{
    // What the retrieval page leaves after a reset.
    UserManager::getInstance()->setTemporaryAccount(QStringLiteral("13900000042"));
    UserManager::getInstance()->setTemporaryPwd(QString());
    // Something in the field beforehand, so that finding it empty later means it was cleared.
    pwdEdit()->setText(QStringLiteral("typed before"));
    // Going to another page and back makes the account page take over the account left for it.
    emit page()->sendRegister();
    emit m_window->registerPage()->sendAccountLogin();
    QCOMPARE(accountEdit()->text(), QStringLiteral("13900000042"));
    QCOMPARE(pwdEdit()->text(), QString());
}

void tst_LoginWindow::pictureFollowsLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("picture");
    QTest::newRow("simplified Chinese") << 1 << QStringLiteral("login_info");
    QTest::newRow("English") << 2 << QStringLiteral("login_info_en");
    QTest::newRow("traditional Chinese") << 3 << QStringLiteral("login_info_tw");
}

void tst_LoginWindow::pictureFollowsLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, picture);
    // Set before the new window, which picks its picture when it is built.
    ConfigManager::getInstance()->setSystemLanguage(language);
    newWindow();
    const QPixmap shown = m_window->findChild<QLabel*>("LoginPicture")->pixmap(Qt::ReturnByValue);
    QCOMPARE(shown.size(), QSize(618, 657));
    // QPixmap has no equality operator, so the images are compared, which goes pixel by pixel.
    QCOMPARE(shown.toImage(), LoginWindow::framedPicture(picture).toImage());
    for (const QString other : {"login_info", "login_info_en", "login_info_tw"}) {
        // The other two must differ, or a picture that is the same in all languages would pass
        // unnoticed.
        if (other != picture)
            QVERIFY(shown.toImage() != LoginWindow::framedPicture(other).toImage());
    }
}

// In English the chooser starts at +44, and the demo account is a +86
// number: the code chosen at a sign-in comes back with the account, on the
// account page and on the forgotten-password page, and an e-mail sign-in
// leaves it alone.
void tst_LoginWindow::areaCodeComesBackWithTheAccount()
{
    ConfigManager::getInstance()->setSystemLanguage(2);
    newWindow();
    const QString account = QString::fromLatin1(ModelSession::kDemoMobile);
    const QString password = QString::fromLatin1(ModelSession::kDemoPassword);
    QCOMPARE(accountEdit()->areaCodeChoice(), QStringLiteral("+44"));
    QVERIFY(accountEdit()->setAreaCodeChoice(QStringLiteral("+86")));
    // Signed in without remembering: the account and its area code come back all the same, as the
    // tick governs the password alone.
    QVERIFY(loginThroughPage(account, password, false));
    SdkManager::getInstance()->logout();

    newWindow();
    QCOMPARE(accountEdit()->text(), account);
    QCOMPARE(accountEdit()->areaCodeChoice(), QStringLiteral("+86"));
    // The choice reads "+86", while the form put in front of an account is "86-".
    QCOMPARE(accountEdit()->getAreaCode(), QStringLiteral("86-"));
    auto* retrieveAccount = m_window->retrievePwdPage()->findChild<AccountLineEditFrame*>("accountEdit");
    // Set to the wrong code on purpose, so that the +86 seen after the page change must have been
    // put there by it.
    retrieveAccount->setAreaCodeChoice(QStringLiteral("+44"));
    emit page()->sendRetPwd();
    QCOMPARE(retrieveAccount->areaCodeChoice(), QStringLiteral("+86"));
    emit m_window->retrievePwdPage()->sendAccountLogin();
    QCOMPARE(accountEdit()->areaCodeChoice(), QStringLiteral("+86"));

    // The restored code signs in at the first try.
    QVERIFY(loginThroughPage(account, password, false));
    // The user id shows that the restored code led to the demo user and not merely to some
    // successful answer.
    QCOMPARE(UserManager::getInstance()->getUserId(), QString::fromLatin1(ModelSession::kDemoUserId));
    SdkManager::getInstance()->logout();

    // An e-mail address has no area code: the stored one stays.
    newWindow();
    QVERIFY(loginThroughPage(QStringLiteral("viewer@wardeye.test"), password, false));
    SdkManager::getInstance()->logout();
    newWindow();
    QCOMPARE(accountEdit()->text(), QStringLiteral("viewer@wardeye.test"));
    // Had the e-mail sign-in stored a code of its own, the chooser would not be back at +86.
    QCOMPARE(accountEdit()->areaCodeChoice(), QStringLiteral("+86"));
}

// The retrieval page hands its account to the account page with the code
// it was reset under, not with the last sign-in's.
void tst_LoginWindow::resetKeepsItsAreaCode()
{
    ConfigManager::getInstance()->setSystemLanguage(2);
    // Stands for the last sign-in's code; the reset below uses another, so the two can be told
    // apart.
    ConfigManager::getInstance()->setUserAreaCode(QStringLiteral("+86"));
    newWindow();
    emit page()->sendRetPwd();
    UserRetrievePwdWidget* retrieve = m_window->retrievePwdPage();
    auto* retrieveAccount = retrieve->findChild<AccountLineEditFrame*>("accountEdit");
    retrieveAccount->setText(QStringLiteral("7700900123"));
    QVERIFY(retrieveAccount->setAreaCodeChoice(QStringLiteral("+44")));
    // Called in place of a real reset, since only the hand-over of the account is of interest
    // here.
    retrieve->onRetFinish();
    QCOMPARE(m_window->currentPage(), int(LoginWindow::AccountPage));
    QCOMPARE(accountEdit()->text(), QStringLiteral("7700900123"));
    QCOMPARE(accountEdit()->areaCodeChoice(), QStringLiteral("+44"));
}

// The red hints under the fields hold a line of their 12 px text whole,
// descenders and all.
void tst_LoginWindow::hintsShowWholeLines()
{
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QList<QLabel*> hints {page()->findChild<QLabel*>("AccountError"), page()->findChild<QLabel*>("PwdError")};
    for (QWidget* form :
         {static_cast<QWidget*>(m_window->registerPage()), static_cast<QWidget*>(m_window->retrievePwdPage())}) {
        for (QLabel* label : form->findChildren<QLabel*>()) {
            // Picks the hints by the end of their object name, so a new one is covered without a
            // change to this loop, but the count below has to follow.
            if (label->objectName().endsWith(QLatin1String("Hint")))
                hints << label;
        }
    }
    // Two on the account page, three on the registration page and four on the retrieval page. A
    // renamed label would otherwise drop out of the test without a sound.
    QCOMPARE(hints.size(), 2 + 3 + 4);
    for (QLabel* hint : qAsConst(hints)) {
        hint->setText(QStringLiteral("gjpqy"));
        // Labels on pages not yet shown have no style sheet font until they are polished, and the
        // size read next would be the default.
        hint->ensurePolished();
        QCOMPARE(hint->font().pixelSize(), 12);
        QCOMPARE(hint->height(), 16);
        const QFontMetrics metrics(hint->font());
        // contentsRect() leaves out margins and frame, so this is the height the text really gets.
        QVERIFY2(hint->contentsRect().height() >= metrics.height(), qPrintable(hint->objectName()));
    }
}

// Each page fits the room beside the picture: its fields (and their
// underlines) begin right of the picture and end inside the window.
void tst_LoginWindow::fieldsStayBesideThePicture()
{
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QRect picture = m_window->findChild<QLabel*>("LoginPicture")->geometry();
    auto* stack = m_window->findChild<QStackedWidget*>("PageStack");
    // Every page, shown or not, fits: the stack is as wide as its widest.
    for (int i = 0; i < stack->count(); ++i)
        QVERIFY2(stack->widget(i)->minimumSizeHint().width() <= stack->width(),
                 stack->widget(i)->metaObject()->className());
    // Mapped to the window, because the stack's own position counts from its parent.
    QVERIFY(stack->mapTo(m_window.get(), QPoint(0, 0)).x() > picture.right());
    // The first entry does nothing, as the account page is already open.
    const std::function<void()> show[] = {
        [] {},
        [this] { emit page()->sendRegister(); },
        [this] { emit page()->sendRetPwd(); },
    };
    for (const auto& showPage : show) {
        showPage();
        // Lets the layout of the page just shown run before its fields are measured.
        QApplication::processEvents();
        const QList<LineEditFrame*> fields = stack->currentWidget()->findChildren<LineEditFrame*>();
        // Keeps the loop below from passing on an empty list.
        QVERIFY(fields.size() >= 2);
        for (LineEditFrame* field : fields) {
            // Fields sit at different depths in the pages, so each is brought into window
            // coordinates before it is compared with the picture and the window's width.
            const QRect place(field->mapTo(m_window.get(), QPoint(0, 0)), field->size());
            QVERIFY2(place.left() > picture.right() + 20, qPrintable(field->objectName()));
            QVERIFY2(place.right() < m_window->width() - 20, qPrintable(field->objectName()));
        }
        // At its full size the window holds each page whole, its way back
        // to Log In too: the pages scroll only on a screen less tall than
        // the window.
        auto* scroll = m_window->findChild<QScrollArea*>("PageScroll");
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
        // A page without such a link gives null and skips this part.
        if (auto* link = stack->currentWidget()->findChild<QWidget*>("loginLink")) {
            // Measured in the viewport, whose rectangle is what can be seen without scrolling.
            const QRect place(link->mapTo(scroll->viewport(), QPoint(0, 0)), link->size());
            QVERIFY2(scroll->viewport()->rect().contains(place),
                     qPrintable(QStringLiteral("%1 below %2").arg(place.bottom()).arg(scroll->viewport()->height())));
        }
    }
}

WARDEYE_SHELL_TEST_MAIN(tst_LoginWindow)
#include "tst_loginwindow.moc"
