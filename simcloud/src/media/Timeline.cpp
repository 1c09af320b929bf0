#include "Timeline.h"

#include "DeletedEvents.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace simcloud {

namespace {

constexpr long long kSecond = 1000;
constexpr long long kMinute = 60 * kSecond;
constexpr int kCardDays = 14;
constexpr int kCloudDays = 7;
constexpr long long kCloudClipBefore = 5 * kSecond;
constexpr long long kCloudClipAfter = 25 * kSecond;

// splitmix64: a small, stable generator for per-day randomness.
class Random
{
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high].
    long long range(long long low, long long high)
    {
        return high <= low ? low : low + static_cast<long long>(next() % static_cast<std::uint64_t>(high - low + 1));
    }

private:
    std::uint64_t state_;
};

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::uint64_t daySeed(const MediaDeviceProfile& profile, RecordSource source, long long midnightMs, const char* what)
{
    const std::string key = Timeline::dayText(midnightMs) + (source == RecordSource::Card ? "/card/" : "/cloud/")
                            + what;
    return mediaHash(key, profile.seed ^ 0x5bd1e995ULL);
}

// Whether the day lies in the source's retention and has recordings at all.
bool dayRecorded(const MediaDeviceProfile& profile, RecordSource source, long long midnightMs)
{
    const long long today = Timeline::localMidnight(nowMs());
    if (midnightMs > today) {
        return false;
    }
    const int keep = source == RecordSource::Card ? kCardDays : kCloudDays;
    long long oldest = today;
    for (int i = 1; i < keep; ++i) {
        oldest = Timeline::localMidnight(oldest - 12 * 3600 * kSecond);
    }
    if (midnightMs < oldest) {
        return false;
    }
    if (midnightMs == today) {
        return true;
    }
    return daySeed(profile, source, midnightMs, "present") % 100 < 85;
}

// Storage card: runs of 40 min to 4 h with gaps of 2 to 30 min.
std::vector<RecordSlice> cardRuns(const MediaDeviceProfile& profile, long long midnightMs)
{
    std::vector<RecordSlice> runs;
    Random random(daySeed(profile, RecordSource::Card, midnightMs, "runs"));
    const long long end = Timeline::nextMidnight(midnightMs);
    long long t = midnightMs + random.range(0, 20) * kMinute;
    while (t < end) {
        const long long length = random.range(40, 240) * kMinute + random.range(0, 59) * kSecond;
        runs.push_back({t, std::min(end, t + length)});
        t += length + random.range(2, 30) * kMinute + random.range(0, 59) * kSecond;
    }
    return runs;
}

// Long cloud recordings laid over the card's runs, in turn: around a run,
// into its start, out of its end, inside it, and from its first second on.
std::vector<RecordSlice> cloudOverlaps(const MediaDeviceProfile& profile, long long midnightMs)
{
    std::vector<RecordSlice> result;
    const std::vector<RecordSlice> runs = cardRuns(profile, midnightMs);
    const long long dayEnd = Timeline::nextMidnight(midnightMs);
    for (size_t i = 0; i < runs.size(); ++i) {
        const RecordSlice& run = runs[i];
        const long long before = std::min(5 * kMinute, (run.startMs - (i ? runs[i - 1].endMs : midnightMs)) / 2);
        const long long next = i + 1 < runs.size() ? runs[i + 1].startMs : dayEnd;
        const long long after = std::min(5 * kMinute, (next - run.endMs) / 2);
        RecordSlice clip;
        switch (i % 5) {
        case 0:
            clip = {run.startMs - before, run.endMs + after};
            break;
        case 1:
            clip = {run.startMs - before, run.startMs + 10 * kMinute};
            break;
        case 2:
            clip = {run.endMs - 10 * kMinute, run.endMs + after};
            break;
        case 3:
            clip = {run.startMs + 5 * kMinute, run.startMs + 15 * kMinute};
            break;
        default:
            clip = {run.startMs, run.endMs + after};
            break;
        }
        result.push_back({std::max(midnightMs, clip.startMs), std::min(dayEnd, clip.endMs)});
    }
    return result;
}

const char* const kNames[] = {"Alice Martin", "Bruno Keller", "Chen Wei", "Dana Novak"};

void addEventDetails(MediaEvent& event, Random& random)
{
    switch (event.type) {
    case 100000:
        event.text = "Motion detected";
        break;
    case 100001:
        event.text = "Person detected";
        break;
    case 100002:
        event.text = "Face recognised";
        break;
    default:
        event.text = "Call from the device";
        break;
    }
    if (event.type == 100001 || event.type == 100002) {
        event.box.x = static_cast<int>(random.range(10, 60));
        event.box.y = static_cast<int>(random.range(15, 40));
        event.box.width = static_cast<int>(random.range(12, 25));
        event.box.height = static_cast<int>(random.range(35, 55));
    }
    if (event.type == 100002) {
        event.faceId = "face-" + event.id;
        const long long pick = random.range(0, 4);
        if (pick < 4) {
            event.personName = kNames[pick];
            EventIdentification known;
            known.score = 0.80 + static_cast<double>(random.range(0, 19)) / 100.0;
            known.labels = {{1, "家人"}, {2, "Family"}, {3, "家人"}};
            event.identifications.push_back(known);
        }
        EventIdentification other;
        other.score = 0.20 + static_cast<double>(random.range(0, 30)) / 100.0;
        other.labels = {{1, "访客"}, {2, "Visitor"}, {3, "訪客"}};
        event.identifications.push_back(other);
    }
}

int eventType(Random& random)
{
    const long long roll = random.range(0, 99);
    if (roll < 40) {
        return 100000;
    }
    if (roll < 65) {
        return 100001;
    }
    if (roll < 85) {
        return 100002;
    }
    static const int kCalls[] = {100100, 103401, 103700};
    return kCalls[random.range(0, 2)];
}

// Unique across the account, as the cloud's ids are: the device's seed gives
// a part of its own.
std::string eventId(const char* prefix, const MediaDeviceProfile& profile, long long midnightMs, int index)
{
    std::string day = Timeline::dayText(midnightMs);
    day.erase(std::remove(day.begin(), day.end(), '-'), day.end());
    char id[48];
    std::snprintf(id, sizeof(id), "%s%s-%08X-%03d", prefix, day.c_str(),
                  static_cast<unsigned>(profile.seed & 0xFFFFFFFFu), index);
    return id;
}

// All events of the day, deleted ones included, before today's cut.
std::vector<MediaEvent> allEvents(const MediaDeviceProfile& profile, RecordSource source, long long midnightMs)
{
    std::vector<MediaEvent> events;
    if (!dayRecorded(profile, source, midnightMs)) {
        return events;
    }
    Random random(daySeed(profile, source, midnightMs, "events"));
    const long long dayEnd = Timeline::nextMidnight(midnightMs);
    const long long count = random.range(12, 30);
    std::vector<long long> times;
    if (source == RecordSource::Cloud) {
        for (long long i = 0; i < count; ++i) {
            times.push_back(midnightMs + kCloudClipBefore
                            + random.range(0, (dayEnd - midnightMs - kMinute) / kSecond) * kSecond);
        }
    } else {
        const std::vector<RecordSlice> runs = cardRuns(profile, midnightMs);
        for (long long i = 0; i < count && !runs.empty(); ++i) {
            const RecordSlice& run =
                runs[static_cast<size_t>(random.range(0, static_cast<long long>(runs.size()) - 1))];
            const long long span = (run.endMs - run.startMs) / kSecond - 60;
            times.push_back(run.startMs + 30 * kSecond + random.range(0, std::max(0LL, span)) * kSecond);
        }
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    int index = 0;
    for (long long time : times) {
        MediaEvent event;
        event.type = eventType(random);
        event.id = eventId(source == RecordSource::Cloud ? "C" : "T", profile, midnightMs, index++);
        event.timeMs = time;
        event.camera = static_cast<int>(random.range(0, profile.cameraCount - 1));
        addEventDetails(event, random);
        events.push_back(std::move(event));
    }
    return events;
}

// Scripted days --------------------------------------------------------------

struct ScriptTable
{
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, ScriptedDay> days; // by device and "yyyy-MM-dd"
};

ScriptTable& scripts()
{
    static ScriptTable* const table = new ScriptTable;
    return *table;
}

// Sorted by start; spans that overlap or touch become one.
std::vector<RecordSlice> joined(std::vector<RecordSlice> spans)
{
    std::sort(spans.begin(), spans.end(),
              [](const RecordSlice& a, const RecordSlice& b) { return a.startMs < b.startMs; });
    std::vector<RecordSlice> result;
    for (const RecordSlice& span : spans) {
        if (!result.empty() && span.startMs <= result.back().endMs) {
            result.back().endMs = std::max(result.back().endMs, span.endMs);
        } else {
            result.push_back(span);
        }
    }
    return result;
}

// Sorted by time, with ids where none was given and the details a seeded
// event of the type has.
std::vector<MediaEvent> finishedEvents(std::vector<MediaEvent> events, RecordSource source,
                                       const MediaDeviceProfile& profile, long long midnightMs)
{
    std::stable_sort(events.begin(), events.end(),
                     [](const MediaEvent& a, const MediaEvent& b) { return a.timeMs < b.timeMs; });
    int index = 0;
    for (MediaEvent& event : events) {
        if (event.id.empty()) {
            event.id = eventId(source == RecordSource::Cloud ? "C" : "T", profile, midnightMs, index);
        }
        ++index;
        Random random(mediaHash(event.id, profile.seed));
        addEventDetails(event, random);
    }
    return events;
}

// "yyyy-MM-dd" of the day `offset` days after the local day holding `epochMs`.
std::string shiftedDay(long long epochMs, int offset)
{
    const std::time_t seconds = static_cast<std::time_t>(epochMs / kSecond);
    std::tm local {};
    localtime_r(&seconds, &local);
    local.tm_mday += offset;
    local.tm_hour = 12;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    const std::time_t noon = std::mktime(&local);
    return Timeline::dayText(static_cast<long long>(noon) * kSecond);
}

std::string worldDayText(const MediaDayScript& script)
{
    return script.day.empty() ? shiftedDay(nowMs(), script.offset) : script.day;
}

// A day the world file scripts for the device, in epoch ms.
bool worldDay(const MediaDeviceProfile& profile, const std::string& day, long long midnightMs, ScriptedDay& out)
{
    if (!profile.days) {
        return false;
    }
    for (const MediaDayScript& script : *profile.days) {
        if (worldDayText(script) != day) {
            continue;
        }
        const long long dayEnd = Timeline::nextMidnight(midnightMs);
        auto instant = [&](const std::string& clock) {
            long long ms = dayEnd;
            if (clock != "24:00:00") {
                Timeline::parseDayTime(day + " " + clock, ms);
            }
            return ms;
        };
        auto spans = [&](const std::vector<std::pair<std::string, std::string>>& texts) {
            std::vector<RecordSlice> result;
            for (const auto& span : texts) {
                const RecordSlice slice {instant(span.first), instant(span.second)};
                if (slice.startMs < slice.endMs) {
                    result.push_back(slice);
                }
            }
            return joined(std::move(result));
        };
        out = ScriptedDay();
        out.card = spans(script.card);
        out.cloud = spans(script.cloud);
        std::vector<MediaEvent> card;
        std::vector<MediaEvent> cloud;
        for (const MediaDayScript::Event& scripted : script.events) {
            MediaEvent event;
            event.type = scripted.type;
            event.id = scripted.id;
            event.timeMs = instant(scripted.time);
            event.camera = std::min(scripted.camera, profile.cameraCount - 1);
            (scripted.cloud ? cloud : card).push_back(std::move(event));
        }
        out.cardEvents = finishedEvents(std::move(card), RecordSource::Card, profile, midnightMs);
        out.cloudEvents = finishedEvents(std::move(cloud), RecordSource::Cloud, profile, midnightMs);
        return true;
    }
    return false;
}

bool scriptedDay(const std::string& deviceId, const MediaDeviceProfile& profile, long long midnightMs, ScriptedDay& out)
{
    const std::string day = Timeline::dayText(midnightMs);
    {
        std::lock_guard<std::mutex> lock(scripts().mutex);
        const auto found = scripts().days.find({deviceId, day});
        if (found != scripts().days.end()) {
            out = found->second;
            return true;
        }
    }
    return worldDay(profile, day, midnightMs, out);
}

// The scripted days of a device, "yyyy-MM-dd".
std::set<std::string> scriptedDayTexts(const std::string& deviceId, const MediaDeviceProfile& profile)
{
    std::set<std::string> days;
    {
        std::lock_guard<std::mutex> lock(scripts().mutex);
        for (auto it = scripts().days.lower_bound({deviceId, std::string()});
             it != scripts().days.end() && it->first.first == deviceId; ++it) {
            days.insert(it->first.second);
        }
    }
    if (profile.days) {
        for (const MediaDayScript& script : *profile.days) {
            days.insert(worldDayText(script));
        }
    }
    return days;
}

} // namespace

bool Timeline::scriptDay(const std::string& deviceId, const std::string& day, const SimcloudDay& script,
                         std::string* error)
{
    auto refuse = [error](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    MediaDeviceProfile profile;
    long long midnight = 0;
    if (!mediaDeviceProfile(deviceId, profile)) {
        return refuse("no device id");
    }
    if (!parseDay(day, midnight)) {
        return refuse("\"" + day + "\" is no day yyyy-MM-dd");
    }
    const long long dayEnd = nextMidnight(midnight);
    ScriptedDay scripted;
    auto spans = [&](const std::vector<SimcloudRecordSpan>& given, std::vector<RecordSlice>& out) {
        std::vector<RecordSlice> result;
        for (const SimcloudRecordSpan& span : given) {
            if (span.startMs >= span.endMs || span.startMs < midnight || span.endMs > dayEnd) {
                return false;
            }
            result.push_back({span.startMs, span.endMs});
        }
        out = joined(std::move(result));
        return true;
    };
    if (!spans(script.card, scripted.card) || !spans(script.cloud, scripted.cloud)) {
        return refuse("a span is empty or reaches outside " + day);
    }
    std::vector<MediaEvent> card;
    std::vector<MediaEvent> cloud;
    for (const SimcloudDayEvent& given : script.events) {
        if (given.timeMs < midnight || given.timeMs >= dayEnd || given.camera < 0) {
            return refuse("an event lies outside " + day + " or has no camera");
        }
        MediaEvent event;
        event.type = given.type;
        event.id = given.id;
        event.timeMs = given.timeMs;
        event.camera = given.camera;
        if (given.pictures < 1 || given.pictures > 9) {
            return refuse("an event's picture count is not 1 to 9");
        }
        event.pictures = given.pictures;
        event.brokenPicture = given.brokenPicture;
        for (const SimcloudEventResult& r : given.results) {
            EventResult result;
            result.index = r.index;
            std::copy(std::begin(r.box), std::end(r.box), std::begin(result.box));
            result.pictureId = r.pictureId;
            result.name = r.name;
            for (const auto& [score, label] : r.identifications) {
                result.identifications.push_back({score, {{1, label}, {2, label}, {3, label}}});
            }
            event.results.push_back(std::move(result));
        }
        (given.cloud ? cloud : card).push_back(std::move(event));
    }
    scripted.cardEvents = finishedEvents(std::move(card), RecordSource::Card, profile, midnight);
    scripted.cloudEvents = finishedEvents(std::move(cloud), RecordSource::Cloud, profile, midnight);
    std::lock_guard<std::mutex> lock(scripts().mutex);
    scripts().days[{deviceId, day}] = std::move(scripted);
    return true;
}

void Timeline::clearScriptedDays()
{
    std::lock_guard<std::mutex> lock(scripts().mutex);
    scripts().days.clear();
}

bool Timeline::parseDay(const std::string& text, long long& midnightMs)
{
    int year = 0;
    int month = 0;
    int day = 0;
    char tail = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) != 3 || month < 1
        || month > 12 || day < 1 || day > 31 || year < 1970 || year > 2200) {
        return false;
    }
    std::tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1) || local.tm_mday != day) {
        return false;
    }
    midnightMs = static_cast<long long>(seconds) * kSecond;
    return true;
}

bool Timeline::parseDayTime(const std::string& text, long long& epochMs)
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (text.size() < 19
        || std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second) != 6
        || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 || year < 1970
        || year > 2200 || hour < 0 || minute < 0 || second < 0) {
        return false;
    }
    std::tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1) || local.tm_mday != day) {
        return false;
    }
    epochMs = static_cast<long long>(seconds) * kSecond;
    return true;
}

std::string Timeline::dayText(long long epochMs)
{
    return localTimeText(epochMs).substr(0, 10);
}

long long Timeline::localMidnight(long long epochMs)
{
    const std::time_t seconds = static_cast<std::time_t>(epochMs / kSecond);
    std::tm local {};
    localtime_r(&seconds, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&local)) * kSecond;
}

long long Timeline::nextMidnight(long long midnightMs)
{
    // 36 hours on lands in the next day whatever the daylight-saving shift.
    return localMidnight(midnightMs + 36 * 3600 * kSecond);
}

std::vector<RecordSlice> Timeline::slices(const std::string& deviceId, const MediaDeviceProfile& profile,
                                          RecordSource source, long long midnightMs)
{
    std::vector<RecordSlice> result;
    ScriptedDay scripted;
    if (scriptedDay(deviceId, profile, midnightMs, scripted)) {
        return source == RecordSource::Card ? scripted.card : scripted.cloud;
    }
    if (!dayRecorded(profile, source, midnightMs)) {
        return result;
    }
    if (source == RecordSource::Card) {
        result = cardRuns(profile, midnightMs);
    } else {
        // Cloud clips surround the events; deleted events keep their clip.
        const long long dayEnd = nextMidnight(midnightMs);
        std::vector<RecordSlice> clips;
        for (const MediaEvent& event : allEvents(profile, source, midnightMs)) {
            clips.push_back({std::max(midnightMs, event.timeMs - kCloudClipBefore),
                             std::min(dayEnd, event.timeMs + kCloudClipAfter)});
        }
        if (profile.cloudOverlaps) {
            const std::vector<RecordSlice> extra = cloudOverlaps(profile, midnightMs);
            clips.insert(clips.end(), extra.begin(), extra.end());
            std::sort(clips.begin(), clips.end(),
                      [](const RecordSlice& a, const RecordSlice& b) { return a.startMs < b.startMs; });
        }
        for (const RecordSlice& clip : clips) {
            if (!result.empty() && clip.startMs <= result.back().endMs) {
                result.back().endMs = std::max(result.back().endMs, clip.endMs);
            } else {
                result.push_back(clip);
            }
        }
    }
    const long long now = nowMs();
    std::vector<RecordSlice> past;
    for (RecordSlice slice : result) {
        if (slice.startMs + 2 * kSecond >= now) {
            break;
        }
        slice.endMs = std::min(slice.endMs, now);
        past.push_back(slice);
    }
    return past;
}

std::vector<MediaEvent> Timeline::events(const std::string& deviceId, const MediaDeviceProfile& profile,
                                         RecordSource source, long long midnightMs)
{
    std::vector<MediaEvent> result;
    ScriptedDay scripted;
    const bool isScripted = scriptedDay(deviceId, profile, midnightMs, scripted);
    const long long now = nowMs();
    std::vector<MediaEvent> all = !isScripted                    ? allEvents(profile, source, midnightMs)
                                  : source == RecordSource::Card ? std::move(scripted.cardEvents)
                                                                 : std::move(scripted.cloudEvents);
    for (MediaEvent& event : all) {
        if (!isScripted && event.timeMs + 2 * kSecond >= now) {
            break;
        }
        if (source == RecordSource::Cloud && DeletedEvents::instance().contains(deviceId, event.id)) {
            continue;
        }
        result.push_back(std::move(event));
    }
    return result;
}

bool Timeline::calendar(const std::string& deviceId, const MediaDeviceProfile& profile, RecordSource source,
                        bool events, const std::string& text, std::vector<std::string>& days)
{
    days.clear();
    const long long today = localMidnight(nowMs());
    long long from = 0;
    long long to = today;
    long long midnight = 0;
    bool monthOnly = false;
    std::string month;
    if (text.empty()) {
        from = 0;
    } else if (parseDay(text, midnight)) {
        from = midnight;
    } else if (text.size() == 19 && parseDayTime(text, midnight)) {
        from = localMidnight(midnight);
    } else if (text.size() == 7 && parseDay(text + "-01", midnight)) {
        monthOnly = true;
        month = text;
        from = midnight;
        long long next = midnight;
        while (dayText(next).compare(0, 7, text) == 0) {
            to = next;
            next = nextMidnight(next);
        }
        to = std::min(to, today);
    } else {
        return false;
    }
    // Seeded days: walk back from the newest day, as no source keeps more
    // than 14 days. Scripted days count wherever they lie from `from` on
    // (within the month for a month's text).
    std::set<long long> candidates;
    long long day = to;
    for (int i = 0; i < kCardDays && day >= from; ++i) {
        candidates.insert(day);
        day = localMidnight(day - 12 * 3600 * kSecond);
    }
    for (const std::string& text : scriptedDayTexts(deviceId, profile)) {
        if (parseDay(text, midnight) && midnight >= from
            && (!monthOnly || dayText(midnight).compare(0, 7, month) == 0)) {
            candidates.insert(midnight);
        }
    }
    for (long long candidate : candidates) {
        const bool has = events ? !Timeline::events(deviceId, profile, source, candidate).empty()
                                : !slices(deviceId, profile, source, candidate).empty();
        if (has) {
            days.push_back(dayText(candidate));
        }
    }
    return true;
}

} // namespace simcloud
