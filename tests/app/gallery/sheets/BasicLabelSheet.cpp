/*
 * Pictures the label's backgrounds, corner shapes, text colours, fonts and overlong text. label()
 * builds a centred 120x36 label, and the sheet changes single properties before handing it to
 * addCell, which deletes it.
 */
#include "BasicLabel.h"
#include "GallerySheet.h"

namespace {

// An invalid colour means no background, and a radius of 0 leaves the corners square.
BasicLabel *label(const QString &text, const QColor &background, int radius, bool enabled = true)
{
    auto *l = new BasicLabel(text);
    l->resize(120, 36);
    l->setAlignment(Qt::AlignCenter);
    l->setBackgroundColor(background);
    l->setRadius(radius);
    l->setEnabled(enabled);
    return l;
}

} // namespace

WARDEYE_GALLERY_SHEET(BasicLabel)
{
    sheet.addRow("States");
    sheet.addCell("no background", label("Online", QColor(), 0));
    sheet.addCell("rounded", label("Online", QColor("#2AB852"), 8));
    BasicLabel *white = label("Shared", QColor("#5A80E5"), 4);
    white->setTextColor(Qt::white);
    sheet.addCell("text colour", white);
    sheet.addCell("disabled", label("Offline", QColor(), 0, false));
    // The radius of -1 selects the ellipse instead of rounded corners; resized to 36x36 it comes
    // out as a circle.
    BasicLabel *ellipse = label("4G", QColor("#FF9D25"), -1);
    ellipse->resize(36, 36);
    ellipse->setTextColor(Qt::white);
    sheet.addCell("ellipse", ellipse);

    sheet.addRow("Fonts and long text");
    BasicLabel *big = label("Device list", QColor(), 0);
    big->setFontSize(20, true);
    sheet.addCell("20 px bold", big);
    BasicLabel *left = label("A long label that is cut at its edge", QColor("#F2F2F2"), 4);
    left->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sheet.addCell("left, long", left);
    sheet.addCell("Chinese", label(QStringLiteral("設備離線"), QColor("#F2F2F2"), 4));
}
