#include "ReviewPlaybackToolbarWidget.h"

#include "DeviceManager.h"
#include "IconButton.h"
#include "PlayController.h"
#include "RecordPlayVideoManager.h"
#include "ReviewPlayerManager.h"

#include <QAbstractSlider>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QTimer>

namespace {

const QString kZeroTime = QStringLiteral("00:00");
// How often a start that awaits its day's list looks at it.
constexpr int kListCheckMs = 200;

} // namespace

ReviewPlaybackToolbarWidget::ReviewPlaybackToolbarWidget(QWidget* parent) : QFrame(parent)
{
    const QString labelStyle = QStringLiteral("QLabel{color:#FFFFFF;font-size:12px}");
    m_startLabel = new QLabel(kZeroTime, this);
    m_startLabel->setStyleSheet(labelStyle);
    m_endLabel = new QLabel(kZeroTime, this);
    m_endLabel->setStyleSheet(labelStyle);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setFixedHeight(18);
    m_slider->setRange(0, 100);
    m_slider->setPageStep(1);
    m_slider->setTracking(false);
    m_closeBtn = new IconButton(QStringLiteral("close_bold"), this);
    m_closeBtn->setFixedSize(20, 20);
    m_closeBtn->setIconSize(20, 20);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(10);
    layout->addWidget(m_startLabel, 0, Qt::AlignVCenter);
    layout->addWidget(m_slider, 1, Qt::AlignVCenter);
    layout->addWidget(m_endLabel, 0, Qt::AlignVCenter);
    layout->addWidget(m_closeBtn, 0, Qt::AlignVCenter);

    connect(m_closeBtn, &QPushButton::clicked, this, &ReviewPlaybackToolbarWidget::sendCloseRecordPlay);
    // Queued: the slot reads the value the slider takes after the action.
    connect(m_slider, &QSlider::actionTriggered, this, &ReviewPlaybackToolbarWidget::onSliderActionTriggered,
            Qt::QueuedConnection);
    connect(m_slider, &QSlider::sliderMoved, this, &ReviewPlaybackToolbarWidget::onSliderMoved);
    connect(m_slider, &QSlider::sliderPressed, this, &ReviewPlaybackToolbarWidget::onSliderPressed);
    connect(m_slider, &QSlider::sliderReleased, this, &ReviewPlaybackToolbarWidget::onSliderReleased);

    m_waitTimer = new QTimer(this);
    m_waitTimer->setInterval(kListCheckMs);
    connect(m_waitTimer, &QTimer::timeout, this, &ReviewPlaybackToolbarWidget::checkList);
    connect(RecordPlayVideoManager::getInstance(), &RecordPlayVideoManager::sendRecordVideoUpdate, this,
            [this](const QString& deviceId, const QDate& date) {
                if (deviceId != m_waitDeviceId || date != m_waitFrom.date())
                    return;
                m_listRead = true;
                checkList();
            });
}

int ReviewPlaybackToolbarWidget::startPlayRecord(const QString& deviceId, const QDateTime& from, const QDateTime& to)
{
    cancelWait();
    PlayController* player = ReviewPlayerManager::getInstance()->getPlayer(deviceId);
    if (!player)
        return NoPlayer;
    DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(deviceId);
    if (device && device->isNoCloudAndCard())
        return NoStorage;
    RecordPlayVideoManager* records = RecordPlayVideoManager::getInstance();
    records->updateRecordList(deviceId, from);
    RecordVideoInfo info;
    if (records->getStartTime(deviceId, from, info))
        return playFrom(player, deviceId, info, to);
    // Nothing in what is here: the day is read (again, for a list read a
    // while ago), and the replay waits for it. "Nothing" is said only of a
    // list that came.
    if (records->isRecordListCached(deviceId, from.date()))
        records->updateRecordList(deviceId, from, true);
    if (!records->isRecordListPending(deviceId, from.date()))
        return records->isRecordListCached(deviceId, from.date()) ? NothingToPlay : NotStarted;
    // A binding to another device (or an earlier one of this) ends here.
    clearData();
    m_waitDeviceId = deviceId;
    m_waitFrom = from;
    m_waitTo = to;
    m_listRead = false;
    m_waitClock.start();
    m_waitTimer->start();
    return ReadingList;
}

int ReviewPlaybackToolbarWidget::playFrom(PlayController* player, const QString& deviceId, const RecordVideoInfo& info,
                                          const QDateTime& to)
{
    // A binding to another device (or an earlier one of this) ends here.
    disconnectPlayer();
    if (player->getPlayStatus() != win::PlayIdle)
        player->stopPlay();
    m_begin = info.start;
    m_end = to;
    m_deviceId = deviceId;
    m_stallCount = 0;
    initDisplayDate();
    connect(player, &PlayController::sendTimeStamp, this, &ReviewPlaybackToolbarWidget::onTimeStamp);
    connect(player, &PlayController::sendPlayStateChange, this, &ReviewPlaybackToolbarWidget::onPlayStateChange);
    // Bound even so: a start again binds anew, and a close unbinds.
    if (!player->startPlay(info.start, static_cast<win::PlayStreamType>(info.playType)))
        return NotStarted;
    return Playing;
}

void ReviewPlaybackToolbarWidget::checkList()
{
    if (m_waitDeviceId.isEmpty())
        return;
    const QString deviceId = m_waitDeviceId;
    RecordPlayVideoManager* records = RecordPlayVideoManager::getInstance();
    PlayController* player = ReviewPlayerManager::getInstance()->getPlayer(deviceId);
    RecordVideoInfo info;
    int answer = ReadingList;
    if (!player)
        answer = NotStarted;
    else if (records->getStartTime(deviceId, m_waitFrom, info))
        answer = Playing;
    else if (!records->isRecordListPending(deviceId, m_waitFrom.date()))
        // Read with nothing after the start, or not read at all.
        answer = m_listRead ? NothingToPlay : NotStarted;
    else if (m_waitClock.elapsed() >= kListWaitMs)
        answer = NotStarted;
    if (answer == ReadingList)
        return;
    const QDateTime to = m_waitTo;
    cancelWait();
    if (answer == Playing)
        answer = playFrom(player, deviceId, info, to);
    qInfo().noquote() << QStringLiteral("回放录像列表") << deviceId << answer;
    emit sendReplayAnswer(answer);
}

void ReviewPlaybackToolbarWidget::cancelWait()
{
    m_waitTimer->stop();
    m_waitDeviceId.clear();
    m_listRead = false;
}

void ReviewPlaybackToolbarWidget::disconnectPlayer()
{
    if (m_deviceId.isEmpty())
        return;
    if (PlayController* player = ReviewPlayerManager::getInstance()->getPlayer(m_deviceId))
        disconnect(player, nullptr, this, nullptr);
}

void ReviewPlaybackToolbarWidget::stopPlayRecord()
{
    cancelWait();
    if (m_deviceId.isEmpty())
        return;
    PlayController* player = ReviewPlayerManager::getInstance()->getPlayer(m_deviceId);
    if (player) {
        disconnect(player, nullptr, this, nullptr);
        // Only the replay's own stream is stopped: a live stream on the
        // player is the card's again, perhaps recording.
        if (player->getModel()->getPlayStreamType() != win::PlayStreamLive)
            player->stopPlay();
    }
    // Unbound even when the player went first: a drag on the stale slider
    // would otherwise start a later live player of the device.
    clearData();
}

void ReviewPlaybackToolbarWidget::clearData()
{
    cancelWait();
    disconnectPlayer();
    m_deviceId.clear();
    m_stallCount = 0;
    m_startLabel->setText(kZeroTime);
    m_endLabel->setText(kZeroTime);
    m_slider->setValue(0);
    m_slider->setRange(0, 100);
}

void ReviewPlaybackToolbarWidget::initDisplayDate()
{
    m_startLabel->setText(m_begin.toString(QStringLiteral("HH:mm")));
    m_endLabel->setText(m_end.toString(QStringLiteral("HH:mm")));
    m_slider->setRange(0, static_cast<int>(qMax<qint64>(0, m_begin.secsTo(m_end))));
    m_slider->setValue(0);
}

void ReviewPlaybackToolbarWidget::setCurDate(const QDateTime& time)
{
    if (!m_sliderPressed)
        m_slider->setValue(static_cast<int>(m_begin.secsTo(time)));
}

QDateTime ReviewPlaybackToolbarWidget::getCurDateTime(int offset) const
{
    const int seconds = qBound(m_slider->minimum(), m_slider->value() + offset, m_slider->maximum());
    return m_begin.addSecs(seconds);
}

bool ReviewPlaybackToolbarWidget::seekPlay(const QDateTime& time)
{
    if (m_deviceId.isEmpty())
        return false;
    PlayController* player = ReviewPlayerManager::getInstance()->getPlayer(m_deviceId);
    if (!player)
        return false;
    RecordVideoInfo info;
    if (!RecordPlayVideoManager::getInstance()->getStartTime(m_deviceId, time, info))
        return false;
    // The slice's own source: a window may hold storage-card and cloud
    // recordings.
    const auto type = static_cast<win::PlayStreamType>(info.playType);
    if (player->getPlayStatus() == win::PlayIdle)
        return player->startPlay(info.start, type);
    return player->seekPlay(info.start, type);
}

bool ReviewPlaybackToolbarWidget::playsTheReplay(const QString& deviceId) const
{
    if (m_deviceId.isEmpty() || deviceId != m_deviceId)
        return false;
    // A live stream on the player is the card's again: its time and its
    // stalls are not the replay's, and a seek would turn it into a
    // recording under the card.
    PlayController* player = ReviewPlayerManager::getInstance()->getPlayer(deviceId);
    return player && player->getModel()->getPlayStreamType() != win::PlayStreamLive;
}

void ReviewPlaybackToolbarWidget::onTimeStamp(const QString& deviceId, long timeStamp)
{
    if (!playsTheReplay(deviceId))
        return;
    const QDateTime time = QDateTime::fromSecsSinceEpoch(timeStamp);
    if (time < m_end) {
        setCurDate(time);
        return;
    }
    // The end of the window: loop, except on 4G.
    DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(m_deviceId);
    if (device && device->is4GNet())
        return;
    seekPlay(m_begin);
}

void ReviewPlaybackToolbarWidget::onPlayStateChange(const QString& deviceId, win::PlayStatus state)
{
    if (!playsTheReplay(deviceId))
        return;
    qInfo().noquote() << QStringLiteral("播放状态改变") << int(state);
    switch (state) {
    case win::PlayStreamLost:
    case win::PlayWaitingData:
        // Each stall in a row skips one second further: 3 s, 4 s, ...
        ++m_stallCount;
        // A lost stream that cannot start again ahead is gone; a waiting
        // one is the card's to time.
        if (!seekPlay(getCurDateTime(0).addSecs(m_stallCount + 2)) && state == win::PlayStreamLost)
            emit sendReplayLost();
        break;
    case win::PlaySeeking:
        break;
    case win::PlayNoData:
        emit sendReplayLost();
        break;
    default:
        m_stallCount = 0;
        break;
    }
}

void ReviewPlaybackToolbarWidget::onSliderActionTriggered(int action)
{
    // With tracking off a drag reports its move once, where it ends; clicks
    // on the track (page steps) move the slider without a seek.
    if (action == QAbstractSlider::SliderMove)
        seekPlay(getCurDateTime(0));
}

void ReviewPlaybackToolbarWidget::onSliderMoved(int) {}

void ReviewPlaybackToolbarWidget::onSliderPressed()
{
    m_sliderPressed = true;
}

void ReviewPlaybackToolbarWidget::onSliderReleased()
{
    m_sliderPressed = false;
}
