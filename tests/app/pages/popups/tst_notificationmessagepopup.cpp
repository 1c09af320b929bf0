// The notification pop-up fed by device event notices from simcloud: the
// badge, the paging of the expanded list, the event pictures and the slide-in.
#include "PageSession.h"
#include "../../media/JobTestSupport.h"
#include "AppLook.h"
#include "BaseListWidget.h"
#include "BasicLabel.h"
#include "BasicPushButton.h"
#include "IconButton.h"
#include "NoticeEventItemWidget.h"
#include "NotificationMessagePopup.h"
#include "PictureDownloadManager.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

constexpr const char* kFrontDoor = "WDP0000001";
constexpr const char* kBatteryCam = "WDP0000022"; // low power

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

constexpr const char* kAlarmPicture = "ZJ_DownOneCloudJpgFile";
// Below the rows of the expanded list, the band that the expand arrow sits in.
constexpr int kArrowBand = 18;

// Yesterday of `id`, scripted as the plain day (ScriptedDays.h) with eight
// motion events more in its long cloud clip; empty when simcloud refused.
std::string dayWithEvents(const std::string& id)
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    SimcloudDay script = scripted::plainDay(day);
    for (int i = 0; i < 8; ++i) {
        SimcloudDayEvent event;
        event.timeMs = scripted::at(day, "08:16:30") + i * 60000LL;
        script.events.push_back(event);
    }
    return simcloud_media_script_day(id, day, script) ? day : std::string();
}

// Cloud events of one demo device that have a snapshot, as notices.
QList<AlarmEventInfo> cloudNotices(int count)
{
    QList<AlarmEventInfo> found;
    for (const std::string& id : simcloud_device_ids()) {
        if (simcloud_device_state(id).owner != "u10000001")
            continue;
        for (const SimcloudMediaEvent& event : simcloud_media_cloud_events(id, dayWithEvents(id))) {
            if (event.type == 100002)
                continue;
            AlarmEventInfo info;
            info.deviceId = QString::fromStdString(id);
            info.playType = 2;
            info.eventType = event.type;
            info.eventId = QString::fromStdString(event.id);
            info.start = QDateTime::fromString(QString::fromStdString(event.time), "yyyy-MM-dd HH:mm:ss");
            info.duration = 30;
            info.end = info.start.addSecs(30);
            found.append(info);
            if (found.size() == count)
                return found;
        }
        found.clear();
    }
    return found;
}

// The cloud finds a snapshot by the device and the event's second.
int picturesAskedFor(const AlarmEventInfo& info)
{
    const std::string device = info.deviceId.toStdString();
    const std::string time = info.start.toString("yyyy-MM-dd HH:mm:ss").toStdString();
    int asked = 0;
    for (const SimcloudRequest& request : simcloud_requests(kAlarmPicture))
        asked += request.args.size() > 3 && request.args[1] == device && request.args[3] == time;
    return asked;
}

// Pixels of the label's text that do not lie wholly on its painted shape
// (outside it, or on its soft edge): the label is drawn twice on a
// transparent image, with and without its text.
int inkOutsideShape(BasicLabel* label)
{
    auto draw = [label] {
        QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage withText = draw();
    const QString text = label->text();
    label->setText(QString());
    const QImage shape = draw();
    label->setText(text);
    int outside = 0;
    for (int y = 0; y < shape.height(); ++y) {
        for (int x = 0; x < shape.width(); ++x) {
            const QRgb bare = shape.pixel(x, y);
            if (withText.pixel(x, y) != bare && qAlpha(bare) < 255)
                ++outside;
        }
    }
    return outside;
}

} // namespace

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
    void rowsShowTheirEventPicture();
    void aFailedPictureKeepsThePlaceholder_data();
    void aFailedPictureKeepsThePlaceholder();
    void rowsGoneBeforeTheirPictureWithdraw();
    void viewButtonClearsAndAsksForTheMessagePage();
    void closeButtonDropsEverything();
    void manyNoticesStayWithinTheBound();
    void rowsHoldSmallPicturesAndClosingGivesThemBack();
    void slidesInFromTheRightAndFadesIn();
    void expandArrowStaysClearOfTheRows_data();
    void expandArrowStaysClearOfTheRows();
    void typeNamesFitTheCard();

private:
    void addEvents(int count);
    void expand(bool on);
    QRect cardRect() const;
    QRect arrowRect() const;

    PageSession m_session;
    std::unique_ptr<QWidget> m_window;
    NotificationMessagePopup* m_popup = nullptr;
    // Each picture test takes events of its own: fetched sets stay cached.
    QList<AlarmEventInfo> m_cloud;
};

void TestNotificationMessagePopup::initTestCase()
{
    QVERIFY(m_session.start());
    QVERIFY(DeviceManager::getInstance()->exist(kFrontDoor));
    m_cloud = cloudNotices(9);
    QCOMPARE(m_cloud.size(), 9);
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
    m_window->show();
    m_popup = new NotificationMessagePopup(m_window.get());
    m_popup->setFixedWidth(418);
    m_popup->setMaximumHeight(static_cast<int>((700 - 130) * 0.8));
    m_popup->hide();
}

void TestNotificationMessagePopup::cleanup()
{
    m_window.reset();
}

void TestNotificationMessagePopup::addEvents(int count)
{
    for (int i = 1; i <= count; ++i)
        m_popup->addEventNotice(notice(i));
}

void TestNotificationMessagePopup::expand(bool on)
{
    m_popup->expandButton()->setChecked(on);
    m_popup->onExpandBtnClicked(on);
}

void TestNotificationMessagePopup::noticesFromTheCloudShowTheNewest_data()
{
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<qint64>("duration");
    QTest::newRow("camera") << QString::fromLatin1(kFrontDoor) << qint64(30);
    QTest::newRow("low power") << QString::fromLatin1(kBatteryCam) << qint64(15);
}

void TestNotificationMessagePopup::noticesFromTheCloudShowTheNewest()
{
    QFETCH(QString, deviceId);
    QFETCH(qint64, duration);
    connect(SdkManager::getInstance(), &SdkManager::sendDeviceEventNotice, m_popup,
            qOverload<const QString&, const win::DeviceEventInfo&>(&NotificationMessagePopup::addEventNotice));
    QVERIFY(simcloud_fire_event(deviceId.toStdString(), 100001));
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
    QCOMPARE(single->alarmEventInfo().eventType, 100000);
    QCOMPARE(m_popup->events().at(1).eventId, info.eventId);
}

void TestNotificationMessagePopup::badgeCountsTheNotices_data()
{
    QTest::addColumn<int>("notices");
    QTest::addColumn<bool>("badgeShown");
    QTest::addColumn<QString>("badgeText");
    QTest::addColumn<int>("badgeHeight");
    QTest::addColumn<bool>("expandShown");
    QTest::newRow("one") << 1 << false << QString() << 20 << false;
    QTest::newRow("two") << 2 << true << "2" << 20 << true;
    QTest::newRow("ninety-nine") << 99 << true << "99" << 20 << true;
    QTest::newRow("a hundred") << 100 << true << "99+" << 24 << true;
}

void TestNotificationMessagePopup::badgeCountsTheNotices()
{
    QFETCH(int, notices);
    QFETCH(bool, badgeShown);
    QFETCH(QString, badgeText);
    QFETCH(int, badgeHeight);
    QFETCH(bool, expandShown);
    addEvents(notices);
    QVERIFY(m_popup->isVisible());
    QCOMPARE(!m_popup->countBadge()->isHidden(), badgeShown);
    QCOMPARE(m_popup->countBadge()->text(), badgeText);
    BasicLabel* badge = m_popup->countBadge();
    QCOMPARE(badge->height(), badgeHeight);
    QVERIFY(badge->width() >= badgeHeight);
    // No sign of the count is cut by the badge's edge.
    QCOMPARE(inkOutsideShape(badge), 0);
    QCOMPARE(!m_popup->expandButton()->isHidden(), expandShown);
    QCOMPARE(m_popup->singleItem()->alarmEventInfo().eventId, notice(notices).eventId);
    QVERIFY(m_popup->listWidget()->isHidden());
    QCOMPARE(m_popup->height(), 150);
}

void TestNotificationMessagePopup::expandedListLoadsPagesAsItScrolls()
{
    addEvents(45);
    expand(true);
    BaseListWidget* list = m_popup->listWidget();
    QVERIFY(m_popup->singleItem()->isHidden());
    QVERIFY(!list->isHidden());
    QCOMPARE(list->count(), 20);
    QCOMPARE(m_popup->loadedCount(), 20);
    // Capped by the window, the list scrolls.
    QCOMPARE(m_popup->height(), m_popup->maximumHeight());
    QScrollBar* bar = list->verticalScrollBar();
    for (int expected : {40, 45, 45}) {
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QCOMPARE(list->count(), expected);
        QCOMPARE(m_popup->loadedCount(), expected);
    }
    // Newest first, each row keyed by its event.
    for (int row = 0; row < list->count(); ++row) {
        auto* item = qobject_cast<NoticeEventItemWidget*>(list->itemWidget(list->item(row)));
        QVERIFY(item);
        QCOMPARE(item->alarmEventInfo().eventId, notice(45 - row).eventId);
        QCOMPARE(list->item(row)->data(Qt::UserRole).toString(), notice(45 - row).eventId);
    }
}

void TestNotificationMessagePopup::noticeWhileExpandedBecomesTheTopRow()
{
    m_popup->setMaximumHeight(QWIDGETSIZE_MAX);
    addEvents(3);
    expand(true);
    QCOMPARE(m_popup->height(), 3 * 110 + 70 + kArrowBand);
    m_popup->addEventNotice(notice(4));
    BaseListWidget* list = m_popup->listWidget();
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), notice(4).eventId);
    QCOMPARE(m_popup->loadedCount(), 4);
    QCOMPARE(m_popup->height(), 4 * 110 + 70 + kArrowBand);
    QCOMPARE(m_popup->countBadge()->text(), QStringLiteral("4"));
}

void TestNotificationMessagePopup::collapsingDropsRowsAndExpandingStartsAgain()
{
    addEvents(30);
    expand(true);
    QScrollBar* bar = m_popup->listWidget()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QCOMPARE(m_popup->loadedCount(), 30);
    expand(false);
    QCOMPARE(m_popup->listWidget()->count(), 0);
    QCOMPARE(m_popup->loadedCount(), 0);
    QVERIFY(m_popup->listWidget()->isHidden());
    QVERIFY(!m_popup->singleItem()->isHidden());
    QCOMPARE(m_popup->singleItem()->alarmEventInfo().eventId, notice(30).eventId);
    QCOMPARE(m_popup->height(), 150);
    expand(true);
    QCOMPARE(m_popup->listWidget()->count(), 20);

    // Hidden by its owner while expanded, the next notice shows it collapsed.
    m_popup->hide();
    m_popup->addEventNotice(notice(31));
    QVERIFY(!m_popup->expandButton()->isChecked());
    QVERIFY(m_popup->listWidget()->isHidden());
    QCOMPARE(m_popup->listWidget()->count(), 0);
    QCOMPARE(m_popup->loadedCount(), 0);
    QCOMPARE(m_popup->singleItem()->alarmEventInfo().eventId, notice(31).eventId);
    QVERIFY(!m_popup->singleItem()->isHidden());
}

void TestNotificationMessagePopup::rowsShowTheirEventPicture()
{
    NoticeEventItemWidget* single = m_popup->singleItem();
    m_popup->addEventNotice(m_cloud.at(0));
    QVERIFY(!single->hasPicture());
    QTRY_VERIFY_WITH_TIMEOUT(single->hasPicture(), 10000);
    QCOMPARE(picturesAskedFor(m_cloud.at(0)), 1);

    // Expanded, each row shows its own event's picture; the one fetched
    // already comes from the cache.
    m_popup->addEventNotice(m_cloud.at(1));
    m_popup->addEventNotice(m_cloud.at(2));
    expand(true);
    for (int n : {0, 1, 2}) {
        auto* row = qobject_cast<NoticeEventItemWidget*>(m_popup->listWidget()->getItemWidget(m_cloud.at(n).eventId));
        QVERIFY(row);
        QTRY_VERIFY_WITH_TIMEOUT(row->hasPicture(), 10000);
    }
    QCOMPARE(picturesAskedFor(m_cloud.at(0)), 1);
}

void TestNotificationMessagePopup::aFailedPictureKeepsThePlaceholder_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("refused") << true;
    QTest::newRow("no such event") << false;
}

void TestNotificationMessagePopup::aFailedPictureKeepsThePlaceholder()
{
    QFETCH(bool, refused);
    QSignalSpy failed(PictureDownloadManager::getInstance(), &PictureDownloadManager::sendDownFailed);
    if (refused)
        simcloud_fail_next(kAlarmPicture, -1);
    m_popup->addEventNotice(refused ? m_cloud.at(3) : notice(1));
    QVERIFY(failed.wait(10000));
    QVERIFY(jobtest::drainGui());
    QVERIFY(!m_popup->singleItem()->hasPicture());
}

void TestNotificationMessagePopup::rowsGoneBeforeTheirPictureWithdraw()
{
    // Answers held back while the rows go.
    simcloud_delay_next(kAlarmPicture, 1500, 3);
    m_popup->addEventNotice(m_cloud.at(4));
    m_popup->addEventNotice(m_cloud.at(5));
    expand(true);
    // The hidden single item and the row of event 5 ask for it, the row of
    // event 4 alone for its own.
    QTRY_COMPARE_WITH_TIMEOUT(picturesAskedFor(m_cloud.at(4)), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(picturesAskedFor(m_cloud.at(5)), 1, 5000);
    const size_t cancels = simcloud_requests("ZJ_CancleDownCloudJpgFile").size();
    PictureDownloadManager* manager = PictureDownloadManager::getInstance();
    expand(false);
    QTRY_COMPARE(manager->getPictureInfo(m_cloud.at(4).eventId), nullptr);
    QCOMPARE(simcloud_requests("ZJ_CancleDownCloudJpgFile").size(), cancels + 1);
    // The single item's claim on event 5 outlives the row that shared it.
    QVERIFY(manager->getPictureInfo(m_cloud.at(5).eventId));
    QCOMPARE(picturesAskedFor(m_cloud.at(5)), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_popup->singleItem()->hasPicture(), 10000);

    // The whole pop-up goes while a picture is on the way.
    const int asked = picturesAskedFor(m_cloud.at(3));
    m_popup->addEventNotice(m_cloud.at(3));
    QTRY_VERIFY_WITH_TIMEOUT(picturesAskedFor(m_cloud.at(3)) > asked, 5000);
    m_window.reset();
    // Deliberately long enough for the picture to land after the pop-up.
    QTest::qWait(1700);
    QVERIFY(jobtest::drainGui());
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
    QCOMPARE(show.count(), 1);
    QVERIFY(m_popup->isHidden());
    QVERIFY(m_popup->events().isEmpty());
    QCOMPARE(m_popup->listWidget()->count(), 0);
    QVERIFY(!m_popup->expandButton()->isChecked());
    // The clicked row is deleted later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The next notice shows the collapsed card again.
    m_popup->addEventNotice(notice(6));
    QVERIFY(m_popup->isVisible());
    QVERIFY(!m_popup->singleItem()->isHidden());
    QVERIFY(m_popup->countBadge()->isHidden());
}

void TestNotificationMessagePopup::closeButtonDropsEverything()
{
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

void TestNotificationMessagePopup::manyNoticesStayWithinTheBound()
{
    // Expanded from the first notice on, every notice gets its row.
    const int kept = NotificationMessagePopup::kKeptNotices;
    addEvents(1);
    expand(true);
    for (int n = 2; n <= kept + 30; ++n)
        m_popup->addEventNotice(notice(n));
    QCOMPARE(m_popup->events().size(), kept);
    QCOMPARE(m_popup->events().first().eventId, notice(kept + 30).eventId);
    QCOMPARE(m_popup->events().last().eventId, notice(31).eventId);
    BaseListWidget* list = m_popup->listWidget();
    QCOMPARE(list->count(), kept);
    QCOMPARE(m_popup->loadedCount(), kept);
    QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), notice(kept + 30).eventId);
    QCOMPARE(list->item(kept - 1)->data(Qt::UserRole).toString(), notice(31).eventId);
    QCOMPARE(m_popup->countBadge()->text(), QStringLiteral("99+"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The rows that dropped out are gone, not hidden.
    QCOMPARE(m_popup->findChildren<NoticeEventItemWidget*>().size(), kept + 1);

    // Collapsed, the notices stay bounded too.
    expand(false);
    m_popup->addEventNotice(notice(kept + 31));
    QCOMPARE(m_popup->events().size(), kept);
    QCOMPARE(m_popup->events().last().eventId, notice(32).eventId);
}

void TestNotificationMessagePopup::rowsHoldSmallPicturesAndClosingGivesThemBack()
{
    PictureDownloadManager* manager = PictureDownloadManager::getInstance();
    const int decoded = manager->decodedSetCount();
    for (int n : {6, 7, 8})
        m_popup->addEventNotice(m_cloud.at(n));
    expand(true);
    for (int n : {6, 7, 8}) {
        auto* row = qobject_cast<NoticeEventItemWidget*>(m_popup->listWidget()->getItemWidget(m_cloud.at(n).eventId));
        QVERIFY(row);
        QTRY_VERIFY_WITH_TIMEOUT(row->hasPicture(), 10000);
        QVERIFY(manager->getPictureInfo(m_cloud.at(n).eventId));
    }
    // The rows read the small pictures: no full picture was decoded for them.
    QCOMPARE(manager->decodedSetCount(), decoded);

    QTest::mouseClick(m_popup->closeButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_popup->findChildren<NoticeEventItemWidget*>().size(), 1);
    for (int n : {6, 7, 8})
        QCOMPARE(manager->getPictureInfo(m_cloud.at(n).eventId), nullptr);
}

void TestNotificationMessagePopup::slidesInFromTheRightAndFadesIn()
{
    auto opacity = [this] { return qobject_cast<QGraphicsOpacityEffect*>(m_popup->graphicsEffect())->opacity(); };
    const QPoint target(1000 - 418 - 20, 100);
    m_popup->setPos(target);
    addEvents(1);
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
    while (m_popup->isSliding() && steps < 50) {
        m_popup->onOpacityTimeout();
        ++steps;
    }
    QVERIFY(steps < 50);
    QCOMPARE(m_popup->pos(), target);
    QCOMPARE(opacity(), 1.0);
    // The expand button is centred, its arrow wholly inside the card.
    QCOMPARE(m_popup->expandButton()->x(), (418 - 28) / 2);
    QVERIFY(cardRect().contains(arrowRect()));
}

QRect TestNotificationMessagePopup::cardRect() const
{
    // The card ends 12 px above the pop-up's lower edge.
    return QRect(0, 0, m_popup->width(), m_popup->height() - 12);
}

QRect TestNotificationMessagePopup::arrowRect() const
{
    QRect arrow(0, 0, 16, 16);
    arrow.moveCenter(m_popup->expandButton()->geometry().center());
    return arrow;
}

void TestNotificationMessagePopup::expandArrowStaysClearOfTheRows_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("three, the list fits") << 3;
    QTest::newRow("forty-five, the list scrolls") << 45;
}

void TestNotificationMessagePopup::expandArrowStaysClearOfTheRows()
{
    QFETCH(int, count);
    addEvents(count);
    QVERIFY(!m_popup->expandButton()->isHidden());
    QVERIFY(cardRect().contains(arrowRect()));
    expand(true);
    QVERIFY(cardRect().contains(arrowRect()));
    BaseListWidget* list = m_popup->listWidget();
    QScrollBar* bar = list->verticalScrollBar();
    QTRY_VERIFY(list->count() > 0);
    // A list that fits needs no scrolling: the band comes on top of its rows.
    if (count < 20)
        QTRY_COMPARE(bar->maximum(), 0);
    // Every page loaded and the list at its end.
    for (int page = 0; page < 4; ++page) {
        bar->setValue(bar->maximum());
        QApplication::processEvents();
    }
    QCOMPARE(list->count(), count);
    QTRY_COMPARE(bar->value(), bar->maximum());
    // Scrolled to its end, the last row and its time stand clear of the arrow.
    auto* last = qobject_cast<NoticeEventItemWidget*>(list->itemWidget(list->item(list->count() - 1)));
    QVERIFY(last);
    QVERIFY(last->isVisible());
    for (QLabel* label : last->findChildren<QLabel*>()) {
        if (label->text() != last->timeText())
            continue;
        const QRect time(label->mapTo(m_popup, QPoint(0, 0)), label->size());
        QVERIFY2(!time.intersects(arrowRect()), "the arrow covers the last row's time");
    }
    const QRect lastRow(last->mapTo(m_popup, QPoint(0, 0)), last->size());
    QVERIFY(lastRow.bottom() < arrowRect().top());
}

// Every event type name of the demo devices shows whole in the fixed card, or
// cut with "…" within its label ("Number plate recognition" was cut mid-glyph).
void TestNotificationMessagePopup::typeNamesFitTheCard()
{
    m_popup->show();
    QStringList seen;
    for (const std::string& id : simcloud_device_ids()) {
        if (simcloud_device_state(id).owner != "u10000001")
            continue;
        for (int type : {100000, 100001, 100002, 100009, 100016, 100020, 200002, 100100, 103401, 103700}) {
            AlarmEventInfo info = notice(type);
            info.deviceId = QString::fromStdString(id);
            info.eventType = type;
            m_popup->addEventNotice(info);
            NoticeEventItemWidget* row = m_popup->singleItem();
            const QString name = row->typeText();
            if (name.isEmpty() || seen.contains(name))
                continue;
            seen.append(name);
            QLabel* label = nullptr;
            for (QLabel* candidate : row->findChildren<QLabel*>())
                if (!candidate->text().isEmpty()
                    && (name.startsWith(candidate->text().chopped(1)) || candidate->text() == name))
                    label = candidate;
            QVERIFY2(label, qPrintable(name));
            QVERIFY2(row->geometry().right() <= m_popup->width(), qPrintable(name));
            const QFontMetrics metrics(label->font());
            QVERIFY2(AppLook::textWidth(metrics, label->text()) <= label->contentsRect().width(),
                     qPrintable(label->text()));
            QVERIFY2(label->geometry().right() < row->width() - 90, qPrintable(name));
            if (label->text() != name) {
                QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
            }
        }
    }
    QVERIFY2(seen.contains(QStringLiteral("Number plate recognition")), qPrintable(seen.join(", ")));
}

QTEST_MAIN(TestNotificationMessagePopup)
#include "tst_notificationmessagepopup.moc"
