#pragma once

// Names the user gives to devices and groups, as they are stored and drawn:
// one line, no spaces at the ends. Any thread.

#include <QString>

namespace NameText {

// `text` trimmed, with each run of line breaks, tabs and other control
// characters inside it turned into one space. Length limits apply to the
// result.
QString cleaned(const QString& text);

} // namespace NameText
