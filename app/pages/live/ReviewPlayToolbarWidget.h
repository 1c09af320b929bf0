#pragma once

#include <QDateTime>
#include <QWidget>

class QGraphicsOpacityEffect;
class QStackedWidget;
class QTimer;
class ReviewNormalToolbarWidget;
class ReviewPlaybackToolbarWidget;
class ReviewRecordToolbarWidget;
class ReviewScaleToolbarWidget;

// The tool bar that floats over the lower part of a live card. It shows the
// page that fits the card's play type and emits button ids and requests; the
// card decides what they do. Only the instant-replay page drives a player
// itself (the card's pooled player, in playback). GUI thread only.
class ReviewPlayToolbarWidget : public QWidget
{
    Q_OBJECT

public:
    // The card's play type. The bar shows a page for 0, 1, 3 and 4; it is
    // never shown in 2 (tour) and 5 (picture-in-picture).
    enum PlayType : int {
        Normal = 0,
        Scale = 1,
        Tour = 2,
        LocalRecord = 3,
        InstantReplay = 4,
        PopupPlay = 5,
    };
    Q_ENUM(PlayType)

    explicit ReviewPlayToolbarWidget(QWidget* parent = nullptr);

    void setPlayType(PlayType type);
    PlayType getPlayType() const { return m_playType; }
    void showTool();
    void hideTool();
    void setPlayState(bool playing);
    void setVoiceState(bool on);
    void setStream(bool main);
    void stopRecord();
    // -1 no player, 1 no cloud and no card, 2 no recording at the start, 0
    // playing from the first recording at or after `from`.
    int startPlayback(const QString& deviceId, const QDateTime& from, const QDateTime& to);
    void stopPlayback();

    ReviewNormalToolbarWidget* normalPage() const { return m_normal; }
    ReviewScaleToolbarWidget* scalePage() const { return m_scale; }
    ReviewRecordToolbarWidget* recordPage() const { return m_record; }
    ReviewPlaybackToolbarWidget* playbackPage() const { return m_playback; }

signals:
    void sendBtnClicked(int btnId);
    void sendQuitScale();
    void sendScaleChange(int value);
    void sendStopRecord();
    void sendCloseRecordPlay();

public slots:
    void onToolbarTimeout();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStackedWidget* m_stack = nullptr;
    ReviewNormalToolbarWidget* m_normal = nullptr;
    ReviewScaleToolbarWidget* m_scale = nullptr;
    ReviewRecordToolbarWidget* m_record = nullptr;
    ReviewPlaybackToolbarWidget* m_playback = nullptr;
    QTimer* m_fadeTimer = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    int m_fadeTicks = 0;
    PlayType m_playType = Normal;
};
