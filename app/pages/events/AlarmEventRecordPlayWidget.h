#pragma once

#include <QDateTime>
#include <QPushButton>
#include <QString>

class AlarmEventRecordToolbarWidget;
class PlayController;
class QTimer;
class QVBoxLayout;

// Plays the recording around one device event with a controller of its own
// (apart from the playback page's pool), its bar over the bottom edge. The
// bar shows on mouse entry or movement and fades 3 s after the last one,
// unless the cursor rests on it. GUI thread only.
class AlarmEventRecordPlayWidget : public QPushButton
{
    Q_OBJECT

public:
    explicit AlarmEventRecordPlayWidget(const QString& deviceId, QWidget* parent = nullptr);
    ~AlarmEventRecordPlayWidget() override;

    // Callers run removePlay() first when a clip plays.
    void startPlay(const QDateTime& start, const QDateTime& end);
    void removePlay();
    void setFullState(bool full);

    PlayController* controller() const { return m_controller; }
    AlarmEventRecordToolbarWidget* toolbar() const { return m_toolbar; }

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

    QString m_deviceId;
    PlayController* m_controller = nullptr;
    AlarmEventRecordToolbarWidget* m_toolbar = nullptr;
    QTimer* m_hideTimer = nullptr;
    QVBoxLayout* m_layout = nullptr;
    int m_lastX = -1;
    int m_lastY = -1;
};
