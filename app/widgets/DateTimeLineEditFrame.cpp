/*
 * Wraps a QDateTimeEdit and steps into its input through an event filter on the edit and on the
 * line edit inside it. When the focus leaves, the typed text is committed before the edit handles
 * the event, and a text that was refused is remembered until the owner asks, the time changes or
 * the focus returns. A left click selects a section of the text once the edit has placed its
 * cursor. The other methods hand times, limits and format on to the edit, whose dateTimeChanged
 * signal owners can use directly.
 */
#include "DateTimeLineEditFrame.h"

#include "ResUtils.h"

#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <utility>

DateTimeLineEditFrame::DateTimeLineEditFrame(QWidget* parent) : QFrame(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_dateTimeEdit = new QDateTimeEdit(this);
    m_dateTimeEdit->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_dateTimeEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_dateTimeEdit->setStyleSheet(arrowStyleSheet(false));
    layout->addWidget(m_dateTimeEdit, 1);
    // Clicks in the text go to this inner line edit and not to the QDateTimeEdit, so both need the
    // filter: this one for the mouse, the outer one for the focus.
    m_text = m_dateTimeEdit->findChild<QLineEdit*>();
    if (m_text)
        m_text->installEventFilter(this);
    m_dateTimeEdit->installEventFilter(this);
    // A time set by code or by the arrows replaces whatever was refused, so the mark no longer
    // applies.
    connect(m_dateTimeEdit, &QDateTimeEdit::dateTimeChanged, this, [this] { m_typingRefused = false; });
}

bool DateTimeLineEditFrame::commitTyping()
{
    const QString typed = m_dateTimeEdit->text();
    // Has to be read before interpretText(), which may change it; the comparison at the end tells
    // a text taken from one put back. With 08:30 held, a typed 09:15 changes the time and gives
    // true, while an unreadable text leaves 08:30 and gives false.
    const QDateTime held = m_dateTimeEdit->dateTime();
    // The text still shows the time held, so nothing is waiting to be read and nothing was
    // refused.
    if (typed == held.toString(m_dateTimeEdit->displayFormat()))
        return true;
    // Reads the text, or puts the time held back in its place.
    m_dateTimeEdit->interpretText();
    return m_dateTimeEdit->dateTime() != held;
}

bool DateTimeLineEditFrame::takeTypingRefused()
{
    // Reads and clears in one step, so one refusal is reported once.
    return std::exchange(m_typingRefused, false);
}

bool DateTimeLineEditFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dateTimeEdit && event->type() == QEvent::FocusIn) {
        m_typingRefused = false;
    } else if (watched == m_dateTimeEdit && event->type() == QEvent::FocusOut) {
        // Before the edit puts back its time: a text that reads as a time of
        // the range is taken, another one is marked.
        m_typingRefused = !commitTyping();
    }
    if (watched == m_text && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !m_text->hasSelectedText()) {
        // After the edit has placed its cursor; a drag that selected text
        // keeps its selection.
        const int x = static_cast<QMouseEvent*>(event)->pos().x();
        // The zero timer runs after the release has been handled. The event is gone by then, so
        // only its x is captured; with the edit as context the call is dropped if the edit is
        // destroyed first, and the inner line edit goes with it.
        QTimer::singleShot(0, m_dateTimeEdit, [edit = m_dateTimeEdit, text = m_text, x] {
            if (text->hasSelectedText() || edit->sectionCount() == 0)
                return;
            // Right of the last digit by more than half a digit's width.
            const QFontMetrics metrics(text->font());
            // Text 80 pixels wide from x 0 with an average character of 8 gives 88: a click at 100
            // is past the text, one at 85 still belongs to the last section.
            const int textEnd = text->contentsRect().left() + text->textMargins().left()
                                + metrics.horizontalAdvance(text->text()) + metrics.averageCharWidth();
            // The cursor alone would not do, as a click on the right half of the last digit also
            // puts it at the end.
            const bool pastText = text->cursorPosition() >= text->text().size() && x > textEnd;
            edit->setSelectedSection(pastText ? edit->sectionAt(0) : edit->currentSection());
        });
    }
    // The base class does not consume the event, so the edit still does its own work with the
    // focus and the mouse.
    return QFrame::eventFilter(watched, event);
}

QString DateTimeLineEditFrame::arrowStyleSheet(bool calendarPopup)
{
    auto icon = [](const char* name) { return ResUtils::getIconPath(QLatin1String(name), Normal); };
    QStringList rules = {
        QStringLiteral("QDateTimeEdit{background:transparent;padding-left:10px;padding-right:10px;"
                       "border:1px solid #BBBBBB;border-radius:4px;}"),
        QStringLiteral("QDateTimeEdit::up-button{image:url(%1);width:20px;height:14px;padding:2px;padding-right:6px}")
            .arg(icon("arrow_up")),
        QStringLiteral("QDateTimeEdit::up-button:hover{image:url(%1);padding-top:4px}").arg(icon("btn_arrow_up")),
        QStringLiteral("QDateTimeEdit::up-button:pressed{image:url(%1);padding-top:2px}").arg(icon("btn_arrow_up")),
        QStringLiteral("QDateTimeEdit::down-button{image:url(%1);width:20px;height:14px;padding:2px;"
                       "padding-right:6px}")
            .arg(icon("arrow_down")),
        QStringLiteral("QDateTimeEdit::down-button:hover{image:url(%1);padding-bottom:4px}")
            .arg(icon("btn_arrow_down")),
        QStringLiteral("QDateTimeEdit::down-button:pressed{image:url(%1);padding-bottom:2px}")
            .arg(icon("btn_arrow_down")),
    };
    // With the pop-up on, Qt draws the edit like a combo box, with a down-arrow in place of the
    // two step buttons. The names starting with # are object names Qt gives to parts of its
    // calendar widget.
    if (calendarPopup) {
        rules << QStringLiteral("QDateTimeEdit::down-arrow{width:20px;height:20px;image:url(%1);padding-right:2px}")
                     .arg(icon("btn_arrow_down"))
              << QStringLiteral("QDateTimeEdit::down-arrow:pressed{image:url(%1);padding-top:2px}")
                     .arg(icon("btn_arrow_down"))
              << QStringLiteral("#qt_calendar_navigationbar{background:#5A80E5;}")
              << QStringLiteral("#qt_calendar_prevmonth{width:16px;height:16px;qproperty-icon:url(%1);}")
                     .arg(icon("calender_arrow_left"))
              << QStringLiteral("#qt_calendar_nextmonth{width:16px;height:16px;qproperty-icon:url(%1);}")
                     .arg(icon("calender_arrow_right"));
    }
    // A tab is plain white space between style rules.
    return rules.join(QLatin1Char('\t'));
}

void DateTimeLineEditFrame::setTimeFormat(const QString& format)
{
    m_dateTimeEdit->setDisplayFormat(format);
}

void DateTimeLineEditFrame::setDateTime(const QDateTime& dateTime)
{
    m_dateTimeEdit->setDateTime(dateTime);
}

void DateTimeLineEditFrame::setMinDateTime(const QDateTime& dateTime)
{
    // Qt moves a held time outside the new limits to the nearest one, which emits dateTimeChanged
    // and so clears a refusal; the maximum below does the same.
    m_dateTimeEdit->setMinimumDateTime(dateTime);
}

void DateTimeLineEditFrame::setMaxDateTime(const QDateTime& dateTime)
{
    m_dateTimeEdit->setMaximumDateTime(dateTime);
}

QDateTime DateTimeLineEditFrame::getDateTime() const
{
    return m_dateTimeEdit->dateTime();
}

QDateTimeEdit* DateTimeLineEditFrame::getDateTimeEdit() const
{
    return m_dateTimeEdit;
}

void DateTimeLineEditFrame::setCalendarPopup(bool on)
{
    m_dateTimeEdit->setCalendarPopup(on);
    // The sheet is replaced as a whole, so switching the pop-up off also removes its extra rules.
    m_dateTimeEdit->setStyleSheet(arrowStyleSheet(on));
}
