#ifndef KORVANE_WMOTIONDETECTIONPRIVATE_H
#define KORVANE_WMOTIONDETECTIONPRIVATE_H

#include <string>

#include "WCallbackInterface.h"
#include "win_alarm_types.h"

// The settings behind WMotionDetection; the device-management service also
// builds one to render its all-day alarm document.
class WMotionDetectionPrivate
{
public:
    // The IoT type under which a device keeps its detection document.
    static constexpr int kDetectionIotType = 1000;

    explicit WMotionDetectionPrivate(const std::string& deviceId);

    void setSensitive(const win::AlarmType& type, int sensitive);
    void setStatus(const win::AlarmType& type, bool status);
    void setTrace(const win::AlarmType& type, bool trace);
    void setInterval(const win::AlarmType& type, int interval);
    void setMaxCount(const win::AlarmType& type, int maxCount);
    void setActiveTime(const win::AlarmType& type, int activeTime);
    void setFenceFlag(bool flag);
    void setFenceStatus(bool status);
    bool removeFenceRegion(int regionId);

    win::AlarmProp getAlarm(const win::AlarmType& type) const;
    win::Fence getFence() const;

    void save(const WCallbackInterface<int>& callback);

    std::string toJson() const;
    // Reads a settings document into the settings, as loading does; false
    // when it does not parse as an object. Never throws.
    bool formJson(const std::string& text);

private:
    win::AlarmProp& slot(const win::AlarmType& type);
    const win::AlarmProp& slot(const win::AlarmType& type) const;

    std::string m_deviceId;
    win::MotionDetectionProp m_prop;
};

#endif
