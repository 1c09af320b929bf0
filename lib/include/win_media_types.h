#ifndef KORVANE_WIN_MEDIA_TYPES_H
#define KORVANE_WIN_MEDIA_TYPES_H

#include <cstdint>
#include <memory>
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

// One decoded I420 picture and the moment it shows, as a player hands it out
// inside a VideoPictureRef.
struct VideoPicture
{
    const unsigned char* Y = nullptr; // stride = width
    const unsigned char* U = nullptr; // stride = width / 2
    const unsigned char* V = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    int64_t time = 0;          // seconds, as VideoPlayFrame::time
    uint32_t milliseconds = 0; // as VideoPlayFrame::milliseconds
};

// A hold on one picture of a player. The planes stay exactly as they are
// while any copy of the hold lives: the player never writes into a set of
// planes that is held. Copies may be made, passed on and dropped on any
// thread, without a lock. When the last copy goes, the set returns to its
// player's pool, or is freed if the player no longer keeps it (the size
// changed, the player stopped or was deleted).
//
// A player keeps a few sets (WPlayer::kPlaneSets); while all of them are
// held it drops each new picture and counts it (WPlayer::droppedPictures).
// Hold a picture only while it is shown or about to be.
using VideoPictureRef = std::shared_ptr<const VideoPicture>;

// What the player reports for one picture (WPlayer::videoData). The player
// reuses one record for every picture; the record is valid only during the
// call.
//
// Decoded pictures come in `picture`: keep a copy of it to keep the planes.
// Pass-through JPEG pictures come in `data` instead (`picture` is null);
// `data` belongs to the player and is valid only during the call.
struct VideoPlayFrame
{
    stru_ZJ_VIDEO_DESCRIBE videoDescribe {}; // words 2, 3, 4: width, height, encoding
    void* decoder = nullptr;
    uint32_t frameInfo = 0; // (camera << 8) | code stream
    uint32_t width = 0;
    uint32_t height = 0;
    int64_t time = 0;          // seconds: stream timestamp / 1000 + the player's day start
    uint32_t milliseconds = 0; // stream timestamp % 1000
    int frameType = 0;         // 1 key frame
    uint32_t humanRegion = 0;  // bytes x, y, width, height (percent); 0 none
    VideoPictureRef picture;   // null for pass-through pictures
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
