/*
 * Runs the switch from a state flag and an offset: click() flips the flag through setToggled and
 * then signals, setToggled starts the timer, onTimeout moves m_offset between 0 and m_end, and
 * paintEvent places track and knob from it. The flag changes at once, so isToggled gives the new
 * state while the knob is still moving.
 */
#include "SlidingButton.h"

#include <QMouseEvent>
#include <QPainter>

SlidingButton::SlidingButton(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    connect(&m_timer, &QTimer::timeout, this, &SlidingButton::onTimeout);
}

bool SlidingButton::isToggled() const
{
    return m_toggledState;
}

void SlidingButton::setToggled(bool on)
{
    if (on == m_toggledState)
        return;
    m_toggledState = on;
    m_timer.stop();
    // A run starts at the end opposite to the new state, even when it cuts an earlier one short.
    // m_step is both the interval in milliseconds and the advance per tick: 200 / 10 makes 20
    // ticks, about 200 ms.
    m_offset = on ? 0 : m_end;
    m_timer.start(m_step);
}

void SlidingButton::setCheckedColor(QColor color)
{
    m_checkedKnobColor = color;
    update();
}

// Scales the offset to the knob's travel: at 44 x 24 with no space, an offset of 100 gives 20 *
// 100 / 200 + 12 = 22.
int SlidingButton::knobCentre() const
{
    const int r = (height() - 2 * m_space) / 2;
    return int(double(width() - height()) * m_offset / m_end + r);
}

int SlidingButton::knobX() const
{
    return knobCentre() + m_space - (height() - 2 * m_space) / 2;
}

bool SlidingButton::isAnimating() const
{
    return m_timer.isActive();
}

void SlidingButton::click()
{
    setToggled(!m_toggledState);
    emit toggled(m_toggledState);
}

void SlidingButton::onTimeout()
{
    if (m_toggledState) {
        m_offset += m_step;
        if (m_offset >= m_end) {
            m_offset = m_end;
            m_timer.stop();
        }
    } else {
        m_offset -= m_step;
        if (m_offset <= 0) {
            m_offset = 0;
            m_timer.stop();
        }
    }
    update();
}

void SlidingButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int h = height() - 2 * m_space;
    const int w = width() - 2 * m_space;
    const int r = h / 2;
    const int x = knobCentre();
    p.setBrush(m_onColor);
    p.drawRoundedRect(QRect(m_space, m_space, r + x, h), r, r);
    p.setBrush(m_offColor);
    // Both tracks reach under the knob, which is drawn last and hides their inner round ends.
    p.drawRoundedRect(QRect(m_space + x - r, m_space, w + r - x, h), r, r);
    p.setBrush(m_toggledState ? m_checkedKnobColor : m_knobColor);
    p.drawEllipse(QRect(x + m_space - r, m_space, h, h));
}

void SlidingButton::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press is what brings the release, which does the toggling, to this widget.
    if (isEnabled() && (event->buttons() & Qt::LeftButton))
        event->accept();
    else
        event->ignore();
}

void SlidingButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (isEnabled() && event->button() == Qt::LeftButton) {
        event->accept();
        click();
    } else {
        event->ignore();
    }
}
