#include "GallerySheet.h"
#include "VoiceCallItemWidget.h"
#include "VoiceCallPopup.h"
#include "VoiceCallToolButton.h"

namespace {

// A card as it stands in a call: the accept button gone, sound and talk
// shown in the given states (checked is sound off, talk off). No player is
// made: the buttons' looks are what is drawn.
QWidget* inCall(bool soundOff, bool talkOff)
{
    auto* card = new VoiceCallItemWidget(QStringLiteral("WDP0000007"));
    card->setFixedWidth(414);
    card->acceptButton()->stopFlicker();
    card->acceptButton()->hide();
    card->soundButton()->setChecked(soundOff);
    card->soundButton()->show();
    card->talkButton()->setChecked(talkOff);
    card->talkButton()->show();
    return card;
}

} // namespace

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

    // Each button says what it does in both looks: the speaker is the sound,
    // the microphone the talk; blue while on, grey and struck through while
    // off. None reads as hanging up: that is the cross in the title band.
    sheet.addRow("In a call: sound and talk, each on and off");
    sheet.addCell("sound on, talk on", inCall(false, false));
    sheet.addCell("sound off, talk on", inCall(true, false));
    sheet.addCell("sound on, talk off", inCall(false, true));
    sheet.addCell("sound off, talk off", inCall(true, true));

    sheet.addRow("In a call, in each language");
    galleryInLanguages([&](const QString& caption) { sheet.addCell(caption, inCall(true, false)); });
}
