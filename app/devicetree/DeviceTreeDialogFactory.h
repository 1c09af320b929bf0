#pragma once

#include <QString>

class QWidget;

// The dialogs that the tree's menus open belong to the pages above this
// layer; the pages install a factory that runs them. Each function runs its
// dialog modally with `parent` as parent and returns when it is closed (the
// result is not read: the dialogs apply their changes themselves). While no
// factory is installed, the menu entries that need one are not offered.
// GUI thread only.
class DeviceTreeDialogFactory
{
public:
    virtual ~DeviceTreeDialogFactory() = default;

    // Shares exactly this device with other accounts.
    virtual void shareDevice(const QString& deviceId, QWidget* parent) = 0;
    // Shares every device of the group that the user owns.
    virtual void shareGroup(int groupId, QWidget* parent) = 0;
    // Edits the group's name and members.
    virtual void editGroup(int groupId, QWidget* parent) = 0;
    // Creates a group (the live device list's add-group button).
    virtual void createGroup(QWidget* parent) = 0;
    // Adds a device to the account (the live device list's add buttons).
    virtual void addDevice(QWidget* parent) = 0;

    // Not owned; null removes the installed one.
    static void install(DeviceTreeDialogFactory* factory);
    static DeviceTreeDialogFactory* installed();
};
