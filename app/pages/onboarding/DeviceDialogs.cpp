#include "DeviceDialogs.h"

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
    Q_UNUSED(parent)
}
