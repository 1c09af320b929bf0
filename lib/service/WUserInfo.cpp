/*
 * Runs the account side of the library: starting and stopping the SDK, verification codes,
 * registration, login, passwords, profile data and packages. The win_ functions at the end forward
 * to the one WUserInfo instance, which makes direct SDK calls or sends asynchronous requests whose
 * answers reach the caller's callback. Methods that take an account pick the email or the mobile
 * variant by looking for '@'. Company id, app id and language are kept in WLibrarySettings,
 * outside the instance, so clear has to reset them separately. For asynchronous requests the bool
 * result tells only whether the SDK accepted.
 */
#include "WUserInfo.h"

#include "WCallbackManage.h"
#include "WInfoUtils.h"
#include "WLibrarySettings.h"
#include "WSdkInfoManage.h"
#include "WSdkText.h"
#include "WServiceRequest.h"
#include "win_user.h"

#include <algorithm>
#include <cstring>
#include <iostream>

WUserInfo* WUserInfo::m_instance = nullptr;
std::mutex WUserInfo::m_mutex;

// The mutex covers creation and the read of the pointer, not what the caller does with it
// afterwards. Code that runs later, such as the callback in getUserInfoByAccount, therefore asks
// for the instance again instead of holding on to this.
WUserInfo* WUserInfo::getInstance()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_instance)
        m_instance = new WUserInfo();
    return m_instance;
}

void WUserInfo::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    delete m_instance;
    m_instance = nullptr;
    // The settings are static and would outlive the instance; without this reset a rebuilt
    // WUserInfo would still report the former company id, app id and language.
    WLibrarySettings::reset();
}

bool WUserInfo::setAuthInfo(const std::string& companyId, const std::string& appId)
{
    // The SDK is asked first and the values are stored only once it has accepted them, so after a
    // refusal getCompanyId and getAppId still return the previous pair.
    if (ZJ_SetAuthInfo(companyId.c_str(), appId.c_str()) != 0)
        return false;
    WLibrarySettings::setAuthInfo(companyId, appId);
    return true;
}

bool WUserInfo::setLocalLanguage(enum_ZJ_DEVICE_LANGURAGE language)
{
    // Stored before the SDK is asked, the reverse of setAuthInfo. A false return therefore
    // concerns the SDK alone: getLocalLanguage already gives the new language.
    WLibrarySettings::setLocalLanguage(language);
    return ZJ_SetLocalLanguage(language) == 0;
}

enum_ZJ_DEVICE_LANGURAGE WUserInfo::getLocalLanguage() const
{
    return WLibrarySettings::localLanguage();
}

std::string WUserInfo::getCompanyId() const
{
    return WLibrarySettings::companyId();
}

std::string WUserInfo::getAppId() const
{
    return WLibrarySettings::appId();
}

// Lifecycle -----------------------------------------------------------------

bool WUserInfo::init(const std::string& configPath, const std::string& cachePath)
{
    // Asking for the version creates the WSdkInfoManage instance if it doesn't exist yet. The line
    // goes to standard output, not to the registered log monitor, and is printed before the result
    // of ZJ_Init is known.
    std::cout << "Initializing sdk version number: " << WSdkInfoManage::getInstance()->getVersion() << std::endl;
    return ZJ_Init(configPath.c_str(), cachePath.c_str()) == 0;
}

bool WUserInfo::setAppVersion(const std::string& version)
{
    return ZJ_SetAppVersion(version.c_str()) == 0;
}

bool WUserInfo::setNetStatus(enum_ZJ_NETWORK_TYPE type)
{
    return ZJ_SetNetStatus(type) == 0;
}

bool WUserInfo::setLocalSignAddr(const std::string& address)
{
    return ZJ_SetLocalSignAddr(address.c_str()) == 0;
}

bool WUserInfo::setLocalProduceUsrToken(const std::string& token)
{
    return ZJ_SetLocalProduceUsrToken(token.c_str()) == 0;
}

bool WUserInfo::start()
{
    return ZJ_Start() == 0;
}

bool WUserInfo::stop()
{
    return ZJ_Stop() == 0;
}

// Shuts down the SDK only. This object and the stored settings remain until clear is called.
bool WUserInfo::destroy()
{
    return ZJ_Destroy() == 0;
}

bool WUserInfo::registerSeverStatusMonitor(const WCallbackInterface<WSeverStateCallback>& callback)
{
    // Uses the addFunc form without a request id, because no request is sent here: the callback is
    // registered for server state reports, not for the answer to a particular call. The result is
    // that of the registration.
    return WCallbackManage::getInstance()->addFunc(callback);
}

// Account form -----------------------------------------------------------------

bool WUserInfo::isEmailAccount(const std::string& account)
{
    return account.find('@') != std::string::npos;
}

// Gives a mobile number the form "prefix-number". Any '-' is taken as a sign that the prefix is
// already there: "1-5550100" stays as it is, while "13800000000" becomes "86-13800000000". An
// empty text becomes "86-". Applying it twice changes nothing, since the first result contains a
// '-'.
std::string WUserInfo::normaliseMobile(const std::string& mobile)
{
    if (mobile.find('-') != std::string::npos)
        return mobile;
    return "86-" + mobile;
}

// Verification codes, registration, login, password ------------------------------

bool WUserInfo::requestVerifyCode(const std::string& account, enum_ZJ_VERIFYCODE_TYPE type,
                                  const WCallbackInterface<int>& callback)
{
    if (isEmailAccount(account))
        return getVerifyCodeByEmail(account, type, callback);
    // The same platform value is used by the short form of registerAccount and by resetPassword
    // for mobile accounts, so a code requested here and then used there names one platform
    // throughout.
    return getVerifyCodeByMobile(account, type, EN_ZJ_VERIFYCODE_PLATTYPE_MOBILE, callback);
}

bool WUserInfo::getVerifyCodeByMobile(const std::string& mobile, enum_ZJ_VERIFYCODE_TYPE type,
                                      enum_ZJ_VERIFYCODE_PLATTYPE platform, const WCallbackInterface<int>& callback)
{
    // Held in a named local so that the text behind c_str() is still alive when the lambda runs
    // inside sendServiceRequest.
    const std::string normalised = normaliseMobile(mobile);
    return sendServiceRequest(callback, [&](unsigned int id) {
        return ZJ_GetVerifyCodeByMobile(id, normalised.c_str(), type, platform);
    });
}

bool WUserInfo::getVerifyCodeByEmail(const std::string& email, enum_ZJ_VERIFYCODE_TYPE type,
                                     const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_GetVerifyCodeByEmail(id, email.c_str(), type); });
}

// The caller's platform is handed on unchanged on both routes and isn't compared with the form of
// the account. The overload without a platform derives it from the account instead.
bool WUserInfo::registerAccount(const std::string& account, const std::string& password, const std::string& code,
                                enum_ZJ_VERIFYCODE_PLATTYPE platform, const WCallbackInterface<int>& callback)
{
    if (isEmailAccount(account))
        return registerByEmail(account, password, code, platform, callback);
    return registerByMobile(account, password, code, platform, callback);
}

// Selects the platform along with the route: an account with '@' registers with the EMAIL value,
// any other with the MOBILE value.
bool WUserInfo::registerAccount(const std::string& account, const std::string& password, const std::string& code,
                                const WCallbackInterface<int>& callback)
{
    if (isEmailAccount(account))
        return registerByEmail(account, password, code, EN_ZJ_VERIFYCODE_PLATTYPE_EMAIL, callback);
    return registerByMobile(account, password, code, EN_ZJ_VERIFYCODE_PLATTYPE_MOBILE, callback);
}

bool WUserInfo::registerByMobile(const std::string& mobile, const std::string& password, const std::string& code,
                                 enum_ZJ_VERIFYCODE_PLATTYPE platform, const WCallbackInterface<int>& callback)
{
    // Registration, login, password reset and the look-up by mobile all normalise in the same way,
    // so a user who registered as "13800000000" is addressed as "86-13800000000" in each of them.
    // A change to the rule has to reach all of them together.
    const std::string normalised = normaliseMobile(mobile);
    return sendServiceRequest(callback, [&](unsigned int id) {
        return ZJ_RegistByMobile(id, normalised.c_str(), password.c_str(), code.c_str(), platform);
    });
}

bool WUserInfo::registerByEmail(const std::string& email, const std::string& password, const std::string& code,
                                enum_ZJ_VERIFYCODE_PLATTYPE platform, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) {
        return ZJ_RegistByEmail(id, email.c_str(), password.c_str(), code.c_str(), platform);
    });
}

// Only chooses the route. The number is normalised in loginByMobile, which lets callers use that
// method directly and get the same result.
bool WUserInfo::loginAccount(const std::string& account, const std::string& password,
                             const WCallbackInterface<int>& callback)
{
    if (isEmailAccount(account))
        return loginByEmail(account, password, callback);
    return loginByMobile(account, password, callback);
}

bool WUserInfo::loginByMobile(const std::string& mobile, const std::string& password,
                              const WCallbackInterface<int>& callback)
{
    const std::string normalised = normaliseMobile(mobile);
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_LoginByMobile(id, normalised.c_str(), password.c_str()); });
}

bool WUserInfo::loginByEmail(const std::string& email, const std::string& password,
                             const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_LoginByEmail(id, email.c_str(), password.c_str()); });
}

bool WUserInfo::loginByThirdParty(enum_ZJ_ACCOUNT_TYPE type, const std::string& text1, const std::string& text2,
                                  const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) {
        return ZJ_LoginByThirdParty(id, type, text1.c_str(), text2.c_str());
    });
}

// Takes no callback: the SDK's immediate result is the whole answer.
bool WUserInfo::setUserLoginInfByQrcode(const std::string& accessToken, const std::string& userId)
{
    return ZJ_SetUserLoginInfByQrcode(accessToken.c_str(), userId.c_str()) == 0;
}

bool WUserInfo::resetPassword(const std::string& account, const std::string& password, const std::string& code,
                              const WCallbackInterface<int>& callback)
{
    if (isEmailAccount(account))
        return resetPasswordByEmail(account, password, code, callback);
    // Only the mobile route needs a platform; the email request of the SDK has no such argument.
    return resetPasswordByMobile(account, password, code, EN_ZJ_VERIFYCODE_PLATTYPE_MOBILE, callback);
}

bool WUserInfo::resetPasswordByMobile(const std::string& mobile, const std::string& password,
                                      const std::string& code, enum_ZJ_VERIFYCODE_PLATTYPE platform,
                                      const WCallbackInterface<int>& callback)
{
    const std::string normalised = normaliseMobile(mobile);
    return sendServiceRequest(callback, [&](unsigned int id) {
        return ZJ_RestPasswordByMobile(id, normalised.c_str(), password.c_str(), code.c_str(), platform);
    });
}

bool WUserInfo::resetPasswordByEmail(const std::string& email, const std::string& password, const std::string& code,
                                     const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) {
        return ZJ_RestPasswordByEmail(id, email.c_str(), password.c_str(), code.c_str());
    });
}

// Passes the number on as given. Unlike registerByMobile it adds no "86-", so a caller that wants
// a prefix has to include it.
bool WUserInfo::bindMobile(const std::string& mobile, const std::string& text, enum_ZJ_VERIFYCODE_PLATTYPE platform,
                           const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_BindMobile(id, mobile.c_str(), text.c_str(), platform); });
}

bool WUserInfo::bindEmail(const std::string& email, const std::string& text, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_BindEmail(id, email.c_str(), text.c_str()); });
}

bool WUserInfo::logout()
{
    return ZJ_LogOut() == 0;
}

// The signed-in account -----------------------------------------------------------

bool WUserInfo::isLogin()
{
    return !getUserToken().empty();
}

std::string WUserInfo::getUserToken()
{
    const char* token = ZJ_GetUserToken();
    // Building a std::string from a null pointer is undefined behaviour, so null is turned into an
    // empty text first. The caller gets its own copy and doesn't depend on how long the SDK keeps
    // its buffer.
    return token ? std::string(token) : std::string();
}

std::string WUserInfo::getUserId()
{
    const stru_ZJ_OWNER_ACCOUNT_INFO* account = ZJ_GetOwnerAccountInfo();
    // An empty result can mean that there is no account record or that its id field is empty;
    // callers can't tell the two apart.
    return account ? WSdkText::readField(account->acUserId) : std::string();
}

win::UserInfo WUserInfo::getOwnerAccountInfo()
{
    win::UserInfo info;
    const stru_ZJ_OWNER_ACCOUNT_INFO* account = ZJ_GetOwnerAccountInfo();
    // Without a record the result is a default-constructed UserInfo, so callers need no null check
    // but should expect empty texts.
    if (!account)
        return info;
    info.number = account->iAccountType;
    // The texts of UserInfo have no telling names, so this order is the contract with callers:
    // user id, mobile, email, account name, region. Changing it would swap values without any
    // compile error.
    info.text1 = WSdkText::readField(account->acUserId);
    info.text2 = WSdkText::readField(account->acMobile);
    info.text3 = WSdkText::readField(account->acEmail);
    info.text4 = WSdkText::readField(account->acAccountName);
    info.text5 = WSdkText::readField(account->acRegion);
    return info;
}

win::UserVcardInfo WUserInfo::getOwnerVCardInfo()
{
    // The pointer from the SDK goes straight to WInfoUtils, which does the conversion; no null
    // check is made at this point.
    return WInfoUtils::getUserVcardInfo(ZJ_GetOwnerVCardInfo());
}

bool WUserInfo::setOwnerVCardInfo(const win::UserVcardInfo& info)
{
    stru_ZJ_USER_VCARD card;
    // Clears the whole struct before filling it, so that a field not set below, and the unused
    // tail of a text buffer, holds zeros instead of leftover stack contents.
    memset(&card, 0, sizeof(card));
    // Reduces the flag to exactly 1 or 0 for the SDK's integer field.
    card.iFlag = info.flag ? 1 : 0;
    card.iValue = info.number;
    WSdkText::writeField(card.acText1, info.text1);
    WSdkText::writeField(card.acText2, info.text2);
    WSdkText::writeField(card.acText3, info.text3);
    WSdkText::writeField(card.acText4, info.text4);
    WSdkText::writeField(card.acText5, info.text5);
    WSdkText::writeField(card.acText6, info.text6);
    WSdkText::writeField(card.acText7, info.text7);
    WSdkText::writeField(card.acText8, info.text8);
    // The ninth text has a name of its own in the SDK struct, which is why the numbering jumps
    // from acText8 to acText10.
    WSdkText::writeField(card.acNickName, info.text9);
    WSdkText::writeField(card.acText10, info.text10);
    // The card lives on this stack frame, so its address is valid only during the call. The whole
    // card is sent: an empty text in info goes out as an empty field, so to change one value,
    // start from the result of getOwnerVCardInfo.
    return ZJ_SetOwnerVCardInfo(&card) == 0;
}

// Other users -------------------------------------------------------------------

bool WUserInfo::getUserInfo(const std::string& userId, const WCallbackInterface<win::UserVcardInfo>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_GetUserVCardInfoFromServer(id, userId.c_str()); });
}

bool WUserInfo::getUserIdByMobile(const std::string& mobile, const WCallbackInterface<std::string>& callback)
{
    const std::string normalised = normaliseMobile(mobile);
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_GetAccountInfoByMobile(id, normalised.c_str()); });
}

bool WUserInfo::getUserIdByEmail(const std::string& email, const WCallbackInterface<std::string>& callback)
{
    // The one request of the SDK that takes its id second.
    return sendServiceRequest(callback, [&](unsigned int id) { return ZJ_GetAccountInfoByEmail(email.c_str(), id); });
}

// Both routes deliver the same kind of answer, a user id as text, so the caller's callback needn't
// know which one was taken.
bool WUserInfo::getUserIdByAccount(const std::string& account, const WCallbackInterface<std::string>& callback)
{
    if (isEmailAccount(account))
        return getUserIdByEmail(account, callback);
    return getUserIdByMobile(account, callback);
}

// Chains two requests: the account is first resolved to a user id, then the id is used to fetch
// the card. The lambda captures callback by copy, because it runs after this method has returned
// and the caller's reference may be gone. Both steps carry the full time-out, so with a value of
// 10 the caller may wait up to about 20 in total.
bool WUserInfo::getUserInfoByAccount(const std::string& account,
                                     const WCallbackInterface<win::UserVcardInfo>& callback)
{
    // The first step carries the caller's time-out and owner: a look-up that
    // the cloud never answers must still end, and an owner that dies while it
    // waits must not have the second step registered under its name.
    WCallbackInterface<std::string> userIdStep;
    userIdStep.timeout = callback.timeout;
    userIdStep.owner = callback.owner;
    // The instance is looked up again on the SDK thread: it may have been
    // cleared and rebuilt meanwhile.
    userIdStep.func = [callback](WCallback<std::string> answer) {
        // Success needs a non-empty id as well as code 0. An answer with code 0 and an empty id
        // would otherwise start a card request for nobody.
        if (answer.code == 0 && !answer.data.empty()) {
            // The result can be ignored: getUserInfo registers callback before sending, so even a
            // refusal by the SDK is left to that registration. Returning right after it keeps the
            // failure below from giving the caller a second answer.
            WUserInfo::getInstance()->getUserInfo(answer.data, callback);
            return;
        }
        // A std::function that holds nothing throws when called, so a caller that passed no
        // function simply gets no failure report.
        if (!callback.func)
            return;
        WCallback<win::UserVcardInfo> failure;
        // Passes -1001 through and folds everything else into 1. Look-up code -1001 gives -1001,
        // code 5 gives 1, and code 0 with an empty id also gives 1, so a failed look-up never
        // reaches the caller as a success.
        failure.code = answer.code == -1001 ? -1001 : 1;
        callback.func(failure);
    };
    // Reports on the first step only. True means that the look-up was accepted; a later refusal of
    // the card request doesn't show here.
    return getUserIdByAccount(account, userIdStep);
}

// Packages ------------------------------------------------------------------------

bool WUserInfo::getDeviceChargePackage(const std::string& deviceId, int number, enum_ZJ_DEVICE_LANGURAGE language,
                                       const WCallbackInterface<WDevicePackagesInfoCallback>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) {
        // The SDK takes the language as a plain int, hence the cast. It is the caller's argument,
        // not the language stored by setLocalLanguage.
        return ZJ_UsrGetDevPackages(id, deviceId.c_str(), number, static_cast<int>(language));
    });
}

bool WUserInfo::getSMSPackage(const WCallbackInterface<WUserPackagesInfoCallback>& callback)
{
    // Nothing is captured because the request has no argument besides its id.
    return sendServiceRequest(callback, [](unsigned int id) { return ZJ_GetUsrSMSPackages(id); });
}

bool WUserInfo::get4GPackage(const std::string& deviceId, const WCallbackInterface<WUserPackagesInfoCallback>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_UsrGet4GCardPackages(id, deviceId.c_str()); });
}

// Exported functions ----------------------------------------------------------------

bool win_init(const std::string& configPath, const std::string& cachePath)
{
    return WUserInfo::getInstance()->init(configPath, cachePath);
}

bool win_setAppVersion(const std::string& version)
{
    return WUserInfo::getInstance()->setAppVersion(version);
}

bool win_setNetStatus(enum_ZJ_NETWORK_TYPE type)
{
    return WUserInfo::getInstance()->setNetStatus(type);
}

bool win_setLocalSignAddr(const std::string& address)
{
    return WUserInfo::getInstance()->setLocalSignAddr(address);
}

bool win_setLocalProduceUsrToken(const std::string& token)
{
    return WUserInfo::getInstance()->setLocalProduceUsrToken(token);
}

bool win_start()
{
    return WUserInfo::getInstance()->start();
}

bool win_stop()
{
    return WUserInfo::getInstance()->stop();
}

bool win_destroy()
{
    return WUserInfo::getInstance()->destroy();
}

bool win_registerSeverStatusMonitor(const WCallbackInterface<WSeverStateCallback>& callback)
{
    return WUserInfo::getInstance()->registerSeverStatusMonitor(callback);
}

bool win_requestVerifyCode(const std::string& account, enum_ZJ_VERIFYCODE_TYPE type,
                           const WCallbackInterface<int>& callback)
{
    return WUserInfo::getInstance()->requestVerifyCode(account, type, callback);
}

// The callback is taken by value here and handed on by reference, so this copy lives until the
// forwarded call has returned; registration happens within that time.
bool win_getVerifyCodeByMobile(const std::string& mobile, enum_ZJ_VERIFYCODE_TYPE type,
                               enum_ZJ_VERIFYCODE_PLATTYPE platform, WCallbackInterface<int> callback)
{
    return WUserInfo::getInstance()->getVerifyCodeByMobile(mobile, type, platform, callback);
}

bool win_getVerifyCodeByEmail(const std::string& email, enum_ZJ_VERIFYCODE_TYPE type,
                              WCallbackInterface<int> callback)
{
    return WUserInfo::getInstance()->getVerifyCodeByEmail(email, type, callback);
}

bool win_registerAccount(const std::string& account, const std::string& password, const std::string& code,
                         enum_ZJ_VERIFYCODE_PLATTYPE platform, const WCallbackInterface<int>& callback)
{
    return WUserInfo::getInstance()->registerAccount(account, password, code, platform, callback);
}

bool win_registerAccount(const std::string& account, const std::string& password, const std::string& code,
                         const WCallbackInterface<int>& callback)
{
    return WUserInfo::getInstance()->registerAccount(account, password, code, callback);
}

bool win_registerByMobile(const std::string& mobile, const std::string& password, const std::string& code,
                          enum_ZJ_VERIFYCODE_PLATTYPE platform, WCallbackInterface<int> callback)
{
    return WUserInfo::getInstance()->registerByMobile(mobile, password, code, platform, callback);
}

bool win_registerByEmail(const std::string& email, const std::string& password, const std::string& code,
                         enum_ZJ_VERIFYCODE_PLATTYPE platform, WCallbackInterface<int> callback)
{
    return WUserInfo::getInstance()->registerByEmail(email, password, code, platform, callback);
}

bool win_loginAccount(const std::string& account, const std::string& password,
                      const WCallbackInterface<int>& callback)
{
    return WUserInfo::getInstance()->loginAccount(account, password, callback);
}

bool win_loginByMobile(const std::string& mobile, const std::string& password,
                       const WCallbackInterface<int>& callback)
{
    return WUserInfo::getInstance()->loginByMobile(mobile, password, callback);
}

bool win_loginByEmail(const std::string& email, const std::string& password, const WCallbackInterface<int>& callback)
{
    return WUserInfo::getInstance()->loginByEmail(email, password, callback);
}

bool win_loginByThirdParty(enum_ZJ_ACCOUNT_TYPE type, const std::string& text1, const std::string& text2,
                           const WCallbackInterface<int>& callback)
{
    return WUserInfo::getInstance()->loginByThirdParty(type, text1, text2, callback);
}

bool win_setUserLoginInfByQrcode(const std::string& accessToken, const std::string& userId)
{
    return WUserInfo::getInstance()->setUserLoginInfByQrcode(accessToken, userId);
}

bool win_resetPassword(const std::string& account, const std::string& password, const std::string& code,
                       const WCallbackInterface<int>& callback)
{
    return WUserInfo::getInstance()->resetPassword(account, password, code, callback);
}

bool win_resetPasswordByMobile(const std::string& mobile, const std::string& password, const std::string& code,
                               enum_ZJ_VERIFYCODE_PLATTYPE platform, const WCallbackInterface<int>& callback)
{
    return WUserInfo::getInstance()->resetPasswordByMobile(mobile, password, code, platform, callback);
}

bool win_resetPasswordByEmail(const std::string& email, const std::string& password, const std::string& code,
                              const WCallbackInterface<int>& callback)
{
    return WUserInfo::getInstance()->resetPasswordByEmail(email, password, code, callback);
}

bool win_bindMobile(const std::string& mobile, const std::string& text, enum_ZJ_VERIFYCODE_PLATTYPE platform,
                    const WCallbackInterface<int>& callback)
{
    return WUserInfo::getInstance()->bindMobile(mobile, text, platform, callback);
}

bool win_bindEmail(const std::string& email, const std::string& text, const WCallbackInterface<int>& callback)
{
    return WUserInfo::getInstance()->bindEmail(email, text, callback);
}

bool win_logout()
{
    return WUserInfo::getInstance()->logout();
}

bool win_isLogin()
{
    return WUserInfo::getInstance()->isLogin();
}

// Returns a copy of the token, or an empty text when the SDK has none, so the result stays usable
// after a logout.
std::string win_getUserToken()
{
    return WUserInfo::getInstance()->getUserToken();
}

std::string win_getUserId()
{
    return WUserInfo::getInstance()->getUserId();
}

win::UserInfo win_getOwnerAccountInfo()
{
    return WUserInfo::getInstance()->getOwnerAccountInfo();
}

win::UserVcardInfo win_getOwnerVCardInfo()
{
    return WUserInfo::getInstance()->getOwnerVCardInfo();
}

bool win_setOwnerVCardInfo(const win::UserVcardInfo& card)
{
    return WUserInfo::getInstance()->setOwnerVCardInfo(card);
}

bool win_getUserInfo(const std::string& userId, const WCallbackInterface<win::UserVcardInfo>& callback)
{
    return WUserInfo::getInstance()->getUserInfo(userId, callback);
}

bool win_getUserIdByMobile(const std::string& mobile, const WCallbackInterface<std::string>& callback)
{
    return WUserInfo::getInstance()->getUserIdByMobile(mobile, callback);
}

bool win_getUserIdByEmail(const std::string& email, const WCallbackInterface<std::string>& callback)
{
    return WUserInfo::getInstance()->getUserIdByEmail(email, callback);
}

bool win_getUserIdByAccount(const std::string& account, const WCallbackInterface<std::string>& callback)
{
    return WUserInfo::getInstance()->getUserIdByAccount(account, callback);
}

// The callback may run on the SDK's thread, so what it touches must be ready for that.
bool win_getUserInfoByAccount(const std::string& account, const WCallbackInterface<win::UserVcardInfo>& callback)
{
    return WUserInfo::getInstance()->getUserInfoByAccount(account, callback);
}

bool win_getDeviceChargePackage(const std::string& deviceId, int number, enum_ZJ_DEVICE_LANGURAGE language,
                                const WCallbackInterface<WDevicePackagesInfoCallback>& callback)
{
    return WUserInfo::getInstance()->getDeviceChargePackage(deviceId, number, language, callback);
}

bool win_getSMSPackage(const WCallbackInterface<WUserPackagesInfoCallback>& callback)
{
    return WUserInfo::getInstance()->getSMSPackage(callback);
}

bool win_get4GPackage(const std::string& deviceId, const WCallbackInterface<WUserPackagesInfoCallback>& callback)
{
    return WUserInfo::getInstance()->get4GPackage(deviceId, callback);
}

// Ids accepted here are lost when WUserInfo::clear runs and have to be set again afterwards.
bool win_setAuthInfo(const std::string& companyId, const std::string& appId)
{
    return WUserInfo::getInstance()->setAuthInfo(companyId, appId);
}

bool win_setLocalLanguage(enum_ZJ_DEVICE_LANGURAGE language)
{
    return WUserInfo::getInstance()->setLocalLanguage(language);
}
