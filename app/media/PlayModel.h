#pragma once

#include "VideoFrame.h"

#include "WPlayer.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <atomic>
#include <mutex>
#include <vector>

class AudioPlay;

// One device's player: turns the library's picture, sound and state reports
// (on the player's threads) into signals on the GUI thread.
//
// Pictures: each picture becomes one shared VideoFrame that holds the
// player's planes (and the picture's time) until its last view lets go. A
// view that is behind gets the newest picture and the one before it: at most
// one picture delivery is queued at a time, and it carries the two newest
// pictures that came since the last one (a player that lags hands pictures
// over in pairs, and the view draws them a frame apart). A picture older
// than those is let go, so a model holds at most two pictures on top of what
// its views hold.
// Pictures are numbered in order, so that a view counts those it never got.
// sendTimeStamp still goes out once per picture, in order, after the
// delivery of the newest picture that carries it: one crossing for the
// picture and the times of all pictures since the last one. All crossings go
// through GuiThread with this object re-checked on arrival.
//
// Sound goes to an AudioPlay on the sound thread; talk uses the process-wide
// microphone. GUI thread for everything but the WPlayer reports.
class PlayModel : public QObject, public WPlayer
{
    Q_OBJECT

public:
    PlayModel(const QString& deviceId, win::PlayStreamType type, QObject* parent = nullptr);
    ~PlayModel() override;

    QString getDeviceId() const { return m_deviceId; }
    bool getTalkState() { return isTalking(); }
    // The sound-out object; null until the first sound frame.
    AudioPlay* audioOutput() const;

    bool stopPlay() override;
    // Opens the microphone and the talk channel; false when the microphone
    // cannot be opened (talk does not start then).
    bool startTalk() override;
    bool stopTalk() override;

    void videoData(const win::VideoPlayFrame& frame) override;
    void audioData(const win::AudioPlayFrame& frame) override;
    void playStateChange(win::PlayStatus status) override;
    void streamChange(win::CodeStreamType type) override;

    // The talk encoding for a device's ring-tone decoding ability.
    static unsigned int talkEncoding(int ability);

signals:
    void sendYuv(const VideoFrameRef& frame, long timeStamp);
    void sendJpeg(const QByteArray& jpegData);
    void sendTimeStamp(const QString& deviceId, long timeStamp);
    void sendHumanRegion(const QRect& region, int tWidth, int tHeight);
    void sendPlayStateChange(const QString& deviceId, win::PlayStatus playState);
    void sendStreamChange(const QString& deviceId, win::CodeStreamType streamId);
    void sendTalkStateChange(const QString& deviceId, bool talking);

private:
    void deliverPicture();

    QString m_deviceId;
    // Taken on the GUI thread at construction; the reports copy it.
    QPointer<PlayModel> m_self;

    // Video thread only (and the destructor, after the threads stopped).
    AudioPlay* m_audio = nullptr;
    // The number of the last picture (VideoFrame::sequence); a player that
    // starts again on new threads goes on counting, after the old ones
    // stopped.
    std::atomic<quint64> m_pictureCount {0};

    // Guards the pictures waiting for the GUI thread: the newest, and the
    // one before it when both came between two deliveries.
    mutable std::mutex m_pendingMutex;
    VideoFrameRef m_pendingFrame;
    VideoFrameRef m_pendingEarlier;
    // The times of the pictures since the last delivery, and the GUI
    // thread's list they are swapped into (both keep their room).
    std::vector<long> m_pendingTimes;
    std::vector<long> m_deliveredTimes;
    QByteArray m_pendingJpeg;
    bool m_jpegWaiting = false;
    bool m_deliveryQueued = false;
};
