// The live card's actions: tool ids, the context menu's ids, snapshots and
// local recordings on disk, instant replay, picture-in-picture, and the
// overlay tool bar's placement and timed hiding.
#include "LiveTestSupport.h"

#include "AccountJobs.h"
#include "FileUtils.h"
#include "IconButton.h"
#include "MenuWidget.h"
#include "MsgTipToast.h"
#include "PlayMask.h"
#include "RecordPlayVideoManager.h"
#include "RecordStatusLightWidget.h"
#include "ReviewPlaybackToolbarWidget.h"
#include "ReviewRecordToolbarWidget.h"
#include "SdkManager.h"
#include "PictureWatch.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The one account and its four cameras. The tests lean on single fields: AC00000001 can pan and
// pop up, AC00000002 can do neither and has a name that looks like a path, AC00000003 starts
// offline. The first two have a storage card, which the replay tests need. A field changed here
// changes what those tests expect, and initTestCase counts the devices.
const char* kActionsWorld = R"({
  "accounts": [{"userId": "u31000001", "mobile": "86-13700000002", "password": "Wardeye_2026", "nickName": "Actions"}],
  "groups": [{"id": "g1", "name": "Home", "owner": "u31000001", "members": []}],
  "devices": [
    {"id": "AC00000001", "owner": "u31000001", "group": "g1", "name": "Door", "popUp": true, "ptz": true,
     "storageCard": {"totalMB": 32768}},
    {"id": "AC00000002", "owner": "u31000001", "group": "g1", "name": "../a/b", "storageCard": {"totalMB": 32768}},
    {"id": "AC00000003", "owner": "u31000001", "group": "g1", "name": "Gone Cam", "status": "offline"},
    {"id": "AC00000004", "owner": "u31000001", "group": "g1", "name": "Rec Cam"}
  ]
})";

constexpr const char* kDoor = "AC00000001";
constexpr const char* kDotted = "AC00000002";
constexpr const char* kOffline = "AC00000003";
constexpr const char* kRecCam = "AC00000004";

// The time the cards' clock is fixed to, so that file names are known in advance: they end in
// 20240102030405. Two captures of one device in one test therefore want the same name.
const QDateTime kShotTime(QDate(2024, 1, 2), QTime(3, 4, 5));

// Shows the card and waits until it has a picture. When setPlayDevice refuses the device, the &&
// skips the wait and the result is false at once. The default size matters: tests that check
// positions without giving a size count on a card of 400 by 300.
bool openPlaying(ReviewPlayCardWidget* card, const QString& deviceId, QSize size = QSize(400, 300))
{
    card->resize(size);
    card->show();
    return card->setPlayDevice(deviceId) && waitVideo(card);
}

// Toasts are windows of their own, so they are looked for among the top-level widgets and not
// under the card. The order is Qt's, not that of appearance. Comparing the whole list with a
// one-entry list thus also proves that no second toast is up.
QStringList toastTexts()
{
    QStringList texts;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* toast = qobject_cast<MsgTipToast*>(widget); toast && toast->isVisible())
            texts << toast->text();
    return texts;
}

// Deletes the toasts at once rather than with deleteLater(), so that the next toastTexts() sees
// nothing older than this call. topLevelWidgets() returns a list of its own, which deleting
// widgets in the loop does not disturb.
void dropToasts()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<MsgTipToast*>(widget))
            delete widget;
}

// Seconds of the file's container, or -1 when ffprobe does not read it.
double probeSeconds(const QString& path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {"-v", "error", "-show_entries", "format=duration", "-of", "default=noprint_wrappers=1:nokey=1", path});
    // waitForFinished() is also false when the program could not be started, so a machine without
    // ffprobe gets -1 and the callers' checks for a positive length fail rather than pass.
    if (!probe.waitForFinished(20000) || probe.exitCode() != 0)
        return -1;
    bool ok = false;
    const double seconds = probe.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? seconds : -1;
}

// Mean absolute difference per channel of two pictures of one size.
double meanDifference(const QImage& a, const QImage& b)
{
    // RGB32 gives both pictures 32 bits per pixel, which is what lets the loop read a scan line as
    // an array of QRgb. Alpha plays no part in the comparison.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    // 255 is the largest mean there can be, so pictures of different sizes never count as alike.
    if (x.size() != y.size())
        return 255;
    // A pixel can add up to 765. A picture of 3840 by 2160 could then reach about 6.3 thousand
    // million, more than 32 bits hold.
    qint64 sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += qAbs(qRed(p[col]) - qRed(q[col])) + qAbs(qGreen(p[col]) - qGreen(q[col]))
                   + qAbs(qBlue(p[col]) - qBlue(q[col]));
    }
    // Three channels per pixel: pictures that differ by 30 in red alone, everywhere, give 30 / 3 =
    // 10.
    return double(sum) / (3.0 * x.width() * x.height());
}

} // namespace

// One logged-in session serves the whole run, while folders, clock and simulated cloud are set up
// or reset around each data row by init() and cleanup(). A failed check returns from its test at
// once, so whatever a test changes beyond its own locals has to be undone in cleanup() to keep it
// out of the next row.
class TestReviewPlayCardActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void toolIdsNeedAPlayingCard_data();
    void toolIdsNeedAPlayingCard();
    void zoomOnlyFromNormal();
    void menuIds_data();
    void menuIds();
    void contextMenuOffersPtzByAbility_data();
    void contextMenuOffersPtzByAbility();
    void captureFileNames_data();
    void captureFileNames();
    void snapshotWritesTheFrame();
    void snapshotOfDottedNameStaysInFolder();
    void localRecordingWritesMp4();
    void recordingEndsWhenDeviceGoesOffline();
    void theSessionsEndCountsAndSavesTheRecording();
    void recordingEndsWhenTheStreamIsLost();
    void refusedRecordingSaysWhyAndWhere_data();
    void refusedRecordingSaysWhyAndWhere();
    void recordingThatCannotBeSavedSaysWhy_data();
    void recordingThatCannotBeSavedSaysWhy();
    void recordingEndsWithItsPlayer_data();
    void recordingEndsWithItsPlayer();
    void instantReplay();
    void lostReplayShowsItAndPlaysAgain_data();
    void lostReplayShowsItAndPlaysAgain();
    void recordingCountsOnlyWhileThePictureMoves();
    void pictureInPictureOffer_data();
    void pictureInPictureOffer();
    void pictureInPictureSwitchAndOff();
    void overlayGeometry_data();
    void overlayGeometry();
    void hideKeepsBarUnderPointerAndWhileRecording();

private:
    std::unique_ptr<ModelSession> m_session;
    // Replaced by init() for each row. Destroying the old QTemporaryDir removes its folder with
    // the files in it, so captures of one row cannot satisfy the checks of another even though the
    // fixed clock gives them equal names.
    std::unique_ptr<QTemporaryDir> m_shots;
    std::unique_ptr<QTemporaryDir> m_records;
};

// When a check fails here, Qt Test runs none of the test functions, which is right as they all
// share this login. The count of 4 includes the offline camera.
void TestReviewPlayCardActions::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    QVERIFY(ModelSession::loginWorld(kActionsWorld, QStringLiteral("13700000002")));
    QCOMPARE(DeviceManager::getInstance()->getDeviceInfoList().size(), 4);
    QVERIFY(ModelSession::drain());
}

// Runs before every data row. Only the temporary folders exist afterwards; "shots" and "records"
// below them do not. toolIdsNeedAPlayingCard() uses that: a missing "shots" folder shows that no
// snapshot was even begun.
void TestReviewPlayCardActions::init()
{
    m_shots = std::make_unique<QTemporaryDir>();
    m_records = std::make_unique<QTemporaryDir>();
    // The folders are made on first use.
    ConfigManager::getInstance()->setScreenShotPath(m_shots->path() + "/shots");
    ConfigManager::getInstance()->setRecordDownloadPath(m_records->path() + "/records");
    ReviewPlayCardWidget::setClock([] { return kShotTime; });
    dropToasts();
}

// Runs after every row, also after a failed one. It takes back the shortened limits, the false
// network state, the fixed clock, the free-space probe and the stopped or failing streams that
// tests leave behind. The probe has to go because it refers to a local variable of the test that
// set it.
void TestReviewPlayCardActions::cleanup()
{
    PictureWatch::setLimits(-1, -1, -1);
    ReviewPlayCardWidget::setLostStreamRetry(-1, -1);
    SdkManager::getInstance()->setNetState(true);
    ReviewPlayCardWidget::setClock(nullptr);
    ReviewPlayCardWidget::setFreeSpaceProbe(nullptr);
    Clock::reset();
    simcloud_media_reset();
    simcloud_reset();
    dropToasts();
}

void TestReviewPlayCardActions::cleanupTestCase()
{
    m_session.reset();
}

void TestReviewPlayCardActions::toolIdsNeedAPlayingCard_data()
{
    QTest::addColumn<int>("id");
    for (int id : {LiveTool::Play, LiveTool::Voice, LiveTool::Replay, LiveTool::Zoom, LiveTool::Stream, LiveTool::Talk,
                   LiveTool::Flip, LiveTool::Record, LiveTool::Snapshot})
        QTest::newRow(qPrintable(QString::number(id))) << id;
}

// Tries each id on a card without a device and on one whose device is offline. The click must have
// no effect at all: no change of state or mask, no request to the cloud, no folder on disk and no
// toast.
void TestReviewPlayCardActions::toolIdsNeedAPlayingCard()
{
    QFETCH(int, id);
    ReviewPlayCardWidget empty;
    empty.onToolBtnClicked(id);
    QCOMPARE(empty.getPlayType(), ReviewPlayCardWidget::Normal);

    ReviewPlayCardWidget offline;
    offline.resize(400, 300);
    offline.show();
    QVERIFY(offline.setPlayDevice(kOffline));
    QCOMPARE(offline.getMaskState(), PlayMask::DeviceOffline);
    PlayController* player = livePlayer(kOffline);
    // The voice state is read before the click and compared after it, so the test does not depend
    // on which state a new player starts in.
    const bool voice = player->getVoiceState();
    offline.onToolBtnClicked(id);
    QCOMPARE(offline.getPlayType(), ReviewPlayCardWidget::Normal);
    QCOMPARE(offline.getMaskState(), PlayMask::DeviceOffline);
    QCOMPARE(player->getPlayStatus(), win::PlayIdle);
    QCOMPARE(player->getVoiceState(), voice);
    QVERIFY(!player->isRecording());
    QVERIFY(!QDir(m_shots->path() + "/shots").exists());
    QVERIFY(simcloud_requests("ZJ_RecordLiveStream").empty());
    QVERIFY(toastTexts().isEmpty());
}

// Zoom is entered from the normal state and refused while recording. The second half checks that
// the refused click leaves the recording running, so that onStopRecord() still has something to
// end.
void TestReviewPlayCardActions::zoomOnlyFromNormal()
{
    ReviewPlayCardWidget card;
    QVERIFY(openPlaying(&card, kDoor));
    card.onToolBtnClicked(LiveTool::Zoom);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::Scale);
    card.onQuitScale();
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::Normal);

    card.onToolBtnClicked(LiveTool::Record);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::LocalRecord);
    card.onToolBtnClicked(LiveTool::Zoom);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::LocalRecord);
    card.onStopRecord();
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::Normal);
}

void TestReviewPlayCardActions::menuIds_data()
{
    // A split entry's id is LiveTool::SplitBase plus the split mode, and the card has to subtract
    // the base again. The rows take the smallest mode, one in the middle and a large one; their
    // names are the expected sums, such as 65 for SplitScreen_8.
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("mode");
    QTest::newRow("58") << LiveTool::SplitBase + SplitScreen_1 << int(SplitScreen_1);
    QTest::newRow("65") << LiveTool::SplitBase + SplitScreen_8 << int(SplitScreen_8);
    QTest::newRow("82") << LiveTool::SplitBase + SplitScreen_25 << int(SplitScreen_25);
}

// A split id goes out as sendSetSplitMode alone and must not be reported as a menu action too. The
// same QAction is then given another id, which the card both acts on and reports.
void TestReviewPlayCardActions::menuIds()
{
    QFETCH(int, id);
    QFETCH(int, mode);
    ReviewPlayCardWidget card;
    QVERIFY(openPlaying(&card, kDoor));
    // The spies are attached after the card is playing, so nothing sent while it opened is
    // counted.
    QSignalSpy split(&card, &ReviewPlayCardWidget::sendSetSplitMode);
    QSignalSpy reported(&card, &ReviewPlayCardWidget::sendMenuActionClicked);
    // onMenuClicked() finds the id in the action's data, so a bare action will do and no menu has
    // to be opened.
    QAction action;
    action.setData(id);
    card.onMenuClicked(&action);
    QCOMPARE(split.size(), 1);
    QCOMPARE(split.at(0).at(0).toInt(), mode);
    QCOMPARE(split.at(0).at(1).toInt(), -1);
    QVERIFY(reported.isEmpty());

    // Any other id is the card's first, then the page's.
    action.setData(LiveTool::Zoom);
    card.onMenuClicked(&action);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::Scale);
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported.at(0).at(0).toInt(), int(LiveTool::Zoom));
}

void TestReviewPlayCardActions::contextMenuOffersPtzByAbility_data()
{
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<bool>("touring");
    QTest::addColumn<bool>("ptz");
    QTest::newRow("PTZ camera") << kDoor << false << true;
    QTest::newRow("PTZ camera on tour") << kDoor << true << false;
    QTest::newRow("fixed camera") << kDotted << false << false;
}

// PTZ is offered when the camera can do it and the card is not on tour. The menu's own event loop
// holds up the test inside mousePress(), so looking at the menu and choosing from it both happen
// in a timer started beforehand.
void TestReviewPlayCardActions::contextMenuOffersPtzByAbility()
{
    QFETCH(QString, deviceId);
    QFETCH(bool, touring);
    QFETCH(bool, ptz);
    ReviewPlayCardWidget card;
    QVERIFY(openPlaying(&card, deviceId));
    if (touring)
        card.startTour();
    QSignalSpy reported(&card, &ReviewPlayCardWidget::sendMenuActionClicked);
    // The menu runs modally: look at it, then pick Image Flip in it.
    bool seen = false;
    // Starts as the opposite of what is expected, so the comparison cannot pass unless the menu
    // was really looked at.
    bool ptzEnabled = !ptz;
    // Has to be set before the press, which does not return while the menu is open. The captures
    // by reference are good because the locals live until the press has returned.
    QTimer::singleShot(300, [&] {
        auto* menu = qobject_cast<MenuWidget*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen = true;
        ptzEnabled = menu->getAction(LiveTool::Ptz)->isEnabled();
        // Clicks the entry's place in the menu rather than triggering the action, so the choice
        // goes the way a user's would. It also closes the menu, which lets mousePress() return.
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(menu->getAction(LiveTool::Flip)).center());
    });
    QTest::mousePress(&card, Qt::RightButton, Qt::NoModifier, card.rect().center());
    QVERIFY(seen);
    QCOMPARE(ptzEnabled, ptz);
    // The right press selects the card as well as opening its menu.
    QVERIFY(card.isChecked());
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported.at(0).at(0).toInt(), int(LiveTool::Flip));
    QVERIFY(!QApplication::activePopupWidget());
}

void TestReviewPlayCardActions::captureFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "Door"
                           << "Door_20240102030405.png";
    // The leading dots go and each slash becomes an underscore: "../a/b" loses ".." and "/a/b"
    // turns into "_a_b". No separator is left that could lead out of the folder.
    QTest::newRow("parent path") << "../a/b"
                                 << "_a_b_20240102030405.png";
    // Nothing is left of a name made of dots, so the device id takes its place, as it does for an
    // empty name.
    QTest::newRow("only dots") << ".."
                               << "DEV1_20240102030405.png";
    // Each invalid character becomes one underscore and runs are not merged: "?" and the quote
    // give the two after "d". After "f" there are three, two for ">" and "|" and one that
    // separates the name from the time.
    QTest::newRow("invalid characters") << "a\\b:c*d?\"e<f>|"
                                        << "a_b_c_d__e_f___20240102030405.png";
    QTest::newRow("empty") << ""
                           << "DEV1_20240102030405.png";
}

// Calls the naming function directly, with no card. The result is compared as an absolute path, so
// a right file name in a wrong folder fails too.
void TestReviewPlayCardActions::captureFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    const QString folder = m_shots->path();
    const QString path = FileUtils::captureFilePath(folder, name, "DEV1", kShotTime, ".png");
    QCOMPARE(path, QDir(folder).absoluteFilePath(file));
}

// Compares the saved file with the picture the view shows, pixel by pixel. That needs a stream
// standing still, since the view is grabbed a second time after the snapshot was written.
void TestReviewPlayCardActions::snapshotWritesTheFrame()
{
    ReviewPlayCardWidget card;
    QVERIFY(openPlaying(&card, kDoor));
    QCOMPARE(card.nameText(), QStringLiteral("Door"));
    // A still picture, so that the file and the view show the same frame.
    simcloud_media_set_data_stopped(kDoor, true);
    // Deliberately a pause: the frames already on their way land first.
    QTest::qWait(400);

    card.onToolBtnClicked(LiveTool::Snapshot);
    const QString path = m_shots->path() + "/shots/Door_20240102030405.png";
    // Checked without waiting: the file has to be on disk by the time the click returns. The toast
    // below may come later and is waited for.
    QVERIFY(QFile::exists(path));
    QCOMPARE(QDir(m_shots->path() + "/shots").entryList(QDir::Files).size(), 1);
    QTRY_VERIFY(toastTexts().contains(QStringLiteral("Screenshot saved successfully (%1)").arg(path)));

    const QImage saved(path);
    const QImage frame = card.getPlayView()->grabFramebuffer();
    QCOMPARE(saved.size(), frame.size());
    // The mean may be off by less than 2 of 255, which leaves room for rounding but not for
    // another frame or a shifted picture. Two blank pictures would pass this too, hence the check
    // against black that follows.
    QVERIFY2(meanDifference(saved, frame) < 2.0, qPrintable(QString::number(meanDifference(saved, frame))));
    // Not a blank picture: it differs from black.
    QImage black(frame.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    QVERIFY(meanDifference(saved, black) > 10);
}

// The device name, joined to the folder unchanged, would lead from "shots" up to its parent and
// into "a". The last check therefore lists the parent and finds "shots" there and nothing else.
void TestReviewPlayCardActions::snapshotOfDottedNameStaysInFolder()
{
    ReviewPlayCardWidget card;
    QVERIFY(openPlaying(&card, kDotted));
    QCOMPARE(card.nameText(), QStringLiteral("../a/b"));
    card.onToolBtnClicked(LiveTool::Snapshot);
    const QDir shots(m_shots->path() + "/shots");
    QCOMPARE(shots.entryList(QDir::Files), QStringList {"_a_b_20240102030405.png"});
    QCOMPARE(QDir(m_shots->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {"shots"});
}

// Follows a recording from start to finished file: play type, player, light and toast have to
// agree at both ends. The single start request shows that the second click was dropped before it
// reached the cloud.
void TestReviewPlayCardActions::localRecordingWritesMp4()
{
    ReviewPlayCardWidget card;
    QVERIFY(openPlaying(&card, kRecCam));
    auto* light = card.findChild<RecordStatusLightWidget*>();
    card.onToolBtnClicked(LiveTool::Record);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::LocalRecord);
    QVERIFY(livePlayer(kRecCam)->isRecording());
    QVERIFY(light->isVisible());
    QVERIFY(toastTexts().contains(QStringLiteral("Start Recording")));
    // A second Record while recording changes nothing.
    card.onToolBtnClicked(LiveTool::Record);
    QCOMPARE(simcloud_requests("ZJ_RecordLiveStream").size(), size_t(1));

    // Deliberately a recording of some seconds.
    QTest::qWait(5000);
    card.onStopRecord();
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::Normal);
    QVERIFY(!light->isVisible());
    QVERIFY(toastTexts().contains(QStringLiteral("End Recording")));
    const QString path = m_records->path() + "/records/Rec Cam_20240102030405.mp4";
    QVERIFY(QFile::exists(path));
    const double seconds = probeSeconds(path);
    // The recording was asked to run for 5 s. The bounds allow for a start and an end that are not
    // exact, yet catch a file that lost much of its picture.
    QVERIFY2(seconds > 4.0 && seconds < 6.5, qPrintable(QString::number(seconds)));
}

// The sign-out question counts a running recording; when the cloud ends the
// session the recording stops at once and is saved, and its notice says so
// in place of the card's own toast.
void TestReviewPlayCardActions::theSessionsEndCountsAndSavesTheRecording()
{
    ReviewPlayCardWidget card;
    QVERIFY(openPlaying(&card, kRecCam));
    // The count covers the whole program, so it has to be back at 0 from earlier tests before this
    // card adds its own.
    QCOMPARE(AccountJobs::recordings(), 0);
    card.onToolBtnClicked(LiveTool::Record);
    QCOMPARE(AccountJobs::recordings(), 1);
    QCOMPARE(AccountJobs::confirmText(QStringLiteral("Sign out?")),
             QStringLiteral("Recordings running: 1\nThey will be stopped and saved.\nSign out?"));
    // Deliberately a recording of a moment.
    QTest::qWait(1500);
    // Removes the "Start Recording" toast, so that the empty list at the end shows that stopping
    // raised none.
    dropToasts();
    // By the time the call returns, the recording is stopped and saved. The text it gives back
    // joins the reason to the number of recordings, and the checks below can follow with no wait.
    QCOMPARE(AccountJobs::stopAllAndTell(QStringLiteral("Signed in elsewhere")),
             QStringLiteral("Signed in elsewhere\nRecordings stopped and saved: 1"));
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::Normal);
    QVERIFY(!livePlayer(kRecCam)->isRecording());
    QCOMPARE(AccountJobs::recordings(), 0);
    // With nothing running the question comes back as it was given, without the lines about
    // recordings.
    QCOMPARE(AccountJobs::confirmText(QStringLiteral("Sign out?")), QStringLiteral("Sign out?"));
    QVERIFY(probeSeconds(m_records->path() + "/records/Rec Cam_20240102030405.mp4") > 0);
    QCOMPARE(toastTexts(), QStringList());
}

// The outage comes from the simulated cloud, so the whole way from the cloud's report to the card
// is tested, with a card taken from a grid. Once the offline mask is up, the recording must
// already be over: the checks after it do not wait.
void TestReviewPlayCardActions::recordingEndsWhenDeviceGoesOffline()
{
    auto grid = makeGrid(SplitScreen_4);
    ReviewPlayCardWidget* card = grid->findCard(0);
    QVERIFY(card->setPlayDevice(kRecCam));
    QVERIFY(waitVideo(card));
    card->onToolBtnClicked(LiveTool::Record);
    QCOMPARE(card->getPlayType(), ReviewPlayCardWidget::LocalRecord);
    // Deliberately a recording of a moment before the device goes.
    QTest::qWait(1500);

    QVERIFY(simcloud_set_device_offline(kRecCam));
    QTRY_COMPARE_WITH_TIMEOUT(card->getMaskState(), PlayMask::DeviceOffline, 10000);
    QCOMPARE(card->getPlayType(), ReviewPlayCardWidget::Normal);
    QVERIFY(!livePlayer(kRecCam)->isRecording());
    QVERIFY(!card->findChild<RecordStatusLightWidget*>()->isVisible());
    QVERIFY(!simcloud_requests("ZJ_StopRecordLiveStream").empty());
    // What was recorded is kept.
    QVERIFY(probeSeconds(m_records->path() + "/records/Rec Cam_20240102030405.mp4") > 0);

    // The session is shared, so the camera is brought back and waited for; later tests record from
    // the same one.
    QVERIFY(simcloud_set_device_online(kRecCam));
    QTRY_VERIFY_WITH_TIMEOUT(DeviceManager::getInstance()->getDeviceInfo(kRecCam)->isOnline(), 10000);
    card->removePlay();
}

// Hands the card the lost-stream report directly, while the player's stream is in truth still
// running. The card has to end the recording itself, within that call.
// recordingEndsWithItsPlayer() covers a stream that really goes.
void TestReviewPlayCardActions::recordingEndsWhenTheStreamIsLost()
{
    ReviewPlayCardWidget card;
    QVERIFY(openPlaying(&card, kRecCam));
    card.onToolBtnClicked(LiveTool::Record);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::LocalRecord);
    // Deliberately a recording of a moment before the stream goes.
    QTest::qWait(1500);

    card.onPlayStateChange(kRecCam, win::PlayStreamLost);
    QCOMPARE(card.getMaskState(), PlayMask::LoadFailed);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::Normal);
    QVERIFY(!livePlayer(kRecCam)->isRecording());
    QVERIFY(!card.findChild<RecordStatusLightWidget*>()->isVisible());
    // What was recorded is kept.
    QVERIFY(probeSeconds(m_records->path() + "/records/Rec Cam_20240102030405.mp4") > 0);
}

// A recording that cannot start says why and names the place: the file the
// player would not record into, or the folder that takes no file.
void TestReviewPlayCardActions::refusedRecordingSaysWhyAndWhere_data()
{
    QTest::addColumn<QString>("folder"); // "" the test's folder; "blocked": a file stands in the way
    QTest::addColumn<QString>("toast");  // %1: the test's temporary folder
    QTest::newRow("player refuses") << ""
                                    << "Failed to start recording (%1/records/Rec Cam_20240102030405.mp4)";
    QTest::newRow("folder cannot be made") << "blocked"
                                           << "Failed to start recording: the folder %1/blocker/records cannot be "
                                              "written to";
    // Not even the superuser makes files in /proc.
    QTest::newRow("folder takes no file") << "/proc"
                                          << "Failed to start recording: the folder /proc cannot be written to";
}

// Brings about each refusal in its own way and then checks the same result: the card stays normal,
// the light is off and the one toast names the reason and the place.
void TestReviewPlayCardActions::refusedRecordingSaysWhyAndWhere()
{
    QFETCH(QString, folder);
    QFETCH(QString, toast);
    ReviewPlayCardWidget card;
    QVERIFY(openPlaying(&card, kRecCam));
    dropToasts();
    if (folder.isEmpty()) {
        simcloud_fail_next("ZJ_RecordLiveStream", -1);
    } else if (folder == "blocked") {
        // An ordinary file stands where a parent folder would have to be, so "blocker/records"
        // cannot be made whatever rights the user has.
        QFile blocker(m_records->path() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ConfigManager::getInstance()->setRecordDownloadPath(blocker.fileName() + "/records");
    } else {
        ConfigManager::getInstance()->setRecordDownloadPath(folder);
    }
    card.onToolBtnClicked(LiveTool::Record);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::Normal);
    QVERIFY(!card.findChild<RecordStatusLightWidget*>()->isVisible());
    QVERIFY(!livePlayer(kRecCam)->isRecording());
    // replace() is used because the /proc row has no %1, which arg() would warn about. As the
    // whole list is compared, a "Start Recording" toast beside the failure would fail the test.
    QCOMPARE(toastTexts(), QStringList {toast.replace(QLatin1String("%1"), m_records->path())});
}

// A recording whose file cannot be written, or whose disk fills, leaves the
// recording state and says so with the reason: never "End Recording" over a
// file that is not there. Failed writes and a disk that fills are noticed
// while recording, and what the user is told names the file written, also
// when a file of the user's had the first name.
void TestReviewPlayCardActions::recordingThatCannotBeSavedSaysWhy_data()
{
    // "unwritable" decides whether a file can be left, "diskFills" adds the reason to the toast,
    // and "byUser" decides who ends the recording. With "beside" set, the recording must move to
    // the name ending in "_1" and the toast must follow it.
    QTest::addColumn<bool>("unwritable");
    QTest::addColumn<bool>("diskFills");
    QTest::addColumn<bool>("byUser"); // else the card ends it by itself
    QTest::addColumn<bool>("beside"); // a file of the user's has the first name
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("fileLeft");
    QTest::newRow("writes fail, stopped by the user")
        << true << false << true << false << "Failed to save recording (%1)" << false;
    QTest::newRow("writes fail, noticed while recording")
        << true << false << false << false << "Failed to save recording (%1)" << false;
    QTest::newRow("disk fills, the end still fits")
        << false << true << false << false << "Recording stopped: the disk is full (%1)" << true;
    QTest::newRow("disk fills, writes fail")
        << true << true << false << false << "Failed to save recording: the disk is full (%1)" << false;
    QTest::newRow("disk fills beside the user's file")
        << false << true << false << true << "Recording stopped: the disk is full (%1)" << true;
}

// Sets the stage before the recording starts, lets the recording end in the row's way, then checks
// the card, the toast and the folder. Where the disk is full it also tries to start once more.
void TestReviewPlayCardActions::recordingThatCannotBeSavedSaysWhy()
{
    QFETCH(bool, unwritable);
    QFETCH(bool, diskFills);
    QFETCH(bool, byUser);
    QFETCH(bool, beside);
    QFETCH(QString, toast);
    QFETCH(bool, fileLeft);
    const QString first = m_records->path() + "/records/Rec Cam_20240102030405.mp4";
    const QString path = beside ? m_records->path() + "/records/Rec Cam_20240102030405_1.mp4" : first;
    // Made here rather than by the card, since the user's file and the link have to be in place
    // before recording starts.
    QVERIFY(QDir().mkpath(m_records->path() + "/records"));
    if (beside) {
        QFile mine(first);
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
    }
    // The SDK writes the file as path + ".part": a link to a full device
    // makes every write fail.
    if (unwritable)
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), path + ".part"));
    // The probe reads this variable each time it is asked, so the test can fill the disk during a
    // recording. It reports 4096 bytes when full and 2^40 bytes otherwise. Being declared before
    // the card, the variable outlives it.
    bool full = false;
    ReviewPlayCardWidget::setFreeSpaceProbe([&full](const QString&) { return full ? qint64(4096) : qint64(1) << 40; });

    ReviewPlayCardWidget card;
    QVERIFY(openPlaying(&card, kRecCam));
    card.onToolBtnClicked(LiveTool::Record);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::LocalRecord);
    dropToasts();
    // A disk full as the writes fail is full by the card's first look.
    full = diskFills && unwritable;
    // Three ways to the end: the user stops it, the disk fills after 1.5 s, or the failed writes
    // end it with no wait. The pause before the disk fills matters, as that row expects a file
    // with some picture in it.
    if (byUser) {
        // Deliberately a recording of a moment.
        QTest::qWait(1500);
        card.onStopRecord();
        QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::Normal);
    } else if (diskFills && !unwritable) {
        // Deliberately a recording of a moment.
        QTest::qWait(1500);
        full = true;
        QTRY_COMPARE_WITH_TIMEOUT(card.getPlayType(), ReviewPlayCardWidget::Normal, 5000);
    } else {
        // The SDK reports the failed write; the card looks once a second.
        QTRY_COMPARE_WITH_TIMEOUT(card.getPlayType(), ReviewPlayCardWidget::Normal, 5000);
    }
    QVERIFY(!livePlayer(kRecCam)->isRecording());
    QVERIFY(!card.findChild<RecordStatusLightWidget*>()->isVisible());
    QCOMPARE(toastTexts(), QStringList {toast.arg(QDir::toNativeSeparators(path))});
    QCOMPARE(QFile::exists(path), fileLeft);
    // QFile::exists() follows links and answers for the target, so the link is asked about
    // separately. Neither a partial file nor the link may remain under the ".part" name.
    QVERIFY(!QFileInfo(path + ".part").isSymLink() && !QFile::exists(path + ".part"));
    if (fileLeft)
        QVERIFY(probeSeconds(path) > 0);
    // The user's file must keep its name and its content: the recording may neither overwrite nor
    // move it.
    if (beside) {
        QFile mine(first);
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("mine"));
    }

    // A full disk refuses the next recording at once.
    dropToasts();
    if (diskFills) {
        // With the clock fixed, the next recording wants the same name again. Were the file still
        // there, another name would be chosen and the expected toast would not match. Where no
        // file was left, remove() just returns false.
        QFile::remove(path);
        card.onToolBtnClicked(LiveTool::Record);
        QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::Normal);
        QVERIFY(!livePlayer(kRecCam)->isRecording());
        QCOMPARE(toastTexts(), QStringList {QStringLiteral("Failed to start recording: the disk is full (%1)")
                                                .arg(QDir::toNativeSeparators(path))});
    }
}

// However the player stops or leaves the recorded stream, the card leaves
// the recording state and names the file it kept, or says that nothing could
// be saved: never a bar counting a recording that is not made.
void TestReviewPlayCardActions::recordingEndsWithItsPlayer_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("kept");
    QTest::newRow("the card's play button") << "play button" << true;
    QTest::newRow("a stop from elsewhere") << "stop" << true;
    QTest::newRow("a stop before any picture was written") << "stop at once" << false;
    QTest::newRow("a stream switch") << "switch" << true;
    QTest::newRow("a stall: the stream is made anew") << "stall" << true;
    QTest::newRow("the stream lost") << "lost" << true;
}

// Ends the stream in the row's way and expects one result for all of them: normal state, light off
// and a single toast that fits what is on disk. No row calls onStopRecord(), so the card has to
// notice the end by itself.
void TestReviewPlayCardActions::recordingEndsWithItsPlayer()
{
    QFETCH(QString, way);
    QFETCH(bool, kept);
    const std::string device = kRecCam;
    const QString path = m_records->path() + "/records/Rec Cam_20240102030405.mp4";
    ReviewPlayCardWidget card;
    QVERIFY(openPlaying(&card, kRecCam));
    PlayController* player = livePlayer(kRecCam);
    if (!kept) {
        // No picture reaches the file (the cloud's flow is looked at every
        // 200 ms).
        simcloud_media_set_data_stopped(device, true);
        QTest::qWait(500);
    }
    card.onToolBtnClicked(LiveTool::Record);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::LocalRecord);
    dropToasts();
    if (kept) {
        // Deliberately a recording of a moment.
        QTest::qWait(1500);
    }

    // The first three ways act on the card or its player directly. The last two touch the
    // simulated media alone: a stall stops the data of a device that is still there, a loss also
    // takes the device offline.
    if (way == "play button") {
        card.onToolBtnClicked(LiveTool::Play);
    } else if (way == "stop" || way == "stop at once") {
        player->stopPlay();
    } else if (way == "switch") {
        card.onToolBtnClicked(LiveTool::Stream);
    } else if (way == "stall") {
        simcloud_media_set_data_stopped(device, true);
    } else if (way == "lost") {
        simcloud_media_set_device_state(device, SimcloudMediaState::Offline);
        simcloud_media_set_data_stopped(device, true);
    }
    // A stop or a switch shows soon, but a stall or a loss has first to be noticed by the lack of
    // pictures. The long limit is for those two.
    QTRY_COMPARE_WITH_TIMEOUT(card.getPlayType(), ReviewPlayCardWidget::Normal, 15000);
    QVERIFY(!player->isRecording());
    QVERIFY(!card.findChild<RecordStatusLightWidget*>()->isVisible());
    const QString shown = QDir::toNativeSeparators(path);
    const QString toast = kept ? QStringLiteral("Recording ended with the video; saved as %1").arg(shown)
                               : QStringLiteral("Failed to save recording (%1)").arg(shown);
    QTRY_COMPARE(toastTexts(), QStringList {toast});
    QCOMPARE(QFile::exists(path), kept);
    if (kept)
        QVERIFY(probeSeconds(path) > 0);
    simcloud_media_set_data_stopped(device, false);
    simcloud_media_clear_device_state(device);
}

// Replays twice: first with the day's list unread, then with it known. Closing a replay has to
// bring the live picture back each time.
void TestReviewPlayCardActions::instantReplay()
{
    const QString deviceId = recordedLately({kDoor, kDotted});
    QVERIFY(!deviceId.isEmpty());
    // Until the model knows the card, a replay is refused as without storage.
    DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(deviceId);
    QVERIFY(device);
    QTRY_VERIFY_WITH_TIMEOUT(!device->isNoCloudAndCard(), 20000);
    // Forgets the lists read so far. Without this the first replay could start from a known list
    // and the loading mask would not be tested.
    RecordPlayVideoManager::getInstance()->clearData();
    ReviewPlayCardWidget card;
    QVERIFY(openPlaying(&card, deviceId));

    // Nothing of today is read yet: the replay waits for the day's list
    // under the loading mask, and then plays; it never says that there is
    // nothing to play.
    card.onToolBtnClicked(LiveTool::Replay);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::InstantReplay);
    QCOMPARE(card.getMaskState(), PlayMask::LoadingRecord);
    QElapsedTimer waited;
    waited.start();
    // A loop of short looks rather than QTRY_VERIFY, because the way there matters too: the "no
    // recording" mask must not be seen at any look before the picture comes.
    while (!showsVideo(&card) && waited.elapsed() < 15000) {
        QVERIFY(card.getMaskState() != PlayMask::NoRecording);
        QTest::qWait(20);
    }
    QVERIFY(showsVideo(&card));
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::InstantReplay);
    card.onCloseRecordPlay();
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::Normal);
    QVERIFY(waitVideo(&card));

    RecordPlayVideoManager* records = RecordPlayVideoManager::getInstance();
    // The second replay starts once today's list is known, so this time there is no list to wait
    // for.
    QTRY_VERIFY_WITH_TIMEOUT(records->hasRecord(deviceId, Clock::today()), 10000);
    card.onToolBtnClicked(LiveTool::Replay);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::InstantReplay);
    PlayController* player = livePlayer(deviceId);
    QTRY_VERIFY_WITH_TIMEOUT(showsVideo(&card) && player->getPlayStatus() != win::PlayIdle, 15000);
    QVERIFY(card.getMaskState() != PlayMask::NoRecording);
    // The card's player plays a recording, not the live stream (a slow
    // machine's stall may make the replay open its stream once more, past
    // the stall).
    QVERIFY(simcloud_requests("ZJ_CreatRecordStream").size() >= size_t(2));
    // Status reports are not followed while replaying.
    card.setDeviceOnlineState(EN_ZJ_DEVICE_STATUS_OFFLINE);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::InstantReplay);

    card.onCloseRecordPlay();
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::Normal);
    QVERIFY(waitVideo(&card));
}

// A replay asked for while the cloud is out of reach, or whose stream gives
// no data, says that the video failed to load, with "Play Again", and plays
// the replay again by itself once it can.
void TestReviewPlayCardActions::lostReplayShowsItAndPlaysAgain_data()
{
    QTest::addColumn<bool>("listRead");
    QTest::addColumn<bool>("outage");
    QTest::newRow("outage, day read before") << true << true;
    QTest::newRow("outage, day not read") << false << true;
    QTest::newRow("no data, cloud up") << true << false;
}

// Makes a replay fail, checks what the card shows, then removes the cause and waits. The test
// never clicks "Play Again", so a picture at the end proves that the card tried by itself.
void TestReviewPlayCardActions::lostReplayShowsItAndPlaysAgain()
{
    QFETCH(bool, listRead);
    QFETCH(bool, outage);
    PictureWatch::setLimits(1000, 3000, 4000);
    ReviewPlayCardWidget::setLostStreamRetry(500, 0);
    const QString deviceId = recordedLately({kDoor, kDotted});
    QVERIFY(!deviceId.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!DeviceManager::getInstance()->getDeviceInfo(deviceId)->isNoCloudAndCard(), 20000);
    RecordPlayVideoManager* records = RecordPlayVideoManager::getInstance();
    // Cleared in every row and read again where the row asks for it, so "day not read" holds even
    // after an earlier row has read the list.
    records->clearData();
    if (listRead) {
        records->updateRecordList(deviceId, Clock::now());
        QTRY_VERIFY_WITH_TIMEOUT(records->hasRecord(deviceId, Clock::today()), 10000);
    }
    ReviewPlayCardWidget card;
    QVERIFY(openPlaying(&card, deviceId));

    // Stopped after the card is playing live, because openPlaying() needs a picture to succeed.
    simcloud_media_set_data_stopped(deviceId.toStdString(), true);
    if (outage) {
        // The spy has to exist before the server drops, or a quick signal would be missed and the
        // wait would run out.
        QSignalSpy change(SdkManager::getInstance(), &SdkManager::sendCloudConnectionChange);
        simcloud_server_drop();
        QVERIFY(change.wait(10000));
        SdkManager::getInstance()->setNetState(false);
    }
    card.onToolBtnClicked(LiveTool::Replay);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::InstantReplay);
    // The list's wait, then the first picture's.
    QTRY_COMPARE_WITH_TIMEOUT(card.getMaskState(), PlayMask::LoadFailed,
                              ReviewPlaybackToolbarWidget::kListWaitMs + 5000);
    QVERIFY(!showsVideo(&card));
    QVERIFY(card.getMask()->isButtonShown());
    QCOMPARE(card.getMask()->findChild<QAbstractButton*>()->text(), QStringLiteral("Play Again"));
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::InstantReplay);

    // Counted before anything recovers. A higher number afterwards shows that a new replay stream
    // was opened and that the picture is not a leftover of the failed one.
    const size_t asked = simcloud_requests("ZJ_CreatRecordStream").size();
    simcloud_media_set_data_stopped(deviceId.toStdString(), false);
    if (outage) {
        SdkManager::getInstance()->setNetState(true);
        simcloud_server_recover();
    }
    QVERIFY(waitVideo(&card, 20000));
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::InstantReplay);
    QVERIFY(simcloud_requests("ZJ_CreatRecordStream").size() > asked);
    card.onCloseRecordPlay();
    QVERIFY(waitVideo(&card));
}

// A recording whose picture stands still: the card covers it, and the
// recording bar counts no time the file does not hold.
void TestReviewPlayCardActions::recordingCountsOnlyWhileThePictureMoves()
{
    // The first limit makes a standing picture noticed after about a second. The other two lie far
    // beyond the length of this test, so the card stays at waiting and the recording goes on.
    PictureWatch::setLimits(1000, 60000, 60000);
    ReviewPlayCardWidget card;
    QVERIFY(openPlaying(&card, kRecCam));
    card.onToolBtnClicked(LiveTool::Record);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::LocalRecord);
    ReviewRecordToolbarWidget* bar = card.toolbar()->recordPage();
    QTRY_VERIFY_WITH_TIMEOUT(bar->elapsedMs() >= 1500, 5000);

    simcloud_media_set_data_stopped(kRecCam, true);
    const int counted = bar->elapsedMs();
    QTRY_COMPARE_WITH_TIMEOUT(card.getMaskState(), PlayMask::WaitingVideo, 3000);
    QVERIFY(!showsVideo(&card));
    QVERIFY(!bar->isCounting());
    // The waiting mask takes about a second to appear, yet no more than half a second may be added
    // to the count. From 1600 ms the bar may reach 2100, not 2600: time before the mask is not
    // counted freely either.
    QVERIFY2(bar->elapsedMs() <= counted + 500, qPrintable(QString::number(bar->elapsedMs())));
    const int held = bar->elapsedMs();
    // Deliberately a while with no picture.
    QTest::qWait(1500);
    // Exactly equal, not nearly: a bar that is held may not gain a millisecond in 1.5 s.
    QCOMPARE(bar->elapsedMs(), held);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::LocalRecord);

    simcloud_media_set_data_stopped(kRecCam, false);
    QVERIFY(waitVideo(&card));
    QVERIFY(bar->isCounting());
    card.onStopRecord();
}

// The button needs a device with pop-up play and a card in its normal state. Each of the other
// rows breaks one of the two.
void TestReviewPlayCardActions::pictureInPictureOffer_data()
{
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<int>("playType");
    QTest::addColumn<bool>("offered");
    QTest::newRow("normal") << kDoor << int(ReviewPlayCardWidget::Normal) << true;
    QTest::newRow("zoom") << kDoor << int(ReviewPlayCardWidget::Scale) << false;
    QTest::newRow("tour") << kDoor << int(ReviewPlayCardWidget::Tour) << false;
    QTest::newRow("recording") << kDoor << int(ReviewPlayCardWidget::LocalRecord) << false;
    QTest::newRow("no pop-up play") << kDotted << int(ReviewPlayCardWidget::Normal) << false;
}

void TestReviewPlayCardActions::pictureInPictureOffer()
{
    QFETCH(QString, deviceId);
    QFETCH(int, playType);
    QFETCH(bool, offered);
    ReviewPlayCardWidget card;
    QVERIFY(openPlaying(&card, deviceId));
    card.setPlayType(static_cast<ReviewPlayCardWidget::PlayType>(playType));
    QCOMPARE(card.popupButton()->isVisible(), offered);
}

// Follows the two views through switching, a mask and closing. What changes places is the views
// themselves, so the main view can be the small floating one when picture-in-picture ends, and
// that is the case both endings are tried in.
void TestReviewPlayCardActions::pictureInPictureSwitchAndOff()
{
    ReviewPlayCardWidget card;
    QVERIFY(openPlaying(&card, kDoor));
    // A QPointer turns null when its widget is deleted. This lets the test tell a view that is
    // merely hidden from one that is gone.
    QPointer<PlayView> mainView = card.getPlayView();
    card.popupButton()->click();
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::PopupPlay);
    QVERIFY(card.popupButton()->isVisible());
    QVERIFY(card.switchButton()->isVisible());
    QPointer<QWidget> second = card.popupView();
    QVERIFY(second && second != mainView);
    // Half the card's width and height, 2 pixels from the right and bottom edges: on 400 by 300
    // that is 200 by 150, with 198 + 200 = 398 and 148 + 150 = 298.
    QCOMPARE(second->geometry(), QRect(198, 148, 200, 150));

    auto* stack = card.findChild<QStackedWidget*>();
    card.switchButton()->click();
    QCOMPARE(card.popupView(), mainView.data());
    QCOMPARE(stack->currentWidget(), second.data());
    QCOMPARE(mainView->geometry(), QRect(198, 148, 200, 150));
    QVERIFY(mainView->isVisible());

    // A mask change turns it off. The main view is not left floating over
    // the card: behind the mask it is out of the window (with no GL context),
    // and back in the stack once it plays again.
    card.setDeviceOnlineState(EN_ZJ_DEVICE_STATUS_OFFLINE);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::Normal);
    QVERIFY(!card.popupView());
    // The second view is deleted when picture-in-picture ends, though it was the one in the stack.
    // The main view survives, as the card plays in it again later.
    QVERIFY(second.isNull());
    QVERIFY(mainView && !mainView->isVisible() && !mainView->context());
    QVERIFY(!card.isAncestorOf(mainView));
    QVERIFY(!card.switchButton()->isVisible());

    // On again, then the device is closed.
    card.setDeviceOnlineState(EN_ZJ_DEVICE_STATUS_ONLINE);
    QVERIFY(waitVideo(&card));
    QCOMPARE(mainView->parentWidget(), stack);
    card.popupButton()->click();
    card.switchButton()->click();
    QVERIFY(card.popupView() == mainView.data());
    // The main view floats outside the stack at this point, so closing the device has to find and
    // delete it there too.
    card.removePlay();
    QVERIFY(!card.popupView());
    QVERIFY(mainView.isNull());
    QVERIFY(!card.popupButton()->isVisible());
}

void TestReviewPlayCardActions::overlayGeometry_data()
{
    QTest::addColumn<int>("playType");
    QTest::addColumn<QSize>("cardSize");
    QTest::addColumn<QRect>("bar");
    // The normal bar is centred and stays a little above the bottom: (400 - 180) / 2 = 110, and
    // 150 - (108 + 32) leaves 10 pixels. The gap grows with the height, to 13 pixels at 600.
    QTest::newRow("normal 150") << int(ReviewPlayCardWidget::Normal) << QSize(400, 150) << QRect(110, 108, 180, 32);
    QTest::newRow("normal 300") << int(ReviewPlayCardWidget::Normal) << QSize(400, 300) << QRect(95, 255, 210, 34);
    QTest::newRow("normal 500") << int(ReviewPlayCardWidget::Normal) << QSize(800, 500) << QRect(265, 450, 270, 38);
    QTest::newRow("normal 600") << int(ReviewPlayCardWidget::Normal) << QSize(800, 600) << QRect(250, 547, 300, 40);
    // The zoom bar fills a narrow card but for 2 pixels on each side. On a wide one it is centred,
    // (800 - 400) / 2 = 200. At heights 300 and 400 it ends at the bottom edge, while at 700 it
    // ends at 674, 26 pixels above.
    QTest::newRow("zoom 300") << int(ReviewPlayCardWidget::Scale) << QSize(400, 300) << QRect(2, 250, 396, 50);
    QTest::newRow("zoom 400") << int(ReviewPlayCardWidget::Scale) << QSize(800, 400) << QRect(200, 345, 400, 55);
    QTest::newRow("zoom 700") << int(ReviewPlayCardWidget::Scale) << QSize(800, 700) << QRect(178, 594, 444, 80);
    // Recording and replay bars share a layout: card width less 4, and always down to the bottom
    // edge, as in 174 + 26 = 200. Their height grows with the card.
    QTest::newRow("recording 200") << int(ReviewPlayCardWidget::LocalRecord) << QSize(400, 200)
                                   << QRect(2, 174, 396, 26);
    QTest::newRow("replay 300") << int(ReviewPlayCardWidget::InstantReplay) << QSize(400, 300)
                                << QRect(2, 263, 396, 37);
    QTest::newRow("recording 600") << int(ReviewPlayCardWidget::LocalRecord) << QSize(800, 600)
                                   << QRect(2, 552, 796, 48);
}

// No device is played: the bar's place follows from the card's size and play type alone. The size
// is set first and the window is exposed before the type is chosen.
void TestReviewPlayCardActions::overlayGeometry()
{
    QFETCH(int, playType);
    QFETCH(QSize, cardSize);
    QFETCH(QRect, bar);
    ReviewPlayCardWidget card;
    card.resize(cardSize);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    card.setPlayType(static_cast<ReviewPlayCardWidget::PlayType>(playType));
    QCOMPARE(card.toolbar()->geometry(), bar);
}

// Calls onTimeout() directly instead of waiting for the timer. The pointer is really moved,
// because the card decides by where it is: over the bar, elsewhere, and elsewhere during a
// recording.
void TestReviewPlayCardActions::hideKeepsBarUnderPointerAndWhileRecording()
{
    ReviewPlayCardWidget card;
    QVERIFY(openPlaying(&card, kDotted));
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    ReviewPlayToolbarWidget* bar = card.toolbar();
    // Near the top edge, well away from the bar at the bottom, so the bar is shown by the call
    // below and not kept by the pointer.
    QCursor::setPos(card.mapToGlobal(QPoint(card.width() / 2, 10)));
    card.showToolWidget();
    QVERIFY(bar->isVisible());

    // The 3 s expiry with the pointer over the bar keeps it.
    QCursor::setPos(card.mapToGlobal(bar->geometry().center()));
    // Moving the pointer may take a moment to take effect. Without this wait the expiry could
    // still see the old position and hide the bar.
    QTRY_COMPARE(card.mapFromGlobal(QCursor::pos()), bar->geometry().center());
    card.onTimeout();
    // Deliberately a pause: the bar must not fade within it.
    QTest::qWait(600);
    QVERIFY(bar->isVisible());

    // Elsewhere it fades out.
    QCursor::setPos(card.mapToGlobal(QPoint(card.width() / 2, 10)));
    QTRY_VERIFY(!bar->geometry().contains(card.mapFromGlobal(QCursor::pos())));
    // The move itself shows the bar again: let it arrive first (the window
    // system's event has nothing to wait on).
    QTest::qWait(300);
    card.onTimeout();
    QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), 2000);

    // While recording it stays.
    card.onToolBtnClicked(LiveTool::Record);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::LocalRecord);
    QVERIFY(bar->isVisible());
    // The pointer is still near the top, so it is the recording alone that keeps the bar here.
    card.onTimeout();
    // Deliberately a pause: the bar must not fade within it.
    QTest::qWait(600);
    QVERIFY(bar->isVisible());
    card.onStopRecord();
}

// Makes the application object and runs the slots. The .moc file has to be included below because
// the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestReviewPlayCardActions)
#include "tst_reviewplaycardactions.moc"
