/*
 * Pictures the push button by state, fill, border, badge and text length. plain() and badged()
 * build the buttons for the first and third groups, and the rest are set up in place. States are
 * set through the button's own setters, so no mouse is involved.
 */
#include "BasicPushButton.h"
#include "GallerySheet.h"

namespace {

// The order matters: the loops run from Normal_ to Disabled_ and use the value as index into the
// sheet's names, so a new state needs a name at the same place.
enum State { Normal_, Hover_, Checked_, Disabled_ };

BasicPushButton *plain(const QString &text, State state, bool filled)
{
    auto *b = new BasicPushButton();
    b->resize(120, 40);
    b->setText(text, Color1, Color5);
    if (filled) {
        b->setBackgroundColor(ResUtils::getColor(Color21), ResUtils::getColor(Color5));
        // Replaces the text colours given to setText above, for the filled look only.
        b->setTextColor(Color2, Color2);
    }
    // Has to come before setChecked, which Qt ignores on a button that is not checkable.
    b->setCheckable(true);
    b->setChecked(state == Checked_);
    b->setHovered(state == Hover_);
    b->setEnabled(state != Disabled_);
    return b;
}

BasicPushButton *badged(const QString &text, int num)
{
    auto *b = new BasicPushButton();
    // Without text the button is a 44x44 square with the badge in its corner; with text it is 140
    // wide, leaving room for the number beside it.
    b->resize(text.isEmpty() ? 44 : 140, 44);
    b->setText(text);
    b->setBackgroundColor(ResUtils::getColor(Color12));
    b->setTextColor(Color1, ColorNone);
    b->setNoticeNum(num);
    return b;
}

} // namespace

WARDEYE_GALLERY_SHEET(BasicPushButton)
{
    const char *names[] = {"normal", "hover", "checked", "disabled"};
    sheet.addRow("No fill");
    for (int s = Normal_; s <= Disabled_; ++s)
        sheet.addCell(names[s], plain("Playback", State(s), false));
    sheet.addRow("Filled (checked: its own background)");
    for (int s = Normal_; s <= Disabled_; ++s)
        sheet.addCell(names[s], plain("Confirm", State(s), true));

    sheet.addRow("Border, as a dialog's left button");
    for (bool hover : {false, true}) {
        auto *b = new BasicPushButton();
        b->setText(QStringLiteral("Closure"));
        b->setFixedSize(90, 42);
        b->setBackgroundColor(Color29);
        b->setBorderColor(Color17, 1);
        b->setTextColor(Color8, ColorNone);
        b->setHovered(hover);
        sheet.addCell(hover ? "hover" : "normal", b);
    }

    sheet.addRow("Badge: 0, 1, 99, 100 in the corner; 3 and 100 beside the text");
    // 0 is the case without notices, and 99 and 100 lie on either side of the step from two digits
    // to three.
    for (int n : {0, 1, 99, 100})
        sheet.addCell(QString::number(n), badged(QString(), n));
    sheet.addCell("3", badged("Messages", 3));
    sheet.addCell("100", badged("Messages", 100));

    sheet.addRow("Long text");
    auto *fixed = new BasicPushButton();
    // Switched off before the text is set, so the long text cannot change the 110 px width.
    fixed->setAdaptiveSize(false);
    fixed->setFixedSize(110, 40);
    fixed->setText(QStringLiteral("Download the whole day"), Color1, ColorNone);
    sheet.addCell("fixed width: margin 2, tool tip", fixed);
    auto *adaptive = new BasicPushButton();
    // Starts narrower than its text, so that the growth shows in the picture.
    adaptive->resize(60, 30);
    adaptive->setText(QStringLiteral("Download the whole day"), Color1, ColorNone);
    adaptive->setBackgroundColor(ResUtils::getColor(Color22));
    sheet.addCell("adaptive: grows", adaptive);
    auto *chinese = new BasicPushButton();
    chinese->resize(60, 30);
    chinese->setText(QStringLiteral("下載整天的錄影"), Color1, ColorNone);
    chinese->setBackgroundColor(ResUtils::getColor(Color21));
    sheet.addCell("adaptive, Chinese", chinese);
}
