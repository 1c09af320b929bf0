// The live card on its own: the checks before play and their masks, the
// answers to status reports and play states, the stream of its pane size, the
// one-card-per-device rule, dragging, closing and destruction.
#include "LiveTestSupport.h"

#include "IconButton.h"
#include "PlayMask.h"
#include "VideoTourManager.h"

#include <QFile>
#include <QOpenGLWidget>
#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {

// One account with a camera of each kind the card tells apart.
const char* kWorld = R"({
  "accounts": [{"userId": "u30000001", "mobile": "86-13700000001", "password": "Wardeye_2026", "nickName": "Card Owner"}],
  "groups": [{"id": "g1", "name": "Home", "owner": "u30000001", "members": []}],
  "devices": [
    {"id": "LC00000001", "owner": "u30000001", "group": "g1", "name": "Online Cam"},
    {"id": "LC00000002", "owner": "u30000001", "group": "g1", "name": "Second Cam"},
    {"id": "LC00000003", "owner": "u30000001", "group": "g1", "name": "Offline Cam", "status": "offline"},
    {"id": "LC00000004", "owner": "u30000001", "group": "g1", "name": "Foreign SIM", "status": "offline",
     "network": "4g", "sim": {"iccid": "8986004", "totalMB": 1024, "remainingMB": 512, "platformCard": false}},
    {"id": "LC00000005", "owner": "u30000001", "group": "g1", "name": "Empty SIM", "status": "offline",
     "network": "4g", "sim": {"iccid": "8986005", "totalMB": 1024, "remainingMB": 0, "platformCard": true}},
    {"id": "LC00000006", "owner": "u30000001", "group": "g1", "name": "Paid SIM", "status": "offline",
     "network": "4g", "sim": {"iccid": "8986006", "totalMB": 1024, "remainingMB": 512, "platformCard": true}},
    {"id": "LC00000007", "owner": "u30000001", "group": "g1", "name": "Battery Cam", "status": "sleeping",
     "lowPower": true},
    {"id": "LC00000008", "owner": "u30000001", "group": "g1", "name": "Third Cam"},
    {"id": "LC00000009", "owner": "u30000001", "group": "g1", "name": "Fourth Cam"}
  ]
})";

constexpr const char* kOnline = "LC00000001";
constexpr const char* kSecond = "LC00000002";
// The world's cameras that are online.
const QStringList kOnlineCams = {"LC00000001", "LC00000002", "LC00000008", "LC00000009"};

// Longer than any test waits: only the cloud's return plays a lost stream
// again.
constexpr int kNoTimedRetry = 3600 * 1000;

// The connection to the cloud drops, and the program has heard it.
bool cloudDropped()
{
    // Connected before, whatever a test before left.
    simcloud_server_recover();
    if (!ModelSession::drain())
        return false;
    QSignalSpy change(SdkManager::getInstance(), &SdkManager::sendCloudConnectionChange);
    simcloud_server_drop();
    return change.wait(10000) && !change.at(0).at(0).toBool();
}

int liveStreamRequests()
{
    return int(simcloud_requests("ZJ_CreatLiveStream").size());
}

// Shows the card at a pane's size and opens the device in it.
bool openShown(ReviewPlayCardWidget* card, const QString& deviceId)
{
    card->resize(400, 300);
    card->show();
    return card->setPlayDevice(deviceId);
}

} // namespace

class TestReviewPlayCardWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void maskFollowsDeviceState_data();
    void maskFollowsDeviceState();
    void statusReportsStopAndRestart();
    void opensTheStreamOfItsPaneSize_data();
    void opensTheStreamOfItsPaneSize();
    void playReportsBetweenPicturesChangeNothing();
    void maskedViewHoldsNoGlContext();
    void picturesRepaintNoWidgetAroundTheVideo();
    void oneCardPerDevice();
    void timeOutOffersKeepPlaying();
    void dragNeedsTwoPanesAndNormalPlay_data();
    void dragNeedsTwoPanesAndNormalPlay();
    void closeAndDestroyReleaseTheDevice();
    void lostStreamMasksThenPlaysWhenTheCloudIsBack_data();
    void lostStreamMasksThenPlaysWhenTheCloudIsBack();
    void lostStreamRetriesByItselfOnlyWhileItMayPlay();
    void fourCardsPlayAgainAfterAnOutage();
    void tourPaneShowsAnOutageAndPlaysAfterIt();
    void stoppedDataIsWaitedForThenLostThenPlaysAgain();

private:
    std::unique_ptr<ModelSession> m_session;
};

void TestReviewPlayCardWidget::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    QVERIFY(ModelSession::loginWorld(kWorld, QStringLiteral("13700000001")));
    DeviceManager* model = DeviceManager::getInstance();
    QCOMPARE(model->getDeviceInfoList().size(), 9);
    // The 4G plans come in their own answers.
    QTRY_VERIFY_WITH_TIMEOUT(model->getDeviceInfo("LC00000006")->isPlat4GCard()
                                 && model->getDeviceInfo("LC00000006")->has4GTraffic()
                                 && model->getDeviceInfo("LC00000005")->isPlat4GCard(),
                             10000);
    QVERIFY(ModelSession::drain());
}

void TestReviewPlayCardWidget::cleanupTestCase()
{
    m_session.reset();
}

void TestReviewPlayCardWidget::maskFollowsDeviceState_data()
{
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("button");
    QTest::newRow("online") << kOnline << int(PlayMask::LoadingLive) << QString();
    QTest::newRow("offline") << "LC00000003" << int(PlayMask::DeviceOffline) << QString();
    QTest::newRow("offline, foreign 4G card") << "LC00000004" << int(PlayMask::UnauthorizedCard) << QString();
    QTest::newRow("offline, 4G traffic used up") << "LC00000005" << int(PlayMask::TrafficExhausted) << QString();
    QTest::newRow("offline, 4G traffic left") << "LC00000006" << int(PlayMask::DeviceOffline) << QString();
    QTest::newRow("sleeping") << "LC00000007" << int(PlayMask::DeviceSleeping) << "Wake up device";
}

void TestReviewPlayCardWidget::maskFollowsDeviceState()
{
    QFETCH(QString, deviceId);
    QFETCH(int, mask);
    QFETCH(QString, button);
    ReviewPlayCardWidget card;
    QVERIFY(openShown(&card, deviceId));
    QCOMPARE(int(card.getMaskState()), mask);
    QCOMPARE(card.getMask()->isButtonShown(), !button.isEmpty());
    if (!button.isEmpty())
        QCOMPARE(card.getMask()->findChild<QAbstractButton*>()->text(), button);
    // Only a device that may play is started.
    if (mask == PlayMask::LoadingLive) {
        QVERIFY(waitVideo(&card));
    } else {
        // Deliberately a pause: the player must not start within it.
        QTest::qWait(100);
        QCOMPARE(livePlayer(deviceId)->getPlayStatus(), win::PlayIdle);
        // Nor does the view behind the mask make a GL context.
        QVERIFY(!card.getPlayView()->context());
        QVERIFY(!showsVideo(&card));
    }
}

void TestReviewPlayCardWidget::statusReportsStopAndRestart()
{
    ReviewPlayCardWidget card;
    QVERIFY(openShown(&card, kOnline));
    QVERIFY(waitVideo(&card));

    card.setDeviceOnlineState(EN_ZJ_DEVICE_STATUS_SLEEP);
    QCOMPARE(card.getMaskState(), PlayMask::DeviceSleeping);
    // A mains camera is not offered the wake-up button.
    QVERIFY(!card.getMask()->isButtonShown());
    QCOMPARE(livePlayer(kOnline)->getPlayStatus(), win::PlayIdle);
    QVERIFY(!DeviceManager::getInstance()->getAliveImage(kOnline).isNull());

    card.setDeviceOnlineState(EN_ZJ_DEVICE_STATUS_OFFLINE);
    QCOMPARE(card.getMaskState(), PlayMask::DeviceOffline);

    card.setDeviceOnlineState(EN_ZJ_DEVICE_STATUS_ONLINE);
    QVERIFY(waitVideo(&card));

    // In instant replay the card does not follow the reports.
    card.setPlayType(ReviewPlayCardWidget::InstantReplay);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::InstantReplay);
    const PlayMask::MaskState replaying = card.getMaskState();
    card.setDeviceOnlineState(EN_ZJ_DEVICE_STATUS_OFFLINE);
    QCOMPARE(card.getMaskState(), replaying);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::InstantReplay);
}

void TestReviewPlayCardWidget::opensTheStreamOfItsPaneSize_data()
{
    QTest::addColumn<int>("panes");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("stream"); // the code stream argument: 0 main, 1 sub
    QTest::newRow("1 pane") << 1 << 0 << "0";
    QTest::newRow("4 panes") << 4 << 3 << "0";
    QTest::newRow("8 panes, the large one") << 8 << 0 << "0";
    QTest::newRow("8 panes, a small one") << 8 << 5 << "1";
    QTest::newRow("9 panes") << 9 << 0 << "1";
    QTest::newRow("25 panes") << 25 << 24 << "1";
}

// The stream a pane shows is the only one opened: a small pane never makes
// and decodes a main stream first.
void TestReviewPlayCardWidget::opensTheStreamOfItsPaneSize()
{
    QFETCH(int, panes);
    QFETCH(int, index);
    QFETCH(QString, stream);
    const size_t before = simcloud_requests("ZJ_CreatLiveStream").size();
    {
        ReviewPlayCardWidget card;
        card.setProperty("splitNum", panes);
        card.setProperty("index", index);
        QVERIFY(openShown(&card, kOnline));
        QVERIFY(waitVideo(&card));
        // The choice is made again once a layout has settled.
        QTest::qWait(50);
        QVERIFY(showsVideo(&card));
    }
    const std::vector<SimcloudRequest> made = simcloud_requests("ZJ_CreatLiveStream");
    QVERIFY(made.size() > before);
    for (size_t i = before; i < made.size(); ++i) {
        QCOMPARE(QString::fromStdString(made[i].args.at(0)), QString(kOnline));
        QCOMPARE(QString::fromStdString(made[i].args.at(3)), stream);
    }
}

void TestReviewPlayCardWidget::playReportsBetweenPicturesChangeNothing()
{
    ReviewPlayCardWidget card;
    QVERIFY(openShown(&card, kOnline));
    QVERIFY(waitVideo(&card));
    // Whatever the player reported last (a stream switch), it plays now.
    card.onPlayStateChange(kOnline, win::PlayPlaying);
    QSignalSpy toolStates(&card, &ReviewPlayCardWidget::sendToolStateChange);

    // A live player reports waiting for data when a picture is late, and
    // playing again with the next: the card reworks nothing for them.
    card.onPlayStateChange(kOnline, win::PlayWaitingData);
    card.onPlayStateChange(kOnline, win::PlayPlaying);
    QCOMPARE(toolStates.count(), 0);
    QVERIFY(showsVideo(&card));

    // A real change is followed, and so is playing again after it.
    card.onPlayStateChange(kOnline, win::PlayPaused);
    QCOMPARE(toolStates.count(), 1);
    card.onPlayStateChange(kOnline, win::PlayWaitingData);
    QCOMPARE(toolStates.count(), 1);
    card.onPlayStateChange(kOnline, win::PlayPlaying);
    QCOMPARE(toolStates.count(), 2);
    QVERIFY(showsVideo(&card));

    // After a mask (the stream stopped), playing shows the picture again.
    card.onPlayStateChange(kOnline, win::PlayOpening);
    QCOMPARE(card.getMaskState(), PlayMask::LoadingLive);
    QVERIFY(!showsVideo(&card));
    card.onPlayStateChange(kOnline, win::PlayFirstPicture);
    QVERIFY(showsVideo(&card));
}

// A view behind a mask lets its GL context, frame buffer and textures go, and
// makes them again to draw the next picture.
void TestReviewPlayCardWidget::maskedViewHoldsNoGlContext()
{
    ReviewPlayCardWidget card;
    QVERIFY(openShown(&card, kOnline));
    QVERIFY(waitVideo(&card));
    PlayView* view = card.getPlayView();
    QTRY_VERIFY(view->context() && view->paintedPictures() > 0);

    card.setDeviceOnlineState(EN_ZJ_DEVICE_STATUS_SLEEP);
    QCOMPARE(card.getMaskState(), PlayMask::DeviceSleeping);
    QVERIFY(!view->context());
    // Reports the player sent before it stopped come late, and change nothing.
    card.onPlayStateChange(kOnline, win::PlayPlaying);
    card.onPlayStateChange(kOnline, win::PlayOpening);
    QCOMPARE(card.getMaskState(), PlayMask::DeviceSleeping);
    QVERIFY(!view->parentWidget());
    // Nor does the still picture the card keeps of the first one make a new
    // context behind the mask.
    QTest::qWait(600);
    QVERIFY(!view->context());

    const quint64 painted = view->paintedPictures();
    card.setDeviceOnlineState(EN_ZJ_DEVICE_STATUS_ONLINE);
    QVERIFY(waitVideo(&card));
    QTRY_VERIFY(view->context() && view->paintedPictures() > painted);

    // Closing the card deletes the view with its player.
    QPointer<PlayView> gone(view);
    card.removePlay();
    QTRY_VERIFY(!gone);
}

// The card's frame, stack, name and buttons over the picture keep what they
// painted while pictures come: only the video is drawn and composed again.
void TestReviewPlayCardWidget::picturesRepaintNoWidgetAroundTheVideo()
{
    ReviewPlayCardWidget card;
    QVERIFY(openShown(&card, kOnline));
    QVERIFY(waitVideo(&card));
    PlayView* view = card.getPlayView();
    QTRY_VERIFY(view->paintedPictures() > 0);
    // The tool bar shown on opening hides, and the card settles.
    QTest::qWait(3500);

    struct Repaints : QObject
    {
        QStringList painted;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !qobject_cast<QOpenGLWidget*>(watched))
                painted << QString::fromLatin1(watched->metaObject()->className());
            return false;
        }
    } repaints;
    qApp->installEventFilter(&repaints);
    QSignalSpy composed(view, &QOpenGLWidget::frameSwapped);
    const quint64 painted = view->paintedPictures();
    QTRY_VERIFY(view->paintedPictures() >= painted + 10);
    // Each picture drawn reaches the screen once its drawing is done.
    QTRY_VERIFY(composed.count() >= 10);
    qApp->removeEventFilter(&repaints);
    QVERIFY2(repaints.painted.isEmpty(), qPrintable(repaints.painted.join(QLatin1Char(' '))));
}

void TestReviewPlayCardWidget::oneCardPerDevice()
{
    ReviewPlayCardWidget first;
    ReviewPlayCardWidget second;
    QVERIFY(first.setPlayDevice(kOnline));
    QPointer<PlayController> player = livePlayer(kOnline);
    QSignalSpy states(player.data(), &PlayController::sendPlayStateChange);
    QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty(), 10000);
    const int reports = states.count();

    // The same device again: no restart.
    QVERIFY(first.setPlayDevice(kOnline));
    QCOMPARE(livePlayer(kOnline), player.data());
    // Deliberately a pause: no restart may be reported within it.
    QTest::qWait(100);
    QVERIFY(states.count() >= reports);
    for (int i = reports; i < states.count(); ++i)
        QVERIFY(states.at(i).at(1).toInt() != win::PlayOpening);

    // Another card may not take it, nor an unknown device.
    QVERIFY(!second.setPlayDevice(kOnline));
    QVERIFY(!second.setPlayDevice(QStringLiteral("NOSUCHDEVICE")));
    QVERIFY(!second.hasDevice());
    QVERIFY(player);
    QCOMPARE(first.getDeviceId(), QString(kOnline));

    // Switching the first card to another device releases the old one.
    QVERIFY(first.setPlayDevice(kSecond));
    QVERIFY(player.isNull());
    QVERIFY(!DeviceManager::getInstance()->getDeviceMainInfo(kOnline)->isPlaying);
    QVERIFY(DeviceManager::getInstance()->getDeviceMainInfo(kSecond)->isPlaying);
    QVERIFY(second.setPlayDevice(kOnline));
}

void TestReviewPlayCardWidget::timeOutOffersKeepPlaying()
{
    ReviewPlayCardWidget card;
    QVERIFY(openShown(&card, kOnline));
    QVERIFY(waitVideo(&card));
    card.setPlayType(ReviewPlayCardWidget::Scale);

    // The player's report of an ended stream.
    card.onPlayStateChange(kOnline, win::PlayRecordEnded);
    QCOMPARE(card.getMaskState(), PlayMask::TrafficReminder);
    QCOMPARE(card.getPlayType(), ReviewPlayCardWidget::Normal);
    QCOMPARE(livePlayer(kOnline)->getPlayStatus(), win::PlayIdle);
    auto* keepPlaying = card.getMask()->findChild<QAbstractButton*>();
    QVERIFY(card.getMask()->isButtonShown());
    QCOMPARE(keepPlaying->text(), QStringLiteral("Keep Playing"));

    keepPlaying->click();
    QVERIFY(waitVideo(&card));

    // A report about a device the card no longer shows changes nothing.
    card.onPlayStateChange(kSecond, win::PlayRecordEnded);
    QVERIFY(showsVideo(&card));
}

void TestReviewPlayCardWidget::dragNeedsTwoPanesAndNormalPlay_data()
{
    QTest::addColumn<int>("panes");
    QTest::addColumn<bool>("withDevice");
    QTest::addColumn<int>("playType");
    QTest::addColumn<bool>("canDrag");
    QTest::addColumn<bool>("canDrop");
    QTest::newRow("1 pane") << 1 << true << int(ReviewPlayCardWidget::Normal) << false << true;
    QTest::newRow("4 panes") << 4 << true << int(ReviewPlayCardWidget::Normal) << true << true;
    QTest::newRow("25 panes") << 25 << true << int(ReviewPlayCardWidget::Normal) << true << true;
    QTest::newRow("empty") << 4 << false << int(ReviewPlayCardWidget::Normal) << false << true;
    QTest::newRow("zoom") << 4 << true << int(ReviewPlayCardWidget::Scale) << false << false;
    QTest::newRow("tour") << 4 << true << int(ReviewPlayCardWidget::Tour) << false << false;
    QTest::newRow("recording") << 4 << true << int(ReviewPlayCardWidget::LocalRecord) << true << true;
    QTest::newRow("picture in picture") << 4 << true << int(ReviewPlayCardWidget::PopupPlay) << false << true;
}

void TestReviewPlayCardWidget::dragNeedsTwoPanesAndNormalPlay()
{
    QFETCH(int, panes);
    QFETCH(bool, withDevice);
    QFETCH(int, playType);
    QFETCH(bool, canDrag);
    QFETCH(bool, canDrop);
    ReviewPlayCardWidget card;
    card.setProperty("splitNum", panes);
    if (withDevice)
        QVERIFY(card.setPlayDevice(kOnline));
    card.setPlayType(static_cast<ReviewPlayCardWidget::PlayType>(playType));
    QCOMPARE(card.isCanDrag(), canDrag);
    QCOMPARE(card.isCanDrop(), canDrop);
}

void TestReviewPlayCardWidget::closeAndDestroyReleaseTheDevice()
{
    DeviceManager* model = DeviceManager::getInstance();
    auto card = std::make_unique<ReviewPlayCardWidget>();
    QVERIFY(openShown(card.get(), kOnline));
    QVERIFY(waitVideo(card.get()));
    auto* close = card->findChild<IconButton*>();
    QVERIFY(close->isVisible());

    close->click();
    QVERIFY(!card->hasDevice());
    QCOMPARE(card->getMaskState(), PlayMask::NoDevice);
    QCOMPARE(livePlayer(kOnline), nullptr);
    QVERIFY(!model->getDeviceMainInfo(kOnline)->isPlaying);
    QVERIFY(!close->isVisible());

    // Destroyed while its stream is still opening.
    QVERIFY(card->setPlayDevice(kSecond));
    QPointer<PlayController> player = livePlayer(kSecond);
    card.reset();
    QVERIFY(player.isNull());
    QVERIFY(!model->getDeviceMainInfo(kSecond)->isPlaying);
    QVERIFY(model->isCanPlay(kSecond));
}

void TestReviewPlayCardWidget::lostStreamMasksThenPlaysWhenTheCloudIsBack_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("playType");
    QTest::newRow("stream lost") << int(win::PlayStreamLost) << int(ReviewPlayCardWidget::Normal);
    QTest::newRow("no data") << int(win::PlayNoData) << int(ReviewPlayCardWidget::Normal);
    QTest::newRow("stream lost on tour") << int(win::PlayStreamLost) << int(ReviewPlayCardWidget::Tour);
    QTest::newRow("no data, zoomed") << int(win::PlayNoData) << int(ReviewPlayCardWidget::Scale);
}

void TestReviewPlayCardWidget::lostStreamMasksThenPlaysWhenTheCloudIsBack()
{
    QFETCH(int, state);
    QFETCH(int, playType);
    ReviewPlayCardWidget::setLostStreamRetry(kNoTimedRetry, 0);
    const auto usualRetry = qScopeGuard([] { ReviewPlayCardWidget::setLostStreamRetry(-1, -1); });
    ReviewPlayCardWidget card;
    QVERIFY(openShown(&card, kOnline));
    QVERIFY(waitVideo(&card));
    card.setPlayType(ReviewPlayCardWidget::PlayType(playType));
    QVERIFY(cloudDropped());

    // The player has ended its stream: the last picture does not stay up.
    card.onPlayStateChange(kOnline, win::PlayStatus(state));
    QCOMPARE(card.getMaskState(), PlayMask::LoadFailed);
    QVERIFY(!showsVideo(&card));
    QCOMPARE(livePlayer(kOnline)->getPlayStatus(), win::PlayIdle);
    QVERIFY(card.getMask()->isButtonShown());
    QCOMPARE(card.getMask()->findChild<QAbstractButton*>()->text(), QStringLiteral("Play Again"));
    // Deliberately a pause: nothing asks the cloud while it is away.
    const int asked = liveStreamRequests();
    QTest::qWait(300);
    QCOMPARE(liveStreamRequests(), asked);

    simcloud_server_recover();
    QVERIFY(waitVideo(&card));
    QVERIFY(!card.getMask()->isButtonShown());
    QCOMPARE(int(card.getPlayType()), playType);
}

void TestReviewPlayCardWidget::lostStreamRetriesByItselfOnlyWhileItMayPlay()
{
    SdkManager* sdk = SdkManager::getInstance();
    const auto restore = qScopeGuard([sdk] {
        ReviewPlayCardWidget::setLostStreamRetry(-1, -1);
        sdk->setNetState(true);
        simcloud_set_device_online(kOnline);
    });
    ReviewPlayCardWidget::setLostStreamRetry(200, 0);
    ReviewPlayCardWidget card;
    QVERIFY(openShown(&card, kOnline));
    QVERIFY(waitVideo(&card));

    // The cloud says nothing: the timed retry plays again.
    card.onPlayStateChange(kOnline, win::PlayStreamLost);
    QCOMPARE(card.getMaskState(), PlayMask::LoadFailed);
    QVERIFY(waitVideo(&card));

    // Off the network no stream opens: the loss stays shown, and the card
    // keeps trying until one does.
    sdk->setNetState(false);
    card.onPlayStateChange(kOnline, win::PlayNoData);
    const int asked = liveStreamRequests();
    QTRY_VERIFY_WITH_TIMEOUT(liveStreamRequests() >= asked + 2, 10000);
    QCOMPARE(card.getMaskState(), PlayMask::LoadFailed);
    QVERIFY(card.getMask()->isButtonShown());
    sdk->setNetState(true);
    QVERIFY(waitVideo(&card));

    // A device gone offline gets its own mask, and no stream.
    QSignalSpy status(sdk, &SdkManager::sendDeviceStatueChange);
    QVERIFY(simcloud_set_device_offline(kOnline));
    QVERIFY(status.wait(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!DeviceManager::getInstance()->getDeviceInfo(kOnline)->isOnline(), 10000);
    card.onPlayStateChange(kOnline, win::PlayStreamLost);
    QTRY_COMPARE_WITH_TIMEOUT(card.getMaskState(), PlayMask::DeviceOffline, 10000);
    int before = liveStreamRequests();
    // Deliberately a pause, of several retry periods.
    QTest::qWait(1000);
    QCOMPARE(liveStreamRequests(), before);
    QVERIFY(simcloud_set_device_online(kOnline));
    QTRY_VERIFY_WITH_TIMEOUT(DeviceManager::getInstance()->getDeviceInfo(kOnline)->isOnline(), 10000);

    // A card the user closed does not come back, neither by its timer nor
    // with the cloud.
    card.removePlay();
    QVERIFY(openShown(&card, kOnline));
    QVERIFY(waitVideo(&card));
    card.onPlayStateChange(kOnline, win::PlayStreamLost);
    card.removePlay();
    before = liveStreamRequests();
    QVERIFY(cloudDropped());
    simcloud_server_recover();
    QTest::qWait(1000);
    QCOMPARE(liveStreamRequests(), before);
    QVERIFY(!card.hasDevice());
}

// Four cameras play while the client is off the network for 20 s and their
// streams give nothing: each card shows the loss, and all play again when
// the cloud is back, without a click, on the usual timing.
void TestReviewPlayCardWidget::fourCardsPlayAgainAfterAnOutage()
{
    SdkManager* sdk = SdkManager::getInstance();
    const auto restore = qScopeGuard([sdk] {
        sdk->setNetState(true);
        for (const QString& id : kOnlineCams)
            simcloud_media_set_data_stopped(id.toStdString(), false);
    });
    auto grid = makeGrid(SplitScreen_4);
    for (const QString& id : kOnlineCams)
        grid->onAddPlayDevice(id);
    const QList<ReviewPlayCardWidget*> cards = grid->getCardList();
    QCOMPARE(cards.size(), 4);
    for (ReviewPlayCardWidget* card : cards)
        QVERIFY(waitVideo(card, 30000));

    QElapsedTimer outage;
    outage.start();
    QVERIFY(cloudDropped());
    sdk->setNetState(false);
    for (const QString& id : kOnlineCams)
        simcloud_media_set_data_stopped(id.toStdString(), true);
    for (ReviewPlayCardWidget* card : cards)
        QTRY_COMPARE_WITH_TIMEOUT(card->getMaskState(), PlayMask::LoadFailed, 30000);
    // Deliberately the rest of the outage.
    QTest::qWait(qMax(0, 20000 - int(outage.elapsed())));
    for (ReviewPlayCardWidget* card : cards)
        QVERIFY(!showsVideo(card));

    for (const QString& id : kOnlineCams)
        simcloud_media_set_data_stopped(id.toStdString(), false);
    // Back on the network: the cloud announces the session again.
    sdk->setNetState(true);
    QElapsedTimer back;
    back.start();
    for (ReviewPlayCardWidget* card : cards)
        QVERIFY2(waitVideo(card, qMax(1, 60000 - int(back.elapsed()))), qPrintable(card->getDeviceId()));
}

// A video tour through an outage: each step's device shows the loss, not
// "Loading" until the next step; once the cloud is back the pane plays.
void TestReviewPlayCardWidget::tourPaneShowsAnOutageAndPlaysAfterIt()
{
    SdkManager* sdk = SdkManager::getInstance();
    VideoTourManager* tours = VideoTourManager::getInstance();
    const int interval = tours->getTourInterval();
    const auto restore = qScopeGuard([sdk, tours, interval] {
        tours->stopTour();
        tours->setTourInterval(interval);
        sdk->setNetState(true);
        simcloud_server_recover();
    });
    auto grid = makeGrid(SplitScreen_1);
    tours->setTourInterval(3);
    tours->setPlayDeviceList({kOnline, kSecond});
    tours->setPlayCardList({0});
    QVERIFY(cloudDropped());
    sdk->setNetState(false);
    tours->startTour();
    ReviewPlayCardWidget* card = grid->getCardList().at(0);
    QVERIFY(card->isTourPlaying());
    for (int step = 0; step < 2; ++step) {
        const QString device = card->getDeviceId();
        QTRY_COMPARE_WITH_TIMEOUT(card->getMaskState(), PlayMask::LoadFailed, 2000);
        QVERIFY(card->isTourPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(card->getDeviceId() != device, 5000);
    }
    sdk->setNetState(true);
    simcloud_server_recover();
    QVERIFY(waitVideo(card, 15000));
    QVERIFY(card->isTourPlaying());
}

// A camera stops sending while the cloud stays up. The library would report
// its stream as without data only after a minute or more: the card covers
// the frozen picture within 6 s, treats the stream as lost within 25 s, and
// plays again by itself once data comes. On the usual limits: this test
// waits about 25 s of real time.
void TestReviewPlayCardWidget::stoppedDataIsWaitedForThenLostThenPlaysAgain()
{
    const auto restore = qScopeGuard([] {
        ReviewPlayCardWidget::setLostStreamRetry(-1, -1);
        simcloud_media_set_data_stopped(kSecond, false);
    });
    // The retry comes a while after the loss, so that the loss is seen.
    ReviewPlayCardWidget::setLostStreamRetry(3000, 0);
    ReviewPlayCardWidget card;
    QVERIFY(openShown(&card, kSecond));
    QVERIFY(waitVideo(&card));

    QElapsedTimer stopped;
    simcloud_media_set_data_stopped(kSecond, true);
    stopped.start();
    QTRY_COMPARE_WITH_TIMEOUT(card.getMaskState(), PlayMask::WaitingVideo, 6000);
    QVERIFY(!showsVideo(&card));
    QCOMPARE(card.getMask()->text(), QStringLiteral("Waiting for video…"));
    QVERIFY(card.isPlaying());
    QTRY_COMPARE_WITH_TIMEOUT(card.getMaskState(), PlayMask::LoadFailed, qMax(1, 25000 - int(stopped.elapsed())));
    QVERIFY(!showsVideo(&card));
    QCOMPARE(livePlayer(kSecond)->getPlayStatus(), win::PlayIdle);
    QVERIFY(card.getMask()->isButtonShown());

    simcloud_media_set_data_stopped(kSecond, false);
    QVERIFY(waitVideo(&card, 20000));
    QVERIFY(!card.getMask()->isButtonShown());
}

QTEST_MAIN(TestReviewPlayCardWidget)
#include "tst_reviewplaycardwidget.moc"
