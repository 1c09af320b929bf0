#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// An animated on/off switch: blue track left of the knob, grey to its
// right. The owner sizes it. GUI thread only.
class SlidingButton : public QWidget
{
    Q_OBJECT

public:
    explicit SlidingButton(QWidget *parent = nullptr);

    bool isToggled() const;
    // Animates to the new state without a signal; the same state does
    // nothing.
    void setToggled(bool on);
    void setCheckedColor(QColor color);
    // The knob's left edge at the current point of the animation.
    int knobX() const;
    bool isAnimating() const;

signals:
    void toggled(bool checked);

public slots:
    void onTimeout();
    // Flips the state and emits toggled with the new one.
    void click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The knob's centre measured from the track's left end.
    int knobCentre() const;

    QTimer m_timer;
    QColor m_offColor = QColor("#999999");
    QColor m_onColor = QColor("#2F65F4");
    QColor m_knobColor = QColor("#FFFFFF");
    QColor m_checkedKnobColor = QColor("#FFFFFF");
    bool m_toggledState = false;
    int m_end = 200;
    int m_offset = 0;
    int m_space = 0;
    int m_step = 10;
};
