/*
 * Stands between the SDK's callbacks and the program's Qt signals. Requests go out from the GUI
 * thread; their answers arrive on SDK threads, are copied into values and posted through GuiThread
 * back to the single instance, which emits the signal. Where a request has a result signal, a
 * refusal by the SDK is posted the same way with code -1, so the receiver need not treat it apart.
 * Device lists are read synchronously and kept for a short while in two separate stores, one for
 * the current turn of the event loop and one with an age limit chosen by the caller.
 */
#include "SdkManager.h"

#include "ConfigManager.h"
#include "GuiThread.h"
#include "NameText.h"
#include "ResUtils.h"
#include "StdText.h"
#include "UserManager.h"
#include "win_device_config.h"
#include "win_device_manage.h"
#include "win_group.h"
#include "win_user.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

SdkManager* SdkManager::getInstance()
{
    static SdkManager* const instance = new SdkManager();
    return instance;
}

SdkManager::SdkManager(QObject* parent) : QObject(parent)
{
    // Queued signal connections copy their arguments through the meta-type system, which must know
    // these types by name.
    qRegisterMetaType<WSearchDeviceCallback>("WSearchDeviceCallback");
    qRegisterMetaType<EN_ZJ_DEVICE_STATUS>("EN_ZJ_DEVICE_STATUS");
    // Queued, so the slot runs from the event loop after the emit has returned.
    connect(this, &SdkManager::sendUserGroupUpdate, this, &SdkManager::onUserGroupUpdate, Qt::QueuedConnection);
}

void SdkManager::initSdk()
{
    // The account folder follows the logged-in account from now on.
    UserManager::getInstance();

    ConfigManager* config = ConfigManager::getInstance();
    win_init(utf8(config->getSdkConfigPath()), utf8(config->getSdkCachePath()));
    win_setAuthInfo(kCompanyId, kAppId);
    win_setAppVersion(kAppVersion);
    win_setNetStatus(EN_ZJ_NETWORK_TYPE_CONNECTED);
    win_setLocalLanguage(static_cast<enum_ZJ_DEVICE_LANGURAGE>(ResUtils::getSystemLanguage()));
    if (config->isTestServer())
        win_setLocalSignAddr(kTestSignalHost);
    // Registered before win_start(), so that a notice sent right after the start already finds its
    // function.
    registerMonitors();
    win_start();
}

void SdkManager::registerMonitors()
{
    // The monitors run on SDK threads for the life of the library. They write
    // serverState (this instance is never deleted) and otherwise only copy
    // and post.
    QPointer<SdkManager> self(this);

    win_registerSeverStatusMonitor(
        WCallbackInterface<WSeverStateCallback>([this, self](WCallback<WSeverStateCallback> notice) {
            const int state = notice.data.status;
            const int reason = notice.data.value;
            // Written here and not in posted work, so isLogin() can tell the new state while the
            // signals about it still wait in the event queue.
            m_serverState = state;
            qInfo().noquote() << QStringLiteral("服务状态发生改变") << state << reason;
            // Offline for any reason but a forced logout is a lost connection;
            // connected or logged in again is the connection back.
            const bool dropped = state == EN_ZJ_SERVER_STATUS_OFFLINE && reason != ZJ_SERVER_REASON_LOGGED_IN_ELSEWHERE;
            const bool connected = state == EN_ZJ_SERVER_STATUS_CONNECTED || state == EN_ZJ_SERVER_STATUS_LOGGED_IN;
            // Offline because of a login elsewhere sets neither flag: the connection state stays
            // as it was and sendThirdLogout() tells of it. When both are posted, the connection
            // change arrives before the login signal, as posts from one thread keep their order.
            if (dropped || connected)
                GuiThread::post(self, [connected](SdkManager* m) { m->setCloudConnected(connected); });
            // The reason is looked at before the state, so a notice that carries the forced logout
            // is not announced as a finished login, whatever its state.
            if (reason == ZJ_SERVER_REASON_LOGGED_IN_ELSEWHERE)
                GuiThread::post(self, [](SdkManager* m) { emit m->sendThirdLogout(); });
            else if (state == EN_ZJ_SERVER_STATUS_LOGGED_IN)
                GuiThread::post(self, [](SdkManager* m) { emit m->sendThirdLoginFinished(); });
        }));

    win_registerDeviceDiscoveryMonitor(
        WCallbackInterface<WSearchDeviceCallback>([self](WCallback<WSearchDeviceCallback> notice) {
            const WSearchDeviceCallback found = notice.data;
            qInfo().noquote() << QStringLiteral("发现设备") << fromUtf8(found.deviceId);
            GuiThread::post(self, [found](SdkManager* m) { emit m->sendFoundDevice(found); });
        }));

    win_registerDeviceStatusMonitor(
        WCallbackInterface<WDeviceStatueCallback>([self](WCallback<WDeviceStatueCallback> notice) {
            const QString deviceId = fromUtf8(notice.data.deviceId);
            const EN_ZJ_DEVICE_STATUS status = notice.data.status;
            qInfo().noquote() << QStringLiteral("设备状态改变") << deviceId << static_cast<int>(status)
                              << (notice.data.flag ? "true" : "false");
            // The notice's flag goes to the log only; receivers get the id and the status.
            GuiThread::post(self,
                            [deviceId, status](SdkManager* m) { emit m->sendDeviceStatueChange(deviceId, status); });
        }));

    win_registerDeviceEventNoticeMonitor(
        WCallbackInterface<WEventNoticeCallback>([self](WCallback<WEventNoticeCallback> notice) {
            const QString deviceId = fromUtf8(notice.data.deviceId);
            const win::DeviceEventInfo event = notice.data.event;
            qInfo().noquote() << QStringLiteral("事件通知") << deviceId;
            GuiThread::post(self, [deviceId, event](SdkManager* m) { emit m->sendDeviceEventNotice(deviceId, event); });
        }));

    // The number in the notice is not used. The signal emitted here also feeds
    // onUserGroupUpdate(), which gathers several notices into one sendGroupUpdate().
    win_registerGroupUpdateMonitor(WCallbackInterface<int>([self](WCallback<int>) {
        qInfo().noquote() << QStringLiteral("组信息更新");
        GuiThread::post(self, [](SdkManager* m) { emit m->sendUserGroupUpdate(); });
    }));

    win_registerDeviceConfigChangeMonitor(
        WCallbackInterface<WDeviceConfigChangeCallback>([self](WCallback<WDeviceConfigChangeCallback> notice) {
            const QString deviceId = fromUtf8(notice.data.deviceId);
            qInfo().noquote() << QStringLiteral("设备配置更新") << deviceId
                              << QStringLiteral("0x%1").arg(static_cast<uint>(notice.data.item), 0, 16);
            // Receivers learn which device changed but not what: the changed item is only logged,
            // so they have to read the settings they show again.
            GuiThread::post(self, [deviceId](SdkManager* m) { emit m->sendDeviceConfigChange(deviceId); });
        }));
}

void SdkManager::destroySdk()
{
    win_stop();
}

void SdkManager::clearSdkCache()
{
    ConfigManager* config = ConfigManager::getInstance();
    // The folders go too, not just their contents.
    QDir(config->getSdkCachePath()).removeRecursively();
    QDir(config->getSdkConfigPath()).removeRecursively();
}

void SdkManager::setCloudConnected(bool connected)
{
    // Reports changes only. A login usually brings CONNECTED and then LOGGED_IN, which both arrive
    // here as true; the second one ends at this line.
    if (connected == m_cloudConnected)
        return;
    m_cloudConnected = connected;
    qInfo().noquote() << QStringLiteral("云连接") << (connected ? "back" : "lost");
    emit sendCloudConnectionChange(connected);
}

void SdkManager::setNetState(bool online)
{
    win_setNetStatus(online ? EN_ZJ_NETWORK_TYPE_CONNECTED : EN_ZJ_NETWORK_TYPE_NONE);
}

bool SdkManager::isLogin()
{
    const int state = m_serverState;
    qInfo().noquote() << QStringLiteral("server status") << state;
    return state == EN_ZJ_SERVER_STATUS_LOGGED_IN;
}

void SdkManager::onUserGroupUpdate()
{
    // The first notice starts a one-second wait and the ones that fall into it are absorbed.
    // Notices at 0, 300 and 900 ms give one sendGroupUpdate() at about 1000 ms. The wait is not
    // restarted by later notices, so a steady stream cannot put the signal off for ever.
    if (m_groupUpdatePending)
        return;
    m_groupUpdatePending = true;
    QTimer::singleShot(1000, this, [this] {
        qInfo().noquote() << QStringLiteral("onUserGroupUpdate");
        emit sendGroupUpdate();
        m_groupUpdatePending = false;
    });
}

// Account flows -----------------------------------------------------------

int SdkManager::s_accountAnswerTimeoutMs = SdkManager::kAccountAnswerTimeoutMs;

void SdkManager::setAccountAnswerTimeout(int ms)
{
    s_accountAnswerTimeoutMs = ms;
}

// The common path of the account requests. The flow holds the log texts and the two result
// signals, and send makes the actual SDK call with the callback built here. The callback keeps its
// own copies of flow and account, because it runs after this method has returned.
void SdkManager::runAccountFlow(const AccountFlow& flow, const QString& account, const AccountSend& send)
{
    qInfo().noquote() << QString::fromUtf8(flow.requestLog) << account;
    QPointer<SdkManager> self(this);
    WCallbackInterface<int> callback([self, f = flow, account](WCallback<int> answer) {
        // The account result is the payload; the callback's own code tells
        // only of an answer that did not come in time.
        const int code = answer.code == kAnswerTimedOut ? kAnswerTimedOut : answer.data;
        if (code == 0)
            qInfo().noquote() << QString::fromUtf8(f.successLog) << account;
        else
            qWarning().noquote() << QString::fromUtf8(f.failureLog) << account << code;
        // The signals are pointers to members, called on the instance that is found alive on
        // arrival. Code 0 emits the success signal without arguments; any other code emits the
        // failure signal with the number and its text.
        GuiThread::post(self, [f, code](SdkManager* m) {
            if (code == 0)
                emit(m->*f.finished)();
            else
                emit(m->*f.failed)(code, m->getErrMsg(code));
        });
    });
    // A form waits for the answer: it is not kept waiting for ever.
    callback.timeout = s_accountAnswerTimeoutMs;
    if (!send(callback)) {
        // Refused at once: answered by nothing, so the waiting page hears it
        // from here.
        qWarning().noquote() << QString::fromUtf8(flow.failureLog) << account << -1;
        // Posted and not emitted directly, so the caller gets the failure after its own call has
        // returned, just as with a real answer.
        GuiThread::post(self, [failed = flow.failed](SdkManager* m) { emit(m->*failed)(-1, QString()); });
    }
}

void SdkManager::userLogin(QString account, QString password)
{
    static const AccountFlow flow {"登录账号", "登录成功:", "登录失败:", &SdkManager::sendLoginFinished,
                                   &SdkManager::sendLoginFailed};
    const std::string user = utf8(account);
    const std::string pwd = utf8(password);
    // The lambda may hold user and pwd by reference because runAccountFlow() calls it before
    // returning and does not store it.
    runAccountFlow(flow, account, [&](const WCallbackInterface<int>& cb) { return win_loginAccount(user, pwd, cb); });
}

void SdkManager::qrCodeLogin(const QString& token, const QString& userId)
{
    // This call takes no callback, so only a refusal is noticed here. The login itself shows as a
    // LOGGED_IN status in the server status monitor, which emits sendThirdLoginFinished().
    if (!win_setUserLoginInfByQrcode(utf8(token), utf8(userId)))
        qWarning().noquote() << QStringLiteral("二维码登录失败:") << userId;
}

void SdkManager::logout()
{
    // Emitted directly: directly connected slots have run by the time logout() returns. When the
    // SDK refuses, no signal follows.
    if (win_logout())
        emit sendLogout();
}

void SdkManager::queryVerifyCode(const AccountFlow& flow, const QString& account, enum_ZJ_VERIFYCODE_TYPE type)
{
    const std::string user = utf8(account);
    runAccountFlow(flow, account,
                   [&](const WCallbackInterface<int>& cb) { return win_requestVerifyCode(user, type, cb); });
}

void SdkManager::queryRegisterVerifyCode(const QString& account)
{
    static const AccountFlow flow {
        "获取注册验证码", "获取注册验证码成功:", "获取注册验证码失败:", &SdkManager::sendRegisterVerifyCodeFinish,
        &SdkManager::sendRegisterVerifyCodeFailed};
    queryVerifyCode(flow, account, EN_ZJ_VERIFYCODE_TYPE_REGIST);
}

void SdkManager::queryRetVerifyCode(const QString& account)
{
    static const AccountFlow flow {"获取重置密码验证码", "获取重置密码验证码成功:", "获取重置密码验证码失败:",
                                   &SdkManager::sendRetVerifyCodeFinish, &SdkManager::sendRetVerifyCodeFailed};
    queryVerifyCode(flow, account, EN_ZJ_VERIFYCODE_TYPE_RESETPWD);
}

// Registering and resetting a password take the same arguments, so the SDK function itself is
// passed in as request. As in userLogin(), the strings need to live only until runAccountFlow()
// returns.
void SdkManager::sendWithCode(const AccountFlow& flow, const QString& account, const QString& password,
                              const QString& code, CodedRequest request)
{
    const std::string user = utf8(account);
    const std::string pwd = utf8(password);
    const std::string verifyCode = utf8(code);
    runAccountFlow(flow, account,
                   [&](const WCallbackInterface<int>& cb) { return request(user, pwd, verifyCode, cb); });
}

void SdkManager::registerAccount(const QString& account, const QString& password, const QString& code)
{
    static const AccountFlow flow {"注册账号", "注册账号成功:", "注册账号失败:", &SdkManager::sendRegisterFinish,
                                   &SdkManager::sendRegisterFailed};
    sendWithCode(flow, account, password, code, static_cast<CodedRequest>(&win_registerAccount));
}

void SdkManager::resetAccountPwd(const QString& account, const QString& password, const QString& code)
{
    static const AccountFlow flow {"重置密码", "重置密码成功:", "重置密码失败:", &SdkManager::sendRetFinish,
                                   &SdkManager::sendRetFailed};
    sendWithCode(flow, account, password, code, &win_resetPassword);
}

// Gives the translated text for the account errors that have one of their own. Any other code
// gives an empty text, so a receiver that wants to show something must fall back on the number.
QString SdkManager::getErrMsg(int code)
{
    switch (code) {
    case 2001:
        return tr("validate_text_account_registered");
    case 2015:
    case 2027:
        return tr("validate_text_account_format_error");
    case 2016:
        return tr("validate_text_account_bound");
    case 2207:
        return tr("toast_verification_code_wrong");
    default:
        return QString();
    }
}

// Device flows ------------------------------------------------------------

namespace {

// The answer's payload is the result; a callback that holds no function
// where nobody reads it.
WCallbackInterface<int> resultCallback(std::function<void(int)> onResult)
{
    return WCallbackInterface<int>([onResult = std::move(onResult)](WCallback<int> answer) { onResult(answer.data); });
}

// Makes a new record from a list entry; the caller owns it. It holds copies, so it stays valid
// when the list it came from is released.
DeviceMainInfo* mainInfoFromEntry(const win::DeviceBriefInfo& entry, const std::string& userId)
{
    auto* info = new DeviceMainInfo;
    info->status = entry.status;
    info->powerMode = entry.recordValue;
    // An entry without an owner is never the user's own. Without the empty() test it would match
    // when the user id is empty as well.
    info->isOwner = !entry.ownerId.empty() && entry.ownerId == userId;
    info->deviceId = fromUtf8(entry.deviceId);
    info->name = fromUtf8(entry.deviceName);
    if (info->name.isEmpty())
        info->name = SdkManager::tr("init_text_new_camera");
    info->entryText = fromUtf8(entry.groupId);
    info->ownerId = fromUtf8(entry.ownerId);
    return info;
}

} // namespace

void SdkManager::searchDevice()
{
    // Nothing is returned here: devices that are found come through the discovery monitor as
    // sendFoundDevice(). The second search 1.5 s later goes through the same monitor.
    win_searchDevice();
    QTimer::singleShot(1500, this, [] { win_searchDevice(); });
}

void SdkManager::addDevice(const QString& deviceId, const QString& given)
{
    // Cleaned before it is captured, so a name of nothing but blanks counts as no name and no
    // renaming is sent.
    const QString name = NameText::cleaned(given);
    QPointer<SdkManager> self(this);
    // The name can be set only once the device has been added, so it is sent from the answer, on
    // the GUI thread. Its own result is not awaited: sendDeviceAddResult() with code 0 tells that
    // the device was added, not that it already has the name.
    const bool accepted = win_addDevice(utf8(deviceId), resultCallback([self, deviceId, name](int code) {
                                            GuiThread::post(self, [code, deviceId, name](SdkManager* m) {
                                                if (code == 0 && !name.isEmpty())
                                                    win_setDeviceName(utf8(deviceId), utf8(name),
                                                                      WCallbackInterface<int>());
                                                emit m->sendDeviceAddResult(code, deviceId);
                                            });
                                        }));
    if (!accepted)
        GuiThread::post(self, [deviceId](SdkManager* m) { emit m->sendDeviceAddResult(-1, deviceId); });
}

void SdkManager::addDeviceByLicense(const QString& license)
{
    addDeviceByLicense(license, LicenseAnswer());
}

void SdkManager::reportLicenseAdd(const LicenseAnswer& answered, int code, const QString& deviceId, const QString& msg)
{
    emit sendDeviceLicenseAddResult(code, deviceId, msg);
    // The overload without an answer function passes an empty one; then the signal alone carries
    // the result.
    if (answered)
        answered(code, deviceId, msg);
}

// First asks which device and owner belong to the license, then takes one of several ways, all
// leading to reportLicenseAdd(). An unknown license gives -1, a device of the user's own or of
// another account gives -2, and one without an owner is added and gives the result of adding.
void SdkManager::addDeviceByLicense(const QString& license, const LicenseAnswer& answered)
{
    QPointer<SdkManager> self(this);
    const auto notFound = [self, license, answered](int code) {
        qWarning().noquote() << QStringLiteral("license获取设备Id失败") << license << code;
        // No device id is known at this point, so the license takes its place in the report and
        // lets a page find the line it belongs to. The SDK's code goes to the log; the receiver
        // gets -1.
        GuiThread::post(self, [license, answered](SdkManager* m) {
            m->reportLicenseAdd(answered, -1, license, QStringLiteral("未找到设备对应的设备"));
        });
    };
    const bool accepted = win_getDeviceIdByLicense(
        utf8(license),
        WCallbackInterface<WDeviceIdCallback>([self, notFound, answered](WCallback<WDeviceIdCallback> answer) {
            const QString deviceId = fromUtf8(answer.data.deviceId);
            const QString ownerId = fromUtf8(answer.data.ownerId);
            if (answer.code != 0 || deviceId.isEmpty()) {
                notFound(answer.code);
                return;
            }
            // The next step is a request of its own: sent from the GUI thread.
            GuiThread::post(self, [deviceId, ownerId, answered](SdkManager* m) {
                // The user id is read when the answer arrives, not when the request was made. The
                // empty owner is ruled out first, otherwise an ownerless device would pass for the
                // user's own if the user id were empty too.
                if (!ownerId.isEmpty() && ownerId == fromUtf8(win_getUserId()))
                    m->reportLicenseAdd(answered, -2, deviceId, QStringLiteral("该设备已在列表中"));
                else if (ownerId.isEmpty())
                    m->addOwnerlessDevice(deviceId, answered);
                else
                    m->reportBoundToOther(deviceId, ownerId, answered);
            });
        }));
    if (!accepted)
        notFound(-1);
}

void SdkManager::addOwnerlessDevice(const QString& deviceId, const LicenseAnswer& answered)
{
    QPointer<SdkManager> self(this);
    // Serves both the SDK's answer and a refusal. Being posted, the result comes after this method
    // has returned in either case.
    const auto report = [self, deviceId, answered](int code) {
        GuiThread::post(self, [code, deviceId, answered](SdkManager* m) {
            m->reportLicenseAdd(answered, code, deviceId, QString());
        });
    };
    if (!win_addDevice(utf8(deviceId), resultCallback(report)))
        report(-1);
}

// Whether or not the owner's card can be read, the code ends as bound, so a
// page counting a list of codes always finishes.
void SdkManager::reportBoundToOther(const QString& deviceId, const QString& ownerId, const LicenseAnswer& answered)
{
    QPointer<SdkManager> self(this);
    const auto report = [self, deviceId, answered](const QString& name) {
        qWarning().noquote() << QStringLiteral("绑定设备失败-已被其他账户绑定") << deviceId;
        // The code is -2, the same as for a device already in the user's list; the message is what
        // tells the two cases apart.
        GuiThread::post(self, [deviceId, name, answered](SdkManager* m) {
            m->reportLicenseAdd(answered, -2, deviceId, m->tr("toast_has_bound").arg(name));
        });
    };
    const bool accepted = win_getUserInfo(
        utf8(ownerId), WCallbackInterface<win::UserVcardInfo>([report, ownerId](WCallback<win::UserVcardInfo> answer) {
            if (answer.code != 0) {
                qWarning().noquote() << QStringLiteral("获取账户信息失败：") << ownerId << answer.code;
                report(ownerId);
                return;
            }
            const QString name = fromUtf8(answer.data.text9);
            qInfo().noquote() << QStringLiteral("获取账户信息成功：") << ownerId << name;
            // The card may hold no name; the owner's id then fills the message, as it does when
            // the card cannot be read.
            report(name.isEmpty() ? ownerId : name);
        }));
    if (!accepted) {
        qWarning().noquote() << QStringLiteral("获取账户信息失败：") << ownerId << -1;
        report(ownerId);
    }
}

void SdkManager::removeDevice(const QString& deviceId)
{
    QPointer<SdkManager> self(this);
    // One report for the answer and for a refusal, so each accepted or refused call is reported in
    // the same form, with the device id to match it by.
    const auto report = [self, deviceId](int code) {
        GuiThread::post(self, [code, deviceId](SdkManager* m) { emit m->sendDeviceRemoveResult(code, deviceId); });
    };
    if (!win_removeDevice(utf8(deviceId), resultCallback(report)))
        report(-1);
}

// Finds a user in two requests, first the id of the account and then, in requestUserCard(), the
// card of that id. A failure of either one ends in sendFindUserInfoFailed() with the account as it
// was given, so the receiver can match it to its search.
void SdkManager::getUserInfo(const QString& account)
{
    QPointer<SdkManager> self(this);
    const auto failed = [self, account](int code) {
        GuiThread::post(self, [code, account](SdkManager* m) { emit m->sendFindUserInfoFailed(code, account); });
    };
    const bool accepted = win_getUserIdByAccount(
        utf8(account), WCallbackInterface<std::string>([self, account, failed](WCallback<std::string> answer) {
            const QString userId = fromUtf8(answer.data);
            // An answer without an id is a failure even when its code is 0, so receivers must go
            // by the signal and not by the code it carries.
            if (answer.code != 0 || userId.isEmpty()) {
                qWarning().noquote() << QStringLiteral("获取账户ID失败：") << account << answer.code;
                failed(answer.code);
                return;
            }
            qInfo().noquote() << QStringLiteral("获取账户ID成功：") << account << userId;
            // The card is a request of its own: sent from the GUI thread.
            GuiThread::post(self, [account, userId](SdkManager* m) { m->requestUserCard(account, userId); });
        }));
    if (!accepted)
        failed(-1);
}

void SdkManager::requestUserCard(const QString& account, const QString& userId)
{
    QPointer<SdkManager> self(this);
    const auto failed = [self, account](int code) {
        GuiThread::post(self, [code, account](SdkManager* m) { emit m->sendFindUserInfoFailed(code, account); });
    };
    const bool accepted = win_getUserInfo(
        utf8(userId),
        WCallbackInterface<win::UserVcardInfo>([self, account, userId, failed](WCallback<win::UserVcardInfo> card) {
            if (card.code != 0) {
                qWarning().noquote() << QStringLiteral("获取账户信息失败：") << userId << card.code;
                failed(card.code);
                return;
            }
            QString name = fromUtf8(card.data.text9);
            qInfo().noquote() << QStringLiteral("获取账户信息成功：") << userId << name;
            // A card without a name is still a found user; the account that was searched for is
            // shown as the name.
            if (name.isEmpty())
                name = account;
            GuiThread::post(self, [name, userId](SdkManager* m) { emit m->sendFindUserInfo(name, userId); });
        }));
    if (!accepted)
        failed(-1);
}

void SdkManager::shearDeviceToUser(const QString& deviceId, const QString& userId)
{
    QPointer<SdkManager> self(this);
    const auto report = [self, deviceId, userId](int code) {
        GuiThread::post(
            self, [code, deviceId, userId](SdkManager* m) { emit m->sendShearDeviceResult(code, deviceId, userId); });
    };
    // Everything is captured by copy, report included, because the answer can come after this
    // method's locals are gone.
    const bool accepted = win_shareDeviceToUserId(utf8(deviceId), utf8(userId), resultCallback([=](int code) {
                                                      qInfo().noquote() << QStringLiteral("分享设备结果") << deviceId
                                                                        << "-->" << userId << code;
                                                      report(code);
                                                  }));
    if (!accepted) {
        qWarning().noquote() << QStringLiteral("分享设备调用失败") << deviceId << "-->" << userId;
        report(-1);
    }
}

// This command and the two after it are sent with an empty callback: their result is not read and
// no signal follows from here.
void SdkManager::setLightMode(const QString& deviceId, enum_ZJ_IRMODE mode)
{
    win_setCamIRMode(utf8(deviceId), mode, WCallbackInterface<int>());
}

void SdkManager::inversionCamera(const QString& deviceId)
{
    win_inversionCamera(utf8(deviceId), WCallbackInterface<int>());
}

void SdkManager::awakeLowPowerDevice(const QString& deviceId)
{
    win_awakeLowPowerDevice(utf8(deviceId), WCallbackInterface<int>());
}

// The list's entries by device id; the first entry of an id that repeats.
QHash<QString, const win::DeviceBriefInfo*> SdkManager::indexById(const std::list<win::DeviceBriefInfo>& list)
{
    // The values point into the given list, so an index must be cleared or rebuilt together with
    // its list. Adding to a std::list would not move its entries, but clearing or assigning it
    // invalidates the pointers.
    QHash<QString, const win::DeviceBriefInfo*> index;
    index.reserve(static_cast<int>(list.size()));
    for (const win::DeviceBriefInfo& entry : list) {
        const QString id = fromUtf8(entry.deviceId);
        // QHash::insert() would replace the value of an id that is already there; the test keeps
        // the first.
        if (!index.contains(id))
            index.insert(id, &entry);
    }
    return index;
}

// Reads the account's devices once per turn of the event loop: the first call asks the SDK, and
// later ones in the same turn get the same list. A page that asks for fifty devices in one loop
// thus costs one reading. The reference, and pointers from findListEntry(), must not be kept
// beyond the turn.
const std::list<win::DeviceBriefInfo>& SdkManager::deviceList()
{
    if (!m_deviceListRead) {
        // Set whatever the outcome, so a failed reading is not repeated for each further call of
        // the turn. The failure is remembered for the methods that report it through ok.
        m_deviceListRead = true;
        m_deviceListFailed = !win_getDeviceListAll(&m_deviceList);
        if (m_deviceListFailed)
            qWarning().noquote() << QStringLiteral("获取设备列表失败");
        m_deviceListIndex = indexById(m_deviceList);
        // A zero timer fires when control is back in the event loop, which ends the life of this
        // reading. List and index are cleared together, as the index points into the list.
        QTimer::singleShot(0, this, [this] {
            m_deviceListRead = false;
            m_deviceListFailed = false;
            m_deviceList.clear();
            m_deviceListIndex.clear();
        });
    }
    return m_deviceList;
}

const win::DeviceBriefInfo* SdkManager::findListEntry(const QString& deviceId)
{
    // Called for its effect: it fills the index if this turn has not read the list yet.
    deviceList();
    return m_deviceListIndex.value(deviceId, nullptr);
}

// Like getDeviceInfo(), but from a reading that outlives the turn and may be up to maxAgeMs old.
// The caller owns the returned record; it is null when the id is not in the reading.
DeviceMainInfo* SdkManager::getRecentDeviceInfo(const QString& deviceId, int maxAgeMs, qint64* readAtMs)
{
    QElapsedTimer now;
    now.start();
    // A timer that has just been started gives the present moment in milliseconds since its
    // clock's reference, a number that can be compared between calls.
    const qint64 nowMs = now.msecsSinceReference();
    // With maxAgeMs 2000 and a reading taken at 10000, a call at 11500 uses it again, while one at
    // 12001 finds it 2001 ms old and reads anew. A time of -1 means that nothing is kept.
    if (m_keptReadAtMs < 0 || nowMs - m_keptReadAtMs > maxAgeMs) {
        // The time is taken before the reading, so the data is never older than its stated age
        // suggests by the length of the call.
        m_keptReadAtMs = nowMs;
        m_keptList = win_getDeviceListAll();
        m_keptIndex = indexById(m_keptList);
        // A whole account's reading is big: it goes once the refreshes that
        // share it are served.
        if (!m_keptReleasePending) {
            // One release timer runs at a time and a newer reading does not restart it. With
            // maxAgeMs 2000 it fires 3000 ms after the first reading; a second one taken at 2500
            // goes with it, which merely costs another reading at the next call.
            m_keptReleasePending = true;
            QTimer::singleShot(qMax(maxAgeMs, 0) + 1000, this, [this] {
                m_keptReleasePending = false;
                m_keptReadAtMs = -1;
                m_keptList.clear();
                m_keptIndex.clear();
            });
        }
    }
    // Calls that were served by the same reading get the same time, so a caller can tell whether
    // the data is new.
    if (readAtMs)
        *readAtMs = m_keptReadAtMs;
    const win::DeviceBriefInfo* entry = m_keptIndex.value(deviceId, nullptr);
    return entry ? mainInfoFromEntry(*entry, win_getUserId()) : nullptr;
}

// The caller owns the records in the map.
QMap<QString, DeviceMainInfo*> SdkManager::getUserDeviceAll(bool* ok)
{
    const std::string userId = win_getUserId();
    QMap<QString, DeviceMainInfo*> devices;
    const std::list<win::DeviceBriefInfo>& list = deviceList();
    // Asked only after deviceList(), which sets the flag. It lets the caller tell a failed reading
    // from an account without devices.
    if (ok)
        *ok = !m_deviceListFailed;
    for (const win::DeviceBriefInfo& entry : list) {
        DeviceMainInfo* info = mainInfoFromEntry(entry, userId);
        auto it = devices.find(info->deviceId);
        // For an id that repeats, the later entry wins here, while indexById() keeps the first.
        // The replaced record is deleted because the map held its only pointer.
        if (it != devices.end()) {
            delete it.value();
            it.value() = info;
        } else {
            devices.insert(info->deviceId, info);
        }
    }
    qInfo().noquote() << QStringLiteral("获取设备列表") << devices.size();
    return devices;
}

QStringList SdkManager::getUserDeviceIdAll(bool* ok)
{
    QStringList ids;
    const std::list<win::DeviceBriefInfo>& list = deviceList();
    if (ok)
        *ok = !m_deviceListFailed;
    // The ids keep the order of the list, and one that repeats appears as often as the list has
    // it.
    for (const win::DeviceBriefInfo& entry : list)
        ids.append(fromUtf8(entry.deviceId));
    return ids;
}

DeviceMainInfo* SdkManager::getDeviceInfo(const QString& deviceId)
{
    const win::DeviceBriefInfo* entry = findListEntry(deviceId);
    // A new record owned by the caller, or null, which means an unknown id or a list that could
    // not be read.
    return entry ? mainInfoFromEntry(*entry, win_getUserId()) : nullptr;
}

bool SdkManager::hasPtzAbility(const QString& deviceId)
{
    const stru_ZJ_INNER_IOT_INFO* info = win_getInnerIotInfo(utf8(deviceId));
    // Without a record from the SDK the answer is false, so false can also mean that the abilities
    // are not known. The checks below follow the same rule.
    return info && info->iPtzAbility != 0;
}

bool SdkManager::isHasLamp(const QString& deviceId)
{
    const stru_ZJ_INNER_IOT_INFO* info = win_getInnerIotInfo(utf8(deviceId));
    return info && info->iLampAbility != 0;
}

bool SdkManager::isCameraDevice(const QString& deviceId)
{
    const stru_ZJ_CAMERA_INFO* info = win_getCameraInfo(utf8(deviceId), 0);
    return info && info->iStreamCount != 0;
}

bool SdkManager::isHasIrLed(const QString& deviceId)
{
    const stru_ZJ_CAMERA_INFO* info = win_getCameraInfo(utf8(deviceId), 0);
    return info && info->iIrLedAbility != 0;
}

bool SdkManager::isCanPopUpPlay(const QString& deviceId)
{
    const stru_ZJ_CAMERA_INFO* info = win_getCameraInfo(utf8(deviceId), 0);
    return info && info->iPopUpPlayAbility != 0;
}

QString SdkManager::getDeviceName(const QString& deviceId)
{
    const stru_ZJ_DEVICE_INFO* info = win_getDeviceInfo(utf8(deviceId));
    if (!info)
        return QString();
    // The length is measured within the array's bounds, because a name that fills the whole array
    // would have no closing zero byte to stop at.
    return QString::fromUtf8(info->acDeviceName,
                             static_cast<int>(qstrnlen(info->acDeviceName, sizeof(info->acDeviceName))));
}

QString SdkManager::getEventTypeName(const QString& deviceId, win::DeviceEventType type)
{
    // The names belong to the device, so they are looked up in its own list on each call. The
    // first entry of the type counts; a type that is not listed gives an empty name.
    for (const win::DeviceEventTypeInfo& entry : win_getDeviceEventInfoList(utf8(deviceId))) {
        if (entry.eventType == type)
            return fromUtf8(entry.name);
    }
    return QString();
}
