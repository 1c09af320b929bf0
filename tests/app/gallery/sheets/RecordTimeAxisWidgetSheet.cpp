// The playback time axis as a user sees it: a day of slices and events at
// 30 min and at 24 h with the play line and the hover line, every scale at
// the width the page gives it on a small screen, and the tool view around
// the axis.
#include "GallerySheet.h"
#include "RecordPlayVideoManager.h"
#include "RecordTimeAxisWidget.h"
#include "RecordTimeToolView.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

const QDate kDay(2026, 6, 16);

QDateTime at(const char* clock)
{
    return QDateTime(kDay, QTime::fromString(QString::fromLatin1(clock), QStringLiteral("HH:mm:ss")));
}

RecordVideoInfo block(const char* from, const char* to, int isEvent)
{
    RecordVideoInfo info;
    info.isEvent = isEvent;
    info.start = at(from);
    info.end = at(to);
    if (!isEvent) {
        info.start = info.start.toOffsetFromUtc(info.start.offsetFromUtc());
        info.end = info.end.toOffsetFromUtc(info.end.offsetFromUtc());
    }
    return info;
}

// A plain day: three card runs and a short cloud clip, and events in them.
void feed(RecordTimeAxisWidget* axis)
{
    axis->setCurrentShowData(kDay);
    axis->setVideoDataBlockList(
        {block("00:00:00", "01:20:00", 0), block("06:00:00", "07:00:00", 0), block("08:00:00", "08:09:59", 0),
         block("08:10:00", "10:30:00", 0), block("12:00:00", "12:00:40", 0), block("14:00:00", "14:20:00", 0)},
        {block("06:10:05", "06:10:35", 1), block("08:03:00", "08:04:30", 1), block("08:20:00", "08:20:30", 1),
         block("08:30:00", "08:30:30", 1), block("12:00:10", "12:00:40", 1)});
}

void hover(QWidget* axis, int x)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(x, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(axis, &move);
}

RecordTimeAxisWidget* axisAt(TimeAxisType scale, int width, const char* play, int pages, int hoverX = -1)
{
    auto* axis = new RecordTimeAxisWidget();
    axis->setStyleSheet(QStringLiteral("background:#FFFFFF"));
    axis->setAutoFillBackground(true);
    axis->resize(width, 58);
    axis->setScaleType(scale);
    feed(axis);
    if (play)
        axis->setCurrentPlayTime(at(play));
    for (int i = 0; i < pages; ++i)
        axis->nextPage();
    if (hoverX >= 0)
        hover(axis, hoverX);
    return axis;
}

} // namespace

WARDEYE_GALLERY_SHEET(RecordTimeAxisWidget)
{
    sheet.addRow("30 min, 08:00-08:30: slices (blue), events (orange), play line at 08:12:34, hover at 08:24");
    sheet.addCell("1,000 px", axisAt(TimeAxis_30, 1000, "08:12:34", 0, 10 + 960 * 24 / 30));
    sheet.addRow("30 min, first page (a run from midnight), play line near the right end, hover at the left end");
    sheet.addCell("1,000 px", axisAt(TimeAxis_30, 1000, "00:29:20", 0, 10));
    sheet.addRow("24 h: the whole day, play line at 08:20:10, hover at the right end (24:00)");
    sheet.addCell("1,000 px", axisAt(TimeAxis_1440, 1000, "08:20:10", 0, 990));

    // What the page leaves the axis on a 1280 px screen with the side bar.
    const int narrow = 740;
    sheet.addRow("Every scale at 740 px, the page of 08:20:10, no hover");
    sheet.addCell("30 min", axisAt(TimeAxis_30, narrow, "08:20:10", 0));
    sheet.addCell("1 h", axisAt(TimeAxis_60, narrow, "08:20:10", 0));
    sheet.addCell("2 h", axisAt(TimeAxis_120, narrow, "08:20:10", 0));
    sheet.addRow("Every scale at 740 px (continued), last pages");
    sheet.addCell("6 h, last page", axisAt(TimeAxis_360, narrow, nullptr, 3));
    sheet.addCell("12 h, last page", axisAt(TimeAxis_720, narrow, nullptr, 1));
    sheet.addCell("24 h", axisAt(TimeAxis_1440, narrow, "08:20:10", 0));

    sheet.addRow("The tool view: axis, page buttons, span menu");
    auto* view = new RecordTimeToolView();
    view->setStyleSheet(QStringLiteral("RecordTimeToolView{background:#FFFFFF}"));
    view->setAttribute(Qt::WA_StyledBackground);
    view->resize(1100, 58);
    view->setCurrentDate(kDay);
    feed(view->timeAxis());
    view->setCurrentPlayTime(at("08:20:10"));
    sheet.addCell("1,100 px, 24 h", view);
    // The view made the timeline store; nothing else in the gallery uses it.
    RecordPlayVideoManager::clear();
}
