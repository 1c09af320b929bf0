// The playback card and its view on the real library: the mask each device
// gets, a scripted slice played to its end (not a time-out), the
// keep-playing button of a time-out, giving the player back on every way off
// the card, and the drops the view takes.
#include "PlaybackTestSupport.h"

#include "DeviceTreeWidget.h"
#include "IconButton.h"
#include "PlayController.h"
#include "PlayMask.h"
#include "PlayView.h"
#include "RecordPlayCardWidget.h"
#include "RecordPlayView.h"
#include "RecordPlayerManager.h"

#include <QAbstractButton>
#include <QDataStream>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>

#include <memory>

using namespace Playback;

namespace {

PlayController* pooled(const QString& deviceId)
{
    return RecordPlayerManager::getInstance()->getPlayer(deviceId);
}

QByteArray idPayload(const QString& deviceId)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << deviceId;
    return bytes;
}

// Delivers a drop straight to the view: the application delivers drops
// only inside a drag that its own drag manager runs.
bool dropOn(RecordPlayView* view, const QString& format, const QByteArray& payload)
{
    QMimeData mime;
    mime.setData(format, payload);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(view)->event(&enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(view)->event(&drop);
    return enter.isAccepted();
}

} // namespace

class TestRecordPlayCardWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void maskPerDevice_data();
    void maskPerDevice();
    void sameDeviceKeepsPlayerAndMask();
    void sliceEndIsNoTimeOut();
    void everyWayOffGivesThePlayerBack_data();
    void everyWayOffGivesThePlayerBack();
    void releasedWhileStreaming();
    void drops_data();
    void drops();

private:
    std::unique_ptr<ModelSession> m_session;
};

void TestRecordPlayCardWidget::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    QVERIFY(login());
}

void TestRecordPlayCardWidget::cleanupTestCase()
{
    RecordPlayVideoManager::clear();
    DeviceManager::clear();
    m_session.reset();
}

void TestRecordPlayCardWidget::maskPerDevice_data()
{
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("held");
    QTest::newRow("storage card") << kCardCam << int(PlayMask::NoRecording) << true;
    QTest::newRow("cloud package") << kCloudCam << int(PlayMask::NoRecording) << true;
    QTest::newRow("neither: Hallway") << kHallway << int(PlayMask::NoTfCard) << true;
    QTest::newRow("unknown id") << "PB99999999" << int(PlayMask::NoDevice) << false;
    QTest::newRow("empty id") << QString() << int(PlayMask::NoDevice) << false;
}

void TestRecordPlayCardWidget::maskPerDevice()
{
    QFETCH(QString, deviceId);
    QFETCH(int, mask);
    QFETCH(bool, held);
    QSignalSpy notices(RecordPlayerManager::getInstance(), &RecordPlayerManager::sendDeviceStateChange);
    {
        RecordPlayCardWidget card;
        card.resize(640, 360);
        card.show();
        card.setPlayDevice(deviceId);
        QCOMPARE(int(card.getMaskState()), mask);
        QCOMPARE(card.isPlaying(), held);
        QCOMPARE(pooled(deviceId) != nullptr, held);
        QCOMPARE(card.closeButton()->isVisible(), held);
        QCOMPARE(card.nameLabel()->isVisible(), held);
        QVERIFY(!card.showsVideo());
        if (held) {
            QCOMPARE(card.nameLabel()->text(), DeviceManager::getInstance()->getDeviceMainInfo(deviceId)->name);
            // Right-aligned beside the close button, inside the card.
            QCOMPARE(card.nameLabel()->geometry().right() + 1, card.width() - 32);
            QCOMPARE(card.closeButton()->geometry().right() + 1, card.width() - 10);
            QCOMPARE(notices.count(), 1);
            QCOMPARE(notices.at(0).at(1).toBool(), true);
        } else {
            QCOMPARE(notices.count(), 0);
        }
    }
    QVERIFY(!pooled(deviceId));
}

void TestRecordPlayCardWidget::sameDeviceKeepsPlayerAndMask()
{
    RecordPlayCardWidget card;
    card.setPlayDevice(kCardCam);
    PlayController* player = card.player();
    card.setMaskState(PlayMask::LoadingLive);
    QSignalSpy notices(RecordPlayerManager::getInstance(), &RecordPlayerManager::sendDeviceStateChange);
    card.setPlayDevice(kCardCam);
    QCOMPARE(card.player(), player);
    QCOMPARE(pooled(kCardCam), player);
    QCOMPARE(card.getMaskState(), PlayMask::LoadingLive);
    QCOMPARE(notices.count(), 0);
    // Another device: the first one's player goes back first.
    card.setPlayDevice(kCloudCam);
    QVERIFY(!pooled(kCardCam));
    QCOMPARE(notices.count(), 2);
    QCOMPARE(notices.at(0).at(0).toString(), QString(kCardCam));
    QCOMPARE(notices.at(0).at(1).toBool(), false);
    QCOMPARE(notices.at(1).at(0).toString(), QString(kCloudCam));
}

// The slice plays out and the stream reports its end, then its stop: the
// page goes on from there, so the card shows neither the traffic reminder
// nor its button, and asks for no start. A time-out still offers Keep
// Playing.
void TestRecordPlayCardWidget::sliceEndIsNoTimeOut()
{
    const QDate day = scriptSlice(kCardCam, "10:00:00", "10:00:04");
    QVERIFY(day.isValid());
    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    RecordPlayCardWidget card;
    card.resize(640, 360);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    pool->setPlayDeviceId(kCardCam);
    card.setPlayDevice(kCardCam);
    QSignalSpy restart(&card, &RecordPlayCardWidget::sendStartPlay);

    // Keep Playing acts only in the ended state.
    QVERIFY(!card.getMask()->isButtonShown());
    card.onMaskBtnClicked(false);
    QCOMPARE(restart.count(), 0);

    QList<int> states;
    const QMetaObject::Connection heard = connect(
        pool, &RecordPlayerManager::sendPlayStateChange, this,
        [&states](const QString&, win::PlayStatus state) { states << state; });
    QVERIFY(pool->startPlay(kCardCam, QDateTime(day, QTime(10, 0, 0))));
    QTRY_VERIFY_WITH_TIMEOUT(card.showsVideo(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(states.contains(win::PlayRecordEnded) && states.contains(win::PlayStopped), 20000);
    disconnect(heard);
    QVERIFY(card.getMaskState() != PlayMask::TrafficReminder);
    QVERIFY(!card.getMask()->isButtonShown());
    QCOMPARE(restart.count(), 0);

    card.onPlayTimeout();
    QCOMPARE(card.getMaskState(), PlayMask::TrafficReminder);
    QVERIFY(!card.showsVideo());
    QVERIFY(card.getMask()->isButtonShown());
    auto* keep = card.getMask()->findChild<QAbstractButton*>();
    QVERIFY(keep);
    QCOMPARE(keep->text(), QStringLiteral("Keep Playing"));
    QTest::mouseClick(keep, Qt::LeftButton);
    QCOMPARE(restart.count(), 1);
    // The press takes the button away at once: the start is on its way.
    QVERIFY(!card.getMask()->isButtonShown());
    QCOMPARE(card.getMaskState(), PlayMask::LoadingLive);
    card.onMaskBtnClicked(false);
    QCOMPARE(restart.count(), 1);

    // In any other state the button's report is ignored.
    card.setMaskState(PlayMask::NoRecording);
    card.onMaskBtnClicked(false);
    QCOMPARE(restart.count(), 1);
    card.removePlay();
    pool->setPlayDeviceId(QString());
    simcloud_media_clear_days();
}

void TestRecordPlayCardWidget::everyWayOffGivesThePlayerBack_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("close button") << "close";
    QTest::newRow("another device") << "switch";
    QTest::newRow("empty device") << "empty";
    QTest::newRow("destructor") << "destroy";
}

void TestRecordPlayCardWidget::everyWayOffGivesThePlayerBack()
{
    QFETCH(QString, way);
    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    auto card = std::make_unique<RecordPlayCardWidget>();
    card->resize(640, 360);
    card->show();
    card->setPlayDevice(kCardCam);
    QVERIFY(pooled(kCardCam));
    // The side bar hears of the release while the pool still holds the
    // player.
    int releases = 0;
    bool heldAtNotice = false;
    QMetaObject::Connection watch = connect(pool, &RecordPlayerManager::sendDeviceStateChange, this,
                                            [&](const QString& deviceId, bool playing) {
                                                if (deviceId == kCardCam && !playing) {
                                                    ++releases;
                                                    heldAtNotice = pooled(kCardCam) != nullptr;
                                                }
                                            });
    QSignalSpy closes(card.get(), &RecordPlayCardWidget::sendClosePlay);
    if (way == "close")
        QTest::mouseClick(card->closeButton(), Qt::LeftButton);
    else if (way == "switch")
        card->setPlayDevice(kCloudCam);
    else if (way == "empty")
        card->setPlayDevice(QString());
    else
        card.reset();
    disconnect(watch);
    QCOMPARE(releases, 1);
    QVERIFY(heldAtNotice);
    QVERIFY(!pooled(kCardCam));
    QCOMPARE(closes.count(), way == "close" ? 1 : 0);
    if (card && way != "switch") {
        QCOMPARE(card->getMaskState(), PlayMask::NoDevice);
        QVERIFY(!card->isPlaying());
        QVERIFY(!card->closeButton()->isVisible());
        QVERIFY(!card->nameLabel()->isVisible());
    }
    card.reset();
    QVERIFY(!pooled(kCloudCam));
}

// Each round releases and destroys a card while its player streams and the
// player's state reports are still on their way to the GUI thread.
void TestRecordPlayCardWidget::releasedWhileStreaming()
{
    const QDate day = scriptSlice(kCardCam, "10:00:00", "11:00:00");
    QVERIFY(day.isValid());
    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    pool->setPlayDeviceId(kCardCam);
    for (int round = 0; round < 50; ++round) {
        auto* card = new RecordPlayCardWidget();
        card->resize(320, 180);
        card->show();
        card->setPlayDevice(kCardCam);
        QVERIFY(pool->startPlay(kCardCam, QDateTime(day, QTime(10, round % 60, 0))));
        // Every other round waits for the picture; the others go at once.
        if (round % 2 == 0)
            QTRY_VERIFY_WITH_TIMEOUT(card->showsVideo(), 15000);
        if (round % 3 == 0)
            card->removePlay();
        delete card;
        QVERIFY(!pooled(kCardCam));
        if (round % 5 == 0)
            QVERIFY(ModelSession::drain());
    }
    QVERIFY(ModelSession::drain());
    QVERIFY(QTest::qWaitFor([] { return simcloud_media_open_streams() == 0; }, 10000));
    pool->setPlayDeviceId(QString());
    QVERIFY(!pooled(kCardCam));
    simcloud_media_clear_days();
}

void TestRecordPlayCardWidget::drops_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("entered");
    QTest::addColumn<QString>("emitted");
    const QString item = QStringLiteral("application/x-itemdata");
    QByteArray truncated = idPayload(kCardCam);
    truncated.chop(3);
    QTest::newRow("a device") << item << idPayload(kCardCam) << true << QString(kCardCam);
    QTest::newRow("another format") << "text/plain" << QByteArray(kCardCam) << false << QString();
    QTest::newRow("an empty id") << item << idPayload(QString()) << true << QString();
    QTest::newRow("cut-off bytes") << item << truncated << true << QString();
    QTest::newRow("no bytes") << item << QByteArray() << true << QString();
    QTest::newRow("no device of the account") << item << idPayload("garbled\x01id") << true << QString();
}

void TestRecordPlayCardWidget::drops()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, payload);
    QFETCH(bool, entered);
    QFETCH(QString, emitted);
    RecordPlayView view;
    QSignalSpy drops(&view, &RecordPlayView::sendDropsPlay);
    QCOMPARE(dropOn(&view, format, payload), entered);
    QCOMPARE(drops.count(), emitted.isEmpty() ? 0 : 1);
    if (!emitted.isEmpty())
        QCOMPARE(drops.at(0).at(0).toString(), emitted);
    // The view only reports: the page decides what the card shows.
    QVERIFY(!view.card()->isPlaying());
}

QTEST_MAIN(TestRecordPlayCardWidget)
#include "tst_recordplaycardwidget.moc"
