#ifndef KORVANE_WEVENTPICTUREDOWNLOADPARSER_H
#define KORVANE_WEVENTPICTUREDOWNLOADPARSER_H

#include <cstddef>
#include <vector>

#include "WEventPictureDownload.h"

// Splits an event picture file into its pictures; self-contained, so that
// the fuzzer builds it alone.
//
// A file whose first byte is not 0 is one picture. Otherwise it is a picture
// container (numbers big-endian): byte 1 the entry header length k in 4-byte
// words (signed), bytes 2-3 the count, then per entry a header of k words
// whose first is the picture length, followed by the picture's bytes.
//
// Nothing outside [data, data + size) is read. Pictures that lie wholly in
// the file are kept; reading stops at the first entry that does not fit
// (a k below 1, a header or picture past the end), and a container shorter
// than its 4-byte head gives none. Each picture is a malloc block the caller
// frees.
std::vector<win::ImageDataInfo> parseEventPictures(const char* data, size_t size);

#endif
