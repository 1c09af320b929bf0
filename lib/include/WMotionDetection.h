#ifndef KORVANE_WMOTIONDETECTION_H
#define KORVANE_WMOTIONDETECTION_H

#include <string>

#include "WCallbackInterface.h"
#include "win_alarm_types.h"

class WMotionDetectionPrivate;

// One device's detection settings (six detection kinds and a fence), taken
// from the device's built-in IoT entries when the object is built. Changes
// stay local until win_save; saving does not reload.
//
// Nothing here throws: a device document that can't be read, or whose members
// are not numbers, leaves the affected settings at 0. The fence always starts
// empty (the device's fence records are read apart, through
// win_getFenceList). Use an object from one thread at a time.
class WMotionDetection
{
public:
    explicit WMotionDetection(const std::string& deviceId);
    ~WMotionDetection();
    WMotionDetection(const WMotionDetection&) = delete;
    WMotionDetection& operator=(const WMotionDetection&) = delete;

    // Each setter changes one field of the kind's slot (a kind outside the six
    // selects the EBike slot). A slot whose kind the device's document did not
    // name is saved with its sensitivity and status only.
    void win_setSensitive(const win::AlarmType& type, int sensitive);
    void win_setStatus(const win::AlarmType& type, bool status);
    void win_setTrace(const win::AlarmType& type, bool trace);
    void win_setInterval(const win::AlarmType& type, int interval);
    void win_setMaxCount(const win::AlarmType& type, int maxCount);
    void win_setActiveTime(const win::AlarmType& type, int activeTime);
    void win_setFenceFlag(bool flag);
    void win_setFenceStatus(bool status);
    // Removes the first region with this id; false when none has it.
    bool win_removeFenceRegion(int regionId);

    // Copies; the caller owns them.
    win::AlarmProp win_getAlarm(const win::AlarmType& type);
    win::Fence win_getFence();

    // Sends the settings to the device. The device's answer (or the time-out,
    // -1001) reaches `callback` once, on an SDK or time-out thread. When the
    // SDK refuses the request only the time-out answers, if one was given.
    void win_save(const WCallbackInterface<int>& callback);

private:
    WMotionDetectionPrivate* d;
};

#endif
