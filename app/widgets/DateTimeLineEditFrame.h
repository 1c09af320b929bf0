#pragma once

#include <QDateTime>
#include <QFrame>

class QDateTimeEdit;
class QLineEdit;

// A styled QDateTimeEdit with arrow buttons from the icon resources and,
// on request, the toolkit's calendar pop-up. Owners connect to the edit
// itself. A click into the text selects the part clicked (the first, for a
// click past the text), so that typed digits replace it and run on into the
// next parts, as in any time field; the toolkit's edit inserts them at the
// cursor instead, where a full part refuses them. A time left half typed
// when the focus goes is put back by the edit and marked (takeTypingRefused),
// so that its owner can say so rather than take the time put back. GUI
// thread only.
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

    // Whether the text typed last did not read as a time of the field's
    // range when the field lost the focus, so that the edit put back the
    // time it held; clears the mark. A later change of the time, or the
    // focus back in the field, clears it too.
    bool takeTypingRefused();
    // Takes the text typed where it reads as a time of the range; false
    // when it does not, and the edit put back the time it held.
    bool commitTyping();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateTimeEdit* m_dateTimeEdit = nullptr;
    QLineEdit* m_text = nullptr;
    bool m_typingRefused = false;
};
