#pragma once

#include "BaseContentWindow.h"
#include "win_media_types.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class IconButton;
class QDialog;
class QTimer;
class RecordPlayView;
class RecordSidebarView;
class RecordTimeToolView;
class RecordToolBarsView;

// The playback page: plays the recordings of one device at a time, from its
// storage card or its cloud storage, along the time axis. It owns the side
// bar (device list and calendar), the play view with its card, the time
// tool view and the tool bar, ties them together, and alone starts, seeks
// and stops play through the playback pool.
//
// Choosing a device plays its selected day 1 s later (one start timer: a
// second choice within that second restarts it). A day whose slice list is
// not cached yet is waited for, up to 10 s, before a start or a seek goes to
// it; a newer request or another device drops the wait. Stalls (the stream
// lost or without data) move on from the play time by 3, 4, 5 ... s at basic
// speed 1, until a picture comes again. A stream plays one slice: once it
// has reported its end and then its stop, play goes on at the start of the
// next slice of the day (its first moment, with its storage type; a slice
// that runs to midnight goes on at the next day), and after the day's last
// slice the card says there is no recording. A day picked on the calendar
// while another day plays stops that play, and the card says how to play the
// new day. A seek while paused shows the moment sought and stays paused; a
// seek while nothing plays starts play there. GUI thread only.
class RecordWindow : public BaseContentWindow
{
    Q_OBJECT

public:
    static constexpr int kStartDelayMs = 1000;
    static constexpr int kDayWaitMs = 10000;

    explicit RecordWindow(QWidget* parent = nullptr);
    ~RecordWindow() override;

    // Closes the play, selects `date` and plays `deviceId`; an id the
    // account lacks changes nothing.
    void recordVideo(const QString& deviceId, const QDate& date);
    void onEnter() override;
    void onLeave() override;

    QString currentDeviceId() const { return m_deviceId; }
    bool skipRegular() const { return m_skipRegular; }
    int endCount() const { return m_endCount; }
    bool isStartPending() const;
    // True while a start or seek waits for its day's list.
    bool isWaitingForDay() const { return m_wait.active; }

    RecordSidebarView* sidebar() const { return m_sidebar; }
    RecordPlayView* playView() const { return m_playView; }
    RecordTimeToolView* timeTool() const { return m_timeTool; }
    RecordToolBarsView* toolBars() const { return m_toolBars; }
    IconButton* sidebarButton() const { return m_sidebarBtn; }

public slots:
    void onSidebarBtnClicked(bool checked);
    void onDeviceClickPlay(const QString& deviceId);
    void onCurrentDateChange(const QDate& date);
    // A day the user picked on the calendar.
    void onDatePicked(const QDate& date);
    void onClosePlay();
    void onViewStartPlay();
    void onDropsPlay(const QString& deviceId);
    void onBtnClicked(int id);
    void onPlaySpeedChange(double speed);
    void onPlayEventTypeChange(int eventType);
    void onSeekPlayTime(const QDateTime& time);
    void onPlayDateChange(const QDate& date);
    void onTimeStampChange(const QString& deviceId, long seconds);
    void onPlayStateChange(const QString& deviceId, win::PlayStatus state);

private slots:
    void onStartTimeout();
    void onDayWaitTimeout();
    void onRecordVideoUpdate(const QString& deviceId, const QDate& date);
    // The device left the account: when it is the one on the card, the
    // card lets it go and says why, and its download dialogs close.
    void onDeviceLeft(const QString& deviceId);
    void onDownloadRange();
    void onDownloadEvents();
    void onDownloadList();

private:
    enum class PlayKind { AutoStart, Start, Seek };

    // Whether the card shows a word of the shown day (no recording, or what
    // to do to play) for the device on it; and that word for `date`.
    bool showsDayWord() const;
    void showDayWord(const QDate& date);
    void initView();
    void initConnect();
    // Starts or seeks at `time` once its day's list is cached.
    void play(const QDateTime& time, PlayKind kind);
    void playNow(const QDateTime& time, PlayKind kind);
    // Starts at the axis's time (the shown day's first moment without one),
    // past a slice that has just ended.
    void startFromAxis();
    void cancelWait();
    // The play time when there is one, else the last start or seek, else
    // the first moment of the shown day.
    QDateTime playBase() const;
    // The first moment of the shown day.
    QDateTime shownDayStart() const;
    // After a slice's end: a time under 2 s before the end of its slice
    // moves to the start of the next slice of the day, and is invalid when
    // that slice was the day's last; any other time stays.
    QDateTime pastEndedSlice(const QDateTime& time) const;
    // The stream stopped after its slice's end: starts the next slice, or
    // stops on "no recording" after the day's last.
    void playPastEndedSlice();
    // At a picture of the moment a paused seek went to: pauses again, and
    // answers whether it did.
    bool pausedAtSoughtPicture(long seconds);
    void openStrategy();
    static int runDialog(QDialog* dialog);
    // "Start Download" once a download dialog was accepted, unless every job
    // it filed (ids from `firstId` on) failed at once.
    void toastStarted(bool accepted, int firstId);

    RecordSidebarView* m_sidebar = nullptr;
    RecordPlayView* m_playView = nullptr;
    RecordTimeToolView* m_timeTool = nullptr;
    RecordToolBarsView* m_toolBars = nullptr;
    IconButton* m_sidebarBtn = nullptr;
    QTimer* m_startTimer = nullptr;
    QTimer* m_waitTimer = nullptr;

    QString m_deviceId;
    bool m_skipRegular = false;
    // Consecutive stalls (states 6 and 7) of the current device.
    int m_endCount = 0;
    // The moment the last start or seek began at.
    QDateTime m_lastPlayTime;
    // The stream reported its slice's end since the last start or seek; the
    // stop that follows goes on at the next slice.
    bool m_sliceEnded = false;
    // A seek made while paused: play resumed for it, and pauses again at the
    // first picture of the moment sought.
    bool m_pauseAtPicture = false;
    struct Wait
    {
        bool active = false;
        QString deviceId;
        QDateTime time;
        PlayKind kind = PlayKind::Start;
    } m_wait;
};
