#pragma once

#include "DeviceTreeDialogFactory.h"

// Runs the onboarding and sharing dialogs for the device tree's menus and the
// live device list's add buttons; the program installs one at start
// (Application::registerPages). Each dialog is built on the heap behind a
// QPointer: a forced logout or a group update may delete it (with its parent)
// while it runs, and nothing touches it once it has gone. GUI thread only.
class DeviceDialogs : public DeviceTreeDialogFactory
{
public:
    void shareDevice(const QString& deviceId, QWidget* parent) override;
    void shareGroup(int groupId, QWidget* parent) override;
    void editGroup(int groupId, QWidget* parent) override;
    void createGroup(QWidget* parent) override;
    void addDevice(QWidget* parent) override;
};
