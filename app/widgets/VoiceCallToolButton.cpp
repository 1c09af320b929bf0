/*
 * Flickers by a timer whose ticks switch m_level between 0 and 0.2 (0.2 - 0 = 0.2, then 0.2 - 0.2
 * = 0) and ask for a repaint; paintBackground takes that level off the opacity of both fill and
 * glow.
 */
#include "VoiceCallToolButton.h"

#include <QPainter>

VoiceCallToolButton::VoiceCallToolButton(QWidget* parent) : IconButton(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &VoiceCallToolButton::onTimeout);
}

VoiceCallToolButton::~VoiceCallToolButton()
{
    m_timer.stop();
}

void VoiceCallToolButton::startFlicker()
{
    m_timer.start(100);
}

void VoiceCallToolButton::stopFlicker()
{
    m_timer.stop();
}

void VoiceCallToolButton::onTimeout()
{
    m_level = 0.2 - m_level;
    update();
}

void VoiceCallToolButton::paintBackground()
{
    QColor base = m_backgroundColor;
    if (!isEnabled())
        base = ResUtils::getColor(Color25);
    else if (isChecked() && m_checkedBackgroundColor.isValid())
        base = m_checkedBackgroundColor;
    if (!base.isValid())
        return;
    QColor fill = base;
    fill.setAlphaF(qBound(0.0, 1.0 - m_level, 1.0));
    QColor glow = base;
    glow.setAlphaF(qBound(0.0, 0.4 - m_level, 1.0));

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(glow, 7));
    painter.setBrush(fill);
    // The 7-pixel pen is centred on the outline and reaches 3.5 pixels outwards, so the inset of 7
    // keeps the glow inside the widget.
    painter.drawRoundedRect(QRect(7, 7, width() - 14, height() - 14), m_radius, m_radius);
}
