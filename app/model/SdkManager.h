#ifndef WARDEYE_SDKMANAGER_H
#define WARDEYE_SDKMANAGER_H

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <list>

#include "DeviceMainInfo.h"
#include "MetaTypes.h"
#include "WCallbackInterface.h"
#include "WCallbackRecords.h"
#include "win_sdk_types.h"
#include "win_group.h"
#include "win_types.h"

Q_DECLARE_METATYPE(WSearchDeviceCallback)
Q_DECLARE_METATYPE(EN_ZJ_DEVICE_STATUS)

// The program's single door to libkorvane for the account and the devices.
// It starts and stops the library, registers the six standing monitors, and
// turns every monitor notice and every answer of its requests into one of its
// signals.
//
// Threads: all functions are called on the GUI thread. The library answers on
// its own threads; those answers only copy their values and cross to the GUI
// thread through GuiThread (with a QPointer taken when the request was made),
// so every signal below is emitted on the GUI thread. A flow of two steps
// crosses first and sends its second request from the GUI thread: no request
// leaves from an SDK thread. (serverState is the one field an SDK thread
// writes.)
//
// A singleton created on the first getInstance() and never deleted.
class SdkManager : public QObject
{
    Q_OBJECT
public:
    // The cloud account of this deployment; the QR-code login sends the same.
    static constexpr const char* kCompanyId = "82539d62f0f54b78";
    static constexpr const char* kAppId = "4031872265904418";
    static constexpr const char* kAppVersion = "2.2.2.1";
    // The test signalling server, used when the test server is selected.
    static constexpr const char* kTestSignalHost = "sig-test.wardeye.example";

    static SdkManager* getInstance();

    // Starts the library: win_init (configuration, then cache folder),
    // win_setAuthInfo, win_setAppVersion, win_setNetStatus(2),
    // win_setLocalLanguage, win_setLocalSignAddr (test server only), the six
    // monitors, win_start. No result is tested.
    void initSdk();
    // win_stop: no monitor or answer is delivered afterwards.
    void destroySdk();
    // Removes the SDK cache folder, then the SDK configuration folder, with
    // everything in them; failures are ignored. Called before initSdk when
    // the server selection changed.
    void clearSdkCache();

    // win_setNetStatus(2) when online, 0 when not.
    void setNetState(bool online);
    // True when the last server status the library reported is 4. One half
    // of the login state: the program asks MainObject::isLogin, which needs
    // this and UserManager::isLogin.
    bool isLogin();
    // False from a lost connection to the cloud until it is back
    // (sendCloudConnectionChange).
    bool isCloudConnected() const { return m_cloudConnected; }

    // Account flows. Each asynchronous one answers exactly once through its
    // signal pair: success, or failure with the account result code and
    // getErrMsg(code). A request the library refuses at once answers the
    // failure signal with code -1 and an empty message (queued, like an
    // answer). A successful login (of either kind) is completed by the
    // server-status monitor: sendThirdLoginFinished. An answer that does not
    // come within the account time-out fails with kAnswerTimedOut.
    void userLogin(QString account, QString password);
    // How long an account request waits for its answer; a test may shorten
    // it. The default leaves a slow cloud (answers in 15-20 s) its time.
    static constexpr int kAccountAnswerTimeoutMs = 60000;
    static constexpr int kAnswerTimedOut = -1001;
    static void setAccountAnswerTimeout(int ms = kAccountAnswerTimeoutMs);
    // Hands a QR-code login over to the library; its result is only logged.
    void qrCodeLogin(const QString& token, const QString& userId);
    // Emits sendLogout() at once when the library accepts the logout;
    // nothing when it refuses.
    void logout();
    void queryRegisterVerifyCode(const QString& account);
    void queryRetVerifyCode(const QString& account);
    void registerAccount(const QString& account, const QString& password, const QString& code);
    void resetAccountPwd(const QString& account, const QString& password, const QString& code);

    // The translated message of an account result code; empty for codes
    // without one.
    QString getErrMsg(int code);

    // Device flows. The answers arrive as the signals named; a request the
    // library refuses at once is answered by the same signal with code -1
    // (queued, like an answer), except for the fire-and-forget commands.
    // A LAN search, and a second one 1500 ms later; each device found comes
    // as sendFoundDevice, duplicates included.
    void searchDevice();
    // sendDeviceAddResult(code, deviceId). A name that is not empty once
    // cleaned (NameText) is given to the device only when the add succeeded.
    void addDevice(const QString& deviceId, const QString& name);
    // sendDeviceLicenseAddResult: -1 no device for the code (deviceId is the
    // code as typed), -2 already bound (to this account or another; msg tells
    // which, also when the other owner's card cannot be read), else the add's
    // own result.
    void addDeviceByLicense(const QString& license);
    // The same; `answered` (when set) also hears this request's one answer,
    // on the GUI thread, right after the signal: a caller tells its own
    // request from others sent meanwhile.
    using LicenseAnswer = std::function<void(int code, const QString& deviceId, const QString& msg)>;
    void addDeviceByLicense(const QString& license, const LicenseAnswer& answered);
    // sendDeviceRemoveResult(code, deviceId).
    void removeDevice(const QString& deviceId);
    // sendFindUserInfo(name, userId), or sendFindUserInfoFailed(code, account).
    void getUserInfo(const QString& account);
    // sendShearDeviceResult(code, deviceId, userId).
    void shearDeviceToUser(const QString& deviceId, const QString& userId);
    // Fire and forget: the effect shows later through the monitors.
    void setLightMode(const QString& deviceId, enum_ZJ_IRMODE mode);
    void inversionCamera(const QString& deviceId);
    void awakeLowPowerDevice(const QString& deviceId);

    // The account's devices from the library's list, new records that the
    // caller owns (groupId 0, ownerName empty); a later entry with the same
    // id replaces an earlier one. *ok (when given) is false when the list
    // could not be read at all: the map is then empty, and that says nothing
    // about the account's devices.
    QMap<QString, DeviceMainInfo*> getUserDeviceAll(bool* ok = nullptr);
    // The ids of the library's list, in list order; *ok as above.
    QStringList getUserDeviceIdAll(bool* ok = nullptr);
    // A new record of the first entry with this id, owned by the caller;
    // null when the list has none.
    DeviceMainInfo* getDeviceInfo(const QString& deviceId);
    // As getDeviceInfo(), from a reading of the list at most maxAgeMs old (a
    // new reading when the kept one is older). Reading the list costs as much
    // for one device as for all (tens of ms at 10,000 devices): refreshes of
    // many devices that fall due together share one reading. *readAtMs gets
    // the reading's time on the steady clock (QElapsedTimer's reference, in
    // ms), so a caller can tell what it wrote since. GUI thread only.
    DeviceMainInfo* getRecentDeviceInfo(const QString& deviceId, int maxAgeMs, qint64* readAtMs);

    // Capability queries of the library's records; false, 0 or an empty text
    // when the library knows no such device (or no such entry).
    bool hasPtzAbility(const QString& deviceId);
    bool isHasLamp(const QString& deviceId);
    bool isCameraDevice(const QString& deviceId);
    bool isHasIrLed(const QString& deviceId);
    bool isCanPopUpPlay(const QString& deviceId);
    QString getDeviceName(const QString& deviceId);
    QString getEventTypeName(const QString& deviceId, win::DeviceEventType type);

signals:
    void sendUserGroupUpdate();
    void sendLoginFailed(int errCode, QString msg);
    void sendLoginFinished();
    void sendThirdLoginFinished();
    void sendLogout();
    void sendThirdLogout();
    void sendFoundDevice(WSearchDeviceCallback deviceInfo);
    void sendDeviceStatueChange(QString deviceId, EN_ZJ_DEVICE_STATUS state);
    void sendDeviceEventNotice(QString deviceId, win::DeviceEventInfo eInfo);
    void sendGroupUpdate();
    void sendDeviceConfigChange(QString deviceId);
    void sendDeviceAddResult(int code, QString deviceId);
    void sendDeviceLicenseAddResult(int code, QString deviceId, QString msg);
    void sendDeviceRemoveResult(int code, QString deviceId);
    void sendFindUserInfo(QString userName, QString userId);
    void sendFindUserInfoFailed(int code, QString account);
    void sendShearDeviceResult(int code, QString deviceId, QString userId);
    void sendRegisterVerifyCodeFinish();
    void sendRegisterVerifyCodeFailed(int code, QString msg);
    void sendRetVerifyCodeFinish();
    void sendRetVerifyCodeFailed(int code, QString msg);
    void sendRegisterFinish();
    void sendRegisterFailed(int code, QString msg);
    void sendRetFinish();
    void sendRetFailed(int code, QString msg);
    // The connection to the cloud was lost (false) or is back (true), as the
    // server-status monitor reports it: once per change. A forced logout is
    // no lost connection.
    void sendCloudConnectionChange(bool connected);

public slots:
    // Coalesces group notices: the first of a burst starts a 1000 ms wait,
    // after which sendGroupUpdate() is emitted once.
    void onUserGroupUpdate();

private:
    explicit SdkManager(QObject* parent = nullptr);

    // One asynchronous account request whose answer is a result code.
    struct AccountFlow
    {
        const char* requestLog;
        const char* successLog;
        const char* failureLog;
        void (SdkManager::*finished)();
        void (SdkManager::*failed)(int, QString);
    };
    using AccountSend = std::function<bool(const WCallbackInterface<int>&)>;
    void runAccountFlow(const AccountFlow& flow, const QString& account, const AccountSend& send);
    static int s_accountAnswerTimeoutMs;
    void queryVerifyCode(const AccountFlow& flow, const QString& account, enum_ZJ_VERIFYCODE_TYPE type);
    // Registration and password reset: account, password, verification code.
    using CodedRequest = bool (*)(const std::string&, const std::string&, const std::string&,
                                  const WCallbackInterface<int>&);
    void sendWithCode(const AccountFlow& flow, const QString& account, const QString& password, const QString& code,
                      CodedRequest request);

    void registerMonitors();
    // GUI thread: emits sendCloudConnectionChange when the state changes.
    void setCloudConnected(bool connected);
    // The library's device list, read once per pass of the event loop: a
    // whole account's devices refreshing together would otherwise read the
    // whole list once each. GUI thread only.
    const std::list<win::DeviceBriefInfo>& deviceList();
    const win::DeviceBriefInfo* findListEntry(const QString& deviceId);
    static QHash<QString, const win::DeviceBriefInfo*> indexById(const std::list<win::DeviceBriefInfo>& list);

    // The second steps of the device-code add and the account look-up; GUI
    // thread, like every request.
    void addOwnerlessDevice(const QString& deviceId, const LicenseAnswer& answered);
    void reportBoundToOther(const QString& deviceId, const QString& ownerId, const LicenseAnswer& answered);
    // Emits sendDeviceLicenseAddResult, then tells `answered`. GUI thread.
    void reportLicenseAdd(const LicenseAnswer& answered, int code, const QString& deviceId, const QString& msg);
    void requestUserCard(const QString& account, const QString& userId);

    // Written by the server-status monitor on an SDK thread.
    std::atomic<int> m_serverState {0};
    // GUI thread only.
    bool m_groupUpdatePending = false;
    // What the last sendCloudConnectionChange said; connected at start.
    bool m_cloudConnected = true;
    bool m_deviceListRead = false;
    // The turn's reading failed (the library gave no list at all).
    bool m_deviceListFailed = false;
    std::list<win::DeviceBriefInfo> m_deviceList;
    QHash<QString, const win::DeviceBriefInfo*> m_deviceListIndex;
    // The reading that getRecentDeviceInfo() keeps; dropped once too old
    // for any caller to want it.
    qint64 m_keptReadAtMs = -1;
    std::list<win::DeviceBriefInfo> m_keptList;
    QHash<QString, const win::DeviceBriefInfo*> m_keptIndex;
    bool m_keptReleasePending = false;
};

#endif // WARDEYE_SDKMANAGER_H
