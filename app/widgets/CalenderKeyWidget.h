#pragma once

#include "CalenderWidget.h"

#include <QPushButton>

// One day of the month calendar. It paints itself completely from its date
// and the calendar's shared DateInfo, and reports a click (press and
// release inside the key) with its date. GUI thread only.
class CalenderKeyWidget : public QPushButton
{
    Q_OBJECT

public:
    explicit CalenderKeyWidget(CalenderWidget::DateInfo* info, QWidget* parent = nullptr);

    // The info is not owned.
    void setDateInfo(CalenderWidget::DateInfo* info);
    void setDate(const QDate& date);
    QDate getDate() const;

signals:
    void sendSelectDate(QDate date);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CalenderWidget::DateInfo* m_dateInfo = nullptr;
    QDate m_date;
    bool m_hovered = false;
    bool m_pressed = false;
};
