#include "DeviceDialogs.h"

#include "DeviceAddDialog.h"
#include "DeviceSharingDialog.h"
#include "GroupDetailedDialog.h"

#include <QPointer>
#include <QWidget>

namespace {

// Runs a dialog built on the heap and deletes it, unless it died while it
// ran: a forced logout deletes the main window, a group update the tree
// row that opened it, and the dialog goes with its parent.
void runDialog(QDialog* built)
{
    QPointer<QDialog> dialog(built);
    dialog->exec();
    delete dialog.data();
}

} // namespace

void DeviceDialogs::shareDevice(const QString& deviceId, QWidget* parent)
{
    auto* dialog = new DeviceSharingDialog(parent);
    dialog->setDeviceId(deviceId);
    runDialog(dialog);
}

void DeviceDialogs::shareGroup(int groupId, QWidget* parent)
{
    auto* dialog = new DeviceSharingDialog(parent);
    dialog->setGroupId(groupId);
    runDialog(dialog);
}

void DeviceDialogs::editGroup(int groupId, QWidget* parent)
{
    runDialog(new GroupDetailedDialog(groupId, parent));
}

void DeviceDialogs::createGroup(QWidget* parent)
{
    runDialog(new GroupDetailedDialog(-1, parent));
}

void DeviceDialogs::addDevice(QWidget* parent)
{
    // A forced logout deletes the parent, and the dialog with it, inside
    // exec(): then nothing is left to touch.
    QPointer<DeviceAddDialog> dialog = new DeviceAddDialog(parent);
    dialog->exec();
    delete dialog.data();
}
