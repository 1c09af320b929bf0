#ifndef KORVANE_WJSONUTILS_H
#define KORVANE_WJSONUTILS_H

#include "win_alarm_types.h"

#include <string>

// Converters between detection settings and the JSON documents that devices
// keep. Documents are written as styled text (indented, members in name
// order), every number as a JSON string.
//
// Readers never throw: a text that does not parse, or that is not an object,
// returns false and leaves the record unchanged. A member that can't be read
// as a number (not a number, out of range, an object or array) counts as 0.
// Stateless; any thread.
class WJsonUtils
{
public:
    static bool jsonToAlarmProp(const std::string& text, win::AlarmProp& prop);
    static std::string getjsonByAlarmProp(const win::AlarmProp& prop);

    static bool jsonToMotionDetectionProp(const std::string& text, win::MotionDetectionProp& prop);
    static std::string getJsonByMotionDetectionProp(const win::MotionDetectionProp& prop);

    // Regions read are appended to those already in the record.
    static bool jsonToFenceProp(const std::string& text, win::Fence& fence);
    static std::string getJsonByFenceProp(const win::Fence& fence);
};

#endif
