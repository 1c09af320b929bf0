#pragma once

// Texts between the program (QString) and the library (UTF-8 std::string).

#include <QString>

#include <string>

inline std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

inline QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}
