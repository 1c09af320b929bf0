#ifndef SIMCLOUD_DEVICERECORDS_H
#define SIMCLOUD_DEVICERECORDS_H

#include "RecordArena.h"
#include "WorldModel.h"

#include <memory>
#include <vector>

namespace simcloud {

// One snapshot of every record the synchronous getters return for a device.
// Built whole from the device as it is; never changed afterwards. World
// keeps superseded snapshots alive (retired) until ZJ_Destroy, because
// callers read the records without a lock.
class DeviceRecords
{
public:
    static std::unique_ptr<DeviceRecords> build(const Device& device);

    stru_ZJ_DEVICE_INFO* device = nullptr;
    std::vector<stru_ZJ_CAMERA_INFO*> cameras;
    stru_ZJ_AI_INFO* ai = nullptr;
    stru_ZJ_FENCE_INFO* fence = nullptr;
    stru_ZJ_PTZ_PRESET_INFO* presets = nullptr;
    stru_ZJ_INNER_IOT_INFO* innerIot = nullptr;
    stru_ZJ_IOT_HUB_INFO* iotHub = nullptr;
    stru_COS_LIST* eventTypes = nullptr;

private:
    RecordArena arena_;
};

} // namespace simcloud

#endif // SIMCLOUD_DEVICERECORDS_H
