#pragma once

#include <QDate>
#include <QFrame>
#include <QSet>

class CalenderKeyWidget;
class IconButton;
class QLabel;

// The month calendar of the playback side bar: year and month arrows, a
// title, a hide button, the weekday names and six weeks of day keys
// starting on a Sunday. Days with recordings carry a blue triangle, orange
// when the day also has events. The owner selects the first date with
// setSelectDate and fills the two day sets. GUI thread only.
class CalenderWidget : public QFrame
{
    Q_OBJECT

public:
    // Shared by the calendar, which owns it, and all its keys.
    struct DateInfo
    {
        QDate curDate;
        QDate showDate;
        QSet<QDate> eventDates;
        QSet<QDate> recordDates;
    };

    static constexpr int kKeyCount = 42;

    explicit CalenderWidget(QWidget* parent = nullptr);
    ~CalenderWidget() override;

    QDate getCurDate() const;
    QDate getShowDate() const;
    // The dates of the first and of the last key.
    QDate getShowFirstDate() const;
    QDate getShowEndDate() const;
    void setEvenDateList(const QSet<QDate>& dates);
    void setRecordDateList(const QSet<QDate>& dates);
    // The days marked now.
    QSet<QDate> eventDates() const { return m_dateInfo->eventDates; }
    QSet<QDate> recordDates() const { return m_dateInfo->recordDates; }
    // Shows the month of `date` without changing the selection; no signal.
    void setShowDate(const QDate& date);
    // Selects `date`, turning to its month when needed, and emits
    // sendCurrentDateChange; the selected date again does nothing.
    void setSelectDate(const QDate& date);
    // Keys in row-major order, Sunday first.
    CalenderKeyWidget* getKey(int index) const;
    QString getTitle() const;

signals:
    // The user picked a new day (after sendCurrentDateChange).
    void sendSelectDate(const QDate& date);
    void sendCurrentDateChange(const QDate& date);
    void sendHide();

public slots:
    void onSelectDate(QDate date);
    void onPreYearBtnClicked();
    void onPreMonthBtnClicked();
    void onNextMonthBtnClicked();
    void onNextYearBtnClicked();

private:
    void initView();
    void updateKeys();

    IconButton* m_preMonthButton = nullptr;
    IconButton* m_nextMonthButton = nullptr;
    IconButton* m_preYearButton = nullptr;
    IconButton* m_nextYearButton = nullptr;
    IconButton* m_hideButton = nullptr;
    QLabel* m_titleLabel = nullptr;
    DateInfo* m_dateInfo = nullptr;
    CalenderKeyWidget* m_keys[kKeyCount] = {};
};
