#ifndef KORVANE_WIN_MEDIA_TYPES_H
#define KORVANE_WIN_MEDIA_TYPES_H

#include <cstdint>
#include <string>

#include "client_sdk.h"

namespace win {

enum PlayStreamType : int {
    PlayStreamLive = 0,
    PlayStreamTfCard = 1,
    PlayStreamCloud = 2,
};

enum CodeStreamType : int {
    CodeStreamMain = 0,
    CodeStreamSub = 1,
};

// The player's state, and the value handed to WPlayer::playStateChange.
enum PlayStatus : int {
    PlayIdle = 0,
    PlayOpening = 1,
    PlayPlaying = 2,
    PlayPaused = 3,
    PlayFirstPicture = 4, // reported instead of 2 for the first picture
    PlayStopped = 5,
    PlayStreamLost = 6,
    PlayWaitingData = 7, // every 30th empty poll in a row
    PlaySwitching = 8,
    PlaySeeking = 9,
    PlayNoData = 10,
    PlayRecordEnded = 11,
};

// Which stream a render or player opens.
struct PlayStreamInfo
{
    std::string deviceId;
    bool mute = false;
    CodeStreamType codeStream = CodeStreamMain;
    int camera = 0;
};

// One decoded picture. The player reuses one record for every picture.
//
// Ownership of the planes: the player allocates Y, U and V with new[] and
// reuses them while the picture size stays the same; when the size changes
// or the decoder is reset it forgets them (never frees them). The receiver
// frees an earlier set with delete[] when a picture arrives with a different
// Y pointer, and the last set when it is done. `data` (pass-through JPEG)
// belongs to the player and is valid only during videoData.
struct VideoPlayFrame
{
    stru_ZJ_VIDEO_DESCRIBE videoDescribe {}; // words 2, 3, 4: width, height, encoding
    void* decoder = nullptr;
    uint32_t frameInfo = 0; // (camera << 8) | code stream
    uint32_t width = 0;
    uint32_t height = 0;
    int64_t time = 0;           // seconds: stream timestamp / 1000 + the player's day start
    uint32_t milliseconds = 0;  // stream timestamp % 1000
    int frameType = 0;          // 1 key frame
    uint32_t humanRegion = 0;   // bytes x, y, width, height (percent); 0 none
    unsigned char* Y = nullptr; // stride = width
    unsigned char* U = nullptr; // stride = width / 2
    unsigned char* V = nullptr;
    int dataLength = 0;
    unsigned char* data = nullptr;
    // Bytes allocated behind `data`; the player's own bookkeeping.
    int dataCapacity = 0;
};

// One piece of 16-bit PCM sound. `data` is the player's buffer, valid only
// during audioData.
struct AudioPlayFrame
{
    stru_ZJ_AUDIO_PARAM audioDescribe {}; // encoding, sample rate, channels, sample bits
    void* decoder = nullptr;
    uint32_t frameInfo = 0;
    int64_t time = 0;
    uint32_t milliseconds = 0;
    uint32_t dataLength = 0;
    unsigned char* data = nullptr;
};

} // namespace win

#endif
