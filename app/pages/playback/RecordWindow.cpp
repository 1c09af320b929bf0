#include "RecordWindow.h"

#include "CalenderWidget.h"
#include "Clock.h"
#include "DeviceInfo.h"
#include "DeviceManager.h"
#include "DownloadDetailsDialog.h"
#include "EventVideoDownloadDialog.h"
#include "GeneralVideoDownloadDialog.h"
#include "GlobalMessage.h"
#include "IconButton.h"
#include "MediaVideoDownloadManager.h"
#include "MsgTipToast.h"
#include "PlayController.h"
#include "PlayMask.h"
#include "PlaybackStrategyDialog.h"
#include "RecordPlayVideoManager.h"
#include "RecordPlayView.h"
#include "RecordPlayerManager.h"
#include "RecordSidebarView.h"
#include "RecordTimeAxisWidget.h"
#include "RecordTimeToolView.h"
#include "RecordToolBarsView.h"

#include <QDebug>
#include <QFrame>
#include <QPointer>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A play time this close to its slice's end, after the slice ended, goes on
// at the next slice (or, for the day's last slice, at the next day when the
// slice runs to midnight).
constexpr qint64 kSliceEndMs = 2000;
// How far past the moment a paused seek went to a picture may be and still
// be taken as its own: a key frame may come a little after the moment.
constexpr qint64 kSoughtPictureSeconds = 5;

} // namespace

RecordWindow::RecordWindow(QWidget* parent) : BaseContentWindow(parent)
{
    initView();
    initConnect();
    m_sidebar->setCurrentDate(Clock::today());
}

RecordWindow::~RecordWindow()
{
    // The card gives its player back with the page; the pool's current
    // device goes with it.
    if (!m_deviceId.isEmpty())
        RecordPlayerManager::getInstance()->setPlayDeviceId(QString());
}

void RecordWindow::initView()
{
    setBackgroundColor(QColor("#FFFFFF"));
    m_sidebar = new RecordSidebarView(this);
    m_sidebar->setFixedWidth(RecordSidebarView::kWidth);
    m_playView = new RecordPlayView(this);
    m_timeTool = new RecordTimeToolView(this);
    m_timeTool->setFixedHeight(58);
    m_toolBars = new RecordToolBarsView(this);
    m_toolBars->setFixedHeight(72);

    auto* separator = new QFrame(this);
    separator->setFixedWidth(16);
    separator->setStyleSheet(QStringLiteral("QFrame{border:none;background:#DDDDDD}"));
    m_sidebarBtn = new IconButton(QStringLiteral("arrow_sidebar"), separator);
    m_sidebarBtn->setCheckedIconName(QStringLiteral("arrow_sidebar_checked"));
    m_sidebarBtn->setCheckable(true);
    m_sidebarBtn->setFixedSize(16, 16);
    m_sidebarBtn->setIconSize(11, 11);
    auto* separatorLayout = new QVBoxLayout(separator);
    separatorLayout->setContentsMargins(0, 0, 0, 0);
    separatorLayout->addWidget(m_sidebarBtn, 0, Qt::AlignCenter);

    auto* bottom = new QVBoxLayout();
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(2);
    bottom->addWidget(m_timeTool);
    bottom->addWidget(m_toolBars);
    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(m_playView, 1);
    column->addLayout(bottom);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_sidebar);
    layout->addWidget(separator);
    layout->addLayout(column, 1);

    m_startTimer = new QTimer(this);
    m_startTimer->setSingleShot(true);
    m_startTimer->setTimerType(Qt::PreciseTimer);
    m_startTimer->setInterval(kStartDelayMs);
    m_waitTimer = new QTimer(this);
    m_waitTimer->setSingleShot(true);
    m_waitTimer->setInterval(kDayWaitMs);
}

void RecordWindow::initConnect()
{
    connect(m_sidebarBtn, &IconButton::clicked, this, &RecordWindow::onSidebarBtnClicked);
    connect(m_sidebar, &RecordSidebarView::sendDeviceClickPlay, this, &RecordWindow::onDeviceClickPlay);
    connect(m_sidebar, &RecordSidebarView::sendCurrentDateChange, this, &RecordWindow::onCurrentDateChange);
    connect(m_sidebar->calender(), &CalenderWidget::sendSelectDate, this, &RecordWindow::onDatePicked);
    connect(m_playView, &RecordPlayView::sendClosePlay, this, &RecordWindow::onClosePlay);
    connect(m_playView, &RecordPlayView::sendStartPlay, this, &RecordWindow::onViewStartPlay);
    connect(m_playView, &RecordPlayView::sendDropsPlay, this, &RecordWindow::onDropsPlay);
    connect(m_toolBars, &RecordToolBarsView::sendBtnClicked, this, &RecordWindow::onBtnClicked);
    connect(m_toolBars, &RecordToolBarsView::sendSpeedChange, this, &RecordWindow::onPlaySpeedChange);
    connect(m_toolBars, &RecordToolBarsView::sendPlayEventTypeChange, this, &RecordWindow::onPlayEventTypeChange);
    connect(m_toolBars, &RecordToolBarsView::sendDownloadGeneralVideo, this, &RecordWindow::onDownloadRange);
    connect(m_toolBars, &RecordToolBarsView::sendDownloadEventVideo, this, &RecordWindow::onDownloadEvents);
    connect(m_toolBars, &RecordToolBarsView::sendShowDownDetails, this, &RecordWindow::onDownloadList);
    connect(m_timeTool, &RecordTimeToolView::sendSeekPlayTime, this, &RecordWindow::onSeekPlayTime);
    connect(m_timeTool, &RecordTimeToolView::sendPlayDateChange, this, &RecordWindow::onPlayDateChange);
    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    connect(pool, &RecordPlayerManager::sendTimeStamp, this, &RecordWindow::onTimeStampChange);
    connect(pool, &RecordPlayerManager::sendPlayStateChange, this, &RecordWindow::onPlayStateChange);
    connect(RecordPlayVideoManager::getInstance(), &RecordPlayVideoManager::sendRecordVideoUpdate, this,
            &RecordWindow::onRecordVideoUpdate);
    connect(m_startTimer, &QTimer::timeout, this, &RecordWindow::onStartTimeout);
    connect(m_waitTimer, &QTimer::timeout, this, &RecordWindow::onDayWaitTimeout);
    connect(DeviceManager::getInstance(), &DeviceManager::sendRemovedDevice, this, &RecordWindow::onDeviceLeft);
}

bool RecordWindow::isStartPending() const
{
    return m_startTimer->isActive();
}

void RecordWindow::recordVideo(const QString& deviceId, const QDate& date)
{
    if (!deviceId.isEmpty() && !DeviceManager::getInstance()->getDeviceMainInfo(deviceId)) {
        qInfo().noquote() << QStringLiteral("回放设备不存在") << deviceId;
        return;
    }
    onClosePlay();
    m_sidebar->setCurrentDate(date);
    onDeviceClickPlay(deviceId);
}

void RecordWindow::onEnter()
{
    m_sidebar->resetData();
}

void RecordWindow::onLeave()
{
    onClosePlay();
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    store->clearData();
    store->updateCurDateData();
}

void RecordWindow::onSidebarBtnClicked(bool checked)
{
    if (checked)
        m_sidebar->hideSidebar();
    else
        m_sidebar->showSidebar();
}

void RecordWindow::onDeviceClickPlay(const QString& deviceId)
{
    if (deviceId == m_deviceId)
        return;
    // A drop or a jump with an id the account lacks: the device plays on.
    if (!deviceId.isEmpty() && !DeviceManager::getInstance()->getDeviceMainInfo(deviceId)) {
        qInfo().noquote() << QStringLiteral("回放设备不存在") << deviceId;
        return;
    }
    m_startTimer->stop();
    cancelWait();
    m_endCount = 0;
    m_sliceEnded = false;
    m_pauseAtPicture = false;
    m_lastPlayTime = QDateTime();

    RecordPlayerManager::getInstance()->setPlayDeviceId(deviceId);
    m_playView->setPlayDevice(deviceId);
    m_deviceId = deviceId;
    m_skipRegular = false;
    m_sidebar->setPlayDevice(deviceId);
    m_timeTool->setPlayDevice(deviceId);
    // The new device has played nothing yet. The axis leaves the page the
    // last device was shown on, so that it follows the new play line to its
    // page (a page the user chose stays only while the line is on it).
    m_timeTool->setCurrentPlayTime(QDateTime());
    m_timeTool->timeAxis()->adjustStartTime();
    m_timeTool->setDisplayEventId(-1);
    m_toolBars->resetBtnState();
    if (deviceId.isEmpty())
        return;

    DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(deviceId);
    if (device && device->isNoCloudAndCard()) {
        qInfo().noquote() << QStringLiteral("无云无卡，跳过播放");
        return;
    }
    m_toolBars->setBtnEnable(true);
    m_toolBars->setCurDeviceId(deviceId);
    m_startTimer->start();
}

void RecordWindow::onDeviceLeft(const QString& deviceId)
{
    if (deviceId.isEmpty() || deviceId != m_deviceId)
        return;
    qInfo().noquote() << QStringLiteral("回放设备已不在账户中") << deviceId;
    // Nothing more of it is queued: a download dialog open on it closes
    // unanswered.
    for (GeneralVideoDownloadDialog* dialog : findChildren<GeneralVideoDownloadDialog*>())
        dialog->reject();
    for (EventVideoDownloadDialog* dialog : findChildren<EventVideoDownloadDialog*>())
        dialog->reject();
    onClosePlay();
    m_playView->setPlayMaskState(PlayMask::DeviceLeft);
}

void RecordWindow::onStartTimeout()
{
    if (m_deviceId.isEmpty())
        return;
    play(QDateTime(m_sidebar->getCurDate(), QTime(0, 0, 0, 1)), PlayKind::AutoStart);
}

void RecordWindow::onCurrentDateChange(const QDate& date)
{
    m_timeTool->setCurrentDate(date);
}

void RecordWindow::onDatePicked(const QDate& date)
{
    // The play of another day stops: its picture, its steps and its going
    // on at a piece's end would all be of a day the axis no longer shows.
    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    PlayController* player = pool->getPlayer(m_deviceId);
    const bool waiting = m_wait.active && m_wait.time.date() != date;
    if (!player)
        return;
    if (player->getPlayStatus() == win::PlayIdle && !waiting) {
        // Nothing plays: what the card said of the last day is said of the
        // new one.
        if (showsDayWord()) {
            RecordPlayVideoManager::getInstance()->getRecordList(m_deviceId, date);
            showDayWord(date);
        }
        return;
    }
    qInfo().noquote() << QStringLiteral("切换日期，停止播放") << date.toString(Qt::ISODate);
    cancelWait();
    m_endCount = 0;
    m_sliceEnded = false;
    m_pauseAtPicture = false;
    m_lastPlayTime = QDateTime();
    pool->stopPlay(m_deviceId);
    m_timeTool->setCurrentPlayTime(QDateTime());
    m_toolBars->setPlayState(win::PlayIdle);
    showDayWord(date);
}

bool RecordWindow::showsDayWord() const
{
    const PlayMask::MaskState shown = m_playView->card()->getMaskState();
    return !m_deviceId.isEmpty() && (shown == PlayMask::NoRecording || shown == PlayMask::PlayPrompt);
}

void RecordWindow::showDayWord(const QDate& date)
{
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    const bool none = store->isRecordListCached(m_deviceId, date) && !store->hasRecord(m_deviceId, date);
    m_playView->setPlayMaskState(none ? PlayMask::NoRecording : PlayMask::PlayPrompt);
}

void RecordWindow::onClosePlay()
{
    onDeviceClickPlay(QString());
}

void RecordWindow::onViewStartPlay()
{
    // Keep Playing only ever starts: a press that comes after the start
    // (the player opening or playing already) must not pause it.
    PlayController* player = RecordPlayerManager::getInstance()->getPlayer(m_deviceId);
    if (player && player->getPlayStatus() == win::PlayIdle)
        startFromAxis();
}

void RecordWindow::startFromAxis()
{
    QDateTime time = m_timeTool->getCurScaleLineTime();
    if (!time.isValid())
        time = shownDayStart();
    if (m_sliceEnded) {
        const QDateTime next = pastEndedSlice(time);
        if (next.isValid())
            time = next;
    }
    play(time, PlayKind::Start);
}

void RecordWindow::onDropsPlay(const QString& deviceId)
{
    onDeviceClickPlay(deviceId);
}

void RecordWindow::onBtnClicked(int id)
{
    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    PlayController* player = pool->getPlayer(m_deviceId);
    if (!player) {
        m_toolBars->resetBtnState();
        return;
    }
    switch (id) {
    case RecordToolBarsView::Play:
        m_pauseAtPicture = false;
        switch (player->getPlayStatus()) {
        case win::PlayOpening:
        case win::PlayPlaying:
            player->pausePlay();
            break;
        case win::PlayPaused:
            player->resumePlay();
            break;
        case win::PlayIdle:
            startFromAxis();
            break;
        default:
            break;
        }
        break;
    case RecordToolBarsView::Voice:
        player->setVoiceState(!player->getVoiceState());
        m_toolBars->setVoiceState(player->getVoiceState());
        break;
    case RecordToolBarsView::FullScreen:
        emit GlobalMessage::getInstance()->sendFullWidget(m_playView);
        break;
    case RecordToolBarsView::StepBack:
        m_timeTool->shiftingTime(-30);
        break;
    case RecordToolBarsView::GoAhead:
        m_timeTool->shiftingTime(30);
        break;
    case RecordToolBarsView::Strategy:
        openStrategy();
        break;
    default:
        break;
    }
}

void RecordWindow::openStrategy()
{
    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    QPointer<PlaybackStrategyDialog> dialog = new PlaybackStrategyDialog(this);
    dialog->setGeneralSpeed(pool->getRecordSpeed());
    dialog->setEventSpeed(pool->getEventSpeed());
    dialog->setSkipVideoChecked(m_skipRegular);
    const bool accepted = runDialog(dialog) == QDialog::Accepted;
    if (!dialog)
        return;
    if (accepted) {
        pool->setRecordSpeed(dialog->getGeneralSpeed());
        pool->setEventSpeed(dialog->getEventSpeed());
        m_skipRegular = dialog->getSkipVideoChecked();
    }
    delete dialog.data();
}

void RecordWindow::onPlaySpeedChange(double speed)
{
    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    PlayController* player = pool->getPlayer(m_deviceId);
    if (!player) {
        m_toolBars->resetBtnState();
        return;
    }
    player->setBasicSpeed(speed);
}

void RecordWindow::onPlayEventTypeChange(int eventType)
{
    m_timeTool->setDisplayEventId(eventType);
}

void RecordWindow::onSeekPlayTime(const QDateTime& time)
{
    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    PlayController* player = pool->getPlayer(m_deviceId);
    if (!player) {
        m_toolBars->setPlayState(win::PlayIdle);
        return;
    }
    if (!time.isValid()) {
        cancelWait();
        pool->stopPlay(m_deviceId);
        return;
    }
    switch (player->getPlayStatus()) {
    case win::PlayIdle: {
        // Nothing plays: the moment chosen on the axis starts play there.
        DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(m_deviceId);
        if (!device || device->isNoCloudAndCard())
            return;
        m_startTimer->stop();
        play(time, PlayKind::Start);
        return;
    }
    case win::PlayPaused:
        // Paused, the picture follows the axis: play goes on for the seek
        // and pauses again at its first picture.
        if (!player->resumePlay())
            return;
        m_pauseAtPicture = true;
        break;
    default:
        break;
    }
    play(time, PlayKind::Seek);
}

void RecordWindow::onPlayDateChange(const QDate& date)
{
    m_sidebar->setCurrentDate(date);
}

void RecordWindow::onTimeStampChange(const QString& deviceId, long seconds)
{
    if (deviceId != m_deviceId)
        return;
    // A picture still on its way from a play that was stopped moves nothing.
    PlayController* player = RecordPlayerManager::getInstance()->getPlayer(deviceId);
    if (!player || player->getPlayStatus() == win::PlayIdle)
        return;
    m_timeTool->setCurrentPlayTime(QDateTime::fromSecsSinceEpoch(seconds));
    if (m_pauseAtPicture && pausedAtSoughtPicture(seconds))
        return;
    const bool inEvent = m_timeTool->isEventVideo();
    if (m_skipRegular && !inEvent) {
        onSeekPlayTime(m_timeTool->getNextEventStartTime());
        return;
    }
    RecordPlayerManager::getInstance()->setPlaybackType(inEvent);
}

bool RecordWindow::pausedAtSoughtPicture(long seconds)
{
    // Pictures from before the seek may still come: the pause waits for
    // one of the moment sought.
    const qint64 sought = m_lastPlayTime.toSecsSinceEpoch();
    if (!m_lastPlayTime.isValid() || seconds < sought - 1 || seconds > sought + kSoughtPictureSeconds)
        return false;
    PlayController* player = RecordPlayerManager::getInstance()->getPlayer(m_deviceId);
    if (!player || !player->pausePlay())
        return false;
    m_pauseAtPicture = false;
    m_toolBars->setPlayState(player->getPlayStatus());
    return true;
}

void RecordWindow::onPlayStateChange(const QString& deviceId, win::PlayStatus state)
{
    if (deviceId != m_deviceId)
        return;
    qInfo().noquote() << QStringLiteral("播放状态改变") << int(state);
    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    switch (state) {
    case win::PlayStreamLost:
    case win::PlayWaitingData: {
        ++m_endCount;
        const int step = int(std::trunc(pool->getBasicSpeed() * m_endCount + 2.0));
        const QDateTime target = playBase().addSecs(step);
        m_timeTool->setCurrentPlayTime(target);
        play(target, state == win::PlayStreamLost ? PlayKind::Start : PlayKind::Seek);
        break;
    }
    case win::PlayNoData:
        pool->stopPlay(m_deviceId);
        m_playView->setPlayMaskState(PlayMask::NoRecording);
        break;
    case win::PlaySeeking:
        break;
    case win::PlayRecordEnded:
        m_sliceEnded = true;
        m_endCount = 0;
        break;
    case win::PlayStopped:
        m_endCount = 0;
        m_pauseAtPicture = false;
        // The library takes a new start only once the ended stream has
        // stopped: the end's own report comes too early.
        if (m_sliceEnded)
            playPastEndedSlice();
        break;
    default:
        if (state == RecordPlayerManager::PlayRefused)
            m_playView->setPlayMaskState(PlayMask::LoadFailed);
        m_endCount = 0;
        break;
    }
    // The device may have changed inside the play request above.
    if (PlayController* player = pool->getPlayer(m_deviceId))
        m_toolBars->setPlayState(player->getPlayStatus());
}

void RecordWindow::play(const QDateTime& time, PlayKind kind)
{
    cancelWait();
    if (m_deviceId.isEmpty() || !time.isValid())
        return;
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    const QDate date = time.date();
    if (!store->isRecordListCached(m_deviceId, date)) {
        // Asks for the day unless it is asked for already.
        store->getRecordList(m_deviceId, date);
        m_wait.active = true;
        m_wait.deviceId = m_deviceId;
        m_wait.time = time;
        m_wait.kind = kind;
        m_waitTimer->start();
        qInfo().noquote() << QStringLiteral("等待录像列表") << date.toString(Qt::ISODate);
        return;
    }
    playNow(time, kind);
}

void RecordWindow::playNow(const QDateTime& time, PlayKind kind)
{
    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    // Where play really begins: a time between slices goes to the next one.
    RecordVideoInfo slice;
    m_lastPlayTime = RecordPlayVideoManager::getInstance()->getStartTime(m_deviceId, time, slice) ? slice.start : time;
    m_sliceEnded = false;
    switch (kind) {
    case PlayKind::AutoStart:
        // A day without recordings keeps the card's "no recording".
        if (RecordPlayVideoManager::getInstance()->hasRecord(m_deviceId, time.date()))
            pool->startPlay(m_deviceId, time);
        break;
    case PlayKind::Start:
        pool->startPlay(m_deviceId, time);
        break;
    case PlayKind::Seek:
        qInfo().noquote() << QStringLiteral("跳转时间") << time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        pool->seekPlay(m_deviceId, time);
        break;
    }
}

void RecordWindow::cancelWait()
{
    m_wait = Wait();
    m_waitTimer->stop();
}

void RecordWindow::onRecordVideoUpdate(const QString& deviceId, const QDate& date)
{
    // A day picked while nothing played, whose list was not read yet: a day
    // without recordings says so once its list is in.
    if (!m_wait.active && deviceId == m_deviceId && date == m_sidebar->getCurDate()
        && m_playView->card()->getMaskState() == PlayMask::PlayPrompt) {
        PlayController* player = RecordPlayerManager::getInstance()->getPlayer(m_deviceId);
        if (player && player->getPlayStatus() == win::PlayIdle)
            showDayWord(date);
    }
    if (!m_wait.active || deviceId != m_wait.deviceId || date != m_wait.time.date())
        return;
    if (!RecordPlayVideoManager::getInstance()->isRecordListCached(deviceId, date))
        return;
    const Wait wait = m_wait;
    cancelWait();
    if (wait.deviceId == m_deviceId)
        playNow(wait.time, wait.kind);
}

void RecordWindow::onDayWaitTimeout()
{
    if (!m_wait.active)
        return;
    const Wait wait = m_wait;
    cancelWait();
    qInfo().noquote() << QStringLiteral("等待录像列表超时") << wait.time.date().toString(Qt::ISODate);
    if (wait.deviceId == m_deviceId)
        playNow(wait.time, wait.kind);
}

QDateTime RecordWindow::shownDayStart() const
{
    return QDateTime(m_sidebar->getCurDate(), QTime(0, 0, 0, 1));
}

QDateTime RecordWindow::playBase() const
{
    const QDateTime line = m_timeTool->getCurScaleLineTime();
    if (line.isValid())
        return line;
    if (m_lastPlayTime.isValid())
        return m_lastPlayTime;
    return shownDayStart();
}

QDateTime RecordWindow::pastEndedSlice(const QDateTime& time) const
{
    const QList<RecordVideoInfo> slices = RecordPlayVideoManager::getInstance()->getRecordList(m_deviceId, time.date());
    for (int i = 0; i < slices.size(); ++i) {
        const RecordVideoInfo& slice = slices.at(i);
        if (time < slice.start || time > slice.end)
            continue;
        if (time.msecsTo(slice.end) >= kSliceEndMs)
            return time;
        return i + 1 < slices.size() ? slices.at(i + 1).start : QDateTime();
    }
    return time;
}

void RecordWindow::playPastEndedSlice()
{
    m_sliceEnded = false;
    // A start made since the end (its reports still on their way) plays on.
    PlayController* player = RecordPlayerManager::getInstance()->getPlayer(m_deviceId);
    if (!player || player->getPlayStatus() != win::PlayIdle)
        return;
    // The play time is the last picture's second, inside the slice that
    // ended.
    const QDateTime base = playBase();
    QDateTime next = pastEndedSlice(base);
    if (!next.isValid()) {
        // The day's last slice: one that ran to midnight goes on at the next
        // day's first slice, whose list is waited for as a stall's is.
        const QDateTime nextDay(base.date().addDays(1), QTime(0, 0));
        const QDateTime lastEnd = RecordPlayVideoManager::getInstance()->getLastEndDateTime(m_deviceId, base.date());
        if (lastEnd.isValid() && lastEnd.msecsTo(nextDay) <= kSliceEndMs)
            next = nextDay;
    } else if (next == base) {
        // Not at a slice's end by the list: the stream is not asked for the
        // second it has just ended at again.
        next = base.addSecs(1);
    }
    if (!next.isValid()) {
        qInfo().noquote() << QStringLiteral("当天录像播放结束") << m_deviceId;
        RecordPlayerManager::getInstance()->stopPlay(m_deviceId);
        m_playView->setPlayMaskState(PlayMask::NoRecording);
        return;
    }
    // Over midnight the side bar and the axis turn to the next day, as a
    // step across it does.
    if (next.date() != base.date())
        onPlayDateChange(next.date());
    m_timeTool->setCurrentPlayTime(next);
    play(next, PlayKind::Start);
}

int RecordWindow::runDialog(QDialog* dialog)
{
    // A forced logout during exec() deletes the page and so the dialog, its
    // child: callers check their guarded pointer before touching either.
    QPointer<QDialog> guard = dialog;
    const int result = dialog->exec();
    return guard ? result : QDialog::Rejected;
}

void RecordWindow::onDownloadRange()
{
    // The dialog queues the range itself when OK is pressed, and is accepted
    // only once a job was filed.
    QPointer<GeneralVideoDownloadDialog> dialog = new GeneralVideoDownloadDialog(m_deviceId, m_sidebar->getCurDate(),
                                                                                 this);
    const int firstId = MediaVideoDownloadManager::getInstance()->getDownInfoId();
    const bool accepted = runDialog(dialog) == QDialog::Accepted;
    if (!dialog)
        return;
    delete dialog.data();
    toastStarted(accepted, firstId);
}

void RecordWindow::onDownloadEvents()
{
    QPointer<EventVideoDownloadDialog> dialog = new EventVideoDownloadDialog(m_deviceId, m_sidebar->getCurDate(), this);
    const int firstId = MediaVideoDownloadManager::getInstance()->getDownInfoId();
    const bool accepted = runDialog(dialog) == QDialog::Accepted;
    if (!dialog)
        return;
    const QString shortfall = dialog->shortfall();
    delete dialog.data();
    if (accepted && !shortfall.isEmpty() && MediaVideoDownloadManager::getInstance()->failureFrom(firstId).isEmpty())
        MsgTipToast::showMisTips(shortfall, this);
    else
        toastStarted(accepted, firstId);
}

void RecordWindow::toastStarted(bool accepted, int firstId)
{
    // Jobs whose start was refused at once are told by the queue's failure
    // notices, with the reason: nothing started.
    if (accepted && MediaVideoDownloadManager::getInstance()->failureFrom(firstId).isEmpty())
        MsgTipToast::showMisTips(tr("btn_text_tooltip_start_download"), this);
}

void RecordWindow::onDownloadList()
{
    QPointer<DownloadDetailsDialog> dialog = new DownloadDetailsDialog(this);
    runDialog(dialog);
    delete dialog.data();
}
