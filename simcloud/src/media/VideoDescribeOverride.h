#ifndef SIMCLOUD_MEDIA_VIDEODESCRIBEOVERRIDE_H
#define SIMCLOUD_MEDIA_VIDEODESCRIBEOVERRIDE_H

#include "client_sdk.h"

namespace simcloud {

// Puts the encoding, width and height a test asked for into a stream's video
// description; leaves it as it is when none was asked for. Any thread.
void applyVideoDescribeOverride(stru_ZJ_VIDEO_DESCRIBE& describe);

} // namespace simcloud

#endif // SIMCLOUD_MEDIA_VIDEODESCRIBEOVERRIDE_H
