#ifndef KORVANE_WIN_DEVICE_LOG_H
#define KORVANE_WIN_DEVICE_LOG_H

#include <string>

#include "WCallbackInterface.h"

// Asks a device to collect and upload its log file. True means the SDK
// accepted the request; its result code then comes once on an SDK thread (or
// -1001 on a time-out thread). False means refused: the descriptor is
// answered only by its time-out.
bool win_downloadDeviceLogFile(const std::string& deviceId, const std::string& text,
                               const WCallbackInterface<int>& callback);

#endif
