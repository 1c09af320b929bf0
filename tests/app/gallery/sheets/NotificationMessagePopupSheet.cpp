/*
 * Builds notification pop-ups holding 1 to 100 made-up notices, collapsed or expanded, and freezes
 * each in its final look for the gallery.
 */
#include "GallerySheet.h"
#include "IconButton.h"
#include "NotificationMessagePopup.h"

#include <QGraphicsOpacityEffect>

namespace {

// Each n gives its own event id and a start 73 s later than the one before: 08:16:13 for 1,
// 10:16:40 for 100.
AlarmEventInfo notice(int n)
{
    AlarmEventInfo info;
    info.deviceId = QStringLiteral("WDP0000001");
    info.playType = 2;
    info.eventType = 100000;
    info.eventId = QStringLiteral("gallery-%1").arg(n);
    info.start = QDateTime(QDate(2026, 3, 1), QTime(8, 15)).addSecs(n * 73);
    info.duration = 30;
    info.end = info.start.addSecs(30);
    return info;
}

// A pop-up holding `count` notices, shown in place with the slide done.
NotificationMessagePopup* popup(int count, bool expanded)
{
    auto* widget = new NotificationMessagePopup();
    widget->setFixedWidth(418);
    widget->setMaximumHeight(460);
    for (int i = 1; i <= count; ++i)
        widget->addEventNotice(notice(i));
    if (expanded) {
        // setChecked() does not emit clicked(), so the handler is called by hand to match the
        // button's state.
        widget->expandButton()->setChecked(true);
        widget->onExpandBtnClicked(true);
    }
    widget->hide();
    // Deletes whatever effect is installed on the pop-up, so it is painted without one.
    widget->setGraphicsEffect(nullptr);
    return widget;
}

} // namespace

WARDEYE_GALLERY_SHEET(NotificationMessagePopup)
{
    sheet.addRow("Collapsed");
    sheet.addCell("one notice", popup(1, false));
    sheet.addCell("three notices", popup(3, false));
    sheet.addCell("a hundred notices", popup(100, false));
    sheet.addRow("Expanded");
    sheet.addCell("three notices", popup(3, true));
    sheet.addCell("45 notices, first page", popup(45, true));
}
