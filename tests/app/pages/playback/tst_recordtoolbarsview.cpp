// The playback tool bar: the play button per player state, the speed menu,
// the sound button's two texts, what a disabled bar still offers, the
// device's event-type menu and its reset, and the download badge counting
// the queue of every device.
#include "PlaybackTestSupport.h"

#include "IconButton.h"
#include "MediaVideoDownloadManager.h"
#include "MenuButton.h"
#include "MenuWidget.h"
#include "RecordPlayerManager.h"
#include "RecordToolBarsView.h"
#include "RecordTypeLabel.h"

#include <QAction>
#include <QFontMetrics>
#include <QPointer>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>

#include <memory>

using namespace Playback;

// Each test builds its own tool bar on the stack and drives it through its setters, buttons and
// menus, reading results from the widgets or from signal spies. What the tests share is the login
// session and the manager singletons, so a test that queues downloads or scripts a day has to undo
// that itself.
class TestRecordToolBarsView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test pairs a "_data" slot with its test by name and runs the test once for each row, so
    // both have to be renamed together.
    void playStateSetsThePlayButton_data();
    void playStateSetsThePlayButton();
    void speedMenu_data();
    void speedMenu();
    void slowSpeedFiguresAreReadable_data();
    void slowSpeedFiguresAreReadable();
    void soundButtonTexts();
    void legendWholeAtThePagesWidth();
    void disabledBarStillListsDownloads();
    void eventTypeMenuAndReset();
    void badgeCountsEveryDevicesDownloads();

private:
    // Held by pointer so that cleanupTestCase() can end the session at a chosen moment, after the
    // managers are cleared.
    std::unique_ptr<ModelSession> m_session;
};

void TestRecordToolBarsView::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    QVERIFY(login());
}

void TestRecordToolBarsView::cleanupTestCase()
{
    // The managers are cleared while the session still exists; resetting it comes last.
    RecordPlayVideoManager::clear();
    DeviceManager::clear();
    m_session.reset();
}

void TestRecordToolBarsView::playStateSetsThePlayButton_data()
{
    // "state" is the number of a win::PlayStatus, cast back in the test. Where "tip" is empty,
    // "checked" is not looked at.
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("tip");
    // An empty tip: the state changes nothing, from either side.
    const QString pause = QStringLiteral("Pause Playback");
    const QString start = QStringLiteral("Start Playing");
    QTest::newRow("0 idle") << 0 << false << start;
    QTest::newRow("1 loading") << 1 << true << pause;
    QTest::newRow("2 playing") << 2 << true << pause;
    QTest::newRow("3 paused") << 3 << false << QStringLiteral("Keep Playing");
    QTest::newRow("4 first picture") << 4 << true << pause;
    QTest::newRow("5 stopped") << 5 << false << start;
    QTest::newRow("6 stream lost") << 6 << false << start;
    QTest::newRow("7 waiting") << 7 << false << QString();
    QTest::newRow("8 switching") << 8 << false << QString();
    QTest::newRow("9 seeking") << 9 << false << QString();
    QTest::newRow("10 no recording") << 10 << false << start;
    QTest::newRow("11 ended") << 11 << false << QString();
}

void TestRecordToolBarsView::playStateSetsThePlayButton()
{
    QFETCH(int, state);
    QFETCH(bool, checked);
    QFETCH(QString, tip);
    RecordToolBarsView bar;
    IconButton* play = bar.button(RecordToolBarsView::Play);
    // Two starting points that differ in both check mark and tip: playing gives checked with
    // "Pause Playback", paused gives unchecked with "Keep Playing". A state meant to change
    // nothing, such as 7, has to keep both pairs; from a single start, a state that wrongly set
    // that same pair would go unnoticed.
    for (const win::PlayStatus before : {win::PlayPlaying, win::PlayPaused}) {
        bar.setPlayState(before);
        const bool checkedBefore = play->isChecked();
        const QString tipBefore = play->toolTip();
        bar.setPlayState(win::PlayStatus(state));
        QCOMPARE(play->isChecked(), tip.isEmpty() ? checkedBefore : checked);
        QCOMPARE(play->toolTip(), tip.isEmpty() ? tipBefore : tip);
    }
}

void TestRecordToolBarsView::speedMenu_data()
{
    // The action id is the speed times four, which keeps the quarter steps whole: 0.25 is 1, 1.0
    // is 4, 8.0 is 32. The icon names end in the same number.
    QTest::addColumn<int>("action");
    QTest::addColumn<double>("speed");
    QTest::newRow("quarter") << 1 << 0.25;
    QTest::newRow("normal") << 4 << 1.0;
    QTest::newRow("2x") << 8 << 2.0;
    QTest::newRow("8x") << 32 << 8.0;
}

void TestRecordToolBarsView::speedMenu()
{
    QFETCH(int, action);
    QFETCH(double, speed);
    RecordToolBarsView bar;
    bar.setBtnEnable(true);
    QSignalSpy speeds(&bar, &RecordToolBarsView::sendSpeedChange);
    QAction* entry = bar.speedMenu()->getAction(action);
    QVERIFY(entry);
    entry->trigger();
    QCOMPARE(speeds.count(), 1);
    QCOMPARE(speeds.at(0).at(0).toDouble(), speed);
    QCOMPARE(bar.speedIconName(), QStringLiteral("bom_speed_%1").arg(action));
    // What the page hands back shows the same step.
    bar.setCurrentSpeed(1.0);
    // The icon already shows the chosen step from the menu, so the speed first goes to normal. For
    // 2x the name goes from bom_speed_8 to bom_speed_4 and has to come back to bom_speed_8 through
    // setCurrentSpeed() alone.
    bar.setCurrentSpeed(speed);
    QCOMPARE(bar.speedIconName(), QStringLiteral("bom_speed_%1").arg(action));
}

namespace {

// The heights of the runs of rows that hold ink (alpha at least half) in the
// columns [left, right) of the picture, top to bottom.
QList<int> inkRuns(const QImage& picture, int left, int right)
{
    QList<int> runs;
    // Height of the run being counted, 0 between runs. With ink in rows 2-10, 13-14 and 17-25 the
    // blank rows 11 and 15 close the first two runs, and the result is 9, 2, 9.
    int run = 0;
    for (int y = 0; y < picture.height(); ++y) {
        bool ink = false;
        // One inked pixel is enough for the row, so the scan stops there.
        for (int x = left; x < right && !ink; ++x)
            ink = qAlpha(picture.pixel(x, y)) >= 128;
        if (ink) {
            ++run;
        } else if (run > 0) {
            runs << run;
            run = 0;
        }
    }
    // A run that reaches the bottom row has no blank row after it to close it and would be lost
    // without this.
    if (run > 0)
        runs << run;
    return runs;
}

} // namespace

void TestRecordToolBarsView::slowSpeedFiguresAreReadable_data()
{
    QTest::addColumn<double>("speed");
    QTest::newRow("1/4x") << 0.25;
    QTest::newRow("1/2x") << 0.5;
}

// The fraction is stacked in the left half of the 38 px button, beside the
// "x": its figures are drawn at least 9 px high at one device pixel per
// pixel, from a picture of at least the button's size, not scaled up; and
// readable in the speed menu too.
void TestRecordToolBarsView::slowSpeedFiguresAreReadable()
{
    QFETCH(double, speed);
    RecordToolBarsView bar;
    bar.setBtnEnable(true);
    bar.setCurrentSpeed(speed);
    IconButton* button = bar.button(RecordToolBarsView::Speed);
    const QPixmap picture = button->shownPixmap(1.0);
    // Sizes are in device pixels: the 38 px button at ratio 2.0 has to give a 76 px picture.
    QCOMPARE(picture.size(), QSize(38, 38));
    QCOMPARE(button->shownPixmap(2.0).size(), QSize(76, 76));
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    // Columns 0 to 18 of 38. The "x" lies to the right; its ink would fill the blank rows between
    // figure and bar and merge the runs.
    const QList<int> runs = inkRuns(image, 0, image.width() / 2);
    // Numerator, bar, denominator.
    QVERIFY2(runs.size() == 3, qPrintable(QStringLiteral("ink runs %1").arg(runs.size())));
    // Runs come top to bottom, so the first is the numerator and the last the denominator. The
    // count check above has already left the test on a mismatch, so neither call meets an empty
    // list.
    QVERIFY2(runs.first() >= 9, qPrintable(QString::number(runs.first())));
    QVERIFY2(runs.last() >= 9, qPrintable(QString::number(runs.last())));

    // The speed menu draws its icons 24 px, where the figures are 8 px high
    // (5 px in a menu's usual 16).
    MenuWidget* menu = bar.speedMenu();
    // The menu is passed along so that a style which treats this widget specially answers with the
    // size it really uses.
    const int side = menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu);
    QCOMPARE(side, 24);
    // The same key as in the speed menu's rows: 0.25 gives action 1, 0.5 gives action 2.
    const QAction* entry = menu->getAction(qRound(speed * 4));
    QVERIFY(entry);
    const QImage inMenu = entry->icon().pixmap(side).toImage().convertToFormat(QImage::Format_ARGB32);
    const QList<int> menuRuns = inkRuns(inMenu, 0, inMenu.width() / 2);
    QCOMPARE(menuRuns.size(), 3);
    QVERIFY2(menuRuns.first() >= 8, qPrintable(QString::number(menuRuns.first())));
    QVERIFY2(menuRuns.last() >= 8, qPrintable(QString::number(menuRuns.last())));
}

void TestRecordToolBarsView::soundButtonTexts()
{
    RecordToolBarsView bar;
    IconButton* voice = bar.button(RecordToolBarsView::Voice);
    // Both texts read "Unmute": the button's own and the one the page sets.
    QCOMPARE(voice->toolTip(), QStringLiteral("Unmute"));
    // The tip names what a click would do, so with the sound on it reads "Mute". Switching on and
    // off again checks the text setVoiceState() sets, not just the one the button was built with.
    bar.setVoiceState(true);
    QVERIFY(voice->isChecked());
    QCOMPARE(voice->toolTip(), QStringLiteral("Mute"));
    bar.setVoiceState(false);
    QVERIFY(!voice->isChecked());
    QCOMPARE(voice->toolTip(), QStringLiteral("Unmute"));
}

void TestRecordToolBarsView::legendWholeAtThePagesWidth()
{
    // As wide as the page beside the side bar in a 1280 px window.
    RecordToolBarsView bar;
    bar.resize(964, 72);
    // A layout gives the children their final widths when the window is shown; measured earlier,
    // the legends' widths would mean nothing.
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    for (RecordTypeLabel* legend : {bar.regularLegend(), bar.eventLegend()}) {
        const int text = QFontMetrics(legend->font()).horizontalAdvance(legend->text());
        // Room for the icon, 6 more pixels and the full text in the label's own font; anything
        // narrower would cut the legend.
        QVERIFY2(legend->width() >= legend->iconSize().width() + 6 + text, qPrintable(legend->text()));
    }
    QCOMPARE(bar.regularLegend()->text(), QStringLiteral("Regular Video"));
    QCOMPARE(bar.regularLegend()->iconColor(), QColor(0x5A, 0x80, 0xE5));
    QCOMPARE(bar.eventLegend()->iconColor(), QColor(0xFD, 0x7A, 0x50));
}

void TestRecordToolBarsView::disabledBarStillListsDownloads()
{
    RecordToolBarsView bar;
    QSignalSpy details(&bar, &RecordToolBarsView::sendShowDownDetails);
    QSignalSpy general(&bar, &RecordToolBarsView::sendDownloadGeneralVideo);
    QSignalSpy event(&bar, &RecordToolBarsView::sendDownloadEventVideo);
    MenuWidget* menu = bar.downloadMenu();
    // The closing false shows that an enabled bar can be disabled again, and leaves it disabled
    // for the trigger after the loop.
    for (const bool on : {false, true, false}) {
        bar.setBtnEnable(on);
        for (int id : {RecordToolBarsView::Play, RecordToolBarsView::Voice, RecordToolBarsView::StepBack,
                       RecordToolBarsView::GoAhead, RecordToolBarsView::Speed, RecordToolBarsView::Strategy,
                       RecordToolBarsView::FullScreen})
            QCOMPARE(bar.button(id)->isEnabled(), on);
        QCOMPARE(bar.eventTypeButton()->isEnabled(), on);
        // The button stays enabled in either state because its menu holds the details entry, which
        // would be out of reach otherwise.
        QVERIFY(bar.button(RecordToolBarsView::Download)->isEnabled());
        QCOMPARE(menu->getAction(RecordToolBarsView::DownloadGeneral)->isEnabled(), on);
        QCOMPARE(menu->getAction(RecordToolBarsView::DownloadEvent)->isEnabled(), on);
        QVERIFY(menu->getAction(RecordToolBarsView::DownloadDetails)->isEnabled());
    }
    menu->getAction(RecordToolBarsView::DownloadDetails)->trigger();
    QCOMPARE(details.count(), 1);
    // Counts can't be negative, so a sum of 0 means that neither download signal was sent.
    QCOMPARE(general.count() + event.count(), 0);
    bar.setBtnEnable(true);
    menu->getAction(RecordToolBarsView::DownloadGeneral)->trigger();
    menu->getAction(RecordToolBarsView::DownloadEvent)->trigger();
    QCOMPARE(general.count(), 1);
    QCOMPARE(event.count(), 1);
    QCOMPARE(details.count(), 1);
}

void TestRecordToolBarsView::eventTypeMenuAndReset()
{
    RecordToolBarsView bar;
    // The spies are in place before the device is set, because building the menu already sends a
    // type.
    QSignalSpy types(&bar, &RecordToolBarsView::sendPlayEventTypeChange);
    QSignalSpy clicks(&bar, &RecordToolBarsView::sendBtnClicked);
    bar.setBtnEnable(true);
    bar.setCurDeviceId(kCardCam);
    // A guarded pointer: it turns null when the menu is deleted, which the end of the reset check
    // relies on.
    QPointer<MenuWidget> menu = bar.eventTypeButton()->menu();
    QVERIFY(menu);
    const QList<QAction*> actions = menu->actions();
    // With at least two entries the first differs from the last, "All Events", so choosing it
    // below is a real change.
    QVERIFY(actions.size() >= 2);
    QCOMPARE(actions.last()->data().toInt(), -1);
    QCOMPARE(actions.last()->text(), QStringLiteral("All Events"));
    // Nobody has chosen anything yet: setting the device announces the default type, -1, by
    // itself.
    QCOMPARE(types.count(), 1);
    QCOMPARE(types.at(0).at(0).toInt(), -1);
    // A chosen type reaches the page.
    actions.first()->trigger();
    QCOMPARE(types.count(), 2);
    QCOMPARE(types.at(1).at(0).toInt(), actions.first()->data().toInt());
    // An existing menu stays.
    bar.setCurDeviceId(kCloudCam);
    QCOMPARE(bar.eventTypeButton()->menu(), menu.data());
    QCOMPARE(types.count(), 2);

    // Play, sound and speed are moved off their defaults so that the reset has something to undo.
    bar.setPlayState(win::PlayPlaying);
    bar.setVoiceState(true);
    bar.setCurrentSpeed(4.0);
    QTest::mouseClick(bar.button(RecordToolBarsView::GoAhead), Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), int(RecordToolBarsView::GoAhead));

    bar.resetBtnState();
    QVERIFY(!bar.eventTypeButton()->menu());
    // A deletion by deleteLater() waits for the event loop, which this test doesn't enter here, so
    // pending deletions are delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!menu);
    QCOMPARE(bar.eventTypeButton()->text(), QStringLiteral("All Events"));
    QVERIFY(!bar.button(RecordToolBarsView::Play)->isChecked());
    QCOMPARE(bar.button(RecordToolBarsView::Play)->toolTip(), QStringLiteral("Start Playing"));
    QVERIFY(!bar.button(RecordToolBarsView::Voice)->isChecked());
    // No player is current: the normal speed.
    QCOMPARE(bar.speedIconName(), QStringLiteral("bom_speed_4"));
    QVERIFY(!bar.button(RecordToolBarsView::Play)->isEnabled());
    // The next device gets a menu of its own.
    bar.setCurDeviceId(kCloudCam);
    QVERIFY(bar.eventTypeButton()->menu());
    // One signal for the first menu, one for the chosen type and one for the new menu's default.
    QCOMPARE(types.count(), 3);
}

void TestRecordToolBarsView::badgeCountsEveryDevicesDownloads()
{
    MediaVideoDownloadManager* downloads = MediaVideoDownloadManager::getInstance();
    RecordToolBarsView bar;
    IconButton* download = bar.button(RecordToolBarsView::Download);
    // The badge of a new bar starts from the queue as it stands, not from zero.
    QCOMPARE(download->getNoticeNum(), downloads->getDownInfoList().size());
    const QDate day = scriptSlice(kOtherCam, "10:00:00", "10:10:00");
    QVERIFY(day.isValid());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Both downloads are taken and then held: no answer ever comes.
    simcloud_drop_next("ZJ_DownRecordStreamByTime", 2);
    QList<int> ids;
    // The ranges are 10:00-10:04 and 10:05-10:09: both lie inside the scripted slice and they
    // don't overlap. Two jobs match the two answers dropped above.
    for (int minute : {0, 5})
        ids << downloads->addDownloadItem(kOtherCam, QDateTime(day, QTime(10, minute)),
                                          QDateTime(day, QTime(10, minute + 4)), win::PlayStreamTfCard, folder.path());
    // The bar belongs to no device: downloads of any device count.
    bar.setCurDeviceId(kCardCam);
    // The bar was built before the jobs were added, so it has to follow the queue's changes. The
    // jobs belong to kOtherCam while the bar is set to kCardCam.
    QCOMPARE(download->getNoticeNum(), 2);
    QCOMPARE(simcloud_requests("ZJ_DownRecordStreamByTime").size(), size_t(2));
    // Leaves time for a late event to change the count; unanswered jobs have to stay in the queue.
    QTest::qWait(200);
    QCOMPARE(download->getNoticeNum(), 2);
    // The queue is a singleton that outlives this test, so the jobs are taken out before the bar
    // and the temporary folder go.
    for (int id : ids)
        downloads->stopDownload(id);
    QCOMPARE(download->getNoticeNum(), 0);
    simcloud_reset();
    simcloud_media_clear_days();
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here as well.
QTEST_MAIN(TestRecordToolBarsView)
#include "tst_recordtoolbarsview.moc"
