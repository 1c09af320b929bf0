/*
 * Pictures a content page inside a tinted frame, once without a background of its own and once
 * with a grey one.
 */
#include "BaseContentWindow.h"
#include "GallerySheet.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QWidget *page(const QColor &background)
{
    // The frame behind the page shows where the page paints nothing.
    auto *frame = new QWidget();
    frame->setStyleSheet(QStringLiteral("background:#DDE4F5"));
    frame->resize(200, 120);
    auto *layout = new QVBoxLayout(frame);
    // The margin keeps a rim of the frame in view: 200x120 leaves 180x100 for the page.
    layout->setContentsMargins(10, 10, 10, 10);
    auto *content = new BaseContentWindow(frame);
    content->setBackgroundColor(background);
    auto *inner = new QVBoxLayout(content);
    inner->addWidget(new QLabel(QStringLiteral("Page"), content));
    layout->addWidget(content);
    return frame;
}

} // namespace

WARDEYE_GALLERY_SHEET(BaseContentWindow)
{
    sheet.addRow("Background");
    // A default QColor is invalid and stands for no background here, unlike any real colour.
    sheet.addCell("none: the parent shows", page(QColor()));
    sheet.addCell("#F2F2F2", page(QColor("#F2F2F2")));
}
