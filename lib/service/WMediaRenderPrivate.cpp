#include "WMediaRenderPrivate.h"

#include <ctime>

#include "WCallbackManage.h"
#include "WDeviceConfig.h"
#include "WInfoUtils.h"
#include "WServiceRequest.h"

namespace {

// Channel of a recording stream that serves every camera of the device.
constexpr unsigned int kAllCameras = 65535;
// The first device SDK version whose storage-card playback takes a speed.
constexpr int kSpeedTfVersion = 0x3060001;
// Failed fetches of a switched stream that still read as a switch: the
// player polls a switch every 100 ms, so about five seconds for the new
// stream's first frame.
constexpr int kSwitchMisses = 50;

std::atomic<void (*)()> streamMadeHook {nullptr};

void streamMade()
{
    if (auto hook = streamMadeHook.load())
        hook();
}

} // namespace

void WMediaRenderPrivate::setStreamMadeHook(void (*hook)())
{
    streamMadeHook = hook;
}

WMediaRenderPrivate::WMediaRenderPrivate(const std::string& deviceId, win::PlayStreamType type)
    : m_deviceId(deviceId), m_monitor(std::make_shared<MonitorState>()), m_streamType(type)
{
    m_playInfo.deviceId = deviceId;

    std::weak_ptr<MonitorState> weak = m_monitor;
    WCallbackInterface<WMediaPlayStatusCallback> monitor([weak](WCallback<WMediaPlayStatusCallback> report) {
        std::shared_ptr<MonitorState> state = weak.lock();
        if (!state)
            return;
        const uint64_t handle = state->handle.load();
        if (handle == 0 || static_cast<int>(report.data.streamId) != static_cast<int>(handle))
            return;
        // The routing delivers every push with code 0: the end of a recording
        // is in the push's own status field.
        if (report.data.status == ZJ_PLAY_STATUS_LOCAL_RECORD_FAILED && report.data.type == EN_ZJ_VOD_TYPE_LIVE) {
            state->recordFailed = true;
            return;
        }
        if (report.data.status == ZJ_PLAY_STATUS_RECORD_END && report.data.type == EN_ZJ_VOD_TYPE_PLAYBACK)
            state->ended = true;
        state->lastVodType = static_cast<int>(report.data.type);
    });
    monitor.timeout = -1;
    monitor.owner = this;
    m_monitorKey = ZJ_GetOneReqId();
    registerMediaPlayStatusMonitor(m_monitorKey, monitor);
}

WMediaRenderPrivate::~WMediaRenderPrivate()
{
    removeCallback();
    // A talk channel may be open without a stream; nobody could close it later.
    stopTalk();
    m_monitor->ended = false;
}

bool WMediaRenderPrivate::registerMediaPlayStatusMonitor(int requestId,
                                                         const WCallbackInterface<WMediaPlayStatusCallback>& callback)
{
    return WCallbackManage::getInstance()->addFunc(requestId, callback);
}

void WMediaRenderPrivate::removeMediaPlayStatusMonitor()
{
    WCallbackManage::getInstance()->removeFunc(m_monitorKey);
}

void WMediaRenderPrivate::setPlayInfo(bool mute, win::CodeStreamType type, int camera)
{
    m_playInfo.mute = mute;
    m_playInfo.codeStream = type;
    m_playInfo.camera = camera;
}

bool WMediaRenderPrivate::startRealTimeStream()
{
    if (m_handle.load() != 0)
        return true;
    m_streamType = win::PlayStreamLive;
    const uint64_t handle = ZJ_CreatLiveStream(m_deviceId.c_str(), m_playInfo.mute ? 0 : 1, m_playInfo.camera,
                                               static_cast<int>(m_playInfo.codeStream));
    if (handle == 0)
        return false;
    m_monitor->lastVodType = 0;
    m_monitor->ended = false;
    m_monitor->handle = handle;
    m_openType = win::PlayStreamLive;
    m_lastTimestamp = -1;
    m_handle = handle;
    streamMade();
    m_monitor->ended = false;
    return true;
}

bool WMediaRenderPrivate::startRealTimeStream(bool mute, win::CodeStreamType type, int camera)
{
    setPlayInfo(mute, type, camera);
    return startRealTimeStream();
}

bool WMediaRenderPrivate::startRealTimeStream(const win::PlayStreamInfo& info)
{
    return startRealTimeStream(info.mute, info.codeStream, info.camera);
}

void WMediaRenderPrivate::closeStream()
{
    std::lock_guard<std::mutex> lock(m_controlMutex);
    const uint64_t handle = m_handle.load();
    if (handle == 0)
        return;
    stopLocalRecordLocked();
    stopTalkLocked();
    ZJ_StopStream(handle);
    m_handle = 0;
    m_monitor->handle = 0;
    m_monitor->ended = false;
}

bool WMediaRenderPrivate::stopStream()
{
    closeStream();
    // Whatever was being switched is over: a fetch now finds no stream.
    m_switching = false;
    return true;
}

bool WMediaRenderPrivate::setPlayStream(win::CodeStreamType type)
{
    if (m_handle.load() != 0)
        return false;
    m_playInfo.codeStream = type;
    return true;
}

bool WMediaRenderPrivate::switchStream(win::CodeStreamType type)
{
    if (type == m_playInfo.codeStream)
        return false;
    if (WDeviceConfig::getInstance()->getCameraStreamCount(m_deviceId) < 2 && type > 0)
        return false;
    if (m_handle.load() == 0) {
        m_playInfo.codeStream = type;
        return true;
    }
    const OpenStream previous = openStream();
    m_playInfo.codeStream = type;
    m_switchMisses = 0;
    m_switching = true;
    closeStream();
    if (startRealTimeStream())
        return true;
    // The new stream was refused: the old one plays on, and the selection is
    // as before. Only when that cannot be made either (the device went away)
    // must the next fetch find a lost stream, not a switch that never ends.
    m_playInfo.codeStream = previous.codeStream;
    if (!reopen(previous))
        m_switching = false;
    return false;
}

WMediaRenderPrivate::OpenStream WMediaRenderPrivate::openStream() const
{
    OpenStream stream;
    stream.type = m_openType;
    stream.codeStream = m_playInfo.codeStream;
    if (stream.type == win::PlayStreamLive)
        return stream;
    stream.time = m_openTime;
    const int64_t timestamp = m_lastTimestamp;
    std::tm local {};
    if (timestamp < 0 || !strptime(m_openTime.c_str(), "%Y-%m-%d %H:%M:%S", &local))
        return stream;
    // Recording time stamps count milliseconds from the local midnight of
    // the day the stream started on.
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    const std::time_t midnight = std::mktime(&local);
    if (midnight != static_cast<std::time_t>(-1))
        stream.time = WInfoUtils::getTimeStrByTimestamp(static_cast<long>(midnight + timestamp / 1000));
    return stream;
}

bool WMediaRenderPrivate::reopen(const OpenStream& stream)
{
    if (stream.type == win::PlayStreamLive) {
        m_playInfo.codeStream = stream.codeStream;
        return startRealTimeStream();
    }
    m_streamType = stream.type;
    return startPlayRecordStream(stream.time);
}

bool WMediaRenderPrivate::switchStream()
{
    return switchStream(m_playInfo.codeStream == win::CodeStreamMain ? win::CodeStreamSub : win::CodeStreamMain);
}

bool WMediaRenderPrivate::replayStream()
{
    if (m_streamType != win::PlayStreamLive)
        return false;
    stopStream();
    return startRealTimeStream();
}

int WMediaRenderPrivate::getVideoFrame(unsigned char** data, int* length, int* frameType, unsigned int* timestamp,
                                       unsigned int* frameInfo)
{
    const uint64_t handle = m_handle.load();
    if (handle == 0)
        return m_switching ? Switching : NoStream;
    if (m_monitor->ended) {
        stopStream();
        return RecordEnded;
    }
    int result = 0;
    if (m_streamType == win::PlayStreamLive) {
        result = ZJ_GetVideoFrameEx(handle, data, length, frameType, timestamp, frameInfo, 1.0, m_playInfo.camera);
    } else {
        // A recording on the all-cameras channel serves every camera: fetch
        // each in turn so that the other cameras' frames do not pile up.
        *data = nullptr;
        const int cameras = m_openCameras;
        for (int camera = 0; camera < cameras || camera == 0; ++camera) {
            if (camera == m_playInfo.camera) {
                result = ZJ_GetVideoFrameEx(handle, data, length, frameType, timestamp, frameInfo, 1.0, camera);
            } else {
                unsigned char* scratchData = nullptr;
                int scratchLength = 0;
                int scratchType = 0;
                unsigned int scratchTime = 0;
                unsigned int scratchInfo = 0;
                ZJ_GetVideoFrameEx(handle, &scratchData, &scratchLength, &scratchType, &scratchTime, &scratchInfo, 1.0,
                                   camera);
            }
        }
    }
    if (result >= 0) {
        if (*data)
            m_lastTimestamp = *timestamp;
        m_switching = false;
        return result;
    }
    if (m_monitor->lastVodType == EN_ZJ_VOD_TYPE_PLAYBACK)
        result = NoFrameAfterEnd;
    if (!m_switching)
        return result;
    // A new stream that stays silent is a stream without data, not a switch
    // under way: the caller's waiting and no-data handling take over.
    if (++m_switchMisses >= kSwitchMisses) {
        m_switching = false;
        return result;
    }
    return Switching;
}

int WMediaRenderPrivate::getAudioFrame(unsigned char** data, int* length, unsigned int* timestamp,
                                       unsigned int* frameInfo)
{
    const uint64_t handle = m_handle.load();
    if (handle == 0)
        return NoStream;
    const int result = ZJ_GetAudioFrame(handle, data, length, timestamp, frameInfo);
    if (result >= 0)
        return result;
    return m_monitor->lastVodType == EN_ZJ_VOD_TYPE_PLAYBACK ? NoFrameAfterEnd : result;
}

unsigned int WMediaRenderPrivate::getHumanRegionInfByTimeStamp(int timestamp)
{
    const uint64_t handle = m_handle.load();
    if (handle == 0)
        return 0;
    unsigned int word = 0;
    return ZJ_GetStreamRegionInfByTimeStamp(handle, timestamp, &word) == 0 ? word : 0;
}

stru_ZJ_VIDEO_DESCRIBE WMediaRenderPrivate::getVideoParam()
{
    stru_ZJ_VIDEO_DESCRIBE video {};
    const uint64_t handle = m_handle.load();
    if (handle != 0)
        ZJ_GetVideoDescribe(handle, m_playInfo.camera, &video);
    return video;
}

stru_ZJ_AUDIO_PARAM WMediaRenderPrivate::getAudioParam()
{
    stru_ZJ_AUDIO_PARAM audio {};
    const uint64_t handle = m_handle.load();
    if (handle != 0)
        ZJ_GetAudioDescribe(handle, &audio);
    return audio;
}

bool WMediaRenderPrivate::startLocalRecord(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_controlMutex);
    const uint64_t handle = m_handle.load();
    if (handle == 0)
        return false;
    if (m_localRecording)
        return true;
    // A report of an earlier recording of this stream is not this one's.
    m_monitor->recordFailed = false;
    if (ZJ_RecordLiveStream(handle, path.c_str()) != 0)
        return false;
    m_localRecording = true;
    return true;
}

bool WMediaRenderPrivate::stopLocalRecord()
{
    std::lock_guard<std::mutex> lock(m_controlMutex);
    return stopLocalRecordLocked();
}

bool WMediaRenderPrivate::stopLocalRecordLocked()
{
    const uint64_t handle = m_handle.load();
    if (handle == 0)
        return false;
    if (!m_localRecording)
        return true;
    // The recording is over whatever the answer; a failure means that its
    // file could not be written and none was left. It counts as recording
    // until its file is complete: a caller that sees it ended (a stream
    // closed on another thread ends it too) finds the file in its place.
    m_monitor->recordFailed = false;
    const bool saved = ZJ_StopRecordLiveStream(handle) == 0;
    m_localRecording = false;
    return saved;
}

bool WMediaRenderPrivate::localRecordFailed() const
{
    return m_localRecording && m_monitor->recordFailed;
}

bool WMediaRenderPrivate::startTalk()
{
    std::lock_guard<std::mutex> lock(m_controlMutex);
    if (m_talkHandle.load() != 0)
        return false;
    const uint64_t handle = ZJ_PushAudioStream(m_deviceId.c_str());
    m_talkHandle = handle;
    return handle != 0;
}

bool WMediaRenderPrivate::stopTalk()
{
    std::lock_guard<std::mutex> lock(m_controlMutex);
    return stopTalkLocked();
}

bool WMediaRenderPrivate::stopTalkLocked()
{
    const uint64_t handle = m_talkHandle.exchange(0);
    if (handle == 0)
        return false;
    ZJ_StopPushAudioStream(handle);
    return true;
}

bool WMediaRenderPrivate::setTalkAudioParameter(stru_ZJ_AUDIO_PARAM* param)
{
    return ZJ_SetAudioParameter(param) != 0;
}

bool WMediaRenderPrivate::sendTalkAudioData(unsigned char* data, int length, unsigned int timestamp)
{
    return ZJ_WriteAudioFrame(data, length, timestamp) != 0;
}

bool WMediaRenderPrivate::startPlayRecordStream(const std::string& time)
{
    if (m_handle.load() != 0)
        return false;
    // Asked once per stream: the fetches read every frame from it, and the
    // count decides the channel the stream is opened on.
    const int cameras = WDeviceConfig::getInstance()->getCameraCount(m_deviceId);
    const unsigned int channel = cameras >= 2 ? kAllCameras : 0;
    uint64_t handle = 0;
    const win::PlayStreamType type = m_streamType;
    if (type == win::PlayStreamTfCard) {
        handle = ZJ_CreatRecordStream(m_deviceId.c_str(), channel, time.c_str());
    } else if (type == win::PlayStreamCloud) {
        handle = ZJ_CreatCloudStream(m_deviceId.c_str(), channel, time.c_str());
    } else {
        Cos_LogPrintf(__FUNCTION__, __LINE__, "warning", 4, "实时流播放类型不允许播放回放流");
        return false;
    }
    if (handle == 0)
        return false;
    m_monitor->lastVodType = 0;
    m_monitor->ended = false;
    m_monitor->handle = handle;
    m_openType = type;
    m_openTime = time;
    m_openCameras = cameras;
    m_lastTimestamp = -1;
    m_handle = handle;
    streamMade();
    m_monitor->ended = false;
    return true;
}

bool WMediaRenderPrivate::startPlayRecordStream(const std::string& time, win::PlayStreamType type)
{
    setPlayStreamType(type);
    return startPlayRecordStream(time);
}

bool WMediaRenderPrivate::pauseRecordStream()
{
    const uint64_t handle = m_handle.load();
    return handle != 0 && ZJ_PausePlay(handle) == 0;
}

bool WMediaRenderPrivate::resumeRecordStream()
{
    const uint64_t handle = m_handle.load();
    return handle != 0 && ZJ_ResumePlay(handle) == 0;
}

bool WMediaRenderPrivate::isCanSpeedPlay()
{
    switch (m_streamType.load()) {
    case win::PlayStreamLive:
        Cos_LogPrintf(__FUNCTION__, __LINE__, "win", 4, "实时流不允许设置倍速");
        return false;
    case win::PlayStreamCloud:
        return true;
    case win::PlayStreamTfCard:
        return static_cast<int32_t>(WDeviceConfig::getInstance()->getDeviceSdkVersion(m_deviceId)) >= kSpeedTfVersion;
    default:
        return false;
    }
}

bool WMediaRenderPrivate::setStreamPlayScale(double scale, int mode)
{
    const uint64_t handle = m_handle.load();
    if (handle == 0)
        return false;
    if (!isCanSpeedPlay()) {
        Cos_LogPrintf(__FUNCTION__, __LINE__, "win", 4, "该播放流无法设置倍速");
        return false;
    }
    return Zj_SetStreamPlayScale(handle, mode, scale) == 0;
}

bool WMediaRenderPrivate::seekStream(const std::string& time)
{
    if (m_handle.load() == 0)
        return false;
    // A live stream has no time to go to: stopping it would only end it.
    if (m_streamType == win::PlayStreamLive) {
        Cos_LogPrintf(__FUNCTION__, __LINE__, "warning", 4, "实时流播放类型不允许播放回放流");
        return false;
    }
    const OpenStream previous = openStream();
    stopStream();
    if (startPlayRecordStream(time))
        return true;
    // Refused (a time after the day's last recording, a device gone): the
    // recording plays on where it was, of the type it had. A lost stream
    // only if that fails too.
    reopen(previous);
    return false;
}

bool WMediaRenderPrivate::refuseLive(const char* function)
{
    if (m_streamType != win::PlayStreamLive)
        return false;
    Cos_LogPrintf(function, __LINE__, "warning", 4, "未设置播放类型");
    return true;
}

bool WMediaRenderPrivate::getEventCalendar(const std::string& text,
                                           const WCallbackInterface<std::vector<std::string>>& callback)
{
    if (refuseLive(__FUNCTION__))
        return false;
    const bool card = m_streamType == win::PlayStreamTfCard;
    return sendServiceRequest(callback, [&](unsigned int id) {
        return card ? ZJ_GetPeerEventCalender(id, m_deviceId.c_str(), text.c_str())
                    : ZJ_GetCloudEventCalender(id, m_deviceId.c_str(), text.c_str());
    });
}

bool WMediaRenderPrivate::getEventList(const std::string& day,
                                       const WCallbackInterface<std::vector<win::DeviceEventInfo>>& callback)
{
    if (refuseLive(__FUNCTION__))
        return false;
    const bool card = m_streamType == win::PlayStreamTfCard;
    return sendServiceRequest(callback, [&](unsigned int id) {
        return card ? ZJ_GetPeerEventList(id, m_deviceId.c_str(), day.c_str())
                    : ZJ_GetCloudEventList(id, m_deviceId.c_str(), day.c_str());
    });
}

bool WMediaRenderPrivate::getRecordCalendar(const std::string& text, int camera,
                                            const WCallbackInterface<std::vector<std::string>>& callback)
{
    if (refuseLive(__FUNCTION__))
        return false;
    const bool card = m_streamType == win::PlayStreamTfCard;
    return sendServiceRequest(callback, [&](unsigned int id) {
        return card ? ZJ_GetPeerRecordCalender(id, m_deviceId.c_str(), camera, text.c_str())
                    : ZJ_GetCloudMediaCalender(id, m_deviceId.c_str(), camera, text.c_str());
    });
}

bool WMediaRenderPrivate::getRecordList(const std::string& day, int camera,
                                        const WCallbackInterface<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>>& callback)
{
    if (refuseLive(__FUNCTION__))
        return false;
    if (m_streamType == win::PlayStreamTfCard) {
        // The card lists from a time: a bare day means from its midnight; a
        // caller that passes a full time means that time.
        const std::string from = day.size() == 10 ? day + " 00:00:00" : day;
        return sendServiceRequest(callback, [&](unsigned int id) {
            return ZJ_GetPeerRecordSliceList(id, m_deviceId.c_str(), camera, from.c_str(), 200);
        });
    }
    return sendServiceRequest(callback, [&](unsigned int id) {
        return ZJ_GetCloudMediaSliceList(id, m_deviceId.c_str(), camera, day.c_str());
    });
}

bool WMediaRenderPrivate::deleteAlarmEvent(const std::string& day, const std::vector<win::DeviceEventInfo>& events,
                                           const WCallbackInterface<int>& callback)
{
    if (refuseLive(__FUNCTION__))
        return false;
    if (m_streamType == win::PlayStreamTfCard) {
        Cos_LogPrintf(__FUNCTION__, __LINE__, "warning", 4, "tf卡事件不支持删除");
        return false;
    }
    return sendServiceRequest(callback, [&](unsigned int id) {
        // The SDK takes the list over and frees it.
        stru_COS_LIST* list = WInfoUtils::getDeviceEventInfoCos(events);
        return ZJ_DelCloudEvent(id, m_deviceId.c_str(), day.c_str(), list);
    });
}

bool WMediaRenderPrivate::getAliveStreamImage(int camera, enum_ZJ_PICTURE_TYPE type,
                                              const WCallbackInterface<WAliveJpgCallback>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_GetLiveStreamImage(id, m_deviceId.c_str(), camera, type); });
}

bool WMediaRenderPrivate::getCloudImageList(const std::string& day, const WCallbackInterface<stru_COS_LIST*>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_GetCloudJpgList(id, m_deviceId.c_str(), day.c_str()); });
}

bool WMediaRenderPrivate::getTfImageList(int a, const std::string& text, int b, int c,
                                         const WCallbackInterface<stru_COS_LIST*>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) {
        return ZJ_GetPeerJpgFileList(id, m_deviceId.c_str(), c, a, text.c_str(), b);
    });
}
