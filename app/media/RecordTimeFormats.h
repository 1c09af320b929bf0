#pragma once

// The texts of days and times in the library's record, event and download
// requests and answers.

#include <QString>

inline const QString kDayTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");
inline const QString kDay = QStringLiteral("yyyy-MM-dd");
