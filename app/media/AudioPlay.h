#pragma once

#include "win_sdk_types.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>

#include <atomic>
#include <functional>

class PlayModel;
class QAudioInput;
class QAudioOutput;
class QIODevice;
class QThread;

// Sound between a player and the sound hardware; one object serves one role.
//
// Sound out: one object per player, made by createOutput and living on the
// process-wide sound thread. The player's audio thread hands it copies of
// the PCM through queued calls (initAudio first, then onPlayAudioBuff), so
// the player's thread never waits on the sound server. The first three
// buffers are dropped. Without an output device the object stays silent and
// says so in the log.
//
// Microphone: the process-wide getInstance(), on the GUI thread. The player
// whose talk opened it owns it; every full 2048-byte chunk of 16-bit signed
// PCM goes to the library's talk channel (WPlayer::sendTalkAudioData).
class AudioPlay : public QObject
{
    Q_OBJECT

public:
    explicit AudioPlay(QObject* parent = nullptr);
    ~AudioPlay() override;

    // The microphone object, created on first call (GUI thread).
    static AudioPlay* getInstance();
    // A new sound-out object on the sound thread. The caller deletes it with
    // deleteLater().
    static AudioPlay* createOutput();
    // The thread every sound-out object lives on, started on first use.
    static QThread* soundThread();
    // True when the system offers a sound output device (GUI thread).
    static bool hasOutputDevice();
    // Replaces the look-up behind hasOutputDevice, for tests; an empty
    // function restores the system's.
    static void setOutputDeviceProbe(std::function<bool()> probe);

    // Sound-out side, on the object's thread.
    bool isInitFinished() const { return m_outputReady; }
    // Thread-safe counters.
    void initAudio(const stru_ZJ_AUDIO_PARAM& param);
    int droppedBuffers() const { return m_dropped; }
    qint64 writtenBytes() const { return m_written; }

    // Microphone side, on the GUI thread.
    void setVolume(int volume);
    int volume() const { return m_micVolume; }
    // False when there is no input device or it cannot be started.
    bool initMic(PlayModel* owner);
    void closeMic(PlayModel* owner);
    PlayModel* talkOwner() const { return m_talkOwner; }
    QAudioInput* audioInput() const { return m_input; }
    stru_ZJ_AUDIO_PARAM getAudioParam() const;

public slots:
    void onPlayAudioBuff(const char* data, long long len);
    void onReadyRead();

private:
    void resetReadBuffer();

    QAudioOutput* m_output = nullptr;
    QIODevice* m_outputDevice = nullptr;
    // Read by other threads for the log and tests.
    std::atomic<int> m_dropped {0};
    std::atomic<qint64> m_written {0};
    QAudioInput* m_input = nullptr;
    QIODevice* m_micDevice = nullptr;
    QAudioFormat m_micFormat;
    bool m_outputReady = false;
    bool m_micOpen = false;
    int m_micVolume = 60;
    int m_sampleRate = 8000;
    int m_channelCount = 1;
    int m_bytesPerSample = 2;
    int m_fillCount = 0;
    QByteArray m_readBuffer;
    PlayModel* m_talkOwner = nullptr;
};
