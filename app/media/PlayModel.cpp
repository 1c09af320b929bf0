#include "PlayModel.h"

#include "AudioPlay.h"
#include "FreedMemory.h"
#include "GuiThread.h"

#include "win_device_config.h"

#include <QDebug>

PlayModel::PlayModel(const QString& deviceId, win::PlayStreamType type, QObject* parent)
    : QObject(parent), WPlayer(deviceId.toStdString(), type), m_deviceId(deviceId), m_self(this)
{
}

PlayModel::~PlayModel()
{
    if (isTalking())
        stopTalk();
    // No report reaches this object once the player's threads have stopped.
    WPlayer::stopPlay();
    if (m_audio)
        m_audio->deleteLater();
}

AudioPlay* PlayModel::audioOutput() const
{
    std::lock_guard<std::mutex> lock(m_pendingMutex);
    return m_audio;
}

bool PlayModel::stopPlay()
{
    if (isTalking())
        stopTalk();
    const bool stopped = WPlayer::stopPlay();
    // The player's threads are gone, and with them its decoder and pictures.
    FreedMemory::release();
    return stopped;
}

unsigned int PlayModel::talkEncoding(int ability)
{
    if (ability & 1)
        return 1;
    if (ability & 2)
        return 2;
    if (ability & 4)
        return 4;
    return 1;
}

bool PlayModel::startTalk()
{
    const std::string id = m_deviceId.toStdString();
    AudioPlay* mic = AudioPlay::getInstance();
    mic->setVolume(win_getDeviceSdkVersion(id) >= 0x2000000 ? 70 : 30);
    const bool micOpen = mic->initMic(this);
    if (micOpen) {
        stru_ZJ_AUDIO_PARAM param = mic->getAudioParam();
        param.uiEncType = talkEncoding(WPlayer::getRingToneDecAbility(id));
        WPlayer::setTalkAudioParameter(&param);
        WPlayer::startTalk();
    }
    emit sendTalkStateChange(m_deviceId, isTalking());
    return micOpen;
}

bool PlayModel::stopTalk()
{
    qInfo().noquote() << QStringLiteral("关闭对讲");
    WPlayer::stopTalk();
    AudioPlay::getInstance()->closeMic(this);
    emit sendTalkStateChange(m_deviceId, isTalking());
    return true;
}

void PlayModel::videoData(const win::VideoPlayFrame& frame)
{
    const long time = static_cast<long>(frame.time);
    if (frame.videoDescribe.uiEncType == 1) {
        if (!frame.data || frame.dataLength <= 0)
            return;
        QByteArray bytes(reinterpret_cast<const char*>(frame.data), frame.dataLength);
        bool schedule = false;
        {
            std::lock_guard<std::mutex> lock(m_pendingMutex);
            m_pendingJpeg = std::move(bytes);
            m_jpegWaiting = true;
            schedule = !m_deliveryQueued;
            m_deliveryQueued = true;
        }
        if (schedule)
            GuiThread::post(m_self, [](PlayModel* model) { model->deliverPicture(); });
        return;
    }
    if (!frame.picture)
        return;
    const int width = static_cast<int>(frame.picture->width);
    const int height = static_cast<int>(frame.picture->height);
    // A hold on the picture: the player writes into other planes until the
    // last view lets go of this one.
    VideoFrameRef picture = VideoFrameRef::create(frame.picture, ++m_pictureCount);
    bool schedule = false;
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        // A player that lags hands pictures over in pairs: the one still
        // waiting goes out before this one, and the view draws them a frame
        // apart. Of three, the oldest is let go: its planes go back to the
        // player. Its time goes out all the same, with the others'.
        if (m_pendingFrame)
            m_pendingEarlier.swap(m_pendingFrame);
        m_pendingFrame.swap(picture);
        m_pendingTimes.push_back(time);
        schedule = !m_deliveryQueued;
        m_deliveryQueued = true;
    }
    // Let go outside the lock.
    picture.reset();
    if (schedule)
        GuiThread::post(m_self, [](PlayModel* model) { model->deliverPicture(); });

    const uint32_t region = frame.humanRegion;
    const int x = region & 0xFF;
    const int y = (region >> 8) & 0xFF;
    const int w = (region >> 16) & 0xFF;
    const int h = (region >> 24) & 0xFF;
    if (w != 0 && h != 0) {
        const QRect box(x, y, w, h);
        GuiThread::post(m_self,
                        [box, width, height](PlayModel* model) { emit model->sendHumanRegion(box, width, height); });
    }
}

void PlayModel::deliverPicture()
{
    VideoFrameRef frame;
    VideoFrameRef earlier;
    QByteArray jpeg;
    bool hasJpeg = false;
    // The times go through a list whose room is kept from one delivery to
    // the next: nothing is allocated per picture. A local one, in case a
    // receiver runs the event loop and another delivery comes inside.
    std::vector<long> times;
    times.swap(m_deliveredTimes);
    times.clear();
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        frame.swap(m_pendingFrame);
        earlier.swap(m_pendingEarlier);
        hasJpeg = m_jpegWaiting;
        jpeg.swap(m_pendingJpeg);
        m_jpegWaiting = false;
        m_deliveryQueued = false;
        times.swap(m_pendingTimes);
    }
    // A receiver may delete this model (a page closing its player); nothing
    // more is sent then.
    const QPointer<PlayModel> alive(this);
    if (hasJpeg)
        emit sendJpeg(jpeg);
    if (earlier && alive)
        emit sendYuv(earlier, earlier->time());
    if (frame && alive)
        emit sendYuv(frame, frame->time());
    const QString id = m_deviceId;
    for (const long time : times) {
        if (!alive)
            return;
        emit sendTimeStamp(id, time);
    }
    if (alive && times.capacity() > m_deliveredTimes.capacity())
        m_deliveredTimes.swap(times);
}

void PlayModel::audioData(const win::AudioPlayFrame& frame)
{
    if (!m_audio) {
        AudioPlay* audio = AudioPlay::createOutput();
        {
            std::lock_guard<std::mutex> lock(m_pendingMutex);
            m_audio = audio;
        }
        const stru_ZJ_AUDIO_PARAM param = frame.audioDescribe;
        QMetaObject::invokeMethod(
            audio, [audio, param] { audio->initAudio(param); }, Qt::QueuedConnection);
    }
    if (!frame.data || frame.dataLength == 0)
        return;
    // A copy: the player's buffer is valid only during this call.
    const QByteArray pcm(reinterpret_cast<const char*>(frame.data), static_cast<int>(frame.dataLength));
    AudioPlay* audio = m_audio;
    QMetaObject::invokeMethod(
        audio, [audio, pcm] { audio->onPlayAudioBuff(pcm.constData(), pcm.size()); }, Qt::QueuedConnection);
}

void PlayModel::playStateChange(win::PlayStatus status)
{
    const QString id = m_deviceId;
    GuiThread::post(m_self, [id, status](PlayModel* model) { emit model->sendPlayStateChange(id, status); });
}

void PlayModel::streamChange(win::CodeStreamType type)
{
    const QString id = m_deviceId;
    GuiThread::post(m_self, [id, type](PlayModel* model) { emit model->sendStreamChange(id, type); });
}
