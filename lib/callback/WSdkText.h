#ifndef KORVANE_WSDKTEXT_H
#define KORVANE_WSDKTEXT_H

#include <cstddef>
#include <string>

// The one reader and writer of the SDK's texts. A fixed-size field of an SDK
// record holds its text up to the first zero byte, but the SDK does not promise
// that zero byte: a full field runs to its last byte. Texts handed to callbacks
// by pointer end with a zero byte, and may be null.
//
// No state and no lock; any thread may call.
class WSdkText
{
public:
    WSdkText() = delete;

    // The field's text up to its first zero byte, never beyond the field.
    template <std::size_t N>
    static std::string readField(const char (&field)[N])
    {
        return readField(field, N);
    }
    static std::string readField(const char* field, std::size_t size);

    // A zero-terminated text the SDK passes by pointer; null reads as empty.
    static std::string readText(const char* text);
    static std::string readText(const unsigned char* text);

    // Copies as much of the text as fits before a closing zero byte, and zeroes
    // the rest of the field. A text that does not fit is cut before the UTF-8
    // character that would not fit whole, so the SDK never gets half a
    // character. A field of size 0 is left alone.
    template <std::size_t N>
    static void writeField(char (&field)[N], const std::string& text)
    {
        writeField(field, N, text);
    }
    static void writeField(char* field, std::size_t size, const std::string& text);

    // How many bytes of the text fit in a field of that size: at most size - 1,
    // and never inside a UTF-8 character. Bytes that are not valid UTF-8 are
    // cut as they fall.
    static std::size_t fittingLength(const std::string& text, std::size_t size);
};

#endif
