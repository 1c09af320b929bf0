#include "GallerySheet.h"
#include "MsgTipToast.h"

namespace {

MsgTipToast *toast(const QString &text)
{
    auto *t = new MsgTipToast(text);
    t->setBackgroundColor(QColor("#000000"));
    t->setTextColor(QColor("#FFFFFF"));
    t->setBackgroundAlphaF(0.6);
    t->setRadius(4);
    return t;
}

} // namespace

WARDEYE_GALLERY_SHEET(MsgTipToast)
{
    sheet.addRow("As shown (on the sheet's grey)");
    sheet.addCell("one line", toast(QStringLiteral("Settings saved")));
    sheet.addCell("two lines", toast(QStringLiteral("Network failure\nPlease try again later")));
    sheet.addCell("empty", toast(QString()));
    sheet.addCell("Chinese", toast(QStringLiteral("網路連線失敗，請稍後再試")));
    sheet.addRow("Before the entry points set the look");
    sheet.addCell("plain", new MsgTipToast(QStringLiteral("Plain")));
    auto *fading = toast(QStringLiteral("Half faded"));
    fading->setBackgroundAlphaF(0.3);
    sheet.addCell("lighter background", fading);
}
