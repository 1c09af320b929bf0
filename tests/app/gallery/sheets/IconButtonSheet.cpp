/*
 * Pictures the icon button row by row: plain, on a dark fill, with text, with a badge and with a
 * long text. iconButton() builds one button in one of four states, and the sheet loops over the
 * state numbers to fill a row.
 */
#include "GallerySheet.h"
#include "IconButton.h"

namespace {

// The state is 0 normal, 1 hovered, 2 checked or 3 disabled, in the order of the captions in names
// below. At most one flag departs from normal. The button is made checkable first, since a Qt
// button ignores setChecked until then.
IconButton *iconButton(const QString &name, const QString &checked, const QString &text, int state)
{
    auto *b = new IconButton();
    b->setIconName(name, checked);
    b->setIconSize(24, 24);
    b->resize(text.isEmpty() ? 40 : 60, 40);
    if (!text.isEmpty())
        b->setText(text, Color4, Color5);
    b->setCheckable(true);
    b->setChecked(state == 2);
    b->setHovered(state == 1);
    b->setEnabled(state != 3);
    return b;
}

} // namespace

WARDEYE_GALLERY_SHEET(IconButton)
{
    const char *names[] = {"normal", "hover", "checked", "disabled"};
    sheet.addRow("Icon only (title_close): no veil");
    for (int s = 0; s < 4; ++s)
        sheet.addCell(names[s], iconButton("title_close", QString(), QString(), s));
    sheet.addRow("On the play bar's dark fill (bom_talk / bom_talk_checked), with its veil");
    for (int s = 0; s < 4; ++s) {
        IconButton *b = iconButton("bom_talk", "bom_talk_checked", QString(), s);
        b->setBackgroundColor(ResUtils::getColor(Color14));
        sheet.addCell(names[s], b);
    }
    sheet.addRow("Icon with a disabled picture (device_add)");
    for (int s = 0; s < 4; ++s)
        sheet.addCell(names[s], iconButton("device_add", QString(), QString(), s));
    sheet.addRow("Icon and text");
    for (int s = 0; s < 4; ++s)
        sheet.addCell(names[s], iconButton("title_record", "title_record_checked", "Playback", s));

    sheet.addRow("With a background: veil on hover; badge");
    // Stops after normal and hover, the two states this row compares.
    for (int s = 0; s < 2; ++s) {
        IconButton *b = iconButton("search_clear", QString(), QString(), s);
        b->setBackgroundColor(ResUtils::getColor(Color12));
        sheet.addCell(names[s], b);
    }
    IconButton *badge = iconButton("title_alarm", QString(), QString(), 0);
    badge->resize(44, 44);
    // 100 is the first count past 99, so it brings up the capped badge.
    badge->setNoticeNum(100);
    sheet.addCell("badge 99+", badge);

    sheet.addRow("Long text");
    IconButton *fixed = iconButton("file_open", QString(), QString(), 0);
    // Adaptive sizing goes off before the text is set, so the long text meets a width of 120 px
    // instead of one chosen to suit it.
    fixed->setAdaptiveSize(false);
    fixed->setFixedSize(120, 40);
    fixed->setText(QStringLiteral("Open the output folder"), Color1, ColorNone);
    sheet.addCell("fixed width", fixed);
    IconButton *grown = iconButton("file_open", QString(), "Open the output folder", 0);
    sheet.addCell("adaptive", grown);
}
