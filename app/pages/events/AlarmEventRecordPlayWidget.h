#pragma once

#include <QDateTime>
#include <QPushButton>
#include <QString>

class AlarmEventRecordToolbarWidget;
class PlayController;
class PlayMask;
class QTimer;
class PictureWatch;
class QVBoxLayout;

// Plays the recording around one device event with a controller of its own
// (apart from the playback page's pool), its bar over the bottom edge. The
// bar shows on mouse entry or movement and fades 3 s after the last one,
// unless the cursor rests on it. A picture that stops coming is covered by
// the "waiting for video" mask after a few seconds, and the stream is lost
// after about 20 s without one (PictureWatch). A clip whose stream is lost
// shows so on a mask, with a button that plays it again from where it
// stopped; it is tried again by itself every 30 s, and at once when the
// cloud's connection comes back. When the device leaves the account (no
// longer shared, or deleted) the clip stops for good and the mask says why.
// GUI thread only.
class AlarmEventRecordPlayWidget : public QPushButton
{
    Q_OBJECT

public:
    explicit AlarmEventRecordPlayWidget(const QString& deviceId, QWidget* parent = nullptr);
    ~AlarmEventRecordPlayWidget() override;

    // Callers run removePlay() first when a clip plays. Nothing plays once
    // the device has left the account.
    void startPlay(const QDateTime& start, const QDateTime& end);
    bool deviceLeft() const { return m_deviceLeft; }
    void removePlay();
    void setFullState(bool full);
    // The lost clip's own retry comes after `ms`; negative restores 30 s.
    static void setLostRetry(int ms);

    PlayController* controller() const { return m_controller; }
    AlarmEventRecordToolbarWidget* toolbar() const { return m_toolbar; }
    // Shown instead of the picture while the clip is lost or loads again.
    PlayMask* mask() const { return m_mask; }

signals:
    void sendFullBtnClicked(bool checked);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void onTimeout();
    void showToolWidget();
    void hideToolWidget();
    void updateToolbarPosition();
    // The lost clip's mask and its button; the picture again once it comes.
    void showPlayLost();
    void onMaskBtnClicked();
    void showPicture();
    void onDeviceLeft(const QString& deviceId);
    void showDeviceLeft();
    void onStallWaiting(bool waiting);

    QString m_deviceId;
    PlayController* m_controller = nullptr;
    AlarmEventRecordToolbarWidget* m_toolbar = nullptr;
    PlayMask* m_mask = nullptr;
    QTimer* m_hideTimer = nullptr;
    QTimer* m_retryTimer = nullptr;
    PictureWatch* m_stallWatch = nullptr;
    QVBoxLayout* m_layout = nullptr;
    int m_lastX = -1;
    int m_lastY = -1;
    bool m_deviceLeft = false;
};
