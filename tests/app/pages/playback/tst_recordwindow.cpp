// The playback page on the real library and scripted days: which device it
// plays and from where, what a click on the axis shows, how far stalls jump,
// skipping regular recording, a step back across midnight, going on after a
// slice's end (into a touching piece of the other source, over a gap and
// over midnight, and stopping after the day's last), another day picked
// while one plays, seeks while paused or stopped, the play strategy and
// speed, a start the library refuses and ids the account lacks.
#include "PlaybackTestSupport.h"

#include "CalenderWidget.h"
#include "IconButton.h"
#include "MediaVideoDownloadManager.h"
#include "MsgTipToast.h"
#include "MenuButton.h"
#include "PlayController.h"
#include "PlayMask.h"
#include "PlayView.h"
#include "DownloadDetailsDialog.h"
#include "EventVideoDownloadDialog.h"
#include "GeneralVideoDownloadDialog.h"
#include "PlaybackStrategyDialog.h"
#include "RecordPlayCardWidget.h"
#include "RecordPlayView.h"
#include "RecordPlayerManager.h"
#include "RecordSidebarView.h"
#include "RecordTimeAxisWidget.h"
#include "RecordTimeToolView.h"
#include "RecordToolBarsView.h"
#include "RecordWindow.h"
#include "PictureWatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace Playback;

namespace {

// The card camera's day: three slices, two events on the card (clips of
// 30 s), and a day before it without recordings. The other camera's two
// days meet at midnight.
const QDate kPageDay(2025, 6, 16);
const QDate kEmptyDay(2025, 6, 15);
const QDate kNightBefore(2025, 6, 19);
const QDate kNightAfter(2025, 6, 20);
// Short pieces that play to their ends: a card piece that a cloud piece
// touches, a gap, the day's last piece; and a piece up to midnight with one
// right after it.
const QDate kPieceDay(2025, 6, 17);
const QDate kToMidnight(2025, 6, 23);
const QDate kFromMidnight(2025, 6, 24);

std::string pageDayText(const QDate& date)
{
    return date.toString(Qt::ISODate).toStdString();
}

long long msAt(const QDate& date, const char* clock)
{
    return scripted::at(pageDayText(date), clock);
}

QDateTime timeAt(const QDate& date, const char* clock)
{
    return QDateTime::fromMSecsSinceEpoch(msAt(date, clock));
}

bool scriptPageDays()
{
    SimcloudDay day;
    day.card = {{msAt(kPageDay, "06:00:00"), msAt(kPageDay, "06:10:00")},
                {msAt(kPageDay, "07:00:00"), msAt(kPageDay, "07:00:15")},
                {msAt(kPageDay, "07:30:00"), msAt(kPageDay, "07:40:00")}};
    auto event = [](int type, const char* clock) {
        SimcloudDayEvent e;
        e.cloud = false;
        e.type = type;
        e.timeMs = msAt(kPageDay, clock);
        return e;
    };
    day.events = {event(100000, "06:02:00"), event(100001, "06:05:00")};
    SimcloudDay before;
    before.card = {{msAt(kNightBefore, "23:50:00"), msAt(kNightBefore, "23:59:59")}};
    SimcloudDay after;
    after.card = {{msAt(kNightAfter, "00:00:00"), msAt(kNightAfter, "00:10:00")}};
    SimcloudDay pieces;
    pieces.card = {{msAt(kPieceDay, "10:00:00"), msAt(kPieceDay, "10:00:04")},
                   {msAt(kPieceDay, "10:00:20"), msAt(kPieceDay, "10:00:24")}};
    pieces.cloud = {{msAt(kPieceDay, "10:00:04"), msAt(kPieceDay, "10:00:08")}};
    SimcloudDay toMidnight;
    toMidnight.card = {{msAt(kToMidnight, "23:59:55"), msAt(kToMidnight, "23:59:59")}};
    SimcloudDay fromMidnight;
    fromMidnight.card = {{msAt(kFromMidnight, "00:00:00"), msAt(kFromMidnight, "00:00:04")}};
    return simcloud_media_script_day(kCardCam, pageDayText(kPieceDay), pieces)
           && simcloud_media_script_day(kCardCam, pageDayText(kToMidnight), toMidnight)
           && simcloud_media_script_day(kCardCam, pageDayText(kFromMidnight), fromMidnight)
           && simcloud_media_script_day(kCardCam, pageDayText(kPageDay), day)
           && simcloud_media_script_day(kCardCam, pageDayText(kEmptyDay), SimcloudDay())
           && simcloud_media_script_day(kOtherCam, pageDayText(kNightBefore), before)
           && simcloud_media_script_day(kOtherCam, pageDayText(kNightAfter), after);
}

RecordPlayerManager* pool()
{
    return RecordPlayerManager::getInstance();
}

std::unique_ptr<RecordWindow> shownPage()
{
    auto page = std::make_unique<RecordWindow>();
    page->resize(1280, 800);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    return page;
}

RecordPlayCardWidget* cardOf(RecordWindow* page)
{
    return page->playView()->card();
}

// The moment the card's picture shows (its time strip), -1 without one.
long long shownMs(RecordWindow* page)
{
    PlayView* view = cardOf(page)->getPlayView();
    if (!view || !cardOf(page)->showsVideo())
        return -1;
    const VideoFrameRef frame = view->currentFrame();
    if (!frame || !frame->isDrawable())
        return -1;
    return simcloud_media_read_strip(frame->y(), frame->width(), frame->height(), frame->width());
}

bool showsBetween(RecordWindow* page, long long fromMs, long long toMs, int timeoutMs = 20000)
{
    return QTest::qWaitFor(
        [&] {
            const long long shown = shownMs(page);
            return shown >= fromMs && shown <= toMs;
        },
        timeoutMs);
}

// Where the device's recorded streams were opened, in request order.
QList<QDateTime> streamStarts(const QString& deviceId)
{
    QList<QDateTime> starts;
    for (const SimcloudRequest& request : simcloud_requests("ZJ_CreatRecordStream")) {
        if (request.args.size() >= 3 && QString::fromStdString(request.args.at(0)) == deviceId)
            starts << QDateTime::fromString(QString::fromStdString(request.args.at(2)),
                                            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return starts;
}

// The device's stream starts with repeats in a row folded into one.
QList<QDateTime> distinctStarts(const QString& deviceId)
{
    QList<QDateTime> starts;
    for (const QDateTime& start : streamStarts(deviceId)) {
        if (starts.isEmpty() || starts.last() != start)
            starts << start;
    }
    return starts;
}

// The device's recorded streams from either source, in request order, as
// "card|cloud yyyy-MM-dd HH:mm:ss", repeats in a row folded into one.
QStringList pieceStarts(const QString& deviceId)
{
    QStringList starts;
    for (const SimcloudRequest& request : simcloud_requests()) {
        const bool card = request.function == "ZJ_CreatRecordStream";
        if (!card && request.function != "ZJ_CreatCloudStream")
            continue;
        if (request.args.size() < 3 || QString::fromStdString(request.args.at(0)) != deviceId)
            continue;
        const QString start = (card ? QStringLiteral("card ") : QStringLiteral("cloud "))
                              + QString::fromStdString(request.args.at(2));
        if (starts.isEmpty() || starts.last() != start)
            starts << start;
    }
    return starts;
}

QString pieceStart(const char* source, const QDate& date, const char* clock)
{
    return QStringLiteral("%1 %2 %3").arg(QLatin1String(source), date.toString(Qt::ISODate), QLatin1String(clock));
}

// Every mask the card shows while it lives, sampled every few milliseconds
// (a mask that waits for a press stays far longer).
class MaskWatch : public QObject
{
public:
    explicit MaskWatch(RecordPlayCardWidget* card) : m_card(card)
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            if (!m_card)
                return;
            const PlayMask::MaskState state = m_card->getMaskState();
            if (!m_card->showsVideo() && (m_seen.isEmpty() || m_seen.last() != state))
                m_seen << state;
            m_buttonShown = m_buttonShown || m_card->getMask()->isButtonShown();
        });
        timer->start(5);
    }
    bool saw(PlayMask::MaskState state) const { return m_seen.contains(state); }
    bool buttonShown() const { return m_buttonShown; }

private:
    QPointer<RecordPlayCardWidget> m_card;
    QList<PlayMask::MaskState> m_seen;
    bool m_buttonShown = false;
};

// Plays the device's day from the page and waits for its first picture.
bool playsFromStart(RecordWindow* page, const QString& deviceId, const QDate& date, long long firstMs)
{
    page->recordVideo(deviceId, date);
    return showsBetween(page, firstMs, firstMs + 3000);
}

// Answers the strategy dialog once it is up.
void answerStrategy(QObject* context, std::function<void(PlaybackStrategyDialog*)> answer)
{
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, answer] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<PlaybackStrategyDialog*>(widget);
            if (dialog && dialog->isVisible()) {
                poll->stop();
                poll->deleteLater();
                answer(dialog);
                return;
            }
        }
    });
    poll->start(20);
}

// Runs `answer` on the first visible top-level widget of type T once it is up.
template <typename T>
void whenUp(QObject* context, std::function<void(T*)> answer)
{
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, answer] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<T*>(widget);
            if (dialog && dialog->isVisible()) {
                poll->stop();
                poll->deleteLater();
                answer(dialog);
                return;
            }
        }
    });
    poll->start(20);
}

} // namespace

class TestRecordWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void startsAtTheFirstSlice_data();
    void startsAtTheFirstSlice();
    void sameDeviceIsIgnored();
    void noStorageDisablesTheBar();
    void unknownIdsAreIgnored_data();
    void unknownIdsAreIgnored();
    void axisClickShowsTheClickedMoment();
    void anotherDeviceBringsTheAxisToItsPlay();
    void stallsJumpFurtherUntilAPicture_data();
    void stallsJumpFurtherUntilAPicture();
    void stoppedDataIsWaitedForThenLostThenPlaysAgain();
    void strategy_data();
    void strategy();
    void skipRegularGoesEventToEvent();
    void stepBackOverMidnightPlaysOn();
    void sliceEndsGoOnToTheDayEnd();
    void sliceEndAtMidnightGoesOnAtTheNextDay();
    void startAskedAtASliceEndPlaysTheNextOnce_data();
    void startAskedAtASliceEndPlaysTheNextOnce();
    void playBeforeAnyTimeStartsTheShownDay();
    void pickedDayStopsThePlay_data();
    void pickedDayStopsThePlay();
    void dayPickedWhileNothingPlaysShowsItsWord();
    void seekWhilePausedShowsTheMomentAndStaysPaused();
    void axisClickWhileStoppedPlaysThere();
    void doubleSpeed();
    void refusedStartShowsLoadFailed();
    void dialogsGoWithThePage_data();
    void dialogsGoWithThePage();
    void startDownloadOnlyWhenAJobStarted_data();
    void startDownloadOnlyWhenAJobStarted();

private:
    std::unique_ptr<ModelSession> m_session;
    std::unique_ptr<RecordWindow> m_page;
};

void TestRecordWindow::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    QVERIFY(login());
    QVERIFY(scriptPageDays());
}

void TestRecordWindow::cleanupTestCase()
{
    simcloud_media_clear_days();
    RecordPlayVideoManager::clear();
    DeviceManager::clear();
    m_session.reset();
}

void TestRecordWindow::init()
{
    // Each test asks for its days afresh.
    RecordPlayVideoManager::clear();
    simcloud_reset();
    m_page = shownPage();
    QVERIFY(m_page);
}

void TestRecordWindow::cleanup()
{
    m_page.reset();
    QVERIFY(!pool()->getPlayer(kCardCam));
    QVERIFY(!pool()->getPlayer(kOtherCam));
    QVERIFY(ModelSession::drain());
    QTRY_COMPARE_WITH_TIMEOUT(simcloud_media_open_streams(), 0, 10000);
    simcloud_media_clear_device_state(kOtherCam);
    simcloud_media_set_data_stopped(kCardCam, false);
}

void TestRecordWindow::startsAtTheFirstSlice_data()
{
    QTest::addColumn<int>("listDelayMs");
    QTest::newRow("list at once") << 0;
    QTest::newRow("list 3 s late") << 3000;
}

void TestRecordWindow::startsAtTheFirstSlice()
{
    QFETCH(int, listDelayMs);
    if (listDelayMs > 0)
        simcloud_delay_next("ZJ_GetPeerRecordSliceList", listDelayMs);
    m_page->recordVideo(kCardCam, kPageDay);
    QCOMPARE(m_page->currentDeviceId(), QString(kCardCam));
    QCOMPARE(m_page->sidebar()->getCurDate(), kPageDay);
    QCOMPARE(m_page->timeTool()->currentDate(), kPageDay);
    QVERIFY(m_page->isStartPending());
    QVERIFY(m_page->toolBars()->button(RecordToolBarsView::Play)->isEnabled());
    QTRY_VERIFY(!m_page->isStartPending());
    // A late list is waited for rather than taken as a day without
    // recordings.
    if (listDelayMs > 0)
        QVERIFY(m_page->isWaitingForDay());
    QVERIFY(showsBetween(m_page.get(), msAt(kPageDay, "06:00:00"), msAt(kPageDay, "06:00:03")));
    QCOMPARE(streamStarts(kCardCam), QList<QDateTime> {timeAt(kPageDay, "06:00:00")});
    QVERIFY(!m_page->isWaitingForDay());
}

void TestRecordWindow::sameDeviceIsIgnored()
{
    QVERIFY(playsFromStart(m_page.get(), kCardCam, kPageDay, msAt(kPageDay, "06:00:00")));
    PlayController* player = pool()->getPlayer(kCardCam);
    QVERIFY(player);
    m_page->onDeviceClickPlay(kCardCam);
    m_page->onDropsPlay(kCardCam);
    QVERIFY(!m_page->isStartPending());
    QCOMPARE(pool()->getPlayer(kCardCam), player);
    QTest::qWait(RecordWindow::kStartDelayMs + 300);
    QCOMPARE(streamStarts(kCardCam).size(), 1);
    QVERIFY(cardOf(m_page.get())->showsVideo());
}

void TestRecordWindow::noStorageDisablesTheBar()
{
    m_page->recordVideo(kHallway, kPageDay);
    QCOMPARE(m_page->currentDeviceId(), QString(kHallway));
    QCOMPARE(cardOf(m_page.get())->getMaskState(), PlayMask::NoTfCard);
    QVERIFY(!m_page->isStartPending());
    for (int id : {RecordToolBarsView::Play, RecordToolBarsView::StepBack, RecordToolBarsView::Strategy})
        QVERIFY(!m_page->toolBars()->button(id)->isEnabled());
    QTest::qWait(RecordWindow::kStartDelayMs + 300);
    QVERIFY(streamStarts(kHallway).isEmpty());
    QCOMPARE(cardOf(m_page.get())->getMaskState(), PlayMask::NoTfCard);
}

void TestRecordWindow::unknownIdsAreIgnored_data()
{
    QTest::addColumn<bool>("drop");
    QTest::newRow("dropped") << true;
    QTest::newRow("jumped to") << false;
}

void TestRecordWindow::unknownIdsAreIgnored()
{
    QFETCH(bool, drop);
    const QString stranger = QStringLiteral("PB99999999");
    QVERIFY(playsFromStart(m_page.get(), kCardCam, kPageDay, msAt(kPageDay, "06:00:00")));
    if (drop)
        m_page->onDropsPlay(stranger);
    else
        m_page->recordVideo(stranger, kPageDay);
    QCOMPARE(m_page->currentDeviceId(), QString(kCardCam));
    QVERIFY(!pool()->getPlayer(stranger));
    QVERIFY(!m_page->isStartPending());
    // The device plays on.
    const long long before = shownMs(m_page.get());
    QVERIFY(showsBetween(m_page.get(), before + 1000, before + 60000, 10000));
}

void TestRecordWindow::axisClickShowsTheClickedMoment()
{
    QVERIFY(playsFromStart(m_page.get(), kCardCam, kPageDay, msAt(kPageDay, "06:00:00")));
    RecordTimeAxisWidget* axis = m_page->timeTool()->timeAxis();
    const int x = axis->getTimePos(QTime(6, 5, 0));
    QTest::mousePress(axis, Qt::LeftButton, Qt::NoModifier, QPoint(x, 30));
    QTest::mouseRelease(axis, Qt::LeftButton, Qt::NoModifier, QPoint(x, 30));
    const QDateTime clicked = axis->getCurScaleLineTime();
    // One pixel of a day's page is well over a minute.
    QVERIFY(qAbs(clicked.secsTo(timeAt(kPageDay, "06:05:00"))) < 300);
    const long long at = clicked.toMSecsSinceEpoch();
    QVERIFY(showsBetween(m_page.get(), at - 1000, at + 1000, 10000));
}

// On a 30-minute span the axis shows the page of the device playing; the
// next device, on another day and hour, brings the axis to its own play
// line instead of leaving the first device's page (empty, or in the
// future) on display.
void TestRecordWindow::anotherDeviceBringsTheAxisToItsPlay()
{
    RecordTimeAxisWidget* axis = m_page->timeTool()->timeAxis();
    m_page->timeTool()->spanButton()->setCheckedAction(int(TimeAxis_30));
    QVERIFY(playsFromStart(m_page.get(), kOtherCam, kNightBefore, msAt(kNightBefore, "23:50:00")));
    QTRY_COMPARE(axis->getCurrentPage(), 47);

    QVERIFY(playsFromStart(m_page.get(), kCardCam, kPageDay, msAt(kPageDay, "06:00:00")));
    QTRY_VERIFY(axis->getCurScaleLineTime() >= timeAt(kPageDay, "06:00:00"));
    QCOMPARE(axis->getCurrentPage(), 12);
    QVERIFY(axis->lineX() >= 0);
}

// The data stops: each stall moves on from the play time (before the first
// picture, from where the start began), 1 s further than the one before; a
// seek's own report keeps the distance and a picture resets it.
void TestRecordWindow::stallsJumpFurtherUntilAPicture_data()
{
    QTest::addColumn<bool>("pictureFirst");
    QTest::newRow("while playing") << true;
    QTest::newRow("before the first picture") << false;
}

void TestRecordWindow::stallsJumpFurtherUntilAPicture()
{
    QFETCH(bool, pictureFirst);
    QSignalSpy stamps(pool(), &RecordPlayerManager::sendTimeStamp);
    QDateTime from = timeAt(kPageDay, "06:00:00");
    if (pictureFirst) {
        QVERIFY(playsFromStart(m_page.get(), kCardCam, kPageDay, msAt(kPageDay, "06:00:00")));
        QVERIFY(showsBetween(m_page.get(), msAt(kPageDay, "06:00:03"), msAt(kPageDay, "06:05:00")));
        simcloud_reset();
        simcloud_media_set_data_stopped(kCardCam, true);
        // The play time the stall found: the last time stamp.
        QTRY_VERIFY_WITH_TIMEOUT(streamStarts(kCardCam).size() >= 1, 20000);
        for (const QList<QVariant>& stamp : stamps) {
            if (stamp.at(0).toString() == kCardCam)
                from = QDateTime::fromSecsSinceEpoch(stamp.at(1).toLongLong());
        }
    } else {
        simcloud_media_set_data_stopped(kCardCam, true);
        m_page->recordVideo(kCardCam, kPageDay);
        QTRY_VERIFY_WITH_TIMEOUT(streamStarts(kCardCam).size() >= 1, 20000);
        QCOMPARE(streamStarts(kCardCam).takeFirst(), from);
        QTRY_COMPARE(pool()->getPlayer(kCardCam)->getPlayStatus(), win::PlayOpening);
        simcloud_reset();
        // The library holds its waiting reports back while a stream opens:
        // the pool relays three as a later player would send them.
        for (int stall = 0; stall < 3; ++stall)
            emit pool()->sendPlayStateChange(kCardCam, win::PlayWaitingData);
    }
    QTRY_VERIFY_WITH_TIMEOUT(streamStarts(kCardCam).size() >= 3, 20000);
    const QList<QDateTime> seeks = streamStarts(kCardCam);
    QCOMPARE(from.secsTo(seeks.at(0)), 3);
    QCOMPARE(seeks.at(0).secsTo(seeks.at(1)), 4);
    QCOMPARE(seeks.at(1).secsTo(seeks.at(2)), 5);
    QVERIFY(m_page->endCount() >= 3);

    const int count = m_page->endCount();
    m_page->onPlayStateChange(kCardCam, win::PlaySeeking);
    QCOMPARE(m_page->endCount(), count);
    // Another device's stall is none of the page's business.
    m_page->onPlayStateChange(kOtherCam, win::PlayStreamLost);
    QCOMPARE(m_page->endCount(), count);

    simcloud_media_set_data_stopped(kCardCam, false);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->endCount(), 0, 15000);
    QTRY_VERIFY(cardOf(m_page.get())->showsVideo());
}

// The camera stops sending under a playing recording while the cloud stays
// up: the frozen picture is covered by the waiting mask, the play is lost
// long before the player would give up on it, and it plays again by itself
// once data comes. On short limits.
void TestRecordWindow::stoppedDataIsWaitedForThenLostThenPlaysAgain()
{
    PictureWatch::setLimits(1000, 3000, 4000);
    RecordPlayCardWidget::setLostRetry(500);
    const auto restore = qScopeGuard([] {
        PictureWatch::setLimits(-1, -1, -1);
        RecordPlayCardWidget::setLostRetry(-1);
    });
    QVERIFY(playsFromStart(m_page.get(), kCardCam, kPageDay, msAt(kPageDay, "06:00:00")));
    RecordPlayCardWidget* card = cardOf(m_page.get());
    simcloud_media_set_data_stopped(kCardCam, true);
    QTRY_COMPARE_WITH_TIMEOUT(card->getMaskState(), PlayMask::WaitingVideo, 3000);
    QVERIFY(!card->showsVideo());
    QCOMPARE(card->getMask()->text(), QStringLiteral("Waiting for video…"));
    QTRY_COMPARE_WITH_TIMEOUT(card->getMaskState(), PlayMask::LoadFailed, 5000);
    QVERIFY(card->getMask()->isButtonShown());
    QCOMPARE(card->getMask()->findChild<QAbstractButton*>()->text(), QStringLiteral("Play Again"));

    simcloud_media_set_data_stopped(kCardCam, false);
    QTRY_VERIFY_WITH_TIMEOUT(card->showsVideo(), 15000);
    QCOMPARE(m_page->currentDeviceId(), QString(kCardCam));
}

void TestRecordWindow::strategy_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void TestRecordWindow::strategy()
{
    QFETCH(bool, accept);
    QVERIFY(playsFromStart(m_page.get(), kCardCam, kPageDay, msAt(kPageDay, "06:00:00")));
    double shownGeneral = 0;
    double shownEvent = 0;
    answerStrategy(this, [&](PlaybackStrategyDialog* dialog) {
        shownGeneral = dialog->getGeneralSpeed();
        shownEvent = dialog->getEventSpeed();
        QVERIFY(!dialog->getSkipVideoChecked());
        dialog->skipBox()->setChecked(true);
        dialog->generalSlider()->setValue(1);
        dialog->eventSlider()->setValue(2);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    m_page->onBtnClicked(RecordToolBarsView::Strategy);
    QCOMPARE(shownGeneral, 1.0);
    QCOMPARE(shownEvent, 1.0);
    QCOMPARE(m_page->skipRegular(), accept);
    QCOMPARE(pool()->getRecordSpeed(), accept ? 2.0 : 1.0);
    QCOMPARE(pool()->getEventSpeed(), accept ? 4.0 : 1.0);
    // Another device clears the skip.
    m_page->onDeviceClickPlay(kOtherCam);
    QVERIFY(!m_page->skipRegular());
}

void TestRecordWindow::skipRegularGoesEventToEvent()
{
    QVERIFY(playsFromStart(m_page.get(), kCardCam, kPageDay, msAt(kPageDay, "06:00:00")));
    answerStrategy(this, [](PlaybackStrategyDialog* dialog) {
        dialog->skipBox()->setChecked(true);
        dialog->eventSlider()->setValue(2);
        dialog->accept();
    });
    m_page->onBtnClicked(RecordToolBarsView::Strategy);
    QVERIFY(m_page->skipRegular());
    PlayController* player = pool()->getPlayer(kCardCam);
    // From event to event (a second into each), then the play stops after
    // the last one.
    QTRY_COMPARE_WITH_TIMEOUT(player->getPlayStatus(), win::PlayIdle, 60000);
    QCOMPARE(distinctStarts(kCardCam), (QList<QDateTime> {timeAt(kPageDay, "06:00:00"), timeAt(kPageDay, "06:02:01"),
                                                          timeAt(kPageDay, "06:05:01")}));
    const QDateTime end = m_page->timeTool()->getCurScaleLineTime();
    QVERIFY2(end >= timeAt(kPageDay, "06:05:25") && end <= timeAt(kPageDay, "06:05:35"), qPrintable(end.toString()));
    QTest::qWait(1000);
    QCOMPARE(distinctStarts(kCardCam).size(), 3);
}

void TestRecordWindow::stepBackOverMidnightPlaysOn()
{
    QVERIFY(playsFromStart(m_page.get(), kOtherCam, kNightAfter, msAt(kNightAfter, "00:00:00")));
    QVERIFY(showsBetween(m_page.get(), msAt(kNightAfter, "00:00:02"), msAt(kNightAfter, "00:05:00")));
    QTRY_VERIFY(m_page->timeTool()->getCurScaleLineTime() >= timeAt(kNightAfter, "00:00:02"));
    QTest::mouseClick(m_page->toolBars()->button(RecordToolBarsView::StepBack), Qt::LeftButton);
    // The side bar and the axis turn to the day before, whose list comes
    // after the seek asked for it.
    QCOMPARE(m_page->sidebar()->getCurDate(), kNightBefore);
    QCOMPARE(m_page->timeTool()->currentDate(), kNightBefore);
    QVERIFY(showsBetween(m_page.get(), msAt(kNightBefore, "23:59:25"), msAt(kNightBefore, "23:59:59")));
    QVERIFY(cardOf(m_page.get())->showsVideo());
    QCOMPARE(m_page->currentDeviceId(), QString(kOtherCam));
}

// Each piece plays to its end and play goes on from the next piece's first
// moment, with its source: the cloud piece the card piece touches (from the
// very second the card's recording ends, none left out), then the
// day's last piece after the gap; after that the card says there is no
// recording. A slice's end never shows the traffic reminder.
void TestRecordWindow::sliceEndsGoOnToTheDayEnd()
{
    RecordPlayCardWidget* card = cardOf(m_page.get());
    MaskWatch watch(card);
    QVERIFY(playsFromStart(m_page.get(), kCardCam, kPieceDay, msAt(kPieceDay, "10:00:00")));
    QVERIFY(showsBetween(m_page.get(), msAt(kPieceDay, "10:00:04"), msAt(kPieceDay, "10:00:07")));
    QVERIFY(showsBetween(m_page.get(), msAt(kPieceDay, "10:00:20"), msAt(kPieceDay, "10:00:23")));
    QTRY_COMPARE_WITH_TIMEOUT(card->getMaskState(), PlayMask::NoRecording, 20000);
    QVERIFY(!card->showsVideo());
    PlayController* player = pool()->getPlayer(kCardCam);
    QVERIFY(player);
    QCOMPARE(player->getPlayStatus(), win::PlayIdle);
    const QStringList played {pieceStart("card", kPieceDay, "10:00:00"), pieceStart("cloud", kPieceDay, "10:00:04"),
                              pieceStart("card", kPieceDay, "10:00:20")};
    QCOMPARE(pieceStarts(kCardCam), played);
    QVERIFY(!watch.saw(PlayMask::TrafficReminder));
    QVERIFY(!watch.buttonShown());
    QTest::qWait(1000);
    QCOMPARE(pieceStarts(kCardCam), played);
    QCOMPARE(card->getMaskState(), PlayMask::NoRecording);
}

// A piece that runs to midnight goes on at the next day's first piece; the
// side bar and the axis turn to that day.
void TestRecordWindow::sliceEndAtMidnightGoesOnAtTheNextDay()
{
    RecordPlayCardWidget* card = cardOf(m_page.get());
    MaskWatch watch(card);
    QVERIFY(playsFromStart(m_page.get(), kCardCam, kToMidnight, msAt(kToMidnight, "23:59:55")));
    QVERIFY(showsBetween(m_page.get(), msAt(kFromMidnight, "00:00:00"), msAt(kFromMidnight, "00:00:03")));
    QCOMPARE(m_page->sidebar()->getCurDate(), kFromMidnight);
    QCOMPARE(m_page->timeTool()->currentDate(), kFromMidnight);
    QTRY_COMPARE_WITH_TIMEOUT(card->getMaskState(), PlayMask::NoRecording, 20000);
    QCOMPARE(pieceStarts(kCardCam), (QStringList {pieceStart("card", kToMidnight, "23:59:55"),
                                                  pieceStart("card", kFromMidnight, "00:00:00")}));
    QVERIFY(!watch.saw(PlayMask::TrafficReminder));
}

// A start asked for between the stream's end and its stop, by the card's
// start request or by the Play button, and the page's own start at the stop
// open the next piece once between them (the library refuses a second start
// while the first opens); play goes on.
void TestRecordWindow::startAskedAtASliceEndPlaysTheNextOnce_data()
{
    QTest::addColumn<bool>("byPlayButton");
    QTest::newRow("the card's start request") << false;
    QTest::newRow("the Play button") << true;
}

void TestRecordWindow::startAskedAtASliceEndPlaysTheNextOnce()
{
    QFETCH(bool, byPlayButton);
    RecordPlayCardWidget* card = cardOf(m_page.get());
    const QMetaObject::Connection asking = connect(
        pool(), &RecordPlayerManager::sendPlayStateChange, this,
        [this, card, byPlayButton](const QString& deviceId, win::PlayStatus state) {
            if (deviceId != kCardCam || state != win::PlayRecordEnded)
                return;
            if (byPlayButton)
                m_page->onBtnClicked(RecordToolBarsView::Play);
            else
                emit card->sendStartPlay();
        });
    MaskWatch watch(card);
    QVERIFY(playsFromStart(m_page.get(), kCardCam, kPieceDay, msAt(kPieceDay, "10:00:00")));
    QVERIFY(showsBetween(m_page.get(), msAt(kPieceDay, "10:00:05"), msAt(kPieceDay, "10:00:07")));
    disconnect(asking);
    // A second start the library refuses would show the load failure.
    QVERIFY(!watch.saw(PlayMask::LoadFailed));
    QCOMPARE(pieceStarts(kCardCam).mid(0, 2),
             (QStringList {pieceStart("card", kPieceDay, "10:00:00"), pieceStart("cloud", kPieceDay, "10:00:04")}));
    // Play goes on to the day's last piece.
    QVERIFY(showsBetween(m_page.get(), msAt(kPieceDay, "10:00:20"), msAt(kPieceDay, "10:00:23")));
    QVERIFY(!watch.saw(PlayMask::LoadFailed));
}

// Play pressed before any picture gave the axis a time starts the shown day
// at its first moment: at its first slice. Here the device's start found an
// empty day, and then the user picked another one.
void TestRecordWindow::playBeforeAnyTimeStartsTheShownDay()
{
    m_page->recordVideo(kCardCam, kEmptyDay);
    QTRY_VERIFY(!m_page->isStartPending());
    QTRY_VERIFY(!m_page->isWaitingForDay());
    QCOMPARE(cardOf(m_page.get())->getMaskState(), PlayMask::NoRecording);
    QVERIFY(streamStarts(kCardCam).isEmpty());
    m_page->sidebar()->setCurrentDate(kPageDay);
    QVERIFY(!m_page->timeTool()->getCurScaleLineTime().isValid());
    QTest::mouseClick(m_page->toolBars()->button(RecordToolBarsView::Play), Qt::LeftButton);
    QVERIFY(showsBetween(m_page.get(), msAt(kPageDay, "06:00:00"), msAt(kPageDay, "06:00:03")));
    QCOMPARE(streamStarts(kCardCam), QList<QDateTime> {timeAt(kPageDay, "06:00:00")});
}

// A day picked while another day plays stops that play: no picture of the
// old day under the new day's axis, no step or piece end going on in it.
// The card says how to play the new day, or that it has no recordings.
void TestRecordWindow::pickedDayStopsThePlay_data()
{
    QTest::addColumn<QDate>("picked");
    QTest::addColumn<int>("mask");
    QTest::newRow("a day with recordings") << kPieceDay << int(PlayMask::PlayPrompt);
    QTest::newRow("a day without") << kEmptyDay << int(PlayMask::NoRecording);
}

void TestRecordWindow::pickedDayStopsThePlay()
{
    QFETCH(QDate, picked);
    QFETCH(int, mask);
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    store->updateRecordList(kCardCam, picked.startOfDay(), true);
    QTRY_VERIFY_WITH_TIMEOUT(store->isRecordListCached(kCardCam, picked), 10000);
    QVERIFY(playsFromStart(m_page.get(), kCardCam, kPageDay, msAt(kPageDay, "06:00:00")));
    m_page->sidebar()->calender()->onSelectDate(picked);
    QCOMPARE(m_page->timeTool()->currentDate(), picked);
    RecordPlayCardWidget* card = cardOf(m_page.get());
    QTRY_COMPARE(pool()->getPlayer(kCardCam)->getPlayStatus(), win::PlayIdle);
    QVERIFY(!card->showsVideo());
    QCOMPARE(int(card->getMaskState()), mask);
    QVERIFY(!m_page->timeTool()->getCurScaleLineTime().isValid());
    // Go Ahead has no play to step in; nothing opens the old day again.
    QTest::mouseClick(m_page->toolBars()->button(RecordToolBarsView::GoAhead), Qt::LeftButton);
    QTest::qWait(1000);
    QCOMPARE(streamStarts(kCardCam).size(), 1);
    QCOMPARE(pool()->getPlayer(kCardCam)->getPlayStatus(), win::PlayIdle);
    if (mask == PlayMask::PlayPrompt) {
        QTest::mouseClick(m_page->toolBars()->button(RecordToolBarsView::Play), Qt::LeftButton);
        QVERIFY(showsBetween(m_page.get(), msAt(picked, "10:00:00"), msAt(picked, "10:00:03")));
    }
}

// Nothing plays after a day without recordings: each day picked then says
// what it has, also once a list read late comes in.
void TestRecordWindow::dayPickedWhileNothingPlaysShowsItsWord()
{
    const QDate unread = kEmptyDay.addDays(-2);
    QVERIFY(simcloud_media_script_day(kCardCam, pageDayText(unread), SimcloudDay()));
    RecordPlayCardWidget* card = cardOf(m_page.get());
    m_page->recordVideo(kCardCam, kEmptyDay);
    QTRY_VERIFY(!m_page->isStartPending() && !m_page->isWaitingForDay());
    QCOMPARE(card->getMaskState(), PlayMask::NoRecording);
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    store->updateRecordList(kCardCam, kPageDay.startOfDay(), true);
    QTRY_VERIFY_WITH_TIMEOUT(store->isRecordListCached(kCardCam, kPageDay), 10000);

    m_page->sidebar()->calender()->onSelectDate(kPageDay);
    QCOMPARE(card->getMaskState(), PlayMask::PlayPrompt);
    m_page->sidebar()->calender()->onSelectDate(kEmptyDay);
    QCOMPARE(card->getMaskState(), PlayMask::NoRecording);
    m_page->sidebar()->calender()->onSelectDate(unread);
    QVERIFY(!store->isRecordListCached(kCardCam, unread));
    QCOMPARE(card->getMaskState(), PlayMask::PlayPrompt);
    QTRY_COMPARE_WITH_TIMEOUT(card->getMaskState(), PlayMask::NoRecording, 10000);
    QCOMPARE(streamStarts(kCardCam).size(), 0);
}

// Paused, Go Ahead and a click on the axis show the moment they go to, and
// play stays paused there.
void TestRecordWindow::seekWhilePausedShowsTheMomentAndStaysPaused()
{
    QVERIFY(playsFromStart(m_page.get(), kCardCam, kPageDay, msAt(kPageDay, "06:00:00")));
    QVERIFY(showsBetween(m_page.get(), msAt(kPageDay, "06:00:01"), msAt(kPageDay, "06:00:05")));
    PlayController* player = pool()->getPlayer(kCardCam);
    QTest::mouseClick(m_page->toolBars()->button(RecordToolBarsView::Play), Qt::LeftButton);
    QTRY_COMPARE(player->getPlayStatus(), win::PlayPaused);
    const long long paused = shownMs(m_page.get());
    QTest::mouseClick(m_page->toolBars()->button(RecordToolBarsView::GoAhead), Qt::LeftButton);
    QVERIFY(showsBetween(m_page.get(), paused + 29000, paused + 36000));
    QTRY_COMPARE(player->getPlayStatus(), win::PlayPaused);

    RecordTimeAxisWidget* axis = m_page->timeTool()->timeAxis();
    const int x = axis->getTimePos(QTime(6, 5, 0));
    QTest::mousePress(axis, Qt::LeftButton, Qt::NoModifier, QPoint(x, 30));
    QTest::mouseRelease(axis, Qt::LeftButton, Qt::NoModifier, QPoint(x, 30));
    const long long clicked = axis->getCurScaleLineTime().toMSecsSinceEpoch();
    QVERIFY(showsBetween(m_page.get(), clicked - 1000, clicked + 6000));
    QTRY_COMPARE(player->getPlayStatus(), win::PlayPaused);
    // A picture fetched before the pause may still show; then it holds.
    const long long held = shownMs(m_page.get());
    QTest::qWait(1500);
    QVERIFY(shownMs(m_page.get()) - held <= 200);
    QCOMPARE(player->getPlayStatus(), win::PlayPaused);
    // Play goes on from there.
    QTest::mouseClick(m_page->toolBars()->button(RecordToolBarsView::Play), Qt::LeftButton);
    QVERIFY(showsBetween(m_page.get(), held + 1000, held + 10000));
}

// A click on a recording while nothing plays starts play at that moment,
// instead of moving the line over a blank picture.
void TestRecordWindow::axisClickWhileStoppedPlaysThere()
{
    m_page->recordVideo(kCardCam, kEmptyDay);
    QTRY_VERIFY(!m_page->isStartPending());
    QTRY_VERIFY(!m_page->isWaitingForDay());
    QCOMPARE(cardOf(m_page.get())->getMaskState(), PlayMask::NoRecording);
    m_page->sidebar()->setCurrentDate(kPageDay);
    RecordTimeAxisWidget* axis = m_page->timeTool()->timeAxis();
    QTRY_VERIFY(axis->getTimePos(QTime(6, 5, 0)) >= 0);
    const int x = axis->getTimePos(QTime(6, 5, 0));
    QTest::mousePress(axis, Qt::LeftButton, Qt::NoModifier, QPoint(x, 30));
    QTest::mouseRelease(axis, Qt::LeftButton, Qt::NoModifier, QPoint(x, 30));
    const long long clicked = axis->getCurScaleLineTime().toMSecsSinceEpoch();
    QVERIFY(showsBetween(m_page.get(), clicked - 1000, clicked + 3000));
    QCOMPARE(streamStarts(kCardCam).size(), 1);
}

void TestRecordWindow::doubleSpeed()
{
    QVERIFY(playsFromStart(m_page.get(), kCardCam, kPageDay, msAt(kPageDay, "06:00:00")));
    RecordToolBarsView* bar = m_page->toolBars();
    emit bar->sendSpeedChange(2.0);
    QCOMPARE(pool()->getPlayer(kCardCam)->getBasicSpeed(), 2.0);
    QCOMPARE(pool()->getBasicSpeed(), 2.0);
    // Without a player the bar goes back to its empty state.
    m_page->onClosePlay();
    bar->setBtnEnable(true);
    emit bar->sendSpeedChange(2.0);
    QVERIFY(!bar->button(RecordToolBarsView::Play)->isEnabled());
    QCOMPARE(m_page->currentDeviceId(), QString());
}

// A storage-card camera gone offline refuses the start: the card says the
// video failed to load, not that there is no recording.
void TestRecordWindow::refusedStartShowsLoadFailed()
{
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    store->updateRecordList(kOtherCam, kNightAfter.startOfDay(), true);
    QTRY_VERIFY_WITH_TIMEOUT(store->isRecordListCached(kOtherCam, kNightAfter), 10000);
    simcloud_media_set_device_state(kOtherCam, SimcloudMediaState::Offline);
    m_page->recordVideo(kOtherCam, kNightAfter);
    QTRY_COMPARE_WITH_TIMEOUT(cardOf(m_page.get())->getMaskState(), PlayMask::LoadFailed, 10000);
    QVERIFY(!cardOf(m_page.get())->showsVideo());
}

QTEST_MAIN(TestRecordWindow)
#include "tst_recordwindow.moc"

void TestRecordWindow::dialogsGoWithThePage_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("time range") << 0;
    QTest::newRow("events") << 1;
    QTest::newRow("download list") << 2;
    QTest::newRow("play strategy") << 3;
}

// Each dialog the page opens is the page's child, and a logout that deletes
// the page while the dialog runs leaves nothing behind to delete twice.
void TestRecordWindow::dialogsGoWithThePage()
{
    QFETCH(int, which);
    QVERIFY(playsFromStart(m_page.get(), kCardCam, kPageDay, msAt(kPageDay, "06:00:00")));
    QPointer<QDialog> seen;
    bool childOfThePage = false;
    auto dropPage = [this, &seen, &childOfThePage](QDialog* dialog) {
        seen = dialog;
        childOfThePage = dialog->parentWidget() == m_page.get();
        m_page.reset();
    };
    RecordToolBarsView* bar = m_page->toolBars();
    switch (which) {
    case 0:
        whenUp<GeneralVideoDownloadDialog>(this, dropPage);
        emit bar->sendDownloadGeneralVideo();
        break;
    case 1:
        whenUp<EventVideoDownloadDialog>(this, dropPage);
        emit bar->sendDownloadEventVideo();
        break;
    case 2:
        whenUp<DownloadDetailsDialog>(this, dropPage);
        emit bar->sendShowDownDetails();
        break;
    default:
        whenUp<PlaybackStrategyDialog>(this, dropPage);
        m_page->onBtnClicked(RecordToolBarsView::Strategy);
        break;
    }
    QVERIFY(childOfThePage);
    QVERIFY(!m_page);
    QVERIFY(!seen);
}

void TestRecordWindow::startDownloadOnlyWhenAJobStarted_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("started") << false;
    QTest::newRow("refused at once") << true;
}

// The range dialog queues the hour from the play time: "Start Download"
// only when a job started; a refused start is told by the job's failure.
void TestRecordWindow::startDownloadOnlyWhenAJobStarted()
{
    QFETCH(bool, refused);
    QVERIFY(playsFromStart(m_page.get(), kCardCam, kPageDay, msAt(kPageDay, "06:00:00")));
    MediaVideoDownloadManager* queue = MediaVideoDownloadManager::getInstance();
    const std::shared_ptr<void> emptied(nullptr, [queue](void*) {
        for (MediaDownloadInfo* job : queue->getDownInfoList())
            queue->stopDownload(job->getDownId());
    });
    if (refused) {
        simcloud_fail_next("ZJ_DownRecordStreamByTime", -1, 10);
        simcloud_fail_next("ZJ_DownCloudStreamByTime", -1, 10);
    }
    QSignalSpy added(queue, &MediaVideoDownloadManager::sendAddDownloadTask);
    QSignalSpy failed(queue, &MediaVideoDownloadManager::sendDownloadFailed);
    whenUp<GeneralVideoDownloadDialog>(this, [](GeneralVideoDownloadDialog* dialog) {
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QLatin1String("Confirm"))
                button->click();
    });
    emit m_page->toolBars()->sendDownloadGeneralVideo();
    QVERIFY(!added.isEmpty());
    QCOMPARE(failed.size(), refused ? added.size() : 0);
    QStringList toasts;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* toast = qobject_cast<MsgTipToast*>(widget); toast && toast->isVisible()) {
            toasts << toast->text();
            toast->hide();
        }
    QCOMPARE(toasts.contains(QStringLiteral("Start Download")), !refused);
}
