#ifndef KORVANE_WIN_ALARM_TYPES_H
#define KORVANE_WIN_ALARM_TYPES_H

#include <list>
#include <vector>

// A device's detection settings: six detection kinds and a fence. The device
// keeps them as one JSON property text among its IoT entries (IoT type 1000).

namespace win {

// The detection kind; selects one slot of MotionDetectionProp. Any other
// value selects the eBike slot.
enum AlarmType : int {
    AlarmMotion = 100000,
    AlarmHuman = 100001,
    AlarmFace = 100002,
    AlarmCar = 100009,
    AlarmCarNum = 100016,
    AlarmEBike = 100020,
};

// The settings of one detection kind. Units and ranges are the device's.
struct AlarmProp
{
    AlarmType type = static_cast<AlarmType>(0); // set only when read from a document
    int sensitive = 0;
    bool status = false;
    bool trace = false;
    int interval = 0;
    int maxCount = 0;
    int activeTime = 0;
};

// One fence region: point i is (xs[i], ys[i]); both lists have the same length.
struct FenceRegion
{
    int regionId = 0;
    int direction = 0;
    std::vector<double> xs;
    std::vector<double> ys;
};

struct Fence
{
    bool fenceFlag = false;
    bool status = false;
    std::list<FenceRegion> regions;
};

struct MotionDetectionProp
{
    AlarmProp motion;
    AlarmProp human;
    AlarmProp face;
    AlarmProp car;
    AlarmProp carNum;
    AlarmProp eBike;
    Fence fence;
};

} // namespace win

#endif
