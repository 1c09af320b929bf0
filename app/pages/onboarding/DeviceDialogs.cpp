#include "DeviceDialogs.h"

#include "DeviceAddDialog.h"

#include <QPointer>
#include <QWidget>

void DeviceDialogs::shareDevice(const QString& deviceId, QWidget* parent)
{
    Q_UNUSED(deviceId)
    Q_UNUSED(parent)
}

void DeviceDialogs::shareGroup(int groupId, QWidget* parent)
{
    Q_UNUSED(groupId)
    Q_UNUSED(parent)
}

void DeviceDialogs::editGroup(int groupId, QWidget* parent)
{
    Q_UNUSED(groupId)
    Q_UNUSED(parent)
}

void DeviceDialogs::createGroup(QWidget* parent)
{
    Q_UNUSED(parent)
}

void DeviceDialogs::addDevice(QWidget* parent)
{
    // A forced logout deletes the parent, and the dialog with it, inside
    // exec(): then nothing is left to touch.
    QPointer<DeviceAddDialog> dialog = new DeviceAddDialog(parent);
    dialog->exec();
    delete dialog.data();
}
