#ifndef KORVANE_WMEDIARENDER_H
#define KORVANE_WMEDIARENDER_H

#include <string>
#include <vector>

#include "WCallbackInterface.h"
#include "WCallbackRecords.h"
#include "win_media_types.h"
#include "win_types.h"

class WMediaRenderPrivate;

// One vendor stream of one device, and the requests about its recordings and
// events (calendars, slice and event lists, event deletion, live snapshots).
// A live object (type 0) refuses lists, calendars, deletion and speed.
//
// Asynchronous requests return true when the SDK accepted them; the answer
// comes once, on an SDK thread (or the time-out's thread). Deleting the
// object does not stop its stream: stop it first.
class WMediaRender
{
public:
    WMediaRender(const std::string& deviceId, win::PlayStreamType type);
    ~WMediaRender();
    WMediaRender(const WMediaRender&) = delete;
    WMediaRender& operator=(const WMediaRender&) = delete;

    // `audio` asks for sound.
    bool startRealTimeStream(bool audio, win::CodeStreamType type, int camera);
    bool startRealTimeStream();
    bool stopStream();
    // Refused while a stream exists.
    bool setPlayStream(win::CodeStreamType type);
    // Re-creates a running stream. False when the new one is refused: the
    // previous stream is made again, and only if that fails too is no stream
    // left (the next fetch gives -201).
    bool switchStream(win::CodeStreamType type);
    bool setSmoothMode();

    // 0 with a frame whose bytes stay valid until the same camera is fetched
    // again; -201 no stream, -202 the recording ended (the stream is stopped),
    // -102 the stream is being switched (until its first frame, for at most
    // 50 fetches), other negatives: no frame now.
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
    // Both are true when the SDK's result is non-zero.
    static bool setTalkAudioParameter(stru_ZJ_AUDIO_PARAM* param);
    static bool sendTalkAudioData(unsigned char* data, int length, unsigned int timestamp);

    // `time` is local "yyyy-MM-dd HH:mm:ss".
    bool startPlayRecordStream(const std::string& time);
    void setPlayStreamType(win::PlayStreamType type);
    win::PlayStreamType getPlayStreamType();
    bool pauseRecordStream();
    bool resumeRecordStream();
    bool startStreamPlayScale(double scale, int mode);
    // False when no recording is there: the recording plays on where it was
    // (no stream only if that cannot be made again either).
    bool seekStream(const std::string& time);

    bool getEventCalendar(const std::string& text, const WCallbackInterface<std::vector<std::string>>& callback);
    bool getEventList(const std::string& day, const WCallbackInterface<std::vector<win::DeviceEventInfo>>& callback);
    bool getRecordCalendar(const std::string& text, int camera,
                           const WCallbackInterface<std::vector<std::string>>& callback);
    bool getRecordCalendar(const std::string& text, const WCallbackInterface<std::vector<std::string>>& callback);
    // `day` is "yyyy-MM-dd" (or, for storage cards, a full time). The slice
    // nodes are the SDK's, valid only during the callback.
    bool getRecordList(const std::string& day, int camera,
                       const WCallbackInterface<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>>& callback);
    bool getRecordList(const std::string& day,
                       const WCallbackInterface<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>>& callback);
    bool deleteAlarmEvent(const std::string& day, const std::vector<win::DeviceEventInfo>& events,
                          const WCallbackInterface<int>& callback);
    // The JPEG bytes of the answer are the SDK's, valid only during the callback.
    bool getAliveStreamImage(int camera, enum_ZJ_PICTURE_TYPE type,
                             const WCallbackInterface<WAliveJpgCallback>& callback);
    bool getAliveStreamImage(enum_ZJ_PICTURE_TYPE type, const WCallbackInterface<WAliveJpgCallback>& callback);
    bool getAliveStreamImage(const WCallbackInterface<WAliveJpgCallback>& callback);

private:
    WMediaRenderPrivate* d;
};

#endif
