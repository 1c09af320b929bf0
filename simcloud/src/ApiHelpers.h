#ifndef SIMCLOUD_APIHELPERS_H
#define SIMCLOUD_APIHELPERS_H

// Small conversions that several entry points share.

#include <chrono>
#include <string>

namespace simcloud {

// A caller's C string as a std::string; empty for a null pointer.
inline std::string textOf(const char* text)
{
    return text != nullptr ? text : "";
}

// A number as the request log writes it.
inline std::string num(long long n)
{
    return std::to_string(n);
}

// The text's characters for the SDK's unsigned char* fields (the text keeps them).
inline unsigned char* bytes(std::string& text)
{
    return reinterpret_cast<unsigned char*>(&text[0]);
}

// Milliseconds since the epoch by the wall clock.
inline long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace simcloud

#endif
