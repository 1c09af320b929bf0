/*
 * Pictures the line edit frame and the frames for accounts, passwords, check codes, searches,
 * numbers and dates. Most cells come from the frame() template, which gives every kind the same
 * height and sets text and placeholder; the sheet then changes one or two things. States that
 * normally need time or a user are reached by calling handlers, clicking buttons or sending
 * events.
 */
#include "AccountLineEditFrame.h"
#include "CheckCodeLineEdit.h"
#include "DateTimeLineEditFrame.h"
#include "GallerySheet.h"
#include "LineEditFrame.h"
#include "MenuButton.h"
#include "PwdLineEditFrame.h"
#include "SearchLineEdit.h"
#include "SpinLineEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

// Works for any frame type with a default constructor, setText and lineEdit(). The text goes
// through the frame's own setText, not straight to the inner edit. A placeholder shows only while
// the text is empty, so callers pass one or the other.
template <typename Frame>
Frame* frame(int width, const QString& text, const QString& placeholder = QString())
{
    auto* f = new Frame();
    f->resize(width, 36);
    f->setText(text);
    f->lineEdit()->setPlaceholderText(placeholder);
    return f;
}

} // namespace

WARDEYE_GALLERY_SHEET(LineEditFrame)
{
    sheet.addRow("LineEditFrame: border types");
    sheet.addCell("rounded, placeholder", frame<LineEditFrame>(240, QString(), "Device name"));
    LineEditFrame* line = frame<LineEditFrame>(240, "Porch camera");
    line->setBorderType(LineEditFrame::BottomLine);
    sheet.addCell("bottom line", line);
    LineEditFrame* none = frame<LineEditFrame>(240, "Porch camera");
    none->setBorderType(LineEditFrame::NoBorder);
    sheet.addCell("no border", none);

    sheet.addRow("LineEditFrame: icons");
    LineEditFrame* icons = frame<LineEditFrame>(240, "Porch camera");
    icons->setHeadIcon("search_icon");
    icons->setIcon("pwd_show");
    icons->setClearBtnVisible(true);
    sheet.addCell("head, clear and trailing icon", icons);
    LineEditFrame* readOnly = frame<LineEditFrame>(240, "Porch camera");
    readOnly->setIcon("pwd_show");
    readOnly->setEditEnabled(false);
    sheet.addCell("edit disabled", readOnly);
    LineEditFrame* coloured = frame<LineEditFrame>(240, "Text in blue");
    coloured->setTextColor(QColor("#5A80E5"));
    sheet.addCell("text colour", coloured);

    sheet.addRow("AccountLineEditFrame");
    sheet.addCell("empty", frame<AccountLineEditFrame>(300, QString(), "Phone number or e-mail"));
    sheet.addCell("e-mail: no area code", frame<AccountLineEditFrame>(300, "user@example.com"));
    AccountLineEditFrame* phone = frame<AccountLineEditFrame>(300, "13800000001");
    // The digits are already in the field when the code is set. The e-mail cell above leaves its
    // button alone.
    phone->areaCodeButton()->setStrData(QStringLiteral("+86"));
    sheet.addCell("phone: area code", phone);
    AccountLineEditFrame* taiwan = frame<AccountLineEditFrame>(300, "0912345678");
    // Four characters against the three of +86, to test the room left for the number.
    taiwan->areaCodeButton()->setStrData(QStringLiteral("+886"));
    sheet.addCell("phone: longest area code", taiwan);

    sheet.addRow("PwdLineEditFrame");
    sheet.addCell("hidden", frame<PwdLineEditFrame>(240, "Wardeye_2026"));
    PwdLineEditFrame* shown = frame<PwdLineEditFrame>(240, "Wardeye_2026");
    // Same text as the hidden cell, so the two differ only by this click on the trailing icon.
    shown->iconButton()->click();
    sheet.addCell("shown", shown);

    sheet.addRow("CheckCodeLineEdit");
    sheet.addCell("idle", frame<CheckCodeLineEdit>(300, QString(), "Verification code"));
    CheckCodeLineEdit* counting = frame<CheckCodeLineEdit>(300, "4821");
    counting->startCountDown();
    // The time-out handler is run 17 times by hand, so the picture shows a count-down well under
    // way without waiting for the timer.
    for (int i = 0; i < 17; ++i)
        counting->onTimeOut();
    sheet.addCell("counting down", counting);

    sheet.addRow("SearchLineEdit");
    sheet.addCell("idle", frame<SearchLineEdit>(240, QString(), "Device name or id"));
    SearchLineEdit* focused = frame<SearchLineEdit>(240, "porch");
    // The event is sent by hand, so the cell does not depend on the widget getting real focus.
    // sendEvent delivers it at once and does not take ownership, so it can live on the stack;
    // postEvent could not take it.
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(focused, &focusIn);
    sheet.addCell("focused", focused);

    sheet.addRow("SpinLineEdit and DateTimeLineEditFrame");
    SpinLineEdit* spin = frame<SpinLineEdit>(100, QString());
    // The range comes before the value, so that 15 is set against the limits 5 and 1800.
    spin->setRange(5, 1800);
    spin->setValue(15);
    sheet.addCell("spin 15", spin);
    auto* dateTime = new DateTimeLineEditFrame();
    dateTime->resize(220, 36);
    dateTime->setTimeFormat("yyyy-MM-dd HH:mm:ss");
    // A fixed date keeps the picture the same on every run; with this format it reads 2024-03-05
    // 08:30:00.
    dateTime->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(8, 30)));
    sheet.addCell("arrows", dateTime);
    auto* popup = new DateTimeLineEditFrame();
    popup->resize(220, 36);
    popup->setCalendarPopup(true);
    popup->setTimeFormat("yyyy-MM-dd");
    // With a valid date, QDateTime turns the null time into midnight; the format shows the date
    // only.
    popup->setDateTime(QDateTime(QDate(2024, 3, 5), QTime()));
    sheet.addCell("calendar pop-up", popup);
}
