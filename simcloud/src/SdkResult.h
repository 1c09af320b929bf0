// Results that simcloud's own checks return from SDK calls. Injected faults
// return whatever the test armed.
#ifndef SIMCLOUD_SDKRESULT_H
#define SIMCLOUD_SDKRESULT_H

namespace simcloud {

enum SdkResult : int {
    kSdkOk = 0,
    kSdkInvalidArgument = -1,
    kSdkInternalError = -2,
    kSdkNotSupported = -3,     // a request simcloud does not serve (yet)
    kSdkNotLoggedIn = -4,
    kSdkUnknownDevice = -5,
    kSdkWrongCredentials = -6, // answered through [1], never returned
    kSdkWrongCode = -7,        // verification code; answered through [1]
    kSdkAccountExists = -8,    // answered through [1]
    kSdkUnknownAccount = -9,   // answered through [1]
    kSdkUnsupportedByDevice = -10,
};

}  // namespace simcloud

#endif  // SIMCLOUD_SDKRESULT_H
