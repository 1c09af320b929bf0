// The event download dialog against the timeline store on scripted days:
// pages of 20 in five columns, at most ten checked and numbered in checking
// order, events without a covering recording disabled, today's recordings
// fetched again before the grid fills, OK queueing only what was checked.
#include "Clock.h"
#include "ConfigManager.h"
#include "DownloadTestSupport.h"
#include "EventVideoDownItemWidget.h"
#include "EventVideoDownloadDialog.h"
#include "PictureDownloadManager.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

const QString kEventCam = QString::fromLatin1(Playback::kCloudCam);
// A fixed day (scripted days hold whatever the date is today): cloud
// recording 06:00-09:00 and 23 events, of which the first (05:00, its clip
// over before the recording starts) and the last (11:00, after every
// recording) have no recording.
const QDate kEventDay(2025, 6, 21);
constexpr int kEventCount = 23;

SimcloudDay scriptedEventDay()
{
    SimcloudDay script;
    script.cloud = {Downloads::span(kEventDay, {"06:00:00", "09:00:00"})};
    auto event = [](long long ms) {
        SimcloudDayEvent e;
        e.type = 100000;
        e.timeMs = ms;
        return e;
    };
    const std::string day = Downloads::dayText(kEventDay);
    script.events.push_back(event(scripted::at(day, "05:00:00")));
    for (int i = 0; i < kEventCount - 2; ++i)
        script.events.push_back(event(scripted::at(day, "06:00:10") + i * 5 * 60 * 1000LL));
    script.events.push_back(event(scripted::at(day, "11:00:00")));
    return script;
}

struct GridPlace
{
    int row = -1;
    int column = -1;
    bool operator==(const GridPlace& other) const { return row == other.row && column == other.column; }
};

GridPlace gridPlaceOf(EventVideoDownloadDialog& dialog, QWidget* item)
{
    const int index = dialog.grid()->indexOf(item);
    GridPlace place;
    int rowSpan = 0;
    int columnSpan = 0;
    if (index >= 0)
        dialog.grid()->getItemPosition(index, &place.row, &place.column, &rowSpan, &columnSpan);
    return place;
}

QList<int> badgeSerials(const QList<EventVideoDownItemWidget*>& items)
{
    QList<int> list;
    for (EventVideoDownItemWidget* item : items)
        list << item->curSerial();
    return list;
}

} // namespace

class TestEventVideoDownloadDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void loadsTwentyThenTheRest();
    void badgesFollowTheCheckingOrder();
    void eleventhCheckIsRefused();
    void uncoveredEventsAreDisabled();
    void todaysRefreshEnablesANewEvent();
    void okQueuesOnlyCheckedEvents();
    void okReadsTheDayAfreshAndTellsWhatIsLeftOut();
    void closingWithThumbnailsInFlight();
    void cardEventsShowTheirPictures();
    void cardTimesShowWhole_data();
    void cardTimesShowWhole();

private:
    // A dialog on the day, shown, with its first page laid out.
    std::unique_ptr<EventVideoDownloadDialog> openDialog(const QDate& date = kEventDay,
                                                         const QString& deviceId = kEventCam);

    std::unique_ptr<ModelSession> m_session;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestEventVideoDownloadDialog::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    QVERIFY(Playback::login());
    QVERIFY(Downloads::loadDay(kEventCam, kEventDay, scriptedEventDay()));
    QCOMPARE(RecordPlayVideoManager::getInstance()->getEventInfoList(kEventCam, kEventDay, 0, 100, -1).size(),
             kEventCount);
}

void TestEventVideoDownloadDialog::cleanupTestCase()
{
    Clock::reset();
    RecordPlayVideoManager::clear();
    DeviceManager::clear();
    m_session.reset();
}

void TestEventVideoDownloadDialog::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    ConfigManager::getInstance()->setRecordDownloadPath(m_folder->path());
    Downloads::takeToasts();
}

void TestEventVideoDownloadDialog::cleanup()
{
    Clock::reset();
    QVERIFY(Downloads::emptyQueue());
    Downloads::takeToasts();
}

// At its own size and at the 1280 x 800 that a 2560 x 1600 screen leaves at
// a scale of 2, each card's time shows whole, with its seconds ("2026-12-15
// 00:17:" was cut); a card with room shows the date too.
void TestEventVideoDownloadDialog::cardTimesShowWhole_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("withDate");
    QTest::newRow("own size") << QSize(1500, 800) << true;
    QTest::newRow("1280 x 800") << QSize(1280, 800) << false;
}

void TestEventVideoDownloadDialog::cardTimesShowWhole()
{
    QFETCH(QSize, size);
    QFETCH(bool, withDate);
    auto dialog = openDialog();
    dialog->resize(size);
    const QList<EventVideoDownItemWidget*> items = dialog->items();
    QVERIFY(!items.isEmpty());
    for (EventVideoDownItemWidget* item : items) {
        QLabel* label = item->timeLabel();
        QTRY_VERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(QStringLiteral("%1 in %2").arg(label->text()).arg(label->contentsRect().width())));
        QVERIFY2(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d$")).match(label->text()).hasMatch(),
                 qPrintable(label->text()));
        if (withDate)
            QCOMPARE(label->text(), item->getEventInfo().start.toString("yyyy-MM-dd HH:mm:ss"));
    }
}

std::unique_ptr<EventVideoDownloadDialog> TestEventVideoDownloadDialog::openDialog(const QDate& date,
                                                                                   const QString& deviceId)
{
    auto dialog = std::make_unique<EventVideoDownloadDialog>(deviceId, date);
    dialog->show();
    QTest::qWaitForWindowExposed(dialog.get());
    return dialog;
}

// 23 events: 20 in four rows of five, and at the end of the scroll area
// the other three in the fifth row; a further page adds nothing.
void TestEventVideoDownloadDialog::loadsTwentyThenTheRest()
{
    auto dialog = openDialog();
    QList<EventVideoDownItemWidget*> items = dialog->items();
    QCOMPARE(items.size(), 20);
    for (int i = 0; i < items.size(); ++i)
        QVERIFY2(gridPlaceOf(*dialog, items.at(i)) == (GridPlace {i / 5, i % 5}), qPrintable(QString::number(i)));
    QScrollBar* bar = dialog->scrollArea()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    items = dialog->items();
    QCOMPARE(items.size(), kEventCount);
    for (int i = 20; i < kEventCount; ++i)
        QVERIFY2(gridPlaceOf(*dialog, items.at(i)) == (GridPlace {4, i - 20}), qPrintable(QString::number(i)));
    // In the store's order, each item keyed by its event.
    const QList<AlarmEventInfo> events = RecordPlayVideoManager::getInstance()->getEventInfoList(kEventCam, kEventDay,
                                                                                                 0, 100, -1);
    for (int i = 0; i < kEventCount; ++i) {
        QCOMPARE(items.at(i)->property("eventId").toString(), events.at(i).eventId);
        QCOMPARE(items.at(i)->timeLabel()->text(), events.at(i).start.toString("yyyy-MM-dd HH:mm:ss"));
    }
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    dialog->loadData();
    QCOMPARE(dialog->items().size(), kEventCount);
}

// A, B, C checked read 1, 2, 3; B unchecked leaves A 1 and C 2, and the
// list A, C.
void TestEventVideoDownloadDialog::badgesFollowTheCheckingOrder()
{
    auto dialog = openDialog();
    const QList<EventVideoDownItemWidget*> items = dialog->items();
    EventVideoDownItemWidget* a = items.at(5);
    EventVideoDownItemWidget* b = items.at(2);
    EventVideoDownItemWidget* c = items.at(9);
    for (EventVideoDownItemWidget* item : {a, b, c})
        QTest::mouseClick(item, Qt::LeftButton);
    QCOMPARE(badgeSerials({a, b, c}), (QList<int> {1, 2, 3}));
    QCOMPARE(a->badge()->text(), QStringLiteral("1"));
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(badgeSerials({a, b, c}), (QList<int> {1, 0, 2}));
    QVERIFY(!b->isChecked());
    QVERIFY(b->badge()->text().isEmpty());
    QStringList ids;
    for (const AlarmEventInfo& event : dialog->getCheckedEventList())
        ids << event.eventId;
    QCOMPARE(ids, (QStringList {a->getEventInfo().eventId, c->getEventInfo().eventId}));
}

void TestEventVideoDownloadDialog::eleventhCheckIsRefused()
{
    auto dialog = openDialog();
    const QList<EventVideoDownItemWidget*> items = dialog->items();
    for (int i = 1; i <= 10; ++i)
        QTest::mouseClick(items.at(i), Qt::LeftButton);
    QVERIFY(Downloads::takeToasts().isEmpty());
    EventVideoDownItemWidget* eleventh = items.at(11);
    QTest::mouseClick(eleventh, Qt::LeftButton);
    QVERIFY(!eleventh->isChecked());
    QCOMPARE(eleventh->curSerial(), 0);
    QCOMPARE(Downloads::takeToasts(), QStringList {"Up to 10 event videos can be selected for download"});
    QCOMPARE(dialog->getCheckedEventList().size(), 10);
    QCOMPARE(items.at(10)->curSerial(), 10);
    // A place freed takes the next check.
    QTest::mouseClick(items.at(1), Qt::LeftButton);
    QTest::mouseClick(eleventh, Qt::LeftButton);
    QCOMPARE(eleventh->curSerial(), 10);
    QCOMPARE(items.at(2)->curSerial(), 1);
}

// An event whose clip ends before the first recording that ends after it,
// and one after every recording: disabled, 0 seconds, never checked.
void TestEventVideoDownloadDialog::uncoveredEventsAreDisabled()
{
    auto dialog = openDialog();
    QScrollBar* bar = dialog->scrollArea()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    const QList<EventVideoDownItemWidget*> items = dialog->items();
    QCOMPARE(items.size(), kEventCount);
    for (int i = 0; i < kEventCount; ++i) {
        const bool covered = i != 0 && i != kEventCount - 1;
        EventVideoDownItemWidget* item = items.at(i);
        QCOMPARE(item->isEnabled(), covered);
        const qint64 seconds = covered ? item->getEventInfo().duration : 0;
        QCOMPARE(item->durationLabel()->text(), QString("%1 seconds").arg(seconds));
    }
    QVERIFY(items.at(1)->getEventInfo().duration > 0);
    for (EventVideoDownItemWidget* item : {items.first(), items.last()}) {
        QTest::mouseClick(item, Qt::LeftButton);
        QVERIFY(!item->isChecked());
    }
    QVERIFY(dialog->getCheckedEventList().isEmpty());
}

// Opened for today, the dialog fetches the day's recordings again (a day
// already cached too): an event whose recording came after the store last
// asked becomes checkable.
void TestEventVideoDownloadDialog::todaysRefreshEnablesANewEvent()
{
    const std::string day = scripted::dayOf(scripted::nowMs());
    const QDate today = QDate::fromString(QString::fromStdString(day), Qt::ISODate);
    // The program's clock held inside the scripted day, whatever the hour.
    Clock::startAt(QDateTime::fromMSecsSinceEpoch(scripted::at(day, "15:00:00")));
    SimcloudDay script;
    script.cloud = {{scripted::at(day, "06:00:00"), scripted::at(day, "07:00:00")}};
    SimcloudDayEvent event;
    event.timeMs = scripted::at(day, "12:00:00");
    script.events = {event};
    QVERIFY(Downloads::loadDay(kEventCam, today, script));
    RecordVideoInfo slice;
    QVERIFY(!RecordPlayVideoManager::getInstance()->getStartTime(kEventCam, QDateTime(today, QTime(12, 0)), slice));

    // Recorded since.
    script.cloud.push_back({scripted::at(day, "11:59:00"), scripted::at(day, "12:10:00")});
    QVERIFY(simcloud_media_script_day(kEventCam.toStdString(), day, script));
    auto dialog = openDialog(today);
    QTRY_COMPARE_WITH_TIMEOUT(dialog->items().size(), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->items().at(0)->isEnabled(), 5000);
    QTest::mouseClick(dialog->items().at(0), Qt::LeftButton);
    QCOMPARE(dialog->getCheckedEventList().size(), 1);
}

// OK with nothing checked, or into a folder that cannot take files, says
// why and stays open; with A and C checked it queues their clips and closes.
void TestEventVideoDownloadDialog::okQueuesOnlyCheckedEvents()
{
    auto dialog = openDialog();
    QPushButton* ok = Downloads::button(dialog.get(), "Download");
    QVERIFY(ok);
    QVERIFY(!ok->isDefault());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QCOMPARE(Downloads::takeToasts(), QStringList {"Please select at least one event"});

    const QList<EventVideoDownItemWidget*> items = dialog->items();
    QTest::mouseClick(items.at(3), Qt::LeftButton);
    QTest::mouseClick(items.at(1), Qt::LeftButton);
    ConfigManager::getInstance()->setRecordDownloadPath(QStringLiteral("/proc"));
    auto unwritable = openDialog();
    QTest::mouseClick(unwritable->items().at(1), Qt::LeftButton);
    QTest::mouseClick(Downloads::button(unwritable.get(), "Download"), Qt::LeftButton);
    QVERIFY(unwritable->isVisible());
    QCOMPARE(Downloads::takeToasts(), QStringList {"Files cannot be saved in the folder /proc"});
    QVERIFY(MediaVideoDownloadManager::getInstance()->getDownInfoList().isEmpty());

    simcloud_media_set_download_pace(1);
    QTest::mouseClick(ok, Qt::LeftButton);
    // The day is read afresh before the clips are queued.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 10000);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->queuedCount(), 2);
    QStringList queued;
    for (MediaDownloadInfo* job : MediaVideoDownloadManager::getInstance()->getDownInfoList())
        queued << job->getDownInfo();
    QStringList expected;
    for (EventVideoDownItemWidget* item : {items.at(3), items.at(1)}) {
        const AlarmEventInfo event = item->getEventInfo();
        expected << event.start.toString("yyyy-MM-dd HH:mm:ss") + "~" + event.end.toString("yyyy-MM-dd HH:mm:ss");
    }
    QCOMPARE(queued, expected);
    QVERIFY(dialog->shortfall().isEmpty());
    QVERIFY(Downloads::takeToasts().isEmpty());
}

// The dialog goes while its items' pictures are still being fetched
// (slowed down in simcloud); 20 rounds. Under the sanitizers this shows any
// late answer reaching a gone item.
// The day's recordings changed after the dialog read them (here the recording
// now ends at 07:00): OK reads the day again, queues what is recorded, and
// says that a checked event is recorded only in part, never as if all were
// downloaded whole.
void TestEventVideoDownloadDialog::okReadsTheDayAfreshAndTellsWhatIsLeftOut()
{
    const std::shared_ptr<void> restore(
        nullptr, [](void*) { QVERIFY(Downloads::loadDay(kEventCam, kEventDay, scriptedEventDay())); });
    auto dialog = openDialog();
    const QList<EventVideoDownItemWidget*> items = dialog->items();
    // 06:00:10 and 07:30:10, both recorded as the dialog read the day.
    const AlarmEventInfo early = items.at(1)->getEventInfo();
    QCOMPARE(items.at(19)->getEventInfo().start.time().hour(), 7);
    QTest::mouseClick(items.at(1), Qt::LeftButton);
    QTest::mouseClick(items.at(19), Qt::LeftButton);
    SimcloudDay shorter = scriptedEventDay();
    shorter.cloud = {Downloads::span(kEventDay, {"06:00:00", "07:00:00"})};
    QVERIFY(simcloud_media_script_day(kEventCam.toStdString(), Downloads::dayText(kEventDay), shorter));

    simcloud_media_set_download_pace(1);
    QTest::mouseClick(Downloads::button(dialog.get(), "Download"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 10000);
    QCOMPARE(dialog->queuedCount(), 1);
    QStringList queued;
    for (MediaDownloadInfo* job : MediaVideoDownloadManager::getInstance()->getDownInfoList())
        queued << job->getDownInfo();
    QCOMPARE(queued, QStringList {early.start.toString("yyyy-MM-dd HH:mm:ss") + "~"
                                  + early.end.toString("yyyy-MM-dd HH:mm:ss")});
    QCOMPARE(
        dialog->shortfall(),
        QStringLiteral("Some of the selected events are recorded only in part: only what is recorded is downloaded"));
}

void TestEventVideoDownloadDialog::closingWithThumbnailsInFlight()
{
    for (int round = 0; round < 20; ++round) {
        simcloud_delay_next("ZJ_DownOneCloudJpgFile", 200, 40);
        auto dialog = openDialog();
        QVERIFY(!dialog->items().isEmpty());
        if (round % 2 == 1)
            dialog->close();
        dialog.reset();
        QTest::qWait(round % 3 == 0 ? 0 : 30);
    }
    QVERIFY(ModelSession::drain());
    QTRY_COMPARE_WITH_TIMEOUT(simcloud_media_running_jobs(), 0, 10000);
    // A dialog opened afterwards still gets its pictures.
    auto dialog = openDialog();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->items().at(1)->hasPicture(), 10000);
}

// A storage-card camera's events get their thumbnails as the cloud's do:
// every item of the grid ends with a picture, none with a failed fetch.
void TestEventVideoDownloadDialog::cardEventsShowTheirPictures()
{
    const QString cam = QString::fromLatin1(Playback::kCardCam);
    SimcloudDay script;
    script.card = {Downloads::span(kEventDay, {"06:00:00", "09:00:00"})};
    for (const char* clock : {"06:10:00", "07:20:00", "08:30:00"})
        script.events.push_back(Downloads::cardEvent(kEventDay, clock));
    QVERIFY(Downloads::loadDay(cam, kEventDay, script));
    QSignalSpy failed(PictureDownloadManager::getInstance(), &PictureDownloadManager::sendDownFailed);
    auto dialog = openDialog(kEventDay, cam);
    const QList<EventVideoDownItemWidget*> items = dialog->items();
    QCOMPARE(items.size(), 3);
    for (EventVideoDownItemWidget* item : items)
        QTRY_VERIFY_WITH_TIMEOUT(item->hasPicture(), 10000);
    QCOMPARE(failed.count(), 0);
}

QTEST_MAIN(TestEventVideoDownloadDialog)
#include "tst_eventvideodownloaddialog.moc"
