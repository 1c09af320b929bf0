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
    sheet.addRow("Fitted to a window 400 px wide (the snapshot message)");
    const QString saved = QStringLiteral(
        "Screenshot saved successfully (/home/someone/Pictures/Screenshots/Front Door_20261231235959.png)");
    auto* path = MsgTipToast::makeToast(saved);
    path->fitWidth(400 - 2 * 16 - 30);
    sheet.addCell("long path", path);
    auto* chinese = MsgTipToast::makeToast(
        QStringLiteral("截图保存成功（/home/someone/Pictures/Screenshots/前门_20261231235959.png）"));
    chinese->fitWidth(400 - 2 * 16 - 30);
    sheet.addCell("Chinese", chinese);
}
