// Results that simcloud's own checks return from SDK calls. Injected faults
// return whatever the test armed.
#ifndef SIMCLOUD_SDKRESULT_H
#define SIMCLOUD_SDKRESULT_H

namespace simcloud {

enum SdkResult : int {
    kSdkOk = 0,
    kSdkInvalidArgument = -1,
    kSdkInternalError = -2,
};

}  // namespace simcloud

#endif  // SIMCLOUD_SDKRESULT_H
