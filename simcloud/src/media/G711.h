#ifndef SIMCLOUD_MEDIA_G711_H
#define SIMCLOUD_MEDIA_G711_H

#include <cstdint>

namespace simcloud {

// ITU-T G.711 companding of one 16-bit linear sample. The encoders use the
// 13-bit (A-law) and 14-bit (mu-law) magnitudes of the recommendation,
// taken from the top of the 16-bit sample.
std::uint8_t g711AlawEncode(std::int16_t pcm);
std::int16_t g711AlawDecode(std::uint8_t code);
std::uint8_t g711UlawEncode(std::int16_t pcm);
std::int16_t g711UlawDecode(std::uint8_t code);

} // namespace simcloud

#endif // SIMCLOUD_MEDIA_G711_H
