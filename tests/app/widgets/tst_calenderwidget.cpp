/*
 * Drives a shown calendar through its setters, arrow slots and real mouse clicks, then checks the
 * dates on its keys, the signals it sends and the colours it paints. init builds a new calendar
 * for each test function and data row, and cleanup removes it and restores the clock. Checks on
 * single keys follow one path: setSelectDate fills the grid, keyOf finds the key holding a date,
 * and the test clicks that key or reads a pixel of it. A date must be in the shown grid first,
 * since keyOf returns null otherwise.
 */
#include "CalenderKeyWidget.h"
#include "CalenderWidget.h"
#include "Clock.h"
#include "KitTest.h"

#include <QSignalSpy>

// Records the calendar's two date signals in the order they come.
class DateSignals : public QObject
{
public:
    // Two separate spies would count the signals but not show which came first, so both
    // connections append to one list. The recorder is the context object, so the connections end
    // with it.
    explicit DateSignals(CalenderWidget* calendar)
    {
        connect(calendar, &CalenderWidget::sendCurrentDateChange, this,
                [this](const QDate& d) { seen << QStringLiteral("current ") + d.toString(Qt::ISODate); });
        connect(calendar, &CalenderWidget::sendSelectDate, this,
                [this](const QDate& d) { seen << QStringLiteral("select ") + d.toString(Qt::ISODate); });
    }
    QStringList seen;
};

class TestCalenderWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void grid_data();
    void grid();
    void selectInShownMonth();
    void clickNextMonthDay();
    void clicksThatSelectNothing();
    void arrowsKeepSelection();
    void marks_data();
    void marks();
    void today_data();
    void today();

private:
    // The key showing `date`, or null.
    CalenderKeyWidget* keyOf(const QDate& date) const;
    // A pixel of the calendar inside the mark's triangle of the key.
    QColor markPixel(CalenderKeyWidget* key) const;

    CalenderWidget* m_calendar = nullptr;
};

void TestCalenderWidget::init()
{
    m_calendar = new CalenderWidget();
    m_calendar->resize(320, 330);
    m_calendar->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_calendar));
}

void TestCalenderWidget::cleanup()
{
    // A test may have replaced the program clock, and a failed check returns from the test at
    // once, so the reset belongs here, where it still runs.
    Clock::reset();
    delete m_calendar;
    m_calendar = nullptr;
}

CalenderKeyWidget* TestCalenderWidget::keyOf(const QDate& date) const
{
    // The full date is compared because one grid can show the same day number twice: with March
    // 2024 shown, both 25 February and 25 March have a key.
    for (int i = 0; i < CalenderWidget::kKeyCount; ++i) {
        if (m_calendar->getKey(i)->getDate() == date)
            return m_calendar->getKey(i);
    }
    return nullptr;
}

QColor TestCalenderWidget::markPixel(CalenderKeyWidget* key) const
{
    // The mark is looked for in the largest centred square of the key. For a key of 44 by 40, side
    // is 40 and the square starts at x 2 and ends at y 39, so the pixel is (22, 37) in the key,
    // which is then mapped to the calendar.
    const int side = qMin(key->width(), key->height());
    const QRect square((key->width() - side) / 2, (key->height() - side) / 2, side, side);
    const QPoint inside = key->mapTo(m_calendar, QPoint(square.left() + side / 2, square.bottom() - 2));
    return QColor(grabImage(m_calendar).pixel(inside));
}

void TestCalenderWidget::grid_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("title");
    // March 2015 begins on a Sunday: the whole previous week comes first.
    QTest::newRow("2015-03") << QDate(2015, 3, 17) << QDate(2015, 2, 22) << QDate(2015, 4, 4) << "2015-3";
    // 1 March 2024 is a Friday, so the grid starts on Sunday 25 February and ends 41 days later.
    QTest::newRow("2024-03") << QDate(2024, 3, 31) << QDate(2024, 2, 25) << QDate(2024, 4, 6) << "2024-3";
    QTest::newRow("2024-12") << QDate(2024, 12, 1) << QDate(2024, 12, 1).addDays(-7) << QDate(2025, 1, 4) << "2024-12";
}

void TestCalenderWidget::grid()
{
    QFETCH(QDate, date);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, title);
    // A new calendar shows no month until a date is set.
    QVERIFY(!m_calendar->getShowFirstDate().isValid());
    m_calendar->setSelectDate(date);
    QCOMPARE(m_calendar->getShowFirstDate(), first);
    QCOMPARE(m_calendar->getShowEndDate(), last);
    QCOMPARE(m_calendar->getShowFirstDate().dayOfWeek(), 7);
    // Key i shows the first date plus i days, across month and year ends: for 2024-12, key 38 is 1
    // January 2025.
    for (int i = 1; i < CalenderWidget::kKeyCount; ++i)
        QCOMPARE(m_calendar->getKey(i)->getDate(), first.addDays(i));
    QCOMPARE(m_calendar->getTitle(), title);
    QCOMPARE(m_calendar->getCurDate(), date);
}

void TestCalenderWidget::selectInShownMonth()
{
    QSignalSpy changes(m_calendar, &CalenderWidget::sendCurrentDateChange);
    QSignalSpy picks(m_calendar, &CalenderWidget::sendSelectDate);
    m_calendar->setSelectDate(QDate(2024, 3, 5));
    QCOMPARE(changes.count(), 1);
    const QDate first = m_calendar->getShowFirstDate();
    // The first of these calls sends one signal and the repeat changes nothing, so the count goes
    // from 1 to 2, not 3.
    m_calendar->setSelectDate(QDate(2024, 3, 20));
    m_calendar->setSelectDate(QDate(2024, 3, 20));
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(1).at(0).toDate(), QDate(2024, 3, 20));
    QCOMPARE(m_calendar->getShowFirstDate(), first);
    QCOMPARE(m_calendar->getShowDate(), QDate(2024, 3, 5));
    // Setting the date from code must not look like a user's pick.
    QCOMPARE(picks.count(), 0);
}

void TestCalenderWidget::clickNextMonthDay()
{
    m_calendar->setSelectDate(QDate(2024, 3, 5));
    DateSignals recorded(m_calendar);
    CalenderKeyWidget* april = keyOf(QDate(2024, 4, 2));
    QVERIFY(april);
    QSignalSpy clicked(april, &QPushButton::clicked);
    QTest::mouseClick(april, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // The change of the current date is sent before the pick, and this order is part of what the
    // test holds fixed.
    QCOMPARE(recorded.seen, (QStringList {"current 2024-04-02", "select 2024-04-02"}));
    QCOMPARE(m_calendar->getCurDate(), QDate(2024, 4, 2));
    QCOMPARE(m_calendar->getShowFirstDate(), QDate(2024, 3, 31));
    QCOMPARE(m_calendar->getTitle(), QStringLiteral("2024-4"));
}

void TestCalenderWidget::clicksThatSelectNothing()
{
    m_calendar->setSelectDate(QDate(2024, 3, 5));
    DateSignals recorded(m_calendar);
    // A click on the day already selected sends neither signal.
    QTest::mouseClick(keyOf(QDate(2024, 3, 5)), Qt::LeftButton);
    QTest::mouseClick(keyOf(QDate(2024, 3, 6)), Qt::RightButton);
    // Pressed on one key and released over another.
    CalenderKeyWidget* pressed = keyOf(QDate(2024, 3, 7));
    QTest::mousePress(pressed, Qt::LeftButton);
    // The point is in the key's own coordinates, 10 pixels past its right edge; a button released
    // outside itself is not clicked.
    QTest::mouseRelease(pressed, Qt::LeftButton, Qt::NoModifier, QPoint(pressed->width() + 10, 5));
    QCOMPARE(recorded.seen, QStringList());
    QCOMPARE(m_calendar->getCurDate(), QDate(2024, 3, 5));
}

void TestCalenderWidget::arrowsKeepSelection()
{
    // With no date set there is no month to move from, so the arrow leaves the show date invalid.
    m_calendar->onNextMonthBtnClicked();
    QVERIFY(!m_calendar->getShowDate().isValid());
    m_calendar->setSelectDate(QDate(2024, 1, 31));
    DateSignals recorded(m_calendar);
    m_calendar->onNextMonthBtnClicked();
    // A day the target month lacks is cut to its last day: 31 January 2024 becomes 29 February,
    // and a year later 28 February 2025.
    QCOMPARE(m_calendar->getShowDate(), QDate(2024, 2, 29));
    QCOMPARE(m_calendar->getTitle(), QStringLiteral("2024-2"));
    m_calendar->onNextYearBtnClicked();
    QCOMPARE(m_calendar->getShowDate(), QDate(2025, 2, 28));
    m_calendar->onPreYearBtnClicked();
    m_calendar->onPreMonthBtnClicked();
    // The cut day is not put back: a year back gives 28 February 2024 and a month back 28 January,
    // while the selection is still the 31st.
    QCOMPARE(m_calendar->getShowDate(), QDate(2024, 1, 28));
    QCOMPARE(m_calendar->getCurDate(), QDate(2024, 1, 31));
    QCOMPARE(recorded.seen, QStringList());

    QSignalSpy hide(m_calendar, &CalenderWidget::sendHide);
    // The button is found by its place among the child buttons, the fifth, so adding or reordering
    // buttons in the calendar can change which one is clicked.
    m_calendar->findChildren<QPushButton*>().value(4)->click();
    QCOMPARE(hide.count(), 1);
}

void TestCalenderWidget::marks_data()
{
    QTest::addColumn<bool>("record");
    QTest::addColumn<bool>("event");
    QTest::addColumn<QColor>("mark");
    QTest::newRow("recordings") << true << false << QColor("#5A80E5");
    QTest::newRow("recordings and events") << true << true << QColor("#FD7A50");
    // Events without a recording draw no mark, so the pixel is white as on a plain day.
    QTest::newRow("events only") << false << true << QColor("#FFFFFF");
    QTest::newRow("nothing") << false << false << QColor("#FFFFFF");
}

void TestCalenderWidget::marks()
{
    QFETCH(bool, record);
    QFETCH(bool, event);
    QFETCH(QColor, mark);
    const QDate day(2015, 3, 10);
    m_calendar->setSelectDate(QDate(2015, 3, 20));
    if (record)
        m_calendar->setRecordDateList({day, QDate(2015, 3, 11)});
    if (event)
        m_calendar->setEvenDateList({day});
    QVERIFY(nearColor(markPixel(keyOf(day)), mark, 8));
}

void TestCalenderWidget::today_data()
{
    QTest::addColumn<QDateTime>("now");
    // An invalid time leaves the system clock in place.
    QTest::newRow("system clock") << QDateTime();
    QTest::newRow("leap day") << QDateTime(QDate(2028, 2, 29), QTime(12, 0));
    QTest::newRow("last second of the year") << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
}

// Today is the program clock's today.
void TestCalenderWidget::today()
{
    QFETCH(QDateTime, now);
    if (now.isValid()) {
        const qint64 at = now.toMSecsSinceEpoch();
        Clock::set([at] { return at; });
    }
    const QDate today = Clock::today();
    m_calendar->setSelectDate(today);
    m_calendar->setRecordDateList({today});
    m_calendar->setEvenDateList({today});
    CalenderKeyWidget* key = keyOf(today);
    QVERIFY(key);
    const int side = qMin(key->width(), key->height());
    const QPoint corner((key->width() - side) / 2 + 4, (key->height() - side) / 2 + 4);
    QVERIFY(nearColor(QColor(grabImage(m_calendar).pixel(key->mapTo(m_calendar, corner))), QColor("#5A80E5"), 8));
    // On today's filled key the mark is white, though a day with both a recording and an event
    // otherwise gets #FD7A50.
    QVERIFY(nearColor(markPixel(key), QColor("#FFFFFF"), 8));

    // The selected day that is not today has a frame and a clear middle.
    const QDate other = today.addDays(today.day() > 15 ? -3 : 3);
    // The three-day step goes away from the nearer month end, so the day stays in the shown month:
    // the 31st gives the 28th and the 15th gives the 18th.
    m_calendar->setSelectDate(other);
    CalenderKeyWidget* selected = keyOf(other);
    const QImage image = grabImage(m_calendar);
    const QRect square((selected->width() - side) / 2, (selected->height() - side) / 2, side, side);
    auto at = [&](int x, int y) { return QColor(image.pixel(selected->mapTo(m_calendar, QPoint(x, y)))); };
    QVERIFY(nearColor(at(square.left() + 1, square.center().y()), QColor("#5A80E5"), 8));
    QVERIFY(nearColor(at(square.left() + 4, square.top() + 4), QColor("#FFFFFF"), 8));
}

WARDEYE_KIT_TEST_MAIN(TestCalenderWidget)
#include "tst_calenderwidget.moc"
