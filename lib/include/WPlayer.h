#ifndef KORVANE_WPLAYER_H
#define KORVANE_WPLAYER_H

#include <cstdint>
#include <string>

#include "client_sdk.h"
#include "win_media_types.h"

class WPlayerPrivate;

// Plays one stream of one device (live, storage-card or cloud recording) and
// hands decoded I420 pictures, 16-bit PCM sound and state changes to the
// derived class.
//
// Threads: every operation runs on the caller's thread. videoData,
// audioData and most playStateChange calls come on the player's own video
// and audio threads (reports 3 and 9, the report of a resume and of a switch
// come on the caller's thread; streamChange too). Copy what you need and
// return: a derived class moves data to its own thread itself. The player
// holds none of its locks while it calls them: a receiver may pause, seek,
// switch, stop or even delete the player from inside playStateChange. A stop
// from inside a report of the video thread reports 5 (stopped) itself, before
// it returns.
//
// Destruction: the destructor stops the player, but by then the derived part
// is gone. A derived class must call stopPlay() in its own destructor so that
// no frame reaches a half-destroyed object.
//
// Picture memory: see win::VideoPictureRef. Each player decodes into a pool
// of kPlaneSets sets of planes and hands out holds on them: the planes of a
// held picture are never written, and a picture that finds every set held is
// dropped, never waited for.
class WPlayer
{
public:
    WPlayer(const std::string& deviceId, win::PlayStreamType type);
    virtual ~WPlayer();
    WPlayer(const WPlayer&) = delete;
    WPlayer& operator=(const WPlayer&) = delete;

    // Live start; false unless idle (state 0) or when the stream cannot be
    // created.
    virtual bool startPlay();
    virtual bool startPlay(bool mute);
    // Recording start at `time` (seconds since the epoch) of the player's
    // stream type; false unless idle or when there is no recording there.
    virtual bool startPlay(long time);
    virtual bool startPlay(long time, win::PlayStreamType type);
    virtual bool stopPlay();
    // Recordings only; pause holds both threads until resume.
    virtual bool pausePlay();
    virtual bool resumePlay();
    // A switch or seek whose new stream is refused returns false and leaves
    // the stream that played (a recording where it was). Only if that cannot
    // be made again either does the video thread report 6 (stream lost).
    virtual bool switchStream(win::CodeStreamType type);
    virtual bool switchStream();
    // Recordings only (storage cards need device SDK version 0x3060001).
    virtual bool setPlaySpeed(double speed);
    // While paused the time is kept and carried out by resumePlay (false now).
    virtual bool seekPlay(long time);
    virtual bool seekPlay(long time, win::PlayStreamType type);
    virtual bool setMute(bool mute);
    virtual bool isMute();
    // Local MP4 recording of the live stream. stopRecord() ends it either
    // way; false when its file could not be written (a full disk), and then
    // no file is left at `path`.
    virtual bool startRecord(const std::string& path);
    virtual bool stopRecord();
    virtual bool startTalk();
    virtual bool stopTalk();

    // The sets of planes a player decodes into (one shown, two on their way:
    // a pair the GUI thread has not taken yet, one being written).
    static constexpr int kPlaneSets = 4;
    // Decoded pictures dropped since the player was made because every set
    // of planes was held; any thread.
    uint64_t droppedPictures() const;
    // Frames the pacing left out since the player was made, because the
    // display lagged behind the stream; any thread.
    uint64_t pacedPictures() const;

    virtual void videoData(const win::VideoPlayFrame& frame) = 0;
    virtual void audioData(const win::AudioPlayFrame& frame) = 0;
    virtual void playStateChange(win::PlayStatus status);
    virtual void streamChange(win::CodeStreamType type);

    void setPlayInfo(bool mute, win::CodeStreamType type, int camera);
    win::PlayStreamInfo getPlayInfo();
    bool startPlay(long time, bool mute);
    win::PlayStreamType getPlayStreamType();
    win::PlayStatus getPlayStatus();
    bool isRecording();
    // The local recording's file could not be written (the SDK says so as it
    // fails): nothing of it is left, and stopRecord() will answer false.
    // False again once the recording is stopped.
    bool recordFailed();
    bool isTalking();

    // The format talk audio is sent in (encoding 1 PCM, 2 A-law, 4 mu-law);
    // true when the SDK took it.
    static bool setTalkAudioParameter(stru_ZJ_AUDIO_PARAM* param);
    // 16-bit PCM in, encoded to the talk format and sent to every open talk
    // channel; true when the SDK took all of it.
    static bool sendTalkAudioData(char* data, int length, unsigned int timestamp);
    static int getRingToneDecAbility(const std::string& deviceId);

private:
    WPlayerPrivate* d;
};

#endif
