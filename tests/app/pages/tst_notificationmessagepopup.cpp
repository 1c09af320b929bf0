// The notification pop-up fed by device event notices from simcloud: the
// badge, the paging of the expanded list, picture routing and the slide-in.
#include "PageSession.h"
#include "BaseListWidget.h"
#include "BasicLabel.h"
#include "BasicPushButton.h"
#include "IconButton.h"
#include "NoticeEventItemWidget.h"
#include "NotificationMessagePopup.h"

#include <QGraphicsOpacityEffect>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

constexpr const char* kFrontDoor = "WDP0000001";
constexpr const char* kBatteryCam = "WDP0000022"; // low power

// Builds a notice that depends only on n, so a test can call notice(n) again to get the expected
// id or start time instead of keeping a copy. A higher n means a later start: notice(3) is "ev-3"
// at 08:00:03 and ends at 08:00:33. Distinct numbers give distinct ids, which the row lookups rely
// on.
AlarmEventInfo notice(int n)
{
    AlarmEventInfo info;
    info.deviceId = QString::fromLatin1(kFrontDoor);
    info.playType = 2;
    info.eventType = 100000;
    info.eventId = QStringLiteral("ev-%1").arg(n);
    info.start = QDateTime(QDate(2026, 3, 1), QTime(8, 0)).addSecs(n);
    info.duration = 30;
    info.end = info.start.addSecs(30);
    return info;
}

// A non-null picture that is deliberately not square. Its content is never compared; the tests
// only ask whether a row has a picture.
QPixmap redPicture()
{
    QPixmap picture(120, 90);
    picture.fill(Qt::red);
    return picture;
}

} // namespace

// Qt Test runs these slots in declaration order and calls init() and cleanup() around each one,
// and around each data row, so every case starts with a new, empty popup. The session is shared by
// the whole run.
class TestNotificationMessagePopup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void noticesFromTheCloudShowTheNewest_data();
    void noticesFromTheCloudShowTheNewest();
    void badgeCountsTheNotices_data();
    void badgeCountsTheNotices();
    void expandedListLoadsPagesAsItScrolls();
    void noticeWhileExpandedBecomesTheTopRow();
    void collapsingDropsRowsAndExpandingStartsAgain();
    void picturesReachOnlyTheShownEvent();
    void pictureIsWantedASecondAfterTheNotice();
    void viewButtonClearsAndAsksForTheMessagePage();
    void closeButtonDropsEverything();
    void slidesInFromTheRightAndFadesIn();

private:
    void addEvents(int count);
    void expand(bool on);

    PageSession m_session;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its child, so this pointer is valid only from init() to the matching
    // cleanup().
    NotificationMessagePopup* m_popup = nullptr;
};

void TestNotificationMessagePopup::initTestCase()
{
    QVERIFY(m_session.start());
    // The front door camera is the device named in all the locally built notices, so the run stops
    // here if the session does not know it.
    QVERIFY(DeviceManager::getInstance()->exist(kFrontDoor));
}

void TestNotificationMessagePopup::cleanupTestCase()
{
    m_window.reset();
    m_session.stop();
}

void TestNotificationMessagePopup::init()
{
    // As the main window holds it: a child with a fixed width, its height
    // capped, hidden until the first notice.
    m_window = std::make_unique<QWidget>();
    m_window->resize(1000, 700);
    // isVisible() on the popup is true only when its parent is shown as well, so the window has to
    // be on screen before the tests check it.
    m_window->show();
    m_popup = new NotificationMessagePopup(m_window.get());
    m_popup->setFixedWidth(418);
    // Gives 456. By the height rule checked further down, 110 per row plus 70, three rows (400)
    // fit and four (510) are capped.
    m_popup->setMaximumHeight(static_cast<int>((700 - 130) * 0.8));
    m_popup->hide();
}

void TestNotificationMessagePopup::cleanup()
{
    m_window.reset();
}

// Adds ev-1 first and ev-count last, so the highest number is the newest event and the one a
// collapsed popup shows. Everything runs without returning to the event loop.
void TestNotificationMessagePopup::addEvents(int count)
{
    for (int i = 1; i <= count; ++i)
        m_popup->addEventNotice(notice(i));
}

void TestNotificationMessagePopup::expand(bool on)
{
    // setChecked() changes the state but does not emit clicked(), so the slot is called directly
    // afterwards. Both are needed to match a real click, where the button is already toggled when
    // the slot runs.
    m_popup->expandButton()->setChecked(on);
    m_popup->onExpandBtnClicked(on);
}

void TestNotificationMessagePopup::noticesFromTheCloudShowTheNewest_data()
{
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<qint64>("duration");
    // The expected duration in seconds depends on the device: 30 for the ordinary camera, 15 for
    // the low power one.
    QTest::newRow("camera") << QString::fromLatin1(kFrontDoor) << qint64(30);
    QTest::newRow("low power") << QString::fromLatin1(kBatteryCam) << qint64(15);
}

void TestNotificationMessagePopup::noticesFromTheCloudShowTheNewest()
{
    QFETCH(QString, deviceId);
    QFETCH(qint64, duration);
    // addEventNotice() is overloaded, so qOverload picks the form that takes the SDK's own event
    // structure. With the popup as receiver, the connection ends when cleanup() deletes it, and
    // the next data row starts with a single connection.
    connect(SdkManager::getInstance(), &SdkManager::sendDeviceEventNotice, m_popup,
            qOverload<const QString&, const win::DeviceEventInfo&>(&NotificationMessagePopup::addEventNotice));
    QVERIFY(simcloud_fire_event(deviceId.toStdString(), 100001));
    // The notice comes through the session rather than by a direct call, so the check is retried
    // while the event loop runs.
    QTRY_COMPARE(m_popup->events().size(), 1);
    QVERIFY(m_popup->isVisible());
    const AlarmEventInfo& info = m_popup->events().first();
    QCOMPARE(info.deviceId, deviceId);
    QCOMPARE(info.playType, 2);
    QCOMPARE(info.eventType, 100001);
    QVERIFY(info.eventId.startsWith(QStringLiteral("live-") + deviceId));
    QVERIFY(info.start.isValid());
    QCOMPARE(info.duration, duration);
    QCOMPARE(info.start.secsTo(info.end), duration);
    NoticeEventItemWidget* single = m_popup->singleItem();
    QCOMPARE(single->alarmEventInfo().eventId, info.eventId);
    QCOMPARE(single->typeText(), SdkManager::getInstance()->getEventTypeName(deviceId, win::DeviceEventHuman));
    QVERIFY(!single->typeText().isEmpty());
    QCOMPARE(single->timeText(), info.start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));

    QVERIFY(simcloud_fire_event(deviceId.toStdString(), 100000));
    QTRY_COMPARE(m_popup->events().size(), 2);
    // The same row widget fetched before the second notice now holds the new event: the collapsed
    // card is refilled, not replaced.
    QCOMPARE(single->alarmEventInfo().eventType, 100000);
    QCOMPARE(m_popup->events().at(1).eventId, info.eventId);
}

void TestNotificationMessagePopup::badgeCountsTheNotices_data()
{
    QTest::addColumn<int>("notices");
    QTest::addColumn<bool>("badgeShown");
    QTest::addColumn<QString>("badgeText");
    QTest::addColumn<int>("badgeSide");
    QTest::addColumn<bool>("expandShown");
    QTest::newRow("one") << 1 << false << QString() << 20 << false;
    QTest::newRow("two") << 2 << true << "2" << 20 << true;
    QTest::newRow("ninety-nine") << 99 << true << "99" << 20 << true;
    // The count is written out up to 99. From 100 the text becomes "99+" and the badge grows from
    // 20 to 24 pixels to hold it.
    QTest::newRow("a hundred") << 100 << true << "99+" << 24 << true;
}

void TestNotificationMessagePopup::badgeCountsTheNotices()
{
    QFETCH(int, notices);
    QFETCH(bool, badgeShown);
    QFETCH(QString, badgeText);
    QFETCH(int, badgeSide);
    QFETCH(bool, expandShown);
    addEvents(notices);
    QVERIFY(m_popup->isVisible());
    // isHidden() reads the widget's own flag and ignores its parents, so this tests what the popup
    // decided for the badge itself.
    QCOMPARE(!m_popup->countBadge()->isHidden(), badgeShown);
    QCOMPARE(m_popup->countBadge()->text(), badgeText);
    QCOMPARE(m_popup->countBadge()->size(), QSize(badgeSide, badgeSide));
    QCOMPARE(!m_popup->expandButton()->isHidden(), expandShown);
    QCOMPARE(m_popup->singleItem()->alarmEventInfo().eventId, notice(notices).eventId);
    QVERIFY(m_popup->listWidget()->isHidden());
    // The collapsed height does not depend on how many notices are held; 1 and 100 both give 150.
    QCOMPARE(m_popup->height(), 150);
}

void TestNotificationMessagePopup::expandedListLoadsPagesAsItScrolls()
{
    addEvents(45);
    expand(true);
    BaseListWidget* list = m_popup->listWidget();
    QVERIFY(m_popup->singleItem()->isHidden());
    QVERIFY(!list->isHidden());
    // Expanding creates rows for the first page of 20 only, although 45 events are held.
    QCOMPARE(list->count(), 20);
    QCOMPARE(m_popup->loadedCount(), 20);
    // Capped by the window, the list scrolls.
    QCOMPARE(m_popup->height(), m_popup->maximumHeight());
    QScrollBar* bar = list->verticalScrollBar();
    // Each scroll to the end adds up to 20 rows: 20 to 40, then the last 5 to make 45. The third
    // pass shows that scrolling with nothing left adds no row.
    for (int expected : {40, 45, 45}) {
        // The range stays at 0 until the list is laid out, and setting the bar to 0 then would not
        // move it or load a page.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QCOMPARE(list->count(), expected);
        QCOMPARE(m_popup->loadedCount(), expected);
    }
    // Newest first, each row keyed by its event.
    for (int row = 0; row < list->count(); ++row) {
        auto* item = qobject_cast<NoticeEventItemWidget*>(list->itemWidget(list->item(row)));
        QVERIFY(item);
        // Row 0 is ev-45 and row 44 is ev-1, so pages join without a gap or a repeat.
        QCOMPARE(item->alarmEventInfo().eventId, notice(45 - row).eventId);
        QCOMPARE(list->item(row)->data(Qt::UserRole).toString(), notice(45 - row).eventId);
    }
}

void TestNotificationMessagePopup::noticeWhileExpandedBecomesTheTopRow()
{
    // Lifts the cap set in init(); otherwise the fourth row would stop the popup at 456 and hide
    // the growth to 510.
    m_popup->setMaximumHeight(QWIDGETSIZE_MAX);
    addEvents(3);
    expand(true);
    QCOMPARE(m_popup->height(), 3 * 110 + 70);
    m_popup->addEventNotice(notice(4));
    BaseListWidget* list = m_popup->listWidget();
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), notice(4).eventId);
    // A row inserted at the top counts as loaded, which keeps loadedCount() equal to the number of
    // rows.
    QCOMPARE(m_popup->loadedCount(), 4);
    QCOMPARE(m_popup->height(), 4 * 110 + 70);
    QCOMPARE(m_popup->countBadge()->text(), QStringLiteral("4"));
}

void TestNotificationMessagePopup::collapsingDropsRowsAndExpandingStartsAgain()
{
    addEvents(30);
    expand(true);
    QScrollBar* bar = m_popup->listWidget()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    // The second page holds only the remaining 10 events.
    QCOMPARE(m_popup->loadedCount(), 30);
    expand(false);
    QCOMPARE(m_popup->listWidget()->count(), 0);
    QCOMPARE(m_popup->loadedCount(), 0);
    QVERIFY(m_popup->listWidget()->isHidden());
    QVERIFY(!m_popup->singleItem()->isHidden());
    QCOMPARE(m_popup->singleItem()->alarmEventInfo().eventId, notice(30).eventId);
    QCOMPARE(m_popup->height(), 150);
    expand(true);
    // Back to one page, not the 30 rows loaded before: collapsing forgets how far the list had
    // been scrolled.
    QCOMPARE(m_popup->listWidget()->count(), 20);

    // Hidden by its owner while expanded, the next notice shows it collapsed.
    m_popup->hide();
    m_popup->addEventNotice(notice(31));
    // Nobody called expand(false); showing the popup again resets the button, the rows and the
    // loaded count together.
    QVERIFY(!m_popup->expandButton()->isChecked());
    QVERIFY(m_popup->listWidget()->isHidden());
    QCOMPARE(m_popup->listWidget()->count(), 0);
    QCOMPARE(m_popup->loadedCount(), 0);
    QCOMPARE(m_popup->singleItem()->alarmEventInfo().eventId, notice(31).eventId);
    QVERIFY(!m_popup->singleItem()->isHidden());
}

void TestNotificationMessagePopup::picturesReachOnlyTheShownEvent()
{
    addEvents(25);
    NoticeEventItemWidget* single = m_popup->singleItem();
    // Collapsed: an event without a row, then the one shown.
    m_popup->onImageDownFinished(notice(3).eventId, redPicture());
    QVERIFY(!single->hasPicture());
    m_popup->onImageDownFinished(notice(25).eventId, redPicture());
    QVERIFY(single->hasPicture());

    expand(true);
    auto row = [this](int n) {
        // Looks a row up by event id, the key stored in its item. The result is null while the
        // event has no row.
        return qobject_cast<NoticeEventItemWidget*>(m_popup->listWidget()->getItemWidget(notice(n).eventId));
    };
    // A row not loaded yet (event 3 is on the second page) gets nothing.
    QVERIFY(!row(3));
    m_popup->onImageDownFinished(notice(3).eventId, redPicture());
    m_popup->onImageDownFinished(notice(20).eventId, redPicture());
    // With 25 events the first page covers ev-25 down to ev-6, so ev-20 has a row. Its neighbour
    // ev-21 must stay without a picture.
    QVERIFY(row(20)->hasPicture());
    QVERIFY(!row(21)->hasPicture());
    // The picture is cut to the label's rounded square.
    m_popup->onImageDownFinished(notice(21).eventId, QPixmap());
    QVERIFY(!row(21)->hasPicture());
}

void TestNotificationMessagePopup::pictureIsWantedASecondAfterTheNotice()
{
    QSignalSpy wanted(m_popup->singleItem(), &NoticeEventItemWidget::sendPictureWanted);
    addEvents(1);
    // Arrives well within the second started by the first notice, so the row changes its event
    // while a request is pending.
    m_popup->addEventNotice(notice(2));
    QVERIFY(wanted.wait(3000));
    // The reused row asks once, for the event it holds when the second ends.
    QTest::qWait(100);
    QCOMPARE(wanted.count(), 1);
    QCOMPARE(wanted.first().at(0).toString(), QString::fromLatin1(kFrontDoor));
    QCOMPARE(wanted.first().at(1).toString(), notice(2).eventId);
    QCOMPARE(wanted.first().at(2).toDateTime(), notice(2).start);
}

void TestNotificationMessagePopup::viewButtonClearsAndAsksForTheMessagePage()
{
    QSignalSpy show(m_popup, &NotificationMessagePopup::sendShowAlarmEvent);
    addEvents(5);
    expand(true);
    auto* row = qobject_cast<NoticeEventItemWidget*>(m_popup->listWidget()->itemWidget(m_popup->listWidget()->item(2)));
    QVERIFY(row);
    // The row's own button: the row goes with the list while it emits.
    auto* button = row->findChild<BasicPushButton*>();
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // Exactly one signal, even though handling the click empties the list that holds the clicked
    // button. The row and button pointers are not used after this point.
    QCOMPARE(show.count(), 1);
    QVERIFY(m_popup->isHidden());
    QVERIFY(m_popup->events().isEmpty());
    QCOMPARE(m_popup->listWidget()->count(), 0);
    QVERIFY(!m_popup->expandButton()->isChecked());
    // Lets the event loop carry out deferred deletions, so a row destroyed wrongly would show up
    // here.
    QTest::qWait(20);
    // The next notice shows the collapsed card again.
    m_popup->addEventNotice(notice(6));
    QVERIFY(m_popup->isVisible());
    QVERIFY(!m_popup->singleItem()->isHidden());
    QVERIFY(m_popup->countBadge()->isHidden());
}

void TestNotificationMessagePopup::closeButtonDropsEverything()
{
    // More than 99, so the badge is at its larger size and the final check proves that closing
    // shrinks it back to 20.
    addEvents(120);
    expand(true);
    QTest::mouseClick(m_popup->closeButton(), Qt::LeftButton);
    QVERIFY(m_popup->isHidden());
    QVERIFY(m_popup->events().isEmpty());
    QCOMPARE(m_popup->loadedCount(), 0);
    QVERIFY(m_popup->expandButton()->isHidden());
    QVERIFY(m_popup->countBadge()->isHidden());
    QCOMPARE(m_popup->countBadge()->size(), QSize(20, 20));
}

void TestNotificationMessagePopup::slidesInFromTheRightAndFadesIn()
{
    auto opacity = [this] {
        return qobject_cast<QGraphicsOpacityEffect*>(m_popup->graphicsEffect())->opacity();
    };
    const QPoint target(1000 - 418 - 20, 100);
    m_popup->setPos(target);
    addEvents(1);
    // The slide starts with the left edge at the window's width, just out of sight, and already at
    // the target's height. The event loop has not run yet, so no timer step has moved it.
    QCOMPARE(m_popup->pos(), QPoint(1000, 100));
    QCOMPARE(opacity(), 0.1);
    QVERIFY(m_popup->isSliding());
    // The first step covers a quarter of the way; the card is still clear.
    m_popup->onOpacityTimeout();
    QCOMPARE(m_popup->x(), 890); // 1000 - 438 / 4, truncated
    QCOMPARE(opacity(), 0.0);
    // Hidden in mid-slide it stops; shown again it starts over.
    m_popup->hide();
    QVERIFY(!m_popup->isSliding());
    m_popup->show();
    QCOMPARE(m_popup->pos(), QPoint(1000, 100));
    QCOMPARE(opacity(), 0.1);
    int steps = 0;
    // Steps are driven by hand instead of waiting for the timer. The limit of 50 turns a slide
    // that never ends into a failure rather than a hang.
    while (m_popup->isSliding() && steps < 50) {
        m_popup->onOpacityTimeout();
        ++steps;
    }
    QVERIFY(steps < 50);
    // The last step lands exactly on the target, x 562, despite the truncation in the steps before
    // it.
    QCOMPARE(m_popup->pos(), target);
    QCOMPARE(opacity(), 1.0);
    // The expand button sits centred on the bottom edge.
    QCOMPARE(m_popup->expandButton()->geometry().bottom(), m_popup->height() - 1);
    // Gives 195 for a button 28 wide. With a single event the button is hidden, yet it is already
    // placed.
    QCOMPARE(m_popup->expandButton()->x(), (418 - 28) / 2);
}

QTEST_MAIN(TestNotificationMessagePopup)
#include "tst_notificationmessagepopup.moc"
