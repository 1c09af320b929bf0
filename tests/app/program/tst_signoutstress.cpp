// The program signed in and out twenty times in a row, as MainObject does it,
// while the live page's 25 cards open their streams and the library's answers
// are still on their way: a plain grid, a running video tour, and a voice call
// in conversation. Each round must end at the login window with every stream
// closed; ASan watches the rest.
#include "../shell/ShellTest.h"
#include "../pages/live/LiveTestSupport.h"
#include "MediaTestSupport.h"

#include "AccountLineEditFrame.h"
#include "AccountLoginWidget.h"
#include "Application.h"
#include "BasicPushButton.h"
#include "LoginWindow.h"
#include "MainObject.h"
#include "MainWindow.h"
#include "MenuButton.h"
#include "PwdLineEditFrame.h"
#include "ReviewWindow.h"
#include "VideoTourManager.h"
#include "VoiceCallItemWidget.h"
#include "VoiceCallPopup.h"
#include "simcloud_media_control.h"

#include <memory>

namespace {

constexpr const char* kDoorbell = "WDP0000007";

enum class Extra { None, Tour, Call };

} // namespace

Q_DECLARE_METATYPE(Extra)

class tst_SignOutStress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void signOutWhilePlaying_data();
    void signOutWhilePlaying();

private:
    // Signs in through the login window; the main window, built, or null.
    MainWindow* signIn(MainObject& object);

    PulseServer m_pulse;
    std::unique_ptr<ModelSession> m_session;
};

void tst_SignOutStress::initTestCase()
{
    // The sound plugin connects on first use: the server comes first.
    QVERIFY(m_pulse.start());
    // The rounds look at no picture's moment: the cameras' pictures are coded
    // once into loops, so that coding them takes no processor from the rounds.
    simcloud_media_set_looped_live_pictures(true);
    m_session = std::make_unique<ModelSession>();
    Application::registerPages();
    ConfigManager::getInstance()->setReviewSplitScreenMode(SplitScreen_25);
}

void tst_SignOutStress::cleanupTestCase()
{
    MainWindow::registerPage(MainWindow::LivePage, {});
    m_session.reset();
    m_pulse.stop();
}

MainWindow* tst_SignOutStress::signIn(MainObject& object)
{
    LoginWindow* login = object.loginWindow();
    if (!login || !login->isVisible())
        return nullptr;
    AccountLoginWidget* page = login->accountPage();
    auto* account = page->findChild<AccountLineEditFrame*>(QStringLiteral("AccountEdit"));
    account->areaCodeButton()->setStrData(QStringLiteral("+86"));
    account->setText(QString::fromLatin1(ModelSession::kDemoMobile));
    page->findChild<PwdLineEditFrame*>(QStringLiteral("PwdEdit"))
        ->setText(QString::fromLatin1(ModelSession::kDemoPassword));
    page->findChild<BasicPushButton*>(QStringLiteral("LoginBtn"))->click();
    if (!QTest::qWaitFor([&object] { return object.mainWindow() && object.mainWindow()->isBuilt(); }, 15000))
        return nullptr;
    if (!QTest::qWaitFor([] { return DeviceManager::getInstance()->getDeviceInfoList().size() >= 25; }, 15000))
        return nullptr;
    return object.mainWindow();
}

void tst_SignOutStress::signOutWhilePlaying_data()
{
    QTest::addColumn<Extra>("extra");
    QTest::addColumn<int>("rounds");
    QTest::newRow("25 cards") << Extra::None << 20;
    QTest::newRow("25 cards and a video tour") << Extra::Tour << 5;
    QTest::newRow("25 cards and a voice call") << Extra::Call << 5;
}

void tst_SignOutStress::signOutWhilePlaying()
{
    QFETCH(Extra, extra);
    QFETCH(int, rounds);
    MainObject object;
    VideoTourManager* tour = VideoTourManager::getInstance();
    for (int round = 0; round < rounds; ++round) {
        QPointer<MainWindow> main = signIn(object);
        QVERIFY2(main, qPrintable(QStringLiteral("round %1: not signed in").arg(round)));
        auto* live = qobject_cast<ReviewWindow*>(main->page(MainWindow::LivePage));
        QVERIFY(live);
        ReviewPlayView* grid = live->playView();
        grid->onSplitModeChange(SplitScreen_25, -1);
        const QList<ReviewPlayCardWidget*> cards = grid->getCardList();
        QCOMPARE(cards.size(), 25);
        const QList<DeviceInfo*> devices = DeviceManager::getInstance()->getDeviceInfoList();
        // Offline and sleeping devices are refused or masked: that is fine.
        for (int i = 0; i < cards.size(); ++i)
            cards.at(i)->setPlayDevice(devices.at(i)->getDeviceId());

        QPointer<VoiceCallPopup> popup;
        if (extra == Extra::Tour) {
            tour->setPlayDeviceList(Demo::onlineCameras().mid(0, 5));
            tour->setPlayCardList(QList<int> {0, 1});
            tour->setTourInterval(1);
            tour->startTour();
            tour->onTourTimeout();
            QVERIFY(tour->getTourState());
        } else if (extra == Extra::Call) {
            // Beside the main window, as the window routes device calls.
            popup = new VoiceCallPopup(main);
            popup->setFixedWidth(418);
            popup->hide();
            connect(main, &MainWindow::sendVoiceCall, popup, [popup](const QString& deviceId) {
                popup->addVoiceCall(deviceId);
                popup->updatePos();
            });
            main->onPopupTimeout();
            QVERIFY(simcloud_fire_event(kDoorbell, 100100));
            QTRY_VERIFY_WITH_TIMEOUT(popup->callItem(QString::fromLatin1(kDoorbell)), 10000);
            popup->callItem(QString::fromLatin1(kDoorbell))->onAcceptBtnClicked();
            QCOMPARE(popup->currentCall(), QString::fromLatin1(kDoorbell));
        }

        // From at once (opens still unanswered) to a few pictures in: varies
        // where the logout lands; checks nothing itself.
        QTest::qWait((round * 97) % 700);
        main->logout();
        QVERIFY(object.loginWindow());
        QVERIFY(object.loginWindow()->isVisible());
        QVERIFY(!object.mainWindow());
        QVERIFY(!UserManager::getInstance()->isLogin());
        QTRY_VERIFY_WITH_TIMEOUT(!main, 10000);
        QVERIFY(!popup);
        QVERIFY(!tour->getTourState());
        QVERIFY(DeviceManager::getInstance()->getDeviceInfoList().isEmpty());
        QVERIFY(ModelSession::drain());
        QTRY_COMPARE_WITH_TIMEOUT(simcloud_media_open_streams(), 0, 10000);
        dropToasts();
    }
    tour->setPlayDeviceList({});
    QVERIFY(ModelSession::drain());
    simcloud_reset();
}

WARDEYE_SHELL_TEST_MAIN(tst_SignOutStress)
#include "tst_signoutstress.moc"
