#include "GallerySheet.h"
#include "MsgTipToast.h"

WARDEYE_GALLERY_SHEET(MsgTipToast)
{
    sheet.addRow("As shown (on the sheet's grey)");
    sheet.addCell("one line", MsgTipToast::makeToast(QStringLiteral("Settings saved")));
    sheet.addCell("two lines", MsgTipToast::makeToast(QStringLiteral("Network failure\nPlease try again later")));
    sheet.addCell("empty", MsgTipToast::makeToast(QString()));
    sheet.addCell("Chinese", MsgTipToast::makeToast(QStringLiteral("網路連線失敗，請稍後再試")));
    sheet.addRow("Before the entry points set the look");
    sheet.addCell("plain", new MsgTipToast(QStringLiteral("Plain")));
    auto* fading = MsgTipToast::makeToast(QStringLiteral("Half faded"));
    fading->setBackgroundAlphaF(0.3);
    sheet.addCell("lighter background", fading);
}
