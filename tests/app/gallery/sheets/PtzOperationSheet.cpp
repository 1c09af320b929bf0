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
}
