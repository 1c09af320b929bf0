#include "GallerySheet.h"
#include "VoiceCallPopup.h"

WARDEYE_GALLERY_SHEET(VoiceCallPopup)
{
    sheet.addRow("Ringing");
    auto* one = new VoiceCallPopup();
    one->setFixedWidth(418);
    one->addVoiceCall(QStringLiteral("WDP0000007"));
    one->hide();
    sheet.addCell("one call", one);
    auto* two = new VoiceCallPopup();
    two->setFixedWidth(418);
    two->addVoiceCall(QStringLiteral("WDP0000007"));
    two->addVoiceCall(QStringLiteral("WDP0000001"));
    two->hide();
    sheet.addCell("two calls, newest on top", two);
}
