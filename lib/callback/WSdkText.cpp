#include "WSdkText.h"

#include <algorithm>
#include <cstring>

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the character a UTF-8 lead byte opens; 1 for anything else.
std::size_t sequenceLength(unsigned char lead)
{
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

} // namespace

std::string WSdkText::readField(const char* field, std::size_t size)
{
    return field ? std::string(field, strnlen(field, size)) : std::string();
}

std::string WSdkText::readText(const char* text)
{
    return text ? std::string(text) : std::string();
}

std::string WSdkText::readText(const unsigned char* text)
{
    return readText(reinterpret_cast<const char*>(text));
}

std::size_t WSdkText::fittingLength(const std::string& text, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t length = std::min(text.size(), size - 1);
    if (length == text.size())
        return length;
    // The first byte left out continues a character: find where that character
    // starts (a UTF-8 character has at most three continuation bytes).
    std::size_t start = length;
    while (start > 0 && length - start < 3 && isContinuation(static_cast<unsigned char>(text[start])))
        --start;
    const auto lead = static_cast<unsigned char>(text[start]);
    if (!isContinuation(lead) && start + sequenceLength(lead) > length)
        return start;
    return length;
}

void WSdkText::writeField(char* field, std::size_t size, const std::string& text)
{
    if (!field || size == 0)
        return;
    const std::size_t length = fittingLength(text, size);
    std::memcpy(field, text.data(), length);
    std::memset(field + length, 0, size - length);
}
