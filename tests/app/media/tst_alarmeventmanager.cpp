// The message page's event store, on a small simcloud world whose answers
// come on simcloud's threads.
#include "../model/ModelSession.h"
#include "AlarmEventManager.h"
#include "DeviceManager.h"
#include "RecordPlayVideoManager.h"
#include "ScriptedDays.h"
#include "simcloud_media_control.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// An id with "_" (it must survive the grouping of deletions) and a
// low-power camera.
const char* const kCam = "EV_CAM_01";
const char* const kBatteryCam = "EVCAM0002";

const char* const kWorld = R"({
  "accounts": [{"userId": "u30000001", "mobile": "86-13700000001", "password": "Wardeye_2026"}],
  "groups": [{"id": "g1", "name": "Home", "owner": "u30000001", "members": []}],
  "devices": [
    {"id": "EV_CAM_01", "owner": "u30000001", "group": "g1", "name": "Yard",
     "storageCard": {"totalMB": 32768, "freeMB": 1024}, "events": [100000, 100001, 100002]},
    {"id": "EVCAM0002", "owner": "u30000001", "group": "g1", "name": "Porch", "lowPower": true,
     "events": [100000, 100001]}
  ]
})";

QStringList simcloudIds(const char* deviceId, const QDate& day)
{
    QStringList ids;
    for (const SimcloudMediaEvent& event :
         simcloud_media_cloud_events(deviceId, day.toString("yyyy-MM-dd").toStdString()))
        ids << QString::fromStdString(event.id);
    ids.sort();
    return ids;
}

// The deletion signals, taken where they are emitted (a direct connection),
// and whether each came on the GUI thread.
struct Finished
{
    QObject context;
    QList<QPair<QString, QDate>> calls;
    int offGuiThread = 0;
    explicit Finished(AlarmEventManager* store)
    {
        QObject::connect(
            store, &AlarmEventManager::sendDeleteEventFinished, &context,
            [this](const QString& deviceId, const QDate& date) {
                if (!GuiThread::isGuiThread())
                    ++offGuiThread;
                calls.append({deviceId, date});
            },
            Qt::DirectConnection);
    }
};

} // namespace

class TestAlarmEventManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void storesEveryDeviceOfTheDate();
    void answersAreStoredOnTheGuiThread();
    void answerForAnOldDateIsDropped();
    void replacedRecordsStayValidUntilCleared();
    void deletesByDeviceAndDay();
    void failedDeletionSignalsNothing();
    void failedReadsAreToldAndRetried();

private:
    // Loads `date` and waits for both devices' answers.
    static bool load(const QDate& date);

    std::unique_ptr<ModelSession> m_session;
    // Yesterday, scripted as the plain day for both cameras.
    const std::string m_day = scripted::dayOf(scripted::nowMs(), -1);
    const QDate m_yesterday = QDate::fromString(QString::fromStdString(m_day), QStringLiteral("yyyy-MM-dd"));
};

void TestAlarmEventManager::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    QFile::remove(QString::fromStdString(simcloud_state_path()));
    std::string error;
    QVERIFY2(simcloud_load_world_string(kWorld, &error), error.c_str());
    QVERIFY(ModelSession::login("13700000001", "Wardeye_2026"));
    QTRY_COMPARE_WITH_TIMEOUT(DeviceManager::getInstance()->getDeviceInfoList().size(), 2, 10000);
    QVERIFY(DeviceManager::getInstance()->isLowPower(kBatteryCam));
    // The timeline asks only for devices known to have a card or a package.
    QTRY_VERIFY_WITH_TIMEOUT(DeviceManager::getInstance()->hasTfCard(kCam), 10000);
    QVERIFY(scripted::scriptPlainDay(kCam, m_day));
    QVERIFY(scripted::scriptPlainDay(kBatteryCam, m_day));
    QVERIFY(simcloudIds(kCam, m_yesterday).size() > 1);
}

void TestAlarmEventManager::cleanupTestCase()
{
    AlarmEventManager::getInstance()->clearCache();
    RecordPlayVideoManager::clear();
    DeviceManager::clear();
    m_session.reset();
    simcloud_load_demo_world();
}

void TestAlarmEventManager::init()
{
    QVERIFY(ModelSession::drain());
    simcloud_reset();
}

bool TestAlarmEventManager::load(const QDate& date)
{
    AlarmEventManager::getInstance()->updateAllDeviceEvent(date);
    return ModelSession::drain();
}

void TestAlarmEventManager::storesEveryDeviceOfTheDate()
{
    AlarmEventManager* store = AlarmEventManager::getInstance();
    QVERIFY(load(m_yesterday));
    QVERIFY(store->isDataChange());
    QCOMPARE(store->getEventIdList({kBatteryCam, kCam}),
             simcloudIds(kBatteryCam, m_yesterday) + simcloudIds(kCam, m_yesterday));
    QVERIFY(!store->isDataChange());
    QVERIFY(store->getEventIdList({}).isEmpty());
    QCOMPARE(store->getEventInfo(QString()), nullptr);

    for (const QString& id : store->getEventIdList({kCam, kBatteryCam})) {
        const AlarmEventInfo* event = store->getEventInfo(id);
        QVERIFY(event);
        QCOMPARE(event->playType, int(win::PlayStreamCloud));
        QCOMPARE(event->start.date(), m_yesterday);
        QCOMPARE(event->duration, event->deviceId == kBatteryCam ? 15 : 30);
        QCOMPARE(event->end, event->start.addSecs(event->duration));
        // Only a face recognised by name carries a name.
        const bool named = event->eventType == win::DeviceEventFaceRecognition && !event->aiReconList.empty()
                           && !event->aiReconList.front().personName.empty();
        QCOMPARE(event->personName,
                 named ? QString::fromStdString(event->aiReconList.front().personName) : QStringLiteral("Stranger"));
        QCOMPARE(event->aiId.isEmpty(),
                 event->eventType != win::DeviceEventFaceRecognition || event->aiReconList.empty());
    }
}

// The answers come on simcloud's threads and are stored only when the GUI
// thread runs what they posted; clearCache() drops those still on their way.
void TestAlarmEventManager::answersAreStoredOnTheGuiThread()
{
    AlarmEventManager* store = AlarmEventManager::getInstance();
    for (const bool clearedMeanwhile : {false, true}) {
        store->updateAllDeviceEvent(m_yesterday);
        store->getEventIdList({});
        // Every answer has been delivered, and the GUI thread has not run.
        QVERIFY(simcloud_wait_idle(10000));
        QVERIFY(!store->isDataChange());
        QVERIFY(store->getEventIdList({kCam, kBatteryCam}).isEmpty());
        if (clearedMeanwhile)
            store->clearCache();
        QVERIFY(ModelSession::drain());
        QCOMPARE(store->getEventIdList({kCam}), clearedMeanwhile ? QStringList() : simcloudIds(kCam, m_yesterday));
    }
}

void TestAlarmEventManager::answerForAnOldDateIsDropped()
{
    AlarmEventManager* store = AlarmEventManager::getInstance();
    const QDate today = QDate::currentDate();
    const QStringList todays = simcloudIds(kCam, today) + simcloudIds(kBatteryCam, today);
    // Answers for the earlier date race the switch, on simcloud's thread.
    for (int round = 0; round < 10; ++round) {
        simcloud_delay_next("ZJ_GetCloudEventList", round % 3, 2);
        store->updateAllDeviceEvent(m_yesterday);
        // Varies where the switch lands among the answers; checks nothing.
        if (round % 2)
            QTest::qWait(round);
        store->updateAllDeviceEvent(today);
        QVERIFY(ModelSession::drain());
        QStringList ids = store->getEventIdList({kCam, kBatteryCam});
        ids.sort();
        QStringList expected = todays;
        expected.sort();
        QCOMPARE(ids, expected);
    }
}

void TestAlarmEventManager::replacedRecordsStayValidUntilCleared()
{
    AlarmEventManager* store = AlarmEventManager::getInstance();
    QVERIFY(load(m_yesterday));
    const QString id = simcloudIds(kCam, m_yesterday).first();
    const AlarmEventInfo* held = store->getEventInfo(id);
    QVERIFY(held);

    store->updateEventRecordList(kCam, m_yesterday);
    QVERIFY(ModelSession::drain());
    QVERIFY(store->isDataChange());
    QVERIFY(store->getEventInfo(id) != held);
    // The page's pointer still reads (the sanitizer build checks the memory).
    QCOMPARE(held->eventId, id);
    QCOMPARE(held->deviceId, QString(kCam));
}

void TestAlarmEventManager::deletesByDeviceAndDay()
{
    AlarmEventManager* store = AlarmEventManager::getInstance();
    RecordPlayVideoManager* timeline = RecordPlayVideoManager::getInstance();
    QVERIFY(load(m_yesterday));
    const QStringList mine = simcloudIds(kCam, m_yesterday);
    const QStringList battery = simcloudIds(kBatteryCam, m_yesterday);
    QVERIFY(!battery.isEmpty());

    // The timeline holds the day too, and follows the deletion.
    timeline->getEventRecordList(kCam, m_yesterday, -1);
    QVERIFY(ModelSession::drain());
    auto timelineIds = [&] {
        QStringList ids;
        for (const AlarmEventInfo& event : timeline->getEventInfoList(kCam, m_yesterday, 0, 1000, -1))
            ids << event.eventId;
        return ids;
    };
    QVERIFY(timelineIds().contains(mine.at(0)));

    Finished finished(store);
    store->deleteAlarmEvent({mine.at(0), battery.at(0), mine.at(1), QStringLiteral("no-such-event")});
    QTRY_COMPARE_WITH_TIMEOUT(finished.calls.size(), 2, 10000);
    QCOMPARE(finished.offGuiThread, 0);
    QCOMPARE(int(simcloud_requests("ZJ_DelCloudEvent").size()), 2);
    QSet<QString> devices;
    for (const auto& call : finished.calls) {
        devices << call.first;
        QCOMPARE(call.second, m_yesterday);
    }
    QCOMPARE(devices, (QSet<QString> {kCam, kBatteryCam}));
    QCOMPARE(simcloudIds(kCam, m_yesterday), mine.mid(2));
    QCOMPARE(simcloudIds(kBatteryCam, m_yesterday), battery.mid(1));
    QTRY_VERIFY_WITH_TIMEOUT(!timelineIds().isEmpty() && !timelineIds().contains(mine.at(0)), 10000);
    QVERIFY(!timelineIds().contains(mine.at(1)));
}

void TestAlarmEventManager::failedDeletionSignalsNothing()
{
    AlarmEventManager* store = AlarmEventManager::getInstance();
    QVERIFY(load(m_yesterday));
    const QStringList mine = simcloudIds(kCam, m_yesterday);
    Finished finished(store);
    simcloud_fail_next("ZJ_DelCloudEvent", -3);
    store->deleteAlarmEvent({mine.first()});
    QVERIFY(ModelSession::drain());
    QVERIFY(finished.calls.isEmpty());
    QCOMPARE(simcloudIds(kCam, m_yesterday), mine);
}

// A refused request and one never answered both mark their device as not
// read (once each), only the device's latest request counts, and a retry
// reads the failed devices again.
void TestAlarmEventManager::failedReadsAreToldAndRetried()
{
    AlarmEventManager* store = AlarmEventManager::getInstance();
    AlarmEventManager::setAnswerTimeout(1000);
    const auto restore = qScopeGuard([] { AlarmEventManager::setAnswerTimeout(); });
    QSignalSpy failures(store, &AlarmEventManager::sendEventListFailed);

    // Asked in device id order: the battery camera first.
    simcloud_fail_next("ZJ_GetCloudEventList", -5);
    simcloud_drop_next("ZJ_GetCloudEventList");
    store->updateAllDeviceEvent(m_yesterday);
    QTRY_COMPARE_WITH_TIMEOUT(store->failedDevices(), (QStringList {kBatteryCam, kCam}), 20000);
    QVERIFY(ModelSession::drain());
    QTest::qWait(1500); // past the refused request's own time-out
    QCOMPARE(failures.size(), 2);
    QVERIFY(store->getEventIdList({kCam, kBatteryCam}).isEmpty());

    // A dropped request asked again before its time-out: the time-out of
    // the older one does not mark the device.
    simcloud_drop_next("ZJ_GetCloudEventList");
    store->updateEventRecordList(kCam, m_yesterday);
    store->updateEventRecordList(kCam, m_yesterday);
    QCOMPARE(store->failedDevices(), QStringList {kBatteryCam});
    QTest::qWait(1500);
    QVERIFY(ModelSession::drain());
    QCOMPARE(store->failedDevices(), QStringList {kBatteryCam});
    QCOMPARE(store->getEventIdList({kCam}), simcloudIds(kCam, m_yesterday));

    store->retryFailed();
    QVERIFY(ModelSession::drain());
    QVERIFY(store->failedDevices().isEmpty());
    QCOMPARE(store->getEventIdList({kBatteryCam}), simcloudIds(kBatteryCam, m_yesterday));
    QCOMPARE(failures.size(), 2);
    QCOMPARE(failures.first().at(1).toDate(), m_yesterday);
}

QTEST_MAIN(TestAlarmEventManager)
#include "tst_alarmeventmanager.moc"
