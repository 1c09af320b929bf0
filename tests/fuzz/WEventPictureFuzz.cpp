// Fuzz target over the reader of event picture files (one picture, or a
// container of several). Built with clang's libFuzzer by scripts/test, and
// with the normal compiler as a test that replays the corpus kept beside it.
#include "../../lib/service/WEventPictureDownloadParser.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A block of exactly the file's size, so that any read past it is caught.
    std::vector<char> file(data, data + size);
    std::vector<win::ImageDataInfo> pictures = parseEventPictures(file.empty() ? nullptr : file.data(), file.size());

    size_t bytes = 0;
    for (const win::ImageDataInfo& picture : pictures) {
        if (!picture.data || picture.size < 0)
            std::abort();
        bytes += static_cast<size_t>(picture.size);
        // Every picture is a copy of bytes of the file.
        bool found = false;
        for (size_t at = 0; !found && at + static_cast<size_t>(picture.size) <= size; ++at)
            found = std::memcmp(file.data() + at, picture.data, static_cast<size_t>(picture.size)) == 0;
        if (!found)
            std::abort();
        std::free(picture.data);
    }
    if (bytes > size)
        std::abort();
    return 0;
}
