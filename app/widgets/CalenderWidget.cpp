/*
 * Builds the month page and keeps the 42 day keys in step with one DateInfo, which holds the
 * selected day, the month shown and the two day sets. Turning the page gives each key a new date,
 * which repaints it; a change of selection within the month, or of a day set, only repaints the
 * keys. A click on a key arrives in onSelectDate, which goes through setSelectDate, so a click on
 * a day of a neighbouring month also turns the page. Until a first valid date is set, the keys
 * have no date and paint nothing.
 */
#include "CalenderWidget.h"

#include "CalenderKeyWidget.h"
#include "IconButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

IconButton* headerButton(const QString& icon, const QString& tip, int iconSide, QWidget* parent)
{
    auto* button = new IconButton(icon, parent);
    button->setToolTip(tip);
    button->setIconSize(iconSide, iconSide);
    button->setFixedSize(12, 12);
    return button;
}

} // namespace

CalenderWidget::CalenderWidget(QWidget* parent) : QFrame(parent)
{
    initView();
}

CalenderWidget::~CalenderWidget()
{
    // The keys are child widgets and are destroyed later, by the QWidget base destructor, so they
    // hold this pointer a little longer than it is valid. A key must not read it while being
    // destroyed.
    delete m_dateInfo;
}

void CalenderWidget::initView()
{
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(6, 12, 6, 14);

    m_preYearButton = headerButton(QStringLiteral("calender_arrow_double_left"), tr("btn_datepicker_last_year"), 11,
                                   this);
    m_preMonthButton = headerButton(QStringLiteral("calender_arrow_left"), tr("btn_datepicker_last_month"), 11, this);
    m_nextMonthButton = headerButton(QStringLiteral("calender_arrow_right"), tr("btn_datepicker_next_month"), 11, this);
    m_nextYearButton = headerButton(QStringLiteral("calender_arrow_double_right"), tr("btn_datepicker_next_year"), 11,
                                    this);
    m_hideButton = headerButton(QStringLiteral("calender_arrow_double_down"), tr("btn_datepicker_hide"), 10, this);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{font-size:14px}"));

    auto* header = new QHBoxLayout();
    header->setSpacing(0);
    header->setContentsMargins(0, 0, 0, 0);
    // The 24 pixels here nearly balance the hide button at the other end, 12 wide with 14 after
    // it, so the two equal stretches keep the title about centred.
    header->addSpacing(24);
    header->addStretch();
    header->addWidget(m_preYearButton);
    header->addSpacing(5);
    header->addWidget(m_preMonthButton);
    header->addSpacing(20);
    header->addWidget(m_titleLabel);
    header->addSpacing(20);
    header->addWidget(m_nextMonthButton);
    header->addSpacing(5);
    header->addWidget(m_nextYearButton);
    header->addStretch();
    header->addWidget(m_hideButton);
    header->addSpacing(14);
    mainLayout->addLayout(header);
    mainLayout->addSpacing(13);

    // Equal stretch and the same 4 pixel gap as the grid's columns keep each weekday name above
    // its column of keys; change both gaps together.
    auto* weekdays = new QHBoxLayout();
    weekdays->setSpacing(4);
    weekdays->setContentsMargins(0, 0, 0, 0);
    const QStringList names = {tr("placeholder_sun"),     tr("datepicker_text_mon"), tr("datepicker_text_tue"),
                               tr("datepicker_text_wed"), tr("datepicker_text_thu"), tr("datepicker_text_fri"),
                               tr("datepicker_text_sat")};
    for (const QString& name : names) {
        auto* label = new QLabel(name, this);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("QLabel{font-size:14px}"));
        weekdays->addWidget(label, 1);
    }
    mainLayout->addLayout(weekdays);
    mainLayout->addSpacing(16);

    auto* grid = new QGridLayout();
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    // Must exist before the loop, since each key takes the pointer in its constructor.
    m_dateInfo = new DateInfo();
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 7; ++column) {
            auto* key = new CalenderKeyWidget(m_dateInfo, this);
            connect(key, &CalenderKeyWidget::sendSelectDate, this, &CalenderWidget::onSelectDate);
            grid->addWidget(key, row, column);
            // Row 2, column 3 is index 17. setShowDate relies on this order when it hands out
            // consecutive days.
            m_keys[row * 7 + column] = key;
        }
    }
    mainLayout->addLayout(grid, 1);

    connect(m_preYearButton, &QPushButton::clicked, this, &CalenderWidget::onPreYearBtnClicked);
    connect(m_preMonthButton, &QPushButton::clicked, this, &CalenderWidget::onPreMonthBtnClicked);
    connect(m_nextMonthButton, &QPushButton::clicked, this, &CalenderWidget::onNextMonthBtnClicked);
    connect(m_nextYearButton, &QPushButton::clicked, this, &CalenderWidget::onNextYearBtnClicked);
    connect(m_hideButton, &QPushButton::clicked, this, &CalenderWidget::sendHide);
}

QDate CalenderWidget::getCurDate() const
{
    return m_dateInfo->curDate;
}

QDate CalenderWidget::getShowDate() const
{
    return m_dateInfo->showDate;
}

QDate CalenderWidget::getShowFirstDate() const
{
    // An invalid date until setShowDate has once been given a valid one; the same holds for the
    // last key.
    return m_keys[0]->getDate();
}

QDate CalenderWidget::getShowEndDate() const
{
    return m_keys[kKeyCount - 1]->getDate();
}

CalenderKeyWidget* CalenderWidget::getKey(int index) const
{
    return index >= 0 && index < kKeyCount ? m_keys[index] : nullptr;
}

QString CalenderWidget::getTitle() const
{
    return m_titleLabel->text();
}

void CalenderWidget::updateKeys()
{
    for (CalenderKeyWidget* key : m_keys)
        key->update();
}

void CalenderWidget::setEvenDateList(const QSet<QDate>& dates)
{
    // The event days only change the colour of a mark: a key looks at them after it has found its
    // day among the recorded days.
    m_dateInfo->eventDates = dates;
    updateKeys();
}

void CalenderWidget::setRecordDateList(const QSet<QDate>& dates)
{
    m_dateInfo->recordDates = dates;
    updateKeys();
}

void CalenderWidget::setShowDate(const QDate& date)
{
    // Adding months or years to an invalid QDate gives an invalid one, so this test also makes the
    // arrows do nothing before a first date is set.
    if (!date.isValid())
        return;
    m_titleLabel->setText(
        tr("datepicker_text_year_february").arg(QString::number(date.year()), QString::number(date.month())));
    m_dateInfo->showDate = date;
    // May 2024 begins on a Wednesday, day 3, so the keys run from Sunday 28 April to Saturday 8
    // June. September 2024 begins on a Sunday, day 7, so they run from 25 August to 5 October. At
    // most 7 leading days and 31 of the month fit in the 42 keys.
    const QDate first(date.year(), date.month(), 1);
    // dayOfWeek() is 7 for a Sunday, so a month that begins on a Sunday
    // starts with the whole previous week.
    const QDate start = first.addDays(-first.dayOfWeek());
    for (int i = 0; i < kKeyCount; ++i)
        m_keys[i]->setDate(start.addDays(i));
}

void CalenderWidget::setSelectDate(const QDate& date)
{
    if (date == m_dateInfo->curDate)
        return;
    m_dateInfo->curDate = date;
    const QDate shown = m_dateInfo->showDate;
    // In the month already shown the keys have the right dates and only the frame moves. Otherwise
    // setShowDate deals out new dates, and that repaints the keys too.
    if (shown.isValid() && date.year() == shown.year() && date.month() == shown.month())
        updateKeys();
    else
        setShowDate(date);
    emit sendCurrentDateChange(m_dateInfo->curDate);
}

void CalenderWidget::onSelectDate(QDate date)
{
    // setSelectDate makes the same test but returns silently, so without this one a click on the
    // selected day would still emit sendSelectDate.
    if (date == m_dateInfo->curDate)
        return;
    // This can give the clicked key another date while its signal is still being delivered; `date`
    // is a copy and stays the day that was clicked.
    setSelectDate(date);
    emit sendSelectDate(date);
}

void CalenderWidget::onPreYearBtnClicked()
{
    setShowDate(m_dateInfo->showDate.addYears(-1));
}

void CalenderWidget::onPreMonthBtnClicked()
{
    // QDate shortens the day to fit the month: 31 March goes back to 29 February in 2024, and
    // forward again to 29 March. Title and keys use only the year and month, but getShowDate
    // returns the changed day.
    setShowDate(m_dateInfo->showDate.addMonths(-1));
}

void CalenderWidget::onNextMonthBtnClicked()
{
    setShowDate(m_dateInfo->showDate.addMonths(1));
}

void CalenderWidget::onNextYearBtnClicked()
{
    setShowDate(m_dateInfo->showDate.addYears(1));
}
