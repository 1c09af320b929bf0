/*
 * Forwards playback, recording, talk and query calls for one device to a WMediaRenderPrivate,
 * which holds the stream handle and the state. A live stream is started directly; for a recording,
 * the play stream type must be card or cloud before startPlayRecordStream(). That type also picks
 * the source of the event and record queries, which return false while it is live. Frames are then
 * pulled by the caller through the two fetch methods until the stream is stopped or ends.
 */
#include "WMediaRender.h"

#include "WMediaRenderPrivate.h"

WMediaRender::WMediaRender(const std::string& deviceId, win::PlayStreamType type)
    : d(new WMediaRenderPrivate(deviceId, type))
{
}

WMediaRender::~WMediaRender()
{
    // The private object's destructor also closes a talk channel left open without a stream.
    delete d;
}

bool WMediaRender::startRealTimeStream(bool audio, win::CodeStreamType type, int camera)
{
    // The private side takes a mute flag, hence the inversion: audio true becomes mute false, and
    // the SDK is asked for audio with 1.
    return d->startRealTimeStream(!audio, type, camera);
}

bool WMediaRender::startRealTimeStream()
{
    return d->startRealTimeStream();
}
bool WMediaRender::stopStream()
{
    return d->stopStream();
}
bool WMediaRender::setPlayStream(win::CodeStreamType type)
{
    // Only selects the stream for the next start; false while one is open.
    return d->setPlayStream(type);
}
bool WMediaRender::switchStream(win::CodeStreamType type)
{
    // An open stream is closed and made anew; if the new one is refused, the previous one is
    // reopened and the result is false.
    return d->switchStream(type);
}
bool WMediaRender::setSmoothMode()
{
    // Also false when the sub stream is already selected.
    return d->switchStream(win::CodeStreamSub);
}

int WMediaRender::getVideoFrame(unsigned char** data, int* length, int* frameType, unsigned int* timestamp,
                                unsigned int* frameInfo)
{
    // Negative results carry state: -102 during a switch, -201 without a stream, -202 once a
    // recording has ended, which also stops the stream.
    return d->getVideoFrame(data, length, frameType, timestamp, frameInfo);
}

int WMediaRender::getAudioFrame(unsigned char** data, int* length, unsigned int* timestamp, unsigned int* frameInfo)
{
    return d->getAudioFrame(data, length, timestamp, frameInfo);
}

unsigned int WMediaRender::getHumanRegionInfByTimeStamp(int timestamp)
{
    return d->getHumanRegionInfByTimeStamp(timestamp);
}

stru_ZJ_VIDEO_DESCRIBE WMediaRender::getVideoParam()
{
    // Zero-filled when no stream is open.
    return d->getVideoParam();
}
stru_ZJ_AUDIO_PARAM WMediaRender::getAudioParam()
{
    return d->getAudioParam();
}
bool WMediaRender::startLocalRecord(const std::string& path)
{
    return d->startLocalRecord(path);
}
bool WMediaRender::stopLocalRecord()
{
    return d->stopLocalRecord();
}
bool WMediaRender::startTalk()
{
    return d->startTalk();
}
bool WMediaRender::stopTalk()
{
    return d->stopTalk();
}

bool WMediaRender::setTalkAudioParameter(stru_ZJ_AUDIO_PARAM* param)
{
    // Static, as is the sending below: neither takes a talk handle.
    return WMediaRenderPrivate::setTalkAudioParameter(param);
}

bool WMediaRender::sendTalkAudioData(unsigned char* data, int length, unsigned int timestamp)
{
    return WMediaRenderPrivate::sendTalkAudioData(data, length, timestamp);
}

bool WMediaRender::startPlayRecordStream(const std::string& time)
{
    return d->startPlayRecordStream(time);
}
void WMediaRender::setPlayStreamType(win::PlayStreamType type)
{
    d->setPlayStreamType(type);
}
win::PlayStreamType WMediaRender::getPlayStreamType()
{
    return d->getPlayStreamType();
}
bool WMediaRender::pauseRecordStream()
{
    return d->pauseRecordStream();
}
bool WMediaRender::resumeRecordStream()
{
    return d->resumeRecordStream();
}
bool WMediaRender::startStreamPlayScale(double scale, int mode)
{
    // False for live streams, and for card playback on device SDK versions below 0x3060001.
    return d->setStreamPlayScale(scale, mode);
}
bool WMediaRender::seekStream(const std::string& time)
{
    // Reopens the recording at the new time; if refused, it tries to resume near the last fetched
    // frame and still returns false.
    return d->seekStream(time);
}

bool WMediaRender::getEventCalendar(const std::string& text,
                                    const WCallbackInterface<std::vector<std::string>>& callback)
{
    return d->getEventCalendar(text, callback);
}

bool WMediaRender::getEventList(const std::string& day,
                                const WCallbackInterface<std::vector<win::DeviceEventInfo>>& callback)
{
    return d->getEventList(day, callback);
}

bool WMediaRender::getRecordCalendar(const std::string& text, int camera,
                                     const WCallbackInterface<std::vector<std::string>>& callback)
{
    return d->getRecordCalendar(text, camera, callback);
}

bool WMediaRender::getRecordCalendar(const std::string& text,
                                     const WCallbackInterface<std::vector<std::string>>& callback)
{
    return d->getRecordCalendar(text, 0, callback);
}

bool WMediaRender::getRecordList(const std::string& day, int camera,
                                 const WCallbackInterface<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>>& callback)
{
    // For card playback a ten-character day such as 2024-05-01 becomes 2024-05-01 00:00:00; a
    // longer text is used as the start time unchanged.
    return d->getRecordList(day, camera, callback);
}

bool WMediaRender::getRecordList(const std::string& day,
                                 const WCallbackInterface<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>>& callback)
{
    return d->getRecordList(day, 0, callback);
}

bool WMediaRender::deleteAlarmEvent(const std::string& day, const std::vector<win::DeviceEventInfo>& events,
                                    const WCallbackInterface<int>& callback)
{
    // Cloud events only; card playback is refused.
    return d->deleteAlarmEvent(day, events, callback);
}

bool WMediaRender::getAliveStreamImage(int camera, enum_ZJ_PICTURE_TYPE type,
                                       const WCallbackInterface<WAliveJpgCallback>& callback)
{
    // Needs neither an open stream nor a playback type.
    return d->getAliveStreamImage(camera, type, callback);
}

bool WMediaRender::getAliveStreamImage(enum_ZJ_PICTURE_TYPE type, const WCallbackInterface<WAliveJpgCallback>& callback)
{
    return d->getAliveStreamImage(0, type, callback);
}

bool WMediaRender::getAliveStreamImage(const WCallbackInterface<WAliveJpgCallback>& callback)
{
    return d->getAliveStreamImage(0, EN_ZJ_PICTURE_TYPE_SUB, callback);
}
