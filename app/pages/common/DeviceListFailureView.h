#pragma once

#include "FailureRetryView.h"
#include "PlayMask.h"

// What a side bar shows in place of its device list while the account's list
// is unread (the cloud refused the reading, and no table stands in for it):
// a line that says so and a Retry button, which reads the list again at once
// and starts a new round of automatic retries. The side bar decides when it
// is shown. GUI thread only.
class DeviceListFailureView : public FailureRetryView
{
    Q_OBJECT

public:
    explicit DeviceListFailureView(QWidget* parent = nullptr);

    // The last reading of the account's list failed and the table is empty:
    // not an account without devices, so no count, no empty groups and no
    // invitation to add a device.
    static bool isListUnread();
    // The mask a play card shows for `state`: while the list is unread an
    // empty card invites to add no device (the side bar says what failed):
    // its mask is blank.
    static PlayMask::MaskState cardMaskState(PlayMask::MaskState state);
};
