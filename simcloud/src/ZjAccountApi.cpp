// Lifecycle and account requests.

#include "client_sdk.h"

#include "ApiHelpers.h"
#include "CApiGuard.h"
#include "DeviceManagement.h"
#include "CallbackRegistry.h"
#include "DeviceRequest.h"
#include "Dispatcher.h"
#include "Push.h"
#include "Request.h"
#include "RequestLog.h"
#include "SdkLog.h"
#include "SdkResult.h"
#include "Settings.h"
#include "World.h"
#include "media/DownloadJobs.h"
#include "media/MediaStream.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>
#include <vector>
#include <string>

using simcloud::Account;
using simcloud::guarded;
using simcloud::num;
using simcloud::pointerText;
using simcloud::Push;
using simcloud::Request;
using simcloud::RequestLog;
using simcloud::Session;
using simcloud::World;
using simcloud::WorldData;

namespace {

// When this is true, requestCode, registerAccount, resetPassword and login return kSdkOk before
// they touch the world or post an answer, so the caller sees an accepted request that is never
// answered.
bool lost(const Request& request)
{
    return simcloud::DeviceRequest::lost(request);
}

// The delay after which this request's answer is due. Logins build on it so that the status pushes
// come after the answer and not before it.
int answerDue(const Request& request)
{
    return simcloud::DeviceRequest::answerDue(request);
}

// Lowers byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative values, which a plain char can hold for non-ASCII bytes.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// An empty text is not a number here: all_of alone would return true for it, and "-13800000001"
// would then pass as having a country code.
bool isDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "86-13800000001": a country code of 1-4 digits, a dash, 5-15 digits.
bool mobileFormatOk(const std::string& mobile)
{
    // Splits at the first dash, so a second one ends up in the number part and fails isDigits:
    // "86-138-00001" is refused, and so is "86-1234", whose number has only four digits.
    const std::size_t dash = mobile.find('-');
    if (dash == std::string::npos) {
        return false;
    }
    const std::string country = mobile.substr(0, dash);
    const std::string number = mobile.substr(dash + 1);
    return isDigits(country) && country.size() <= 4 && isDigits(number) && number.size() >= 5 && number.size() <= 15;
}

bool emailFormatOk(const std::string& email)
{
    const std::size_t at = email.find('@');
    // The order of the tests matters: email.back() is undefined on an empty string, and the npos
    // test at the front stops the chain before it gets there.
    return at != std::string::npos && at > 0 && email.find('.', at) != std::string::npos
           && email.find('@', at + 1) == std::string::npos && email.back() != '.'
           && email.find(' ') == std::string::npos;
}

// The account a mobile number names: exactly, or by its number alone when
// it comes without a country prefix.
Account* findByMobile(WorldData& w, const std::string& mobile)
{
    for (Account& a : w.accounts) {
        // Accounts registered by email have no mobile. Without this skip an empty search text
        // would match the first of them.
        if (a.mobile.empty()) {
            continue;
        }
        if (a.mobile == mobile) {
            return &a;
        }
        const std::size_t dash = a.mobile.find('-');
        // Only a search text without a dash is compared with the bare number, so "13800000001"
        // finds "86-13800000001" but "1-13800000001" does not. If two countries share a number,
        // the account earlier in the list wins.
        if (mobile.find('-') == std::string::npos && dash != std::string::npos && a.mobile.substr(dash + 1) == mobile) {
            return &a;
        }
    }
    return nullptr;
}

// Compares without regard to case and skips accounts that have no email, so an empty search text
// finds nothing. The pointer goes into w.accounts: use it only under the world's lock and not
// after an account has been added.
Account* findByEmail(WorldData& w, const std::string& email)
{
    const std::string wanted = lower(email);
    for (Account& a : w.accounts) {
        if (!a.email.empty() && lower(a.email) == wanted) {
            return &a;
        }
    }
    return nullptr;
}

// Returns null when no account matches. The pointer refers to the stored account, so writing
// through it changes the world; follow such a write with accountChangedLocked, as resetPassword
// and bindContact do.
Account* findAccount(WorldData& w, const std::string& account, bool byEmail)
{
    return byEmail ? findByEmail(w, account) : findByMobile(w, account);
}

std::string codeKey(const std::string& account, bool byEmail)
{
    return byEmail ? "e:" + lower(account) : "m:" + account;
}

// A new session: the common answer 0, then server status 4, then the status of every
// device the account sees (so that none stays "never reported").
void announceLogin(int firstDelayMs, const std::vector<std::pair<std::string, int>>& statuses)
{
    // Posted without delay, so the session's records are requested ahead of the pushes below,
    // which wait at least firstDelayMs.
    simcloud::Dispatcher::instance().post(0, [] { World::instance().prepareSessionRecords(); });
    Push::serverStatus(EN_ZJ_SERVER_STATUS_LOGGED_IN, 0, firstDelayMs);
    for (const auto& s : statuses) {
        // The device statuses are pushed 15 later than the logged-in status: with firstDelayMs at
        // 100 the server status is due at 100 and the devices at 115.
        Push::currentDeviceStatus(s.first, firstDelayMs + 15);
    }
}

// Works in two stages, as do the other helpers that take a request id. A refusal or a bad argument
// is the return value at once; whatever depends on the world's accounts comes later through
// Push::common, while the call itself returns kSdkOk.
int requestCode(const Request& request, unsigned reqId, const std::string& account, bool byEmail, int type)
{
    if (request.refusal() != 0) {
        return request.refusal();
    }
    // Only the registration and password reset types are served; any other is turned down before
    // the world is locked.
    if (type != EN_ZJ_VERIFYCODE_TYPE_REGIST && type != EN_ZJ_VERIFYCODE_TYPE_RESETPWD) {
        return simcloud::kSdkInvalidArgument;
    }
    if (lost(request)) {
        return simcloud::kSdkOk;
    }
    const int result = World::instance().locked([&](WorldData& w, Session&) -> int {
        // The format is checked before the lookup, so a mobile must carry its country prefix here:
        // "13800000001" is answered with kSdkAccountFormat even though findByMobile could match
        // it.
        if (!(byEmail ? emailFormatOk(account) : mobileFormatOk(account))) {
            return simcloud::kSdkAccountFormat;
        }
        // The two types need opposite things: registration an account that does not exist yet, a
        // reset one that does. No code becomes pending when this fails.
        const bool exists = findAccount(w, account, byEmail) != nullptr;
        if (type == EN_ZJ_VERIFYCODE_TYPE_REGIST && exists) {
            return simcloud::kSdkAccountRegistered;
        }
        if (type == EN_ZJ_VERIFYCODE_TYPE_RESETPWD && !exists) {
            return simcloud::kSdkNoSuchAccount;
        }
        // The type is part of the key, so a code requested for registration cannot be spent on a
        // password reset, nor the other way round.
        w.pendingCodes.insert({type, codeKey(account, byEmail)});
        // The code is the world's verifyCode, the same for every account; a request only makes it
        // usable for this one. The log line gives the value to type in.
        simcloud::SdkLog::instance().write("requestCode", __LINE__, "simcloud", 3,
                                           std::string("verification code for ") + account + " ("
                                               + (type == 0 ? "registration" : "password reset")
                                               + "): " + w.verifyCode);
        return simcloud::kSdkOk;
    });
    Push::common(request, reqId, result);
    return simcloud::kSdkOk;
}

// Checks and uses up a code: kSdkOk or kSdkWrongCode.
int takeCode(WorldData& w, const std::string& account, bool byEmail, int type, const std::string& code)
{
    auto& pending = w.pendingCodes;
    const auto key = std::make_pair(type, codeKey(account, byEmail));
    // Two things must hold: the text equals the world's code, and a code of this type was
    // requested for this account. On failure the pending entry stays, so the user can try again
    // without requesting a new code.
    if (code != w.verifyCode || pending.count(key) == 0) {
        return simcloud::kSdkWrongCode;
    }
    // Each request is good for one use; a second registration or reset needs another requestCode
    // first.
    pending.erase(key);
    return simcloud::kSdkOk;
}

// Needs a requestCode of the registration type for the same account beforehand. Success does not
// log the user in; that takes a separate login call.
int registerAccount(const Request& request, unsigned reqId, const char* account, const char* password, const char* code,
                    bool byEmail)
{
    if (request.refusal() != 0) {
        return request.refusal();
    }
    // An empty password is an argument error, returned at once. An empty account gets through and
    // is answered with kSdkAccountFormat below.
    if (account == nullptr || password == nullptr || code == nullptr || *password == '\0') {
        return simcloud::kSdkInvalidArgument;
    }
    if (lost(request)) {
        return simcloud::kSdkOk;
    }
    const int result = World::instance().locked([&](WorldData& w, Session&) -> int {
        if (!(byEmail ? emailFormatOk(account) : mobileFormatOk(account))) {
            return simcloud::kSdkAccountFormat;
        }
        // Tested before takeCode, so a registration refused for its format or for a taken account
        // does not use up the code.
        if (findAccount(w, account, byEmail) != nullptr) {
            return simcloud::kSdkAccountRegistered;
        }
        const int checked = takeCode(w, account, byEmail, EN_ZJ_VERIFYCODE_TYPE_REGIST, code);
        if (checked != simcloud::kSdkOk) {
            return checked;
        }
        Account a;
        // Starts at a number derived from the account count and steps past ids already in use.
        // With 3 accounts the first try is "u10000004"; if that is taken, "u10000005" follows,
        // until one is free.
        for (unsigned n = 10000001 + static_cast<unsigned>(w.accounts.size());; ++n) {
            a.userId = "u" + std::to_string(n);
            if (w.accountById(a.userId) == nullptr) {
                break;
            }
        }
        (byEmail ? a.email : a.mobile) = account;
        a.password = password;
        a.region = "CN";
        a.vcard.texts[8] = account;
        a.registered = true;
        // Growing the vector may move the accounts, so pointers or references taken from
        // w.accounts earlier are no longer valid after this line.
        w.accounts.push_back(a);
        // Reports the stored account and not the local copy, so what is noted as changed is the
        // element that stays in the world.
        World::instance().accountChangedLocked(w.accounts.back());
        return simcloud::kSdkOk;
    });
    Push::common(request, reqId, result);
    return simcloud::kSdkOk;
}

// Needs a pending code of the reset type. Neither a current login nor the old password is asked
// for, and a running session is left as it is.
int resetPassword(const Request& request, unsigned reqId, const char* account, const char* password, const char* code,
                  bool byEmail)
{
    if (request.refusal() != 0) {
        return request.refusal();
    }
    if (account == nullptr || password == nullptr || code == nullptr || *password == '\0') {
        return simcloud::kSdkInvalidArgument;
    }
    if (lost(request)) {
        return simcloud::kSdkOk;
    }
    const int result = World::instance().locked([&](WorldData& w, Session&) -> int {
        // The account is looked up before the code is taken, so an unknown account leaves the
        // pending codes alone.
        Account* a = findAccount(w, account, byEmail);
        if (a == nullptr) {
            return simcloud::kSdkNoSuchAccount;
        }
        const int checked = takeCode(w, account, byEmail, EN_ZJ_VERIFYCODE_TYPE_RESETPWD, code);
        if (checked != simcloud::kSdkOk) {
            return checked;
        }
        a->password = password;
        World::instance().accountChangedLocked(*a);
        return simcloud::kSdkOk;
    });
    Push::common(request, reqId, result);
    return simcloud::kSdkOk;
}

// Checks the password and starts the session under one lock, then queues the answer and, on
// success only, the announcements that follow it.
int login(const Request& request, unsigned reqId, const char* account, const char* password, bool byEmail)
{
    if (request.refusal() != 0) {
        return request.refusal();
    }
    // Unlike registration, an empty password is let through; it is compared like any other and
    // normally ends as kSdkWrongPassword.
    if (account == nullptr || password == nullptr) {
        return simcloud::kSdkInvalidArgument;
    }
    if (lost(request)) {
        return simcloud::kSdkOk;
    }
    // Filled under the lock and used after it, so the pushes are queued from a copy without
    // holding the world.
    std::vector<std::pair<std::string, int>> statuses;
    const int result = World::instance().locked([&](WorldData& w, Session&) -> int {
        const Account* a = findAccount(w, account, byEmail);
        if (a == nullptr) {
            return simcloud::kSdkNoSuchAccount;
        }
        if (a->password != password) {
            return simcloud::kSdkWrongPassword;
        }
        // The session must begin before the statuses are read: visibleStatusesLocked takes no
        // account, so it depends on whose session is open.
        World::instance().beginSessionLocked(a->userId);
        statuses = World::instance().visibleStatusesLocked();
        return simcloud::kSdkOk;
    });
    Push::common(request, reqId, result);
    if (result == simcloud::kSdkOk) {
        // kFollowMs is added to the time the answer is due, so the app gets the answer to its
        // login before the logged-in status and the device statuses.
        announceLogin(answerDue(request) + Push::kFollowMs, statuses);
    }
    return simcloud::kSdkOk;
}

// Sets the email or mobile of the logged-in account, replacing any earlier one. A missing login is
// the return value; a bad format or a contact held by someone else comes in the answer.
int bindContact(const Request& request, unsigned reqId, const char* contact, bool byEmail)
{
    if (request.refusal() != 0) {
        return request.refusal();
    }
    if (contact == nullptr || *contact == '\0') {
        return simcloud::kSdkInvalidArgument;
    }
    // The mobile comes without its country prefix here.
    const std::string given = contact;
    // "13800000001" becomes "86-13800000001", while a number that already has a dash is kept. The
    // stored form thus has a prefix, which mobileFormatOk requires.
    const std::string value = byEmail || given.find('-') != std::string::npos ? given : "86-" + given;
    int result = simcloud::kSdkOk;
    // The lambda returns only whether there is a session; the outcome for the answer goes to
    // result, which it captures by reference.
    const bool accepted = World::instance().locked([&](WorldData& w, Session& s) -> bool {
        if (!s.loggedIn) {
            return false;
        }
        // Tested after the login check, so a caller without a session still gets kSdkNotLoggedIn.
        // A lost request leaves the account unchanged.
        if (lost(request)) {
            return true;
        }
        Account* self = w.accountById(s.userId);
        Account* other = findAccount(w, value, byEmail);
        if (!(byEmail ? emailFormatOk(value) : mobileFormatOk(value))) {
            // The format error takes precedence over the taken contact, although the lookup has
            // already run by then.
            result = simcloud::kSdkAccountFormat;
        } else if (other != nullptr && other != self) {
            // Only another account's contact is a conflict. Binding the contact one already has is
            // accepted and stores it again.
            result = simcloud::kSdkAccountBound;
        } else if (self != nullptr) {
            (byEmail ? self->email : self->mobile) = value;
            World::instance().accountChangedLocked(*self);
        }
        return true;
    });
    if (!accepted) {
        return simcloud::kSdkNotLoggedIn;
    }
    Push::common(request, reqId, result);
    return simcloud::kSdkOk;
}

// Finds the user id behind a mobile or email for a logged-in caller. It changes nothing in the
// world, and an unknown account is reported in the callback, not by the return value.
int lookUpUser(const Request& request, unsigned reqId, const char* account, bool byEmail)
{
    if (request.refusal() != 0) {
        return request.refusal();
    }
    if (account == nullptr) {
        return simcloud::kSdkInvalidArgument;
    }
    std::string userId;
    const bool accepted = World::instance().locked([&](WorldData& w, Session& s) -> bool {
        if (!s.loggedIn) {
            return false;
        }
        // When nothing matches, userId stays empty, and the callback below turns that into
        // kSdkNoSuchAccount.
        if (const Account* a = findAccount(w, account, byEmail)) {
            userId = a->userId;
        }
        return true;
    });
    if (!accepted) {
        return simcloud::kSdkNotLoggedIn;
    }
    // The answer runs after this function has returned, so it captures the id by value; a
    // reference would point at a local that is gone.
    request.answer(Push::kAnswerMs, [reqId, userId] {
        // The callback is looked up when the answer runs, not when the request is made, so one
        // registered in between is used. With none registered the answer is dropped.
        if (auto fn = simcloud::CallbackRegistry::instance().snapshot().userAccountInfoRsp) {
            // The captured id is const inside the lambda, while the callback takes a writable
            // pointer, hence the copy. It is valid only during the call; for an unknown account it
            // points at an empty text, not at null.
            std::string text = userId;
            fn(reqId, reinterpret_cast<unsigned char*>(&text[0]),
               userId.empty() ? simcloud::kSdkNoSuchAccount : simcloud::kSdkOk);
        }
    });
    return simcloud::kSdkOk;
}

} // namespace

extern "C" {

// The version is only handed to the request's log arguments; no setting is made from it. Null is
// the one value turned down.
int ZJ_SetAppVersion(const char* pcVersion)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetAppVersion", {RequestLog::text(pcVersion)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        return pcVersion == nullptr ? simcloud::kSdkInvalidArgument : simcloud::kSdkOk;
    });
}

// Only the step from offline to online pushes a status. Going offline, or changing from one kind
// of network to another, just updates the setting.
int ZJ_SetNetStatus(enum_ZJ_NETWORK_TYPE enNetType)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetNetStatus", {num(enNetType)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        // Must be read before setOnline below, or the step from offline to online could not be
        // told apart from a repeated report.
        const bool wasOnline = simcloud::Settings::instance().online();
        const bool online = enNetType != EN_ZJ_NETWORK_TYPE_NONE;
        simcloud::Settings::instance().setOnline(online);
        if (online && !wasOnline) {
            // Back on the cloud: the session (if any) is announced again.
            const bool loggedIn = World::instance().locked([](WorldData&, Session& s) { return s.loggedIn; });
            Push::connectionStatus(loggedIn ? EN_ZJ_SERVER_STATUS_LOGGED_IN : EN_ZJ_SERVER_STATUS_CONNECTED, 0,
                                   Push::kAnswerMs);
        }
        return simcloud::kSdkOk;
    });
}

// Accepts any host but null; the address is passed to the request log and steers nothing here.
int ZJ_SetLocalSignAddr(const char* pcHost)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetLocalSignAddr", {RequestLog::text(pcHost)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        return pcHost == nullptr ? simcloud::kSdkInvalidArgument : simcloud::kSdkOk;
    });
}

// Takes any text but null and stores none of it; ZJ_GetUserToken gets its result from the world
// instead.
int ZJ_SetLocalProduceUsrToken(const char* pcToken)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetLocalProduceUsrToken", {RequestLog::text(pcToken)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        return pcToken == nullptr ? simcloud::kSdkInvalidArgument : simcloud::kSdkOk;
    });
}

// Clears the stopped flag that ZJ_Stop sets, so callbacks are reached again. It loads no world and
// touches no session.
int ZJ_Start(void)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_Start", {});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        simcloud::Settings::instance().setStopped(false);
        return simcloud::kSdkOk;
    });
}

// Only sets a flag: the session, streams and dispatcher stay as they are, so ZJ_Start can undo it.
// ZJ_Destroy is the call that shuts them down.
int ZJ_Stop(void)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_Stop", {});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        // Queued answers and pushes still run, but reach no callback.
        simcloud::Settings::instance().setStopped(true);
        return simcloud::kSdkOk;
    });
}

int ZJ_Destroy(void)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_Destroy", {});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        // Streams and deliveries first: none may run on records about to be
        // released.
        simcloud::StreamRegistry::instance().stopAll();
        simcloud::DownloadJobs::instance().stopAll();
        simcloud::LiveEvents::instance().stop();
        // The dispatcher can hold work that uses the world, such as the prepareSessionRecords call
        // queued by announceLogin, so it has to stop before the world is destroyed.
        simcloud::Dispatcher::instance().stop();
        World::instance().destroy();
        return simcloud::kSdkOk;
    });
}

// The type decides what the code can be used for; enPlatType is only logged.
int ZJ_GetVerifyCodeByMobile(unsigned int uiReqId, const char* pcMobile, enum_ZJ_VERIFYCODE_TYPE enType,
                             enum_ZJ_VERIFYCODE_PLATTYPE enPlatType)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetVerifyCodeByMobile",
                              {num(uiReqId), RequestLog::text(pcMobile), num(enType), num(enPlatType)});
        // A refusal wins over the null argument: when the request is refused, the call goes on to
        // requestCode, which returns the refusal.
        if (pcMobile == nullptr && request.refusal() == 0) {
            return simcloud::kSdkInvalidArgument;
        }
        // requestCode takes a std::string, which must not be built from null. The empty text
        // stands in only for a refused request, where it is never looked at.
        return requestCode(request, uiReqId, pcMobile != nullptr ? pcMobile : "", false, enType);
    });
}

// Handles null as the mobile variant does, so a refusal is again reported ahead of the argument
// error.
int ZJ_GetVerifyCodeByEmail(unsigned int uiReqId, const char* pcEmail, enum_ZJ_VERIFYCODE_TYPE enType)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetVerifyCodeByEmail", {num(uiReqId), RequestLog::text(pcEmail), num(enType)});
        if (pcEmail == nullptr && request.refusal() == 0) {
            return simcloud::kSdkInvalidArgument;
        }
        return requestCode(request, uiReqId, pcEmail != nullptr ? pcEmail : "", true, enType);
    });
}

// The mobile needs its country prefix and the same spelling that was used to request the code.
int ZJ_RegistByMobile(unsigned int uiReqId, const char* pcMobile, const char* pcPassword, const char* pcCode,
                      enum_ZJ_VERIFYCODE_PLATTYPE enPlatType)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_RegistByMobile",
                              {num(uiReqId), RequestLog::text(pcMobile), RequestLog::text(pcPassword),
                               RequestLog::text(pcCode), num(enPlatType)});
        return registerAccount(request, uiReqId, pcMobile, pcPassword, pcCode, false);
    });
}

// The email's case need not match the one used to request the code, since both the lookup and the
// pending key are lowered.
int ZJ_RegistByEmail(unsigned int uiReqId, const char* pcEmail, const char* pcPassword, const char* pcCode,
                     enum_ZJ_VERIFYCODE_PLATTYPE enPlatType)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_RegistByEmail",
                              {num(uiReqId), RequestLog::text(pcEmail), RequestLog::text(pcPassword),
                               RequestLog::text(pcCode), num(enPlatType)});
        return registerAccount(request, uiReqId, pcEmail, pcPassword, pcCode, true);
    });
}

// Accepts the number with or without its country prefix, as findByMobile does, unlike
// registration.
int ZJ_LoginByMobile(unsigned int uiReqId, const char* pcMobile, const char* pcPassword)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_LoginByMobile",
                              {num(uiReqId), RequestLog::text(pcMobile), RequestLog::text(pcPassword)});
        return login(request, uiReqId, pcMobile, pcPassword, false);
    });
}

int ZJ_LoginByEmail(unsigned int uiReqId, const char* pcEmail, const char* pcPassword)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_LoginByEmail",
                              {num(uiReqId), RequestLog::text(pcEmail), RequestLog::text(pcPassword)});
        return login(request, uiReqId, pcEmail, pcPassword, true);
    });
}

// With both texts given this is accepted and then answered with kSdkNoSuchAccount, so no session
// ever starts from here.
int ZJ_LoginByThirdParty(unsigned int uiReqId, enum_ZJ_ACCOUNT_TYPE enAccountType, const char* pcText1,
                         const char* pcText2)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_LoginByThirdParty",
                              {num(uiReqId), num(enAccountType), RequestLog::text(pcText1), RequestLog::text(pcText2)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        if (pcText1 == nullptr || pcText2 == nullptr) {
            return simcloud::kSdkInvalidArgument;
        }
        // No world account is linked to an outside account.
        Push::common(request, uiReqId, simcloud::kSdkNoSuchAccount);
        return simcloud::kSdkOk;
    });
}

// There is no request id and thus no answer to post: an unknown user is the direct return value,
// and on success the app hears only the status pushes.
int ZJ_SetUserLoginInfByQrcode(const char* pcAccessToken, const char* pcUserId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetUserLoginInfByQrcode",
                              {RequestLog::text(pcAccessToken), RequestLog::text(pcUserId)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        if (pcAccessToken == nullptr || *pcAccessToken == '\0' || pcUserId == nullptr) {
            return simcloud::kSdkInvalidArgument;
        }
        std::vector<std::pair<std::string, int>> statuses;
        const bool known = World::instance().locked([&](WorldData& w, Session&) -> bool {
            if (w.accountById(pcUserId) == nullptr) {
                return false;
            }
            // The session starts even when the request counts as lost; only the announcement
            // further down is left out then.
            World::instance().beginSessionLocked(pcUserId);
            statuses = World::instance().visibleStatusesLocked();
            return true;
        });
        if (!known) {
            return static_cast<int>(simcloud::kSdkNoSuchAccount);
        }
        if (!lost(request)) {
            // login waits for its answer and then kFollowMs. This call has no answer, so kAnswerMs
            // is taken off: if the answer were due at 300, with kAnswerMs at 100 and kFollowMs at
            // 50, the status would come at 250 and not at 350.
            announceLogin(answerDue(request) - Push::kAnswerMs + Push::kFollowMs, statuses);
        }
        return simcloud::kSdkOk;
    });
}

// The code must have been requested with the same spelling of the mobile, prefix included, because
// the pending key holds it as given.
int ZJ_RestPasswordByMobile(unsigned int uiReqId, const char* pcMobile, const char* pcNewPassword, const char* pcCode,
                            enum_ZJ_VERIFYCODE_PLATTYPE enPlatType)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_RestPasswordByMobile",
                              {num(uiReqId), RequestLog::text(pcMobile), RequestLog::text(pcNewPassword),
                               RequestLog::text(pcCode), num(enPlatType)});
        return resetPassword(request, uiReqId, pcMobile, pcNewPassword, pcCode, false);
    });
}

int ZJ_RestPasswordByEmail(unsigned int uiReqId, const char* pcEmail, const char* pcNewPassword, const char* pcCode)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_RestPasswordByEmail", {num(uiReqId), RequestLog::text(pcEmail),
                                                         RequestLog::text(pcNewPassword), RequestLog::text(pcCode)});
        return resetPassword(request, uiReqId, pcEmail, pcNewPassword, pcCode, true);
    });
}

// The number may come with or without a country prefix; bindContact puts "86-" in front when it
// has no dash.
int ZJ_BindMobile(unsigned int uiReqId, const char* pcMobile, const char* pcText,
                  enum_ZJ_VERIFYCODE_PLATTYPE enPlatType)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_BindMobile",
                              {num(uiReqId), RequestLog::text(pcMobile), RequestLog::text(pcText), num(enPlatType)});
        return bindContact(request, uiReqId, pcMobile, false);
    });
}

int ZJ_BindEmail(unsigned int uiReqId, const char* pcEmail, const char* pcText)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_BindEmail", {num(uiReqId), RequestLog::text(pcEmail), RequestLog::text(pcText)});
        return bindContact(request, uiReqId, pcEmail, true);
    });
}

// Does not check for a session first, so logging out twice also returns kSdkOk. The change is made
// under the world's lock, like the start of a session.
int ZJ_LogOut(void)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_LogOut", {});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        World::instance().locked([](WorldData&, Session&) { World::instance().endSessionLocked(); });
        return simcloud::kSdkOk;
    });
}

// Answers at once, without a callback. Null means that the request was refused or that the world
// returned no token.
const char* ZJ_GetUserToken(void)
{
    return guarded<const char*>(nullptr, [&]() -> const char* {
        const Request request("ZJ_GetUserToken", {});
        return request.refusal() != 0 ? nullptr : World::instance().token();
    });
}

// The record comes straight from the world and is not copied here. Null also stands for a refused
// request, since there is no error code to return.
stru_ZJ_OWNER_ACCOUNT_INFO* ZJ_GetOwnerAccountInfo(void)
{
    return guarded<stru_ZJ_OWNER_ACCOUNT_INFO*>(nullptr, [&]() -> stru_ZJ_OWNER_ACCOUNT_INFO* {
        const Request request("ZJ_GetOwnerAccountInfo", {});
        return request.refusal() != 0 ? nullptr : World::instance().ownerRecord();
    });
}

stru_ZJ_USER_VCARD* ZJ_GetOwnerVCardInfo(void)
{
    return guarded<stru_ZJ_USER_VCARD*>(nullptr, [&]() -> stru_ZJ_USER_VCARD* {
        const Request request("ZJ_GetOwnerVCardInfo", {});
        return request.refusal() != 0 ? nullptr : World::instance().ownerCard();
    });
}

// Replaces the whole card of the logged-in account and reports the result directly, without a
// callback.
int ZJ_SetOwnerVCardInfo(const stru_ZJ_USER_VCARD* pstCard)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        std::vector<std::string> args {pointerText(pstCard)};
        // The log arguments are gathered before the null check further down, so the nickname may
        // be read only when there is a card.
        if (pstCard != nullptr) {
            args.push_back(simcloud::fieldText(pstCard->acNickName, sizeof pstCard->acNickName));
        }
        const Request request("ZJ_SetOwnerVCardInfo", std::move(args));
        if (request.refusal() != 0) {
            return request.refusal();
        }
        if (pstCard == nullptr) {
            return simcloud::kSdkInvalidArgument;
        }
        // Converted before the lock is taken, so the world is held only while the finished card is
        // stored.
        const simcloud::VCard card = simcloud::cardFromRecord(*pstCard);
        return World::instance().locked([&](WorldData& w, Session& s) -> int {
            // No session and a session whose account is gone both give null, and both are reported
            // as kSdkNotLoggedIn.
            Account* a = s.loggedIn ? w.accountById(s.userId) : nullptr;
            if (a == nullptr) {
                return simcloud::kSdkNotLoggedIn;
            }
            a->vcard = card;
            World::instance().accountChangedLocked(*a);
            return simcloud::kSdkOk;
        });
    });
}

// Returns the card of any user id in the world, not just the caller's own, but only while somebody
// is logged in.
int ZJ_GetUserVCardInfoFromServer(unsigned int uiReqId, const char* pcUserId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetUserVCardInfoFromServer", {num(uiReqId), RequestLog::text(pcUserId)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        if (pcUserId == nullptr) {
            return simcloud::kSdkInvalidArgument;
        }
        bool found = false;
        simcloud::VCard card;
        const bool accepted = World::instance().locked([&](WorldData& w, Session& s) -> bool {
            if (!s.loggedIn) {
                return false;
            }
            if (const Account* a = w.accountById(pcUserId)) {
                found = true;
                // Copied under the lock because the answer is delivered later, when the account
                // may have changed or moved.
                card = a->vcard;
            }
            return true;
        });
        if (!accepted) {
            return simcloud::kSdkNotLoggedIn;
        }
        request.answer(Push::kAnswerMs, [uiReqId, found, card] {
            if (auto fn = simcloud::CallbackRegistry::instance().snapshot().userVcardRsp) {
                // The record lives on the answer's stack, so a callback that wants to keep the
                // card must copy it before returning. For an unknown user it gets null with
                // kSdkNoSuchAccount.
                stru_ZJ_USER_VCARD record {};
                simcloud::cardToRecord(card, &record);
                fn(uiReqId, found ? &record : nullptr, found ? simcloud::kSdkOk : simcloud::kSdkNoSuchAccount);
            }
        });
        return simcloud::kSdkOk;
    });
}

int ZJ_GetAccountInfoByMobile(unsigned int uiReqId, const char* pcMobile)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetAccountInfoByMobile", {num(uiReqId), RequestLog::text(pcMobile)});
        return lookUpUser(request, uiReqId, pcMobile, false);
    });
}

// The request id comes last here, while the mobile variant takes it first; the logged arguments
// follow the same order.
int ZJ_GetAccountInfoByEmail(const char* pcEmail, unsigned int uiReqId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetAccountInfoByEmail", {RequestLog::text(pcEmail), num(uiReqId)});
        return lookUpUser(request, uiReqId, pcEmail, true);
    });
}

// A missing session or a device the account cannot see is returned at once; a device without
// packages is no error and is answered with an empty list.
int ZJ_UsrGetDevPackages(unsigned int uiReqId, const char* pcDeviceId, int iValue, int iLanguage)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_UsrGetDevPackages",
                              {num(uiReqId), RequestLog::text(pcDeviceId), num(iValue), num(iLanguage)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        if (pcDeviceId == nullptr) {
            return simcloud::kSdkInvalidArgument;
        }
        std::vector<simcloud::ChargePackage> packages;
        const int status = World::instance().locked([&](WorldData&, Session& s) -> int {
            if (!s.loggedIn) {
                return simcloud::kSdkNotLoggedIn;
            }
            const simcloud::Device* d = World::instance().visibleDeviceLocked(pcDeviceId);
            if (d == nullptr) {
                return simcloud::kSdkUnknownDevice;
            }
            // d points into the world and may be used only under the lock, so the packages are
            // copied out for the later answer.
            packages = d->packages;
            return simcloud::kSdkOk;
        });
        if (status != simcloud::kSdkOk) {
            return status;
        }
        request.answer(Push::kAnswerMs, [uiReqId, packages] {
            if (auto fn = simcloud::CallbackRegistry::instance().snapshot().chargeListRsp) {
                // The arena owns the nodes linked into list and frees them when this block ends,
                // so the callback must copy whatever it wants to keep.
                simcloud::RecordArena arena;
                stru_COS_LIST list {};
                for (const simcloud::ChargePackage& p : packages) {
                    auto* node = arena.make<stru_ZJ_CHARGE_NODE>();
                    node->uiPackageType = static_cast<unsigned>(p.type);
                    // Some values fill two fields of the node: a package of 30 days sets both
                    // uiValue4 and uiValue16 to 30, and its state and name are doubled likewise.
                    // Change both places together.
                    node->uiValue4 = static_cast<unsigned>(p.days);
                    node->uiValue8 = static_cast<unsigned>(p.state);
                    node->uiValue12 = 0;
                    node->uiValue16 = static_cast<unsigned>(p.days);
                    simcloud::copyField(node->acText24, p.start);
                    simcloud::copyField(node->acText48, p.name);
                    simcloud::copyField(node->acText96, p.end);
                    simcloud::copyField(node->acText132, p.name);
                    node->uiValue208 = static_cast<unsigned>(p.state);
                    simcloud::appendNode(&list, node);
                }
                fn(uiReqId, 0, &list, simcloud::kSdkOk);
            }
        });
        return simcloud::kSdkOk;
    });
}

int ZJ_GetUsrSMSPackages(unsigned int uiReqId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetUsrSMSPackages", {num(uiReqId)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        int total = 0;
        int remaining = 0;
        const bool accepted = World::instance().locked([&](WorldData& w, Session& s) -> bool {
            // A session whose account no longer exists counts as not logged in, so the totals are
            // read only from a real account.
            const Account* a = s.loggedIn ? w.accountById(s.userId) : nullptr;
            if (a == nullptr) {
                return false;
            }
            total = a->smsTotal;
            remaining = a->smsRemaining;
            return true;
        });
        if (!accepted) {
            return simcloud::kSdkNotLoggedIn;
        }
        request.answer(Push::kAnswerMs, [uiReqId, total, remaining] {
            if (auto fn = simcloud::CallbackRegistry::instance().snapshot().userSmsPackagesRsp) {
                fn(uiReqId, total, remaining, simcloud::kSdkOk);
            }
        });
        return simcloud::kSdkOk;
    });
}

// Splits its errors: no session or an unknown device is the return value, while a device without a
// SIM is accepted and answered with kSdkNotCapable.
int ZJ_UsrGet4GCardPackages(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_UsrGet4GCardPackages", {num(uiReqId), RequestLog::text(pcDeviceId)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        if (pcDeviceId == nullptr) {
            return simcloud::kSdkInvalidArgument;
        }
        simcloud::Device device;
        const int status = World::instance().locked([&](WorldData&, Session& s) -> int {
            if (!s.loggedIn) {
                return simcloud::kSdkNotLoggedIn;
            }
            const simcloud::Device* d = World::instance().visibleDeviceLocked(pcDeviceId);
            if (d == nullptr) {
                return simcloud::kSdkUnknownDevice;
            }
            // Copies the whole device, so the SIM values can be read after the lock is released
            // and all come from the same moment.
            device = *d;
            return simcloud::kSdkOk;
        });
        if (status != simcloud::kSdkOk) {
            return status;
        }
        const bool sim = device.hasSim;
        // The two numbers are opposites: a platform card gives platform 0 and platformFlag 1, any
        // other card 1 and 0. The callback gets both, so they must be kept in step.
        const int platform = device.simPlatformCard ? 0 : 1; // 0 = the platform's own card
        // The library reads the platform-card flag from the fifth value.
        const int platformFlag = device.simPlatformCard ? 1 : 0;
        const int total = device.simTotalMB;
        const int remaining = device.simRemainingMB;
        const std::string expiry = device.simExpiry;
        request.answer(Push::kAnswerMs, [uiReqId, sim, platform, platformFlag, total, remaining, expiry] {
            if (auto fn = simcloud::CallbackRegistry::instance().snapshot().user4GPackagesRsp) {
                // A writable copy, since the callback takes a non-const pointer and the captured
                // expiry is const. It lasts only for the call.
                std::string text = expiry;
                if (sim) {
                    fn(uiReqId, simcloud::kSdkOk, platform, total, remaining,
                       reinterpret_cast<unsigned char*>(&text[0]), platformFlag, 0, 0);
                } else {
                    // Without a SIM the amounts and flags are sent as zero whatever the device
                    // record holds; the expiry text is still passed, so the pointer is not null.
                    fn(uiReqId, simcloud::kSdkNotCapable, 0, 0, 0, reinterpret_cast<unsigned char*>(&text[0]), 0, 0, 0);
                }
            }
        });
        return simcloud::kSdkOk;
    });
}

} // extern "C"
