/*
 * Exercises a MainWindow filled with counting probe pages: page switches, the routing of device
 * notices, the full-window display, toasts, the title bar's layout and what a close stores. Page
 * factories are registered on the class, not on a window, so init registers three of them before
 * it builds the window, and tests needing another set register it and build their own. Events
 * enter through the window's slots or through singletons such as SdkManager and GlobalMessage,
 * which outlive each window. Notices reach a pop-up, the badge or a call only after onPopupTimeout
 * has ended the start-up embargo. Toasts and stored settings would carry over too, so cleanup
 * drops both.
 */
#include "ShellTest.h"

#include "BaseContentWindow.h"
#include "ConfigManager.h"
#include "GlobalMessage.h"
#include "IconButton.h"
#include "MainFullWidget.h"
#include "MainWindow.h"
#include "MediaVideoDownloadManager.h"
#include "NotificationMessagePopup.h"
#include "RecordPlayVideoManager.h"
#include "TitleButton.h"
#include "TransCodeManager.h"
#include "VoiceCallPopup.h"

#include <QGridLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QPointer>
#include <QSettings>
#include <QStackedWidget>

#include <memory>

namespace {

// A page that counts how often the main window enters and leaves it.
class ProbePage : public BaseContentWindow
{
public:
    explicit ProbePage(QWidget* parent = nullptr) : BaseContentWindow(parent) {}
    void onEnter() override { ++entered; }
    void onLeave() override { ++left; }
    int entered = 0;
    int left = 0;
};

// Id and time are the same for each event made here, so tests tell events apart by type or by the
// device id passed beside them.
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
    void laterPagesBuiltAfterFirstPaintOrOnDemand();
    void noticeRouting_data();
    void noticeRouting();
    void badgeCountsAndClearsOnMessagePage();
    void openingANoticeShowsMessagePage();
    void popupsShowNoticesAndCalls();
    void popupsKeepToTheRight();
    void viewingFromThePopup_data();
    void viewingFromThePopup();
    void fullWindowAndEscapeBack_data();
    void fullWindowAndEscapeBack();
    void fullWindowTakesOneAtATime();
    void hostedWidgetDeletedGivesPagesBack();
    void timelineRefreshStartsAfterThreeSeconds();
    void jobFinishToasts_data();
    void jobFinishToasts();
    void lostCloudToastedOncePerDrop();
    void aPulledCableIsToastedEveryTime();
    void closeStoresGeometry_data();
    void closeStoresGeometry();
    void exitQuestion_data();
    void exitQuestion();
    void titleBarFitsSideBySide_data();
    void titleBarFitsSideBySide();
    void fullWindowGoesFullScreen_data();
    void fullWindowGoesFullScreen();

private:
    // The cast holds only for ids registered with a ProbePage factory; an id without a page gives
    // null.
    ProbePage* probe(int id) const { return static_cast<ProbePage*>(m_window->page(id)); }
    QWidget* titleBar() const { return m_window->findChild<QWidget*>("TitleWidget"); }
    QWidget* pageStack() const { return m_window->findChild<QWidget*>("PageStack"); }
    // Pages on display, nothing in the host.
    void verifyPagesShown() const;

    std::unique_ptr<ModelSession> m_session;
    // Declared after m_session, so it is destroyed first should both still be alive when the test
    // object goes.
    std::unique_ptr<MainWindow> m_window;
};

void tst_MainWindow::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
}

void tst_MainWindow::cleanupTestCase()
{
    // Registrations outlive the windows, so each id is set back to having no factory.
    for (int id = 0; id < MainWindow::PageCount; ++id)
        MainWindow::registerPage(id, nullptr);
    // Cleared while the session still exists, not after it.
    RecordPlayVideoManager::clear();
    m_session.reset();
}

void tst_MainWindow::init()
{
    // Live view, messages and system; playback and transcoding do not exist.
    for (int id : {MainWindow::LivePage, MainWindow::MessagePage, MainWindow::SystemPage})
        MainWindow::registerPage(id, [](QWidget* parent) { return new ProbePage(parent); });
    // Built once the factories are in place; ids 1 and 3 have none and so get neither button nor
    // page.
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    // The body built after the show appears from the event loop.
    QTRY_VERIFY(m_window->isBuilt() && pageStack()->isVisible());
}

void tst_MainWindow::cleanup()
{
    // The window goes first, so a toast or a setting it leaves up to its destruction is removed by
    // the next two lines.
    m_window.reset();
    dropToasts();
    QFile::remove(m_session->home().configPath() + QStringLiteral("/system/config.ini"));
}

void tst_MainWindow::pagesWithoutFactoryHaveNoButton()
{
    // These are the three ids init registers: live view, messages and system.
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
    // findChildren returns hidden children too, so a count of 3 shows that the other two buttons
    // were not merely hidden.
    QCOMPARE(m_window->findChildren<TitleButton*>().size(), 3);
}

void tst_MainWindow::pageSwitchEntersAndLeaves()
{
    m_window->pageButton(4)->click();
    QCOMPARE(m_window->currentPage(), 4);
    // The counts are exact: one switch leaves the old page once and enters the new one once.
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
    // Clicking a button that is already checked must not uncheck it, or no button would mark the
    // page on display.
    QVERIFY(m_window->pageButton(4)->isChecked());

    m_window->onTitleBtnClicked(2);
    QCOMPARE(probe(4)->left, 1);
    QCOMPARE(probe(2)->entered, 1);
    QVERIFY(m_window->pageButton(2)->isChecked());
    QVERIFY(!m_window->pageButton(4)->isChecked());
}

void tst_MainWindow::laterPagesBuiltAfterFirstPaintOrOnDemand()
{
    // Counts the pages built, by id; the transcoding factory gives none.
    QMap<int, int> built;
    // Replaces the factories from init with ones that count their calls, so a page built twice or
    // too early shows up in the map.
    for (int id : {MainWindow::LivePage, MainWindow::PlaybackPage, MainWindow::MessagePage, MainWindow::SystemPage})
        MainWindow::registerPage(id, [&built, id](QWidget* parent) {
            ++built[id];
            return new ProbePage(parent);
        });
    MainWindow::registerPage(MainWindow::TranscodePage, [&built](QWidget*) {
        ++built[MainWindow::TranscodePage];
        return nullptr;
    });
    // A guard, because a failing QVERIFY returns early. The factories refer to the local map, so
    // they must be replaced before it goes: the guard, declared after the map, runs first, and the
    // window, declared after the guard, is destroyed before either.
    auto restore = qScopeGuard([] {
        for (int id : {MainWindow::LivePage, MainWindow::MessagePage, MainWindow::SystemPage})
            MainWindow::registerPage(id, [](QWidget* parent) { return new ProbePage(parent); });
        for (int id : {MainWindow::PlaybackPage, MainWindow::TranscodePage})
            MainWindow::registerPage(id, nullptr);
    });

    // Left unshown for now, so it cannot paint, and only the page on display is built.
    MainWindow window;
    QTRY_VERIFY(window.isBuilt());
    QCOMPARE(built, (QMap<int, int> {{MainWindow::LivePage, 1}}));
    QCOMPARE(window.currentPage(), int(MainWindow::LivePage));

    // Asked for before the window painted: built then, once.
    QVERIFY(window.page(MainWindow::SystemPage));
    QCOMPARE(window.page(MainWindow::SystemPage), window.page(MainWindow::SystemPage));
    QCOMPARE(built.value(MainWindow::SystemPage), 1);
    QCOMPARE(built.value(MainWindow::PlaybackPage), 0);
    window.pageButton(MainWindow::MessagePage)->click();
    QCOMPARE(window.currentPage(), int(MainWindow::MessagePage));
    // Built by the click itself, the page is still entered, unlike the first page, which is on
    // display from the start.
    QCOMPARE(static_cast<ProbePage*>(window.page(MainWindow::MessagePage))->entered, 1);

    // Once painted, the rest follow from the event loop; the factory that
    // gave nothing leaves no button.
    window.show();
    // Waited for, since the remaining pages are not built inside show() but in later turns of the
    // event loop.
    QTRY_COMPARE(built.value(MainWindow::TranscodePage), 1);
    QTRY_COMPARE(built.value(MainWindow::PlaybackPage), 1);
    QVERIFY(!window.page(MainWindow::TranscodePage));
    QTRY_VERIFY(!window.pageButton(MainWindow::TranscodePage));
    // Each factory ran exactly once. That includes the one that returned null: asking for its page
    // again just above did not call it a second time.
    QCOMPARE(built, (QMap<int, int> {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    // Five factory calls but four pages, as one of them gave nothing.
    QCOMPARE(window.findChildren<ProbePage*>().size(), 4);
}

// The beep follows the sound setting alone, even during start-up. After the embargo each notice
// goes either to the pop-up (hover tips on) or to the badge (off), never to both. Types 103401,
// 100100 and 103700 ring as calls in addition, whatever the hover setting; 100000 and 100001 do
// not. For example, 103401 with sound on and hover tips off gives one beep, no pop-up, a badge of
// 1 and one call.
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
    // A new window starts under the embargo. The rows past it call the timeout slot directly
    // instead of waiting for it.
    QVERIFY(!m_window->isPopupAllowed());
    if (afterEmbargo)
        m_window->onPopupTimeout();

    QSignalSpy beeps(m_window.get(), &MainWindow::sendBeep);
    QSignalSpy popups(m_window.get(), &MainWindow::sendEventPopup);
    QSignalSpy calls(m_window.get(), &MainWindow::sendVoiceCall);
    // Calls the slot itself; popupsShowNoticesAndCalls covers the way in through SdkManager's
    // signal.
    m_window->onDeviceEventNotice(QStringLiteral("CT7300000001"), eventOf(eventType));
    QTEST(int(beeps.count()), "beeps");
    QTEST(int(popups.count()), "popups");
    // The badge can count here because the live page is on display; on the message page it would
    // stay at 0.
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
    // With the embargo over and hover tips off, each notice goes to the badge, so three notices
    // take it from 0 to 3.
    m_window->onPopupTimeout();
    TitleButton* message = m_window->pageButton(MainWindow::MessagePage);
    for (int i = 0; i < 3; ++i)
        m_window->onDeviceEventNotice(QStringLiteral("CT7300000001"), eventOf(100000));
    QCOMPARE(message->getNoticeNum(), 3);
    // One click both opens the message page and clears the count.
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
    // A click on the title button of the page shown does nothing, but opening a notice there calls
    // onEnter again, so the count goes from 1 to 2.
    QCOMPARE(probe(2)->entered, 2);
}

void tst_MainWindow::popupsShowNoticesAndCalls()
{
    ConfigManager::getInstance()->setHoverTipsState(true);
    m_window->onPopupTimeout();
    NotificationMessagePopup* notices = m_window->noticePopup();
    VoiceCallPopup* calls = m_window->voiceCallPopup();
    QVERIFY(notices->isHidden());
    QVERIFY(calls->isHidden());

    // Sent through the singleton, so the window's connection is tested too. The checks follow
    // without an event loop in between, so the pop-up has to show during the emit.
    emit SdkManager::getInstance()->sendDeviceEventNotice(QStringLiteral("CT7300000001"), eventOf(100000));
    QVERIFY(notices->isVisible());
    QCOMPARE(notices->events().size(), 1);
    QCOMPARE(notices->events().at(0).deviceId, QStringLiteral("CT7300000001"));
    QCOMPARE(notices->events().at(0).eventType, 100000);
    QVERIFY(calls->isHidden());

    emit SdkManager::getInstance()->sendDeviceEventNotice(QStringLiteral("CT7300000002"), eventOf(103401));
    // A call is listed as a notice as well: the second event joins the first in the notice pop-up
    // and also rings in the call pop-up, which looks its items up by device id.
    QCOMPARE(notices->events().size(), 2);
    QVERIFY(calls->isVisible());
    QVERIFY(calls->callItem(QStringLiteral("CT7300000002")));
    QVERIFY(!calls->callItem(QStringLiteral("CT7300000001")));
    // Placed at the lower right as soon as the call rings.
    QCOMPARE(calls->pos(), QPoint(m_window->width() - calls->width() - 20, m_window->height() - calls->height() - 60));
}

void tst_MainWindow::popupsKeepToTheRight()
{
    m_window->resize(1600, 1000);
    QCOMPARE(m_window->noticePopup()->width(), 418);
    QCOMPARE(m_window->voiceCallPopup()->width(), 418);
    // Both pop-ups keep 20 px from the right edge. At a width of 1600 the notice pop-up's x is
    // 1600 - 418 - 20 = 1162; after the resize to 1400 it is 962. Its top stays at 100.
    QCOMPARE(m_window->noticePopup()->targetPos(), QPoint(1600 - 418 - 20, 100));

    m_window->resize(1400, 800);
    QCOMPARE(m_window->noticePopup()->maximumHeight(), 536);
    QCOMPARE(m_window->voiceCallPopup()->maximumHeight(), 650);
    QCOMPARE(m_window->noticePopup()->targetPos(), QPoint(1400 - 418 - 20, 100));
    VoiceCallPopup* calls = m_window->voiceCallPopup();
    // The call pop-up is placed from the bottom edge, not the top: at a height of 800 its y is 740
    // less its own height, so it depends on how tall the pop-up is.
    QCOMPARE(calls->pos(), QPoint(1400 - 418 - 20, 800 - calls->height() - 60));
}

void tst_MainWindow::viewingFromThePopup_data()
{
    QTest::addColumn<bool>("messagePage");
    QTest::newRow("message page") << true;
    QTest::newRow("no message page") << false;
}

void tst_MainWindow::viewingFromThePopup()
{
    QFETCH(bool, messagePage);
    if (!messagePage) {
        // The window made by init already has a message page, so a new one is built after the
        // factory is removed. The next init registers the page again.
        MainWindow::registerPage(MainWindow::MessagePage, nullptr);
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QTRY_VERIFY(m_window->isBuilt());
    }
    ConfigManager::getInstance()->setHoverTipsState(true);
    m_window->onPopupTimeout();
    m_window->onDeviceEventNotice(QStringLiteral("CT7300000001"), eventOf(100000));
    // The pop-up's own slot is called, so this covers both its hiding and its request to the
    // window to show the message page.
    m_window->noticePopup()->onShowAlarmEvent();
    QVERIFY(m_window->noticePopup()->isHidden());
    QCOMPARE(m_window->currentPage(), messagePage ? int(MainWindow::MessagePage) : int(MainWindow::LivePage));
    // The page shown is not refreshed in place of a missing message page.
    QCOMPARE(probe(0)->entered, 0);
    QCOMPARE(probe(0)->left, messagePage ? 1 : 0);
}

// A failing QVERIFY returns only from this helper; the calling test runs on, though it is still
// marked as failed.
void tst_MainWindow::verifyPagesShown() const
{
    QVERIFY(m_window->fullHost()->isHidden());
    QVERIFY(!m_window->fullHost()->getWidget());
    QVERIFY(pageStack()->isVisible());
    QVERIFY(titleBar()->isVisible());
}

// The rows differ in what has to be restored: a grid cell, an index in a layout inside the page's
// layout, or a plain geometry with no layout at all.
void tst_MainWindow::fullWindowAndEscapeBack_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("grid cell") << "grid";
    QTest::newRow("nested layout") << "nested";
    QTest::newRow("placed by hand") << "hand";
}

void tst_MainWindow::fullWindowAndEscapeBack()
{
    QFETCH(QString, place);
    QWidget* page = probe(0);
    auto* shown = new QWidget;
    QGridLayout* grid = nullptr;
    QVBoxLayout* inner = nullptr;
    const QRect byHand(30, 40, 200, 100);
    if (place == "grid") {
        grid = new QGridLayout(page);
        // The widget goes in at i = 5, which is row 5 / 3 = 1 and column 5 % 3 = 2, the cell
        // checked further down.
        for (int i = 0; i < 6; ++i)
            grid->addWidget(i == 5 ? shown : new QWidget, i / 3, i % 3);
    } else if (place == "nested") {
        auto* outer = new QHBoxLayout(page);
        outer->addWidget(new QWidget);
        // The page's own layout does not hold the widget directly here; it is at index 1 of 3 in
        // this inner one, so finding its place takes a search through nested layouts.
        inner = new QVBoxLayout;
        outer->addLayout(inner);
        for (QWidget* w : {new QWidget, shown, new QWidget})
            inner->addWidget(w);
    } else {
        shown->setParent(page);
        shown->setGeometry(byHand);
        // A child added to a parent that is already visible stays hidden until shown. In the other
        // two rows the layout shows it, from the event loop, hence the wait below.
        shown->show();
    }
    // Taken before the display begins, so that a placeholder left behind would raise the count at
    // the end.
    const int children = page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size();
    m_window->activateWindow();
    // The window is made active first, since Qt gives keyboard focus and shortcuts to the active
    // window and Escape is sent to it below.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTRY_VERIFY(shown->isVisible());

    emit GlobalMessage::getInstance()->sendFullWidget(shown);
    QCOMPARE(m_window->fullHost()->getWidget(), shown);
    // The widget is really moved under the host, not copied or covered, so giving it back means
    // restoring both its parent and its place.
    QCOMPARE(shown->parentWidget(), m_window->fullHost());
    QVERIFY(shown->isVisible());
    QVERIFY(m_window->fullHost()->isVisible());
    QVERIFY(!pageStack()->isVisible());
    QVERIFY(!titleBar()->isVisible());
    // Something holds its place meanwhile.
    if (grid)
        QVERIFY(grid->itemAtPosition(1, 2)->widget() != shown);
    // Still three entries: the placeholder keeps the index free, so the neighbours do not move up
    // while the widget is away.
    if (inner)
        QCOMPARE(inner->count(), 3);

    // The key goes to the main window, not to the host or the widget shown.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    verifyPagesShown();
    QCOMPARE(shown->parentWidget(), page);
    QVERIFY(shown->isVisible());
    if (grid)
        QCOMPARE(grid->itemAtPosition(1, 2)->widget(), shown);
    else if (inner)
        QCOMPARE(inner->indexOf(shown), 1);
    else
        QCOMPARE(shown->geometry(), byHand);
    // The placeholder went.
    QCOMPARE(page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), children);
    if (inner)
        QCOMPARE(inner->count(), 3);
}

void tst_MainWindow::fullWindowTakesOneAtATime()
{
    auto* layout = new QHBoxLayout(probe(0));
    auto* first = new QWidget;
    auto* second = new QWidget;
    layout->addWidget(first);
    layout->addWidget(second);
    emit GlobalMessage::getInstance()->sendFullWidget(first);
    // Sent while the first widget is still hosted: the first must go back to its place before the
    // second is taken.
    emit GlobalMessage::getInstance()->sendFullWidget(second);
    QCOMPARE(m_window->fullHost()->getWidget(), second);
    // The first is back at index 0, and the count of 2 is made up of it and the placeholder of the
    // second.
    QCOMPARE(layout->indexOf(first), 0);
    QCOMPARE(layout->count(), 2);
    // Leaves by the host's slot instead of Escape, with the same result.
    m_window->fullHost()->onQuit();
    verifyPagesShown();
    QCOMPARE(layout->indexOf(second), 1);
    QCOMPARE(layout->count(), 2);

    // Nothing hosted, or no parent to give it back to: nothing changes.
    QWidget orphan;
    emit GlobalMessage::getInstance()->sendFullWidget(&orphan);
    emit GlobalMessage::getInstance()->sendFullWidget(nullptr);
    verifyPagesShown();
}

void tst_MainWindow::hostedWidgetDeletedGivesPagesBack()
{
    auto* layout = new QHBoxLayout(probe(0));
    // A QPointer, because the test deletes the widget while the host still holds it; the pointer
    // turns null by itself.
    QPointer<QWidget> shown = new QWidget;
    layout->addWidget(new QWidget);
    layout->addWidget(shown);
    emit GlobalMessage::getInstance()->sendFullWidget(shown);
    delete shown;
    // The deletion does not bring the pages back at once, so the change is waited for.
    QTRY_VERIFY(m_window->fullHost()->isHidden());
    verifyPagesShown();
    // Its place closed up.
    QCOMPARE(layout->count(), 1);

    // A later full-window display works as before.
    QWidget* next = layout->itemAt(0)->widget();
    // Hosting another widget shows that the deleted one left no stale state in the host.
    emit GlobalMessage::getInstance()->sendFullWidget(next);
    QCOMPARE(m_window->fullHost()->getWidget(), next);
    m_window->fullHost()->onQuit();
    QCOMPARE(layout->indexOf(next), 0);
    QCOMPARE(layout->count(), 1);
}

void tst_MainWindow::timelineRefreshStartsAfterThreeSeconds()
{
    // An instance left from earlier could have its timer running already, and the check that it is
    // inactive would then fail.
    RecordPlayVideoManager::clear();
    // Takes the first QTimer found among the manager's children; a second timer there could make
    // this test watch the wrong one.
    auto* refresh = RecordPlayVideoManager::getInstance()->findChild<QTimer*>();
    QVERIFY(refresh);
    QVERIFY(!refresh->isActive());
    // Only a start within 6 s is checked, not the exact delay.
    QTRY_VERIFY_WITH_TIMEOUT(refresh->isActive(), 6000);
}

// Each toast carries the info text of its job in brackets, and a failure adds the reason after a
// colon.
void tst_MainWindow::jobFinishToasts_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("toast");
    QTest::newRow("download") << "download"
                              << "Video download complete (CT7300000001 10:00)";
    QTest::newRow("failed download") << "failed download"
                                     << "Video download failed (CT7300000001 10:00): The device is offline";
    QTest::newRow("transcode") << "transcode"
                               << "Video transcoding complete (CT7300000001 10:00)";
}

void tst_MainWindow::jobFinishToasts()
{
    QFETCH(QString, job);
    const QString info = QStringLiteral("CT7300000001 10:00");
    // The finish signals are emitted on the managers themselves, so no real download or
    // transcoding has to run.
    if (job == "download")
        emit MediaVideoDownloadManager::getInstance()->sendDownloadFinished(100, info);
    else if (job == "failed download")
        emit MediaVideoDownloadManager::getInstance()->sendDownloadFailed(100, info,
                                                                          QStringLiteral("The device is offline"));
    else
        emit TransCodeManager::getInstance()->sendTaskFinished(100, info);
    QFETCH(QString, toast);
    // Compares the whole list, so a second toast for the same job would fail too.
    QCOMPARE(shownToasts(), QStringList {toast});
}

void tst_MainWindow::lostCloudToastedOncePerDrop()
{
    const QString abnormal = QStringLiteral("The network is abnormal, please check the network");
    // Reconnects even when a check fails and returns early, so the next test does not start with
    // the cloud dropped.
    const auto connected = qScopeGuard([] {
        simcloud_server_recover();
        ModelSession::drain();
    });
    // Begins from a connected state that has settled, and only then drops the toasts, so those
    // seen later come from the drops below.
    simcloud_server_recover();
    QVERIFY(ModelSession::drain());
    dropToasts();

    // The cloud says so again and again: one toast, and nothing waits on a click.
    for (int i = 0; i < 3; ++i)
        simcloud_server_drop();
    // Drained after all three drops, so the single toast expected next is what remains of three
    // reports.
    QVERIFY(ModelSession::drain());
    QTRY_COMPARE(shownToasts(), QStringList {abnormal});
    QVERIFY(!QApplication::activeModalWidget());

    // Back: nothing to say. A new drop is told again.
    dropToasts();
    simcloud_server_recover();
    QVERIFY(ModelSession::drain());
    // Compared without a retry: an empty list would satisfy a wait at once, so it is the drain
    // before it that lets a late toast show itself.
    QCOMPARE(shownToasts(), QStringList());
    // The recovery in between makes this a new drop, so it gets a toast where a repeat of the old
    // one would not.
    simcloud_server_drop();
    QVERIFY(ModelSession::drain());
    QTRY_COMPARE(shownToasts(), QStringList {abnormal});
}

// A cable pulled out: the connection drops and the client is off the
// network at the same moment. The drop is heard every time, and the return.
void tst_MainWindow::aPulledCableIsToastedEveryTime()
{
    const QString abnormal = QStringLiteral("The network is abnormal, please check the network");
    // Plugs the cable back in whichever round fails, as the tests that follow share the session.
    const auto plugged = qScopeGuard([] {
        simcloud_pull_cable(false);
        ModelSession::drain();
    });
    QVERIFY(ModelSession::drain());
    dropToasts();
    // Repeated because one good round would not show that the return resets the state: each new
    // pull has to give exactly one toast again.
    for (int round = 0; round < 20; ++round) {
        simcloud_pull_cable(true);
        QVERIFY(ModelSession::drain());
        QTRY_COMPARE(shownToasts(), QStringList {abnormal});
        // Emptied before the cable goes back in, so the check after it sees only what the return
        // itself brings, which is nothing.
        dropToasts();
        simcloud_pull_cable(false);
        QVERIFY(ModelSession::drain());
        QCOMPARE(shownToasts(), QStringList());
    }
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
    // A different rectangle is stored first, so a close that writes nothing cannot pass on a value
    // that happens to match.
    const QRect older(10, 20, 1450, 850);
    config->setWindowRect(older);
    const QRect normal(40, 30, 1420, 820);
    m_window->setGeometry(normal);
    if (maximised) {
        // Maximised only after the normal geometry is set, since that earlier geometry is what has
        // to be stored.
        m_window->showMaximized();
        QTRY_VERIFY(m_window->isMaximized());
    }
    QSignalSpy quit(m_window.get(), &MainWindow::sendQuit);
    // close() returns true only when the window accepts the close event.
    QVERIFY(m_window->close());
    QCOMPARE(quit.count(), 1);
    QCOMPARE(config->getWindowType(), maximised ? WindowType_Maximized : WindowType_Normal);
    // Maximised, its normal place is kept too: the next start maximises it
    // on the screen under that place.
    QCOMPARE(config->getWindowRect(), normal);
}

// A close needs both a yes to the question and no veto. In the third row the user confirms, but
// the window stays open.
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
    // Stays empty in the rows without a veto, and disconnecting an empty connection does nothing.
    QMetaObject::Connection vetoing;
    // The signal passes its int by reference, so a listener vetoes by writing 1 into it; this
    // works only because the slot runs directly during the emit.
    if (veto)
        vetoing = connect(GlobalMessage::getInstance(), &GlobalMessage::sendSystemQuit, this,
                          [](int& result) { result = 1; });
    QSignalSpy quit(m_window.get(), &MainWindow::sendQuit);
    // Set up before the slot is called, because the question is modal and waits for an answer.
    ModalAnswer answer(confirm);
    m_window->onCloseBtnClicked();
    // Disconnected ahead of the checks: a failing one returns, and the veto would stay on the
    // singleton for later tests.
    disconnect(vetoing);
    // The question is asked once in each row, the vetoed one included.
    QCOMPARE(answer.answered(), 1);
    QCOMPARE(m_window->isVisible(), !closed);
    QCOMPARE(quit.count(), closed ? 1 : 0);
    // Only a close stores the geometry.
    QSettings ini(m_session->home().configPath() + QStringLiteral("/system/config.ini"), QSettings::IniFormat);
    // The file is removed after each test, so finding the key here points to this close having
    // written it.
    QCOMPARE(ini.contains(QStringLiteral("WindowType")), closed);
}

void tst_MainWindow::titleBarFitsSideBySide_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("titleWhole");
    QTest::newRow("1500, the usual name") << 1500 << "Demo Owner" << true;
    QTest::newRow("1400, the narrowest of the usual") << 1400 << "Demo Owner" << true;
    QTest::newRow("1366, a laptop") << 1366 << "Demo Owner" << true;
    QTest::newRow("1280, a laptop at twice the density") << 1280 << "Demo Owner" << false;
    QTest::newRow("1366, a name past the limit") << 1366 << "A Very Long Display Name Indeed" << true;
    QTest::newRow("1900, room for everything") << 1900 << "Demo Owner" << true;
}

// With all five page buttons the title bar's parts stand side by side, each
// whole; the title gives way first (onto more lines in a smaller font, then
// cut); the user's name is cut only past the button's limit.
void tst_MainWindow::titleBarFitsSideBySide()
{
    QFETCH(int, width);
    QFETCH(QString, user);
    QFETCH(bool, titleWhole);
    // Takes back only the two pages init does not register. Being declared before the window, the
    // guard runs after the window is destroyed.
    auto unregister = qScopeGuard([] {
        for (int id : {MainWindow::PlaybackPage, MainWindow::TranscodePage})
            MainWindow::registerPage(id, nullptr);
    });
    for (int id = 0; id < MainWindow::PageCount; ++id)
        MainWindow::registerPage(id, [](QWidget* parent) { return new ProbePage(parent); });
    MainWindow window;
    // As a screen narrower than the usual minimum bounds it.
    window.setMinimumWidth(qMin(width, window.minimumWidth()));
    // Qt holds a resize to the minimum width, so that minimum had to be lowered first; the width
    // is compared below to be sure it took effect.
    window.resize(width, 900);
    window.show();
    QTRY_VERIFY(window.isBuilt());
    window.setUserName(user);
    QApplication::processEvents();
    QCOMPARE(window.width(), width);

    QWidget* bar = window.findChild<QWidget*>(QStringLiteral("TitleWidget"));
    QList<QLabel*> titles;
    // Labels without text are passed over. Exactly one with text may remain, so another text label
    // added to the bar fails the size check.
    for (QLabel* label : bar->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            titles << label;
    }
    QCOMPARE(titles.size(), 1);
    QLabel* title = titles.first();
    QCOMPARE(title->text(), QStringLiteral("WardEye Cloud Video Management"));
    // The order matters: firstFault expects the parts from left to right, so they are listed as
    // title, page buttons by id, user button, then icon buttons.
    QList<QWidget*> parts {title};
    for (int id = 0; id < MainWindow::PageCount; ++id)
        parts << window.pageButton(id);
    parts << window.userButton();
    // Direct children only, leaving out icon buttons nested inside other parts. They come in child
    // order, which therefore has to match their order on screen.
    for (IconButton* button : bar->findChildren<IconButton*>(QString(), Qt::FindDirectChildrenOnly))
        parts << button;
    QCOMPARE(parts.size(), 1 + 5 + 1 + 3);
    // The first part that leaves the bar or overlaps the one before it.
    auto firstFault = [&]() -> QString {
        // Holds the first free x after the parts seen so far. QRect::right() is left + width - 1,
        // so a part 140 px wide at 0 has a right() of 139 and the next may start at 140; starting
        // at 139 would be an overlap.
        int right = 0;
        for (QWidget* part : qAsConst(parts)) {
            // Put into the bar's coordinates, as a part may sit inside another child and its own
            // position would then be relative to that.
            const QRect place(part->mapTo(bar, QPoint(0, 0)), part->size());
            if (!bar->rect().contains(place) || place.left() < right)
                return QStringLiteral("%1 at %2, %3 wide")
                    .arg(part->metaObject()->className())
                    .arg(place.left())
                    .arg(place.width());
            right = place.right() + 1;
        }
        // An empty string means no fault. Each retry of the comparison below calls this again and
        // so measures the current layout.
        return QString();
    };
    // The layout follows a new name from the event loop.
    QTRY_COMPARE(firstFault(), QString());
    // A cut title keeps clear of the first button.
    QVERIFY(window.pageButton(0)->mapTo(bar, QPoint(0, 0)).x() - (title->mapTo(bar, QPoint(0, 0)).x() + title->width())
            >= 16);
    // Whole (on two lines if need be), or cut with the whole in its tip.
    QCOMPARE(title->toolTip(), titleWhole ? QString() : title->text());
    // A narrow bar takes room from the title down to 60 px, not below.
    QVERIFY(title->width() >= (width >= 1366 ? 100 : 60));

    // The page buttons and a usual name are whole; a long name fills the
    // button's limit.
    const QFontMetrics metrics(window.userButton()->font());
    // At the limit of 240 px this leaves 240 - 50 - 10 - 2 = 178 px for the name.
    const int nameRoom = window.userButton()->width() - 50 - 10 - 2;
    // The two names fall on either side of 20: "Demo Owner" has 10 characters and must fit whole,
    // the long one has 31 and must push the button to exactly 240 px.
    if (user.size() < 20)
        QVERIFY(metrics.horizontalAdvance(user) <= nameRoom);
    else
        QCOMPARE(window.userButton()->width(), 240);
    // A page button is 140 px, or wider where its text needs it: margins
    // (20 + 20), icon (24), spacing (10) and the text whole.
    for (int id = 0; id < MainWindow::PageCount; ++id) {
        auto* button = window.pageButton(id);
        // The fixed parts add up to 74 px, so text up to 66 px wide leaves the button at 140,
        // while text of 80 px makes it 154.
        const int need = 20 + 24 + 10 + AppLook::textWidth(QFontMetrics(button->font()), button->text()) + 20;
        QCOMPARE(button->width(), qMax(140, need));
    }
}

void tst_MainWindow::fullWindowGoesFullScreen_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("from normal") << false;
    QTest::newRow("from maximised") << true;
}

// The full-window display takes the screen and gives the state back.
void tst_MainWindow::fullWindowGoesFullScreen()
{
    QFETCH(bool, maximised);
    auto* layout = new QHBoxLayout(probe(0));
    auto* shown = new QWidget;
    layout->addWidget(shown);
    if (maximised)
        m_window->showWindowState(Qt::WindowMaximized);
    // The window system may apply the state later, so it is waited for before the display begins;
    // otherwise the wrong state could be remembered.
    QTRY_COMPARE(m_window->isWindowMaximized(), maximised);
    emit GlobalMessage::getInstance()->sendFullWidget(shown);
    QTRY_VERIFY(m_window->isWindowFullScreen());
    // Compared with the whole screen, not its available part, so the window has to cover panels
    // and docks too.
    QTRY_COMPARE(m_window->geometry(), m_window->screen()->geometry());
    m_window->fullHost()->onQuit();
    // The pages are back as soon as onQuit returns, while leaving full screen may take further
    // turns of the event loop.
    verifyPagesShown();
    QTRY_VERIFY(!m_window->isWindowFullScreen());
    // The earlier state has to return, so a window that was maximised does not come back at its
    // normal size.
    QCOMPARE(m_window->isWindowMaximized(), maximised);
}

WARDEYE_SHELL_TEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
