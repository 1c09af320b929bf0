#pragma once

#include <QFrame>

class IconButton;
class QLabel;
class QTimer;

// The live card tool bar's page while the card records locally: the time
// recorded so far ("mm:ss", written every tick) and a stop button. GUI
// thread only.
class ReviewRecordToolbarWidget : public QFrame
{
    Q_OBJECT

public:
    explicit ReviewRecordToolbarWidget(QWidget* parent = nullptr);

    // Starts counting from 0; the label is first written at the first tick.
    void steart();
    void stop();
    // While the picture stands still the file grows no more: counting halts
    // and gives back the `sincePictureMs` counted since the last picture;
    // false counts on.
    void holdCount(bool hold, qint64 sincePictureMs = 0);

    int elapsedMs() const { return m_elapsed; }
    bool isCounting() const;
    QLabel* timeLabel() const { return m_label; }
    IconButton* stopButton() const { return m_powerBtn; }

signals:
    void sendStopRecord();

public slots:
    void onTimeout();
    void onPowerBtnClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showElapsed();

    QLabel* m_label = nullptr;
    IconButton* m_powerBtn = nullptr;
    QTimer* m_timer = nullptr;
    int m_elapsed = 0;
    int m_tickMs = 500;
    bool m_held = false;
};
