#ifndef KORVANE_WPLAYERPRIVATE_H
#define KORVANE_WPLAYERPRIVATE_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "client_sdk.h"
#include "win_media_types.h"

class WMediaRenderPrivate;
class WPlayer;

// The work behind WPlayer: the stream (through its render), a video and an
// audio thread that poll it, decode and hand out frames, the adaptive pacing
// of the polling and the play state.
//
// Locks: m_videoMutex covers one fetch-and-decode of a video frame and the
// report of state 2; m_audioMutex one fetch-and-decode of sound. A pause
// holds both threads at a gate under these mutexes; a seek, a switch, a
// change of the stream selection and the video thread's own stop or replay
// take both (video first) while they touch the stream, so no fetch meets a
// half-made stream. The receiver of the report of state 2 may seek or switch
// from inside it: lockVideo() knows the video thread already holds the video
// mutex then. m_statusMutex guards the state fields only and is never held
// while the owner is called.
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
    bool isTalking() const;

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
    };

    std::unique_lock<std::mutex> lockVideo();
    void restartThreads();
    void joinThreads();
    void holdThreads(bool hold);
    void playVideo();
    void playAudio();
    int parseVideoStream();
    int parseAudioStream();
    void computeFps();
    void resetPacing();
    void resetVideoFrame();
    void resetAudioFrame();
    void setPlayState(int status);
    void setStartTime(long time);
    void sleepMs(int milliseconds);
    bool canSwitchTo(win::CodeStreamType type) const;
    void requestFrameResets();
    static bool noiseReduction(unsigned char* data, int length, int sampleRate, int sampleBits, int channels, int level);

    std::string m_deviceId;
    WMediaRenderPrivate* m_render = nullptr;
    WPlayer* m_owner = nullptr;

    std::mutex m_videoMutex;
    std::mutex m_audioMutex;
    std::condition_variable m_videoGate;
    std::condition_variable m_audioGate;
    bool m_videoHeld = false; // guarded by m_videoMutex
    bool m_audioHeld = false; // guarded by m_audioMutex
    // The video thread while it reports state 2 under m_videoMutex.
    std::atomic<std::thread::id> m_videoReporter{};
    std::thread m_videoThread;
    std::thread m_audioThread;

    // Frames are touched by their own thread only; others ask for a reset.
    std::atomic<bool> m_videoResetPending{false};
    std::atomic<bool> m_audioResetPending{false};
    win::VideoPlayFrame m_videoFrame;
    win::AudioPlayFrame m_audioFrame;
    unsigned char m_pcm[4096];

    std::mutex m_stateMutex; // writes of the stop and mute flags
    std::atomic<bool> m_stop{true};
    std::atomic<bool> m_mute{false};
    std::atomic<double> m_speed{1.0};

    std::mutex m_statusMutex;
    int m_state = 0;
    int m_lastStatus = 0;
    int m_previousState = 0;

    std::atomic<int64_t> m_startTime{0};
    std::atomic<int64_t> m_dayStart{0};
    std::atomic<int64_t> m_pendingSeek{-1};

    // Pacing: touched by the video thread, reset by setPlaySpeed.
    std::atomic<int> m_windowBase{24};
    std::atomic<int> m_emptyPolls{0};
    std::atomic<int> m_framePolls{0};
    double m_maxDropLevel = 24.0;
    std::atomic<double> m_dropLevel{1.0};
    std::atomic<int> m_extraDelay{0};
    std::atomic<bool> m_keyOnly{false};

    static std::atomic<SleepFunction> m_sleepFunction;
    static std::mutex m_talkMutex;
    static stru_ZJ_AUDIO_PARAM m_talkAudioParam;
};

#endif
