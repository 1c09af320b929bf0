#pragma once

#include "ConfigManager.h"
#include "LiveToolSource.h"
#include "PlayMask.h"
#include "ReviewPlayToolbarWidget.h"
#include "win_sdk_types.h"
#include "win_media_types.h"

#include <QDateTime>
#include <QPoint>
#include <QPointer>
#include <QPushButton>

#include <functional>

class IconButton;
class IconLabel;
class PlayController;
class PlayView;
class QAction;
class QLabel;
class QStackedWidget;
class QTimer;
class RecordStatusLightWidget;
class PictureWatch;
class TalkingWidget;

// One pane of the live grid: it shows one device's live player, borrowed
// from the live pool (ReviewPlayerManager owns it and deletes it when the
// card lets the device go), or a state mask while there is no picture. The
// grid sets the dynamic int properties "index" (position, 0..n-1) and
// "splitNum" (pane count of the layout); the stream follows them.
//
// A device plays in at most one live card: setPlayDevice refuses a device
// whose live player another card holds, whoever asks.
//
// GUI thread only. The card is a checkable button so that the grid's
// exclusive button group keeps exactly one selected.
class ReviewPlayCardWidget : public QPushButton, public LiveToolSource
{
    Q_OBJECT

public:
    using PlayType = ReviewPlayToolbarWidget::PlayType;
    static constexpr PlayType Normal = ReviewPlayToolbarWidget::Normal;
    static constexpr PlayType Scale = ReviewPlayToolbarWidget::Scale;
    static constexpr PlayType Tour = ReviewPlayToolbarWidget::Tour;
    static constexpr PlayType LocalRecord = ReviewPlayToolbarWidget::LocalRecord;
    static constexpr PlayType InstantReplay = ReviewPlayToolbarWidget::InstantReplay;
    static constexpr PlayType PopupPlay = ReviewPlayToolbarWidget::PopupPlay;

    explicit ReviewPlayCardWidget(QWidget* parent = nullptr);
    // Leaves the tour and closes the device.
    ~ReviewPlayCardWidget() override;

    // True when the card shows the device afterwards. False for an unknown
    // device, one that another card plays, or when the pool has no player.
    bool setPlayDevice(const QString& deviceId);
    // Closes the device (the pool deletes its player); nothing when empty.
    void removePlay();
    // Closes the device as removePlay does because it left the account (no
    // longer shared, or deleted), and says so on the mask.
    void removeLeftDevice();

    bool hasDevice() const { return !m_player.isNull(); }
    QString getDeviceId() const override;
    win::PlayStatus getPlayStatus() const;
    PlayView* getPlayView() const;
    PlayType getPlayType() const { return m_playType; }
    PlayMask::MaskState getMaskState() const;
    PlayMask* getMask() const { return m_mask; }

    bool isPlaying() const override;
    bool isNormalPlaying() const override;
    bool isTourPlaying() const override;
    bool isInstantReplay() const override { return hasDevice() && m_playType == InstantReplay; }
    // The player's sound, stream and talk; false without a device.
    bool isVoiceOn() const;
    bool isMainStream() const;
    bool isTalking() const;
    bool isCanSwitchDevice() const;
    bool isCanDrag() const;
    bool isCanDrop() const;

    // Chooses the stream from "splitNum" and "index": at once for an idle
    // player, and again 10 ms later, once a new layout has set them.
    void updatePlayStream();
    void updateDeviceInfo();
    void setDeviceOnlineState(EN_ZJ_DEVICE_STATUS status);
    // 4 stops the live stream and replays the last 300 s in the card (it
    // stays in its type when the tool bar finds no player; a replay that
    // cannot start, or whose stream is lost, is shown as a lost stream and
    // started again as a live one is); leaving 3 ends the local recording,
    // as does any stop of the stream.
    void setPlayType(PlayType type);

    void startTour();
    void stopTour();

    ReviewPlayToolbarWidget* toolbar() const { return m_toolbar; }
    IconButton* popupButton() const { return m_popupBtn; }
    IconButton* switchButton() const { return m_switchBtn; }
    // The floating view of picture-in-picture, or null when it is off.
    QWidget* popupView() const { return m_popupView; }
    QString nameText() const;

    // The moment that names snapshots and recordings; null restores the
    // local clock.
    static void setClock(std::function<QDateTime()> clock);
    // The free bytes of the file system holding a folder, as a local
    // recording checks them; null restores the system's answer.
    static void setFreeSpaceProbe(std::function<qint64(const QString&)> probe);
    // A picture that stops coming is covered by the "waiting for video"
    // mask after a few seconds, and the stream is treated as lost after
    // about 20 s (30 s before its first picture): see PictureWatch.
    // A live stream that is lost (play state 6 or 10) is tried again every
    // `intervalMs`, and at once when the cloud's connection comes back; each
    // card waits `spreadMs` more per pane index, so that a grid does not ask
    // the cloud all at once. Negative values restore the usual timing.
    static void setLostStreamRetry(int intervalMs, int spreadMs);
    // The card's picture for a drag: at most 500 px wide, 200/255 opaque.
    QPixmap dragPixmap() const;

signals:
    void sendSetSplitMode(SplitScreenMode mode, int index);
    void sendSetSidebarVisible(bool visible);
    void sendQuitScale();
    void sendMenuActionClicked(int btnId);
    // Something the live page's tool bar shows of the card changed: its play,
    // sound, stream or talk state, its play type or its mask.
    void sendToolStateChange();

public slots:
    // Live tool ids (LiveTool) up to Snapshot; ignored unless the card plays.
    void onToolBtnClicked(int id);
    void onQuitScale();
    void onScaleChange(int value);
    void onStopRecord();
    void onCloseRecordPlay();
    void onPopupPlayBtnClicked(bool checked);
    void onPopupSwitchBtnClicked(bool checked);
    // A context-menu action: split modes (from LiveTool::SplitBase) go to the grid, other
    // ids are handled like tool ids and then reported.
    void onMenuClicked(QAction* action);
    void onStreamChange(const QString& deviceId, win::CodeStreamType type);
    void onTimeout();
    void showToolWidget();
    void hideToolWidget();
    void onCloseBtnClicked();
    void onMaskBtnClicked(bool checked);
    void onPlayStateChange(const QString& deviceId, win::PlayStatus state);
    void onTalkStateChange(const QString& deviceId, bool talking);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool isChanPlay();
    // False when the player could not start the stream.
    bool startPlay();
    void stopPlay();
    void setMaskState(PlayMask::MaskState state);
    // Sleeping mask, with the wake-up button when the device can be woken.
    void showSleeping();
    void storeAliveImage();
    QPixmap renderStack() const;
    void placeOverlays();
    void setNameText(const QString& name);
    void handleMenuId(int id);
    void showContextMenu(const QPoint& globalPos);
    void startLocalRecord();
    // Why a local recording ends: it decides what the user is told.
    enum class RecordEnd { ByUser, DiskFull, WithPlay, WriteFailed, SessionEnd };
    // Ends the local recording, if one runs, and tells how it went: a file
    // that could not be written is always reported, except at the end of the
    // session, whose notice tells. *kept (when given) says whether the file
    // was kept.
    void endLocalRecord(RecordEnd why, bool* kept = nullptr);
    // Once a second while recording: a recording its player ended, a file
    // that could not be written, or a disk about to fill, ends the recording.
    void checkRecording();
    // The live stream was lost: the player stops, a recording ends, the
    // mask says so with a button to play again, and a retry is due.
    void showStreamLost();
    // The lost stream's retry, unless the user or the device did something
    // else with the card meanwhile.
    void retryLostStream();
    bool isStreamLostShown() const;
    void scheduleLostRetry();
    // The picture stopped (true) or came again (false).
    void onStallWaiting(bool waiting);
    void onStallLost();
    // Starts the replay of the last 300 s and shows its answer.
    int startReplay();
    void showReplayAnswer(int answer);
    // The replay could not start or its stream is gone: as a lost stream.
    void showReplayLost();
    // The card leaves the recording state when its player no longer records
    // (it stopped, lost or switched its stream), and says how the file went.
    void followRecordingEnd();
    void takeSnapshot();
    void toggleTalk();
    void updateToolbar();
    void updateToolbarPosition();
    void updatePopupPlayView();
    void updatePopupPlayState();
    void popupOff();

    // Borrowed from the live pool, which owns it.
    QPointer<PlayController> m_player;
    PlayMask* m_mask = nullptr;
    QStackedWidget* m_stack = nullptr;
    IconButton* m_closeBtn = nullptr;
    QLabel* m_nameLabel = nullptr;
    TalkingWidget* m_talkingWidget = nullptr;
    RecordStatusLightWidget* m_recordLight = nullptr;
    IconLabel* m_tourLabel = nullptr;
    ReviewPlayToolbarWidget* m_toolbar = nullptr;
    IconButton* m_popupBtn = nullptr;
    IconButton* m_switchBtn = nullptr;
    // The view floating over the lower right corner while picture-in-
    // picture is on; the player owns both views.
    QPointer<QWidget> m_popupView;
    QTimer* m_hideTimer = nullptr;
    // While recording: checks that the recording's disk has room.
    QTimer* m_recordSpaceTimer = nullptr;
    // Plays a lost live stream again when it runs out.
    QTimer* m_lostRetryTimer = nullptr;
    // Tells when the player's picture stopped coming.
    PictureWatch* m_stallWatch = nullptr;
    // What the waiting mask covers, to be shown again at the next picture.
    QPointer<QWidget> m_frozenPage;
    // The file of the card's recording, while one runs.
    QString m_recordPath;
    PlayType m_playType = Normal;
    // The last play report handled said the stream plays.
    bool m_playingShown = false;
    bool m_leftPressed = false;
    QPoint m_pressPoint;
    QPoint m_hoverPoint;
};
