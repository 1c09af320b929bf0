#ifndef KORVANE_WIN_SDK_TYPES_H
#define KORVANE_WIN_SDK_TYPES_H

// The SDK's own records and values that the library's interface passes
// through unchanged: the stru_ZJ_* records, the enum_ZJ_* values and their
// EN_ZJ_* names (a device's status, an audio format, an infrared mode, a
// verification code's purpose). Code above the library includes this header,
// never the SDK's: it sees the SDK only as the library hands it on.

#include "client_sdk.h"

#endif
