#ifndef KORVANE_WUSERINFO_H
#define KORVANE_WUSERINFO_H

#include <mutex>
#include <string>

#include "WCallbackInterface.h"
#include "WCallbackRecords.h"
#include "client_sdk.h"
#include "win_types.h"

// Sets the library-wide settings that other parts read while they work: the
// local language (record conversion picks recognition labels by it) and the
// cloud company and application ids (device look-up by code sends them). They
// live in WLibrarySettings, which the callback layer reads on SDK threads and
// which is safe to write from any thread meanwhile. It also sends every
// lifecycle and account request to the SDK; the win_* functions of win_user.h
// forward to the members of the same name.
class WUserInfo
{
public:
    static WUserInfo* getInstance();
    // Deletes the instance and resets the settings to language 0 and empty ids.
    static void clear();

    // Keeps both ids only when the SDK accepts them.
    bool setAuthInfo(const std::string& companyId, const std::string& appId);
    // Stores the language whatever the SDK answers; true when the SDK accepted it.
    bool setLocalLanguage(enum_ZJ_DEVICE_LANGURAGE language);

    enum_ZJ_DEVICE_LANGURAGE getLocalLanguage() const;
    std::string getCompanyId() const;
    std::string getAppId() const;

    // Lifecycle
    bool init(const std::string& configPath, const std::string& cachePath);
    bool setAppVersion(const std::string& version);
    bool setNetStatus(enum_ZJ_NETWORK_TYPE type);
    bool setLocalSignAddr(const std::string& address);
    bool setLocalProduceUsrToken(const std::string& token);
    bool start();
    bool stop();
    bool destroy();
    bool registerSeverStatusMonitor(const WCallbackInterface<WSeverStateCallback>& callback);

    // Account
    bool requestVerifyCode(const std::string& account, enum_ZJ_VERIFYCODE_TYPE type,
                           const WCallbackInterface<int>& callback);
    bool getVerifyCodeByMobile(const std::string& mobile, enum_ZJ_VERIFYCODE_TYPE type,
                               enum_ZJ_VERIFYCODE_PLATTYPE platform, const WCallbackInterface<int>& callback);
    bool getVerifyCodeByEmail(const std::string& email, enum_ZJ_VERIFYCODE_TYPE type,
                              const WCallbackInterface<int>& callback);
    bool registerAccount(const std::string& account, const std::string& password, const std::string& code,
                         enum_ZJ_VERIFYCODE_PLATTYPE platform, const WCallbackInterface<int>& callback);
    bool registerAccount(const std::string& account, const std::string& password, const std::string& code,
                         const WCallbackInterface<int>& callback);
    bool registerByMobile(const std::string& mobile, const std::string& password, const std::string& code,
                          enum_ZJ_VERIFYCODE_PLATTYPE platform, const WCallbackInterface<int>& callback);
    bool registerByEmail(const std::string& email, const std::string& password, const std::string& code,
                         enum_ZJ_VERIFYCODE_PLATTYPE platform, const WCallbackInterface<int>& callback);
    bool loginAccount(const std::string& account, const std::string& password,
                      const WCallbackInterface<int>& callback);
    bool loginByMobile(const std::string& mobile, const std::string& password,
                       const WCallbackInterface<int>& callback);
    bool loginByEmail(const std::string& email, const std::string& password, const WCallbackInterface<int>& callback);
    bool loginByThirdParty(enum_ZJ_ACCOUNT_TYPE type, const std::string& text1, const std::string& text2,
                           const WCallbackInterface<int>& callback);
    bool setUserLoginInfByQrcode(const std::string& accessToken, const std::string& userId);
    bool resetPassword(const std::string& account, const std::string& password, const std::string& code,
                       const WCallbackInterface<int>& callback);
    bool resetPasswordByMobile(const std::string& mobile, const std::string& password, const std::string& code,
                               enum_ZJ_VERIFYCODE_PLATTYPE platform, const WCallbackInterface<int>& callback);
    bool resetPasswordByEmail(const std::string& email, const std::string& password, const std::string& code,
                              const WCallbackInterface<int>& callback);
    bool bindMobile(const std::string& mobile, const std::string& text, enum_ZJ_VERIFYCODE_PLATTYPE platform,
                    const WCallbackInterface<int>& callback);
    bool bindEmail(const std::string& email, const std::string& text, const WCallbackInterface<int>& callback);
    bool logout();
    bool isLogin();
    std::string getUserToken();
    std::string getUserId();
    win::UserInfo getOwnerAccountInfo();
    win::UserVcardInfo getOwnerVCardInfo();
    bool setOwnerVCardInfo(const win::UserVcardInfo& card);
    bool getUserInfo(const std::string& userId, const WCallbackInterface<win::UserVcardInfo>& callback);
    bool getUserIdByMobile(const std::string& mobile, const WCallbackInterface<std::string>& callback);
    bool getUserIdByEmail(const std::string& email, const WCallbackInterface<std::string>& callback);
    bool getUserIdByAccount(const std::string& account, const WCallbackInterface<std::string>& callback);
    bool getUserInfoByAccount(const std::string& account, const WCallbackInterface<win::UserVcardInfo>& callback);
    bool getDeviceChargePackage(const std::string& deviceId, int number, enum_ZJ_DEVICE_LANGURAGE language,
                                const WCallbackInterface<WDevicePackagesInfoCallback>& callback);
    bool getSMSPackage(const WCallbackInterface<WUserPackagesInfoCallback>& callback);
    bool get4GPackage(const std::string& deviceId, const WCallbackInterface<WUserPackagesInfoCallback>& callback);

    // The account form: "@" anywhere makes an e-mail address.
    static bool isEmailAccount(const std::string& account);
    // What the mobile requests send: "86-" in front unless a "-" is present.
    static std::string normaliseMobile(const std::string& mobile);

private:
    WUserInfo() = default;

    static WUserInfo* m_instance;
    static std::mutex m_mutex;
};

#endif
