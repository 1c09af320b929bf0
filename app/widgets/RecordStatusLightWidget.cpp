/*
 * Blinks by flipping the dot's opacity on each timer tick and repainting; showing the widget
 * starts the timer and hiding it stops it.
 */
#include "RecordStatusLightWidget.h"

#include <QPainter>

RecordStatusLightWidget::RecordStatusLightWidget(QWidget* parent) : QWidget(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &RecordStatusLightWidget::onTimeout);
}

void RecordStatusLightWidget::start()
{
    m_timer.start(m_interval);
}

void RecordStatusLightWidget::stop()
{
    m_timer.stop();
}

void RecordStatusLightWidget::onTimeout()
{
    // 1.0 becomes 0.0 and 0.0 becomes 1.0; stop() leaves the value, so a later start() goes on
    // from it.
    m_alpha = 1.0 - m_alpha;
    update();
}

void RecordStatusLightWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    start();
}

void RecordStatusLightWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stop();
}

void RecordStatusLightWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A copy, so m_color itself stays opaque.
    QColor color = m_color;
    color.setAlphaF(m_alpha);
    painter.setBrush(color);
    painter.drawEllipse(rect());
}
