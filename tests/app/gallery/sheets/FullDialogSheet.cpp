/*
 * Pictures the full-screen dialog around an image label twice: once with the tip it has by
 * default, once with a tip of its own.
 */
#include "FullDialog.h"
#include "GallerySheet.h"
#include "IconLabel.h"

#include <QApplication>

WARDEYE_GALLERY_SHEET(FullDialog)
{
    sheet.addRow("Hosted widget with the Escape tip");
    auto *full = new FullDialog();
    auto *picture = new IconLabel();
    picture->setImagePixmap(QStringLiteral("review_default"));
    full->setWidget(picture);
    full->resize(480, 270);
    sheet.addCell("default tip", full);

    auto *twoLines = new FullDialog();
    auto *other = new IconLabel();
    other->setImagePixmap(QStringLiteral("review_default"));
    twoLines->setWidget(other);
    // The line break is the point of this cell: the tip has to make room for a second line.
    twoLines->setTipsText(QStringLiteral("Press Esc to Exit\nfull screen"));
    twoLines->resize(480, 270);
    sheet.addCell("two-line tip", twoLines);
}
