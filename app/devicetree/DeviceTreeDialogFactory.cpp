/*
 * Holds the single factory pointer that install replaces and installed returns, null at first.
 */
#include "DeviceTreeDialogFactory.h"

namespace {
DeviceTreeDialogFactory* s_factory = nullptr;
}

void DeviceTreeDialogFactory::install(DeviceTreeDialogFactory* factory)
{
    s_factory = factory;
}

DeviceTreeDialogFactory* DeviceTreeDialogFactory::installed()
{
    return s_factory;
}
