/*
 * Keeps one device's record and its answered details fresh. Timers and notices start the requests;
 * an answer is copied on the SDK thread, posted to the GUI thread, stored under the mutex and
 * then, for most kinds, announced by a signal. A new record schedules a further round of detail
 * requests a second later. The mutex is not recursive, so methods here release it before calling a
 * getter or emitting a signal.
 */
#include "DeviceInfo.h"

#include "FrameSlices.h"
#include "GuiThread.h"
#include "ResUtils.h"
#include "SdkManager.h"
#include "StdText.h"
#include "win_device_config.h"
#include "win_tf_card.h"
#include "win_user.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// A sleeping device counts as online, so its storage card is still asked for and its network type
// is kept.
bool isOnlineStatus(int status)
{
    return status == EN_ZJ_DEVICE_STATUS_ONLINE || status == EN_ZJ_DEVICE_STATUS_SLEEP
           || status == EN_ZJ_DEVICE_STATUS_AWAKE;
}

// The language the package names come in. Reading it means reading the
// settings file, and a refresh asks for a thousand devices' packages within
// a few slices: the value is kept until the event loop runs again.
int systemLanguage()
{
    // These two have no lock, so the function must stay on the GUI thread.
    static bool known = false;
    static int language = 0;
    if (!known) {
        language = ResUtils::getSystemLanguage();
        known = true;
        QTimer::singleShot(0, FrameSlices::instance(), [] { known = false; });
    }
    return language;
}

// Now on the steady clock, in ms (QElapsedTimer's reference).
qint64 steadyMs()
{
    QElapsedTimer clock;
    clock.start();
    // The clock was started a moment ago, so its start time is now. Values from separate calls
    // share one reference and can be compared with each other.
    return clock.msecsSinceReference();
}

} // namespace

DeviceInfo::DeviceInfo(DeviceMainInfo* info, QObject* parent) : QObject(parent), mainInfo(info)
{
    if (!mainInfo) {
        qWarning().noquote() << QStringLiteral("添加空设备数据");
        return;
    }
    connect(this, &DeviceInfo::sendUpdateNetInfoFinished, this, &DeviceInfo::onUpdateNetInfoFinished);
    // A whole account's devices are made at once: their refreshes run in
    // slices rather than on a timer each.
    FrameSlices* slices = FrameSlices::instance();
    // The refresh at 2 s schedules its own initData() a second later, so the details are asked for
    // at about 3 s and again at 7 s.
    slices->after(2000, this, [this] { refreshMainInfo(); });
    slices->after(7000, this, [this] { initData(); });
    // A new object may live where a destroyed one lived.
    ResUtils::removeDeletedObject(this);
}

DeviceInfo::~DeviceInfo()
{
    // Marked as deleted first, so that a network answer arriving on an SDK thread during
    // destruction finds the address refused in updateNetInfo()'s callback.
    ResUtils::addDeletedObject(this);
    removeCallback();
    // The lock goes out of scope at the end of this body, before the mutex itself is destroyed
    // with the other members.
    QMutexLocker lock(&mutex);
    delete mainInfo;
    mainInfo = nullptr;
}

// The answer copies its payload on the SDK thread and is applied on the GUI
// thread, and only while this object still exists.
template <typename Answer>
WCallbackInterface<Answer> DeviceInfo::answerTo(std::function<void(DeviceInfo*, const WCallback<Answer>&)> apply)
{
    QPointer<DeviceInfo> self(this);
    WCallbackInterface<Answer> callback([self, apply](WCallback<Answer> answer) {
        GuiThread::post(self, [apply, answer](DeviceInfo* device) { apply(device, answer); });
    });
    callback.owner = this;
    return callback;
}

// The lock covers just the reading of the pointer. Callers use the fields after it is released,
// and the pointer dies with this object.
DeviceMainInfo* DeviceInfo::getMainInfo()
{
    QMutexLocker lock(&mutex);
    return mainInfo;
}

QString DeviceInfo::getDeviceId()
{
    QMutexLocker lock(&mutex);
    return mainInfo ? mainInfo->deviceId : QString();
}

QString DeviceInfo::getDeviceName()
{
    QMutexLocker lock(&mutex);
    return mainInfo ? mainInfo->name : QString();
}

EN_ZJ_DEVICE_STATUS DeviceInfo::getDeviceState()
{
    QMutexLocker lock(&mutex);
    return static_cast<EN_ZJ_DEVICE_STATUS>(mainInfo ? mainInfo->status : 0);
}

bool DeviceInfo::isOnline()
{
    QMutexLocker lock(&mutex);
    return mainInfo && isOnlineStatus(mainInfo->status);
}

bool DeviceInfo::isLowPower()
{
    QMutexLocker lock(&mutex);
    return mainInfo && mainInfo->powerMode > 0;
}

bool DeviceInfo::hasTfCard()
{
    QMutexLocker lock(&mutex);
    return tfCardInfo.value4 == 0 && tfCardInfo.value1 != 0;
}

bool DeviceInfo::hasCloudPackage()
{
    QMutexLocker lock(&mutex);
    return cloudPackage;
}

bool DeviceInfo::isNoCloudAndCard()
{
    return !hasCloudPackage() && !hasTfCard();
}

bool DeviceInfo::is4GNet()
{
    QMutexLocker lock(&mutex);
    return netType == EN_ZJ_NETWORK_TYPE_SIM;
}

bool DeviceInfo::has4GCard()
{
    // The library is asked without the mutex held; getDeviceId() takes and releases it on its own.
    return !win_getDeviceSimInfoList(utf8(getDeviceId())).empty();
}

bool DeviceInfo::isPlat4GCard()
{
    QMutexLocker lock(&mutex);
    return plat4GCard;
}

bool DeviceInfo::has4GTraffic()
{
    QMutexLocker lock(&mutex);
    // A total of -1 stands for an unlimited plan, so the remaining amount does not matter then.
    return remaining4GTraffic > 0 || total4GTraffic == -1;
}

bool DeviceInfo::is4GReminder()
{
    // Must come before the lock below, since is4GNet() takes the same mutex.
    if (!is4GNet())
        return false;
    QMutexLocker lock(&mutex);
    if (total4GTraffic == -1)
        return false;
    // The limits are 1048576 for the total and 3145728 for the remainder. Leaving here on a small
    // total also keeps zero, the value before the first answer, out of the division below.
    if (total4GTraffic < (1 << 20) || remaining4GTraffic < 3 * (1 << 20))
        return true;
    // With a total of 200 << 20, a remainder of 5 << 20 gives 0.025 and a reminder; 7 << 20 gives
    // 0.035 and none.
    return 0.03 > static_cast<double>(remaining4GTraffic) / static_cast<double>(total4GTraffic);
}

QPixmap DeviceInfo::getAliveImage()
{
    return aliveImage;
}

void DeviceInfo::setDeviceName(const QString& name)
{
    QMutexLocker lock(&mutex);
    if (!mainInfo)
        return;
    mainInfo->name = name;
    // The new stamp stops refreshMainInfo() from putting the old name back out of a shared reading
    // taken earlier.
    mainInfoWrittenAtMs = steadyMs();
}

void DeviceInfo::setAliveImage(const QPixmap& image)
{
    aliveImage = image;
}

void DeviceInfo::setDeviceState(EN_ZJ_DEVICE_STATUS status)
{
    {
        // Held for this block alone, because isOnline() and the requests below lock the mutex
        // again.
        QMutexLocker lock(&mutex);
        if (!mainInfo)
            return;
        mainInfo->status = status;
        mainInfoWrittenAtMs = steadyMs();
    }
    if (isOnline()) {
        updateTfCardInfo();
    } else {
        update4GPackage();
        QMutexLocker lock(&mutex);
        netType = 0;
    }
}

void DeviceInfo::updateMainInfo()
{
    const QString deviceId = getDeviceId();
    if (deviceId.isEmpty())
        return;
    qInfo().noquote() << QStringLiteral("更新设备数据") << deviceId << getDeviceName();
    // The fresh record is freed on return; applyMainInfo() copies its fields. A null result leaves
    // the own record as it was but still schedules initData().
    std::unique_ptr<DeviceMainInfo> fresh(SdkManager::getInstance()->getDeviceInfo(deviceId));
    applyMainInfo(fresh.get());
}

void DeviceInfo::refreshMainInfo()
{
    const QString deviceId = getDeviceId();
    if (deviceId.isEmpty())
        return;
    qint64 readAtMs = 0;
    std::unique_ptr<DeviceMainInfo> fresh(
        SdkManager::getInstance()->getRecentDeviceInfo(deviceId, kSharedReadingMs, &readAtMs));
    // A notice or a fresh read since the shared reading knows better.
    if (mainInfoWrittenAtMs >= readAtMs)
        fresh.reset();
    applyMainInfo(fresh.get());
}

// The group and the playing mark are local values that a library record does not know, so they are
// deliberately absent from the copied fields; copying them would reset the device's group to 0.
void DeviceInfo::applyMainInfo(const DeviceMainInfo* fresh)
{
    if (fresh) {
        QMutexLocker lock(&mutex);
        mainInfo->name = fresh->name;
        mainInfo->status = fresh->status;
        mainInfo->powerMode = fresh->powerMode;
        mainInfo->isOwner = fresh->isOwner;
        mainInfo->ownerId = fresh->ownerId;
        mainInfo->ownerName = fresh->ownerName;
        mainInfo->entryText = fresh->entryText;
        mainInfoWrittenAtMs = steadyMs();
        qInfo().noquote() << QStringLiteral("更新设备数据完成") << mainInfo->deviceId << mainInfo->name;
    }
    // Calls at 0, 300 and 900 ms each copy their record, but share the one initData() due at 1000
    // ms.
    if (mainInfoRefreshPending)
        return;
    mainInfoRefreshPending = true;
    FrameSlices::instance()->after(1000, this, [this] {
        // Cleared before the requests go out, so a refresh from here on can schedule a new round.
        mainInfoRefreshPending = false;
        initData();
    });
}

void DeviceInfo::initData()
{
    qInfo().noquote() << QStringLiteral("更新设备TF卡和套餐网络数据");
    updateTfCardInfo();
    updatePackageInfo();
    // Without this a 4G device never learns its network type, and with it
    // whether its plan runs low.
    updateNetInfo();
    // Covers a device that holds a SIM card but is on another network. One that is on 4G may be
    // asked twice, here and when its network answer arrives; the later answer replaces the
    // earlier.
    if (has4GCard())
        update4GPackage();
}

void DeviceInfo::updateTfCardInfo()
{
    // Offline, the last card answer stays stored, which is why DeviceManager::hasTfCard() checks
    // isOnline() as well.
    if (!isOnline())
        return;
    const QString deviceId = getDeviceId();
    qInfo().noquote() << QStringLiteral("获取TF卡信息") << deviceId;
    win_getTFCardInfo(utf8(deviceId), answerTo<WTfCardInfoCallback>(
                                          [deviceId](DeviceInfo* device, const WCallback<WTfCardInfoCallback>& answer) {
                                              if (answer.code != 0) {
                                                  qWarning().noquote()
                                                      << QStringLiteral("获取tf卡信息失败") << deviceId;
                                                  return;
                                              }
                                              qInfo().noquote() << QStringLiteral("获取tf卡信息成功") << deviceId;
                                              {
                                                  // Released before the signal: a slot that calls
                                                  // hasTfCard() directly would otherwise wait for a
                                                  // mutex its own thread holds.
                                                  QMutexLocker lock(&device->mutex);
                                                  device->tfCardInfo = answer.data;
                                              }
                                              emit device->sendStorageInfoChange();
                                          }));
}

void DeviceInfo::updatePackageInfo()
{
    const QString deviceId = getDeviceId();
    if (deviceId.isEmpty())
        return;
    qInfo().noquote() << QStringLiteral("获取套餐信息") << deviceId;
    const auto language = static_cast<enum_ZJ_DEVICE_LANGURAGE>(systemLanguage());
    win_getDeviceChargePackage(
        utf8(deviceId), 1, language,
        answerTo<WDevicePackagesInfoCallback>(
            [deviceId](DeviceInfo* device, const WCallback<WDevicePackagesInfoCallback>& answer) {
                // A failed request keeps the last known packages rather than clearing them.
                if (answer.code != 0) {
                    qWarning().noquote() << QStringLiteral("获取设备套餐信息失败") << deviceId;
                    return;
                }
                qInfo().noquote() << QStringLiteral("获取设备套餐信息成功") << deviceId;
                {
                    QMutexLocker lock(&device->mutex);
                    device->cloudPackage = answer.data.cloudPackage;
                    device->packages = answer.data.packages;
                }
                emit device->sendStorageInfoChange();
            }));
}

void DeviceInfo::updateNetInfo()
{
    const QString deviceId = getDeviceId();
    if (deviceId.isEmpty())
        return;
    qInfo().noquote() << QStringLiteral("获取网络信息") << deviceId;
    QPointer<DeviceInfo> self(this);
    // Serves as a plain key for the lookup on the SDK thread, where the object may be under
    // destruction; it is not dereferenced there.
    void* const address = this;
    WCallbackInterface<stru_ZJ_NETWORK_INFO*> callback(
        [self, address, deviceId](WCallback<stru_ZJ_NETWORK_INFO*> answer) {
            qInfo().noquote() << QStringLiteral("获取网络信息完成") << deviceId;
            // The record is the SDK's and valid only during this call.
            if (ResUtils::isDeleted(address) || answer.code != 0 || !answer.data)
                return;
            // Two plain numbers are taken out now, so that the posted function needs nothing from
            // the SDK's record.
            const int type = answer.data->enNetType;
            const int signal = answer.data->iSignal;
            GuiThread::post(self, [type, signal, deviceId](DeviceInfo* device) {
                {
                    QMutexLocker lock(&device->mutex);
                    device->netType = type;
                }
                qInfo().noquote() << deviceId << QStringLiteral("net type %1 signal %2").arg(type).arg(signal);
                // onUpdateNetInfoFinished() runs from this signal and reads netType through
                // is4GNet(), so the value must be stored and the mutex free by now.
                emit device->sendUpdateNetInfoFinished();
            });
        });
    callback.owner = this;
    win_getCurNetworkInfo(utf8(deviceId), callback);
}

void DeviceInfo::onUpdateNetInfoFinished()
{
    if (is4GNet())
        update4GPackage();
}

void DeviceInfo::update4GPackage()
{
    if (!has4GCard())
        return;
    const QString deviceId = getDeviceId();
    qInfo().noquote() << QStringLiteral("获取4G套餐信息") << deviceId;
    // A failed answer carries the library's defaults (total and remaining
    // 1), which are stored like any other.
    win_get4GPackage(utf8(deviceId),
                     answerTo<WUserPackagesInfoCallback>(
                         [deviceId](DeviceInfo* device, const WCallback<WUserPackagesInfoCallback>& answer) {
                             qInfo().noquote() << QStringLiteral("获取4G套餐信息完成") << deviceId;
                             QMutexLocker lock(&device->mutex);
                             // With the failure defaults of 1 and 1, has4GTraffic() is true, and
                             // on a 4G network is4GReminder() is true as well, because 1 is below
                             // 1048576.
                             device->total4GTraffic = answer.data.total;
                             device->remaining4GTraffic = answer.data.remaining;
                             device->package4GFlag = answer.data.value3;
                             device->plat4GCard = answer.data.platformCard;
                             device->package4GFlag2 = answer.data.flag2;
                             device->package4GFlag3 = answer.data.flag3;
                             device->package4GText = answer.data.text;
                         }));
}
