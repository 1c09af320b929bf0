/*
 * Copies the text in one pass, with a flag that tells whether the previous character was already a
 * break.
 */
#include "NameText.h"

namespace NameText {

QString cleaned(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool inBreak = false;
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        const bool breaking = category == QChar::Other_Control || category == QChar::Separator_Line
                              || category == QChar::Separator_Paragraph;
        if (breaking) {
            // Only the first break of a run gives a space: "a\r\n\tb" becomes "a b".
            if (!inBreak)
                out.append(QLatin1Char(' '));
            inBreak = true;
            continue;
        }
        inBreak = false;
        out.append(c);
    }
    return out.trimmed();
}

} // namespace NameText
