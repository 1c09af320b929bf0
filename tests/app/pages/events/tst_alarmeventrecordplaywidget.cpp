// The event clip player on a clip filed in simcloud: the loop at the clip's
// end, going on across the end of a recording piece, a seek into the other
// source's piece, the held slider, stalls skipped ahead, the speed menu, the
// bar's fade and hover, and the clip's download.
#include "EventsTestSupport.h"

#include "AlarmEventRecordPlayWidget.h"
#include "AlarmEventRecordToolbarWidget.h"
#include "ConfigManager.h"
#include "IconButton.h"
#include "MediaVideoDownloadManager.h"
#include "PlayController.h"
#include "PlayMask.h"
#include "PictureWatch.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QSlider>
#include <QTemporaryDir>

#include <memory>

using namespace eventstest;

namespace {

// The front door's pieces, two days back: a card piece that a cloud piece
// touches, a gap, and the day's last piece, each a few seconds long.
const char* const kPieces[][3] = {{"card", "12:00:00", "12:00:04"},
                                  {"cloud", "12:00:04", "12:00:08"},
                                  {"card", "12:00:20", "12:00:24"}};

// The front door's recorded streams from either source, in request order,
// as "card|cloud HH:mm:ss".
QStringList streamStarts()
{
    QStringList starts;
    for (const SimcloudRequest& request : simcloud_requests()) {
        const bool card = request.function == "ZJ_CreatRecordStream";
        if ((!card && request.function != "ZJ_CreatCloudStream") || request.args.size() < 3
            || request.args.at(0) != kFrontDoor)
            continue;
        const QString start = QString::fromStdString(request.args.at(2));
        starts << (card ? QStringLiteral("card ") : QStringLiteral("cloud ")) + start.mid(start.indexOf(' ') + 1);
    }
    return starts;
}

// The jobs as the queue filed them: a short download may end, and leave the
// queue, before the test reads it.
struct FiledJobs
{
    struct Job
    {
        int id = -1;
        QDateTime start;
        QDateTime end;
        QString deviceId;
        QString path;
    };
    explicit FiledJobs(MediaVideoDownloadManager* queue)
    {
        watch = QObject::connect(queue, &MediaVideoDownloadManager::sendAddDownloadTask, queue, [this, queue](int id) {
            if (MediaDownloadInfo* info = queue->getDownInfo(id))
                jobs << Job {id, info->getStartTime(), info->getEndTime(), info->getDeviceId(), info->getOutputPath()};
        });
    }
    ~FiledJobs() { QObject::disconnect(watch); }
    QList<Job> jobs;
    QMetaObject::Connection watch;
};

} // namespace

class TestAlarmEventRecordPlayWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void loopsAtTheClipEnd();
    void goesOnAcrossAPieceEnd_data();
    void goesOnAcrossAPieceEnd();
    void seekTakesThePieceSource();
    void heldSliderIgnoresTimeStamps();
    void stallsSkipAhead();
    void aLossThatStaysIsShown_data();
    void aLossThatStaysIsShown();
    void cameraGoneAndBackPlaysAgain();
    void stoppedDataIsWaitedForThenLostThenPlaysAgain();
    void speedMenuSetsTheIcon_data();
    void speedMenuSetsTheIcon();
    void barFadesAndComesBack();
    void downloadFilesTheClip_data();
    void downloadFilesTheClip();
    void downloadReadsTheDayAfresh_data();
    void downloadReadsTheDayAfresh();
    // Last: the account loses the camera for the rest of the run.
    void aDeviceThatLeavesTheAccountStopsTheClipSayingWhy();

private:
    bool waitPlaying(int timeoutMs = 15000);
    QDateTime pieceTime(const char* clock) const;

    PageSession m_session;
    std::optional<FiledEvent> m_filed;
    std::unique_ptr<AlarmEventRecordPlayWidget> m_player;
    QTemporaryDir m_downloads;
    QString m_oldDownloads;
    std::string m_pieceDay;
};

void TestAlarmEventRecordPlayWidget::initTestCase()
{
    QVERIFY(m_session.start());
    SimcloudDayEvent event;
    event.type = 100000;
    event.id = "TCLIP" + std::to_string(QDateTime::currentMSecsSinceEpoch());
    m_filed = fileEvent(event, -5);
    QVERIFY(m_filed);
    QVERIFY(m_downloads.isValid());
    m_oldDownloads = ConfigManager::getInstance()->getRecordDownloadPath();
    ConfigManager::getInstance()->setRecordDownloadPath(m_downloads.path());
    // The day's recordings, as the dialog has them fetched before the clip.
    RecordPlayVideoManager* days = RecordPlayVideoManager::getInstance();
    days->getRecordList(m_filed->deviceId, m_filed->date);
    QTRY_VERIFY_WITH_TIMEOUT(!days->getRecordList(m_filed->deviceId, m_filed->date).isEmpty(), 10000);

    m_pieceDay = scripted::dayOf(scripted::nowMs(), -2);
    SimcloudDay pieces;
    for (const auto& piece : kPieces) {
        auto& source = std::string(piece[0]) == "card" ? pieces.card : pieces.cloud;
        source.push_back({scripted::at(m_pieceDay, piece[1]), scripted::at(m_pieceDay, piece[2])});
    }
    QVERIFY(simcloud_media_script_day(kFrontDoor, m_pieceDay, pieces));
    const QDate pieceDate = pieceTime("12:00:00").date();
    days->getRecordList(m_filed->deviceId, pieceDate);
    QTRY_VERIFY_WITH_TIMEOUT(days->isRecordListCached(m_filed->deviceId, pieceDate), 10000);
    QCOMPARE(days->getRecordList(m_filed->deviceId, pieceDate).size(), 3);
}

QDateTime TestAlarmEventRecordPlayWidget::pieceTime(const char* clock) const
{
    return QDateTime::fromMSecsSinceEpoch(scripted::at(m_pieceDay, clock));
}

void TestAlarmEventRecordPlayWidget::cleanupTestCase()
{
    ConfigManager::getInstance()->setRecordDownloadPath(m_oldDownloads);
    simcloud_media_clear_days();
    m_session.stop();
}

void TestAlarmEventRecordPlayWidget::init()
{
    m_player = std::make_unique<AlarmEventRecordPlayWidget>(m_filed->deviceId);
    m_player->resize(1260, 700);
    m_player->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_player.get()));
}

void TestAlarmEventRecordPlayWidget::cleanup()
{
    m_player.reset();
    dropToasts();
}

bool TestAlarmEventRecordPlayWidget::waitPlaying(int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        QTest::qWait(50);
        if (m_player->controller() && m_player->toolbar()->playButton()->isChecked())
            return true;
    }
    return false;
}

void TestAlarmEventRecordPlayWidget::loopsAtTheClipEnd()
{
    const QDateTime start = m_filed->time.addSecs(-5);
    m_player->startPlay(start, m_filed->time.addSecs(-1));
    AlarmEventRecordToolbarWidget* bar = m_player->toolbar();
    QCOMPARE(bar->clipStart(), start);
    QCOMPARE(bar->startText(), start.toString("HH:mm:ss"));
    QCOMPARE(bar->endText(), m_filed->time.addSecs(-1).toString("HH:mm:ss"));
    QCOMPARE(bar->slider()->maximum(), 4);
    QVERIFY(waitPlaying());
    // The picture's time strip: the stream reaches the end, then shows the
    // clip's start again.
    QSignalSpy stamps(m_player->controller(), &PlayController::sendTimeStamp);
    bool reachedEnd = false;
    bool looped = false;
    QElapsedTimer waited;
    waited.start();
    int seen = 0;
    while (!looped && waited.elapsed() < 20000) {
        QTest::qWait(50);
        for (; seen < stamps.size(); ++seen) {
            const qint64 at = stamps.at(seen).at(1).toLongLong();
            if (at >= m_filed->time.addSecs(-1).toSecsSinceEpoch())
                reachedEnd = true;
            else if (reachedEnd && at <= start.toSecsSinceEpoch() + 1)
                looped = true;
        }
    }
    QVERIFY(reachedEnd);
    QVERIFY(looped);
}

// A piece's stream ends: the clip goes on at the next piece, with its
// source, when that piece starts before the clip's end, and starts again at
// its start otherwise. The button shows play from the end until the next
// picture.
void TestAlarmEventRecordPlayWidget::goesOnAcrossAPieceEnd_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("starts");
    QTest::newRow("card piece into the cloud piece it touches")
        << "12:00:00"
        << "12:00:15" << QStringList {"card 12:00:00", "cloud 12:00:04"};
    QTest::newRow("over a gap inside the clip") << "12:00:05"
                                                << "12:00:30" << QStringList {"cloud 12:00:05", "card 12:00:20"};
    QTest::newRow("next piece after the clip's end: loops")
        << "12:00:05"
        << "12:00:12" << QStringList {"cloud 12:00:05", "cloud 12:00:05"};
    QTest::newRow("the day's last piece: loops") << "12:00:20"
                                                 << "12:00:40" << QStringList {"card 12:00:20", "card 12:00:20"};
}

void TestAlarmEventRecordPlayWidget::goesOnAcrossAPieceEnd()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, starts);
    simcloud_reset();
    m_player->startPlay(pieceTime(qPrintable(from)), pieceTime(qPrintable(to)));
    AlarmEventRecordToolbarWidget* bar = m_player->toolbar();
    QList<bool> checkedAtStop;
    connect(m_player->controller(), &PlayController::sendPlayStateChange, this,
            [bar, &checkedAtStop](const QString&, win::PlayStatus state) {
                if (state == win::PlayStopped)
                    checkedAtStop << bar->playButton()->isChecked();
            });
    QVERIFY(waitPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(streamStarts().size() >= 2, 20000);
    QCOMPARE(streamStarts().mid(0, 2), starts);
    QVERIFY(!checkedAtStop.isEmpty());
    QVERIFY(!checkedAtStop.first());
    // The next piece's picture checks it again.
    QTRY_VERIFY_WITH_TIMEOUT(bar->playButton()->isChecked(), 15000);
}

// A seek to a moment only the cloud holds, while the card's stream plays,
// opens the cloud's piece there, not the card's next piece.
void TestAlarmEventRecordPlayWidget::seekTakesThePieceSource()
{
    simcloud_reset();
    m_player->startPlay(pieceTime("12:00:00"), pieceTime("12:00:30"));
    QVERIFY(waitPlaying());
    AlarmEventRecordToolbarWidget* bar = m_player->toolbar();
    QSignalSpy stamps(m_player->controller(), &PlayController::sendTimeStamp);
    bar->onSliderPressed();
    bar->slider()->setValue(6);
    bar->onSliderActionTriggered(QAbstractSlider::SliderMove);
    bar->onSliderReleased();
    QTRY_VERIFY_WITH_TIMEOUT(streamStarts().size() >= 2, 10000);
    QCOMPARE(streamStarts().at(1), QStringLiteral("cloud 12:00:06"));
    const qint64 from = pieceTime("12:00:06").toSecsSinceEpoch();
    QTRY_VERIFY_WITH_TIMEOUT(!stamps.isEmpty() && stamps.last().at(1).toLongLong() >= from, 10000);
    QVERIFY(stamps.last().at(1).toLongLong() <= pieceTime("12:00:08").toSecsSinceEpoch());
}

void TestAlarmEventRecordPlayWidget::heldSliderIgnoresTimeStamps()
{
    const QDateTime start = m_filed->time.addSecs(-5);
    m_player->startPlay(start, m_filed->time.addSecs(30));
    AlarmEventRecordToolbarWidget* bar = m_player->toolbar();
    const QString device = m_filed->deviceId;
    bar->onTimeStamp(device, start.addSecs(7).toSecsSinceEpoch());
    QCOMPARE(bar->slider()->value(), 7);
    bar->onSliderPressed();
    bar->onTimeStamp(device, start.addSecs(9).toSecsSinceEpoch());
    QCOMPARE(bar->slider()->value(), 7);
    bar->onSliderReleased();
    bar->onTimeStamp(device, start.addSecs(10).toSecsSinceEpoch());
    QCOMPARE(bar->slider()->value(), 10);
    // Another device's stamps are not this clip's.
    bar->onTimeStamp(QStringLiteral("WDP0000002"), start.addSecs(20).toSecsSinceEpoch());
    QCOMPARE(bar->slider()->value(), 10);
}

void TestAlarmEventRecordPlayWidget::stallsSkipAhead()
{
    const QDateTime start = m_filed->time.addSecs(-5);
    m_player->startPlay(start, m_filed->time.addSecs(40));
    QVERIFY(waitPlaying());
    AlarmEventRecordToolbarWidget* bar = m_player->toolbar();
    simcloud_media_set_data_stopped(m_filed->deviceId.toStdString(), true);
    QSignalSpy stamps(m_player->controller(), &PlayController::sendTimeStamp);
    const int before = bar->slider()->value();
    // Two stalls in a row: 3 s, then 4 s past the slider.
    bar->onPlayStateChange(m_filed->deviceId, win::PlayWaitingData);
    simcloud_media_set_data_stopped(m_filed->deviceId.toStdString(), false);
    const qint64 target = start.addSecs(before + 3).toSecsSinceEpoch();
    QTRY_VERIFY_WITH_TIMEOUT(!stamps.isEmpty() && stamps.last().at(1).toLongLong() >= target, 15000);
    QVERIFY(bar->getCurDateTime(0) >= QDateTime::fromSecsSinceEpoch(target));
}

// A single loss of the stream is skipped ahead; a loss again before the next
// picture, or the player's "no data", stops the clip and shows so, with a
// button that plays it again.
void TestAlarmEventRecordPlayWidget::aLossThatStaysIsShown_data()
{
    QTest::addColumn<QList<int>>("reports");
    QTest::addColumn<bool>("lost");
    const int lost = win::PlayStreamLost;
    QTest::newRow("one loss") << QList<int> {lost} << false;
    QTest::newRow("a loss, a picture, a loss") << QList<int> {lost, int(win::PlayPlaying), lost} << false;
    QTest::newRow("lost again before a picture") << QList<int> {lost, lost} << true;
    QTest::newRow("no data") << QList<int> {int(win::PlayNoData)} << true;
}

void TestAlarmEventRecordPlayWidget::aLossThatStaysIsShown()
{
    QFETCH(QList<int>, reports);
    QFETCH(bool, lost);
    const QDateTime start = m_filed->time.addSecs(-5);
    m_player->startPlay(start, m_filed->time.addSecs(40));
    QVERIFY(waitPlaying());
    AlarmEventRecordToolbarWidget* bar = m_player->toolbar();
    QSignalSpy told(bar, &AlarmEventRecordToolbarWidget::sendPlayLost);
    // Run without the event loop: the player's own reports wait meanwhile.
    for (int report : reports)
        bar->onPlayStateChange(m_filed->deviceId, win::PlayStatus(report));
    QCOMPARE(told.size(), lost ? 1 : 0);
    PlayMask* mask = m_player->mask();
    QCOMPARE(mask->isVisible(), lost);
    if (!lost)
        return;
    QCOMPARE(m_player->controller()->getPlayStatus(), win::PlayIdle);
    QVERIFY(!bar->playButton()->isChecked());
    QCOMPARE(mask->getMaskState(), PlayMask::LoadFailed);
    QVERIFY(mask->isButtonShown());
}

// The camera goes offline under a playing clip: the clip says it could not
// be played rather than freeze. Back online, its button plays the clip on
// from where it stopped.
void TestAlarmEventRecordPlayWidget::cameraGoneAndBackPlaysAgain()
{
    const std::string device = m_filed->deviceId.toStdString();
    const QDateTime start = m_filed->time.addSecs(-5);
    m_player->startPlay(start, m_filed->time.addSecs(40));
    QVERIFY(waitPlaying());
    AlarmEventRecordToolbarWidget* bar = m_player->toolbar();
    QTRY_VERIFY_WITH_TIMEOUT(bar->slider()->value() >= 2, 15000);
    // Offline: the stream runs dry, and no stream of its recordings is made.
    simcloud_media_set_device_state(device, SimcloudMediaState::Offline);
    for (const char* create : {"ZJ_CreatCloudStream", "ZJ_CreatRecordStream"})
        simcloud_fail_next(create, -1, 1000);
    const auto backOnline = [device] {
        simcloud_reset();
        simcloud_media_clear_device_state(device);
    };
    auto online = qScopeGuard(backOnline);
    PlayMask* mask = m_player->mask();
    QTRY_VERIFY_WITH_TIMEOUT(mask->isVisible(), 30000);
    QCOMPARE(mask->getMaskState(), PlayMask::LoadFailed);
    QVERIFY(!bar->playButton()->isChecked());
    const QDateTime stopped = bar->getCurDateTime(0);
    QVERIFY(stopped >= start.addSecs(2));

    // Still offline: play again says so again.
    QSignalSpy told(bar, &AlarmEventRecordToolbarWidget::sendPlayLost);
    mask->sendBtnClicked(false);
    QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty(), 30000);
    QTRY_VERIFY(mask->isButtonShown());

    backOnline();
    QSignalSpy stamps(m_player->controller(), &PlayController::sendTimeStamp);
    mask->sendBtnClicked(false);
    QVERIFY(waitPlaying(30000));
    QVERIFY(!mask->isVisible());
    QVERIFY(m_player->controller()->getView()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!stamps.isEmpty(), 15000);
    // On from where it stopped, not from the clip's start.
    QVERIFY(stamps.first().at(1).toLongLong() >= stopped.toSecsSinceEpoch());
}

// The camera stops sending under a playing clip while the cloud stays up:
// the frozen picture is covered by the waiting mask, the clip is lost well
// before the player would give up on it, and it plays on by itself once
// data comes. On short limits.
void TestAlarmEventRecordPlayWidget::stoppedDataIsWaitedForThenLostThenPlaysAgain()
{
    const std::string device = m_filed->deviceId.toStdString();
    PictureWatch::setLimits(1000, 3000, 4000);
    AlarmEventRecordPlayWidget::setLostRetry(500);
    const auto restore = qScopeGuard([device] {
        PictureWatch::setLimits(-1, -1, -1);
        AlarmEventRecordPlayWidget::setLostRetry(-1);
        simcloud_media_set_data_stopped(device, false);
    });
    m_player->startPlay(m_filed->time.addSecs(-5), m_filed->time.addSecs(40));
    QVERIFY(waitPlaying());
    PlayMask* mask = m_player->mask();
    PlayView* view = m_player->controller()->getView();
    QVERIFY(!mask->isVisible());

    simcloud_media_set_data_stopped(device, true);
    QTRY_VERIFY_WITH_TIMEOUT(mask->isVisible(), 3000);
    QCOMPARE(mask->getMaskState(), PlayMask::WaitingVideo);
    QVERIFY(!view->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(mask->getMaskState(), PlayMask::LoadFailed, 5000);
    QVERIFY(mask->isButtonShown());

    simcloud_media_set_data_stopped(device, false);
    QVERIFY(waitPlaying(15000));
    QTRY_VERIFY_WITH_TIMEOUT(!mask->isVisible() && view->isVisible(), 10000);
}

void TestAlarmEventRecordPlayWidget::speedMenuSetsTheIcon_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("icon");
    QTest::newRow("quarter") << 1 << 0.25 << "event_play_speed_1";
    QTest::newRow("double") << 8 << 2.0 << "event_play_speed_8";
    QTest::newRow("eight") << 32 << 8.0 << "event_play_speed_32";
    QTest::newRow("normal") << 4 << 1.0 << "event_play_speed_4";
}

void TestAlarmEventRecordPlayWidget::speedMenuSetsTheIcon()
{
    QFETCH(int, id);
    QFETCH(double, speed);
    QFETCH(QString, icon);
    AlarmEventRecordToolbarWidget* bar = m_player->toolbar();
    m_player->startPlay(m_filed->time.addSecs(-5), m_filed->time.addSecs(30));
    // Away from normal first, so that every row changes the speed.
    bar->setPlaySpeed(0.5);
    QMenu* menu = bar->speedButton()->menu();
    QVERIFY(menu);
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
        if (action->data().toInt() == id)
            chosen = action;
    QVERIFY(chosen);
    chosen->trigger();
    QCOMPARE(bar->speed(), speed);
    QCOMPARE(bar->speedIconName(), icon);
    QCOMPARE(m_player->controller()->getBasicSpeed(), speed);
    // The speed stays across a restart (full screen restarts the clip).
    m_player->removePlay();
    m_player->startPlay(m_filed->time.addSecs(-5), m_filed->time.addSecs(30));
    QCOMPARE(m_player->controller()->getBasicSpeed(), speed);
    bar->setPlaySpeed(1.0);
}

void TestAlarmEventRecordPlayWidget::barFadesAndComesBack()
{
    AlarmEventRecordToolbarWidget* bar = m_player->toolbar();
    auto moveTo = [&](const QPoint& at) {
        QMouseEvent move(QEvent::MouseMove, at, m_player->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_player.get(), &move);
    };
    QCursor::setPos(m_player->mapToGlobal(QPoint(600, 200)));
    moveTo(QPoint(600, 200));
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(bar->geometry(), QRect(0, m_player->height() - 60, m_player->width(), 60));
    QCOMPARE(bar->opacity(), 1.0);
    // Five ticks of 60 ms: fading and sliding 10 px down, then hidden.
    bar->hideTool();
    QVERIFY(bar->isFading());
    QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), 2000);
    QCOMPARE(bar->y(), m_player->height() - 60 + 10);
    // A move brings it back at its place, whole.
    moveTo(QPoint(300, 100));
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->y(), m_player->height() - 60);
    QCOMPARE(bar->opacity(), 1.0);
    // Shown in the middle of a fade: whole again at once.
    bar->hideTool();
    QTest::qWait(130);
    QVERIFY(bar->opacity() < 1.0);
    moveTo(QPoint(400, 300));
    QVERIFY(!bar->isFading());
    QCOMPARE(bar->opacity(), 1.0);
    QCOMPARE(bar->y(), m_player->height() - 60);
    // A jitter within the drag distance does not keep it alive.
    bar->hideTool();
    moveTo(QPoint(401, 300));
    QVERIFY(bar->isFading());
    QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), 2000);
    moveTo(QPoint(400, 300));
    // The cursor resting on the bar keeps it.
    QCursor::setPos(m_player->mapToGlobal(QPoint(600, m_player->height() - 30)));
    QTest::qWait(3300);
    QVERIFY(bar->isVisible());
    QVERIFY(!bar->isFading());
}

void TestAlarmEventRecordPlayWidget::downloadFilesTheClip_data()
{
    // The folder: "set" (the test's own), "default" (none set, and the
    // default one missing) or "missing" (set, but not there).
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("toast");
    QTest::newRow("recorded clip") << "set" << true << false << "Start Download";
    QTest::newRow("nothing recorded") << "set" << false << false << "Download failed: no recording in this range";
    QTest::newRow("default folder made") << "default" << true << false << "Start Download";
    QTest::newRow("folder missing") << "missing" << true << false << "The folder %1 does not exist";
    QTest::newRow("start refused") << "set" << true << true << "The device did not start the download";
}

// The toast says what happened: a folder that takes no file files nothing,
// a start refused at once says why, and only a job that starts is "Start
// Download", its file written into the folder.
void TestAlarmEventRecordPlayWidget::downloadFilesTheClip()
{
    QFETCH(QString, folder);
    QFETCH(bool, recorded);
    QFETCH(bool, refused);
    QFETCH(QString, toast);
    ConfigManager* config = ConfigManager::getInstance();
    QString into = m_downloads.path();
    if (folder == "default") {
        into = config->getDefaultDownloadPath();
        QVERIFY(!into.isEmpty());
        QVERIFY(QDir(into).removeRecursively());
        config->setRecordDownloadPath(QString());
    }
    if (folder == "missing") {
        into = m_downloads.path() + "/gone";
        toast = toast.arg(QDir::toNativeSeparators(into));
        config->setRecordDownloadPath(into);
    }
    const std::shared_ptr<void> restore(nullptr, [this, config](void*) {
        config->setRecordDownloadPath(m_downloads.path());
        MediaVideoDownloadManager* queue = MediaVideoDownloadManager::getInstance();
        for (MediaDownloadInfo* job : queue->getDownInfoList())
            queue->stopDownload(job->getDownId());
    });
    if (refused) {
        simcloud_fail_next("ZJ_DownRecordStreamByTime", -1);
        simcloud_fail_next("ZJ_DownCloudStreamByTime", -1);
    }
    // A minute later than the recording: nothing to download.
    const QDateTime start = recorded ? m_filed->time.addSecs(-5) : m_filed->time.addSecs(120);
    const QDateTime end = recorded ? m_filed->time.addSecs(20) : m_filed->time.addSecs(150);
    m_player->startPlay(start, end);
    MediaVideoDownloadManager* downloads = MediaVideoDownloadManager::getInstance();
    QSignalSpy added(downloads, &MediaVideoDownloadManager::sendAddDownloadTask);
    QSignalSpy failed(downloads, &MediaVideoDownloadManager::sendDownloadFailed);
    QSignalSpy file(downloads, &MediaVideoDownloadManager::sendDownloadFileFinished);
    const FiledJobs filed(downloads);
    m_player->toolbar()->downloadButton()->click();
    // The day is read afresh before the clip is filed.
    QTRY_COMPARE_WITH_TIMEOUT(toastTexts(), QStringList {toast}, 10000);
    if (!recorded || folder == "missing") {
        QCOMPARE(added.size(), 0);
        // Play asks again from the asked start: still nothing.
        QCOMPARE(m_player->toolbar()->clipStart(), start);
        return;
    }
    QCOMPARE(added.size(), 1);
    QCOMPARE(filed.jobs.size(), 1);
    const FiledJobs::Job& job = filed.jobs.first();
    QCOMPARE(job.start, start);
    QCOMPARE(job.deviceId, m_filed->deviceId);
    QCOMPARE(job.path, into);
    if (refused) {
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toInt(), job.id);
        MediaDownloadInfo* kept = downloads->getDownInfo(job.id);
        QVERIFY(kept && kept->isFailed() && !kept->isDownloading());
        return;
    }
    QVERIFY(failed.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!file.isEmpty(), 30000);
    const QString path = file.first().at(0).toString();
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(into).absolutePath());
    QVERIFY(QFileInfo(path).size() > 0);
}

void TestAlarmEventRecordPlayWidget::downloadReadsTheDayAfresh_data()
{
    QTest::addColumn<bool>("grown");
    QTest::addColumn<QString>("end"); // of the job filed
    QTest::addColumn<QString>("toast");
    QTest::newRow("recorded on after the day was read") << true << "12:00:40"
                                                        << "Start Download";
    QTest::newRow("recorded in part") << false << "12:00:24"
                                      << "Only part of this range is recorded: only that part is downloaded";
}

// The timeline read the day while its last piece was still being recorded:
// the clip's download reads the day again and files the whole clip, and a
// clip that the recordings cover only in part is told so, never as a
// download of the whole clip.
void TestAlarmEventRecordPlayWidget::downloadReadsTheDayAfresh()
{
    QFETCH(bool, grown);
    QFETCH(QString, end);
    QFETCH(QString, toast);
    // No fault armed by an earlier test is left for this download's start.
    simcloud_reset();
    const auto script = [this](const char* lastEnd) {
        SimcloudDay pieces;
        for (const auto& piece : kPieces) {
            auto& source = std::string(piece[0]) == "card" ? pieces.card : pieces.cloud;
            const char* to = piece == kPieces[2] ? lastEnd : piece[2];
            source.push_back({scripted::at(m_pieceDay, piece[1]), scripted::at(m_pieceDay, to)});
        }
        return simcloud_media_script_day(kFrontDoor, m_pieceDay, pieces);
    };
    const std::shared_ptr<void> restore(nullptr, [this, script](void*) {
        script(kPieces[2][2]);
        RecordPlayVideoManager::getInstance()->updateRecordList(m_filed->deviceId, pieceTime("00:00:00"), true);
        MediaVideoDownloadManager* queue = MediaVideoDownloadManager::getInstance();
        for (MediaDownloadInfo* job : queue->getDownInfoList())
            queue->stopDownload(job->getDownId());
    });
    // The timeline holds the day with its last piece recorded to 12:00:24,
    // its last second 12:00:23.
    QCOMPARE(RecordPlayVideoManager::getInstance()->getLastEndDateTime(m_filed->deviceId, pieceTime("12:00:00").date()),
             pieceTime("12:00:23"));
    if (grown)
        QVERIFY(script("12:00:40"));
    m_player->startPlay(pieceTime("12:00:20"), pieceTime("12:00:40"));
    MediaVideoDownloadManager* downloads = MediaVideoDownloadManager::getInstance();
    QSignalSpy added(downloads, &MediaVideoDownloadManager::sendAddDownloadTask);
    const FiledJobs filed(downloads);
    m_player->toolbar()->downloadButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(toastTexts(), QStringList {toast}, 10000);
    QCOMPARE(added.size(), 1);
    QCOMPARE(filed.jobs.size(), 1);
    QCOMPARE(filed.jobs.first().start, pieceTime("12:00:20"));
    QCOMPARE(filed.jobs.first().end, pieceTime(end.toLatin1().constData()));
}

// The camera is deleted by its owner elsewhere while its clip plays: the
// clip stops for good, and the player says why.
void TestAlarmEventRecordPlayWidget::aDeviceThatLeavesTheAccountStopsTheClipSayingWhy()
{
    m_player->startPlay(m_filed->time.addSecs(-5), m_filed->time.addSecs(5));
    QVERIFY(waitPlaying());
    QVERIFY(simcloud_owner_delete_device(m_filed->deviceId.toStdString()));
    QTRY_VERIFY_WITH_TIMEOUT(!m_player->controller(), 10000);
    QVERIFY(m_player->deviceLeft());
    QVERIFY(m_player->mask()->isVisible());
    QCOMPARE(m_player->mask()->getMaskState(), PlayMask::DeviceLeft);
    QCOMPARE(m_player->mask()->text(), QStringLiteral("This device is no longer in your account"));
    // Playing it again (as leaving the full screen does) plays nothing.
    const int streams = streamStarts().size();
    m_player->startPlay(m_filed->time.addSecs(-5), m_filed->time.addSecs(5));
    QVERIFY(!m_player->controller());
    QVERIFY(m_player->mask()->isVisible());
    QCOMPARE(m_player->mask()->getMaskState(), PlayMask::DeviceLeft);
    QTest::qWait(300);
    QCOMPARE(streamStarts().size(), streams);
}

QTEST_MAIN(TestAlarmEventRecordPlayWidget)
#include "tst_alarmeventrecordplaywidget.moc"
