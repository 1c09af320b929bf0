// The playback page in the main window of a user signed in through the login
// window: "Video Playback" in the live device menu opens it playing today,
// full window and Escape, and, for ASan, sign-outs while it plays (a stall
// seek just made, or a start still pending) and fifty device switches in a
// second, round after round.
#include "../../shell/ShellTest.h"

#include "AccountLineEditFrame.h"
#include "AccountLoginWidget.h"
#include "Application.h"
#include "BasicPushButton.h"
#include "Clock.h"
#include "DeviceManager.h"
#include "GlobalMessage.h"
#include "IconButton.h"
#include "LoginWindow.h"
#include "MainFullWidget.h"
#include "MainObject.h"
#include "MainWindow.h"
#include "MenuButton.h"
#include "PlayView.h"
#include "PwdLineEditFrame.h"
#include "RecordPlayCardWidget.h"
#include "RecordPlayView.h"
#include "PlayController.h"
#include "RecordPlayerManager.h"
#include "RecordSidebarView.h"
#include "RecordToolBarsView.h"
#include "RecordWindow.h"
#include "ReviewWindow.h"
#include "ScriptedDays.h"
#include "TitleButton.h"
#include "TreeReviewDeviceItemWidget.h"
#include "UserManager.h"
#include "simcloud_media_control.h"

#include <QAction>
#include <QPointer>

namespace {

// Three storage-card cameras of the demo account, and "today" as the
// program's clock gives it during this test.
const QStringList kShellCams = {"WDP0000001", "WDP0000002", "WDP0000003"};
// The scripted recording, the program clock and the dates asked of the page are all taken from
// this day, so changing it moves them together.
const QDate kShellToday(2025, 6, 24);

// Milliseconds of a time of day on kShellToday, the day handed over in ISO form as "2025-06-24".
// scriptShellToday() and the checks on the shown picture both use it, so they count from the same
// base.
long long shellMs(const char* clock)
{
    return scripted::at(kShellToday.toString(Qt::ISODate).toStdString(), clock);
}

// Gives each camera the same single card recording, 01:00:00 to 01:30:00. It stops at the first
// camera simcloud refuses, which leaves the ones before it scripted; initTestCase() fails on
// false.
bool scriptShellToday()
{
    SimcloudDay day;
    day.card = {{shellMs("01:00:00"), shellMs("01:30:00")}};
    for (const QString& cam : kShellCams) {
        if (!simcloud_media_script_day(cam.toStdString(), kShellToday.toString(Qt::ISODate).toStdString(), day))
            return false;
    }
    return true;
}

// Reads the time of the shown picture out of the strip in its luma plane, which tells what is
// really on screen rather than what the player reports. It gives -1 without a view, without shown
// video or without a drawable frame; that lies below every real time, so a lower bound in a caller
// fails on it.
long long shellShownMs(RecordWindow* page)
{
    RecordPlayCardWidget* card = page->playView()->card();
    PlayView* view = card->getPlayView();
    if (!view || !card->showsVideo())
        return -1;
    const VideoFrameRef frame = view->currentFrame();
    if (!frame || !frame->isDrawable())
        return -1;
    return simcloud_media_read_strip(frame->y(), frame->width(), frame->height(), frame->width());
}

} // namespace

class TestRecordWindowInShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void jumpFromTheLiveMenuAndFullWindow();
    void signOutWhilePlaying();
    void fiftySwitchesInASecond();

private:
    MainWindow* signIn(MainObject& object);
    RecordWindow* playbackOf(MainWindow* main) const;
    // Signs out and checks that nothing of the page is left.
    void signOut(MainObject& object, QPointer<MainWindow> main);

    // Held by pointer so that the session starts in initTestCase() and ends in cleanupTestCase(),
    // not with the test object.
    std::unique_ptr<ModelSession> m_session;
};

void TestRecordWindowInShell::initTestCase()
{
    simcloud_media_set_looped_live_pictures(true);
    m_session = std::make_unique<ModelSession>();
    Application::registerPages();
    // Noon lies after the scripted 01:00 to 01:30 recording, so for the program that recording is
    // already in the past of "today".
    Clock::startAt(QDateTime(kShellToday, QTime(12, 0)));
    QVERIFY(scriptShellToday());
}

// Undoes the process-wide set-up: empty registrations replace those of the two pages, then the
// clock and the scripted days go, and the session ends last.
void TestRecordWindowInShell::cleanupTestCase()
{
    MainWindow::registerPage(MainWindow::LivePage, {});
    MainWindow::registerPage(MainWindow::PlaybackPage, {});
    Clock::reset();
    simcloud_media_clear_days();
    m_session.reset();
}

// Signs in through the real form and returns only when the main window is built and all three
// cameras are known with their card. It returns null when no login window is visible or when
// either wait of 15 seconds runs out, so callers check the result before use.
MainWindow* TestRecordWindowInShell::signIn(MainObject& object)
{
    LoginWindow* login = object.loginWindow();
    if (!login || !login->isVisible())
        return nullptr;
    AccountLoginWidget* form = login->accountPage();
    auto* account = form->findChild<AccountLineEditFrame*>(QStringLiteral("AccountEdit"));
    account->areaCodeButton()->setStrData(QStringLiteral("+86"));
    account->setText(QString::fromLatin1(ModelSession::kDemoMobile));
    form->findChild<PwdLineEditFrame*>(QStringLiteral("PwdEdit"))
        ->setText(QString::fromLatin1(ModelSession::kDemoPassword));
    form->findChild<BasicPushButton*>(QStringLiteral("LoginBtn"))->click();
    // The main window may not exist yet while this polls, hence the null test before isBuilt().
    // The wait keeps the event loop running, which lets the login proceed.
    if (!QTest::qWaitFor([&object] { return object.mainWindow() && object.mainWindow()->isBuilt(); }, 15000))
        return nullptr;
    DeviceManager* devices = DeviceManager::getInstance();
    const bool known = QTest::qWaitFor(
        [devices] {
            // One camera that is missing, or has no card yet, makes the whole poll fail and run
            // again.
            for (const QString& cam : kShellCams) {
                DeviceInfo* device = devices->getDeviceInfo(cam);
                if (!device || !device->hasTfCard())
                    return false;
            }
            return true;
        },
        15000);
    return known ? object.mainWindow() : nullptr;
}

RecordWindow* TestRecordWindowInShell::playbackOf(MainWindow* main) const
{
    return qobject_cast<RecordWindow*>(main->page(MainWindow::PlaybackPage));
}

// Takes a QPointer because the window is destroyed during the call: the pointer turning null is
// the proof that it is gone.
void TestRecordWindowInShell::signOut(MainObject& object, QPointer<MainWindow> main)
{
    main->logout();
    QVERIFY(object.loginWindow());
    QVERIFY(object.loginWindow()->isVisible());
    QVERIFY(!UserManager::getInstance()->isLogin());
    // The login window must be there as soon as logout() returns, but the old main window gets
    // time to be deleted. Players are looked up only after that, when nothing of the page can
    // still hold one.
    QTRY_VERIFY_WITH_TIMEOUT(!main, 10000);
    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    for (const QString& cam : kShellCams)
        QVERIFY(!pool->getPlayer(cam));
    QVERIFY(ModelSession::drain());
    QTRY_COMPARE_WITH_TIMEOUT(simcloud_media_open_streams(), 0, 10000);
    dropToasts();
}

void TestRecordWindowInShell::jumpFromTheLiveMenuAndFullWindow()
{
    MainObject object;
    QPointer<MainWindow> main = signIn(object);
    QVERIFY(main);
    QVERIFY(main->pageButton(MainWindow::PlaybackPage));
    RecordWindow* page = playbackOf(main);
    QVERIFY(page);
    QCOMPARE(main->currentPage(), int(MainWindow::LivePage));

    // The live list's row menu: its playback entry.
    TreeReviewDeviceItemWidget* row = nullptr;
    // The macro evaluates the lambda anew at each try, so rows that join the list later are found
    // as well.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (auto* candidate : main->page(MainWindow::LivePage)->findChildren<TreeReviewDeviceItemWidget*>()) {
                if (candidate->getDeviceId() == kShellCams.first())
                    row = candidate;
            }
            return row != nullptr;
        }(),
        10000);
    // An empty id goes nowhere.
    emit GlobalMessage::getInstance()->sendRecordVideo(QString());
    QCOMPARE(main->currentPage(), int(MainWindow::LivePage));
    QAction playback;
    playback.setData(52);
    // The slot is called directly with an action made here, so no menu has to pop up and block the
    // test.
    row->onDeviceMenuClicked(&playback);
    QCOMPARE(main->currentPage(), int(MainWindow::PlaybackPage));
    QVERIFY(main->pageButton(MainWindow::PlaybackPage)->isChecked());
    QCOMPARE(page->currentDeviceId(), kShellCams.first());
    QCOMPARE(page->sidebar()->getCurDate(), kShellToday);
    // The upper bound of three seconds shows that play began at the start of the recording and not
    // somewhere within it.
    QVERIFY(QTest::qWaitFor(
        [page] {
            const long long shown = shellShownMs(page);
            return shown >= shellMs("01:00:00") && shown <= shellMs("01:00:03");
        },
        20000));

    // Full window, and Escape brings the picture back into the page.
    RecordPlayView* view = page->playView();
    // Remembered before full window moves the view to another parent, to check below that Escape
    // puts it back under the same one.
    QWidget* home = view->parentWidget();
    QTest::mouseClick(page->toolBars()->button(RecordToolBarsView::FullScreen), Qt::LeftButton);
    QVERIFY(main->fullHost()->isVisible());
    QCOMPARE(main->fullHost()->getWidget(), static_cast<QWidget*>(view));
    QVERIFY(!page->isVisible());
    // The host's Escape is a shortcut of the active window.
    QApplication::setActiveWindow(main.data());
    QTRY_VERIFY(main->isActiveWindow());
    QTest::keyClick(main.data(), Qt::Key_Escape);
    QVERIFY(!main->fullHost()->isVisible());
    QCOMPARE(view->parentWidget(), home);
    QVERIFY(view->isVisible());
    QVERIFY(page->isVisible());
    // If no picture is up at this moment the value is -1, and the next readable picture passes;
    // otherwise the picture has to move on.
    const long long before = shellShownMs(page);
    QVERIFY(QTest::qWaitFor([&] { return shellShownMs(page) > before; }, 10000));

    // Leaving the page closes the play.
    main->pageButton(MainWindow::LivePage)->click();
    QCOMPARE(page->currentDeviceId(), QString());
    QVERIFY(!RecordPlayerManager::getInstance()->getPlayer(kShellCams.first()));
    signOut(object, main);
}

// One MainObject lives through all rounds, so each sign-in needs the login window that the
// signOut() before it brought back.
void TestRecordWindowInShell::signOutWhilePlaying()
{
    MainObject object;
    for (int round = 0; round < 20; ++round) {
        const QString cam = kShellCams.at(round % kShellCams.size());
        QPointer<MainWindow> main = signIn(object);
        QVERIFY2(main, qPrintable(QStringLiteral("round %1: not signed in").arg(round)));
        main->pageButton(MainWindow::PlaybackPage)->click();
        RecordWindow* page = playbackOf(main);
        page->recordVideo(cam, kShellToday);
        // A loaded machine (the whole suite at once) can take long for the
        // first picture after a sign-in: what the card shows is told if none came.
        const bool shown = QTest::qWaitFor([page] { return page->playView()->card()->showsVideo(); }, 40000);
        // Fetched before the check so that the failure message can give the player's status, or -1
        // when there is no player.
        PlayController* player = RecordPlayerManager::getInstance()->getPlayer(cam);
        QVERIFY2(shown, qPrintable(QStringLiteral("round %1, %2: mask %3, player %4, start pending %5, day awaited %6")
                                       .arg(round)
                                       .arg(cam)
                                       .arg(int(page->playView()->card()->getMaskState()))
                                       .arg(player ? int(player->getPlayStatus()) : -1)
                                       .arg(page->isStartPending())
                                       .arg(page->isWaitingForDay())));
        // A stall: the page seeks further on.
        simcloud_media_set_data_stopped(cam.toStdString(), true);
        QTRY_VERIFY_WITH_TIMEOUT(page->endCount() >= 1, 10000);
        // Every other round a second device waits for its start as well.
        if (round % 2 == 1) {
            // With three cameras the next index is always another device: round 1 plays index 1
            // and asks for index 2.
            page->onDeviceClickPlay(kShellCams.at((round + 1) % kShellCams.size()));
            QVERIFY(page->isStartPending());
        }
        // Spreads the sign-out over different moments after the stall: 97 ms in round 1, 679 ms in
        // round 7, and 76 ms in round 8, where 776 wraps at 700.
        QTest::qWait((round * 97) % 700);
        signOut(object, main);
        // The same camera comes round again three rounds later and needs its data flowing to show
        // a first picture.
        simcloud_media_set_data_stopped(cam.toStdString(), false);
    }
    simcloud_reset();
}

void TestRecordWindowInShell::fiftySwitchesInASecond()
{
    MainObject object;
    QPointer<MainWindow> main = signIn(object);
    QVERIFY(main);
    main->pageButton(MainWindow::PlaybackPage)->click();
    RecordWindow* page = playbackOf(main);
    page->recordVideo(kShellCams.first(), kShellToday);
    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 50; ++i) {
            // Each round starts on the device the last one ended on: round 0 ends at index 49 % 3
            // = 1, and round 1 begins at index 1.
            page->onDeviceClickPlay(kShellCams.at((round + i) % kShellCams.size()));
            // Fifty waits of 20 ms make up the second, and each lets queued work of the last
            // switch run before the next one.
            QTest::qWait(20);
        }
        const QString last = kShellCams.at((round + 49) % kShellCams.size());
        QCOMPARE(page->currentDeviceId(), last);
        // One player, the last device's, and it plays.
        for (const QString& cam : kShellCams)
            QCOMPARE(pool->getPlayer(cam) != nullptr, cam == last);
        QTRY_VERIFY_WITH_TIMEOUT(page->playView()->card()->showsVideo(), 20000);
        // Streams of the devices switched away from must be closed by now; at most the playing one
        // may remain.
        QVERIFY(simcloud_media_open_streams() <= 1);
    }
    signOut(object, main);
}

WARDEYE_SHELL_TEST_MAIN(TestRecordWindowInShell)
#include "tst_recordwindowinshell.moc"
