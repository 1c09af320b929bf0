#pragma once

#include "win_media_types.h"

#include <QDateTime>
#include <QFrame>

class IconButton;
class QLabel;
class QSlider;

// The live card tool bar's instant-replay page: a time slider over a window
// of recordings, played by the device's live player (from the live pool) in
// playback. It starts, seeks and stops that player itself, loops at the end
// of the window (not on 4G, to spare the plan) and skips ahead over stalls.
//
// GUI thread only. Between startPlayRecord and stopPlayRecord / clearData
// the page is bound to one device; signals of any other device, and any
// after the binding ended, change nothing.
class ReviewPlaybackToolbarWidget : public QFrame
{
    Q_OBJECT

public:
    explicit ReviewPlaybackToolbarWidget(QWidget* parent = nullptr);

    // -1 the device has no live player, 1 it has neither cloud package nor
    // storage card, 2 no recording of the cached day ends after `from` (the
    // day's list is asked for then, so a later call may find one); 0 the
    // player plays from the first recording at or after `from`. No player
    // call is made unless 0 is returned.
    int startPlayRecord(const QString& deviceId, const QDateTime& from, const QDateTime& to);
    // Stops the bound player, if it still exists and plays a recording, and
    // unbinds.
    void stopPlayRecord();
    void clearData();

    void initDisplayDate();
    void setCurDate(const QDateTime& time);
    QDateTime getCurDateTime(int offset) const;
    // Plays from the recording at or after `time`; nothing when unbound, the
    // player is gone or no recording is there.
    void seekPlay(const QDateTime& time);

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
};
