#pragma once

#include "win_media_types.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFrame>

class IconButton;
class PlayController;
class QLabel;
class QSlider;
class QTimer;
struct RecordVideoInfo;

// The live card tool bar's instant-replay page: a time slider over a window
// of recordings, played by the device's live player (from the live pool) in
// playback. It starts, seeks and stops that player itself, loops at the end
// of the window (not on 4G, to spare the plan) and skips ahead over stalls.
// A replay asked for while the day's list is being read waits for the list
// (up to kListWaitMs) and then answers by sendReplayAnswer.
//
// GUI thread only. Between startPlayRecord and stopPlayRecord / clearData
// the page is bound to one device; signals of any other device, and any
// after the binding ended, change nothing.
class ReviewPlaybackToolbarWidget : public QFrame
{
    Q_OBJECT

public:
    // What a replay's start comes to.
    enum Answer : int {
        NoPlayer = -1,
        Playing = 0,
        NoStorage = 1,
        // The day's list, read, has no recording after the start.
        NothingToPlay = 2,
        // The day's list is being read: the answer comes by sendReplayAnswer.
        ReadingList = 3,
        // The list could not be read, or the player could not start.
        NotStarted = 4,
    };
    // The longest wait for the day's list.
    static constexpr int kListWaitMs = 10000;

    explicit ReviewPlaybackToolbarWidget(QWidget* parent = nullptr);

    // NoPlayer: the device has no live player; NoStorage: it has neither
    // cloud package nor storage card; NothingToPlay: no recording of the day
    // ends after `from`; ReadingList: the day's list is asked for (again)
    // and awaited; NotStarted: bound, but the player could not start;
    // Playing: the player plays from the first recording at or after
    // `from`. No player call is made for the first three.
    int startPlayRecord(const QString& deviceId, const QDateTime& from, const QDateTime& to);
    bool isReadingList() const { return !m_waitDeviceId.isEmpty(); }
    // Stops the bound player, if it still exists and plays a recording, and
    // unbinds.
    void stopPlayRecord();
    void clearData();

    void initDisplayDate();
    void setCurDate(const QDateTime& time);
    QDateTime getCurDateTime(int offset) const;
    // Plays from the recording at or after `time`; nothing when unbound, the
    // player is gone or no recording is there.
    // False when nothing could be played.
    bool seekPlay(const QDateTime& time);

    QString deviceId() const { return m_deviceId; }
    QDateTime beginTime() const { return m_begin; }
    QDateTime endTime() const { return m_end; }
    QSlider* slider() const { return m_slider; }
    QLabel* startLabel() const { return m_startLabel; }
    QLabel* endLabel() const { return m_endLabel; }
    IconButton* closeButton() const { return m_closeBtn; }
    // Stalls in a row so far: the next one skips this + 3 s ahead.
    int stallCount() const { return m_stallCount; }

signals:
    void sendCloseRecordPlay();
    // The answer of a start that waited for the day's list: Playing,
    // NothingToPlay or NotStarted.
    void sendReplayAnswer(int answer);
    // The replay's stream is gone: the player gave up on it, or a stall
    // could not be skipped.
    void sendReplayLost();

public slots:
    void onTimeStamp(const QString& deviceId, long timeStamp);
    void onPlayStateChange(const QString& deviceId, win::PlayStatus state);
    void onSliderActionTriggered(int action);
    void onSliderMoved(int value);
    void onSliderPressed();
    void onSliderReleased();

private:
    // Whether the bar is bound to `deviceId` and its player plays a recording.
    bool playsTheReplay(const QString& deviceId) const;
    // Drops the connections to the bound device's player, if it still exists.
    void disconnectPlayer();
    int playFrom(PlayController* player, const QString& deviceId, const RecordVideoInfo& info, const QDateTime& to);
    // Looks again at the awaited day's list; answers once it can.
    void checkList();
    void cancelWait();

    QLabel* m_startLabel = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_endLabel = nullptr;
    IconButton* m_closeBtn = nullptr;
    bool m_sliderPressed = false;
    QString m_deviceId;
    QDateTime m_begin;
    QDateTime m_end;
    // One per bar, so that stalls of several cards' replays do not add up.
    int m_stallCount = 0;
    // The start awaiting its day's list.
    QString m_waitDeviceId;
    QDateTime m_waitFrom;
    QDateTime m_waitTo;
    bool m_listRead = false;
    QElapsedTimer m_waitClock;
    QTimer* m_waitTimer = nullptr;
};
