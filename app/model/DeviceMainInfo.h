#ifndef WARDEYE_DEVICEMAININFO_H
#define WARDEYE_DEVICEMAININFO_H

#include <QString>

// One device as the library lists it. A plain record made with new by
// SdkManager::getUserDeviceAll() and getDeviceInfo() and owned by whoever
// received it; the device table keeps it inside the device's DeviceInfo.
struct DeviceMainInfo
{
    // The local group (1000 is the default group); 0 in a record fresh from
    // the library until DeviceManager places the device.
    int groupId = 0;
    // An EN_ZJ_DEVICE_STATUS value.
    int status = 0;
    // 1 or more: a low-power (battery) device.
    int powerMode = 0;
    // Shown in a live window (DeviceManager::setPlayState).
    bool isPlaying = false;
    // Owned by the logged-in user; false for a device shared with the user.
    bool isOwner = false;
    QString deviceId;
    QString name;
    QString ownerId;
    // Empty in a fresh record; DeviceManager fills it.
    QString ownerName;
    // The list entry's third text, carried along and read by nobody here.
    QString entryText;
};

#endif // WARDEYE_DEVICEMAININFO_H
