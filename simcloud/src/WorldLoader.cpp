/*
 * Turns the JSON text of a world into a WorldData, or into one error message that names the
 * offending place. Small readers fetch a value by key, check its type and range, and throw through
 * fail(), and the read... functions build accounts, cameras, events and devices from them. parse()
 * drives them in a fixed order: world settings, accounts, groups, then devices, because later
 * parts are checked against earlier ones. The result is assembled in a local WorldData and moved
 * to the caller at the end, so a failed parse leaves the caller's data as it was.
 */
#include "WorldLoader.h"

#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace simcloud {

namespace {

// Internal only: a check that failed, with its place. Caught in parse().
struct WorldError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Does not return, so callers use the checked value right after the test without an else branch.
// The message reads like "devices[2] (cam).name: missing", where the part before the colon is the
// path built up by the calling readers.
[[noreturn]] void fail(const std::string& where, const std::string& what)
{
    throw WorldError(where + ": " + what);
}

// Gives a pointer into the parsed document, valid as long as that document lives. A key written
// with the value null still yields a pointer, which is why the readers below test isNull() as well
// as nullptr. The isObject() test comes first because jsoncpp does not accept isMember() on other
// kinds of value.
const Json::Value* member(const Json::Value& obj, const char* key)
{
    return obj.isObject() && obj.isMember(key) ? &obj[key] : nullptr;
}

// An absent key and an explicit null count as the same thing: an error when required, else the
// fallback. An empty text passes even when required, so callers that need content test for empty
// themselves.
std::string text(const Json::Value& obj, const char* key, const std::string& where, bool required,
                 const std::string& fallback = std::string())
{
    const Json::Value* v = member(obj, key);
    if (v == nullptr || v->isNull()) {
        if (required) {
            fail(where + "." + key, "missing");
        }
        return fallback;
    }
    if (!v->isString()) {
        fail(where + "." + key, "must be a text");
    }
    return v->asString();
}

// The range applies to written values and not to the fallback. A caller can thus pass a fallback
// outside min..max to mark "not given": "pictures" has the range 1 to 9 and the fallback 0, so 0
// in the result means the key was absent or null.
long long integer(const Json::Value& obj, const char* key, const std::string& where, long long fallback, long long min,
                  long long max)
{
    const Json::Value* v = member(obj, key);
    if (v == nullptr || v->isNull()) {
        return fallback;
    }
    // isIntegral() also accepts a number such as 3.0. isInt64() then refuses whole numbers beyond
    // 64-bit signed range, on which asInt64() would throw a message without the path.
    if (!v->isIntegral() || !v->isInt64()) {
        fail(where + "." + key, "must be a whole number");
    }
    const long long n = v->asInt64();
    if (n < min || n > max) {
        fail(where + "." + key, "must lie between " + std::to_string(min) + " and " + std::to_string(max));
    }
    return n;
}

// Has no range check, unlike integer(); a caller with limits, such as the score of an
// identification, tests them afterwards.
double real(const Json::Value& obj, const char* key, const std::string& where, double fallback)
{
    const Json::Value* v = member(obj, key);
    if (v == nullptr || v->isNull()) {
        return fallback;
    }
    if (!v->isNumeric()) {
        fail(where + "." + key, "must be a number");
    }
    return v->asDouble();
}

bool flag(const Json::Value& obj, const char* key, const std::string& where, bool fallback)
{
    const Json::Value* v = member(obj, key);
    if (v == nullptr || v->isNull()) {
        return fallback;
    }
    if (!v->isBool()) {
        fail(where + "." + key, "must be true or false");
    }
    return v->asBool();
}

// Returns a reference, so nothing is copied: either into the document or to one shared empty list.
// Callers can loop over an optional list without asking whether it was there.
const Json::Value& array(const Json::Value& obj, const char* key, const std::string& where, bool required)
{
    static const Json::Value empty(Json::arrayValue);
    const Json::Value* v = member(obj, key);
    if (v == nullptr || v->isNull()) {
        if (required) {
            fail(where + "." + key, "missing");
        }
        return empty;
    }
    if (!v->isArray()) {
        fail(where + "." + key, "must be a list");
    }
    return *v;
}

void requireObject(const Json::Value& v, const std::string& where)
{
    if (!v.isObject()) {
        fail(where, "must be an object");
    }
}

// Builds the path of a list entry with its zero-based index, e.g. at("devices", 2) gives
// "devices[2]".
std::string at(const std::string& list, Json::ArrayIndex i)
{
    return list + "[" + std::to_string(i) + "]";
}

// "HH:mm:ss" of a day, or "24:00:00" (its end) when `end` allows it.
bool clockText(const std::string& t, bool end)
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    char tail = 0;
    // The length is tested first so that t[2] and t[5] exist. The trailing %c catches a stray
    // character: "12:30:5x" converts four items instead of three and is refused.
    if (t.size() != 8 || t[2] != ':' || t[5] != ':'
        || std::sscanf(t.c_str(), "%2d:%2d:%2d%c", &hour, &minute, &second, &tail) != 3) {
        return false;
    }
    // Has to come before the range test below, which refuses hour 24.
    if (end && t == "24:00:00") {
        return true;
    }
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

// Reads a list of [start, end] pairs within one day. The order of the list is kept, and the spans
// are not compared with each other.
std::vector<std::pair<std::string, std::string>> readDaySpans(const Json::Value& v, const char* key,
                                                              const std::string& where)
{
    std::vector<std::pair<std::string, std::string>> spans;
    const Json::Value& list = array(v, key, where, false);
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const std::string sw = at(where + "." + key, i);
        const Json::Value& span = list[i];
        if (!span.isArray() || span.size() != 2 || !span[0].isString() || !span[1].isString()
            || !clockText(span[0].asString(), false) || !clockText(span[1].asString(), true)) {
            fail(sw, "must be a list of two times [\"HH:mm:ss\", \"HH:mm:ss\"] (the end may be \"24:00:00\")");
        }
        // For zero-padded times the order of the texts is the order of the times, so no conversion
        // is needed. "23:00:00" to "24:00:00" passes; "23:00:00" to "01:00:00" fails, so recording
        // across midnight is written as spans of two days.
        if (span[0].asString() >= span[1].asString()) {
            fail(sw, "must end after it starts");
        }
        spans.emplace_back(span[0].asString(), span[1].asString());
    }
    return spans;
}

// cameraCount bounds the camera index of each event, so the caller must have read the device's
// cameras first. It must be at least 1, or the range 0 to cameraCount - 1 would be empty.
std::vector<MediaDayScript> readMediaDays(const Json::Value& m, const std::string& mw, int cameraCount)
{
    std::vector<MediaDayScript> days;
    const Json::Value& list = array(m, "days", mw, false);
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const std::string dw = at(mw + ".days", i);
        requireObject(list[i], dw);
        MediaDayScript day;
        // The type of "day" picks the field that is filled: a text goes to day.day, a whole number
        // to day.offset. There is no fallback; an entry without "day" ends in the last branch and
        // fails.
        const Json::Value* when = member(list[i], "day");
        if (when != nullptr && when->isString()) {
            day.day = when->asString();
            int year = 0;
            int month = 0;
            int date = 0;
            char tail = 0;
            if (day.day.size() != 10 || day.day[4] != '-' || day.day[7] != '-'
                || std::sscanf(day.day.c_str(), "%4d-%2d-%2d%c", &year, &month, &date, &tail) != 3 || month < 1
                || month > 12 || date < 1 || date > 31) {
                fail(dw + ".day", "must be a day \"yyyy-MM-dd\" or a number of days from today");
            }
        } else if (when != nullptr && when->isIntegral()) {
            day.offset = static_cast<int>(integer(list[i], "day", dw, 0, -3650, 3650));
        } else {
            fail(dw + ".day", "must be a day \"yyyy-MM-dd\" or a number of days from today");
        }
        day.card = readDaySpans(list[i], "card", dw);
        day.cloud = readDaySpans(list[i], "cloud", dw);
        const Json::Value& events = array(list[i], "events", dw, false);
        for (Json::ArrayIndex e = 0; e < events.size(); ++e) {
            const std::string ew = at(dw + ".events", e);
            requireObject(events[e], ew);
            MediaDayScript::Event event;
            event.time = text(events[e], "time", ew, true);
            if (!clockText(event.time, false)) {
                fail(ew + ".time", "must be a time \"HH:mm:ss\"");
            }
            event.type = static_cast<int>(integer(events[e], "type", ew, 100000, 0, 999999));
            // With two cameras the accepted indexes are 0 and 1; an event that names none belongs
            // to camera 0.
            event.camera = static_cast<int>(integer(events[e], "camera", ew, 0, 0, cameraCount - 1));
            const std::string source = text(events[e], "source", ew, false, "cloud");
            if (source != "cloud" && source != "card") {
                fail(ew + ".source", "must be \"cloud\" or \"card\"");
            }
            event.cloud = source == "cloud";
            event.id = text(events[e], "id", ew, false);
            day.events.push_back(event);
        }
        days.push_back(std::move(day));
    }
    return days;
}

// An entry of a device's `events`: a type number, or an object.
WorldEvent readWorldEvent(const Json::Value& v, const std::string& where, int cameraCount)
{
    WorldEvent event;
    // The short form sets just the type and leaves the other fields at the defaults of WorldEvent.
    if (v.isInt()) {
        event.type = v.asInt();
        if (event.type < 0) {
            fail(where, "must be an event type number or an object");
        }
        return event;
    }
    if (!v.isObject()) {
        fail(where, "must be an event type number or an object");
    }
    // Checked by hand because integer() would quietly turn a missing type into its fallback 0.
    const Json::Value* type = member(v, "type");
    if (type == nullptr || type->isNull()) {
        fail(where + ".type", "missing");
    }
    event.type = static_cast<int>(integer(v, "type", where, 0, 0, 999999));
    event.weight = static_cast<int>(integer(v, "weight", where, 1, 1, 1000));
    event.time = text(v, "time", where, false);
    if (!event.time.empty() && !clockText(event.time, false)) {
        fail(where + ".time", "must be a time \"HH:mm:ss\"");
    }
    event.camera = static_cast<int>(integer(v, "camera", where, 0, 0, cameraCount - 1));
    // Both fallbacks say "not given". Zero pictures cannot be written in the file, as the range
    // starts at 1, while -1 for brokenPicture may be written out and means the same as leaving it
    // away.
    event.pictures = static_cast<int>(integer(v, "pictures", where, 0, 1, 9));
    event.brokenPicture = static_cast<int>(integer(v, "brokenPicture", where, -1, -1, 8));
    const Json::Value& results = array(v, "results", where, false);
    for (Json::ArrayIndex i = 0; i < results.size(); ++i) {
        const std::string rw = at(where + ".results", i);
        requireObject(results[i], rw);
        WorldEventResult result;
        result.index = static_cast<int>(integer(results[i], "index", rw, 0, -1000, 1000));
        const Json::Value& box = array(results[i], "box", rw, false);
        // A missing box and an empty list are treated alike and leave result.box at its default.
        // Otherwise exactly four numbers are needed, since the loop below fills the four places by
        // index.
        if (!box.empty()) {
            if (box.size() != 4) {
                fail(rw + ".box", "must be four numbers [x, y, w, h]");
            }
            for (Json::ArrayIndex k = 0; k < 4; ++k) {
                if (!box[k].isNumeric()) {
                    fail(rw + ".box", "must be four numbers [x, y, w, h]");
                }
                result.box[k] = box[k].asDouble();
            }
        }
        result.pictureId = text(results[i], "pictureId", rw, false);
        result.name = text(results[i], "name", rw, false);
        const Json::Value& identifications = array(results[i], "identifications", rw, false);
        for (Json::ArrayIndex k = 0; k < identifications.size(); ++k) {
            const std::string iw = at(rw + ".identifications", k);
            requireObject(identifications[k], iw);
            const double score = real(identifications[k], "score", iw, 0);
            if (score < 0 || score > 1) {
                fail(iw + ".score", "must lie between 0 and 1");
            }
            // Pairs are kept in the order of the file and are not sorted by score. The label is
            // required, so {"score": 0.9} alone fails with the path of its ".label".
            result.identifications.emplace_back(score, text(identifications[k], "label", iw, true));
        }
        event.results.push_back(std::move(result));
    }
    return event;
}

// `eventsPerDay`: a number, or [least, most]; `fallback` when absent.
std::pair<int, int> eventsPerDay(const Json::Value& v, const std::string& where, std::pair<int, int> fallback)
{
    // Upper limit for both ends of the range; it also keeps the cast to int below within bounds.
    constexpr int kMost = 20000;
    const Json::Value* value = member(v, "eventsPerDay");
    if (value == nullptr || value->isNull()) {
        return fallback;
    }
    const std::string ew = where + ".eventsPerDay";
    const std::string what = "must be a number or [least, most] from 0 to " + std::to_string(kMost);
    // Shared by the single number and the two list entries, so each wrong value gives the same
    // message. The type tests come before asInt64(), which must not see a text or a list.
    auto count = [&](const Json::Value& n) {
        if (!n.isIntegral() || !n.isInt64() || n.asInt64() < 0 || n.asInt64() > kMost) {
            fail(ew, what);
        }
        return static_cast<int>(n.asInt64());
    };
    if (value->isArray()) {
        if (value->size() != 2) {
            fail(ew, what);
        }
        // Equal ends are fine: [5, 5] gives {5, 5}, the same as the plain number 5. [10, 5] fails.
        const int least = count((*value)[0]);
        const int most = count((*value)[1]);
        if (least > most) {
            fail(ew, "least is above most");
        }
        return {least, most};
    }
    const int n = count(*value);
    return {n, n};
}

// Reads one account and checks it on its own. Whether its id, mobile number or e-mail address
// repeats another account's is left to parse(), which sees them together.
Account readAccount(const Json::Value& v, const std::string& where)
{
    requireObject(v, where);
    Account a;
    a.userId = text(v, "userId", where, true);
    a.mobile = text(v, "mobile", where, false);
    a.email = text(v, "email", where, false);
    a.password = text(v, "password", where, true);
    a.region = text(v, "region", where, false, "CN");
    a.accountType = static_cast<int>(integer(v, "accountType", where, 0, 0, 1000));
    // The required flag of text() refuses a missing id but lets "" through. An empty id must not
    // exist, because an empty owner on a device means that it is unbound.
    if (a.userId.empty()) {
        fail(where + ".userId", "must not be empty");
    }
    // One of the two is enough, and the format checks below skip whichever is empty.
    if (a.mobile.empty() && a.email.empty()) {
        fail(where, "needs a mobile number or an e-mail address");
    }
    if (!a.mobile.empty() && a.mobile.find('-') == std::string::npos) {
        fail(where + ".mobile", "needs its country prefix, e.g. \"86-13800000001\"");
    }
    if (!a.email.empty() && a.email.find('@') == std::string::npos) {
        fail(where + ".email", "is not an e-mail address");
    }
    const std::string cardWhere = where + ".vcard";
    if (const Json::Value* card = member(v, "vcard")) {
        requireObject(*card, cardWhere);
        a.vcard.flag = static_cast<int>(integer(*card, "flag", cardWhere, 0, 0, 1));
        a.vcard.value = static_cast<int>(integer(*card, "value", cardWhere, 0, -2147483647LL, 2147483647LL));
        const Json::Value& texts = array(*card, "texts", cardWhere, false);
        // Tested before the loop, which stores each text at its own position in vcard.texts. With
        // fewer than ten texts the remaining places keep their defaults.
        if (texts.size() > 10) {
            fail(cardWhere + ".texts", "holds at most ten texts");
        }
        for (Json::ArrayIndex i = 0; i < texts.size(); ++i) {
            if (!texts[i].isString()) {
                fail(at(cardWhere + ".texts", i), "must be a text");
            }
            a.vcard.texts[i] = texts[i].asString();
        }
    }
    // Runs after the card so that a nickName wins over the ninth entry of "texts", which lands in
    // the same place, index 8. An empty or missing nickName leaves the card's text alone.
    const std::string nick = text(v, "nickName", where, false);
    if (!nick.empty()) {
        a.vcard.texts[8] = nick;
    }
    // A missing or empty list keeps the defaults of Account. [100, 40] sets a total of 100 with 40
    // remaining; the two numbers are not compared.
    const Json::Value& sms = array(v, "sms", where, false);
    if (!sms.empty()) {
        if (sms.size() != 2 || !sms[0].isInt() || !sms[1].isInt()) {
            fail(where + ".sms", "must be [total, remaining]");
        }
        a.smsTotal = sms[0].asInt();
        a.smsRemaining = sms[1].asInt();
    }
    return a;
}

Camera readCamera(const Json::Value& v, const std::string& where)
{
    requireObject(v, where);
    Camera c;
    // A camera entry states 1 to 4 streams. A count of 0 arises in readDevice(), when the device
    // says "camera": false.
    c.streamCount = static_cast<int>(integer(v, "streams", where, 2, 1, 4));
    c.rotateAbility = flag(v, "rotate", where, true);
    c.ringToneBits = static_cast<int>(integer(v, "ringTone", where, 0x6, -1, 7));
    const Json::Value& lenses = array(v, "lenses", where, false);
    std::set<int> ids;
    for (Json::ArrayIndex i = 0; i < lenses.size(); ++i) {
        const std::string w = at(where + ".lenses", i);
        requireObject(lenses[i], w);
        Lens l;
        // The default id is the position in the list, and defaults take part in the duplicate
        // check below. With [{"id": 1}, {}] the second lens also gets 1 and is refused.
        l.id = static_cast<int>(integer(lenses[i], "id", w, static_cast<long long>(i), 0, 65535));
        l.kind = static_cast<int>(integer(lenses[i], "kind", w, 0, 0, 100));
        l.name = text(lenses[i], "name", w, false, "Lens " + std::to_string(l.id));
        l.focal = real(lenses[i], "focal", w, 2.8);
        // The default depends on the kind read above: kind 3 starts at 4.0, other kinds at 1.0.
        l.zoom = real(lenses[i], "zoom", w, l.kind == 3 ? 4.0 : 1.0);
        if (!ids.insert(l.id).second) {
            fail(w + ".id", "repeats another lens id");
        }
        c.lenses.push_back(l);
    }
    return c;
}

// The built-in detection settings a device starts with: one member per
// detection kind it reports ("Motion" always), every value a number written
// as text, and a fence without regions.
std::string defaultDetection(const std::vector<int>& eventTypes)
{
    auto has = [&](int type) { return std::find(eventTypes.begin(), eventTypes.end(), type) != eventTypes.end(); };
    // Builds the settings of one detection kind; the flags add the optional members. traced brings
    // "Trace" and "Interval", counted brings "MaxCount" and timed brings "ActiveTime".
    auto kind = [](const char* sensitive, bool traced, bool counted, bool timed) {
        Json::Value k(Json::objectValue);
        k["Sensitive"] = sensitive;
        k["Status"] = "1";
        if (traced) {
            k["Trace"] = "0";
            k["Interval"] = "30";
        }
        if (counted) {
            k["MaxCount"] = "3";
        }
        if (timed) {
            k["ActiveTime"] = "0";
        }
        return k;
    };
    // The event types of the device decide the members. For {100000, 100001} the result holds
    // "Motion", "Human" and "Fence"; 100000 needs no test because "Motion" is added regardless.
    Json::Value doc(Json::objectValue);
    doc["Motion"] = kind("50", true, false, true);
    if (has(100001)) {
        doc["Human"] = kind("50", true, true, true);
    }
    if (has(100002)) {
        doc["Face"] = kind("50", true, true, true);
        doc["Face"]["DiscernFlag"] = "0";
    }
    if (has(100009)) {
        doc["Car"] = kind("50", true, false, false);
    }
    if (has(100016)) {
        doc["CarNum"] = kind("50", true, false, false);
    }
    if (has(100020)) {
        doc["EBike"] = kind("50", false, false, false);
    }
    Json::Value fence(Json::objectValue);
    fence["OnlyFlag"] = "0";
    fence["Status"] = "0";
    // A default Json::Value is null, so the fence is written with "Regions":null rather than an
    // empty list.
    fence["Regions"] = Json::Value();
    doc["Fence"] = fence;
    Json::StreamWriterBuilder writer;
    // An empty indentation makes jsoncpp write the document on one line without extra spaces.
    writer["indentation"] = "";
    return Json::writeString(writer, doc);
}

// Needs world.accounts and the world's events-per-day range filled in already. The steps inside
// depend on each other too: cameras come before events and media days, which check camera indexes,
// and events come before the detection settings derived from them. The group is just named here;
// parse() finds or creates it.
Device readDevice(const Json::Value& v, const std::string& where, const WorldData& world)
{
    requireObject(v, where);
    Device d;
    d.id = text(v, "id", where, true);
    if (d.id.empty() || d.id.size() > 63) {
        fail(where + ".id", "must have 1 to 63 characters");
    }
    // From here on the paths carry the id, e.g. "devices[3] (cam1).name", so that an entry can be
    // found in a long list without counting. Before this point the id is not known to be usable.
    const std::string w = where + " (" + d.id + ")";
    d.code = text(v, "code", w, false, "CTEI-" + d.id);
    // A device without an owner is unbound: nobody sees it until an account
    // adds it by its code (or finds it on the LAN).
    d.owner = text(v, "owner", w, false);
    // Starts out true for an unbound device, so the search through the accounts matters just for a
    // device that names an owner.
    bool ownerKnown = d.owner.empty();
    for (const Account& a : world.accounts) {
        ownerKnown = ownerKnown || a.userId == d.owner;
    }
    if (!ownerKnown) {
        fail(w + ".owner", "names no account (\"" + d.owner + "\")");
    }
    if (d.owner.empty()) {
        if (member(v, "group") != nullptr) {
            fail(w + ".group", "an unbound device has no group");
        }
    } else {
        // Without a "group" the id is derived from the device: "cam1" gets "grp-cam1". parse()
        // creates that group when the file does not list it.
        d.groupId = text(v, "group", w, false, "grp-" + d.id);
    }
    d.lanIp = text(v, "ip", w, false);
    d.firmware = text(v, "firmware", w, false, d.firmware);
    d.latestFirmware = text(v, "latestFirmware", w, false);
    d.eventIntervalS = static_cast<int>(integer(v, "eventInterval", w, 0, 0, 86400));
    d.model = text(v, "model", w, false, "IPC");
    // The upper bound is the largest 32-bit unsigned value, so the cast does not wrap.
    d.sdkVersion = static_cast<unsigned>(integer(v, "sdkVersion", w, 0x3060001, 0, 0xffffffffLL));
    d.seed.name = text(v, "name", w, true);
    if (d.seed.name.empty() || d.seed.name.size() > 255) {
        fail(w + ".name", "must have 1 to 255 bytes");
    }
    const std::string status = text(v, "status", w, false, "online");
    if (status == "online") {
        d.initialStatus = 1;
    } else if (status == "offline") {
        d.initialStatus = 2;
    } else if (status == "sleeping") {
        d.initialStatus = 3;
    } else {
        fail(w + ".status", "must be \"online\", \"offline\" or \"sleeping\"");
    }
    d.lowPower = flag(v, "lowPower", w, false);
    // Placed after lowPower is read, since the status alone cannot tell whether sleeping is
    // allowed.
    if (d.initialStatus == 3 && !d.lowPower) {
        fail(w + ".status", "only a low-power device can sleep");
    }
    d.old = flag(v, "old", w, false);
    d.ptz = flag(v, "ptz", w, false);
    d.lamp = flag(v, "lamp", w, false);
    // The default is the opposite of lamp, which must therefore be read first: a device with a
    // lamp has no infrared LED unless the file says so, and one without a lamp has it.
    d.irLed = flag(v, "irLed", w, !d.lamp);
    d.popUp = flag(v, "popUp", w, false);
    d.faceAi = flag(v, "faceAi", w, false);
    const std::string network = text(v, "network", w, false, "wifi");
    if (network == "wired") {
        d.netType = 1;
    } else if (network == "wifi") {
        d.netType = 2;
    } else if (network == "4g") {
        d.netType = 8;
    } else {
        fail(w + ".network", "must be \"wired\", \"wifi\" or \"4g\"");
    }
    d.signal = static_cast<int>(integer(v, "signal", w, 80, 0, 100));
    // The presence of the "sim" object sets hasSim, whatever the network is. A wired or wifi
    // device may carry one too; the check below demands it for 4g alone.
    if (const Json::Value* sim = member(v, "sim")) {
        const std::string sw = w + ".sim";
        requireObject(*sim, sw);
        d.hasSim = true;
        d.simIccid = text(*sim, "iccid", sw, true);
        d.simOperator = text(*sim, "operator", sw, false, "Carrier");
        d.simTotalMB = static_cast<int>(integer(*sim, "totalMB", sw, -1, -1, 1 << 30));
        d.simRemainingMB = static_cast<int>(integer(*sim, "remainingMB", sw, 0, 0, 1 << 30));
        d.simPlatformCard = flag(*sim, "platformCard", sw, true);
        d.simExpiry = text(*sim, "expiry", sw, false);
    }
    if (d.netType == 8 && !d.hasSim) {
        fail(w + ".network", "a 4G device needs a \"sim\"");
    }
    if (const Json::Value* card = member(v, "storageCard")) {
        const std::string cw = w + ".storageCard";
        requireObject(*card, cw);
        d.hasCard = true;
        d.cardTotalMB = static_cast<unsigned>(integer(*card, "totalMB", cw, 32768, 1, 1 << 30));
        // The total just read is the upper limit here, and half of it the default. Without either
        // key that gives 32768 MB in total and 16384 MB free; "freeMB": 40000 would then fail.
        d.cardFreeMB = static_cast<unsigned>(integer(*card, "freeMB", cw, d.cardTotalMB / 2, 0, d.cardTotalMB));
    }
    const Json::Value& cameras = array(v, "cameras", w, false);
    for (Json::ArrayIndex i = 0; i < cameras.size(); ++i) {
        d.cameras.push_back(readCamera(cameras[i], at(w + ".cameras", i)));
    }
    // Guarantees at least one camera. The index ranges up to cameras.size() - 1 and the access to
    // cameras[0] further down rely on it.
    if (d.cameras.empty()) {
        d.cameras.push_back(Camera());
    }
    // A device that streams nothing (a sensor or a hub): its camera record
    // says so with no code streams.
    if (!flag(v, "camera", w, true)) {
        for (Camera& camera : d.cameras) {
            camera.streamCount = 0;
        }
    }
    const Json::Value& presets = array(v, "presets", w, false);
    // An empty list is accepted on a device without PTZ; one with entries is refused instead of
    // being dropped.
    if (!presets.empty() && !d.ptz) {
        fail(w + ".presets", "only a PTZ device has presets");
    }
    for (Json::ArrayIndex i = 0; i < presets.size(); ++i) {
        const std::string pw = at(w + ".presets", i);
        requireObject(presets[i], pw);
        Preset p;
        // Default ids count from 1, unlike those of lenses: the first preset without an id gets 1,
        // the second 2.
        p.id = static_cast<int>(integer(presets[i], "id", pw, static_cast<long long>(i + 1), 0, 255));
        p.name = text(presets[i], "name", pw, false, "Preset " + std::to_string(p.id));
        d.seed.presets.push_back(p);
    }
    const Json::Value& events = array(v, "events", w, false);
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        const WorldEvent event = readWorldEvent(events[i], at(w + ".events", i), static_cast<int>(d.cameras.size()));
        // eventTypes lists each type once, in the order first seen, while media.events keeps each
        // entry. The events [100001, 100001, 100000] give the types {100001, 100000} but three
        // entries, so the same type can appear with different details.
        if (std::find(d.eventTypes.begin(), d.eventTypes.end(), event.type) == d.eventTypes.end()) {
            d.eventTypes.push_back(event.type);
        }
        d.media.events.push_back(event);
    }
    // Without events the device still reports two types, and media.events stays empty. Code that
    // reads media.events must cope with that.
    if (events.empty()) {
        d.eventTypes = {100000, 100001};
    }
    // A device without its own value takes over the world's range, which parse() has read before
    // the devices.
    const auto [perDayMin, perDayMax] = eventsPerDay(v, w,
                                                     std::make_pair(world.eventsPerDayMin, world.eventsPerDayMax));
    d.media.eventsPerDayMin = perDayMin;
    d.media.eventsPerDayMax = perDayMax;
    const Json::Value& packages = array(v, "packages", w, false);
    for (Json::ArrayIndex i = 0; i < packages.size(); ++i) {
        const std::string pw = at(w + ".packages", i);
        requireObject(packages[i], pw);
        ChargePackage p;
        p.type = static_cast<int>(integer(packages[i], "type", pw, 2, 0, 100));
        p.days = static_cast<int>(integer(packages[i], "days", pw, 7, 0, 3650));
        p.state = static_cast<int>(integer(packages[i], "state", pw, 1, 0, 10));
        p.name = text(packages[i], "name", pw, false, "Cloud storage");
        p.start = text(packages[i], "start", pw, false);
        p.end = text(packages[i], "end", pw, false);
        d.packages.push_back(p);
    }
    const std::string mw = w + ".media";
    // Stands in for a missing "media", so that the defaults below come from the same calls either
    // way. It is static because m refers to it.
    static const Json::Value noMedia(Json::objectValue);
    const Json::Value* media = member(v, "media");
    if (media != nullptr) {
        requireObject(*media, mw);
    }
    const Json::Value& m = media != nullptr ? *media : noMedia;
    d.media.frameRate = static_cast<int>(integer(m, "frameRate", mw, 25, 1, 120));
    // The range above catches absurd values; this leaves the two rates accepted. 30 passes the
    // first check and fails here.
    if (d.media.frameRate != 15 && d.media.frameRate != 25) {
        fail(mw + ".frameRate", "must be 15 or 25");
    }
    const std::string audio = text(m, "audio", mw, false, "alaw");
    if (audio == "alaw") {
        d.media.audioEncoding = 2;
    } else if (audio == "ulaw") {
        d.media.audioEncoding = 4;
    } else {
        fail(mw + ".audio", "must be \"alaw\" or \"ulaw\"");
    }
    d.media.hasAudio = flag(m, "hasAudio", mw, true);
    const std::string video = text(m, "video", mw, false, "h264");
    if (video == "h264") {
        d.media.videoEncoding = 2;
    } else if (video == "hevc") {
        d.media.videoEncoding = 4;
    } else if (video == "jpeg") {
        d.media.videoEncoding = 1;
    } else {
        fail(mw + ".video", "must be \"h264\", \"hevc\" or \"jpeg\"");
    }
    d.media.cloudOverlaps = flag(m, "cloudOverlaps", mw, false);
    // Must be set before the next line, which passes it on as the limit for camera indexes.
    d.media.cameraCount = static_cast<int>(d.cameras.size());
    d.media.days = readMediaDays(m, mw, d.media.cameraCount);

    d.seed.rotateType = static_cast<int>(integer(v, "rotateType", w, d.old ? 1 : 5, 0, 10));
    d.seed.irMode = static_cast<int>(integer(v, "irMode", w, 0, 0, 2));
    // The first lens of the first camera becomes both the current and the default lens. Without
    // lenses the seed keeps its own defaults.
    if (!d.cameras[0].lenses.empty()) {
        d.seed.currentLens = d.cameras[0].lenses[0].id;
        d.seed.defaultLens = d.seed.currentLens;
    }
    // A written "detection" replaces the built-in settings as a whole. Nothing is merged, so a
    // kind left out of it is absent from the document.
    if (const Json::Value* detection = member(v, "detection")) {
        requireObject(*detection, w + ".detection");
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "";
        d.seed.detectionDoc = Json::writeString(writer, *detection);
    } else {
        d.seed.detectionDoc = defaultDetection(d.eventTypes);
    }
    // Has to stay behind the last change to seed: config is a copy, and a value put into seed
    // later would be missing from it. seed and initialStatus keep the starting values beside the
    // ones that may change.
    d.config = d.seed;
    d.status = d.initialStatus;
    return d;
}

} // namespace

// Returns true with *out replaced, or false with *out untouched. error may be null when the caller
// does not want the reason. Exceptions derived from std::exception end here and do not reach the
// caller.
bool WorldLoader::parse(const std::string& input, WorldData* out, std::string* error)
{
    try {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        // Without this jsoncpp would accept a key written twice in one object and keep the later
        // value, hiding a slip in a hand-written file.
        builder["rejectDupKeys"] = true;
        Json::Value root;
        std::string parseErrors;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        if (!reader->parse(input.data(), input.data() + input.size(), &root, &parseErrors)) {
            // jsoncpp ends its messages with a line break; trimming it keeps the text fit for a
            // log line or for more text around it.
            while (!parseErrors.empty() && (parseErrors.back() == '\n' || parseErrors.back() == ' ')) {
                parseErrors.pop_back();
            }
            fail("world", "malformed JSON: " + parseErrors);
        }
        requireObject(root, "world");
        WorldData world;
        world.verifyCode = text(root, "verifyCode", "world", false, world.verifyCode);
        if (world.verifyCode.empty()) {
            fail("world.verifyCode", "must not be empty");
        }
        // The defaults of WorldData are the fallback. They are read before std::tie assigns, so
        // using the same two members on both sides is fine.
        std::tie(world.eventsPerDayMin, world.eventsPerDayMax) = eventsPerDay(
            root, "world", std::make_pair(world.eventsPerDayMin, world.eventsPerDayMax));
        const Json::Value& accounts = array(root, "accounts", "world", true);
        if (accounts.empty()) {
            fail("world.accounts", "needs at least one account");
        }
        // One set serves the different kinds of id, kept apart by a prefix: an account "a1" is
        // stored as "u:a1" and a device "a1" as "d:a1", so they do not clash.
        std::set<std::string> seen;
        for (Json::ArrayIndex i = 0; i < accounts.size(); ++i) {
            Account a = readAccount(accounts[i], at("accounts", i));
            if (!seen.insert("u:" + a.userId).second) {
                fail(at("accounts", i) + ".userId", "repeats \"" + a.userId + "\"");
            }
            // Empty values are skipped, or the second account without a mobile number would count
            // as a repeat. The e-mail address below is handled the same way.
            if (!a.mobile.empty() && !seen.insert("m:" + a.mobile).second) {
                fail(at("accounts", i) + ".mobile", "repeats \"" + a.mobile + "\"");
            }
            if (!a.email.empty() && !seen.insert("e:" + a.email).second) {
                fail(at("accounts", i) + ".email", "repeats \"" + a.email + "\"");
            }
            world.accounts.push_back(std::move(a));
        }
        const Json::Value& groups = array(root, "groups", "world", false);
        for (Json::ArrayIndex i = 0; i < groups.size(); ++i) {
            const std::string w = at("groups", i);
            requireObject(groups[i], w);
            Group g;
            g.id = text(groups[i], "id", w, true);
            g.name = text(groups[i], "name", w, false, g.id);
            g.owner = text(groups[i], "owner", w, true);
            // Kept as written and not looked up here, so a group may name a parent that comes
            // later in the list.
            g.parent = text(groups[i], "parent", w, false);
            g.note = text(groups[i], "note", w, false);
            if (world.accountById(g.owner) == nullptr) {
                fail(w + ".owner", "names no account (\"" + g.owner + "\")");
            }
            const Json::Value& members = array(groups[i], "members", w, false);
            for (Json::ArrayIndex k = 0; k < members.size(); ++k) {
                if (!members[k].isString() || world.accountById(members[k].asString()) == nullptr) {
                    fail(at(w + ".members", k), "must name an account");
                }
                g.members.push_back(members[k].asString());
            }
            if (!seen.insert("g:" + g.id).second) {
                fail(w + ".id", "repeats \"" + g.id + "\"");
            }
            world.groups.push_back(std::move(g));
        }
        const Json::Value& devices = array(root, "devices", "world", true);
        for (Json::ArrayIndex i = 0; i < devices.size(); ++i) {
            Device d = readDevice(devices[i], at("devices", i), world);
            if (!seen.insert("d:" + d.id).second) {
                fail(at("devices", i) + ".id", "repeats \"" + d.id + "\"");
            }
            // Default codes count as well: a device with the written code "CTEI-cam1" conflicts
            // with a device "cam1" that has none.
            if (!seen.insert("c:" + d.code).second) {
                fail(at("devices", i) + ".code", "repeats \"" + d.code + "\"");
            }
            if (d.owner.empty()) {
                // unbound: no group
            } else if (Group* g = world.groupById(d.groupId)) {
                // Keeps a group and its devices with one owner. This also covers groups created
                // below: when two devices name the same unlisted group, the first creates it under
                // its own name and the second joins it if the owners match.
                if (g->owner != d.owner) {
                    fail(at("devices", i) + ".group", "belongs to another owner than the device");
                }
            } else {
                // A device without a listed group gets its own, as an added device does.
                Group own;
                own.id = d.groupId;
                own.name = d.seed.name;
                own.owner = d.owner;
                // The result needs no test, because groupById() has just found no such group and
                // each listed group's id is in the set already.
                seen.insert("g:" + own.id);
                world.groups.push_back(own);
            }
            world.devices.push_back(std::move(d));
        }
        *out = std::move(world);
        return true;
    } catch (const WorldError& e) {
        // These messages carry their place already, so they are passed on unchanged.
        if (error != nullptr) {
            *error = e.what();
        }
    } catch (const std::exception& e) {
        // Catches what the checks did not raise themselves, such as an exception from jsoncpp or a
        // failed allocation. There is no path to report, hence the general "world: " in front.
        if (error != nullptr) {
            *error = std::string("world: ") + e.what();
        }
    }
    return false;
}

// Reads the whole file and hands it to parse(), with the same promise: *out changes on success
// alone. The path goes in front of the message, e.g. "world.json: accounts[0].userId: missing".
bool WorldLoader::parseFile(const std::string& path, WorldData* out, std::string* error)
{
    // Binary mode hands the bytes to the parser as they are, without line-end translation on
    // Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error != nullptr) {
            *error = path + ": cannot be read";
        }
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!parse(text.str(), out, error)) {
        if (error != nullptr) {
            *error = path + ": " + *error;
        }
        return false;
    }
    return true;
}

} // namespace simcloud
