// The live card's overlay tool bar on the demo world: its pages, its fade,
// the zoom and recording pages, and instant replay with the devices' live
// players against simcloud's recordings.
#include "LiveTestSupport.h"
#include "PageSession.h"

#include "IconButton.h"
#include "RecordPlayVideoManager.h"
#include "ReviewNormalToolbarWidget.h"
#include "ReviewPlayToolbarWidget.h"
#include "ReviewPlaybackToolbarWidget.h"
#include "ReviewRecordToolbarWidget.h"
#include "ReviewScaleToolbarWidget.h"
#include "simcloud_media_control.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr const char* kCardCam = "WDP0000001";
constexpr const char* kOtherCam = "WDP0000002";
constexpr const char* kNoStorageCam = "WDP0000010"; // neither storage card nor cloud package
constexpr const char* k4GCam = "WDP0000023";

QStackedWidget* stackOf(ReviewPlayToolbarWidget* bar)
{
    return bar->findChild<QStackedWidget*>();
}

QTimer* fadeTimerOf(ReviewPlayToolbarWidget* bar)
{
    return bar->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
}

double opacityOf(ReviewPlayToolbarWidget* bar)
{
    return static_cast<QGraphicsOpacityEffect*>(stackOf(bar)->graphicsEffect())->opacity();
}

// Start times of the recorded streams opened for `deviceId` from request
// `from` of the log on.
QStringList streamStarts(const QString& deviceId, size_t from)
{
    QStringList starts;
    const std::vector<SimcloudRequest> log = simcloud_requests();
    for (size_t i = from; i < log.size(); ++i) {
        const SimcloudRequest& request = log.at(i);
        if ((request.function == "ZJ_CreatRecordStream" || request.function == "ZJ_CreatCloudStream")
            && request.args.size() > 2 && request.args.at(0) == deviceId.toStdString())
            starts << QString::fromStdString(request.args.at(2));
    }
    return starts;
}

// Whether `wanted` appear in `seen` in this order (other starts may lie
// between them: the player reopens a stream on its own now and then).
bool inOrder(const QStringList& seen, const QStringList& wanted)
{
    int at = 0;
    for (const QString& start : seen) {
        if (at < wanted.size() && start == wanted.at(at))
            ++at;
    }
    return at == wanted.size();
}

QString timeText(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A replay window of 120 s inside a storage-card run of `deviceId`, on
// yesterday scripted as the plain day (ScriptedDays.h); invalid when
// simcloud refused the script.
QPair<QDateTime, QDateTime> recordedWindow(const QString& deviceId)
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    if (!scripted::scriptPlainDay(deviceId.toStdString(), day))
        return {};
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(scripted::at(day, "08:00:05"));
    return {start, start.addSecs(120)};
}

// Fetches the recordings of `from`'s day into the timeline store, asked
// again even when cached: the storage card lists a day from the time asked
// on.
bool fetchDay(const QString& deviceId, const QDateTime& from)
{
    // A request still pending for the day would swallow this one.
    if (!ModelSession::drain())
        return false;
    RecordPlayVideoManager* records = RecordPlayVideoManager::getInstance();
    records->updateRecordList(deviceId, from, true);
    RecordVideoInfo info;
    return QTest::qWaitFor([&] { return records->getStartTime(deviceId, from, info) && info.start == from; }, 10000)
           && ModelSession::drain();
}

} // namespace

// startReplay in a test function: skips when the world has no recorded
// window, fails when the replay does not start.
#define START_REPLAY(bar, deviceId)                                                                                    \
    do {                                                                                                               \
        QString why;                                                                                                   \
        bool skip = false;                                                                                             \
        if (!startReplay(bar, deviceId, why, skip)) {                                                                  \
            if (skip)                                                                                                  \
                QSKIP(qPrintable(why));                                                                                \
            QFAIL(qPrintable(why));                                                                                    \
        }                                                                                                              \
    } while (false)

class TestReviewPlayToolbarWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void pageFollowsPlayType_data();
    void pageFollowsPlayType();
    void showAndFade();
    void normalButtonsAndStates();
    void scaleButtons_data();
    void scaleButtons();
    void recordingCountsTime_data();
    void recordingCountsTime();
    void recordingTimerRunsOnlyWhileRecording();

    void startPlaybackRefusals();
    void replayPlaysWindowAndSkipsStalls();
    void stopLeavesTheLiveStreamAlone();
    void endOfWindow_data();
    void endOfWindow();

private:
    // A replay of `deviceId` over a recorded window, started on its live
    // player. False with a reason in `why`; `skip` when the world has no
    // such window.
    bool startReplay(ReviewPlayToolbarWidget& bar, const QString& deviceId, QString& why, bool& skip);

    PageSession m_session;
    QStringList m_players;
};

void TestReviewPlayToolbarWidget::initTestCase()
{
    QVERIFY(m_session.start());
}

void TestReviewPlayToolbarWidget::cleanupTestCase()
{
    RecordPlayVideoManager::clear();
    m_session.stop();
}

void TestReviewPlayToolbarWidget::cleanup()
{
    for (const QString& id : qAsConst(m_players))
        ReviewPlayerManager::getInstance()->removePlay(id);
    m_players.clear();
}

bool TestReviewPlayToolbarWidget::startReplay(ReviewPlayToolbarWidget& bar, const QString& deviceId, QString& why,
                                              bool& skip)
{
    const QPair<QDateTime, QDateTime> window = recordedWindow(deviceId);
    skip = false;
    if (!window.first.isValid()) {
        why = QStringLiteral("simcloud refused the scripted day");
        return false;
    }
    if (!fetchDay(deviceId, window.first)) {
        why = QStringLiteral("the day's list was not fetched");
        return false;
    }
    m_players << deviceId;
    ReviewPlayerManager::getInstance()->getPlayPlayer(deviceId);
    const int result = bar.startPlayback(deviceId, window.first, window.second);
    why = QStringLiteral("startPlayback gave %1").arg(result);
    return result == 0;
}

void TestReviewPlayToolbarWidget::pageFollowsPlayType_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("page");

    // Pages in stack order: normal, scale, record, playback.
    QTest::newRow("normal") << int(ReviewPlayToolbarWidget::Scale) << int(ReviewPlayToolbarWidget::Normal) << 0;
    QTest::newRow("scale") << int(ReviewPlayToolbarWidget::Normal) << int(ReviewPlayToolbarWidget::Scale) << 1;
    QTest::newRow("recording") << int(ReviewPlayToolbarWidget::Normal) << int(ReviewPlayToolbarWidget::LocalRecord)
                               << 2;
    QTest::newRow("replay") << int(ReviewPlayToolbarWidget::Normal) << int(ReviewPlayToolbarWidget::InstantReplay) << 3;
    QTest::newRow("tour keeps the page") << int(ReviewPlayToolbarWidget::Scale) << int(ReviewPlayToolbarWidget::Tour)
                                         << 1;
    QTest::newRow("picture-in-picture keeps the page")
        << int(ReviewPlayToolbarWidget::InstantReplay) << int(ReviewPlayToolbarWidget::PopupPlay) << 3;
}

void TestReviewPlayToolbarWidget::pageFollowsPlayType()
{
    QFETCH(int, before);
    QFETCH(int, type);
    QFETCH(int, page);
    ReviewPlayToolbarWidget bar;
    bar.setPlayType(ReviewPlayToolbarWidget::PlayType(before));
    bar.scalePage()->slider()->setValue(6);
    bar.setPlayType(ReviewPlayToolbarWidget::PlayType(type));
    QCOMPARE(stackOf(&bar)->currentIndex(), page);
    QCOMPARE(int(bar.getPlayType()), type);
    // Entering the zoom starts at 1x.
    if (type == ReviewPlayToolbarWidget::Scale)
        QCOMPARE(bar.scalePage()->slider()->value(), 1);
}

void TestReviewPlayToolbarWidget::showAndFade()
{
    QWidget card;
    card.resize(400, 300);
    auto* bar = new ReviewPlayToolbarWidget(&card);
    bar->setGeometry(110, 250, 180, 32);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));

    // Never shown in a tour.
    bar->hide();
    bar->setPlayType(ReviewPlayToolbarWidget::Tour);
    bar->showTool();
    QVERIFY(!bar->isVisible());

    // Hiding a hidden bar starts no fade.
    bar->setPlayType(ReviewPlayToolbarWidget::Normal);
    bar->hideTool();
    QVERIFY(!fadeTimerOf(bar)->isActive());
    QCOMPARE(bar->y(), 250);

    // Shown in the middle of a fade: whole at once, the timer stopped.
    bar->showTool();
    QVERIFY(bar->isVisible());
    bar->hideTool();
    QVERIFY(fadeTimerOf(bar)->isActive());
    bar->onToolbarTimeout();
    bar->onToolbarTimeout();
    QVERIFY(qAbs(opacityOf(bar) - 0.6) < 1e-6);
    QCOMPARE(bar->y(), 254);
    bar->showTool();
    QCOMPARE(opacityOf(bar), 1.0);
    QVERIFY(!fadeTimerOf(bar)->isActive());
    QVERIFY(bar->isVisible());

    // A whole fade: five ticks, 2 px down each, then hidden.
    bar->move(110, 250);
    bar->hideTool();
    QTRY_VERIFY(!bar->isVisible());
    QVERIFY(!fadeTimerOf(bar)->isActive());
    QCOMPARE(bar->y(), 260);
    bar->showTool();
    QVERIFY(bar->isVisible());
    QCOMPARE(opacityOf(bar), 1.0);
}

void TestReviewPlayToolbarWidget::normalButtonsAndStates()
{
    ReviewPlayToolbarWidget bar;
    bar.resize(300, 40);
    bar.show();
    QSignalSpy clicked(&bar, &ReviewPlayToolbarWidget::sendBtnClicked);
    ReviewNormalToolbarWidget* page = bar.normalPage();
    for (int id = 10; id <= 14; ++id)
        QTest::mouseClick(page->button(id), Qt::LeftButton);
    QCOMPARE(clicked.count(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(clicked.at(i).at(0).toInt(), 10 + i);
    // Sized by the bar's height: 28 px, the stream button 1.63 times wider.
    QCOMPARE(page->button(LiveTool::Play)->size(), QSize(28, 28));
    QCOMPARE(page->button(LiveTool::Stream)->size(), QSize(45, 28));

    QVERIFY(page->button(LiveTool::Stream)->toolTip().isEmpty());
    bar.setPlayState(false);
    bar.setVoiceState(true);
    bar.setStream(true);
    QVERIFY(!page->button(LiveTool::Play)->isChecked());
    QCOMPARE(page->button(LiveTool::Play)->toolTip(), QStringLiteral("Resume Playback"));
    QVERIFY(page->button(LiveTool::Voice)->isChecked());
    QCOMPARE(page->button(LiveTool::Voice)->toolTip(), QStringLiteral("Mute"));
    QVERIFY(page->button(LiveTool::Stream)->isChecked());
    QCOMPARE(page->button(LiveTool::Stream)->toolTip(), QStringLiteral("FHD"));
    bar.setPlayState(true);
    bar.setVoiceState(false);
    bar.setStream(false);
    QVERIFY(page->button(LiveTool::Play)->isChecked());
    QCOMPARE(page->button(LiveTool::Play)->toolTip(), QStringLiteral("Pause Playback"));
    QCOMPARE(page->button(LiveTool::Voice)->toolTip(), QStringLiteral("Unmute"));
    QCOMPARE(page->button(LiveTool::Stream)->toolTip(), QStringLiteral("HD"));
}

void TestReviewPlayToolbarWidget::scaleButtons_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("changes");
    QTest::addColumn<int>("quits");
    QTest::addColumn<int>("value");

    QTest::newRow("close at 1") << 1 << "close" << QList<int>() << 1 << 1;
    QTest::newRow("close at 4") << 4 << "close" << QList<int> {1} << 1 << 1;
    QTest::newRow("enlarge at 8") << 8 << "enlarge" << QList<int>() << 0 << 8;
    QTest::newRow("lessen at 1") << 1 << "lessen" << QList<int>() << 0 << 1;
    QTest::newRow("enlarge at 3") << 3 << "enlarge" << QList<int> {4} << 0 << 4;
    QTest::newRow("lessen at 3") << 3 << "lessen" << QList<int> {2} << 0 << 2;
}

void TestReviewPlayToolbarWidget::scaleButtons()
{
    QFETCH(int, start);
    QFETCH(QString, button);
    QFETCH(QList<int>, changes);
    QFETCH(int, quits);
    QFETCH(int, value);
    ReviewPlayToolbarWidget bar;
    bar.resize(400, 55);
    bar.setPlayType(ReviewPlayToolbarWidget::Scale);
    bar.show();
    ReviewScaleToolbarWidget* page = bar.scalePage();
    page->slider()->setValue(start);
    QSignalSpy changed(&bar, &ReviewPlayToolbarWidget::sendScaleChange);
    QSignalSpy quit(&bar, &ReviewPlayToolbarWidget::sendQuitScale);
    if (button == "close")
        page->onCloseBtnClicked();
    else if (button == "enlarge")
        page->onEnlargeBtnClicked();
    else
        page->onLessenBtnClicked();
    QList<int> seen;
    for (const QList<QVariant>& args : qAsConst(changed))
        seen << args.at(0).toInt();
    QCOMPARE(seen, changes);
    QCOMPARE(quit.count(), quits);
    QCOMPARE(page->slider()->value(), value);
    QCOMPARE(page->valueLabel()->text(), QStringLiteral("%1x").arg(value));
}

void TestReviewPlayToolbarWidget::recordingCountsTime_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("text");
    QTest::newRow("one tick") << 1 << "Recorded 00:00";
    QTest::newRow("two ticks") << 2 << "Recorded 00:01";
    QTest::newRow("65 s") << 130 << "Recorded 01:05";
    QTest::newRow("59:59") << 7198 << "Recorded 59:59";
}

void TestReviewPlayToolbarWidget::recordingCountsTime()
{
    QFETCH(int, ticks);
    QFETCH(QString, text);
    ReviewPlayToolbarWidget bar;
    bar.setPlayType(ReviewPlayToolbarWidget::LocalRecord);
    ReviewRecordToolbarWidget* page = bar.recordPage();
    QVERIFY(page->timeLabel()->text().isEmpty());
    for (int i = 0; i < ticks; ++i)
        page->onTimeout();
    QCOMPARE(page->timeLabel()->text(), text);
}

void TestReviewPlayToolbarWidget::recordingTimerRunsOnlyWhileRecording()
{
    ReviewPlayToolbarWidget bar;
    bar.resize(600, 26);
    bar.show();
    ReviewRecordToolbarWidget* page = bar.recordPage();
    bar.setPlayType(ReviewPlayToolbarWidget::LocalRecord);
    QVERIFY(page->isCounting());
    // The real tick writes the label after 500 ms.
    QTRY_COMPARE(page->timeLabel()->text(), QStringLiteral("Recorded 00:00"));
    QVERIFY(page->elapsedMs() >= 500);

    bar.setPlayType(ReviewPlayToolbarWidget::Normal);
    QVERIFY(!page->isCounting());
    QCOMPARE(page->elapsedMs(), 0);

    bar.setPlayType(ReviewPlayToolbarWidget::LocalRecord);
    QSignalSpy stopped(&bar, &ReviewPlayToolbarWidget::sendStopRecord);
    QTest::mouseClick(page->stopButton(), Qt::LeftButton);
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!page->isCounting());

    bar.setPlayType(ReviewPlayToolbarWidget::Normal);
    bar.setPlayType(ReviewPlayToolbarWidget::LocalRecord);
    bar.stopRecord();
    QVERIFY(!page->isCounting());
}

void TestReviewPlayToolbarWidget::startPlaybackRefusals()
{
    ReviewPlayToolbarWidget bar;
    const QDateTime now = QDateTime::currentDateTime();
    const size_t logged = simcloud_requests().size();
    // The card recorded all of yesterday and today up to now, so that the
    // last minutes are recorded whatever the time of day (a seeded day has
    // gaps), and nothing is recorded ahead of now.
    const long long nowMs = now.toMSecsSinceEpoch();
    const std::string today = scripted::dayOf(nowMs);
    const std::string yesterday = scripted::dayOf(nowMs, -1);
    SimcloudDay wholeDay;
    wholeDay.card = {{scripted::at(yesterday, "00:00:00"), scripted::at(today, "00:00:00")}};
    SimcloudDay untilNow;
    if (nowMs - scripted::at(today, "00:00:00") >= 1000)
        untilNow.card = {{scripted::at(today, "00:00:00"), nowMs}};
    QVERIFY(simcloud_media_script_day(kCardCam, yesterday, wholeDay));
    QVERIFY(simcloud_media_script_day(kCardCam, today, untilNow));
    const std::shared_ptr<void> forget(nullptr, [](void*) { simcloud_media_clear_days(); });

    // No live player for the device.
    ReviewPlayerManager::getInstance()->removePlay(kCardCam);
    QCOMPARE(bar.startPlayback(kCardCam, now.addSecs(-300), now), -1);

    // Neither storage card nor cloud package.
    DeviceInfo* bare = DeviceManager::getInstance()->getDeviceInfo(kNoStorageCam);
    QVERIFY(bare);
    m_players << kNoStorageCam << kCardCam;
    ReviewPlayerManager::getInstance()->getPlayPlayer(kNoStorageCam);
    if (bare->isNoCloudAndCard())
        QCOMPARE(bar.startPlayback(kNoStorageCam, now.addSecs(-300), now), 1);
    else
        qWarning("%s has storage now; the refusal 1 is not checked", kNoStorageCam);

    // A cold cache: the day is asked for and awaited, and only a list that
    // was read says that the period holds nothing (here: a period to come).
    RecordPlayVideoManager* records = RecordPlayVideoManager::getInstance();
    records->clearData();
    ReviewPlayerManager::getInstance()->getPlayPlayer(kCardCam);
    QTRY_VERIFY_WITH_TIMEOUT(DeviceManager::getInstance()->hasTfCard(kCardCam), 10000);
    QSignalSpy answer(bar.playbackPage(), &ReviewPlaybackToolbarWidget::sendReplayAnswer);
    const QDateTime later = now.addSecs(600);
    QCOMPARE(bar.startPlayback(kCardCam, later, later.addSecs(300)), int(ReviewPlaybackToolbarWidget::ReadingList));
    QVERIFY(bar.playbackPage()->isReadingList());
    QVERIFY(answer.wait(ReviewPlaybackToolbarWidget::kListWaitMs + 2000));
    QCOMPARE(answer.at(0).at(0).toInt(), int(ReviewPlaybackToolbarWidget::NothingToPlay));
    QVERIFY(records->isRecordListCached(kCardCam, later.date()));

    // None of them touched a player or the bar.
    QVERIFY(streamStarts(kCardCam, logged).isEmpty());
    QVERIFY(streamStarts(kNoStorageCam, logged).isEmpty());
    QVERIFY(bar.playbackPage()->deviceId().isEmpty());
    QCOMPARE(bar.playbackPage()->startLabel()->text(), QStringLiteral("00:00"));

    // The last minutes of a camera that records, before its day was read:
    // the replay waits for the list and then plays.
    records->clearData();
    answer.clear();
    QCOMPARE(bar.startPlayback(kCardCam, now.addSecs(-300), now), int(ReviewPlaybackToolbarWidget::ReadingList));
    QVERIFY(answer.wait(ReviewPlaybackToolbarWidget::kListWaitMs + 2000));
    QCOMPARE(answer.at(0).at(0).toInt(), int(ReviewPlaybackToolbarWidget::Playing));
    QCOMPARE(bar.playbackPage()->deviceId(), QString(kCardCam));
    QVERIFY(!streamStarts(kCardCam, logged).isEmpty());
}

void TestReviewPlayToolbarWidget::replayPlaysWindowAndSkipsStalls()
{
    QTRY_VERIFY_WITH_TIMEOUT(DeviceManager::getInstance()->hasTfCard(kCardCam), 10000);
    ReviewPlayToolbarWidget bar;
    bar.resize(600, 48);
    bar.setPlayType(ReviewPlayToolbarWidget::InstantReplay);
    bar.show();
    const size_t logged = simcloud_requests().size();
    START_REPLAY(bar, kCardCam);
    ReviewPlaybackToolbarWidget* page = bar.playbackPage();
    const QDateTime begin = page->beginTime();
    QCOMPARE(page->deviceId(), QString(kCardCam));
    QCOMPARE(page->startLabel()->text(), begin.toString("HH:mm"));
    QCOMPARE(page->endLabel()->text(), page->endTime().toString("HH:mm"));
    QCOMPARE(page->slider()->maximum(), 120);
    QCOMPARE(streamStarts(kCardCam, logged).value(0), timeText(begin));

    // It plays: the recording's own times move the slider.
    QTRY_VERIFY_WITH_TIMEOUT(page->slider()->value() > 0, 15000);

    // Time stamps of another device are ignored.
    page->slider()->setValue(7);
    page->onTimeStamp(kOtherCam, begin.addSecs(30).toSecsSinceEpoch());
    QCOMPARE(page->slider()->value(), 7);
    page->onTimeStamp(kCardCam, begin.addSecs(30).toSecsSinceEpoch());
    QCOMPARE(page->slider()->value(), 30);

    // Held slider: the player's times no longer move it, so the jumps are
    // measured from a fixed place.
    page->onSliderPressed();
    const int at = page->slider()->value();
    const size_t beforeStalls = simcloud_requests().size();
    // Run without the event loop: the player's own reports wait meanwhile.
    page->onPlayStateChange(kOtherCam, win::PlayStreamLost);
    QCOMPARE(page->stallCount(), 0);
    page->onPlayStateChange(kCardCam, win::PlayStreamLost);  // +3
    page->onPlayStateChange(kCardCam, win::PlaySeeking);     // nothing
    page->onPlayStateChange(kCardCam, win::PlayWaitingData); // +4
    page->onPlayStateChange(kCardCam, win::PlayNoData);      // nothing
    page->onPlayStateChange(kCardCam, win::PlayStreamLost);  // +5
    QCOMPARE(page->stallCount(), 3);
    page->onPlayStateChange(kCardCam, win::PlayPlaying);     // back to 3
    page->onPlayStateChange(kCardCam, win::PlayWaitingData); // +3
    QCOMPARE(page->stallCount(), 1);
    QStringList wanted;
    for (int skip : {3, 4, 5, 3})
        wanted << timeText(begin.addSecs(at + skip));
    QTRY_VERIFY_WITH_TIMEOUT(inOrder(streamStarts(kCardCam, beforeStalls), wanted), 10000);
    page->onSliderReleased();

    // Stopped: the player stops, the bar is unbound, and what the player
    // reports afterwards changes nothing.
    PlayController* player = livePlayer(kCardCam);
    bar.stopPlayback();
    QCOMPARE(player->getPlayStatus(), win::PlayIdle);
    QVERIFY(page->deviceId().isEmpty());
    QCOMPARE(page->slider()->maximum(), 100);
    const size_t afterStop = simcloud_requests().size();
    emit player->sendTimeStamp(kCardCam, begin.addSecs(40).toSecsSinceEpoch());
    emit player->sendPlayStateChange(kCardCam, win::PlayStreamLost);
    page->onPlayStateChange(kCardCam, win::PlayStreamLost);
    QCOMPARE(page->slider()->value(), 0);
    QCOMPARE(page->stallCount(), 0);
    QVERIFY(streamStarts(kCardCam, afterStop).isEmpty());
}

// The replay's player was made live again under the bar (and records): the
// replay's stop unbinds the bar and leaves that stream and its recording.
void TestReviewPlayToolbarWidget::stopLeavesTheLiveStreamAlone()
{
    QTRY_VERIFY_WITH_TIMEOUT(DeviceManager::getInstance()->hasTfCard(kCardCam), 10000);
    ReviewPlayToolbarWidget bar;
    bar.setPlayType(ReviewPlayToolbarWidget::InstantReplay);
    START_REPLAY(bar, kCardCam);
    PlayController* player = livePlayer(kCardCam);
    player->stopPlay();
    QVERIFY(player->startPlay());
    QTRY_COMPARE_WITH_TIMEOUT(player->getPlayStatus(), win::PlayPlaying, 15000);
    QTemporaryDir folder;
    QVERIFY(player->startLocalRecord(folder.filePath(QStringLiteral("live.mp4"))));

    bar.stopPlayback();
    QVERIFY(bar.playbackPage()->deviceId().isEmpty());
    QCOMPARE(player->getPlayStatus(), win::PlayPlaying);
    QVERIFY(player->isRecording());
    player->stopLocalRecord();
}

void TestReviewPlayToolbarWidget::endOfWindow_data()
{
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<bool>("loops");
    QTest::newRow("wired: loops") << QString(kCardCam) << true;
    QTest::newRow("4G: stays") << QString(k4GCam) << false;
}

void TestReviewPlayToolbarWidget::endOfWindow()
{
    QFETCH(QString, deviceId);
    QFETCH(bool, loops);
    DeviceManager* devices = DeviceManager::getInstance();
    QTRY_VERIFY_WITH_TIMEOUT(devices->hasTfCard(deviceId), 10000);
    DeviceInfo* device = devices->getDeviceInfo(deviceId);
    QVERIFY(device);
    QTRY_COMPARE_WITH_TIMEOUT(device->is4GNet(), !loops, 10000);

    ReviewPlayToolbarWidget bar;
    bar.setPlayType(ReviewPlayToolbarWidget::InstantReplay);
    START_REPLAY(bar, deviceId);
    ReviewPlaybackToolbarWidget* page = bar.playbackPage();
    // The player stops, so that only the stamps below reach the bar.
    PlayController* player = livePlayer(deviceId);
    player->stopPlay();
    QVERIFY(ModelSession::drain());
    page->slider()->setValue(50);
    const size_t logged = simcloud_requests().size();
    for (const QDateTime& time : {page->endTime(), page->endTime().addSecs(5)})
        page->onTimeStamp(deviceId, time.toSecsSinceEpoch());
    QCOMPARE(page->slider()->value(), 50);
    const QStringList starts = streamStarts(deviceId, logged);
    if (loops) {
        QVERIFY(!starts.isEmpty());
        QCOMPARE(starts.first(), timeText(page->beginTime()));
    } else {
        QVERIFY(starts.isEmpty());
        QCOMPARE(player->getPlayStatus(), win::PlayIdle);
    }
    // The player went first: closing the replay still unbinds the bar.
    ReviewPlayerManager::getInstance()->removePlay(deviceId);
    bar.stopPlayback();
    QVERIFY(page->deviceId().isEmpty());
    QCOMPARE(page->endLabel()->text(), QStringLiteral("00:00"));
}

QTEST_MAIN(TestReviewPlayToolbarWidget)
#include "tst_reviewplaytoolbarwidget.moc"
