#pragma once

#include <QDateTime>
#include <QFrame>

class QDateTimeEdit;

// A styled QDateTimeEdit with arrow buttons from the icon resources and,
// on request, the toolkit's calendar pop-up. Owners connect to the edit
// itself. GUI thread only.
class DateTimeLineEditFrame : public QFrame
{
    Q_OBJECT

public:
    explicit DateTimeLineEditFrame(QWidget* parent = nullptr);

    void setTimeFormat(const QString& format);
    void setDateTime(const QDateTime& dateTime);
    void setMinDateTime(const QDateTime& dateTime);
    void setMaxDateTime(const QDateTime& dateTime);
    QDateTime getDateTime() const;
    QDateTimeEdit* getDateTimeEdit() const;
    // Also switches to the style sheet with the pop-up's arrow and
    // navigation bar.
    void setCalendarPopup(bool on);

    static QString arrowStyleSheet(bool calendarPopup);

private:
    QDateTimeEdit* m_dateTimeEdit = nullptr;
};
