// What every stream's video description claims, when a test says so.

#include "VideoDescribeOverride.h"

#include "simcloud_control.h"

#include <mutex>

namespace {

// Keeps one process-wide setting that the control call replaces and each later apply copies out,
// with one mutex over flag and values so no description mixes two settings.
std::mutex overrideMutex;
bool overridden = false;
unsigned int overrideEncoding = 0;
unsigned int overrideWidth = 0;
unsigned int overrideHeight = 0;

} // namespace

namespace simcloud {

void applyVideoDescribeOverride(stru_ZJ_VIDEO_DESCRIBE& describe)
{
    std::lock_guard<std::mutex> lock(overrideMutex);
    if (!overridden) {
        return;
    }
    describe.uiEncType = overrideEncoding;
    describe.uiWidth = overrideWidth;
    describe.uiHeight = overrideHeight;
}

} // namespace simcloud

void simcloud_media_set_video_describe(unsigned int encoding, unsigned int width, unsigned int height)
{
    std::lock_guard<std::mutex> lock(overrideMutex);
    // Three zeros switch the override off; otherwise all three values apply, so (0, 640, 360) also
    // writes encoding 0.
    overridden = encoding != 0 || width != 0 || height != 0;
    overrideEncoding = encoding;
    overrideWidth = width;
    overrideHeight = height;
}
