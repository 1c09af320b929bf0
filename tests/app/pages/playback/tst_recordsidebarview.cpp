// The playback side bar on an account of four cameras: the search narrows
// the list on every keystroke and matches an id only in full, the calendar
// marks the played device's scripted days and no other device's, and a
// slide turned round midway goes back from where it stands.
#include "PlaybackTestSupport.h"

#include "BasicPushButton.h"
#include "DeviceSearchList.h"
#include "CalenderWidget.h"
#include "DeviceListFailureView.h"
#include "PlayMask.h"
#include "RecordPlayCardWidget.h"
#include "DeviceTreeWidget.h"
#include "TreeDeviceItemWidget.h"
#include "RecordSidebarView.h"
#include "SearchLineEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

#include <memory>

using namespace Playback;

namespace {

// A past day of the card camera with recordings and events, and one with
// recordings only, whatever the date is today.
const QDate kMarkedEventDay(2025, 6, 16);
const QDate kMarkedPlainDay(2025, 6, 18);

bool scriptSidebarDays()
{
    SimcloudDay withEvents;
    const std::string eventDay = kMarkedEventDay.toString(Qt::ISODate).toStdString();
    withEvents.card = {{scripted::at(eventDay, "06:00:00"), scripted::at(eventDay, "06:10:00")}};
    SimcloudDayEvent event;
    event.cloud = false;
    event.type = 100000;
    event.timeMs = scripted::at(eventDay, "06:02:00");
    withEvents.events = {event};
    SimcloudDay plain;
    const std::string plainDay = kMarkedPlainDay.toString(Qt::ISODate).toStdString();
    plain.card = {{scripted::at(plainDay, "08:00:00"), scripted::at(plainDay, "08:10:00")}};
    return simcloud_media_script_day(kCardCam, eventDay, withEvents)
           && simcloud_media_script_day(kCardCam, plainDay, plain);
}

} // namespace

class TestRecordSidebarView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void searchNarrowsPerKeystroke();
    void searchMatchesAnIdOnlyInFull_data();
    void searchMatchesAnIdOnlyInFull();
    void foundRowPlays();
    void calendarMarksThePlayedDevice();
    void slideTurnedRound();
    void aRefusedDeviceListCountsNothingUntilRead();

private:
    std::unique_ptr<ModelSession> m_session;
};

void TestRecordSidebarView::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    QVERIFY(login());
    QVERIFY(scriptSidebarDays());
}

void TestRecordSidebarView::cleanupTestCase()
{
    simcloud_media_clear_days();
    RecordPlayVideoManager::clear();
    DeviceManager::clear();
    m_session.reset();
}

void TestRecordSidebarView::searchNarrowsPerKeystroke()
{
    RecordSidebarView bar;
    QCOMPARE(bar.countText(), QStringLiteral("4"));
    QLineEdit* edit = bar.searchEdit()->lineEdit();
    // Each keystroke searches again: "C" is in three names, "Cl" in one.
    const QList<QPair<QString, QString>> typed = {{"C", "3"}, {"l", "1"}, {"o", "1"}, {"x", "0"}};
    for (const auto& step : typed) {
        QTest::keyClicks(edit, step.first);
        QCOMPARE(bar.countText(), step.second);
        QCOMPARE(bar.searchList()->matchCount(), step.second.toInt());
        QVERIFY(bar.tree()->isHidden());
        QVERIFY(!bar.searchList()->isHidden());
    }
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(bar.countText(), QStringLiteral("1"));
    QCOMPARE(bar.searchList()->matchedIds(), QStringList {kCloudCam});
    TreeDeviceItemWidget* found = bar.searchList()->rowWidget(kCloudCam);
    QVERIFY(found);
    // Clearing brings the tree back with the full count.
    edit->clear();
    QCOMPARE(bar.countText(), QStringLiteral("4"));
    QVERIFY(!bar.tree()->isHidden());
    QVERIFY(bar.searchList()->isHidden());
    // The next search shows the row made before.
    QTest::keyClicks(edit, QStringLiteral("Clo"));
    QCOMPARE(bar.countText(), QStringLiteral("1"));
    QCOMPARE(bar.searchList()->rowWidget(kCloudCam), found);
}

void TestRecordSidebarView::searchMatchesAnIdOnlyInFull_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("a whole id") << kHallway << QStringList {kHallway};
    QTest::newRow("part of an id") << "PB0000000" << QStringList();
    QTest::newRow("an id and more") << QString(kHallway) + "1" << QStringList();
    QTest::newRow("part of a name") << "way" << QStringList {kHallway};
    QTest::newRow("a name in other letter case") << "hallway" << QStringList();
    QTest::newRow("a word of three names") << "Cam" << QStringList {kCardCam, kCloudCam, kOtherCam};
}

void TestRecordSidebarView::searchMatchesAnIdOnlyInFull()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    RecordSidebarView bar;
    bar.searchEdit()->lineEdit()->setText(text);
    QStringList ids = bar.searchList()->matchedIds();
    ids.sort();
    QCOMPARE(ids, found);
    QCOMPARE(bar.countText(), QString::number(found.size()));
}

void TestRecordSidebarView::foundRowPlays()
{
    RecordSidebarView bar;
    bar.resize(300, 800);
    bar.show();
    QSignalSpy plays(&bar, &RecordSidebarView::sendDeviceClickPlay);
    bar.searchEdit()->lineEdit()->setText(QStringLiteral("Hall"));
    QWidget* row = bar.searchList()->rowWidget(kHallway);
    QVERIFY(row);
    QTest::mouseDClick(row, Qt::LeftButton);
    QCOMPARE(plays.count(), 1);
    QCOMPARE(plays.at(0).at(0).toString(), QString(kHallway));
}

void TestRecordSidebarView::calendarMarksThePlayedDevice()
{
    RecordSidebarView bar;
    CalenderWidget* calender = bar.calender();
    bar.setPlayDevice(kCardCam);
    QTRY_VERIFY_WITH_TIMEOUT(calender->recordDates().contains(kMarkedPlainDay), 10000);
    QVERIFY(calender->recordDates().contains(kMarkedEventDay));
    QTRY_VERIFY_WITH_TIMEOUT(calender->eventDates().contains(kMarkedEventDay), 10000);
    QVERIFY(!calender->eventDates().contains(kMarkedPlainDay));

    // Another device's notices leave the marks as they are; the played
    // device's bring them back.
    calender->setRecordDateList({});
    calender->setEvenDateList({});
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    emit store->sendRecordCalenderUpdate(kOtherCam);
    emit store->sendEventCalenderUpdate(kOtherCam);
    QVERIFY(calender->recordDates().isEmpty());
    QVERIFY(calender->eventDates().isEmpty());
    emit store->sendEventCalenderUpdate(kCardCam);
    QVERIFY(calender->recordDates().contains(kMarkedPlainDay));
    QVERIFY(calender->eventDates().contains(kMarkedEventDay));

    // No device, no marks.
    bar.setPlayDevice(QString());
    QVERIFY(calender->recordDates().isEmpty());
    QVERIFY(calender->eventDates().isEmpty());
}

void TestRecordSidebarView::slideTurnedRound()
{
    RecordSidebarView bar;
    bar.setFixedWidth(RecordSidebarView::kWidth);
    bar.show();
    bar.hideSidebar();
    QVERIFY(bar.isSliding());
    for (int tick = 0; tick < 3; ++tick)
        bar.onTimeout();
    QCOMPARE(bar.width(), RecordSidebarView::kWidth - 3 * 45);
    // Shown again midway: back up from 165 px in three steps, not from 0.
    bar.showSidebar();
    bar.onTimeout();
    QCOMPARE(bar.width(), RecordSidebarView::kWidth - 2 * 45);
    bar.onTimeout();
    bar.onTimeout();
    QCOMPARE(bar.width(), RecordSidebarView::kWidth);
    QVERIFY(!bar.isSliding());
    QVERIFY(bar.isVisible());
    // All the way out: seven steps, then hidden.
    bar.hideSidebar();
    for (int tick = 0; tick < 7; ++tick)
        bar.onTimeout();
    QCOMPARE(bar.width(), 0);
    QVERIFY(bar.isHidden());
    QVERIFY(!bar.isSliding());
}


// The account's list refused at login: the count stays blank instead of
// saying "0", the side bar says that the list could not be loaded where the
// tree's empty groups would stand, and the empty card invites to add no
// device; Retry reads the list, and the count, the tree and the card's
// invitation come as after a sign-in.
void TestRecordSidebarView::aRefusedDeviceListCountsNothingUntilRead()
{
    auto restore = qScopeGuard([] {
        simcloud_reset();
        DeviceManager::clear();
        ModelSession::drain();
    });
    DeviceManager::clear();
    QVERIFY(ModelSession::drain());
    simcloud_fail_next("ZJ_GetGroupInfoList", -1);
    QVERIFY(DeviceManager::getInstance()->isListFailed());
    RecordSidebarView bar;
    bar.resize(RecordSidebarView::kWidth, 700);
    bar.show();
    RecordPlayCardWidget card;
    auto shownText = [&bar](const QString& text) {
        for (auto* label : bar.findChildren<QLabel*>())
            if (label->text().startsWith(text) && label->isVisibleTo(&bar))
                return true;
        return false;
    };
    const QString failure = DeviceListFailureView::tr("text_device_list_failed");
    QCOMPARE(failure, QStringLiteral("The device list could not be loaded"));
    const QString addDevice = PlayMask::tr("status_text_add_device");

    QCOMPARE(bar.countText(), QString());
    QVERIFY(!bar.tree()->getDeviceItem(kCloudCam));
    QVERIFY(bar.isListFailureShown());
    QVERIFY(shownText(failure));
    QVERIFY(!bar.tree()->isVisibleTo(&bar));
    QVERIFY(card.getMask()->text().isEmpty());
    auto* retry = bar.findChild<DeviceListFailureView*>()->retryButton();
    QVERIFY(retry->isVisibleTo(&bar));
    QCOMPARE(retry->text(), DeviceListFailureView::tr("btn_text_reload_device_list"));

    retry->click();
    QTRY_COMPARE(bar.countText(), QStringLiteral("4"));
    QTRY_VERIFY(bar.tree()->getDeviceItem(kCloudCam));
    QVERIFY(!bar.isListFailureShown());
    QVERIFY(!shownText(failure));
    QVERIFY(bar.tree()->isVisibleTo(&bar));
    QTRY_COMPARE(card.getMask()->text(), addDevice);
}

QTEST_MAIN(TestRecordSidebarView)
#include "tst_recordsidebarview.moc"
