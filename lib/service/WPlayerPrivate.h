#ifndef KORVANE_WPLAYERPRIVATE_H
#define KORVANE_WPLAYERPRIVATE_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client_sdk.h"
#include "win_media_types.h"

class WMediaRenderPrivate;
class WPlayer;

// The work behind WPlayer: the stream (through its render), a video and an
// audio thread that poll it, decode and hand out frames, the adaptive pacing
// of the polling and the play state.
//
// Lock order: m_videoMutex before m_audioMutex, and m_stateMutex,
// m_statusMutex or m_threadMutex last: nothing else is locked while any of
// them is held.
//
// m_videoMutex covers one fetch-and-decode of a video frame; m_audioMutex one
// fetch-and-decode of sound. A pause holds both threads at a gate under these
// mutexes; a seek, a switch, a change of the stream selection and the video
// thread's own stop or replay take both while they touch the stream, so no
// fetch meets a half-made stream. m_statusMutex guards the state fields.
//
// Pictures are decoded into a pool of WPlayer::kPlaneSets sets of planes and
// handed out as holds (win::VideoPictureRef). Only the video thread writes a
// set, and only one that nobody holds: a hold's last release clears the
// set's `held` flag (release order) and the video thread reads it (acquire
// order) before it writes. With every set held the picture is dropped and
// counted; the thread never waits for a holder.
//
// No lock of the player is held while the owner is called: a receiver may
// pause, seek, switch, stop or delete the player from inside any report. A
// worker thread that is stopped from inside its own report cannot be joined;
// it is released instead (its token set) and, back from the owner, leaves at
// once without touching the player, whose stop does the rest of its work.
class WPlayerPrivate
{
public:
    // Replaces every sleep of the players' threads (milliseconds), so tests
    // reach the empty-poll limits quickly. Null restores nanosleep.
    using SleepFunction = void (*)(int milliseconds);
    static void setSleepFunction(SleepFunction function);

    WPlayerPrivate(const std::string& deviceId, WPlayer* owner, win::PlayStreamType type);
    ~WPlayerPrivate();
    WPlayerPrivate(const WPlayerPrivate&) = delete;
    WPlayerPrivate& operator=(const WPlayerPrivate&) = delete;

    bool startPlay();
    bool startPlay(bool mute);
    bool startPlay(long time);
    bool startPlay(long time, win::PlayStreamType type);
    bool stopPlay();
    bool pausePlay();
    bool resumePlay();
    bool switchStream(win::CodeStreamType type);
    bool switchStream();
    bool setPlaySpeed(double speed);
    bool seekPlay(long time);
    bool seekPlay(long time, win::PlayStreamType type);
    bool setMute(bool mute);
    bool isMute() const { return m_mute; }
    bool startRecord(const std::string& path);
    bool stopRecord();
    bool startTalk();
    bool stopTalk();

    void setPlayInfo(bool mute, win::CodeStreamType type, int camera);
    win::PlayStreamInfo getPlayInfo() const;
    win::PlayStreamType getPlayStreamType() const;
    win::PlayStatus getPlayStatus();
    bool isRecording() const;
    bool recordFailed() const;
    bool isTalking() const;
    uint64_t droppedPictures() const { return m_droppedPictures; }
    uint64_t pacedPictures() const { return m_pacedPictures; }

    static bool setTalkAudioParameter(stru_ZJ_AUDIO_PARAM* param);
    static bool sendTalkAudioData(char* data, int length, unsigned int timestamp);

private:
    friend class WPlayerPrivateProbe; // tests of the pacing and the state machine

    // Results of one fetch.
    enum ParseResult {
        Ready = 0,
        NoPicture = 1,
        NoRender = 2,
        NoStream = 3,
        NoFrame = 4,
        Dropped = 5,
        Switching = 6,
        Ended = 7,
        AllHeld = 8, // a picture, dropped: every set of planes is held
    };

    // One set of planes of the pool, at the size it was made for. `held`
    // is set by the video thread when it hands the set out, and cleared by
    // whichever thread lets go of the last hold on it.
    struct PlaneSet
    {
        PlaneSet(uint32_t width, uint32_t height);
        const uint32_t width;
        const uint32_t height;
        const std::unique_ptr<unsigned char[]> y;
        const std::unique_ptr<unsigned char[]> u;
        const std::unique_ptr<unsigned char[]> v;
        std::atomic<bool> held {false};
    };
    using PlaneSetRef = std::shared_ptr<PlaneSet>;

    // Polls the pacing counts at least (plus twice the drop level) before it
    // judges them; the highest drop level, from which only key frames are
    // decoded.
    static constexpr int kPacingWindow = 24;
    static constexpr double kMaxDropLevel = 24.0;

    // Set when a worker thread is let go instead of joined.
    using Token = std::shared_ptr<std::atomic<bool>>;
    struct Released
    {
        bool video = false;
        bool audio = false;
    };

    void restartThreads();
    Released joinThreads();
    void finishReleased(const Released& released);
    void holdThreads(bool hold);
    void playVideo(Token released);
    void playAudio(Token released);
    int parseVideoStream();
    int parseAudioStream();
    void computeFps();
    void resetPacing();
    void resetVideoFrame();
    void resetAudioFrame();
    // `picture`: the video thread's report of a picture, which a pause made
    // since its fetch overrides.
    void setPlayState(int status, bool picture = false);
    void setStartTime(long time);
    void sleepMs(int milliseconds);
    bool canSwitchTo(win::CodeStreamType type) const;
    void requestFrameResets();
    // A set of planes of the current size that nobody holds, made if the
    // pool is not full yet; null when every set is held.
    PlaneSetRef freePlaneSet(uint32_t width, uint32_t height);

    std::string m_deviceId;
    WMediaRenderPrivate* m_render = nullptr;
    WPlayer* m_owner = nullptr;

    std::mutex m_videoMutex;
    std::mutex m_audioMutex;
    std::condition_variable m_videoGate;
    std::condition_variable m_audioGate;
    bool m_videoHeld = false; // guarded by m_videoMutex
    bool m_audioHeld = false; // guarded by m_audioMutex
    // The worker threads and their tokens, guarded by m_threadMutex: a new
    // video thread may stop the player from inside its first report while
    // the caller that started it is still storing it.
    std::mutex m_threadMutex;
    std::thread m_videoThread;
    std::thread m_audioThread;
    Token m_videoToken;
    Token m_audioToken;

    // Frames are touched by their own thread only; others ask for a reset.
    std::atomic<bool> m_videoResetPending {false};
    std::atomic<bool> m_audioResetPending {false};
    win::VideoPlayFrame m_videoFrame;
    // The pool of planes, all of the current size (video thread only). A set
    // taken out of it (a new size, a reset) is freed by its last holder.
    std::vector<PlaneSetRef> m_planeSets;
    std::atomic<uint64_t> m_droppedPictures {0};
    std::atomic<uint64_t> m_pacedPictures {0};
    win::AudioPlayFrame m_audioFrame;
    unsigned char m_pcm[4096];

    std::mutex m_stateMutex; // writes of the stop and mute flags
    std::atomic<bool> m_stop {true};
    std::atomic<bool> m_mute {false};
    std::atomic<double> m_speed {1.0};

    std::mutex m_statusMutex;
    int m_state = 0;
    int m_lastStatus = 0;
    int m_previousState = 0;

    std::atomic<int64_t> m_startTime {0};
    std::atomic<int64_t> m_dayStart {0};
    std::atomic<int64_t> m_pendingSeek {-1};

    // Pacing: touched by the video thread, reset by setPlaySpeed.
    std::atomic<int> m_windowBase {kPacingWindow};
    std::atomic<int> m_emptyPolls {0};
    std::atomic<int> m_framePolls {0};
    double m_maxDropLevel = kMaxDropLevel;
    std::atomic<double> m_dropLevel {1.0};
    std::atomic<int> m_extraDelay {0};
    std::atomic<bool> m_keyOnly {false};

    static std::atomic<SleepFunction> m_sleepFunction;
    static std::mutex m_talkMutex;
    static stru_ZJ_AUDIO_PARAM m_talkAudioParam;
};

#endif
