#pragma once

#include "BaseDialog.h"

class QCheckBox;
class QLabel;
class QSlider;

// The playback page's play policy: whether regular recording is skipped
// (play jumps from event to event) and the speed factors of regular and of
// event playback, 1, 2 or 4 times each. The page fills it, runs it with
// exec() and reads the getters only when it was accepted. GUI thread only.
class PlaybackStrategyDialog : public BaseDialog
{
    Q_OBJECT

public:
    explicit PlaybackStrategyDialog(QWidget* parent = nullptr);

    void setSkipVideoChecked(bool checked);
    bool getSkipVideoChecked() const;
    // A speed below 1 (or none at all) sets the slowest step, one above 4
    // the fastest.
    void setGeneralSpeed(double speed);
    void setEventSpeed(double speed);
    // 1, 2 or 4.
    double getGeneralSpeed() const;
    double getEventSpeed() const;

    // The slider step of a speed: 0 for 1x, 1 for 2x, 2 for 4x; clamped.
    static int speedStep(double speed);
    // "X1", "X2", "X4" for the steps 0, 1, 2.
    static QString stepText(int step);

    QCheckBox* skipBox() const { return m_skipBox; }
    QSlider* generalSlider() const { return m_generalSlider; }
    QSlider* eventSlider() const { return m_eventSlider; }
    QLabel* generalValueLabel() const { return m_generalValue; }
    QLabel* eventValueLabel() const { return m_eventValue; }

public slots:
    void onGeneralSliderValueChange(int value);
    void onEventSliderValueChange(int value);
    void onSkipBtnClicked();

private:
    QCheckBox* m_skipBox = nullptr;
    QSlider* m_generalSlider = nullptr;
    QLabel* m_generalValue = nullptr;
    QSlider* m_eventSlider = nullptr;
    QLabel* m_eventValue = nullptr;
};
