#ifndef KORVANE_WIN_USER_H
#define KORVANE_WIN_USER_H

#include <functional>
#include <string>

#include "WCallbackInterface.h"
#include "WCallbackRecords.h"
#include "client_sdk.h"
#include "win_types.h"

// Library lifecycle, settings, account and the log sink.
//
// Synchronous functions return true when the SDK accepted the call.
// Functions that take a WCallbackInterface are asynchronous: true means the
// SDK accepted the request, and the answer then reaches the descriptor's
// function exactly once, on an SDK thread (or a time-out thread with code
// -1001). False means the SDK refused it; the descriptor stays registered and
// is answered only by its time-out (never, without one).
//
// Account form: an account containing "@" is an e-mail address; any other is
// a mobile number, sent as "86-<number>" unless it already holds a "-".

// Lifecycle and settings ------------------------------------------------------

// Prints "Initializing sdk version number: 3.2.1" to standard output, then
// hands the SDK its configuration and cache folders.
bool win_init(const std::string& configPath, const std::string& cachePath);
bool win_setAppVersion(const std::string& version);
bool win_setNetStatus(enum_ZJ_NETWORK_TYPE type);
// An alternative signalling server (test servers only).
bool win_setLocalSignAddr(const std::string& address);
bool win_setLocalProduceUsrToken(const std::string& token);
bool win_start();
bool win_stop();
bool win_destroy();

// Hands the SDK the cloud company and application ids. Only when the SDK
// accepts them does the library keep them (for device look-up by code);
// otherwise the earlier ids stay.
bool win_setAuthInfo(const std::string& companyId, const std::string& appId);

// Sets the local language (1 simplified Chinese, 2 English, 3 traditional
// Chinese) for the library's converters and the SDK. The library keeps it even
// when the SDK refuses it; true when the SDK accepted it.
bool win_setLocalLanguage(enum_ZJ_DEVICE_LANGURAGE language);

// The one server-status monitor (4 = logged in; value 2008 = logged in
// elsewhere), replacing any earlier one. Called on an SDK thread for every
// push. False for a descriptor without a function.
bool win_registerSeverStatusMonitor(const WCallbackInterface<WSeverStateCallback>& callback);

// Installs the host's log sink, replacing (and destroying) the previous one;
// an empty function removes it. The sink is called on the thread that logs,
// possibly several at once, and never under a lock of the library.
void win_registerLogMonitor(std::function<void(int, const std::string&)> monitor);

// "3.2.1".
std::string win_getVersion();

// Account -------------------------------------------------------------------

// type 0 registration, 1 password reset.
bool win_requestVerifyCode(const std::string& account, enum_ZJ_VERIFYCODE_TYPE type,
                           const WCallbackInterface<int>& callback);
bool win_getVerifyCodeByMobile(const std::string& mobile, enum_ZJ_VERIFYCODE_TYPE type,
                               enum_ZJ_VERIFYCODE_PLATTYPE platform, WCallbackInterface<int> callback);
bool win_getVerifyCodeByEmail(const std::string& email, enum_ZJ_VERIFYCODE_TYPE type, WCallbackInterface<int> callback);

bool win_registerAccount(const std::string& account, const std::string& password, const std::string& code,
                         enum_ZJ_VERIFYCODE_PLATTYPE platform, const WCallbackInterface<int>& callback);
// Platform 3 for an e-mail account, 255 for a mobile one.
bool win_registerAccount(const std::string& account, const std::string& password, const std::string& code,
                         const WCallbackInterface<int>& callback);
bool win_registerByMobile(const std::string& mobile, const std::string& password, const std::string& code,
                          enum_ZJ_VERIFYCODE_PLATTYPE platform, WCallbackInterface<int> callback);
bool win_registerByEmail(const std::string& email, const std::string& password, const std::string& code,
                         enum_ZJ_VERIFYCODE_PLATTYPE platform, WCallbackInterface<int> callback);

// The answer carries only the code; a successful login is then reported by
// the server-status monitor with status 4.
bool win_loginAccount(const std::string& account, const std::string& password, const WCallbackInterface<int>& callback);
bool win_loginByMobile(const std::string& mobile, const std::string& password, const WCallbackInterface<int>& callback);
bool win_loginByEmail(const std::string& email, const std::string& password, const WCallbackInterface<int>& callback);
bool win_loginByThirdParty(enum_ZJ_ACCOUNT_TYPE type, const std::string& text1, const std::string& text2,
                           const WCallbackInterface<int>& callback);
// Synchronous hand-over of a QR-code login (access token, user id); the
// logged-in state then arrives through the server-status monitor.
bool win_setUserLoginInfByQrcode(const std::string& accessToken, const std::string& userId);

bool win_resetPassword(const std::string& account, const std::string& password, const std::string& code,
                       const WCallbackInterface<int>& callback);
bool win_resetPasswordByMobile(const std::string& mobile, const std::string& password, const std::string& code,
                               enum_ZJ_VERIFYCODE_PLATTYPE platform, const WCallbackInterface<int>& callback);
bool win_resetPasswordByEmail(const std::string& email, const std::string& password, const std::string& code,
                              const WCallbackInterface<int>& callback);
// The mobile number is sent as given (no prefix).
bool win_bindMobile(const std::string& mobile, const std::string& text, enum_ZJ_VERIFYCODE_PLATTYPE platform,
                    const WCallbackInterface<int>& callback);
bool win_bindEmail(const std::string& email, const std::string& text, const WCallbackInterface<int>& callback);

bool win_logout();
// True while the SDK holds a user token.
bool win_isLogin();
// Copies; empty when nobody is logged in.
std::string win_getUserToken();
std::string win_getUserId();
// All fields zero or empty when nobody is logged in.
win::UserInfo win_getOwnerAccountInfo();
win::UserVcardInfo win_getOwnerVCardInfo();
// Texts longer than their SDK field are cut (31 bytes for texts 1-4, 255 for
// texts 5-10).
bool win_setOwnerVCardInfo(const win::UserVcardInfo& card);

// Another user's card, by user id.
bool win_getUserInfo(const std::string& userId, const WCallbackInterface<win::UserVcardInfo>& callback);
// A user id by account; the answer's data is the user id.
bool win_getUserIdByMobile(const std::string& mobile, const WCallbackInterface<std::string>& callback);
bool win_getUserIdByEmail(const std::string& email, const WCallbackInterface<std::string>& callback);
bool win_getUserIdByAccount(const std::string& account, const WCallbackInterface<std::string>& callback);
// Another user's card, by account: first the user id, then the card. The
// descriptor's time-out and owner govern both steps. A failed first step
// (an error, or no such user) is answered once with code 1 and an empty card,
// a first step that times out once with -1001.
bool win_getUserInfoByAccount(const std::string& account, const WCallbackInterface<win::UserVcardInfo>& callback);

bool win_getDeviceChargePackage(const std::string& deviceId, int number, enum_ZJ_DEVICE_LANGURAGE language,
                                const WCallbackInterface<WDevicePackagesInfoCallback>& callback);
bool win_getSMSPackage(const WCallbackInterface<WUserPackagesInfoCallback>& callback);
bool win_get4GPackage(const std::string& deviceId, const WCallbackInterface<WUserPackagesInfoCallback>& callback);

#endif
