#pragma once

#include "PlayMask.h"
#include "win_media_types.h"

#include <QPointer>
#include <QWidget>

class IconButton;
class PlayController;
class PlayView;
class QLabel;
class QStackedWidget;
class QTimer;
class PictureWatch;

// The playback page's single play card. It borrows the played device's
// player from the playback pool (RecordPlayerManager owns it; the card gives
// it back through RecordPlayerManager::removePlay on every way off the card,
// its destructor included), shows the player's video view or a state mask,
// and follows the player's states. The page alone starts, seeks and stops
// play; the card only shows and releases. A slice's end is not a time-out:
// the page goes on at the next slice, and the card's "Keep Playing" mask
// shows only on onPlayTimeout. A picture that stops coming while the player
// plays is covered by the "waiting for video" mask after a few seconds; after
// about 20 s without one (30 s before the first) the card stops the player
// and shows "Video failed to load" with "Play Again", which asks the page to
// start again (sendStartPlay), as do a retry every 30 s and the cloud's
// return. GUI thread only.
class RecordPlayCardWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RecordPlayCardWidget(QWidget* parent = nullptr);
    // Releases the device.
    ~RecordPlayCardWidget() override;

    // Releases the device held now and takes `deviceId`: mask 6, or 7 for a
    // device with neither storage card nor cloud package. The same device
    // again changes nothing; an unknown or empty id leaves the card empty.
    void setPlayDevice(const QString& deviceId);
    // Gives the player back to the pool and empties the card (mask 0); the
    // device's not-playing notice comes before the pool drops the player.
    void removePlay();
    void setMaskState(PlayMask::MaskState state);
    void setPlayMaskState(PlayMask::MaskState state) { setMaskState(state); }

    bool isPlaying() const { return !m_player.isNull(); }
    void stopPlay();

    QString getDeviceId() const { return m_deviceId; }
    PlayController* player() const;
    PlayView* getPlayView() const;
    // True while the stack shows the player's picture rather than the mask.
    bool showsVideo() const;
    PlayMask::MaskState getMaskState() const;
    PlayMask* getMask() const { return m_mask; }
    IconButton* closeButton() const { return m_closeBtn; }
    QLabel* nameLabel() const { return m_nameLabel; }

signals:
    void sendClosePlay();
    void sendStartPlay();

public slots:
    void onPlayStateChange(const QString& deviceId, win::PlayStatus state);
    void onMaskBtnClicked(bool checked);
    void onPlayTimeout();
    void onCloseBtnClicked();

public:
    // The lost play's own retry comes after `ms`; negative restores 30 s.
    static void setLostRetry(int ms);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeOverlays();
    void onStallWaiting(bool waiting);
    void showPlayLost();

    QString m_deviceId;
    QString m_deviceName;
    // Borrowed from the playback pool, which owns it.
    QPointer<PlayController> m_player;
    PlayMask* m_mask = nullptr;
    QStackedWidget* m_stack = nullptr;
    IconButton* m_closeBtn = nullptr;
    QLabel* m_nameLabel = nullptr;
    PictureWatch* m_stallWatch = nullptr;
    QTimer* m_retryTimer = nullptr;
};
