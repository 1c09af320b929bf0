#pragma once

#include "BaseListViewItemWidget.h"

#include <QString>
#include <QTimer>

class IconButton;
class IconLabel;
class PlayController;
class QFrame;
class QLabel;
class VoiceCallToolButton;

// One incoming call from a device: ringing (accept flashing, a 15 s ring
// timer), then in conversation (its own live player with sound and talk)
// until hung up, or refused when the timer runs out. The device is told
// through win_setAcceptDevCallStatus, no answer awaited. A card destroyed
// before its call ended ends it the same way, so that neither the device nor
// the player is left in the call. GUI thread only.
class VoiceCallItemWidget : public BaseListViewItemWidget
{
    Q_OBJECT

public:
    static constexpr int kRingMs = 15000;

    explicit VoiceCallItemWidget(const QString& deviceId, QWidget* parent = nullptr);
    ~VoiceCallItemWidget() override;

    // How long a call rings unanswered, for the calls rung from now on; for
    // tests (below 1 restores kRingMs).
    static void setRingTime(int ms);

    QString deviceId() const { return m_deviceId; }
    // Takes the call: tells the device, plays it live with sound and opens
    // talk (a toast when the microphone cannot be opened).
    void openCall();
    void updateImage();

    // Null while ringing.
    PlayController* player() const { return m_player; }
    bool isRinging() const { return m_ringTimer.isActive(); }
    VoiceCallToolButton* acceptButton() const { return m_acceptBtn; }
    VoiceCallToolButton* soundButton() const { return m_voiceBtn; }
    VoiceCallToolButton* talkButton() const { return m_talkBtn; }
    IconButton* closeButton() const { return m_closeBtn; }
    IconLabel* pictureLabel() const { return m_pictureLabel; }
    QString nameText() const;

signals:
    void sendRequestCall(const QString& deviceId);
    void sendClose(const QString& deviceId);

public slots:
    void onAcceptBtnClicked();
    void onCloseBtnClicked();
    void onVoiceBtnClicked(bool checked);
    void onTalkBtnClicked(bool checked);
    void onTalkStateChange(const QString& deviceId, bool talking);
    void onTimeout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Refuses the call to the device and drops the player; false when the
    // call had ended already.
    bool endCall();

    QString m_deviceId;
    IconLabel* m_pictureLabel = nullptr;
    QLabel* m_nameLabel = nullptr;
    IconButton* m_closeBtn = nullptr;
    QFrame* m_titleFrame = nullptr;
    PlayController* m_player = nullptr;
    VoiceCallToolButton* m_acceptBtn = nullptr;
    VoiceCallToolButton* m_voiceBtn = nullptr;
    VoiceCallToolButton* m_talkBtn = nullptr;
    QTimer m_ringTimer {this};
    bool m_ended = false;
};
