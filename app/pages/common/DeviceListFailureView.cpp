/*
 * Wires the retry button to the device manager's reload, and treats an empty list as unread only
 * when its last reading failed.
 */
#include "DeviceListFailureView.h"

#include "BasicPushButton.h"
#include "DeviceManager.h"

DeviceListFailureView::DeviceListFailureView(QWidget* parent)
    : FailureRetryView(tr("text_device_list_failed"), tr("btn_text_reload_device_list"), parent)
{
    connect(retryButton(), &BasicPushButton::clicked, DeviceManager::getInstance(), &DeviceManager::reloadDeviceList);
}

bool DeviceListFailureView::isListUnread()
{
    DeviceManager* devices = DeviceManager::getInstance();
    return devices->isListFailed() && devices->getDeviceInfoList().isEmpty();
}

PlayMask::MaskState DeviceListFailureView::cardMaskState(PlayMask::MaskState state)
{
    // Only NoDevice is ever replaced; other states pass through unchanged.
    return state == PlayMask::NoDevice && isListUnread() ? PlayMask::Blank : state;
}
