/*
 * Draws one day cell of the calendar and turns a left press and release on it into a date signal.
 * The key keeps its own date, hover and press flags, while the selected day, the shown month and
 * the day sets come from the shared DateInfo and are read afresh at each paint. A change in that
 * struct therefore repaints nothing by itself: the calendar has to call update() on its keys.
 */
#include "CalenderKeyWidget.h"
#include "Clock.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

CalenderKeyWidget::CalenderKeyWidget(CalenderWidget::DateInfo* info, QWidget* parent)
    : QPushButton(parent), m_dateInfo(info)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

void CalenderKeyWidget::setDateInfo(CalenderWidget::DateInfo* info)
{
    m_dateInfo = info;
    update();
}

void CalenderKeyWidget::setDate(const QDate& date)
{
    m_date = date;
    update();
}

QDate CalenderKeyWidget::getDate() const
{
    return m_date;
}

void CalenderKeyWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void CalenderKeyWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only after a left press on this key. The flag is cleared before the
    // position is tested, so a press dragged off the key ends without a click.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (rect().contains(event->localPos().toPoint())) {
        // The mouse handlers do not call QPushButton's own, so clicked() has to be emitted by hand
        // here.
        emit clicked(false);
        emit sendSelectDate(m_date);
    }
}

void CalenderKeyWidget::enterEvent(QEvent* event)
{
    Q_UNUSED(event)
    m_hovered = true;
    update();
}

void CalenderKeyWidget::leaveEvent(QEvent* event)
{
    Q_UNUSED(event)
    m_hovered = false;
    update();
}

void CalenderKeyWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    if (!m_date.isValid() || !m_dateInfo)
        return;
    const QColor blue("#5A80E5");
    const int side = qMin(width(), height());
    // Centres the largest square that fits: a key of 40 by 30 gives side 30 at x 5, y 0.
    const QRect square((width() - side) / 2, (height() - side) / 2, side, side);
    const bool today = m_date == Clock::today();
    const bool selected = m_date == m_dateInfo->curDate;

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    if (today) {
        p.drawRoundedRect(square, 2, 2);
    } else if (selected || m_hovered) {
        QPainterPath frame;
        // Odd-even filling leaves the inner rectangle empty, so only a frame 2 pixels wide is
        // painted. Today's key is filled whole instead, even when it is also selected.
        frame.setFillRule(Qt::OddEvenFill);
        frame.addRoundedRect(square, 2, 2);
        frame.addRect(square.x() + 2, square.y() + 2, side - 4, side - 4);
        p.drawPath(frame);
    }

    QFont f = font();
    f.setPixelSize(14);
    p.setFont(f);
    const QDate shown = m_dateInfo->showDate;
    if (today)
        p.setPen(QColor("#FFFFFF"));
    else if (selected || m_hovered)
        p.setPen(blue);
    else if (m_date.year() == shown.year() && m_date.month() == shown.month())
        p.setPen(QColor("#333333"));
    else
        p.setPen(QColor("#666666"));
    p.drawText(rect(), Qt::AlignCenter, QString::number(m_date.day()));

    // A day with events but no recording gets no mark.
    if (!m_dateInfo->recordDates.contains(m_date))
        return;
    QColor mark = blue;
    if (today)
        mark = QColor("#FFFFFF");
    else if (m_dateInfo->eventDates.contains(m_date))
        mark = QColor("#FD7A50");
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    const int cx = square.left() + side / 2;
    const int b = square.bottom();
    const QPoint triangle[3] = {QPoint(cx, b - 6), QPoint(cx - 4, b - 1), QPoint(cx + 5, b - 1)};
    p.drawPolygon(triangle, 3);
}
