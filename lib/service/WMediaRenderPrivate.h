#ifndef KORVANE_WMEDIARENDERPRIVATE_H
#define KORVANE_WMEDIARENDERPRIVATE_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "WCallbackInterface.h"
#include "WCallbackObject.h"
#include "WCallbackRecords.h"
#include "client_sdk.h"
#include "win_media_types.h"
#include "win_types.h"

// One vendor stream of one device and everything asked of it.
//
// The player fetches from its video and audio threads and calls everything
// else from the caller's thread, holding its fetching threads off while a
// seek, switch or replay re-creates the stream. The video thread also stops
// and replays the stream on its own, while the caller may start or stop a
// local recording or the talk: m_controlMutex makes those and a stop of the
// stream one after the other, so that a recording is never started on a
// handle being stopped and no handle is stopped twice. It is never held
// while anything outside the vendor SDK runs. The handle and the flags that
// cross threads are atomic so that a reader gets a whole value.
class WMediaRenderPrivate : public WCallbackObject
{
public:
    // Fetch results the player acts on; other negatives mean "no frame now".
    enum FetchCode {
        NoFrameAfterEnd = -101,
        Switching = -102,
        NoStream = -201,
        RecordEnded = -202,
    };

    // Called on the thread that made a stream, right after it was made
    // (null: nothing); for tests that follow when a stream is made anew.
    static void setStreamMadeHook(void (*hook)());

    WMediaRenderPrivate(const std::string& deviceId, win::PlayStreamType type);
    ~WMediaRenderPrivate();
    WMediaRenderPrivate(const WMediaRenderPrivate&) = delete;
    WMediaRenderPrivate& operator=(const WMediaRenderPrivate&) = delete;

    void setPlayInfo(bool mute, win::CodeStreamType type, int camera);
    win::PlayStreamInfo getPlayInfo() const { return m_playInfo; }
    bool isMute() const { return m_playInfo.mute; }
    bool isPlaying() const { return m_handle.load() != 0; }
    bool isTalking() const { return m_talkHandle.load() != 0; }
    bool getLocalRecordState() const { return m_localRecording; }
    // The SDK reported that the running local recording's file could not be
    // written: it is gone, and stopLocalRecord() will answer false.
    bool localRecordFailed() const;
    win::CodeStreamType getPlayingStream() const { return m_playInfo.codeStream; }

    bool startRealTimeStream();
    bool startRealTimeStream(bool mute, win::CodeStreamType type, int camera);
    bool startRealTimeStream(const win::PlayStreamInfo& info);
    bool stopStream();
    bool setPlayStream(win::CodeStreamType type);
    bool switchStream(win::CodeStreamType type);
    bool switchStream();
    bool replayStream();

    int getVideoFrame(unsigned char** data, int* length, int* frameType, unsigned int* timestamp,
                      unsigned int* frameInfo);
    int getAudioFrame(unsigned char** data, int* length, unsigned int* timestamp, unsigned int* frameInfo);
    unsigned int getHumanRegionInfByTimeStamp(int timestamp);
    stru_ZJ_VIDEO_DESCRIBE getVideoParam();
    stru_ZJ_AUDIO_PARAM getAudioParam();

    bool startLocalRecord(const std::string& path);
    bool stopLocalRecord();
    bool startTalk();
    bool stopTalk();
    static bool setTalkAudioParameter(stru_ZJ_AUDIO_PARAM* param);
    static bool sendTalkAudioData(unsigned char* data, int length, unsigned int timestamp);

    bool startPlayRecordStream(const std::string& time);
    bool startPlayRecordStream(const std::string& time, win::PlayStreamType type);
    void setPlayStreamType(win::PlayStreamType type) { m_streamType = type; }
    win::PlayStreamType getPlayStreamType() const { return m_streamType.load(); }
    bool pauseRecordStream();
    bool resumeRecordStream();
    bool setStreamPlayScale(double scale, int mode);
    bool startStreamPlayScale(double scale, int mode) { return setStreamPlayScale(scale, mode); }
    bool seekStream(const std::string& time);

    bool getEventCalendar(const std::string& text, const WCallbackInterface<std::vector<std::string>>& callback);
    bool getEventList(const std::string& day, const WCallbackInterface<std::vector<win::DeviceEventInfo>>& callback);
    bool getRecordCalendar(const std::string& text, int camera,
                           const WCallbackInterface<std::vector<std::string>>& callback);
    bool getRecordList(const std::string& day, int camera,
                       const WCallbackInterface<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>>& callback);
    bool deleteAlarmEvent(const std::string& day, const std::vector<win::DeviceEventInfo>& events,
                          const WCallbackInterface<int>& callback);
    bool getAliveStreamImage(int camera, enum_ZJ_PICTURE_TYPE type,
                             const WCallbackInterface<WAliveJpgCallback>& callback);
    bool getCloudImageList(const std::string& day, const WCallbackInterface<stru_COS_LIST*>& callback);
    bool getTfImageList(int a, const std::string& text, int b, int c,
                        const WCallbackInterface<stru_COS_LIST*>& callback);

    bool registerMediaPlayStatusMonitor(int requestId, const WCallbackInterface<WMediaPlayStatusCallback>& callback);
    void removeMediaPlayStatusMonitor();

private:
    // What the play-status monitor shares with the object: the monitor may
    // still run on an SDK thread after the object is gone.
    struct MonitorState
    {
        std::atomic<uint64_t> handle {0};
        std::atomic<int> lastVodType {0};
        std::atomic<bool> ended {false};
        std::atomic<bool> recordFailed {false};
    };

    // What makes the open stream again where it is now.
    struct OpenStream
    {
        win::PlayStreamType type = win::PlayStreamLive;
        win::CodeStreamType codeStream = win::CodeStreamMain;
        std::string time; // recordings: local "%F %T"
    };

    OpenStream openStream() const;
    bool reopen(const OpenStream& stream);
    bool isCanSpeedPlay();
    bool refuseLive(const char* function);
    // The stop without clearing the switching flag; the caller holds
    // m_controlMutex for the next two.
    void closeStream();
    bool stopLocalRecordLocked();
    bool stopTalkLocked();

    std::string m_deviceId;
    std::mutex m_controlMutex;
    std::atomic<uint64_t> m_handle {0};
    std::atomic<uint64_t> m_talkHandle {0};
    std::shared_ptr<MonitorState> m_monitor;
    int m_monitorKey = 0;
    win::PlayStreamInfo m_playInfo;
    std::atomic<win::PlayStreamType> m_streamType;
    // The open stream's type, a recording's start time and the time stamp
    // of the last video frame fetched from the open stream (-1 none yet), so
    // that a refused seek or switch can go back to where the stream was.
    std::atomic<win::PlayStreamType> m_openType {win::PlayStreamLive};
    std::string m_openTime;
    std::atomic<int64_t> m_lastTimestamp {-1};
    // The device's cameras when the recording was opened: the fetches read
    // each of them in turn.
    std::atomic<int> m_openCameras {1};
    std::atomic<bool> m_localRecording {false};
    std::atomic<bool> m_switching {false};
    // Failed fetches of the new stream since a switch (see getVideoFrame).
    std::atomic<int> m_switchMisses {0};
};

#endif
