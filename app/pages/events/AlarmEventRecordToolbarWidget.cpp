#include "AlarmEventRecordToolbarWidget.h"

#include "ConfigManager.h"
#include "DownloadFolder.h"
#include "IconButton.h"
#include "MediaVideoDownloadManager.h"
#include "MenuWidget.h"
#include "MsgTipToast.h"
#include "PlayController.h"
#include "RecordPlayVideoManager.h"

#include <QAction>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QTimer>

#include <cmath>

namespace {

const QString kClockFormat = QStringLiteral("HH:mm:ss");

// A play time this close to its slice's end, after the slice ended, goes on
// at the next slice.
constexpr qint64 kSliceEndMs = 2000;

// Where play goes on after the stream of the slice holding `time` ended: the
// next slice of the day (of the next day, when its list is held, for a slice
// that ran to midnight), or the next second of a slice the list does not end
// there. False when no slice is left.
bool pastEndedSlice(const QString& deviceId, const QDateTime& time, RecordVideoInfo& next)
{
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    const QList<RecordVideoInfo> slices = store->getRecordList(deviceId, time.date());
    for (int i = 0; i < slices.size(); ++i) {
        const RecordVideoInfo& slice = slices.at(i);
        if (time > slice.end)
            continue;
        if (time < slice.start) {
            next = slice;
            return true;
        }
        if (time.msecsTo(slice.end) >= kSliceEndMs) {
            next = slice;
            next.start = time.addSecs(1);
            return true;
        }
        if (i + 1 < slices.size()) {
            next = slices.at(i + 1);
            return true;
        }
        break;
    }
    const QDateTime nextDay(time.date().addDays(1), QTime(0, 0));
    if (slices.isEmpty() || slices.last().end.msecsTo(nextDay) > kSliceEndMs)
        return false;
    const QDate day = nextDay.date();
    if (!store->isRecordListCached(deviceId, day))
        return false;
    const QList<RecordVideoInfo> after = store->getRecordList(deviceId, day);
    if (after.isEmpty())
        return false;
    next = after.first();
    return true;
}

IconButton* toolButton(const QString& icon, QWidget* parent)
{
    auto* button = new IconButton(icon, parent);
    button->setFixedSize(38, 38);
    button->setIconSize(QSize(38, 38));
    return button;
}

} // namespace

AlarmEventRecordToolbarWidget::AlarmEventRecordToolbarWidget(QWidget* parent) : QWidget(parent)
{
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(1.0);
    setGraphicsEffect(m_opacity);
    m_fadeTimer = new QTimer(this);
    m_fadeTimer->setInterval(60);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setFixedHeight(18);
    m_slider->setRange(0, 100);
    m_slider->setPageStep(1);
    m_slider->setTracking(false);
    m_startLabel = new QLabel(QStringLiteral("00:00:00"), this);
    m_endLabel = new QLabel(QStringLiteral("00:00:00"), this);
    for (QLabel* label : {m_startLabel, m_endLabel})
        label->setStyleSheet(QStringLiteral("QLabel{color:#FFFFFF;}"));

    m_playBtn = toolButton(QStringLiteral("event_play_play"), this);
    m_playBtn->setIconName(QStringLiteral("event_play_play"), QStringLiteral("event_play_pause"));
    m_playBtn->setCheckable(true);
    m_speedBtn = toolButton(QStringLiteral("event_play_speed_4"), this);
    MenuWidget* speedMenu = MenuWidget::getSpeedTypeMenu(m_speedBtn, true);
    m_speedBtn->setMenu(speedMenu);
    m_fullBtn = toolButton(QStringLiteral("event_play_full"), this);
    m_fullBtn->setIconName(QStringLiteral("event_play_full"), QStringLiteral("event_play_full_checked"));
    m_fullBtn->setCheckable(true);
    m_downBtn = toolButton(QStringLiteral("event_play_down"), this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(10);
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_playBtn);
    layout->addWidget(m_speedBtn);
    layout->addSpacing(4);
    layout->addWidget(m_startLabel);
    layout->addWidget(m_slider, 1);
    layout->addWidget(m_endLabel);
    layout->addSpacing(4);
    layout->addWidget(m_fullBtn);
    layout->addWidget(m_downBtn);

    connect(m_playBtn, &QAbstractButton::clicked, this, &AlarmEventRecordToolbarWidget::onPlayBtnClicked);
    connect(speedMenu, &QMenu::triggered, this, &AlarmEventRecordToolbarWidget::onSpeedMenuClicked);
    connect(m_slider, &QAbstractSlider::actionTriggered, this, &AlarmEventRecordToolbarWidget::onSliderActionTriggered,
            Qt::QueuedConnection);
    connect(m_slider, &QAbstractSlider::sliderPressed, this, &AlarmEventRecordToolbarWidget::onSliderPressed);
    connect(m_slider, &QAbstractSlider::sliderReleased, this, &AlarmEventRecordToolbarWidget::onSliderReleased);
    connect(m_downBtn, &QAbstractButton::clicked, this, &AlarmEventRecordToolbarWidget::onDownBtnClicked);
    connect(m_fullBtn, &QAbstractButton::clicked, this, &AlarmEventRecordToolbarWidget::sendFullBtnClicked);
    connect(m_fadeTimer, &QTimer::timeout, this, &AlarmEventRecordToolbarWidget::onToolbarTimeout);
}

QString AlarmEventRecordToolbarWidget::deviceId() const
{
    return m_controller ? m_controller->getDeviceId() : QString();
}

int AlarmEventRecordToolbarWidget::startPlayback(PlayController* controller, const QDateTime& start,
                                                 const QDateTime& end)
{
    m_controller = controller;
    if (!controller)
        return 2;
    connect(controller, &PlayController::sendTimeStamp, this, &AlarmEventRecordToolbarWidget::onTimeStamp);
    connect(controller, &PlayController::sendPlayStateChange, this, &AlarmEventRecordToolbarWidget::onPlayStateChange);
    RecordVideoInfo slice;
    if (!RecordPlayVideoManager::getInstance()->getStartTime(deviceId(), start, slice)) {
        // Play asks again from the asked start.
        m_clipStart = start;
        m_clipEnd = end;
        return 2;
    }
    m_clipStart = slice.start > start ? slice.start : start;
    m_clipEnd = end;
    initDisplayDate();
    controller->setBasicSpeed(m_speed);
    m_playTime = m_clipStart;
    m_sliceEnded = false;
    m_afterEnd = QDateTime();
    m_lostSkipped = false;
    controller->startPlay(m_clipStart, win::PlayStreamType(slice.playType));
    return 0;
}

void AlarmEventRecordToolbarWidget::stopPlayback()
{
    if (!m_controller)
        return;
    disconnect(m_controller, nullptr, this, nullptr);
    m_controller->stopPlay();
    m_controller = nullptr;
    m_sliceEnded = false;
    m_afterEnd = QDateTime();
    m_lostSkipped = false;
    m_lostAt = QDateTime();
    clearData();
}

void AlarmEventRecordToolbarWidget::clearData()
{
    m_startLabel->setText(QStringLiteral("00:00:00"));
    m_endLabel->setText(QStringLiteral("00:00:00"));
    m_slider->setRange(0, 100);
    m_slider->setValue(0);
    m_playBtn->setChecked(false);
}

void AlarmEventRecordToolbarWidget::initDisplayDate()
{
    m_startLabel->setText(m_clipStart.toString(kClockFormat));
    m_endLabel->setText(m_clipEnd.toString(kClockFormat));
    m_slider->setRange(0, int(qMax<qint64>(0, m_clipStart.secsTo(m_clipEnd))));
    m_slider->setValue(0);
}

QString AlarmEventRecordToolbarWidget::startText() const
{
    return m_startLabel->text();
}

QString AlarmEventRecordToolbarWidget::endText() const
{
    return m_endLabel->text();
}

void AlarmEventRecordToolbarWidget::setCurDate(const QDateTime& time)
{
    if (m_sliderPressed)
        return;
    m_slider->setValue(int(m_clipStart.secsTo(time)));
}

QDateTime AlarmEventRecordToolbarWidget::getCurDateTime(int offset) const
{
    const int value = qBound(m_slider->minimum(), m_slider->value() + offset, m_slider->maximum());
    return m_clipStart.addSecs(value);
}

bool AlarmEventRecordToolbarWidget::seekPlay(const QDateTime& time)
{
    if (!m_controller)
        return false;
    RecordVideoInfo slice;
    if (!RecordPlayVideoManager::getInstance()->getStartTime(deviceId(), time, slice))
        return false;
    const QDateTime at = slice.start > time ? slice.start : time;
    const win::PlayStatus status = m_controller->getPlayStatus();
    if (status == win::PlayRecordEnded) {
        // The ended stream is stopping and takes no seek: its stop starts
        // play there.
        m_afterEnd = at;
        return true;
    }
    m_sliceEnded = false;
    m_afterEnd = QDateTime();
    m_playTime = at;
    // The slice's source decides the stream: a card stream asked for a
    // moment only the cloud holds would open the card's next slice.
    const auto type = win::PlayStreamType(slice.playType);
    if (status != win::PlayIdle)
        return m_controller->seekPlay(at, type);
    return m_controller->startPlay(at, type);
}

bool AlarmEventRecordToolbarWidget::skipLostStream(int seconds)
{
    if (!seekPlay(getCurDateTime(0).addSecs(seconds)))
        return false;
    m_lostSkipped = true;
    return true;
}

void AlarmEventRecordToolbarWidget::endLostStream()
{
    if (!m_controller)
        return;
    m_lostSkipped = false;
    m_sliceEnded = false;
    m_afterEnd = QDateTime();
    m_lostAt = getCurDateTime(0);
    if (m_controller->getPlayStatus() != win::PlayIdle)
        m_controller->stopPlay();
    m_playBtn->setChecked(false);
    emit sendPlayLost();
}

void AlarmEventRecordToolbarWidget::playAgain()
{
    // Started meanwhile (its play button): it plays already.
    if (!m_controller || m_controller->getPlayStatus() != win::PlayIdle)
        return;
    const QDateTime at = m_lostAt.isValid() ? m_lostAt : m_clipStart;
    m_lostAt = QDateTime();
    m_lostSkipped = false;
    if (!seekPlay(at))
        endLostStream();
}

bool AlarmEventRecordToolbarWidget::startClip()
{
    RecordVideoInfo slice;
    if (!m_controller || !RecordPlayVideoManager::getInstance()->getStartTime(deviceId(), m_clipStart, slice))
        return false;
    if (slice.start > m_clipStart)
        m_clipStart = slice.start;
    initDisplayDate();
    m_controller->setBasicSpeed(m_speed);
    m_sliceEnded = false;
    m_afterEnd = QDateTime();
    m_playTime = m_clipStart;
    return m_controller->startPlay(m_clipStart, win::PlayStreamType(slice.playType));
}

void AlarmEventRecordToolbarWidget::playPastEndedSlice()
{
    const QDateTime wanted = m_afterEnd;
    m_sliceEnded = false;
    m_afterEnd = QDateTime();
    // A start made since the end (its reports still on their way) plays on.
    if (!m_controller || m_controller->getPlayStatus() != win::PlayIdle)
        return;
    if (wanted.isValid()) {
        seekPlay(wanted);
        return;
    }
    RecordVideoInfo next;
    if (pastEndedSlice(deviceId(), m_playTime, next) && next.start < m_clipEnd) {
        m_playTime = next.start;
        m_controller->startPlay(next.start, win::PlayStreamType(next.playType));
        return;
    }
    // The clip's recording is played out: it loops.
    startClip();
}

void AlarmEventRecordToolbarWidget::setPlaySpeed(double speed)
{
    if (qFuzzyCompare(speed, m_speed))
        return;
    m_speed = speed;
    m_speedIcon = QStringLiteral("event_play_speed_%1").arg(int(std::trunc(speed * 4 + 0.5)));
    m_speedBtn->setIconName(m_speedIcon);
    if (m_controller)
        m_controller->setBasicSpeed(speed);
}

void AlarmEventRecordToolbarWidget::setFullState(bool full)
{
    m_fullBtn->setChecked(full);
}

void AlarmEventRecordToolbarWidget::onPlayBtnClicked()
{
    if (!m_controller) {
        m_playBtn->setChecked(false);
        return;
    }
    // The click has flipped the button already: it is set to what the
    // player does now.
    switch (m_controller->getPlayStatus()) {
    case win::PlayPaused:
        m_playBtn->setChecked(m_controller->resumePlay());
        break;
    case win::PlayPlaying:
        m_playBtn->setChecked(!m_controller->pausePlay());
        break;
    case win::PlayIdle:
        // Its first picture checks the button.
        startClip();
        m_playBtn->setChecked(false);
        break;
    default:
        // Opening, seeking or stopping: the press changes nothing.
        m_playBtn->setChecked(!m_playBtn->isChecked());
        break;
    }
}

void AlarmEventRecordToolbarWidget::onSpeedMenuClicked(QAction* action)
{
    if (action)
        setPlaySpeed(action->data().toInt() * 0.25);
}

void AlarmEventRecordToolbarWidget::onSliderActionTriggered(int action)
{
    if (action == QAbstractSlider::SliderMove)
        seekPlay(getCurDateTime(0));
}

void AlarmEventRecordToolbarWidget::onSliderPressed()
{
    m_sliderPressed = true;
}

void AlarmEventRecordToolbarWidget::onSliderReleased()
{
    m_sliderPressed = false;
}

void AlarmEventRecordToolbarWidget::onDownBtnClicked()
{
    QWidget* over = parentWidget() ? parentWidget() : this;
    // As the download dialogs do: a folder that takes no file queues nothing
    // (the default one is made when it is missing).
    const QString folder = ConfigManager::getInstance()->getRecordDownloadPath();
    const QString folderProblem = m_controller ? DownloadFolder::problem(folder) : QString();
    if (!folderProblem.isEmpty()) {
        MsgTipToast::showMisTips(folderProblem, over);
        return;
    }
    if (!m_controller) {
        MsgTipToast::showMisTips(tr("toast_download_failed"), over);
        return;
    }
    MediaVideoDownloadManager* queue = MediaVideoDownloadManager::getInstance();
    const int firstId = queue->getDownInfoId();
    // The day is read afresh first: a clip that was still being recorded when
    // the timeline last read the day would be cut short.
    const QPointer<QWidget> toastOver(over);
    queue->addDownloadFresh({{deviceId(), m_clipStart, m_clipEnd}}, folder, this,
                            [queue, firstId, toastOver](int filed, const QList<MediaVideoDownloadManager::Range>& cut) {
                                if (!toastOver)
                                    return;
                                // A start refused at once says why, not "Start Download".
                                const QString refused = filed > 0 ? queue->failureFrom(firstId) : QString();
                                if (!refused.isEmpty()) {
                                    MsgTipToast::showMisTips(refused, toastOver);
                                } else if (filed > 0 && !cut.isEmpty()) {
                                    // Only part of the clip is recorded: said so, never as a
                                    // download of the whole clip.
                                    MsgTipToast::showMisTips(tr("toast_download_part_recorded"), toastOver);
                                } else if (filed > 0) {
                                    MsgTipToast::showMisTips(tr("btn_text_tooltip_start_download"), toastOver);
                                } else {
                                    MsgTipToast::showMisTips(tr("toast_download_failed"), toastOver);
                                }
                            });
}

void AlarmEventRecordToolbarWidget::onTimeStamp(const QString& id, long timeStamp)
{
    if (!m_controller || id != deviceId())
        return;
    const QDateTime time = QDateTime::fromSecsSinceEpoch(timeStamp);
    m_playTime = time;
    if (time < m_clipEnd)
        setCurDate(time);
    else
        seekPlay(m_clipStart);
}

void AlarmEventRecordToolbarWidget::onPlayStateChange(const QString& id, win::PlayStatus playState)
{
    // Shared by every bar: stalls in a row skip further each time.
    static int endCount = 0;
    if (!m_controller || id != deviceId())
        return;
    switch (playState) {
    case win::PlayPlaying:
    case win::PlayFirstPicture:
        // A picture reported before a stop comes late: nothing plays.
        if (m_controller->getPlayStatus() == win::PlayIdle)
            break;
        m_playBtn->setChecked(true);
        m_lostSkipped = false;
        break;
    case win::PlayStreamLost:
        m_playBtn->setChecked(false);
        ++endCount;
        // A single loss is skipped; lost again before a picture, or with no
        // stream to skip to, the clip stops and says so.
        if (m_lostSkipped || !skipLostStream(endCount + 2))
            endLostStream();
        break;
    case win::PlayWaitingData:
        ++endCount;
        seekPlay(getCurDateTime(0).addSecs(endCount + 2));
        break;
    case win::PlayNoData:
        // The player waited for data long enough: the stream is gone.
        endLostStream();
        break;
    case win::PlaySeeking:
        break;
    case win::PlayRecordEnded:
        m_playBtn->setChecked(false);
        m_sliceEnded = true;
        endCount = 0;
        break;
    case win::PlayStopped:
        m_playBtn->setChecked(false);
        endCount = 0;
        // The library takes a new start only once the ended stream has
        // stopped: the end's own report comes too early.
        if (m_sliceEnded)
            playPastEndedSlice();
        break;
    default:
        endCount = 0;
        break;
    }
}

void AlarmEventRecordToolbarWidget::showTool()
{
    const bool fading = m_fadeTimer->isActive();
    m_fadeTimer->stop();
    m_opacity->setOpacity(1.0);
    if (fading) {
        m_fadeTicks = 0;
        hide();
    }
    show();
}

void AlarmEventRecordToolbarWidget::hideTool()
{
    if (!isVisible())
        return;
    m_fadeTicks = 0;
    m_opacity->setOpacity(1.0);
    m_fadeTimer->start(60);
}

qreal AlarmEventRecordToolbarWidget::opacity() const
{
    return m_opacity->opacity();
}

bool AlarmEventRecordToolbarWidget::isFading() const
{
    return m_fadeTimer->isActive();
}

void AlarmEventRecordToolbarWidget::onToolbarTimeout()
{
    ++m_fadeTicks;
    const qreal next = m_opacity->opacity() - 0.2;
    m_opacity->setOpacity(qMax<qreal>(0.0, next));
    move(x(), y() + 2);
    if (next <= 0.0001) {
        m_fadeTimer->stop();
        hide();
        m_fadeTicks = 0;
    }
}

void AlarmEventRecordToolbarWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 0x99));
    painter.drawRect(rect());
}
