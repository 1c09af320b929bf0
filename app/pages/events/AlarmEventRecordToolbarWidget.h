#pragma once

#include "win_media_types.h"

#include <QDateTime>
#include <QWidget>

class IconButton;
class PlayController;
class QAction;
class QGraphicsOpacityEffect;
class QLabel;
class QSlider;
class QTimer;

// The clip player's bar: play/pause, the clip's start and end, a position
// slider, a speed menu, full screen and download. It drives a controller
// that the player owns and lends it between startPlayback and stopPlayback.
// The clip loops at its end; a stream that stops or stalls is skipped a few
// seconds ahead, one second further for each stall in a row. A stream that
// stays lost (no data, or lost again with no picture since its skip, or a
// skip that cannot start) is stopped and reported by sendPlayLost; playAgain
// goes on from where it stopped. A stream plays
// one recording slice: when it has reported the slice's end and then its
// stop, the clip goes on at the next slice, with that slice's storage type,
// if it starts before the clip's end, and starts again at the clip's start
// otherwise. The play button shows pause only while the player plays. Fades
// out in five steps on hideTool(). GUI thread only.
class AlarmEventRecordToolbarWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AlarmEventRecordToolbarWidget(QWidget* parent = nullptr);

    // Keeps the controller and starts it at the first recording of the clip;
    // 2 (and nothing more) when no recording covers the clip start, else 0.
    int startPlayback(PlayController* controller, const QDateTime& start, const QDateTime& end);
    void stopPlayback();
    void setFullState(bool full);
    void setPlaySpeed(double speed);
    // After sendPlayLost: plays from where the clip stopped, or reports the
    // loss again when it cannot start.
    void playAgain();
    // Stops the clip's stream as lost (as when the player gives it up),
    // keeping where it stopped, and reports it by sendPlayLost.
    void endLostStream();
    void showTool();
    void hideTool();

    // Read by tests and the gallery.
    double speed() const { return m_speed; }
    QString speedIconName() const { return m_speedIcon; }
    QDateTime clipStart() const { return m_clipStart; }
    QDateTime clipEnd() const { return m_clipEnd; }
    QSlider* slider() const { return m_slider; }
    QString startText() const;
    QString endText() const;
    IconButton* playButton() const { return m_playBtn; }
    IconButton* speedButton() const { return m_speedBtn; }
    IconButton* fullButton() const { return m_fullBtn; }
    IconButton* downloadButton() const { return m_downBtn; }
    qreal opacity() const;
    bool isFading() const;
    QDateTime getCurDateTime(int offset) const;

signals:
    void sendFullBtnClicked(bool checked);
    // The clip's stream is lost and stopped: nothing plays until playAgain.
    void sendPlayLost();

public slots:
    void onPlayBtnClicked();
    void onSpeedMenuClicked(QAction* action);
    void onSliderActionTriggered(int action);
    void onSliderPressed();
    void onSliderReleased();
    void onDownBtnClicked();
    void onTimeStamp(const QString& deviceId, long timeStamp);
    void onPlayStateChange(const QString& deviceId, win::PlayStatus playState);
    void onToolbarTimeout();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initDisplayDate();
    void clearData();
    void setCurDate(const QDateTime& time);
    // Goes to `time`, or to the next slice after it, with that slice's
    // storage type: a seek while the player runs, else a start. False when
    // no slice is there or the player refused.
    bool seekPlay(const QDateTime& time);
    // A lost stream skipped ahead; true when the skip started.
    bool skipLostStream(int seconds);
    // Starts the clip at its first recording; false when there is none.
    bool startClip();
    // After the stream's stop that followed a slice's end.
    void playPastEndedSlice();
    QString deviceId() const;

    QGraphicsOpacityEffect* m_opacity = nullptr;
    QTimer* m_fadeTimer = nullptr;
    int m_fadeTicks = 0;
    PlayController* m_controller = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_startLabel = nullptr;
    QLabel* m_endLabel = nullptr;
    IconButton* m_playBtn = nullptr;
    IconButton* m_speedBtn = nullptr;
    IconButton* m_fullBtn = nullptr;
    IconButton* m_downBtn = nullptr;
    bool m_sliderPressed = false;
    double m_speed = 1.0;
    QString m_speedIcon = QStringLiteral("event_play_speed_4");
    QDateTime m_clipStart;
    QDateTime m_clipEnd;
    // The moment play last showed or was sent to.
    QDateTime m_playTime;
    // The stream reported its slice's end since the last start or seek.
    bool m_sliceEnded = false;
    // A seek asked for while the ended stream stops: it starts there.
    QDateTime m_afterEnd;
    // A lost stream was skipped ahead and no picture came since.
    bool m_lostSkipped = false;
    // Where a lost clip stopped: play again goes on there.
    QDateTime m_lostAt;
};
