#include "ShellTest.h"

#include "BaseContentWindow.h"
#include "ConfigManager.h"
#include "GlobalMessage.h"
#include "IconButton.h"
#include "MainWindow.h"
#include "TitleButton.h"

#include <QSettings>
#include <QStackedWidget>

#include <memory>

namespace {

// A page that counts how often the main window enters and leaves it.
class ProbePage : public BaseContentWindow
{
public:
    void onEnter() override { ++entered; }
    void onLeave() override { ++left; }
    int entered = 0;
    int left = 0;
};

win::DeviceEventInfo eventOf(int type)
{
    win::DeviceEventInfo info;
    info.eventType = type;
    info.eventId = "e-1";
    info.time = "2026-12-12 10:00:00";
    return info;
}

} // namespace

// The main window's page protocol, its notice routing and its close.
class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void pagesWithoutFactoryHaveNoButton();
    void pageSwitchEntersAndLeaves();
    void noticeRouting_data();
    void noticeRouting();
    void badgeCountsAndClearsOnMessagePage();
    void openingANoticeShowsMessagePage();
    void closeStoresGeometry_data();
    void closeStoresGeometry();
    void exitQuestion_data();
    void exitQuestion();

private:
    ProbePage* probe(int id) const { return static_cast<ProbePage*>(m_window->page(id)); }

    std::unique_ptr<ModelSession> m_session;
    std::unique_ptr<MainWindow> m_window;
};

void tst_MainWindow::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    // Live view, messages and system; playback and transcoding do not exist.
    for (int id : {MainWindow::LivePage, MainWindow::MessagePage, MainWindow::SystemPage})
        MainWindow::registerPage(id, [] { return new ProbePage(); });
}

void tst_MainWindow::cleanupTestCase()
{
    for (int id = 0; id < MainWindow::PageCount; ++id)
        MainWindow::registerPage(id, nullptr);
    m_session.reset();
}

void tst_MainWindow::init()
{
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QTRY_VERIFY(m_window->isBuilt());
}

void tst_MainWindow::cleanup()
{
    m_window.reset();
    dropToasts();
    QFile::remove(m_session->home().configPath() + QStringLiteral("/system/config.ini"));
}

void tst_MainWindow::pagesWithoutFactoryHaveNoButton()
{
    for (int id : {0, 2, 4}) {
        QVERIFY(m_window->pageButton(id));
        QVERIFY(m_window->page(id));
    }
    for (int id : {1, 3}) {
        QVERIFY(!m_window->pageButton(id));
        QVERIFY(!m_window->page(id));
    }
    QCOMPARE(m_window->currentPage(), 0);
    QVERIFY(m_window->pageButton(0)->isChecked());
    // The first page is on display from the start: not entered again.
    QCOMPARE(probe(0)->entered, 0);
    QCOMPARE(m_window->findChildren<TitleButton*>().size(), 3);
}

void tst_MainWindow::pageSwitchEntersAndLeaves()
{
    m_window->pageButton(4)->click();
    QCOMPARE(m_window->currentPage(), 4);
    QCOMPARE(probe(0)->left, 1);
    QCOMPARE(probe(4)->entered, 1);
    QCOMPARE(m_window->findChild<QStackedWidget*>("PageStack")->currentWidget(), m_window->page(4));

    // The page shown, a page that does not exist and an unknown id change
    // nothing.
    m_window->pageButton(4)->click();
    m_window->onTitleBtnClicked(1);
    m_window->onTitleBtnClicked(7);
    QCOMPARE(m_window->currentPage(), 4);
    QCOMPARE(probe(4)->entered, 1);
    QCOMPARE(probe(4)->left, 0);
    QVERIFY(m_window->pageButton(4)->isChecked());

    m_window->onTitleBtnClicked(2);
    QCOMPARE(probe(4)->left, 1);
    QCOMPARE(probe(2)->entered, 1);
    QVERIFY(m_window->pageButton(2)->isChecked());
    QVERIFY(!m_window->pageButton(4)->isChecked());
}

void tst_MainWindow::noticeRouting_data()
{
    QTest::addColumn<bool>("afterEmbargo");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<bool>("hoverTips");
    QTest::addColumn<int>("eventType");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("popups");
    QTest::addColumn<int>("badge");
    QTest::addColumn<int>("calls");
    QTest::newRow("start-up, sound on") << false << true << true << 100000 << 1 << 0 << 0 << 0;
    QTest::newRow("start-up, call, sound off") << false << false << false << 103401 << 0 << 0 << 0 << 0;
    QTest::newRow("pop-up, silent") << true << false << true << 100001 << 0 << 1 << 0 << 0;
    QTest::newRow("badge") << true << true << false << 100000 << 1 << 0 << 1 << 0;
    QTest::newRow("call to badge") << true << true << false << 103401 << 1 << 0 << 1 << 1;
    QTest::newRow("call to pop-up") << true << true << true << 100100 << 1 << 1 << 0 << 1;
    QTest::newRow("door call") << true << false << true << 103700 << 0 << 1 << 0 << 1;
}

void tst_MainWindow::noticeRouting()
{
    QFETCH(bool, afterEmbargo);
    QFETCH(bool, sound);
    QFETCH(bool, hoverTips);
    QFETCH(int, eventType);
    ConfigManager::getInstance()->setTipsSoundState(sound);
    ConfigManager::getInstance()->setHoverTipsState(hoverTips);
    QVERIFY(!m_window->isPopupAllowed());
    if (afterEmbargo)
        m_window->onPopupTimeout();

    QSignalSpy beeps(m_window.get(), &MainWindow::sendBeep);
    QSignalSpy popups(m_window.get(), &MainWindow::sendEventPopup);
    QSignalSpy calls(m_window.get(), &MainWindow::sendVoiceCall);
    m_window->onDeviceEventNotice(QStringLiteral("CT7300000001"), eventOf(eventType));
    QTEST(int(beeps.count()), "beeps");
    QTEST(int(popups.count()), "popups");
    QTEST(m_window->pageButton(MainWindow::MessagePage)->getNoticeNum(), "badge");
    QTEST(int(calls.count()), "calls");
    if (!popups.isEmpty()) {
        QCOMPARE(popups.at(0).at(0).toString(), QStringLiteral("CT7300000001"));
        QCOMPARE(popups.at(0).at(1).value<win::DeviceEventInfo>().eventType, eventType);
    }
    if (!calls.isEmpty())
        QCOMPARE(calls.at(0).at(0).toString(), QStringLiteral("CT7300000001"));
}

void tst_MainWindow::badgeCountsAndClearsOnMessagePage()
{
    ConfigManager::getInstance()->setHoverTipsState(false);
    m_window->onPopupTimeout();
    TitleButton* message = m_window->pageButton(MainWindow::MessagePage);
    for (int i = 0; i < 3; ++i)
        m_window->onDeviceEventNotice(QStringLiteral("CT7300000001"), eventOf(100000));
    QCOMPARE(message->getNoticeNum(), 3);
    message->click();
    QCOMPARE(message->getNoticeNum(), 0);
    // Nothing is counted while the message page is on display.
    m_window->onDeviceEventNotice(QStringLiteral("CT7300000001"), eventOf(100000));
    QCOMPARE(message->getNoticeNum(), 0);
}

void tst_MainWindow::openingANoticeShowsMessagePage()
{
    m_window->onShowAlarmEventByNotice();
    QCOMPARE(m_window->currentPage(), int(MainWindow::MessagePage));
    QCOMPARE(probe(2)->entered, 1);
    // Already there: the page refreshes.
    m_window->onShowAlarmEventByNotice();
    QCOMPARE(probe(2)->entered, 2);
}

void tst_MainWindow::closeStoresGeometry_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("normal") << false;
    QTest::newRow("maximised") << true;
}

void tst_MainWindow::closeStoresGeometry()
{
    QFETCH(bool, maximised);
    ConfigManager* config = ConfigManager::getInstance();
    const QRect older(10, 20, 1450, 850);
    config->setWindowRect(older);
    const QRect normal(40, 30, 1420, 820);
    m_window->setGeometry(normal);
    if (maximised) {
        m_window->showMaximized();
        QTRY_VERIFY(m_window->isMaximized());
    }
    QSignalSpy quit(m_window.get(), &MainWindow::sendQuit);
    QVERIFY(m_window->close());
    QCOMPARE(quit.count(), 1);
    QCOMPARE(config->getWindowType(), maximised ? WindowType_Maximized : WindowType_Normal);
    QCOMPARE(config->getWindowRect(), maximised ? older : normal);
}

void tst_MainWindow::exitQuestion_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("veto");
    QTest::addColumn<bool>("closed");
    QTest::newRow("declined") << false << false << false;
    QTest::newRow("confirmed") << true << false << true;
    QTest::newRow("confirmed, vetoed") << true << true << false;
}

void tst_MainWindow::exitQuestion()
{
    QFETCH(bool, confirm);
    QFETCH(bool, veto);
    QFETCH(bool, closed);
    QMetaObject::Connection vetoing;
    if (veto)
        vetoing = connect(GlobalMessage::getInstance(), &GlobalMessage::sendSystemQuit, this,
                          [](int& result) { result = 1; });
    QSignalSpy quit(m_window.get(), &MainWindow::sendQuit);
    ModalAnswer answer(confirm);
    m_window->onCloseBtnClicked();
    disconnect(vetoing);
    QCOMPARE(answer.answered(), 1);
    QCOMPARE(m_window->isVisible(), !closed);
    QCOMPARE(quit.count(), closed ? 1 : 0);
    // Only a close stores the geometry.
    QSettings ini(m_session->home().configPath() + QStringLiteral("/system/config.ini"), QSettings::IniFormat);
    QCOMPARE(ini.contains(QStringLiteral("WindowType")), closed);
}

WARDEYE_SHELL_TEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
