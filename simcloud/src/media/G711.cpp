/*
 * Converts between 16-bit linear sound and 8-bit G.711 codes, A-law and mu-law. The four exported
 * functions hand their buffers to decodeAll or encodeAll, which check them, walk the bytes and
 * call the sample coder they are given. Nothing is kept between calls, so sound can be cut at any
 * sample and each piece coded alone.
 */
#include "G711.h"

#include "client_sdk.h"

#include <cstring>

namespace simcloud {

namespace {

// Segment end points of the 13-bit A-law and 14-bit mu-law magnitudes.
constexpr int kSegmentEnd[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
constexpr int kUlawSegmentEnd[8] = {0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF};
constexpr int kUlawBias = 0x21; // 33, added to the 14-bit magnitude
// The largest magnitude kept: with the bias added it is 8192, one past the last segment end.
constexpr int kUlawClip = 8159;

int segmentOf(int value)
{
    for (int i = 0; i < 8; ++i) {
        if (value <= kSegmentEnd[i]) {
            return i;
        }
    }
    return 8;
}

} // namespace

// 1000 becomes 125, in segment 2 with low bits 15: code 0x2F, sent as 0xFA, which decodes to 1008.
std::uint8_t g711AlawEncode(std::int16_t pcm)
{
    int value = pcm >> 3; // 13-bit linear
    int mask;
    if (value >= 0) {
        mask = 0xD5; // sign bit set, even bits inverted
    } else {
        mask = 0x55;
        // -1 maps to 0 and -4096 to 4095, so the lowest sample still fits segment 7.
        value = -value - 1;
    }
    const int segment = segmentOf(value);
    if (segment >= 8) {
        return static_cast<std::uint8_t>(0x7F ^ mask);
    }
    int code = segment << 4;
    // Segments 0 and 1 share one step size, hence the same shift; from segment 2 on the step
    // doubles each time.
    code |= segment < 2 ? (value >> 1) & 0x0F : (value >> segment) & 0x0F;
    return static_cast<std::uint8_t>(code ^ mask);
}

std::int16_t g711AlawDecode(std::uint8_t code)
{
    const int value = code ^ 0x55;
    int magnitude = (value & 0x0F) << 4;
    const int segment = (value & 0x70) >> 4;
    switch (segment) {
    case 0:
        magnitude += 8;
        break;
    case 1:
        // 0x100 restores the leading bit that the code leaves out, and 8 is half a step, which
        // puts the result mid-interval.
        magnitude += 0x108;
        break;
    default:
        magnitude += 0x108;
        magnitude <<= segment - 1;
        break;
    }
    return static_cast<std::int16_t>((value & 0x80) != 0 ? magnitude : -magnitude);
}

// 1000 becomes 250, with the bias 283, in segment 3 with low bits 1: code 0x31, sent as 0xCE,
// which decodes to 988.
std::uint8_t g711UlawEncode(std::int16_t pcm)
{
    int value = pcm >> 2; // 14-bit linear
    int mask;
    if (value < 0) {
        value = -value;
        mask = 0x7F;
    } else {
        mask = 0xFF;
    }
    if (value > kUlawClip) {
        value = kUlawClip;
    }
    value += kUlawBias;
    int segment = 0;
    while (segment < 8 && value > kUlawSegmentEnd[segment]) {
        ++segment;
    }
    // Magnitudes from 8159 up get here and take the outermost code, 0x80 for positive and 0x00 for
    // negative.
    if (segment >= 8) {
        return static_cast<std::uint8_t>(0x7F ^ mask);
    }
    const int code = (segment << 4) | ((value >> (segment + 1)) & 0x0F);
    return static_cast<std::uint8_t>(code ^ mask);
}

std::int16_t g711UlawDecode(std::uint8_t code)
{
    const int value = ~code & 0xFF;
    // 0x84 is the encoder's bias of 33 on the 16-bit scale; it comes off again after the shift.
    int magnitude = ((value & 0x0F) << 3) + 0x84;
    magnitude <<= (value & 0x70) >> 4;
    return static_cast<std::int16_t>((value & 0x80) != 0 ? 0x84 - magnitude : magnitude - 0x84);
}

} // namespace simcloud

namespace {

// `out` needs 2 * len bytes and must not overlap `in`, since writing runs ahead of reading.
// Samples are little-endian on any host.
template <typename Decode>
int decodeAll(const void* in, int len, void* out, Decode decode)
{
    if (in == nullptr || out == nullptr || len < 1) {
        return 0;
    }
    const auto* codes = static_cast<const unsigned char*>(in);
    auto* pcm = static_cast<unsigned char*>(out);
    for (int i = 0; i < len; ++i) {
        const auto sample = static_cast<std::uint16_t>(decode(codes[i]));
        pcm[2 * i] = static_cast<unsigned char>(sample & 0xFF);
        pcm[2 * i + 1] = static_cast<unsigned char>(sample >> 8);
    }
    return 2 * len;
}

// Returns the bytes written, one per sample; an odd last byte is ignored.
template <typename Encode>
int encodeAll(const void* in, int len, void* out, Encode encode)
{
    if (in == nullptr || out == nullptr || len < 2) {
        return 0;
    }
    const auto* pcm = static_cast<const unsigned char*>(in);
    auto* codes = static_cast<unsigned char*>(out);
    const int samples = len / 2;
    for (int i = 0; i < samples; ++i) {
        const auto sample = static_cast<std::int16_t>(pcm[2 * i] | (pcm[2 * i + 1] << 8));
        codes[i] = encode(sample);
    }
    return samples;
}

} // namespace

extern "C" {

int itrd_G711_DecAlaw(const void* pvIn, int iLen, void* pvOut)
{
    return decodeAll(pvIn, iLen, pvOut, simcloud::g711AlawDecode);
}

int itrd_G711_DecUlaw(const void* pvIn, int iLen, void* pvOut)
{
    return decodeAll(pvIn, iLen, pvOut, simcloud::g711UlawDecode);
}

int itrd_G711_EncAlaw(const void* pvIn, int iLen, void* pvOut)
{
    return encodeAll(pvIn, iLen, pvOut, simcloud::g711AlawEncode);
}

int itrd_G711_EncUlaw(const void* pvIn, int iLen, void* pvOut)
{
    return encodeAll(pvIn, iLen, pvOut, simcloud::g711UlawEncode);
}

} // extern "C"
