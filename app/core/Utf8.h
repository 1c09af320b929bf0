#pragma once

#include <QByteArray>
#include <QTextCodec>

// Whether the bytes are whole, well-formed UTF-8.
inline bool isValidUtf8(const QByteArray& bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}
