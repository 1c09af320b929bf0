#ifndef KORVANE_WIN_GROUP_H
#define KORVANE_WIN_GROUP_H

#include "WCallbackInterface.h"

// The one group-update monitor: called (data 0, code 0) on an SDK thread
// whenever the account's groups or devices changed, replacing any earlier
// monitor. False for a descriptor without a function.
bool win_registerGroupUpdateMonitor(const WCallbackInterface<int>& callback);

#endif
