/*
 * Pictures the icon label with small icons first and larger images after them. The icon cells
 * share a 48 px label, so that they differ only in icon size, background, enabled state or
 * clearing.
 */
#include "GallerySheet.h"
#include "IconLabel.h"

WARDEYE_GALLERY_SHEET(IconLabel)
{
    sheet.addRow("Icon");
    // No icon size is set here, which is what lets the icon stretch over the label.
    auto *stretched = new IconLabel(QStringLiteral("device_online"));
    stretched->resize(48, 48);
    sheet.addCell("stretched", stretched);
    auto *sized = new IconLabel(QStringLiteral("device_online"));
    sized->resize(48, 48);
    sized->setIconSize(20, 20);
    sheet.addCell("20 x 20 centred", sized);
    auto *round = new IconLabel(QStringLiteral("user_avatar"));
    round->resize(48, 48);
    round->setBackgroundColor(QColor("#F2F2F2"));
    // A radius of -1 asks for an ellipse instead of rounded corners.
    round->setRadius(-1);
    round->setIconSize(32, 32);
    sheet.addCell("on an ellipse", round);
    auto *disabled = new IconLabel(QStringLiteral("device_online"));
    disabled->resize(48, 48);
    disabled->setIconSize(32, 32);
    disabled->setEnabled(false);
    sheet.addCell("disabled", disabled);
    auto *empty = new IconLabel(QStringLiteral("device_online"));
    empty->resize(48, 48);
    // The label starts with an icon, so an empty cell shows that clearing removes it.
    empty->clearPixmap();
    sheet.addCell("cleared", empty);

    sheet.addRow("Image");
    auto *image = new IconLabel();
    image->setImagePixmap(QStringLiteral("login_info_tw"));
    image->resize(200, 260);
    sheet.addCell("login_info_tw", image);
    auto *image2 = new IconLabel();
    image2->setImagePixmap(QStringLiteral("review_default"));
    image2->resize(240, 135);
    sheet.addCell("review_default", image2);
}
