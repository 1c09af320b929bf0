/*
 * Keeps the detection settings of one device in m_prop and converts them to and from JSON text.
 * The constructor fills m_prop from the device's property list, the alarm setters and getAlarm
 * reach their entry through slot(), and save() hands the complete document to the device config.
 * The setters send nothing themselves.
 */
#include "WMotionDetectionPrivate.h"

#include "WDeviceConfig.h"
#include "WJsonUtils.h"

#include <algorithm>

WMotionDetectionPrivate::WMotionDetectionPrivate(const std::string& deviceId) : m_deviceId(deviceId)
{
    // A later entry of the type overwrites what an earlier one set. An entry
    // without text has nothing to read.
    for (const stru_ZJ_IOT_PROP_NODE* node : WDeviceConfig::getInstance()->getIotAbilityPropList(deviceId)) {
        if (node && node->uiIotType == static_cast<unsigned int>(kDetectionIotType) && node->pcProp)
            formJson(node->pcProp);
    }
}

win::AlarmProp& WMotionDetectionPrivate::slot(const win::AlarmType& type)
{
    switch (type) {
    case win::AlarmMotion:
        return m_prop.motion;
    case win::AlarmHuman:
        return m_prop.human;
    case win::AlarmFace:
        return m_prop.face;
    case win::AlarmCar:
        return m_prop.car;
    case win::AlarmCarNum:
        return m_prop.carNum;
    // A type without a case above shares the eBike entry, so a new alarm type needs its own case
    // or its setters would change eBike's settings.
    default:
        return m_prop.eBike;
    }
}

const win::AlarmProp& WMotionDetectionPrivate::slot(const win::AlarmType& type) const
{
    // The cast only reuses the switch above: that overload writes nothing, and the result is const
    // again here.
    return const_cast<WMotionDetectionPrivate*>(this)->slot(type);
}

void WMotionDetectionPrivate::setSensitive(const win::AlarmType& type, int sensitive)
{
    slot(type).sensitive = sensitive;
}

void WMotionDetectionPrivate::setStatus(const win::AlarmType& type, bool status)
{
    slot(type).status = status;
}

void WMotionDetectionPrivate::setTrace(const win::AlarmType& type, bool trace)
{
    slot(type).trace = trace;
}

void WMotionDetectionPrivate::setInterval(const win::AlarmType& type, int interval)
{
    slot(type).interval = interval;
}

void WMotionDetectionPrivate::setMaxCount(const win::AlarmType& type, int maxCount)
{
    slot(type).maxCount = maxCount;
}

void WMotionDetectionPrivate::setActiveTime(const win::AlarmType& type, int activeTime)
{
    slot(type).activeTime = activeTime;
}

void WMotionDetectionPrivate::setFenceFlag(bool flag)
{
    m_prop.fence.fenceFlag = flag;
}

void WMotionDetectionPrivate::setFenceStatus(bool status)
{
    m_prop.fence.status = status;
}

bool WMotionDetectionPrivate::removeFenceRegion(int regionId)
{
    auto& regions = m_prop.fence.regions;
    // Takes the first match only: with ids 1, 2, 2, removing 2 leaves 1, 2.
    auto it = std::find_if(regions.begin(), regions.end(),
                           [regionId](const win::FenceRegion& region) { return region.regionId == regionId; });
    // erase() must not be given end(), so an unknown id returns here with the list unchanged.
    if (it == regions.end())
        return false;
    regions.erase(it);
    return true;
}

win::AlarmProp WMotionDetectionPrivate::getAlarm(const win::AlarmType& type) const
{
    return slot(type);
}

win::Fence WMotionDetectionPrivate::getFence() const
{
    return m_prop.fence;
}

void WMotionDetectionPrivate::save(const WCallbackInterface<int>& callback)
{
    // IoT id 0: the device's own (built-in) detection entry.
    WDeviceConfig::getInstance()->setAIIotProp(m_deviceId, kDetectionIotType, 0, toJson(), callback);
}

std::string WMotionDetectionPrivate::toJson() const
{
    return WJsonUtils::getJsonByMotionDetectionProp(m_prop);
}

// Parses straight into m_prop, over what is already there. The constructor ignores the result, so
// an entry that fails to parse does not keep later ones from loading.
bool WMotionDetectionPrivate::formJson(const std::string& text)
{
    return WJsonUtils::jsonToMotionDetectionProp(text, m_prop);
}
