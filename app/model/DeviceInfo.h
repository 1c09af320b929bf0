#ifndef WARDEYE_DEVICEINFO_H
#define WARDEYE_DEVICEINFO_H

#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "DeviceMainInfo.h"
#include "WCallbackInterface.h"
#include "WCallbackObject.h"
#include "WCallbackRecords.h"
#include "win_sdk_types.h"

// The live object of one camera of the account: its DeviceMainInfo record
// and what the pages need before they play or browse it (storage card,
// service packages, network type, 4G package, the last live snapshot).
//
// Threads: everything is called on the GUI thread. The library's answers
// arrive on SDK threads; they copy their payload and cross to the GUI thread
// (GuiThread) before anything is stored, so nothing here is written from an
// SDK thread. mutex still guards the record and the answered fields against
// readers that hold only a pointer (the table's lookups run under the
// manager's lock). It is not recursive: no locked function calls another.
//
// Owned by DeviceManager. Destroying it withdraws its pending answers (it is
// their owner), and an answer already on its way is dropped on arrival.
class DeviceInfo : public QObject, public WCallbackObject
{
    Q_OBJECT
public:
    // Takes ownership of mainInfo. A null record makes an inert object (a
    // warning, no refresh) whose getDeviceId() alone may be asked.
    explicit DeviceInfo(DeviceMainInfo* mainInfo, QObject* parent = nullptr);
    ~DeviceInfo() override;

    // The record stays owned by this object.
    DeviceMainInfo* getMainInfo();
    QString getDeviceId();
    QString getDeviceName();
    EN_ZJ_DEVICE_STATUS getDeviceState();
    // Status 1, 3 and 5.
    bool isOnline();
    bool isLowPower();
    bool hasTfCard();
    bool hasCloudPackage();
    bool isNoCloudAndCard();
    // Network type 8: a SIM card.
    bool is4GNet();
    // Asks the library each time.
    bool has4GCard();
    bool isPlat4GCard();
    bool has4GTraffic();
    // On 4G with a limited plan that is small or nearly used up.
    bool is4GReminder();
    QPixmap getAliveImage();

    void setAliveImage(const QPixmap& image);
    // Online: asks for the storage card; offline: forgets the network type
    // and asks for the 4G package.
    void setDeviceState(EN_ZJ_DEVICE_STATUS status);
    // Refreshes the record from the library, then schedules one initData()
    // a second later (a burst of refreshes gives one).
    void updateMainInfo();
    // Sets the name the library has just accepted.
    void setDeviceName(const QString& name);
    // Storage card, service packages and network type (and with it the 4G
    // package of a device that has a SIM card).
    void initData();
    void updateTfCardInfo();
    void updatePackageInfo();
    void updateNetInfo();
    void update4GPackage();

signals:
    void sendUpdateNetInfoFinished();
    // A storage card or service package answer was stored: what
    // hasTfCard(), hasCloudPackage() and isNoCloudAndCard() say may have
    // changed. Until the first answers (seconds after sign-in) a device
    // counts as having neither, and askers it turned away may ask again.
    void sendStorageInfoChange();

public slots:
    void onUpdateNetInfoFinished();

private:
    template <typename Answer>
    WCallbackInterface<Answer> answerTo(std::function<void(DeviceInfo*, const WCallback<Answer>&)> apply);

    // The refresh two seconds after creation, which a whole account's
    // devices reach together: from a reading of the library's list shared
    // by the refreshes due within kSharedReadingMs.
    void refreshMainInfo();
    // Copies a fresh record (null: none) into the own one, then schedules
    // one initData() a second later.
    void applyMainInfo(const DeviceMainInfo* fresh);

    static constexpr int kSharedReadingMs = 1000;

    QMutex mutex;
    // Guarded by mutex.
    DeviceMainInfo* mainInfo = nullptr;
    WTfCardInfoCallback tfCardInfo {0, 0, 0, 2};
    bool cloudPackage = false;
    std::vector<WPackagesInfo> packages;
    int total4GTraffic = 0;
    int remaining4GTraffic = 0;
    int package4GFlag = 0;
    bool plat4GCard = false;
    bool package4GFlag2 = false;
    bool package4GFlag3 = false;
    std::string package4GText;
    int netType = 0;

    // GUI thread only.
    QPixmap aliveImage;
    bool mainInfoRefreshPending = false;
    // When the record was last written from the library or a notice, on the
    // steady clock in ms; a shared reading taken before then is older.
    qint64 mainInfoWrittenAtMs = -1;
};

#endif // WARDEYE_DEVICEINFO_H
