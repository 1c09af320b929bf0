/*
 * Shows the 120x120 pad idle, hovered and pressed by sending it made-up mouse events, so the real
 * mouse is not needed.
 */
#include "GallerySheet.h"
#include "PTZButton.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

QWidget* pad(QPoint hover, bool press)
{
    auto* widget = new PTZButton();
    widget->resize(120, 120);
    // The cells are made on the first resize event, which showing delivers.
    widget->show();
    // QPoint(0, 0) counts as null, so that corner stands for no hover at all.
    if (!hover.isNull()) {
        QMouseEvent move(QEvent::MouseMove, hover, hover, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    }
    if (press) {
        QMouseEvent down(QEvent::MouseButtonPress, hover, hover, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &down);
    }
    return widget;
}

} // namespace

WARDEYE_GALLERY_SHEET(PTZButton)
{
    sheet.addRow("Pad");
    sheet.addCell("idle", pad(QPoint(), false));
    // The middle of the pad is (60, 60), so (60, 20) lies above it.
    sheet.addCell("hover up", pad(QPoint(60, 20), false));
    sheet.addCell("pressed right", pad(QPoint(100, 60), true));
    sheet.addCell("hover centre", pad(QPoint(60, 60), false));
}
