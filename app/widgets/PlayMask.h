#pragma once

#include <QFrame>

class BasicPushButton;
class QLabel;
class QMovie;
class QTimer;

// The overlay a play card lays over its video area while there is no
// picture: one line of white text for the state, a loading animation in the
// two loading states and while waiting for video, and an optional action
// button whose click it reports.
// The card decides the state and what the button does. GUI thread only.
class PlayMask : public QFrame
{
    Q_OBJECT

public:
    enum MaskState : int {
        NoDevice = 0,
        LoadingLive = 1,
        LoadFailed = 2,
        DeviceOffline = 3,
        TrafficExhausted = 4,
        LoadingRecord = 5,
        NoRecording = 6,
        NoTfCard = 7,
        UnauthorizedCard = 8,
        DeviceSleeping = 9,
        TrafficReminder = 10,
        // A recording device that is not playing: what to do to play.
        PlayPrompt = 11,
        // The device left the account (no longer shared, or deleted): the
        // card let it go.
        DeviceLeft = 12,
        // The picture on show stopped coming: the stream is still waited for.
        WaitingVideo = 13,
        // Nothing to say: a card that shows no device while the page says
        // elsewhere why there is none.
        Blank = -1,
    };
    Q_ENUM(MaskState)

    explicit PlayMask(QWidget* parent = nullptr);

    // A value above 12 empties the text; the button is left as it is.
    void setState(PlayMask::MaskState state);
    PlayMask::MaskState getMaskState() const { return m_maskState; }
    QString text() const;
    bool isLoadingShown() const;
    // Whether the loading animation runs: only while it is on screen.
    bool isLoadingAnimated() const;
    bool isButtonShown() const;

    void showBtn();
    void showBtn(const QString& text);
    // Also cancels a pending waitBtn.
    void hideBtn();
    // Hides the button, shows `text` as the state text and shows the button
    // again after `ms`.
    void waitBtn(int ms, const QString& text);

signals:
    void sendBtnClicked(bool checked);

public slots:
    void onTimerOut();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitTipWidth();

    QLabel* m_tipLabel = nullptr;
    QLabel* m_gifLabel = nullptr;
    QMovie* m_movie = nullptr;
    BasicPushButton* m_actionBtn = nullptr;
    MaskState m_maskState = NoDevice;
    QTimer* m_waitTimer = nullptr;
};
