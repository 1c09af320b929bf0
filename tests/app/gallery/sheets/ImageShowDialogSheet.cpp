/*
 * Pictures the image dialog with one resource picture, scaled to exactly 200 x 260 whatever its
 * own proportions.
 */
#include "GallerySheet.h"
#include "ImageShowDialog.h"
#include "ResUtils.h"

WARDEYE_GALLERY_SHEET(ImageShowDialog)
{
    sheet.addRow("Picture");
    auto *dialog = new ImageShowDialog();
    dialog->setImage(ResUtils::getImagePixmap(QStringLiteral("login_info_en")).scaled(200, 260));
    sheet.addCell("login_info_en", dialog);
}
