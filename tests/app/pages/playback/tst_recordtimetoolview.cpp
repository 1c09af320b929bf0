// The time tool view on the demo account: it shows on its axis exactly the
// slices and events scripted in simcloud for the device and day it holds,
// filtered by event type, and follows the store's notices for that device
// and day only.
#include "IconButton.h"
#include "MenuButton.h"
#include "MenuWidget.h"
#include "PageSession.h"
#include "RecordPlayVideoManager.h"
#include "RecordTimeAxisWidget.h"
#include "RecordTimeToolView.h"
#include "ScriptedDays.h"
#include "simcloud_media_control.h"

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// A storage-card camera; its day is scripted, so the test keeps to it
// whatever the date is.
const char* const kCam = "WDP0000001";
const QDate kToolDay(2025, 6, 16);
const std::string kDayText = "2025-06-16";

// "hh:mm:ss-hh:mm:ss" of each block, in the axis's order.
QStringList blockTexts(const QVector<TimeAxis::Block>& blocks)
{
    auto clock = [](qint64 wall) {
        return QTime::fromMSecsSinceStartOfDay(int(wall % 86400) * 1000).toString(QStringLiteral("hh:mm:ss"));
    };
    QStringList texts;
    for (const TimeAxis::Block& block : blocks) {
        if (block.start / 86400 != kToolDay.toJulianDay())
            texts << QStringLiteral("another day");
        else
            texts << clock(block.start) + '-' + clock(block.end);
    }
    return texts;
}

// The scripted day: card 06:00-07:00 and 08:00-10:30, cloud 12:00-12:00:40,
// events of four types (one on the card). Event clips last 30 s.
bool scriptDay()
{
    SimcloudDay day;
    auto at = [](const char* clock) { return scripted::at(kDayText, clock); };
    day.card = {{at("06:00:00"), at("07:00:00")}, {at("08:00:00"), at("10:30:00")}};
    day.cloud = {{at("12:00:00"), at("12:00:40")}};
    auto event = [&at](bool cloud, int type, const char* clock) {
        SimcloudDayEvent e;
        e.cloud = cloud;
        e.type = type;
        e.timeMs = at(clock);
        return e;
    };
    day.events = {event(true, 100000, "06:10:05"), event(false, 100000, "06:30:00"), event(true, 100001, "08:20:00"),
                  event(true, 100002, "08:30:00")};
    return simcloud_media_script_day(kCam, kDayText, day);
}

// A slice ends with its last second.
const QStringList kSlices = {"06:00:00-06:59:59", "08:00:00-10:29:59", "12:00:00-12:00:39"};
const QStringList kEvents = {"06:10:05-06:10:35", "06:30:00-06:30:30", "08:20:00-08:20:30", "08:30:00-08:30:30"};
const std::vector<int> kEventTypes = {100000, 100000, 100001, 100002};

// A view on the scripted day of kCam, its lists answered.
std::unique_ptr<RecordTimeToolView> loadedView(int eventType = -1)
{
    auto view = std::make_unique<RecordTimeToolView>();
    view->resize(1200, 58);
    view->setCurrentDate(kToolDay);
    view->setPlayDevice(kCam);
    view->setDisplayEventId(eventType);
    RecordTimeAxisWidget* axis = view->timeAxis();
    // The card's and the cloud's event lists answer apart: wait for both.
    const int events = eventType == -1 ? kEvents.size()
                                       : int(std::count(kEventTypes.begin(), kEventTypes.end(), eventType));
    QTest::qWaitFor([&] { return axis->generalBlocks().size() == 3 && axis->eventBlocks().size() == events; }, 10000);
    return view;
}

} // namespace

class TestRecordTimeToolView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void showsScriptedDay_data();
    void showsScriptedDay();
    void sameTypeReloadsNothing();
    void followsOwnNoticesOnly();
    void noDeviceNoBlocks();
    void spanMenuAndPageButtons();
    void destroyedWithAnswersInFlight();

private:
    PageSession m_session;
};

void TestRecordTimeToolView::initTestCase()
{
    QVERIFY(m_session.start());
    QTRY_VERIFY_WITH_TIMEOUT(DeviceManager::getInstance()->hasTfCard(kCam), 10000);
}

void TestRecordTimeToolView::cleanupTestCase()
{
    RecordPlayVideoManager::clear();
    m_session.stop();
}

void TestRecordTimeToolView::init()
{
    QVERIFY(ModelSession::drain());
    RecordPlayVideoManager::clear();
    simcloud_reset();
    simcloud_media_reset();
    QVERIFY(scriptDay());
}

void TestRecordTimeToolView::showsScriptedDay_data()
{
    QTest::addColumn<int>("eventType");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("all types") << -1 << kEvents;
    QTest::newRow("motion, card and cloud") << 100000 << QStringList {kEvents.at(0), kEvents.at(1)};
    QTest::newRow("human") << 100001 << QStringList {kEvents.at(2)};
    QTest::newRow("a type the day lacks") << 100100 << QStringList {};
}

void TestRecordTimeToolView::showsScriptedDay()
{
    QFETCH(int, eventType);
    QFETCH(QStringList, events);

    RecordTimeToolView view;
    view.setCurrentDate(kToolDay);
    view.setDisplayEventId(eventType);
    view.setPlayDevice(kCam);
    RecordTimeAxisWidget* axis = view.timeAxis();
    QTRY_COMPARE_WITH_TIMEOUT(blockTexts(axis->generalBlocks()), kSlices, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(blockTexts(axis->eventBlocks()), events, 10000);
    QVERIFY(ModelSession::drain());
    QCOMPARE(blockTexts(axis->generalBlocks()), kSlices);
    QCOMPARE(blockTexts(axis->eventBlocks()), events);
    for (const TimeAxis::Block& block : axis->eventBlocks())
        QCOMPARE(block.type, 1);
}

void TestRecordTimeToolView::sameTypeReloadsNothing()
{
    auto view = loadedView(100001);
    RecordTimeAxisWidget* axis = view->timeAxis();
    QCOMPARE(blockTexts(axis->eventBlocks()), QStringList {kEvents.at(2)});
    // Emptied behind the view's back: only a reload fills the axis again.
    axis->setVideoDataBlockList({}, {});
    view->setDisplayEventId(100001);
    QVERIFY(axis->generalBlocks().isEmpty());
    view->setDisplayEventId(-1);
    QCOMPARE(blockTexts(axis->generalBlocks()), kSlices);
    QCOMPARE(blockTexts(axis->eventBlocks()), kEvents);
}

void TestRecordTimeToolView::followsOwnNoticesOnly()
{
    auto view = loadedView();
    RecordTimeAxisWidget* axis = view->timeAxis();
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    axis->setVideoDataBlockList({}, {});
    emit store->sendRecordVideoUpdate(QStringLiteral("WDP0000002"), kToolDay);
    emit store->sendEventVideoUpdate(QStringLiteral("WDP0000002"), kToolDay);
    emit store->sendRecordVideoUpdate(kCam, kToolDay.addDays(1));
    emit store->sendEventVideoUpdate(kCam, kToolDay.addDays(-1));
    QVERIFY(axis->generalBlocks().isEmpty());
    QVERIFY(axis->eventBlocks().isEmpty());
    emit store->sendEventVideoUpdate(kCam, kToolDay);
    QCOMPARE(blockTexts(axis->generalBlocks()), kSlices);
    QCOMPARE(blockTexts(axis->eventBlocks()), kEvents);
}

// No device, an unknown or garbled one: nothing on the axis, nothing asked
// that could fail later.
void TestRecordTimeToolView::noDeviceNoBlocks()
{
    auto view = loadedView();
    RecordTimeAxisWidget* axis = view->timeAxis();
    for (const QString& id : {QString(), QStringLiteral("NOSUCH0001"), QStringLiteral("\x01\x02 ;--")}) {
        view->setPlayDevice(id);
        QVERIFY(ModelSession::drain());
        QVERIFY2(axis->generalBlocks().isEmpty(), qPrintable(id));
        QVERIFY2(axis->eventBlocks().isEmpty(), qPrintable(id));
    }
    // A fresh view shows today with no device.
    RecordTimeToolView fresh;
    QVERIFY(fresh.currentDate().isValid());
    QVERIFY(fresh.timeAxis()->generalBlocks().isEmpty());
}

void TestRecordTimeToolView::spanMenuAndPageButtons()
{
    RecordTimeToolView view;
    view.resize(1200, 58);
    RecordTimeAxisWidget* axis = view.timeAxis();
    QCOMPARE(int(axis->scaleType()), 1440);
    QCOMPARE(view.spanButton()->getSelectData().toInt(), 1440);
    QCOMPARE(axis->height(), 58);

    view.spanButton()->setCheckedAction(120);
    QCOMPARE(int(axis->scaleType()), 120);
    view.nextButton()->click();
    view.nextButton()->click();
    QCOMPARE(axis->getCurrentPage(), 2);
    view.previousButton()->click();
    QCOMPARE(axis->getCurrentPage(), 1);

    // Time operations reach the axis; its signals come out of the view.
    QSignalSpy seeks(&view, &RecordTimeToolView::sendSeekPlayTime);
    QSignalSpy dates(&view, &RecordTimeToolView::sendPlayDateChange);
    view.setCurrentDate(kToolDay);
    view.setCurrentPlayTime(QDateTime(kToolDay, QTime(0, 0, 10)));
    QCOMPARE(view.getCurScaleLineTime(), QDateTime(kToolDay, QTime(0, 0, 10)));
    view.shiftingTime(-30);
    QCOMPARE(seeks.count(), 1);
    QCOMPARE(dates.count(), 1);
    QCOMPARE(dates.at(0).at(0).toDate(), kToolDay.addDays(-1));
    QVERIFY(!view.isEventVideo());
    QVERIFY(!view.getNextEventStartTime().isValid());
}

// Views made and destroyed while the lists they asked for are on their way:
// the answers reach the store and nobody else.
void TestRecordTimeToolView::destroyedWithAnswersInFlight()
{
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    for (int round = 0; round < 50; ++round) {
        store->clearData();
        simcloud_delay_next("ZJ_GetPeerRecordSliceList", round % 5);
        simcloud_delay_next("ZJ_GetCloudEventList", round % 3);
        auto* view = new RecordTimeToolView();
        view->setCurrentDate(kToolDay);
        view->setPlayDevice(kCam);
        view->setDisplayEventId(round % 2 ? 100000 : -1);
        if (round % 3)
            QTest::qWait(round % 7);
        if (round % 4 == 0)
            view->deleteLater();
        else
            delete view;
    }
    QVERIFY(ModelSession::drain());
    auto view = loadedView();
    QCOMPARE(blockTexts(view->timeAxis()->generalBlocks()), kSlices);
    QCOMPARE(blockTexts(view->timeAxis()->eventBlocks()), kEvents);
}

QTEST_MAIN(TestRecordTimeToolView)
#include "tst_recordtimetoolview.moc"
