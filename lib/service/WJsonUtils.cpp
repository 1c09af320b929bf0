/*
 * Converts alarm, motion-detection and fence records to JSON text and back. The writers put
 * numbers and flags out as strings, such as "1", while the readers take strings and plain numbers
 * alike. Reading is a merge: a top-level setting that is absent or null leaves the record's value
 * as it was, so callers fill in defaults first. A reader returns false only when the text is not a
 * JSON object; a single odd value inside it never fails the whole document.
 */
#include "WJsonUtils.h"

#include <json/json.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// The documents come from devices: anything may stand where a number is
// expected, and none of it may throw.

// jsoncpp throws where it gives up rather than fails, e.g. past its nesting
// limit ("[[[[..." a thousand deep): that is a text that does not parse too.
bool parseObject(const std::string& text, Json::Value& root)
{
    try {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        Json::Reader reader;
        const bool parsed = reader.parse(text, root, true);
#pragma GCC diagnostic pop
        // An array or a bare number is valid JSON but has no members, and jsoncpp throws when
        // asked for a member of one. Demanding an object here keeps the readers clear of that.
        return parsed && root.isObject();
    } catch (const std::exception&) {
        return false;
    }
}

bool present(const Json::Value& object, const char* name)
{
    // The order matters, because isMember throws on a value that is neither an object nor null. A
    // member set to null counts as absent, so "Status": null changes nothing.
    return object.isObject() && object.isMember(name) && !object[name].isNull();
}

// The member's value as text: strings as they are, numbers in decimal. Objects,
// arrays and booleans have no such text.
bool numberText(const Json::Value& value, std::string& text)
{
    if (value.isString()) {
        text = value.asString();
        return true;
    }
    // jsoncpp also answers yes for a real number without a fraction, so 5.0 becomes "5". The
    // unsigned test after it catches values above the signed range.
    if (value.isInt64()) {
        text = std::to_string(value.asInt64());
        return true;
    }
    if (value.isUInt64()) {
        text = std::to_string(value.asUInt64());
        return true;
    }
    if (value.isDouble()) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.17g", value.asDouble());
        text = buffer;
        return true;
    }
    return false;
}

// Leading blanks, an optional sign and decimal digits; what follows the digits
// is ignored. No digits, or a number out of range, reads as 0.
int toInt(const Json::Value& value)
{
    std::string text;
    if (!numberText(value, text))
        return 0;
    const char* start = text.c_str();
    char* end = nullptr;
    // strtol sets errno on an error but does not reset it on success, so an old ERANGE would make
    // a good number read as 0.
    errno = 0;
    const long number = std::strtol(start, &end, 10);
    // The int limits matter where long is wider than int: "3000000000" then fits a long but reads
    // as 0. "12abc" gives 12 and "abc" gives 0.
    if (end == start || errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return 0;
    return static_cast<int>(number);
}

double toDouble(const Json::Value& value)
{
    std::string text;
    if (!numberText(value, text))
        return 0;
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double number = std::strtod(start, &end);
    // ERANGE covers results too large and, on common libraries, too small: "1e999" reads as 0 and
    // not as infinity.
    if (end == start || errno == ERANGE)
        return 0;
    return number;
}

std::string intText(int value)
{
    return std::to_string(value);
}

std::string boolText(bool value)
{
    return value ? "1" : "0";
}

std::string coordinateText(double value)
{
    char buffer[64];
    // %f writes six decimals, so 0.5 becomes "0.500000" and 0.1234567 becomes "0.123457". Finer
    // detail is lost in a write and read back.
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

bool hasTraceAndInterval(int type)
{
    return type == win::AlarmMotion || type == win::AlarmHuman || type == win::AlarmFace || type == win::AlarmCar
           || type == win::AlarmCarNum;
}

// Which members are written depends on prop.type, so it must be set beforehand. AlarmFace gets all
// seven, while AlarmEBike gets only Sensitive and Status.
Json::Value alarmValue(const win::AlarmProp& prop)
{
    Json::Value root(Json::objectValue);
    root["Sensitive"] = intText(prop.sensitive);
    root["Status"] = boolText(prop.status);
    if (hasTraceAndInterval(prop.type)) {
        root["Trace"] = boolText(prop.trace);
        root["Interval"] = intText(prop.interval);
    }
    if (prop.type == win::AlarmFace)
        root["DiscernFlag"] = "0";
    if (prop.type == win::AlarmHuman || prop.type == win::AlarmFace)
        root["MaxCount"] = intText(prop.maxCount);
    if (prop.type == win::AlarmMotion || prop.type == win::AlarmHuman || prop.type == win::AlarmFace)
        root["ActiveTime"] = intText(prop.activeTime);
    return root;
}

// Does not look at the kind: any known member that is present is taken over. DiscernFlag is not
// read, and prop.type is left to the caller.
void readAlarm(const Json::Value& root, win::AlarmProp& prop)
{
    if (present(root, "Sensitive"))
        prop.sensitive = toInt(root["Sensitive"]);
    // Any number other than 0 means on. A JSON true has no number text and therefore reads as off.
    if (present(root, "Status"))
        prop.status = toInt(root["Status"]) != 0;
    if (present(root, "Trace"))
        prop.trace = toInt(root["Trace"]) != 0;
    if (present(root, "Interval"))
        prop.interval = toInt(root["Interval"]);
    if (present(root, "MaxCount"))
        prop.maxCount = toInt(root["MaxCount"]);
    if (present(root, "ActiveTime"))
        prop.activeTime = toInt(root["ActiveTime"]);
}

Json::Value fenceValue(const win::Fence& fence)
{
    Json::Value root(Json::objectValue);
    root["OnlyFlag"] = boolText(fence.fenceFlag);
    root["Status"] = boolText(fence.status);
    // Starts as null and turns into an array at the first append. A fence without regions is thus
    // written as "Regions": null, which readFence treats as absent.
    Json::Value regions; // null without regions
    for (const win::FenceRegion& region : fence.regions) {
        Json::Value item(Json::objectValue);
        item["RegionId"] = intText(region.regionId);
        item["Direction"] = intText(region.direction);
        Json::Value points; // null without points
        // Points are pairs, so surplus values in the longer list are dropped: three xs and two ys
        // give two points.
        const size_t count = std::min(region.xs.size(), region.ys.size());
        for (size_t i = 0; i < count; ++i) {
            Json::Value point(Json::objectValue);
            point["x"] = coordinateText(region.xs[i]);
            point["y"] = coordinateText(region.ys[i]);
            points.append(point);
        }
        item["RegionPoints"] = points;
        regions.append(item);
    }
    root["Regions"] = regions;
    return root;
}

void readFence(const Json::Value& root, win::Fence& fence)
{
    if (present(root, "OnlyFlag"))
        fence.fenceFlag = toInt(root["OnlyFlag"]) != 0;
    if (present(root, "Status"))
        fence.status = toInt(root["Status"]) != 0;
    // Without a region array the fence keeps the regions it had; the two flags above have been
    // taken over by then.
    if (!present(root, "Regions") || !root["Regions"].isArray())
        return;
    for (const Json::Value& item : root["Regions"]) {
        if (!item.isObject())
            continue;
        win::FenceRegion region;
        // A missing member yields a null value here, which toInt turns into 0. Unlike the
        // top-level settings, a region always starts afresh.
        region.regionId = toInt(item["RegionId"]);
        region.direction = toInt(item["Direction"]);
        if (present(item, "RegionPoints") && item["RegionPoints"].isArray()) {
            for (const Json::Value& point : item["RegionPoints"]) {
                if (!point.isObject())
                    continue;
                // x and y are pushed together, so both lists stay equally long. A coordinate that
                // is missing or unreadable becomes 0 and does not drop the point.
                region.xs.push_back(toDouble(point["x"]));
                region.ys.push_back(toDouble(point["y"]));
            }
        }
        // Regions are added behind those already in the fence, so pass a record without regions to
        // get the document's alone.
        fence.regions.push_back(std::move(region));
    }
}

// The detection kinds of a motion-detection document: each one's member name,
// its slot in the record and the kind a slot read from the document gets.
struct DetectionSlot
{
    const char* name;
    // A pointer to member: prop.*slot.member picks this kind's AlarmProp out of a given record, so
    // one loop can serve all the kinds.
    win::AlarmProp win::MotionDetectionProp::*member;
    win::AlarmType type;
};

// Drives both reading and writing, so a kind added here takes part in both.
const DetectionSlot kDetectionSlots[] = {
    {"Motion", &win::MotionDetectionProp::motion, win::AlarmMotion},
    {"Human", &win::MotionDetectionProp::human, win::AlarmHuman},
    {"Face", &win::MotionDetectionProp::face, win::AlarmFace},
    {"Car", &win::MotionDetectionProp::car, win::AlarmCar},
    {"CarNum", &win::MotionDetectionProp::carNum, win::AlarmCarNum},
    {"EBike", &win::MotionDetectionProp::eBike, win::AlarmEBike},
};

} // namespace

bool WJsonUtils::jsonToAlarmProp(const std::string& text, win::AlarmProp& prop)
{
    Json::Value root;
    if (!parseObject(text, root))
        return false;
    // The type is not set here, so prop must get one before it goes to getjsonByAlarmProp.
    readAlarm(root, prop);
    return true;
}

std::string WJsonUtils::getjsonByAlarmProp(const win::AlarmProp& prop)
{
    return alarmValue(prop).toStyledString();
}

bool WJsonUtils::jsonToMotionDetectionProp(const std::string& text, win::MotionDetectionProp& prop)
{
    Json::Value root;
    if (!parseObject(text, root))
        return false;
    // The fence is not taken from this document: devices keep their fence
    // records apart.
    for (const DetectionSlot& slot : kDetectionSlots) {
        if (!present(root, slot.name))
            continue;
        win::AlarmProp& alarm = prop.*slot.member;
        if (root[slot.name].isObject())
            readAlarm(root[slot.name], alarm);
        // Set even when the member is not an object: "Human": 1 marks the slot as AlarmHuman and
        // leaves its other values alone. A slot absent from the document keeps its type.
        alarm.type = slot.type;
    }
    return true;
}

// Each slot's own type, not its member name, decides which settings are written, so the types must
// be set first. The fence is written too, although jsonToMotionDetectionProp does not read it
// back.
std::string WJsonUtils::getJsonByMotionDetectionProp(const win::MotionDetectionProp& prop)
{
    Json::Value root(Json::objectValue);
    for (const DetectionSlot& slot : kDetectionSlots)
        root[slot.name] = alarmValue(prop.*slot.member);
    root["Fence"] = fenceValue(prop.fence);
    return root.toStyledString();
}

// Reads a fence document by itself, with the same member names that fenceValue writes.
bool WJsonUtils::jsonToFenceProp(const std::string& text, win::Fence& fence)
{
    Json::Value root;
    if (!parseObject(text, root))
        return false;
    readFence(root, fence);
    return true;
}

std::string WJsonUtils::getJsonByFenceProp(const win::Fence& fence)
{
    return fenceValue(fence).toStyledString();
}
