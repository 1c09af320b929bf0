/*
 * Copies the pictures of an event file into malloc blocks of their own. parseEventPictures tells a
 * single picture from a container and walks the entries, and copyPicture appends each result.
 */
#include "WEventPictureDownloadParser.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// On false, out is unchanged. The limit exists because the size is stored as an int.
bool copyPicture(const char* from, size_t size, std::vector<win::ImageDataInfo>& out)
{
    if (size > static_cast<size_t>(INT_MAX))
        return false;
    // malloc(0) may give null: keep at least one byte.
    char* block = static_cast<char*>(std::malloc(size > 0 ? size : 1));
    if (!block)
        return false;
    if (size > 0)
        std::memcpy(block, from, size);
    win::ImageDataInfo picture;
    picture.data = block;
    picture.size = static_cast<int>(size);
    out.push_back(picture);
    return true;
}

// Each byte is widened before the shift, since a promoted int would overflow for a first byte of
// 128 or more.
uint32_t bigEndian32(const unsigned char* at)
{
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 | static_cast<uint32_t>(at[2]) << 8
           | static_cast<uint32_t>(at[3]);
}

} // namespace

std::vector<win::ImageDataInfo> parseEventPictures(const char* data, size_t size)
{
    std::vector<win::ImageDataInfo> pictures;
    if (!data || size == 0)
        return pictures;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (bytes[0] != 0) {
        copyPicture(data, size, pictures);
        return pictures;
    }
    if (size < 4)
        return pictures;
    // Bytes from 128 up turn negative and are rejected below, so a header has 4 to 508 bytes.
    const int words = static_cast<signed char>(bytes[1]);
    const unsigned count = static_cast<unsigned>(bytes[2]) << 8 | bytes[3];
    if (words < 1)
        return pictures;
    const size_t header = static_cast<size_t>(words) * 4;
    size_t at = 4;
    for (unsigned i = 0; i < count; ++i) {
        // at never exceeds size, so the subtractions cannot wrap. With size 20 and 8-byte headers,
        // the first picture starts at 12 and may have 8 bytes.
        if (size - at < header)
            break;
        const size_t length = bigEndian32(bytes + at);
        const size_t start = at + header;
        if (length > size - start)
            break;
        if (!copyPicture(data + start, length, pictures))
            break;
        at = start + length;
    }
    return pictures;
}
