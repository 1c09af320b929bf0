/*
 * Wires one device's model to its views and to this object's own signals; after that most commands
 * are single calls into the model. Pictures go from the model straight to the views by signal, so
 * connecting or disconnecting a view leaves the stream alone. Starts and seeks to a time, like
 * changes of a speed factor, end in updatePlaySpeed(), which sends the combined speed to the
 * player.
 */
#include "PlayController.h"

#include "MsgTipToast.h"

#include "win_device_config.h"

#include <QDebug>

PlayController::PlayController(const QString& deviceId, win::PlayStreamType type, QObject* parent)
    : QObject(parent), m_deviceId(deviceId), m_playType(type)
{
    // Made without a parent, so the destructor has to delete it. It must exist before
    // connectView(), which connects to it.
    m_model = new PlayModel(deviceId, type);
    m_view = new PlayView(deviceId);
    connectView();
    connect(m_model, &PlayModel::sendTimeStamp, this, &PlayController::sendTimeStamp);
    connect(m_model, &PlayModel::sendHumanRegion, this, &PlayController::onHumanRegion);
    connect(m_model, &PlayModel::sendPlayStateChange, this, &PlayController::sendPlayStateChange);
    connect(m_model, &PlayModel::sendStreamChange, this, &PlayController::sendStreamChange);
    connect(m_model, &PlayModel::sendTalkStateChange, this, &PlayController::sendTalkStateChange);
    setVoiceState(false);
}

PlayController::~PlayController()
{
    // The model goes first: its destructor stops the player's threads, and may still end a talk
    // and send that state through this object.
    delete m_model;
    // A window that adopted a view may have deleted it already.
    delete m_view.data();
    delete m_humanView.data();
}

PlayView* PlayController::getHumanView(QWidget* parent)
{
    // Made on first use, or again after a window deleted it. `parent` counts only then; later
    // calls return the existing view wherever it sits.
    if (!m_humanView) {
        m_humanView = new PlayView(m_deviceId, parent);
        connect(m_model, &PlayModel::sendYuv, m_humanView.data(), &PlayView::onRefreshYuv);
        // Shows the middle at four times the size until a region moves the view.
        m_humanView->setScale(4.0f);
    }
    return m_humanView.data();
}

void PlayController::removeHumanView()
{
    if (!m_humanView)
        return;
    disconnect(m_model, &PlayModel::sendYuv, m_humanView.data(), &PlayView::onRefreshYuv);
    delete m_humanView.data();
    m_humanView = nullptr;
}

// May be called repeatedly: a unique connection that already exists is refused, so the gap is
// skipped only on a real reconnection. If the view last got picture 10 and comes back at 50, the
// 39 between are not counted as dropped.
void PlayController::connectView()
{
    if (!m_view)
        return;
    // Pictures that came while the view was not connected are not its own.
    if (connect(m_model, &PlayModel::sendYuv, m_view.data(), &PlayView::onRefreshYuv, Qt::UniqueConnection))
        m_view->skipNextGap();
    connect(m_model, &PlayModel::sendJpeg, m_view.data(), &PlayView::onJpeg, Qt::UniqueConnection);
}

// The stream plays on and sendTimeStamp still goes out, so a PictureWatch on this player sees no
// stall.
void PlayController::disconnectView()
{
    if (!m_view)
        return;
    disconnect(m_model, &PlayModel::sendYuv, m_view.data(), &PlayView::onRefreshYuv);
    disconnect(m_model, &PlayModel::sendJpeg, m_view.data(), &PlayView::onJpeg);
}

bool PlayController::startPlay()
{
    return m_model->startPlay();
}

bool PlayController::startPlay(bool mute)
{
    return m_model->startPlay(mute);
}

bool PlayController::startPlay(const QDateTime& time)
{
    qInfo().noquote() << QStringLiteral("播放视频") << time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const bool ok = m_model->startPlay(static_cast<long>(time.toSecsSinceEpoch()));
    // Sent after the start, whether or not it succeeded. The answer is the start's alone; a
    // refused speed does not change it.
    updatePlaySpeed();
    return ok;
}

bool PlayController::startPlay(const QDateTime& time, win::PlayStreamType type)
{
    qInfo().noquote() << QStringLiteral("播放视频") << time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const bool ok = m_model->startPlay(static_cast<long>(time.toSecsSinceEpoch()), type);
    updatePlaySpeed();
    return ok;
}

bool PlayController::seekPlay(const QDateTime& time)
{
    const bool ok = m_model->seekPlay(static_cast<long>(time.toSecsSinceEpoch()));
    updatePlaySpeed();
    return ok;
}

bool PlayController::seekPlay(const QDateTime& time, win::PlayStreamType type)
{
    const bool ok = m_model->seekPlay(static_cast<long>(time.toSecsSinceEpoch()), type);
    m_playType = type;
    updatePlaySpeed();
    return ok;
}

bool PlayController::stopPlay()
{
    // The model ends a running talk first, so sendTalkStateChange can go out before this returns.
    return m_model->stopPlay();
}

bool PlayController::pausePlay()
{
    return m_model->pausePlay();
}

bool PlayController::resumePlay()
{
    return m_model->resumePlay();
}

void PlayController::setBasicSpeed(double speed)
{
    // Kept even if the player refuses the speed, so the next start or seek to a time tries it
    // again.
    m_basicSpeed = speed;
    updatePlaySpeed();
}

void PlayController::setRecordSpeed(double speed)
{
    // Audible in the product only outside event playback; during it the value waits for
    // setPlaybackType(false).
    m_recordSpeed = speed;
    updatePlaySpeed();
}

void PlayController::setEventSpeed(double speed)
{
    m_eventSpeed = speed;
    updatePlaySpeed();
}

void PlayController::setPlaybackType(bool isEvent)
{
    // Without this, repeating the same type would send the speed again and could show the failure
    // tip again.
    if (isEvent == m_eventPlayback)
        return;
    m_eventPlayback = isEvent;
    updatePlaySpeed();
}

void PlayController::updatePlaySpeed()
{
    // With factors basic 2, record 4 and event 1, recordings play at 8 and events at 2.
    const double speed = m_basicSpeed * (m_eventPlayback ? m_eventSpeed : m_recordSpeed);
    // A refused speed of 1.0 passes silently, as no speeding up or slowing down was asked for.
    if (m_model->setPlaySpeed(speed) || speed == 1.0)
        return;
    const int version = win_getDeviceSdkVersion(m_deviceId.toStdString());
    // Only a TF card stream on an older version gets the tip, which needs a living view to be
    // shown on. The version appears in hexadecimal, without a prefix.
    if (version < 0x3060001 && m_model->getPlayStreamType() == win::PlayStreamTfCard && m_view) {
        MsgTipToast::showMisTips(tr("toast_record_speed_failed_version_low").arg(QString::number(version, 16)),
                                 m_view.data());
    }
}

bool PlayController::openTalk()
{
    // True means the microphone opened, not that talk is running; sendTalkStateChange or
    // getTalkState() tells that.
    return m_model->startTalk();
}

bool PlayController::closeTalk()
{
    // Answers true even when no talk was running, and asks for the microphone to be closed in that
    // case too.
    return m_model->stopTalk();
}

bool PlayController::getTalkState()
{
    return m_model->isTalking();
}

bool PlayController::startLocalRecord(const QString& path)
{
    qInfo().noquote() << QStringLiteral("开始录制视频") << path;
    return m_model->startRecord(path.toStdString());
}

bool PlayController::stopLocalRecord()
{
    qInfo().noquote() << QStringLiteral("结束录制视频");
    return m_model->stopRecord();
}

bool PlayController::isRecording()
{
    return m_model->isRecording();
}

bool PlayController::recordFailed()
{
    return m_model->recordFailed();
}

bool PlayController::getVoiceState()
{
    return !m_model->isMute();
}

void PlayController::setVoiceState(bool on)
{
    m_model->setMute(!on);
}

bool PlayController::switchStream()
{
    return m_model->switchStream();
}

bool PlayController::switchStream(win::CodeStreamType type)
{
    return m_model->switchStream(type);
}

bool PlayController::isMainStream()
{
    return m_model->getPlayInfo().codeStream == win::CodeStreamMain;
}

win::PlayStatus PlayController::getPlayStatus()
{
    // Read afresh on each call; a running PictureWatch asks at every tick.
    return m_model->getPlayStatus();
}

void PlayController::onHumanRegion(const QRect& region, int tWidth, int tHeight)
{
    // Regions keep coming without a person view and are then ignored. The view reads them as
    // percentages of its size: in a view of 1000 by 500, a box at 40, 40 sized 20 by 20 is centred
    // and enlarged about 4.17 times.
    if (m_humanView)
        m_humanView->onHumanRegion(region, tWidth, tHeight);
}
