#pragma once

#include "IconButton.h"

#include <QTimer>

// A button of a voice-call entry. While flickering (every 100 ms) its fill
// alternates between full and 0.8 opacity and its 7-pixel glow between 0.4
// and 0.2. GUI thread only.
class VoiceCallToolButton : public IconButton
{
    Q_OBJECT

public:
    explicit VoiceCallToolButton(QWidget* parent = nullptr);
    ~VoiceCallToolButton() override;

    void startFlicker();
    // The level stays where it is.
    void stopFlicker();
    double flickerLevel() const { return m_level; }
    bool isFlickering() const { return m_timer.isActive(); }

public slots:
    void onTimeout();

protected:
    void paintBackground() override;
    // The disabled fill is the grey a disabled text would have.
    QColor disabledTextColor() const override { return Qt::white; }

private:
    double m_level = 0.0;
    QTimer m_timer {this};
};
