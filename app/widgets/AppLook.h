#pragma once

#include <QString>
#include <Qt>

class QFontMetrics;

// The program's look, shared by the application object, the gallery and the
// kit's tests: application style, font, palette and the global style sheet.
// GUI thread only, after the application object exists.
class AppLook
{
public:
    // A ProxyStyle becomes the application style (the application owns it).
    static void installStyle();

    // Application font (default family, pixel size 16), palette and the
    // global style sheet built from the pieces below.
    static void initStyleSheet();

    // Makes the first family of "<folder>/Font/korvane.ttf" the application
    // font at pixel size 16. A missing file logs a warning and falls back to
    // the family "微软雅黑"; a file without a family keeps the current font.
    // False when the file's font was not taken.
    static bool loadApplicationFont(const QString& folder);

    // Pieces of the global style sheet, in the order they are joined.
    static QString getCheckBoxStyle();
    static QString getComboBoxStyle();
    static QString getScrollBarStyle();
    static QString getLabelBarStyle();
    static QString getMenuStyle();
    static QString getTreeWidgetStyle();
    static QString getToolTipStyle();
    static QString getSliderStyle();
    static QString globalStyleSheet();

    // The width `text` takes when drawn in `metrics`' font: its advance, or
    // its ink where that reaches further. The kit sizes and elides with
    // this one measure: a widget sized by the ink alone (narrower than the
    // advance for CJK glyphs) would elide its own text.
    static int textWidth(const QFontMetrics& metrics, const QString& text);
    // `text` cut to `width` by that measure, with an ellipsis where it was
    // cut (at the end, in the middle or at the start). Unlike
    // QFontMetrics::elidedText it keeps the ellipsis with the program's CJK
    // font, which has none of its own. Empty when not even the ellipsis
    // fits.
    static QString elidedText(const QFontMetrics& metrics, const QString& text, Qt::TextElideMode mode, int width);
};
