/*
 * Gives callers the player's interface and leaves the work to WPlayerPrivate, which runs the video
 * and audio threads. Reports come back the other way: the private part holds this object as its
 * owner and calls playStateChange and streamChange on it, from its threads or from inside a
 * caller's own call.
 */
#include "WPlayer.h"

#include "WDeviceConfig.h"
#include "WPlayerPrivate.h"

WPlayer::WPlayer(const std::string& deviceId, win::PlayStreamType type) : d(new WPlayerPrivate(deviceId, this, type)) {}

WPlayer::~WPlayer()
{
    // Ends the playback threads while d still exists, since they run on its members.
    WPlayer::stopPlay();
    delete d;
}

bool WPlayer::startPlay()
{
    return d->startPlay();
}
bool WPlayer::startPlay(bool mute)
{
    return d->startPlay(mute);
}
bool WPlayer::startPlay(long time)
{
    return d->startPlay(time);
}
bool WPlayer::startPlay(long time, win::PlayStreamType type)
{
    return d->startPlay(time, type);
}
bool WPlayer::stopPlay()
{
    return d->stopPlay();
}
bool WPlayer::pausePlay()
{
    return d->pausePlay();
}
bool WPlayer::resumePlay()
{
    return d->resumePlay();
}
bool WPlayer::switchStream(win::CodeStreamType type)
{
    return d->switchStream(type);
}
bool WPlayer::switchStream()
{
    return d->switchStream();
}
bool WPlayer::setPlaySpeed(double speed)
{
    return d->setPlaySpeed(speed);
}
// While paused this only stores the time and returns false; resumePlay then does the seek.
bool WPlayer::seekPlay(long time)
{
    return d->seekPlay(time);
}
bool WPlayer::seekPlay(long time, win::PlayStreamType type)
{
    return d->seekPlay(time, type);
}
bool WPlayer::setMute(bool mute)
{
    return d->setMute(mute);
}
bool WPlayer::isMute()
{
    return d->isMute();
}
bool WPlayer::startRecord(const std::string& path)
{
    return d->startRecord(path);
}
bool WPlayer::stopRecord()
{
    return d->stopRecord();
}
bool WPlayer::startTalk()
{
    return d->startTalk();
}
bool WPlayer::stopTalk()
{
    return d->stopTalk();
}
// Empty defaults for receivers that do not need these reports.
void WPlayer::playStateChange(win::PlayStatus) {}
void WPlayer::streamChange(win::CodeStreamType) {}

void WPlayer::setPlayInfo(bool mute, win::CodeStreamType type, int camera)
{
    d->setPlayInfo(mute, type, camera);
}
win::PlayStreamInfo WPlayer::getPlayInfo()
{
    return d->getPlayInfo();
}

// Mutes only once the recording has started, so a refused start leaves the mute setting as it was.
bool WPlayer::startPlay(long time, bool mute)
{
    if (!startPlay(time))
        return false;
    d->setMute(mute);
    return true;
}

win::PlayStreamType WPlayer::getPlayStreamType()
{
    return d->getPlayStreamType();
}
uint64_t WPlayer::droppedPictures() const
{
    return d->droppedPictures();
}
uint64_t WPlayer::pacedPictures() const
{
    return d->pacedPictures();
}

win::PlayStatus WPlayer::getPlayStatus()
{
    return d->getPlayStatus();
}
bool WPlayer::isRecording()
{
    return d->isRecording();
}
bool WPlayer::recordFailed()
{
    return d->recordFailed();
}
bool WPlayer::isTalking()
{
    return d->isTalking();
}

// The parameter is shared by all players; null leaves the stored encoding unchanged.
bool WPlayer::setTalkAudioParameter(stru_ZJ_AUDIO_PARAM* param)
{
    return WPlayerPrivate::setTalkAudioParameter(param);
}

// For A-law or u-law the PCM is encoded in pieces of at most 8192 bytes: 10000 bytes go out as
// pieces of 8192 and 1808. One failed piece makes the result false, but the rest are still sent.
bool WPlayer::sendTalkAudioData(char* data, int length, unsigned int timestamp)
{
    return WPlayerPrivate::sendTalkAudioData(data, length, timestamp);
}

int WPlayer::getRingToneDecAbility(const std::string& deviceId)
{
    return WDeviceConfig::getInstance()->getRingToneDecAbility(deviceId);
}
