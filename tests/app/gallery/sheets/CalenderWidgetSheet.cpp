/*
 * Pictures the calendar with marked days, a month that begins on a Sunday, today, and no
 * selection.
 */
#include "CalenderWidget.h"
#include "GallerySheet.h"

namespace {

CalenderWidget* calendar(const QDate& selected)
{
    auto* c = new CalenderWidget();
    c->resize(320, 330);
    c->setSelectDate(selected);
    return c;
}

} // namespace

WARDEYE_GALLERY_SHEET(CalenderWidget)
{
    sheet.addRow("March 2024: recordings (blue), recordings and events (orange), events only (none)");
    CalenderWidget* marked = calendar(QDate(2024, 3, 14));
    // The 5th and 14th are in both lists and show orange, the 2nd, 6th and 21st are recordings
    // only, and the 25th is events only. 1 April lies outside the selected month.
    marked->setRecordDateList({QDate(2024, 3, 2), QDate(2024, 3, 5), QDate(2024, 3, 6), QDate(2024, 3, 14),
                               QDate(2024, 3, 21), QDate(2024, 4, 1)});
    marked->setEvenDateList({QDate(2024, 3, 5), QDate(2024, 3, 14), QDate(2024, 3, 25)});
    sheet.addCell("14th selected", marked);
    sheet.addCell("March 2015 (begins on a Sunday)", calendar(QDate(2015, 3, 1)));

    sheet.addRow("Today");
    // Read once, so selection and recordings agree even if midnight passes. This row differs from
    // day to day.
    const QDate today = QDate::currentDate();
    CalenderWidget* now = calendar(today);
    now->setRecordDateList({today, today.addDays(-1)});
    sheet.addCell("today selected, with recordings", now);
    auto* empty = new CalenderWidget();
    empty->resize(320, 330);
    sheet.addCell("no date selected yet", empty);
}
