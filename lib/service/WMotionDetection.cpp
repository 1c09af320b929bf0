/*
 * Passes each call on to the WMotionDetectionPrivate it owns, which holds the settings of one
 * device. Construction loads what the device config has for the id. The setters then change only
 * that copy in memory, and win_save sends the whole set at once, so changes made without a later
 * save are lost with the object.
 */
#include "WMotionDetection.h"

#include "WMotionDetectionPrivate.h"

WMotionDetection::WMotionDetection(const std::string& deviceId) : d(new WMotionDetectionPrivate(deviceId)) {}

WMotionDetection::~WMotionDetection()
{
    delete d;
}

void WMotionDetection::win_setSensitive(const win::AlarmType& type, int sensitive)
{
    d->setSensitive(type, sensitive);
}

void WMotionDetection::win_setStatus(const win::AlarmType& type, bool status)
{
    d->setStatus(type, status);
}

void WMotionDetection::win_setTrace(const win::AlarmType& type, bool trace)
{
    d->setTrace(type, trace);
}

void WMotionDetection::win_setInterval(const win::AlarmType& type, int interval)
{
    d->setInterval(type, interval);
}

void WMotionDetection::win_setMaxCount(const win::AlarmType& type, int maxCount)
{
    d->setMaxCount(type, maxCount);
}

void WMotionDetection::win_setActiveTime(const win::AlarmType& type, int activeTime)
{
    d->setActiveTime(type, activeTime);
}

void WMotionDetection::win_setFenceFlag(bool flag)
{
    d->setFenceFlag(flag);
}

void WMotionDetection::win_setFenceStatus(bool status)
{
    d->setFenceStatus(status);
}

// False means no region has this id; a removal leaves this object only with win_save.
bool WMotionDetection::win_removeFenceRegion(int regionId)
{
    return d->removeFenceRegion(regionId);
}

win::AlarmProp WMotionDetection::win_getAlarm(const win::AlarmType& type)
{
    return d->getAlarm(type);
}

win::Fence WMotionDetection::win_getFence()
{
    return d->getFence();
}

void WMotionDetection::win_save(const WCallbackInterface<int>& callback)
{
    d->save(callback);
}
