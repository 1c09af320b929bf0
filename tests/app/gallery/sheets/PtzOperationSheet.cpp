#include "GallerySheet.h"
#include "PtzOperationWidget.h"

namespace {

QWidget* panel(bool zoomShown)
{
    auto* widget = new PtzOperationWidget();
    widget->resize(300, 700);
    widget->setZoomControlVisible(zoomShown);
    return widget;
}

} // namespace

WARDEYE_GALLERY_SHEET(PtzOperationWidget)
{
    sheet.addRow("Side bar page");
    sheet.addCell("no card", panel(false));
    sheet.addCell("zoom control shown", panel(true));

    // The close cross is light on the dark frame, like the pad's arrows.
    sheet.addRow("In each language, zoom control shown");
    galleryInLanguages([&](const QString& caption) { sheet.addCell(caption, panel(true)); });
}
