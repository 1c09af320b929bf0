// The message page on the demo account: loading a day while the answers come
// in spread out, filtering, the side bar, the event list's paging, deleting
// events, and the page in the main window.
#include "PageSession.h"
#include "../../shell/ShellTest.h"

#include "AlarmDeviceEventItemWidget.h"
#include "AlarmDeviceEventListWidget.h"
#include "AlarmEventDetailDialog.h"
#include "AlarmEventManager.h"
#include "AlarmSidebarView.h"
#include "AlarmWindow.h"
#include "AppLook.h"
#include "Application.h"
#include "DeviceSearchList.h"
#include "Clock.h"
#include "DateTimeLineEditFrame.h"
#include "BasicPushButton.h"
#include "DeviceInfo.h"
#include "DeviceListFailureView.h"
#include "DeviceManager.h"
#include "DeviceTreeWidget.h"
#include "FailureRetryView.h"
#include "IconButton.h"
#include "ImageShowDialog.h"
#include "PictureDownloadManager.h"
#include "LineEditFrame.h"
#include "MainWindow.h"
#include "NotificationMessagePopup.h"
#include "RecordPlayVideoManager.h"
#include "ScriptedDays.h"
#include "SearchLineEdit.h"
#include "SpinLineEdit.h"
#include "TitleButton.h"
#include "TreeAlarmDeviceItemWidget.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

namespace {

// A day with no clock change anywhere: the page's "today" in these tests.
const QDate kDay(2026, 3, 10);
constexpr int kFirstEvents = 25;  // the first device's events
constexpr int kSecondEvents = 20; // the second's; the other devices have none
// The polling's intervals where a test does not look at its timing: it still
// stops after five polls that found nothing new, a second after the last
// answer instead of five.
constexpr int kQuickAfterLoadMs = 100;
constexpr int kQuickBetweenPollsMs = 200;

class ProbePage : public BaseContentWindow
{
};

std::string dayText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

// `count` events from `first` on, a minute apart, motion and human in turn,
// in a cloud recording from a minute before the first to a minute after the
// last (their detail dialogs can play).
SimcloudDay eventsDay(const QDate& date, const char* first, int count)
{
    SimcloudDay day;
    const long long start = scripted::at(dayText(date), first);
    for (int i = 0; i < count; ++i) {
        SimcloudDayEvent event;
        event.type = i % 2 == 0 ? 100000 : 100001;
        event.timeMs = start + i * 60000LL;
        day.events.push_back(event);
    }
    if (count > 0)
        day.cloud = {{start - 60000, start + count * 60000LL}};
    return day;
}

QStringList deviceIds()
{
    QStringList ids;
    for (DeviceInfo* device : DeviceManager::getInstance()->getDeviceInfoList())
        ids << device->getDeviceId();
    return ids;
}

int listRequests()
{
    return int(simcloud_requests("ZJ_GetCloudEventList").size());
}

AlarmEventInfo* record(const QString& id, const QString& deviceId, int type, const QString& faceId,
                       const QDateTime& start)
{
    auto* info = new AlarmEventInfo;
    info->eventId = id;
    info->deviceId = deviceId;
    info->eventType = type;
    info->aiId = faceId;
    info->start = start;
    info->end = start.addSecs(30);
    return info;
}

// The row's label whose tip is `tip` (the whole text of a label that may be
// cut), or null.
QLabel* labelWithTip(QWidget& row, const QString& tip)
{
    QLabel* label = nullptr;
    for (QLabel* candidate : row.findChildren<QLabel*>())
        if (candidate->toolTip() == tip)
            label = candidate;
    return label;
}

// Whether the label's text, wrapped at its width, fits its height: no line
// of it is cut off.
bool textFits(const QLabel* label)
{
    const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000),
                                                           Qt::TextWordWrap | Qt::AlignCenter, label->text());
    // A line's spacing may exceed the label's own line height by a pixel.
    return needed.height() <= label->height() + 2 && needed.width() <= label->width();
}

// Shows `info` in `row` at `width`, as the list lays a row out.
bool showRow(AlarmDeviceEventItemWidget& row, const AlarmEventInfo& info, int width)
{
    row.setEventInfo(&info);
    row.resize(width, 60);
    row.show();
    return QTest::qWaitForWindowExposed(&row);
}

} // namespace

class tst_AlarmWindow : public QObject
{
    Q_OBJECT

private slots:
    void deviceIdFitsItsColumn_data();
    void deviceIdFitsItsColumn();
    void faceIdFitsItsColumn_data();
    void faceIdFitsItsColumn();
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void spreadAnswersAllShowAndPollingStops();
    void searchAndSideBarRefilterWithoutRequests();
    void resetReturnsToTodayAndReloads();
    void dateMaximumFollowsTheClock();
    void listTable_data();
    void listTable();
    void newestFirstAndExactFaceFilter();
    void rowsTakeTheNextPagesEvents();
    void hoveredTextsSelectableAsTheirEvent();
    void sideBarSearch_data();
    void sideBarSearch();
    void deletion_data();
    void deletion();
    void pollUnderTheConfirmDialog();
    void detailDialogOutlivesItsRowAndGoesWithThePage();
    void leaveReenterAndDropWhileAnswersFly();
    void detailDialogWhileAnswersFly();
    void titleButtonAndViewFromThePopup();
    void filterBarFits_data();
    void filterBarFits();
    void aRefusedDeviceListSaysSoAndFillsWhenRead();
    void anUnreadDaySaysSoAndIsReadAgain();
    void lateAnswersFillTheList();
    void retryReadsThePickersDayWithItsTypes_data();
    void retryReadsThePickersDayWithItsTypes();
    void deviceNameKeepsItsStart_data();
    void deviceNameKeepsItsStart();

private:
    void makePage();
    // Enters the page and waits until every event of the day is listed and
    // the polling has ended.
    void loadToday();
    QList<AlarmDeviceEventItemWidget*> rows() const { return m_page->eventList()->rows(); }

    PageSession m_session;
    std::unique_ptr<AlarmWindow> m_page;
    QStringList m_devices;
};

void tst_AlarmWindow::initTestCase()
{
    QVERIFY(m_session.start());
    Clock::startAt(QDateTime(kDay, QTime(12, 0)));
    m_devices = deviceIds();
    QVERIFY(m_devices.size() >= 3);
    for (const QDate& date : {kDay, kDay.addDays(-1)}) {
        for (int i = 0; i < m_devices.size(); ++i) {
            SimcloudDay day;
            if (i == 0)
                day = eventsDay(date, "09:00:00", kFirstEvents);
            else if (i == 1)
                day = eventsDay(date, "10:00:30", kSecondEvents);
            QVERIFY(simcloud_media_script_day(m_devices.at(i).toStdString(), dayText(date), day));
        }
    }
    makePage();
}

void tst_AlarmWindow::makePage()
{
    m_page = std::make_unique<AlarmWindow>();
    m_page->resize(1600, 900);
    m_page->show();
}

// The filter bar's widgets at the page's width in a main window on a
// 1366 px screen and below: none overlaps another or leaves the bar, and
// the date field keeps its calendar arrow in view. At its widest the bar
// needs about 1,200 px beside the side bar, and the search button hid the
// arrow.
void tst_AlarmWindow::filterBarFits_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("1600") << 1600;
    QTest::newRow("1366") << 1366;
    // The main window's least width on a 2560 px screen at a scale of 2.
    QTest::newRow("1280") << 1280;
}

void tst_AlarmWindow::filterBarFits()
{
    QFETCH(int, width);
    m_page->resize(width, 768);
    QCoreApplication::processEvents();
    // The page takes the width: its least width is no more than that.
    QCOMPARE(m_page->width(), width);
    QWidget* bar = m_page->searchButton()->parentWidget();
    QList<QWidget*> widgets;
    for (QWidget* child : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The gaps are blank widgets one pixel tall.
        if (child->isVisible() && child->height() > 1)
            widgets.append(child);
    }
    QVERIFY(widgets.size() >= 9);
    for (int i = 0; i < widgets.size(); ++i) {
        const QRect a = widgets.at(i)->geometry();
        QVERIFY2(bar->rect().contains(a), widgets.at(i)->metaObject()->className());
        for (int j = i + 1; j < widgets.size(); ++j) {
            QVERIFY2(!a.intersects(widgets.at(j)->geometry()),
                     qPrintable(QStringLiteral("%1 and %2")
                                    .arg(QLatin1String(widgets.at(i)->metaObject()->className()),
                                         QLatin1String(widgets.at(j)->metaObject()->className()))));
        }
        if (auto* label = qobject_cast<QLabel*>(widgets.at(i)))
            QVERIFY(label->width() >= QFontMetrics(label->font()).horizontalAdvance(label->text()));
    }
    for (QWidget* field : {static_cast<QWidget*>(m_page->faceIdEdit()), static_cast<QWidget*>(m_page->typeBox()),
                           static_cast<QWidget*>(m_page->dateEdit())})
        QVERIFY(field->width() >= 130);
    QVERIFY(m_page->dateEdit()->width() >= 140);
    // Clear of the frame's right edge.
    QVERIFY(m_page->deleteButton()->geometry().right() + 12 <= bar->width());
    // The search button starts right of the date field's arrow, with a gap.
    QVERIFY(m_page->dateEdit()->geometry().right() + 12 <= m_page->searchButton()->geometry().left());
    m_page->resize(1600, 900);
}

// The account's list refused at sign-in: the side bar says that it could
// not be loaded, with Retry, where the tree and its all-devices box would
// stand, and the list counts nothing ("A total of 0 item" would say the
// account's cameras had no event). Retry reads the list while the page is
// shown, and the page fills as on entering after a sign-in.
void tst_AlarmWindow::aRefusedDeviceListSaysSoAndFillsWhenRead()
{
    m_page.reset();
    DeviceManager::clear();
    QVERIFY(ModelSession::drain());
    auto restore = qScopeGuard([] { simcloud_reset(); });
    // Refused until the cloud is mended below: the automatic retries change
    // nothing meanwhile.
    simcloud_fail_next("ZJ_GetGroupInfoList", -1, 100);
    QVERIFY(DeviceManager::getInstance()->isListFailed());
    makePage();
    m_page->onEnter();
    AlarmSidebarView* bar = m_page->sidebar();
    const QString failure = DeviceListFailureView::tr("text_device_list_failed");
    auto shownLabel = [bar](const QString& text) {
        for (auto* label : bar->findChildren<QLabel*>())
            if (label->text() == text && label->isVisibleTo(bar))
                return true;
        return false;
    };
    QVERIFY(bar->isListFailureShown());
    QVERIFY(shownLabel(failure));
    QVERIFY(!bar->deviceTree()->isVisibleTo(bar));
    QVERIFY(!bar->allCheckButton()->isVisibleTo(bar));
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->isPolling(), 15000);
    QCOMPARE(m_page->eventList()->totalLabel()->text(), QString());
    BasicPushButton* retry = bar->findChild<DeviceListFailureView*>()->retryButton();
    QVERIFY(retry->isVisibleTo(bar));

    simcloud_reset();
    retry->click();
    QTRY_VERIFY(!bar->isListFailureShown());
    QVERIFY(!shownLabel(failure));
    QVERIFY(bar->deviceTree()->isVisibleTo(bar));
    QVERIFY(bar->allCheckButton()->isVisibleTo(bar));
    QTRY_COMPARE(bar->getCheckedDevice().size(), m_devices.size());
    // The day's events of every device (less those an earlier test deleted).
    QTRY_VERIFY_WITH_TIMEOUT(m_page->eventList()->shownCount() > 0, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->isPolling(), 15000);
    const int listed = int(AlarmEventManager::getInstance()->getEventIdList(m_devices).size());
    QVERIFY(listed > kFirstEvents);
    QCOMPARE(m_page->eventList()->shownCount(), listed);
    QCOMPARE(m_page->eventList()->totalLabel()->text(),
             AlarmDeviceEventListWidget::tr("pagination_total_item").arg(listed));
}

// The day's events could not be read: the list says so in place of its rows,
// with Retry, and counts nothing, rather than "A total of 0 item". Search
// reads such a day again, and a day read for only some devices says how many
// are missing, above the rows of the others, until Retry reads them.
void tst_AlarmWindow::anUnreadDaySaysSoAndIsReadAgain()
{
    auto restore = qScopeGuard([] { simcloud_reset(); });
    AlarmDeviceEventListWidget* list = m_page->eventList();
    FailureRetryView* failure = list->failureView();
    const QString total = AlarmDeviceEventListWidget::tr("pagination_total_item");
    simcloud_fail_next("ZJ_GetCloudEventList", -5, m_devices.size());
    loadToday();
    QVERIFY(failure->isVisibleTo(m_page.get()));
    QCOMPARE(failure->text(), AlarmDeviceEventListWidget::tr("text_event_list_failed"));
    const auto* line = failure->findChild<QLabel*>();
    QTRY_VERIFY(textFits(line));
    QVERIFY(!list->listWidget()->isVisibleTo(m_page.get()));
    QCOMPARE(list->totalLabel()->text(), QString());
    QCOMPARE(list->shownCount(), 0);

    // The cloud answers again: Search on the same day reads it afresh (every
    // event of the day, less those an earlier test deleted).
    AlarmEventManager* store = AlarmEventManager::getInstance();
    int asked = listRequests();
    m_page->searchButton()->click();
    QCOMPARE(listRequests(), asked + m_devices.size());
    QTRY_VERIFY_WITH_TIMEOUT(list->shownCount() > kFirstEvents, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->isPolling(), 15000);
    const int whole = int(store->getEventIdList(m_devices).size());
    QCOMPARE(list->shownCount(), whole);
    QVERIFY(!failure->isVisibleTo(m_page.get()));
    QVERIFY(list->listWidget()->isVisibleTo(m_page.get()));
    QCOMPARE(list->totalLabel()->text(), total.arg(whole));

    // Only the first device refused.
    simcloud_fail_next("ZJ_GetCloudEventList", -5);
    m_page->resetButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(failure->isVisibleTo(m_page.get()), 15000);
    QCOMPARE(failure->text(),
             AlarmDeviceEventListWidget::tr("text_event_list_failed_some").arg(1).arg(m_devices.size()));
    QTRY_VERIFY_WITH_TIMEOUT(list->shownCount() > 0, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->isPolling(), 15000);
    QVERIFY(store->getEventIdList({m_devices.first()}).isEmpty());
    const int others = int(store->getEventIdList(m_devices.mid(1)).size());
    QVERIFY(others < whole);
    QCOMPARE(list->shownCount(), others);
    QVERIFY(list->listWidget()->isVisibleTo(m_page.get()));
    QCOMPARE(list->totalLabel()->text(), total.arg(others));
    QTRY_VERIFY(textFits(line));
    // With no device checked, nothing shown is missing.
    m_page->sidebar()->onAllCheckBoxClicked(false);
    QTRY_VERIFY(!failure->isVisibleTo(m_page.get()));
    m_page->sidebar()->onAllCheckBoxClicked(true);
    QTRY_VERIFY(failure->isVisibleTo(m_page.get()));

    asked = listRequests();
    failure->retryButton()->click();
    QCOMPARE(listRequests(), asked + 1);
    QTRY_COMPARE_WITH_TIMEOUT(list->shownCount(), whole, 15000);
    QVERIFY(!failure->isVisibleTo(m_page.get()));
    QCOMPARE(list->totalLabel()->text(), total.arg(whole));
}

// Answers later than the polls that find nothing new: the page follows the
// reads until each has answered or failed, says meanwhile that the day is
// loading rather than counting, and fills the list when they come. A read
// that never answers fails when its answer time is up.
void tst_AlarmWindow::lateAnswersFillTheList()
{
    auto restore = qScopeGuard([] {
        simcloud_reset();
        AlarmEventManager::setAnswerTimeout();
    });
    AlarmEventManager::setAnswerTimeout(5000);
    AlarmDeviceEventListWidget* list = m_page->eventList();
    const QString loading = AlarmDeviceEventListWidget::tr("text_event_list_loading");
    // The first device's list never comes; the others' come 2 s late, twice
    // as long as five polls of the test's intervals.
    simcloud_drop_next("ZJ_GetCloudEventList");
    simcloud_delay_next("ZJ_GetCloudEventList", 2000, m_devices.size() - 1);
    m_page->onEnter();
    QCOMPARE(list->totalLabel()->text(), loading);
    QTest::qWait(1500);
    QVERIFY(m_page->isPolling());
    QCOMPARE(list->totalLabel()->text(), loading);
    QCOMPARE(list->shownCount(), 0);

    // The second device's events, while the first is still awaited.
    QTRY_VERIFY_WITH_TIMEOUT(list->shownCount() > 0, 5000);
    AlarmEventManager* store = AlarmEventManager::getInstance();
    QVERIFY(!list->failureView()->isVisibleTo(m_page.get()));
    QCOMPARE(list->totalLabel()->text(), loading);
    QVERIFY(m_page->isPolling());

    // Its time is up: it failed, and the others are counted.
    QTRY_VERIFY_WITH_TIMEOUT(list->failureView()->isVisibleTo(m_page.get()), 5000);
    QCOMPARE(store->failedDevices(), QStringList {m_devices.first()});
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->isPolling(), 5000);
    const int others = int(store->getEventIdList(m_devices.mid(1)).size());
    QVERIFY(others > 0);
    QCOMPARE(list->shownCount(), others);
    QCOMPARE(list->totalLabel()->text(), AlarmDeviceEventListWidget::tr("pagination_total_item").arg(others));
}

// Open during an outage (no event list, no event type), the cloud back, then
// Retry: the day the date picker shows is read, also when it was changed
// without Search; while its answers are on their way the list says it is
// loading, not "A total of 0 item"; the type filter offers the types again
// and the rows name them.
void tst_AlarmWindow::retryReadsThePickersDayWithItsTypes_data()
{
    QTest::addColumn<int>("daysBack"); // the picker's day, set without Search
    QTest::newRow("the day read") << 0;
    QTest::newRow("another day picked") << 1;
}

void tst_AlarmWindow::retryReadsThePickersDayWithItsTypes()
{
    QFETCH(int, daysBack);
    auto restore = qScopeGuard([] { simcloud_reset(); });
    AlarmDeviceEventListWidget* list = m_page->eventList();
    FailureRetryView* failure = list->failureView();
    simcloud_fail_next("ZJ_GetCloudEventList", -5, m_devices.size());
    simcloud_fail_next("ZJ_GetAlgorithmEvents", -5, 1000);
    loadToday();
    QVERIFY(failure->isVisibleTo(m_page.get()));
    QCOMPARE(m_page->typeBox()->count(), 1);
    const QDate picked = kDay.addDays(-daysBack);
    m_page->dateEdit()->setDateTime(QDateTime(picked, QTime(8, 0)));

    simcloud_reset();
    simcloud_delay_next("ZJ_GetCloudEventList", 500, m_devices.size());
    failure->retryButton()->click();
    QCOMPARE(list->totalLabel()->text(), AlarmDeviceEventListWidget::tr("text_event_list_loading"));
    QCOMPARE(int(simcloud_requests("ZJ_GetCloudEventList").size()), m_devices.size());
    // Its arguments: the request's number, the device and the day.
    for (const SimcloudRequest& request : simcloud_requests("ZJ_GetCloudEventList"))
        QCOMPARE(request.args.at(2), dayText(picked));
    QCOMPARE(m_page->currentDate(), picked);
    QVERIFY(m_page->typeBox()->count() > 1);
    QVERIFY(m_page->typeBox()->view()->model()->rowCount() > 1);

    QTRY_VERIFY_WITH_TIMEOUT(list->shownCount() > kFirstEvents, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->isPolling(), 10000);
    const int whole = int(AlarmEventManager::getInstance()->getEventIdList(m_devices).size());
    QCOMPARE(list->shownCount(), whole);
    QCOMPARE(list->totalLabel()->text(), AlarmDeviceEventListWidget::tr("pagination_total_item").arg(whole));
    QVERIFY(!failure->isVisibleTo(m_page.get()));
    for (AlarmDeviceEventItemWidget* row : rows()) {
        QVERIFY(!row->texts().at(3).isEmpty());
        QCOMPARE(row->texts().at(4).left(10), picked.toString("yyyy-MM-dd"));
    }
}

// A device name too long for its column keeps its start and ends in …, on
// one line, where it was cut at both ends mid-letter; the tip and the row's
// texts keep it whole.
void tst_AlarmWindow::deviceNameKeepsItsStart_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("cut");
    QTest::newRow("wide") << 2600 << false;
    QTest::newRow("a 1280 px window") << 960 << true;
    QTest::newRow("narrow") << 700 << true;
}

void tst_AlarmWindow::deviceNameKeepsItsStart()
{
    QFETCH(int, width);
    QFETCH(bool, cut);
    DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(m_devices.first());
    QVERIFY(device);
    const QString before = device->getDeviceName();
    auto restore = qScopeGuard([device, before] { device->setDeviceName(before); });
    const QString name = QStringLiteral("Warehouse-North-Gate-Camera-07");
    QCOMPARE(name.size(), 30);
    device->setDeviceName(name);
    const std::unique_ptr<AlarmEventInfo> event(
        record(QStringLiteral("name-test"), m_devices.first(), 100000, QString(), QDateTime(kDay, QTime(8, 0))));
    AlarmDeviceEventListWidget list;
    list.resize(width, 500);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setAlarmData({event.get()});
    QTRY_COMPARE(list.rows().size(), 1);
    AlarmDeviceEventItemWidget& row = *list.rows().first();
    QLabel* label = labelWithTip(row, name);
    QVERIFY(label);
    const QString shown = label->text();
    QVERIFY2(!shown.contains(QLatin1Char('\n')), qPrintable(shown));
    QVERIFY2(AppLook::textWidth(label->fontMetrics(), shown) <= label->contentsRect().width(),
             qPrintable(QStringLiteral("%1 in %2").arg(shown).arg(label->contentsRect().width())));
    if (cut) {
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY2(shown.size() > 2 && name.startsWith(shown.chopped(1)), qPrintable(shown));
    } else {
        QCOMPARE(shown, name);
    }
    QCOMPARE(row.texts().at(2), name);
}

void tst_AlarmWindow::cleanupTestCase()
{
    AlarmWindow::setPollIntervals();
    m_page.reset();
    for (int id = 0; id < MainWindow::PageCount; ++id)
        MainWindow::registerPage(id, nullptr);
    Clock::reset();
    m_session.stop();
}

void tst_AlarmWindow::init()
{
    Clock::startAt(QDateTime(kDay, QTime(12, 0)));
    AlarmWindow::setPollIntervals(kQuickAfterLoadMs, kQuickBetweenPollsMs);
    // A test before may have dropped the page, as a logout does.
    if (!m_page)
        makePage();
}

void tst_AlarmWindow::cleanup()
{
    dropToasts();
}

void tst_AlarmWindow::loadToday()
{
    m_page->onEnter();
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->isPolling(), 15000);
}

void tst_AlarmWindow::spreadAnswersAllShowAndPollingStops()
{
    // The program's own intervals: this test times them.
    AlarmWindow::setPollIntervals();
    // Each device's list comes 0 to 4 s late, in the order asked.
    for (int i = 0; i < m_devices.size(); ++i)
        simcloud_delay_next("ZJ_GetCloudEventList", 4000 * i / (m_devices.size() - 1));
    QElapsedTimer clock;
    clock.start();
    m_page->onEnter();
    QVERIFY(m_page->isPolling());
    QTRY_COMPARE_WITH_TIMEOUT(m_page->eventList()->shownCount(), kFirstEvents + kSecondEvents, 8000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->isPolling(), 12000);
    // The last answer came at 4 s; five polls a second apart found nothing
    // new after it.
    QCOMPARE(m_page->missCount(), 5);
    QVERIFY2(clock.elapsed() >= 8000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_page->eventList()->totalLabel()->text(), QStringLiteral("A total of 45 item"));

    // Newest first: the second device's last event (10:19:30) leads.
    const QStringList first = rows().first()->texts();
    QCOMPARE(first.at(1), m_devices.at(1));
    QCOMPARE(first.at(4), kDay.toString("yyyy-MM-dd") + QStringLiteral(" 10:19:30"));
    QCOMPARE(first.at(0), QStringLiteral("--"));
    QCOMPARE(first.at(2), DeviceManager::getInstance()->getDeviceName(m_devices.at(1)));
    QVERIFY(!first.at(3).isEmpty());
    // Row pictures arrive and enable their buttons.
    QTRY_VERIFY_WITH_TIMEOUT(rows().first()->pictureButton()->isEnabled(), 10000);
}

void tst_AlarmWindow::searchAndSideBarRefilterWithoutRequests()
{
    loadToday();
    const int asked = listRequests();
    AlarmDeviceEventListWidget* list = m_page->eventList();

    // Same date: the filters apply at once, nothing is asked, no polling.
    m_page->typeBox()->setCurrentIndex(m_page->typeBox()->findData(100001));
    QVERIFY(m_page->typeBox()->currentIndex() > 0);
    m_page->searchButton()->click();
    QCOMPARE(list->shownCount(), (kFirstEvents / 2) + (kSecondEvents / 2));
    QVERIFY(!m_page->isPolling());

    // The side bar refilters the loaded events.
    m_page->sidebar()->onAllCheckBoxClicked(false);
    QTest::qWait(50);
    QCOMPARE(list->shownCount(), 0);
    m_page->sidebar()->onAllCheckBoxClicked(true);
    QTRY_COMPARE(list->shownCount(), (kFirstEvents / 2) + (kSecondEvents / 2));
    QCOMPARE(listRequests(), asked);

    // Another date reloads it for every device; the list is empty meanwhile.
    m_page->dateEdit()->setDateTime(QDateTime(kDay.addDays(-1), QTime(8, 0)));
    m_page->searchButton()->click();
    QCOMPARE(m_page->currentDate(), kDay.addDays(-1));
    QCOMPARE(list->shownCount(), 0);
    QCOMPARE(listRequests(), asked + m_devices.size());
    QTRY_COMPARE_WITH_TIMEOUT(list->shownCount(), (kFirstEvents / 2) + (kSecondEvents / 2), 5000);
    QCOMPARE(rows().first()->texts().at(4).left(10), kDay.addDays(-1).toString("yyyy-MM-dd"));
}

void tst_AlarmWindow::resetReturnsToTodayAndReloads()
{
    loadToday();
    m_page->faceIdEdit()->setText(QStringLiteral("nobody"));
    m_page->typeBox()->setCurrentIndex(1);
    m_page->dateEdit()->setDateTime(QDateTime(kDay.addDays(-1), QTime(8, 0)));
    m_page->searchButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->isPolling(), 15000);
    QCOMPARE(m_page->eventList()->shownCount(), 0);
    const int asked = listRequests();

    m_page->resetButton()->click();
    QCOMPARE(listRequests(), asked + m_devices.size());
    QVERIFY(m_page->isPolling());
    QCOMPARE(m_page->currentDate(), kDay);
    QCOMPARE(m_page->dateEdit()->getDateTime().date(), kDay);
    QVERIFY(m_page->faceIdEdit()->text().isEmpty());
    QCOMPARE(m_page->typeBox()->currentIndex(), 0);
    QCOMPARE(m_page->typeBox()->currentText(), QStringLiteral("All Activities"));
    QCOMPARE(m_page->typeBox()->currentData().toInt(), -1);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->eventList()->shownCount(), kFirstEvents + kSecondEvents, 5000);
}

void tst_AlarmWindow::dateMaximumFollowsTheClock()
{
    // The page was built on kDay at noon; it is entered again after
    // midnight, and once more while shown.
    Clock::startAt(QDateTime(kDay.addDays(1), QTime(0, 0, 5)));
    m_page->onEnter();
    QCOMPARE(m_page->dateEdit()->getDateTimeEdit()->maximumDate(), kDay.addDays(1));
    QCOMPARE(m_page->dateEdit()->getDateTime().date(), kDay.addDays(1));
    QCOMPARE(m_page->currentDate(), kDay.addDays(1));
    QCOMPARE(AlarmEventManager::getInstance()->getCurrentDate(), kDay.addDays(1));

    Clock::startAt(QDateTime(kDay, QTime(12, 0)));
    m_page->onEnter();
    QCOMPARE(m_page->dateEdit()->getDateTimeEdit()->maximumDate(), kDay);
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->isPolling(), 15000);

    // Left open over midnight: the new day can be picked without Reset, and
    // the day shown stays as it was.
    Clock::startAt(QDateTime(kDay, QTime(23, 59, 59)));
    m_page->onEnter();
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->isPolling(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->dateEdit()->getDateTimeEdit()->maximumDate(), kDay.addDays(1), 15000);
    QCOMPARE(m_page->currentDate(), kDay);
    QCOMPARE(m_page->dateEdit()->getDateTime().date(), kDay);
}

void tst_AlarmWindow::listTable_data()
{
    QTest::addColumn<int>("events");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("action"); // "", "deleteLastPage" or the page edit's entry
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    QTest::addColumn<int>("lastPage"); // the page edit's maximum
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("rowCount");

    QTest::newRow("empty day") << 0 << 10 << 0 << ""
                               << "1" << false << false << 1 << 0 << 0;
    QTest::newRow("45 at 10, first") << 45 << 10 << 0 << ""
                                     << "1" << false << true << 5 << 45 << 10;
    QTest::newRow("45 at 10, last") << 45 << 10 << 4 << ""
                                    << "5" << true << false << 5 << 45 << 5;
    QTest::newRow("45 at 20, last") << 45 << 20 << 2 << ""
                                    << "3" << true << false << 3 << 45 << 5;
    QTest::newRow("45 at 30, middle") << 45 << 30 << 0 << ""
                                      << "1" << false << true << 2 << 45 << 30;
    QTest::newRow("45 at 30, last") << 45 << 30 << 1 << ""
                                    << "2" << true << false << 2 << 45 << 15;
    QTest::newRow("whole last page deleted") << 45 << 10 << 4 << "deleteLastPage"
                                             << "5" << true << false << 4 << 40 << 0;
    QTest::newRow("empty entry") << 45 << 10 << 1 << "#"
                                 << "2" << true << true << 5 << 45 << 10;
    QTest::newRow("entry 3") << 45 << 10 << 0 << "3"
                             << "3" << true << true << 5 << 45 << 10;
    QTest::newRow("entry past the end") << 45 << 10 << 0 << "99"
                                        << "5" << true << false << 5 << 45 << 5;
    QTest::newRow("entry 0") << 45 << 10 << 2 << "0"
                             << "1" << false << true << 5 << 45 << 10;
}

void tst_AlarmWindow::listTable()
{
    QFETCH(int, events);
    QFETCH(int, size);
    QFETCH(int, page);
    QFETCH(QString, action);

    QList<AlarmEventInfo*> records;
    const QDateTime start(kDay, QTime(8, 0));
    for (int i = 0; i < events; ++i)
        records << record(QStringLiteral("list-%1").arg(i), m_devices.first(), 100000, QString(), start.addSecs(i));
    AlarmDeviceEventListWidget list;
    list.resize(1200, 700);
    list.setAlarmData(records);
    QCoreApplication::processEvents(); // the deferred sort and first page
    list.pageSizeBox()->setCurrentIndex(list.pageSizeBox()->findData(size));
    QCOMPARE(list.pageSize(), size);
    QCOMPARE(list.pageIndex(), 0);
    list.setPageIndex(page, false);

    if (action == QLatin1String("deleteLastPage")) {
        list.allSelectButton()->click();
        QVERIFY(list.isAllChecked());
        list.deleteEvent(list.getCheckedEvent());
    } else if (!action.isEmpty()) {
        const QString entry = action == QLatin1String("#") ? QString() : action;
        list.pageEdit()->setText(entry);
        list.onPageEditAccept(entry);
    }

    QTEST(list.pageLabel()->text(), "label");
    QTEST(list.previousButton()->isEnabled(), "previous");
    QTEST(list.nextButton()->isEnabled(), "next");
    QFETCH(int, total);
    QCOMPARE(list.totalLabel()->text(), QStringLiteral("A total of %1 item").arg(total));
    QTEST(int(list.rows().size()), "rowCount");
    // The edit takes the last page, no further.
    list.pageEdit()->setText(QStringLiteral("1000"));
    list.pageEdit()->onEditFinished();
    QTEST(list.pageEdit()->getValue(), "lastPage");
    list.clearData();
    qDeleteAll(records);
}

void tst_AlarmWindow::newestFirstAndExactFaceFilter()
{
    const QDateTime start(kDay, QTime(8, 0));
    QList<AlarmEventInfo*> records = {
        record("a", m_devices.at(0), 100002, "F-1", start.addSecs(10)),
        record("b", m_devices.at(0), 100002, "F-12", start.addSecs(30)),
        record("c", m_devices.at(1), 100000, QString(), start.addSecs(20)),
        record("d", m_devices.at(1), 100002, "f-1", start.addSecs(40)),
        record("e", m_devices.at(1), 100002, "F-1", start.addSecs(50)),
    };
    AlarmDeviceEventListWidget list;
    list.setAlarmData(records);
    auto order = [&list] {
        QStringList ids;
        for (AlarmDeviceEventItemWidget* row : list.rows())
            ids << row->eventId();
        return ids;
    };
    QVERIFY(order().isEmpty()); // sorted and shown from the event loop
    QTRY_COMPARE(order(), QStringList({"e", "d", "b", "c", "a"}));

    list.setFaceId(QStringLiteral("F-1"));
    QCOMPARE(order().size(), 5); // not before the search
    list.performSearch();
    QCOMPARE(order(), QStringList({"e", "a"}));
    list.setEventId(100000);
    list.performSearch();
    QCOMPARE(order(), QStringList());
    list.setFaceId(QString());
    list.performSearch();
    QCOMPARE(order(), QStringList({"c"}));

    // A second load before the first one's sort ran: only the second shows.
    list.setEventId(-1);
    list.setAlarmData(records);
    list.setAlarmData(records.mid(0, 2));
    QTRY_COMPARE(order(), QStringList({"b", "a"}));
    list.clearData();
    qDeleteAll(records);
}

void tst_AlarmWindow::rowsTakeTheNextPagesEvents()
{
    // A page flip hands the rows the next page's events: nothing of the last
    // page's event may stay on a row, neither its check nor its picture.
    loadToday();
    AlarmDeviceEventListWidget* list = m_page->eventList();
    list->pageSizeBox()->setCurrentIndex(list->pageSizeBox()->findData(10));
    auto picturesIn = [this] {
        for (AlarmDeviceEventItemWidget* row : rows()) {
            const QList<QPixmap> pictures = PictureDownloadManager::getInstance()->getPictures(row->eventId());
            if (!row->hasPicture() || !row->pictureButton()->isEnabled() || pictures.isEmpty())
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(picturesIn(), 10000);
    QStringList before;
    for (AlarmDeviceEventItemWidget* row : rows())
        before << row->eventId();
    list->allSelectButton()->click();
    QVERIFY(list->isAllChecked());

    list->nextButton()->click();
    QCOMPARE(list->pageIndex(), 1);
    QCOMPARE(rows().size(), 10);
    QVERIFY(!list->allSelectButton()->isChecked());
    QVERIFY(list->getCheckedEvent().isEmpty());
    QStringList after;
    for (AlarmDeviceEventItemWidget* row : rows()) {
        after << row->eventId();
        QVERIFY(!before.contains(row->eventId()));
        // Until its own picture comes, a row shows none.
        QVERIFY(!row->hasPicture());
        QVERIFY(!row->pictureButton()->isEnabled());
        QCOMPARE(row->property("eventId").toString(), row->eventId());
        const AlarmEventInfo* info = AlarmEventManager::getInstance()->getEventInfo(row->eventId());
        QVERIFY(info);
        QCOMPARE(row->texts().at(1), info->deviceId);
        QCOMPARE(row->texts().at(4), info->start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    QCOMPARE(after.size(), 10);
    // Each row's own picture, not the one it showed before.
    QTRY_VERIFY_WITH_TIMEOUT(picturesIn(), 10000);

    // Back again: the first page's events in their order, unchecked.
    list->previousButton()->click();
    QStringList again;
    for (AlarmDeviceEventItemWidget* row : rows())
        again << row->eventId();
    QCOMPARE(again, before);
    QVERIFY(list->getCheckedEvent().isEmpty());

    // A row holds its picture's thumbnail; its button shows the picture at
    // full size.
    AlarmDeviceEventItemWidget* row = rows().first();
    QTRY_VERIFY_WITH_TIMEOUT(row->hasPicture(), 10000);
    QCOMPARE(PictureDownloadManager::getInstance()->getThumbnail(row->eventId()).size(), QSize(160, 90));
    QSize shownSize;
    QTimer close;
    connect(&close, &QTimer::timeout, this, [&] {
        if (auto* shown = qobject_cast<ImageShowDialog*>(QApplication::activeModalWidget())) {
            shownSize = shown->size();
            shown->close();
        }
    });
    close.start(10);
    row->pictureButton()->click();
    QTRY_COMPARE(shownSize, QSize(640, 360));
    QTRY_VERIFY(!QApplication::activeModalWidget());

    // A set that the picture cache let go is fetched again for the button.
    PictureDownloadManager::getInstance()->releaseSets({row->eventId()});
    QCOMPARE(PictureDownloadManager::getInstance()->getPictureInfo(row->eventId()), nullptr);
    shownSize = QSize();
    row->pictureButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(shownSize, QSize(640, 360), 10000);
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void tst_AlarmWindow::hoveredTextsSelectableAsTheirEvent()
{
    // The pointer over a row makes its texts selectable; a face id only
    // where the event has one, also on a row handed another event.
    const QDateTime start(kDay, QTime(8, 0));
    QList<AlarmEventInfo*> records = {
        record("plain", m_devices.at(0), 100000, QString(), start.addSecs(20)),
        record("face", m_devices.at(0), 100002, "F-7", start.addSecs(10)),
    };
    AlarmDeviceEventListWidget list;
    list.resize(1200, 700);
    list.setAlarmData(records);
    QTRY_COMPARE(list.rows().size(), 2);
    auto label = [](AlarmDeviceEventItemWidget* row, int column) -> QLabel* {
        for (QLabel* candidate : row->findChildren<QLabel*>()) {
            if (candidate->text() == row->texts().at(column))
                return candidate;
        }
        return nullptr;
    };
    auto faceSelectable = [&label](AlarmDeviceEventItemWidget* row) {
        QLabel* face = label(row, 0);
        const bool selectable = face->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
        // The I-beam shows where a text can be selected, only there.
        if (selectable != (face->testAttribute(Qt::WA_SetCursor) && face->cursor().shape() == Qt::IBeamCursor))
            return -1;
        return selectable ? 1 : 0;
    };
    // The pointer comes over every row.
    auto hovered = [&list](int index) {
        AlarmDeviceEventItemWidget* row = list.rows().at(index);
        row->setHovered(true);
        return row;
    };
    QCOMPARE(hovered(0)->eventId(), QStringLiteral("plain"));
    QCOMPARE(faceSelectable(hovered(0)), 0);
    QCOMPARE(faceSelectable(hovered(1)), 1);
    for (int column = 1; column < 5; ++column)
        QVERIFY(label(hovered(0), column)->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));

    list.setFaceId(QStringLiteral("F-7"));
    list.performSearch();
    QCOMPARE(list.rows().size(), 1);
    QCOMPARE(hovered(0)->eventId(), QStringLiteral("face"));
    QCOMPARE(faceSelectable(hovered(0)), 1);
    list.setFaceId(QString());
    list.performSearch();
    QCOMPARE(hovered(0)->eventId(), QStringLiteral("plain"));
    QCOMPARE(faceSelectable(hovered(0)), 0);
    QCOMPARE(faceSelectable(hovered(1)), 1);
    list.clearData();
    qDeleteAll(records);
}

void tst_AlarmWindow::sideBarSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");

    const QString id = m_devices.at(2);
    const QString name = DeviceManager::getInstance()->getDeviceName(id);
    QStringList byName;
    for (DeviceInfo* device : DeviceManager::getInstance()->getDeviceInfoList()) {
        if (device->getDeviceName().contains(name.left(3)))
            byName << device->getDeviceId();
    }
    QVERIFY(!byName.isEmpty());
    QTest::newRow("exact id") << id << QStringList {id};
    QTest::newRow("partial id") << id.left(id.size() - 1) << QStringList();
    QTest::newRow("part of a name") << name.left(3) << byName;
    QTest::newRow("unknown") << QStringLiteral("no such camera") << QStringList();
}

void tst_AlarmWindow::sideBarSearch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    loadToday();
    AlarmSidebarView* sidebar = m_page->sidebar();
    QSignalSpy changes(sidebar, &AlarmSidebarView::sendDeviceCheckedChange);
    const int shown = m_page->eventList()->shownCount();

    sidebar->searchBox()->setText(text);
    QVERIFY(sidebar->deviceTree()->isHidden());
    QCOMPARE(sidebar->resultList()->matchedIds(), found);
    // The search alone changes nothing of the list; no row is checked yet.
    QCOMPARE(changes.count(), 0);
    QCOMPARE(m_page->eventList()->shownCount(), shown);
    QVERIFY(sidebar->getCheckedDevice().isEmpty());

    if (!found.isEmpty()) {
        auto* row = qobject_cast<TreeAlarmDeviceItemWidget*>(sidebar->resultList()->rowWidget(found.first()));
        QVERIFY(row);
        row->setChecked(true);
        emit row->sendChecked(found.first(), true);
        QCOMPARE(sidebar->getCheckedDevice(), QStringList {found.first()});
        const int expected = found.first() == m_devices.at(0)   ? kFirstEvents
                             : found.first() == m_devices.at(1) ? kSecondEvents
                                                                : 0;
        QTRY_COMPARE(m_page->eventList()->shownCount(), expected);
        // A checked row that the text no longer finds is not chosen, and is
        // again when found again.
        sidebar->searchBox()->setText(QStringLiteral("no such camera"));
        QVERIFY(sidebar->getCheckedDevice().isEmpty());
        sidebar->searchBox()->setText(text);
        QCOMPARE(sidebar->getCheckedDevice(), QStringList {found.first()});
    }

    // Clearing returns to the tree's choice at once.
    sidebar->searchBox()->setText(QString());
    QVERIFY(sidebar->resultList()->isHidden());
    QVERIFY(!sidebar->deviceTree()->isHidden());
    QTRY_COMPARE(m_page->eventList()->shownCount(), shown);
    // A new search starts with no row checked.
    sidebar->searchBox()->setText(text);
    QVERIFY(sidebar->getCheckedDevice().isEmpty());
    sidebar->searchBox()->setText(QString());
    QTRY_COMPARE(m_page->eventList()->shownCount(), shown);
}

void tst_AlarmWindow::deletion_data()
{
    QTest::addColumn<QString>("how"); // "row" or "bulk"
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("fault"); // "", "answer" or "atOnce"
    QTest::addColumn<int>("devices");   // of the rows deleted (0: none checked)
    QTest::addColumn<QStringList>("toasts");

    const QString ok = QStringLiteral("Removed successfully");
    const QString failed = QStringLiteral("Removal failed");
    QTest::newRow("cancel") << "row" << false << "" << 1 << QStringList();
    QTest::newRow("none selected") << "bulk" << true << "" << 0 << QStringList {"No event selected"};
    QTest::newRow("one row") << "row" << true << "" << 1 << QStringList {ok};
    // One answer per device, with one text: a toast already on screen is not
    // shown again over itself.
    QTest::newRow("bulk, two devices") << "bulk" << true << "" << 2 << QStringList {ok};
    QTest::newRow("refused in the answer") << "row" << true << "answer" << 1 << QStringList {failed};
    QTest::newRow("refused at once") << "bulk" << true << "atOnce" << 1 << QStringList {failed};
}

void tst_AlarmWindow::deletion()
{
    QFETCH(QString, how);
    QFETCH(bool, confirm);
    QFETCH(QString, fault);
    QFETCH(int, devices);
    QFETCH(QStringList, toasts);

    loadToday();
    AlarmDeviceEventListWidget* list = m_page->eventList();
    list->pageSizeBox()->setCurrentIndex(list->pageSizeBox()->findData(30));
    const int before = list->shownCount();
    QVERIFY(before > 4);
    AlarmEventManager* store = AlarmEventManager::getInstance();

    // The rows to delete: one, or one of each of the first `devices` devices.
    QStringList ids;
    QSet<QString> owners;
    for (AlarmDeviceEventItemWidget* row : rows()) {
        const QString owner = row->texts().at(1);
        if (devices > int(owners.size()) && !owners.contains(owner)) {
            owners.insert(owner);
            ids << row->eventId();
            row->checkButton()->click();
        }
    }
    QCOMPARE(int(owners.size()), devices);
    if (fault == QLatin1String("answer"))
        simcloud_refuse_next("ZJ_DelCloudEvent", -3);
    else if (fault == QLatin1String("atOnce"))
        simcloud_fail_next("ZJ_DelCloudEvent", -3);
    const int asked = int(simcloud_requests("ZJ_DelCloudEvent").size());

    ModalAnswer answer(confirm);
    if (how == QLatin1String("row")) {
        for (AlarmDeviceEventItemWidget* row : rows()) {
            if (row->eventId() == ids.first()) {
                row->deleteButton()->click();
                break;
            }
        }
    } else
        m_page->deleteButton()->click();
    // A row's button asks from the event loop.
    QTRY_COMPARE(answer.answered(), devices > 0 ? 1 : 0);

    const bool removed = confirm && devices > 0;
    QCOMPARE(int(simcloud_requests("ZJ_DelCloudEvent").size()), asked + (removed ? devices : 0));
    // The rows leave at once, before the answer.
    QCOMPARE(list->shownCount(), removed ? before - ids.size() : before);
    QTRY_COMPARE_WITH_TIMEOUT(shownToasts(), toasts, 5000);
    QTest::qWait(200);
    QCOMPARE(shownToasts(), toasts);

    const QStringList stored = store->getEventIdList(deviceIds());
    const bool gone = removed && fault.isEmpty();
    for (const QString& id : ids)
        QCOMPARE(stored.contains(id), !gone);
    // A refused deletion brings its rows back; a deleted event stays away,
    // in the store and in the cloud, also after a change of the side bar.
    QTRY_COMPARE(list->shownCount(), gone ? before - ids.size() : before);
    m_page->sidebar()->onAllCheckBoxClicked(true);
    QTest::qWait(50);
    QCOMPARE(list->shownCount(), gone ? before - ids.size() : before);
    loadToday();
    QCOMPARE(list->shownCount(), gone ? before - ids.size() : before);
}

void tst_AlarmWindow::pollUnderTheConfirmDialog()
{
    // The rows are rebuilt, the asking one included, while the user is asked;
    // the deletion then goes on from the ids alone.
    loadToday();
    AlarmDeviceEventListWidget* list = m_page->eventList();
    const int before = list->shownCount();
    const QString id = rows().first()->eventId();
    QPointer<AlarmDeviceEventItemWidget> asking = rows().first();
    QTimer answer;
    int answered = 0;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        m_page->onDeviceCheckedChange();
        QTRY_VERIFY(!asking);
        QTRY_COMPARE(list->shownCount(), before);
        ++answered;
        dialog->accept();
    });
    answer.start(10);
    asking->deleteButton()->click();
    QTRY_COMPARE(answered, 1);
    QCOMPARE(list->shownCount(), before - 1);
    QTRY_COMPARE_WITH_TIMEOUT(shownToasts(), QStringList {"Removed successfully"}, 5000);
    QVERIFY(!AlarmEventManager::getInstance()->getEventIdList(deviceIds()).contains(id));
}

void tst_AlarmWindow::detailDialogOutlivesItsRowAndGoesWithThePage()
{
    // A row's details open the event on the page; a poll rebuilding the rows
    // under it, and then the page dropped as a logout drops it, leave the
    // dialog whole and then take it with the page.
    loadToday();
    QPointer<AlarmDeviceEventItemWidget> asking = rows().first();
    const QString id = asking->eventId();
    QPointer<QDialog> shown;
    int step = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<AlarmEventDetailDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (step == 0) {
            shown = dialog;
            QCOMPARE(m_page->detailDialog(), dialog);
            QCOMPARE(dialog->parentWidget(), m_page.get());
            m_page->onDeviceCheckedChange();
            QTRY_VERIFY(!asking);
            QVERIFY(shown && shown->isVisible());
            step = 1;
            m_page.reset();
            step = 2;
        }
    });
    watch.start(10);
    asking->detailButton()->click();
    QTRY_COMPARE(step, 2);
    QTRY_VERIFY(!shown);
    watch.stop();
    QVERIFY(!id.isEmpty());
}

void tst_AlarmWindow::leaveReenterAndDropWhileAnswersFly()
{
    // Lists and row pictures on their way while the page is left, entered
    // again or dropped as a logout drops it; the sanitizer build runs this
    // too. The program's own intervals: how many polls come before the page
    // is left decides which answers land on which.
    AlarmWindow::setPollIntervals();
    QRandomGenerator random(33);
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < m_devices.size(); ++i)
            simcloud_delay_next("ZJ_GetCloudEventList", int(random.bounded(300)));
        m_page->onEnter();
        QTest::qWait(int(random.bounded(900)));
        switch (round % 3) {
        case 0:
            m_page->onLeave();
            QCOMPARE(m_page->eventList()->shownCount(), 0);
            QVERIFY(!m_page->isPolling());
            break;
        case 1:
            m_page->onEnter();
            break;
        default:
            m_page.reset();
            makePage();
            break;
        }
        QTest::qWait(int(random.bounded(300)));
    }
    // The page still loads a day whole.
    AlarmWindow::setPollIntervals(kQuickAfterLoadMs, kQuickBetweenPollsMs);
    loadToday();
    QVERIFY(m_page->eventList()->shownCount() > 0);
    QVERIFY(ModelSession::drain());
}

void tst_AlarmWindow::detailDialogWhileAnswersFly()
{
    // A row's dialog opened while the day's lists still come in (the polls
    // rebuild the rows under it), its pictures on their way and its clip
    // started or not; then the dialog closed and the page left or entered
    // again at once, or a forced logout while the dialog runs (the page goes
    // from the event loop, the device table and the timeline store at once).
    // The sanitizer build runs this too. The program's own intervals: the
    // polls must go on while the dialog runs.
    AlarmWindow::setPollIntervals();
    QRandomGenerator random(3302);
    int logouts = 0;
    int clips = 0;
    for (int round = 0; round < 20; ++round) {
        const int action = round % 3;
        for (int i = 0; i < m_devices.size(); ++i)
            simcloud_delay_next("ZJ_GetCloudEventList", int(random.bounded(1500)));
        m_page->onEnter();
        QTRY_VERIFY_WITH_TIMEOUT(m_page->eventList()->shownCount() > 0, 5000);
        QVERIFY(m_page->isPolling());
        for (int i = 0; i < 3; ++i)
            simcloud_delay_next("ZJ_DownOneCloudJpgFile", int(random.bounded(600)));
        const QList<AlarmDeviceEventItemWidget*> shown = rows();
        AlarmDeviceEventItemWidget* row = shown.at(round % shown.size());

        const int playWithin = int(random.bounded(800));
        const int actAfter = int(random.bounded(400));
        QPointer<AlarmEventDetailDialog> opened;
        bool done = false;
        QElapsedTimer openFor;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (done)
                return;
            if (!opened) {
                opened = qobject_cast<AlarmEventDetailDialog*>(QApplication::activeModalWidget());
                if (!opened)
                    return;
                openFor.start();
            }
            if (opened->isVisible() && !opened->playWidget() && opened->playButton()->isVisibleTo(opened)
                && openFor.elapsed() >= playWithin) {
                opened->playButton()->click();
                ++clips;
            }
            const bool clipOrLate = opened->playWidget() || openFor.elapsed() >= 800;
            if (!clipOrLate || openFor.elapsed() < playWithin + actAfter)
                return;
            done = true;
            if (action == 2) {
                // As MainObject::onLogout does.
                AlarmWindow* page = m_page.release();
                page->hide();
                page->deleteLater();
                DeviceManager::clear();
                RecordPlayVideoManager::clear();
                ++logouts;
            } else {
                opened->reject();
            }
        });
        watch.start(5);
        row->detailButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        QTRY_VERIFY(!opened);
        watch.stop();
        if (action == 0) {
            m_page->onLeave();
            QCOMPARE(m_page->eventList()->shownCount(), 0);
        } else if (action == 1) {
            m_page->onEnter();
        } else {
            QTRY_VERIFY(!QApplication::activeModalWidget());
            DeviceManager::getInstance();
            makePage();
        }
        QTest::qWait(int(random.bounded(300)));
    }
    QCOMPARE(logouts, 6);
    // Most dialogs played their clip before they went.
    QVERIFY2(clips >= 10, qPrintable(QString::number(clips)));
    // The page still loads a day whole.
    AlarmWindow::setPollIntervals(kQuickAfterLoadMs, kQuickBetweenPollsMs);
    loadToday();
    QVERIFY(m_page->eventList()->shownCount() > 0);
    QVERIFY(ModelSession::drain());
}

void tst_AlarmWindow::titleButtonAndViewFromThePopup()
{
    loadToday();
    const int total = m_page->eventList()->shownCount();
    QVERIFY(total > 0);
    // One message page at a time, as in the program.
    m_page.reset();
    Application::registerPages();
    MainWindow::registerPage(MainWindow::LivePage, [](QWidget*) { return new ProbePage(); });
    auto window = std::make_unique<MainWindow>();
    window->show();
    QTRY_VERIFY(window->isBuilt());
    QVERIFY(window->pageButton(MainWindow::MessagePage));
    auto* page = qobject_cast<AlarmWindow*>(window->page(MainWindow::MessagePage));
    QVERIFY(page);
    QCOMPARE(window->currentPage(), int(MainWindow::LivePage));

    // View opens the page ...
    emit window->noticePopup()->sendShowAlarmEvent();
    QCOMPARE(window->currentPage(), int(MainWindow::MessagePage));
    QVERIFY(page->isPolling());
    QTRY_COMPARE_WITH_TIMEOUT(page->eventList()->shownCount(), total, 5000);

    // ... and, while it is shown, refreshes it: filters cleared, today again.
    page->faceIdEdit()->setText(QStringLiteral("F-1"));
    page->searchButton()->click();
    QCOMPARE(page->eventList()->shownCount(), 0);
    const int asked = listRequests();
    emit window->noticePopup()->sendShowAlarmEvent();
    QCOMPARE(listRequests(), asked + m_devices.size());
    QVERIFY(page->faceIdEdit()->text().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(page->eventList()->shownCount(), total, 5000);

    // Leaving through the title bar stops the polling and empties the list.
    window->pageButton(MainWindow::LivePage)->click();
    QVERIFY(!page->isPolling());
    QCOMPARE(page->eventList()->shownCount(), 0);
    window.reset();
    QVERIFY(ModelSession::drain());
}

// A device id has no place to break a line: its column holds a whole
// ten-character id, also in a main window of 1280 logical pixels (a screen
// of 2560 at scale 2), where it was cut in the middle; the header's title
// stands over it. The tip and the row's texts keep it.
void tst_AlarmWindow::deviceIdFitsItsColumn_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("wide") << 1400;
    QTest::newRow("a 1280 px window") << 960;
    QTest::newRow("narrow") << 700;
}

void tst_AlarmWindow::deviceIdFitsItsColumn()
{
    QFETCH(int, width);
    const QString deviceId = QStringLiteral("WDP0000015");
    // The list shows the events it is handed; they stay the caller's.
    const std::unique_ptr<AlarmEventInfo> event(
        record(QStringLiteral("column-test"), deviceId, 100000, QString(), QDateTime(kDay, QTime(8, 0))));
    AlarmDeviceEventListWidget list;
    list.resize(width, 500);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setAlarmData({event.get()});
    QTRY_COMPARE(list.rows().size(), 1);
    AlarmDeviceEventItemWidget* row = list.rows().first();
    QLabel* label = labelWithTip(*row, deviceId);
    QVERIFY(label);
    QTRY_COMPARE(label->text(), deviceId);
    QVERIFY(AppLook::textWidth(label->fontMetrics(), deviceId) <= label->contentsRect().width());
    QCOMPARE(row->texts().at(1), deviceId);

    QLabel* title = nullptr;
    for (QLabel* candidate : list.findChildren<QLabel*>())
        if (candidate->text() == QLatin1String("Device ID"))
            title = candidate;
    QVERIFY(title);
    const int titleLeft = title->mapTo(&list, QPoint(0, 0)).x();
    const int columnLeft = label->mapTo(&list, QPoint(0, 0)).x();
    QVERIFY2(qAbs(titleLeft - columnLeft) <= 4 && qAbs(title->width() - label->width()) <= 4,
             qPrintable(QStringLiteral("title %1+%2, column %3+%4")
                            .arg(titleLeft)
                            .arg(title->width())
                            .arg(columnLeft)
                            .arg(label->width())));
}

// A face id ("face-" and the event's id) too long for its column breaks after
// a hyphen onto a second line, and what still does not fit is cut in the
// middle with …; the line was cut mid-glyph in a 1280 px window. The tip and
// the row's texts keep it whole.
void tst_AlarmWindow::faceIdFitsItsColumn_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("cut");
    QTest::newRow("one line") << 1800 << false;
    QTest::newRow("two lines") << 1100 << false;
    QTest::newRow("cut") << 700 << true;
}

void tst_AlarmWindow::faceIdFitsItsColumn()
{
    QFETCH(int, width);
    QFETCH(bool, cut);
    AlarmEventInfo info;
    info.deviceId = QStringLiteral("WDP0000001");
    info.eventId = QStringLiteral("face-column-test");
    info.eventType = 100002;
    info.aiId = QStringLiteral("face-C20260310-697BD0A1-010");
    info.start = QDateTime(QDate(2026, 3, 1), QTime(8, 0));
    AlarmDeviceEventItemWidget row;
    QVERIFY(showRow(row, info, width));
    QLabel* label = labelWithTip(row, info.aiId);
    QVERIFY(label);
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    QVERIFY2(lines.size() <= 2, qPrintable(label->text()));
    for (const QString& line : lines)
        QVERIFY2(AppLook::textWidth(label->fontMetrics(), line) <= label->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 in %2").arg(line).arg(label->contentsRect().width())));
    QCOMPARE(label->text().contains(QChar(0x2026)), cut);
    if (!cut)
        QCOMPARE(lines.join(QString()), info.aiId);
    QVERIFY(lines.first().startsWith(QStringLiteral("face-")));
    QCOMPARE(row.texts().at(0), info.aiId);
}

WARDEYE_SHELL_TEST_MAIN(tst_AlarmWindow)
#include "tst_alarmwindow.moc"
