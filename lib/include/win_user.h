#ifndef KORVANE_WIN_USER_H
#define KORVANE_WIN_USER_H

#include <string>

#include "client_sdk.h"

// Library lifecycle, settings and account. Every function is synchronous
// unless it takes a WCallbackInterface; true means the SDK accepted the call.

// Hands the SDK the cloud company and application ids. Only when the SDK
// accepts them does the library keep them (for device look-up by code);
// otherwise the earlier ids stay.
bool win_setAuthInfo(const std::string& companyId, const std::string& appId);

// Sets the local language (1 simplified Chinese, 2 English, 3 traditional
// Chinese) for the library's converters and the SDK. The library keeps it even
// when the SDK refuses it; true when the SDK accepted it.
bool win_setLocalLanguage(enum_ZJ_DEVICE_LANGURAGE language);

#endif
