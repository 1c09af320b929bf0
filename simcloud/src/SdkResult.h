// Results that simcloud's own checks return from SDK calls. Injected faults
// return whatever the test armed.
#ifndef SIMCLOUD_SDKRESULT_H
#define SIMCLOUD_SDKRESULT_H

namespace simcloud {

enum SdkResult : int {
    kSdkOk = 0,
    kSdkInvalidArgument = -1,
    kSdkInternalError = -2,
    kSdkNotSupported = -3, // a request simcloud does not serve
    kSdkNotLoggedIn = -4,
    kSdkUnknownDevice = -5, // not a device of the logged-in account
    kSdkNoNetwork = -6,     // ZJ_SetNetStatus(0) took the client off the cloud

    // Results answered through a callback, as the cloud reports them.
    kSdkAccountRegistered = 2001,
    kSdkNoSuchAccount = 2004,
    kSdkWrongPassword = 2005,
    kSdkAccountFormat = 2015,
    kSdkAccountBound = 2016,
    kSdkWrongCode = 2207,
    // The stand-in's own answers about devices.
    kSdkDeviceOffline = 3001,
    kSdkDeviceAsleep = 3002,
    kSdkNotCapable = 3003, // the device lacks the ability (PTZ, card, lens, 4G)
    kSdkBadValue = 3004,   // a value the device does not take
    // Groups, sharing and binding.
    kSdkNoSuchGroup = 3010,      // no such group, or not one the account may change
    kSdkDeviceBound = 3011,      // the device belongs to an account already
    kSdkNoSuchDeviceCode = 3012, // no device has this code
    kSdkNoUpgrade = 3013,        // no newer firmware to upgrade to
};

} // namespace simcloud

#endif // SIMCLOUD_SDKRESULT_H
