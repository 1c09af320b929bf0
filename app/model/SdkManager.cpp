#include "SdkManager.h"

#include "ConfigManager.h"
#include "GuiThread.h"
#include "ResUtils.h"
#include "UserManager.h"
#include "win_device_manage.h"
#include "win_group.h"
#include "win_user.h"

#include <QDebug>
#include <QDir>
#include <QPointer>
#include <QTimer>

namespace {

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

SdkManager* SdkManager::getInstance()
{
    static SdkManager* const instance = new SdkManager();
    return instance;
}

SdkManager::SdkManager(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<WSearchDeviceCallback>("WSearchDeviceCallback");
    qRegisterMetaType<EN_ZJ_DEVICE_STATUS>("EN_ZJ_DEVICE_STATUS");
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
    registerMonitors();
    win_start();
}

void SdkManager::registerMonitors()
{
    // The monitors run on SDK threads for the life of the library. They write
    // serverState (this instance is never deleted) and otherwise only copy
    // and post.
    QPointer<SdkManager> self(this);

    win_registerSeverStatusMonitor(WCallbackInterface<WSeverStateCallback>(
        [this, self](WCallback<WSeverStateCallback> notice) {
            const int state = notice.data.status;
            const int reason = notice.data.value;
            m_serverState = state;
            qInfo().noquote() << QStringLiteral("服务状态发生改变") << state << reason;
            if (reason == ZJ_SERVER_REASON_LOGGED_IN_ELSEWHERE)
                GuiThread::post(self, [](SdkManager* m) { emit m->sendThirdLogout(); });
            else if (state == EN_ZJ_SERVER_STATUS_LOGGED_IN)
                GuiThread::post(self, [](SdkManager* m) { emit m->sendThirdLoginFinished(); });
        }));

    win_registerDeviceDiscoveryMonitor(WCallbackInterface<WSearchDeviceCallback>(
        [self](WCallback<WSearchDeviceCallback> notice) {
            const WSearchDeviceCallback found = notice.data;
            qInfo().noquote() << QStringLiteral("发现设备") << fromUtf8(found.deviceId);
            GuiThread::post(self, [found](SdkManager* m) { emit m->sendFoundDevice(found); });
        }));

    win_registerDeviceStatusMonitor(WCallbackInterface<WDeviceStatueCallback>(
        [self](WCallback<WDeviceStatueCallback> notice) {
            const QString deviceId = fromUtf8(notice.data.deviceId);
            const EN_ZJ_DEVICE_STATUS status = notice.data.status;
            qInfo().noquote() << QStringLiteral("设备状态改变") << deviceId << static_cast<int>(status)
                              << (notice.data.flag ? "true" : "false");
            GuiThread::post(self, [deviceId, status](SdkManager* m) { emit m->sendDeviceStatueChange(deviceId, status); });
        }));

    win_registerDeviceEventNoticeMonitor(WCallbackInterface<WEventNoticeCallback>(
        [self](WCallback<WEventNoticeCallback> notice) {
            const QString deviceId = fromUtf8(notice.data.deviceId);
            const win::DeviceEventInfo event = notice.data.event;
            qInfo().noquote() << QStringLiteral("事件通知") << deviceId;
            GuiThread::post(self, [deviceId, event](SdkManager* m) { emit m->sendDeviceEventNotice(deviceId, event); });
        }));

    win_registerGroupUpdateMonitor(WCallbackInterface<int>([self](WCallback<int>) {
        qInfo().noquote() << QStringLiteral("组信息更新");
        GuiThread::post(self, [](SdkManager* m) { emit m->sendUserGroupUpdate(); });
    }));

    win_registerDeviceConfigChangeMonitor(WCallbackInterface<WDeviceConfigChangeCallback>(
        [self](WCallback<WDeviceConfigChangeCallback> notice) {
            const QString deviceId = fromUtf8(notice.data.deviceId);
            qInfo().noquote() << QStringLiteral("设备配置更新") << deviceId
                              << QStringLiteral("0x%1").arg(static_cast<uint>(notice.data.item), 0, 16);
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
    QDir(config->getSdkCachePath()).removeRecursively();
    QDir(config->getSdkConfigPath()).removeRecursively();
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

void SdkManager::runAccountFlow(const AccountFlow& flow, const QString& account, const AccountSend& send)
{
    qInfo().noquote() << QString::fromUtf8(flow.requestLog) << account;
    QPointer<SdkManager> self(this);
    const WCallbackInterface<int> callback([self, f = flow, account](WCallback<int> answer) {
        // The account result is the payload; the callback's own code is not
        // read.
        const int code = answer.data;
        if (code == 0)
            qInfo().noquote() << QString::fromUtf8(f.successLog) << account;
        else
            qWarning().noquote() << QString::fromUtf8(f.failureLog) << account << code;
        GuiThread::post(self, [f, code](SdkManager* m) {
            if (code == 0)
                emit(m->*f.finished)();
            else
                emit(m->*f.failed)(code, m->getErrMsg(code));
        });
    });
    if (!send(callback)) {
        // Refused at once: answered by nothing, so the waiting page hears it
        // from here.
        qWarning().noquote() << QString::fromUtf8(flow.failureLog) << account << -1;
        GuiThread::post(self, [failed = flow.failed](SdkManager* m) { emit(m->*failed)(-1, QString()); });
    }
}

void SdkManager::userLogin(QString account, QString password)
{
    static const AccountFlow flow{"登录账号", "登录成功:", "登录失败:", &SdkManager::sendLoginFinished,
                                  &SdkManager::sendLoginFailed};
    const std::string user = utf8(account);
    const std::string pwd = utf8(password);
    runAccountFlow(flow, account,
                   [&](const WCallbackInterface<int>& cb) { return win_loginAccount(user, pwd, cb); });
}

void SdkManager::qrCodeLogin(const QString& token, const QString& userId)
{
    if (!win_setUserLoginInfByQrcode(utf8(token), utf8(userId)))
        qWarning().noquote() << QStringLiteral("二维码登录失败:") << userId;
}

void SdkManager::logout()
{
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
    static const AccountFlow flow{"获取注册验证码", "获取注册验证码成功:", "获取注册验证码失败:",
                                  &SdkManager::sendRegisterVerifyCodeFinish,
                                  &SdkManager::sendRegisterVerifyCodeFailed};
    queryVerifyCode(flow, account, EN_ZJ_VERIFYCODE_TYPE_REGIST);
}

void SdkManager::queryRetVerifyCode(const QString& account)
{
    static const AccountFlow flow{"获取重置密码验证码", "获取重置密码验证码成功:", "获取重置密码验证码失败:",
                                  &SdkManager::sendRetVerifyCodeFinish, &SdkManager::sendRetVerifyCodeFailed};
    queryVerifyCode(flow, account, EN_ZJ_VERIFYCODE_TYPE_RESETPWD);
}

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
    static const AccountFlow flow{"注册账号", "注册账号成功:", "注册账号失败:", &SdkManager::sendRegisterFinish,
                                  &SdkManager::sendRegisterFailed};
    sendWithCode(flow, account, password, code, static_cast<CodedRequest>(&win_registerAccount));
}

void SdkManager::resetAccountPwd(const QString& account, const QString& password, const QString& code)
{
    static const AccountFlow flow{"重置密码", "重置密码成功:", "重置密码失败:", &SdkManager::sendRetFinish,
                                  &SdkManager::sendRetFailed};
    sendWithCode(flow, account, password, code, &win_resetPassword);
}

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
