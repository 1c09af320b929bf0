#include "DateTimeLineEditFrame.h"

#include "ResUtils.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>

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
    m_dateTimeEdit->setStyleSheet(arrowStyleSheet(on));
}
