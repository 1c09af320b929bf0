// The player pools: one controller per device, handed out until removed.
#include "../model/ModelSession.h"
#include "MediaTestSupport.h"
#include "DeviceManager.h"
#include "RecordPlayVideoManager.h"
#include "RecordPlayerManager.h"
#include "RecordVideoManager.h"
#include "ReviewPlayerManager.h"
#include "ScriptedDays.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Exercises the live and the record pool against one logged-in demo session, using a camera picked
// at startup and recordings scripted for yesterday. Qt Test runs the slots in declaration order,
// and they share the pool singletons, so a controller left behind by one test is visible to the
// next; that is why the tests end their use of a controller with removePlay. The record tests get
// their slices through mergedDay, then check the pool's answer against its signals and against the
// requests the simulated cloud logged.
class TestPlayerPools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void livePoolHandsOutOneControllerPerDevice();
    void recordPoolHandsOutOneControllerPerDevice();
    void recordPoolStartsAtTheCoveringSlice_data();
    void recordPoolStartsAtTheCoveringSlice();
    void recordPoolReportsNoRecording_data();
    void recordPoolReportsNoRecording();

private:
    // The demo camera's merged slices of a day, once both sources answered.
    QList<RecordVideoInfo> mergedDay(const QDate& day);
    // Yesterday, from one reading of the clock, scripted as the plain day
    // (ScriptedDays.h) for the demo camera.
    QDate recordedYesterday() const;

    std::unique_ptr<ModelSession> m_session;
    QString m_camera;
};

void TestPlayerPools::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    QVERIFY(ModelSession::loginDemo());
    m_camera = pickDemoCamera();
    QVERIFY(!m_camera.isEmpty());
}

void TestPlayerPools::cleanupTestCase()
{
    // Both singletons are emptied while the session still exists; the session goes last.
    RecordPlayVideoManager::clear();
    DeviceManager::clear();
    m_session.reset();
}

void TestPlayerPools::livePoolHandsOutOneControllerPerDevice()
{
    ReviewPlayerManager* pool = ReviewPlayerManager::getInstance();
    // getPlayer only looks up, so it gives null until getPlayPlayer has made the controller.
    QCOMPARE(pool->getPlayer(m_camera), nullptr);

    // A QPointer turns null when its object is deleted, which lets the test see below that
    // removePlay has destroyed the controller by the time it returns.
    QPointer<PlayController> player = pool->getPlayPlayer(m_camera);
    QVERIFY(player);
    QCOMPARE(player->getPlayType(), win::PlayStreamLive);
    QCOMPARE(pool->getPlayPlayer(m_camera), player.data());
    QCOMPARE(pool->getPlayer(m_camera), player.data());

    pool->removePlay("not-held");
    QCOMPARE(pool->getPlayer(m_camera), player.data());

    // Waiting for a state change means the removal below meets a controller that has really begun
    // to play, not an idle one.
    QSignalSpy states(player.data(), &PlayController::sendPlayStateChange);
    QVERIFY(player->startPlay(true));
    QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty(), 10000);
    pool->removePlay(m_camera);
    QVERIFY(player.isNull());
    QCOMPARE(pool->getPlayer(m_camera), nullptr);

    QSignalSpy added(pool, &ReviewPlayerManager::sendAddedPlayDevice);
    pool->addPlayDevice(m_camera);
    // No event loop runs between the call and this check, so the signal has to be emitted inside
    // addPlayDevice.
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).toString(), m_camera);
}

QDate TestPlayerPools::recordedYesterday() const
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    // A failed scripting gives an invalid date, which callers can detect with isValid.
    if (!scripted::scriptPlainDay(m_camera.toStdString(), day))
        return QDate();
    return QDate::fromString(QString::fromStdString(day), QStringLiteral("yyyy-MM-dd"));
}

QList<RecordVideoInfo> TestPlayerPools::mergedDay(const QDate& day)
{
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    // The result of this first call is dropped; the list is read again below, when neither source
    // has a request pending for the day.
    store->getRecordList(m_camera, day);
    auto pending = [&] {
        return RecordVideoManager::getLocalInstance()->isRecordListPending(m_camera, day)
               || RecordVideoManager::getCloudInstance()->isRecordListPending(m_camera, day);
    };
    // A source still pending after 10 s, or a drain that fails, gives an empty list, which fails
    // the callers that need a slice.
    if (!QTest::qWaitFor([&] { return !pending(); }, 10000) || !ModelSession::drain())
        return {};
    return store->getRecordList(m_camera, day);
}

void TestPlayerPools::recordPoolHandsOutOneControllerPerDevice()
{
    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    // An empty device id must not create a controller, even through the creating call.
    QCOMPARE(pool->getPlayPlayer(QString()), nullptr);
    QCOMPARE(pool->getPlayer(QString()), nullptr);
    QCOMPARE(pool->getPlayer(m_camera), nullptr);
    // Without a controller both calls return false; startPlay does not make one on demand.
    QVERIFY(!pool->stopPlay(m_camera));
    QVERIFY(!pool->startPlay(m_camera, QDateTime::currentDateTime()));

    // Choosing the device is enough to create its controller: the plain lookup on the next line
    // already finds it.
    pool->setPlayDeviceId(m_camera);
    QPointer<PlayController> player = pool->getPlayer(m_camera);
    QVERIFY(player);
    QCOMPARE(player->getPlayType(), win::PlayStreamCloud);
    QCOMPARE(pool->getPlayPlayer(m_camera), player.data());
    // Never the live pool's controller.
    QVERIFY(ReviewPlayerManager::getInstance()->getPlayPlayer(m_camera) != player.data());
    // The comparison above created a live controller as a side effect, so it is removed here.
    ReviewPlayerManager::getInstance()->removePlay(m_camera);

    pool->setRecordSpeed(4.0);
    QCOMPARE(player->getRecordSpeed(), 4.0);
    QCOMPARE(pool->getRecordSpeed(), 4.0);
    pool->removePlay("not-held");
    QCOMPARE(pool->getPlayer(m_camera), player.data());

    pool->removePlay(m_camera);
    QVERIFY(player.isNull());
    // With no controller held the speed reads 1.0 again, and the 8.0 set next does not stick
    // either.
    QCOMPARE(pool->getRecordSpeed(), 1.0);
    pool->setBasicSpeed(8.0);
    QCOMPARE(pool->getBasicSpeed(), 1.0);

    // The pool's type is applied to the controller created after it; it is put back to cloud
    // because the pool outlives this test.
    pool->setPlayType(win::PlayStreamTfCard);
    QCOMPARE(pool->getPlayPlayer(m_camera)->getPlayType(), win::PlayStreamTfCard);
    pool->setPlayType(win::PlayStreamCloud);
    pool->removePlay(m_camera);
}

void TestPlayerPools::recordPoolStartsAtTheCoveringSlice_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("seek");
    QTest::addColumn<QString>("function");

    QTest::newRow("card, start") << int(win::PlayStreamTfCard) << false << "ZJ_CreatRecordStream";
    QTest::newRow("cloud, start") << int(win::PlayStreamCloud) << false << "ZJ_CreatCloudStream";
    // A seek is expected to open a new stream, so it is recognised by the same create call as a
    // start.
    QTest::newRow("card, seek") << int(win::PlayStreamTfCard) << true << "ZJ_CreatRecordStream";
}

void TestPlayerPools::recordPoolStartsAtTheCoveringSlice()
{
    QFETCH(int, source);
    QFETCH(bool, seek);
    QFETCH(QString, function);
    QTRY_VERIFY_WITH_TIMEOUT(DeviceManager::getInstance()->hasTfCard(m_camera), 10000);
    const QDate yesterday = recordedYesterday();
    QVERIFY(yesterday.isValid());
    RecordVideoInfo covering;
    for (const RecordVideoInfo& slice : mergedDay(yesterday)) {
        // Four seconds or more keep the midpoint used below at least two seconds from either end
        // of the slice.
        if (slice.playType == source && slice.start.secsTo(slice.end) >= 4) {
            covering = slice;
            break;
        }
    }
    // If no slice matched, covering is still default-constructed and its device id is empty.
    QVERIFY(!covering.deviceId.isEmpty());

    // The pool's type is the other source: the slice decides.
    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    pool->setPlayType(source == win::PlayStreamTfCard ? win::PlayStreamCloud : win::PlayStreamTfCard);
    QPointer<PlayController> player = pool->getPlayPlayer(m_camera);
    // Restored right away, since a failing check further down returns from the test early.
    pool->setPlayType(win::PlayStreamCloud);
    QSignalSpy states(pool, &RecordPlayerManager::sendPlayStateChange);
    if (seek) {
        // Playback begins on the controller itself, yet its state change is awaited on the pool,
        // which passes it on.
        QVERIFY(player->startPlay(covering.start, static_cast<win::PlayStreamType>(source)));
        QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty(), 10000);
    }
    // Clears the request log so that the opening playback of the seek row cannot be taken for the
    // call under test.
    simcloud_reset();
    // A slice from 10:00:00 to 10:00:10 gives 10:00:05, a time that differs from the slice's
    // start.
    const QDateTime at = covering.start.addSecs(covering.start.secsTo(covering.end) / 2);
    QVERIFY(seek ? pool->seekPlay(m_camera, at) : pool->startPlay(m_camera, at));
    const std::string wanted = at.toString("yyyy-MM-dd HH:mm:ss").toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const SimcloudRequest& request : simcloud_requests(function.toStdString())) {
                // The third argument carries the requested start time; the size check keeps
                // shorter requests from being indexed past their end.
                if (request.args.size() > 2 && request.args.at(2) == wanted)
                    return true;
            }
            return false;
        }(),
        10000);
    QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty(), 10000);
    QCOMPARE(states.first().at(0).toString(), m_camera);
    pool->removePlay(m_camera);
}

void TestPlayerPools::recordPoolReportsNoRecording_data()
{
    QTest::addColumn<bool>("seek");
    QTest::newRow("start") << false;
    QTest::newRow("seek") << true;
}

void TestPlayerPools::recordPoolReportsNoRecording()
{
    QFETCH(bool, seek);
    // Older than any source keeps: both answer with an empty day.
    const QDate old = QDate::currentDate().addDays(-40);
    QVERIFY(mergedDay(old).isEmpty());
    QVERIFY(RecordPlayVideoManager::getInstance()->getFirstDateTime(m_camera, old).isNull());

    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    PlayController* player = pool->getPlayPlayer(m_camera);
    if (seek) {
        // Any slice will do here, so the first is played with its own source type, whichever that
        // is.
        const QList<RecordVideoInfo> yesterday = mergedDay(recordedYesterday());
        QVERIFY(!yesterday.isEmpty());
        QSignalSpy playing(player, &PlayController::sendPlayStateChange);
        QVERIFY(
            player->startPlay(yesterday.first().start, static_cast<win::PlayStreamType>(yesterday.first().playType)));
        QTRY_VERIFY_WITH_TIMEOUT(!playing.isEmpty(), 10000);
    }
    // Reset after playback has begun, so the stop requests counted at the end belong to the seek
    // alone.
    simcloud_reset();
    QSignalSpy states(pool, &RecordPlayerManager::sendPlayStateChange);
    const QDateTime at(old, QTime(12, 0));
    QVERIFY(!(seek ? pool->seekPlay(m_camera, at) : pool->startPlay(m_camera, at)));
    // Checked without waiting: the no-data state must be emitted before the failing call returns.
    QVERIFY(!states.isEmpty());
    QCOMPARE(states.last().at(0).toString(), m_camera);
    QCOMPARE(states.last().at(1).toInt(), int(win::PlayNoData));
    // A seek to nothing stops what played.
    QTRY_COMPARE_WITH_TIMEOUT(int(simcloud_requests("ZJ_StopStream").size()), seek ? 1 : 0, 10000);
    pool->removePlay(m_camera);
}

QTEST_MAIN(TestPlayerPools)
#include "tst_playerpools.moc"
