#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// The green dot a live card shows while it records: it blinks (on, off)
// every 500 ms while shown; hiding stops it where it is. GUI thread only.
class RecordStatusLightWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RecordStatusLightWidget(QWidget* parent = nullptr);

    double alpha() const { return m_alpha; }
    bool isBlinking() const { return m_timer.isActive(); }

public slots:
    void onTimeout();
    void start();
    void stop();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color {"#00FF29"};
    double m_alpha = 1.0;
    QTimer m_timer {this};
    int m_interval = 500;
};
