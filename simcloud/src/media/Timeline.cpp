/*
 * Makes up a device's recordings and events for a day by drawing them from generators seeded with
 * the device and the day, so a repeated request draws the same day again without storing it. A
 * request first looks for a scripted day, set at run time or listed in the profile, and draws one
 * when there is none. Seeded cloud clips are cut around the day's events, while card events are
 * placed inside card runs, so the two lists fit together. Live notices sit in a table of their own
 * and join the cloud lists on request. Seeded days are cut at the present last, which keeps ids
 * steady as the day goes on. Scripts and notices are shared state, each table behind its own
 * mutex.
 */
#include "Timeline.h"

#include "ApiHelpers.h"
#include "DeletedEvents.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace simcloud {

namespace {

// Instants and lengths below are in milliseconds. Drawn times are multiples of a second, because
// midnights are.
constexpr long long kSecond = 1000;
constexpr long long kMinute = 60 * kSecond;
// Both retentions count today, so 14 days are today and the 13 days before it.
constexpr int kCardDays = 14;
constexpr int kCloudDays = 7;
// A cloud clip runs from 5 s before its event to 30 s after it, the stretch
// that the program plays and downloads as the event's clip.
constexpr long long kCloudClipBefore = 5 * kSecond;
constexpr long long kCloudClipAfter = 30 * kSecond;

// splitmix64: a small, stable generator for per-day randomness.
class Random
{
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // Each call advances the state, so the order of draws decides the values. A draw added or
    // removed in the middle shifts the later ones from the same generator and with them the rest
    // of a seeded day.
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
        // With high at or below low the answer is low and nothing is drawn, so the state stays
        // where it was. Callers lean on this for a range such as 0 to count - 1 when count is 0.
        return high <= low ? low : low + static_cast<long long>(next() % static_cast<std::uint64_t>(high - low + 1));
    }

private:
    std::uint64_t state_;
};

// Seeds one stream per day, source and purpose, from a key such as "yyyy-MM-dd/card/runs".
// Separate purposes keep apart: drawing more events leaves the runs of the day as they were, and
// cardRuns can be called again anywhere with the same result.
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
    // Finds the oldest kept midnight by walking back day by day instead of subtracting 24 hours,
    // which would miss midnight across a clock change.
    const int keep = source == RecordSource::Card ? kCardDays : kCloudDays;
    long long oldest = today;
    for (int i = 1; i < keep; ++i) {
        // Twelve hours before a midnight lies in the previous day whether that day has 23, 24 or
        // 25 hours, and localMidnight then snaps to its start.
        oldest = Timeline::localMidnight(oldest - 12 * 3600 * kSecond);
    }
    if (midnightMs < oldest) {
        return false;
    }
    // Today skips the draw below and so counts as recorded for both sources.
    if (midnightMs == today) {
        return true;
    }
    // Remainders 0 to 84 mean recorded, about 85 days in 100. The draw has its own key, so the
    // answer for a day stays the same at each request.
    return daySeed(profile, source, midnightMs, "present") % 100 < 85;
}

// Storage card: runs of 40 min to 4 h with gaps of 2 to 30 min.
std::vector<RecordSlice> cardRuns(const MediaDeviceProfile& profile, long long midnightMs)
{
    std::vector<RecordSlice> runs;
    Random random(daySeed(profile, RecordSource::Card, midnightMs, "runs"));
    const long long end = Timeline::nextMidnight(midnightMs);
    // The first run starts 0 to 20 minutes after midnight.
    long long t = midnightMs + random.range(0, 20) * kMinute;
    while (t < end) {
        const long long length = random.range(40, 240) * kMinute + random.range(0, 59) * kSecond;
        // Only the stored end is cut at midnight. The loop goes on from the uncut end, so a run
        // that crosses midnight is the last one, and it may be much shorter than 40 minutes.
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
    // Draws the same runs that the card list shows, as cardRuns depends on nothing but the profile
    // and the day.
    const std::vector<RecordSlice> runs = cardRuns(profile, midnightMs);
    const long long dayEnd = Timeline::nextMidnight(midnightMs);
    for (size_t i = 0; i < runs.size(); ++i) {
        const RecordSlice& run = runs[i];
        // Reaches out by 5 minutes or half the gap to the neighbour, whichever is less. With a gap
        // of 6 minutes the clips on both sides reach 3 minutes into it and at most touch; with 30
        // minutes each stops after 5. The first run measures its gap from midnight, the last one
        // up to the day's end.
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

// addEventDetails takes picks 0 to 3 as indexes into this list, so its length and that check
// belong together.
const char* const kNames[] = {"Alice Martin", "Bruno Keller", "Chen Wei", "Dana Novak"};

// Fills in the text by type and, for types 100001 and 100002, a box and a face drawn from
// `random`. How many draws it takes depends on the type, which matters to allEvents: there the
// drawn events share one generator, so one event's type moves the values of those after it.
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
    case 100009:
        event.text = "Vehicle detected";
        break;
    case 100016:
        event.text = "Number plate recognised";
        break;
    case 100020:
        event.text = "E-bike detected";
        break;
    case 200002:
        event.text = "Bird recognised";
        break;
    case 100100:
    case 103401:
    case 103700:
        event.text = "Call from the device";
        break;
    default:
        event.text = "Event detected";
        break;
    }
    if (event.type == 100001 || event.type == 100002) {
        // The ranges keep the box below 100 both ways: at most 60 + 25 = 85 across and 40 + 55 =
        // 95 down.
        event.box.x = static_cast<int>(random.range(10, 60));
        event.box.y = static_cast<int>(random.range(15, 40));
        event.box.width = static_cast<int>(random.range(12, 25));
        event.box.height = static_cast<int>(random.range(35, 55));
    }
    if (event.type == 100002) {
        event.faceId = "face-" + event.id;
        // Picks 0 to 3 give a name and 4 gives none, so about one face in five stays without a
        // personName and has just the visitor identification.
        const long long pick = random.range(0, 4);
        if (pick < 4) {
            event.personName = kNames[pick];
            EventIdentification known;
            // A known face scores 0.80 to 0.99 and the visitor entry below 0.20 to 0.50, so
            // pushing the known one first leaves the list in falling order.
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

// Species a bird camera tells apart, in the label languages 1 zh-CN, 2 en,
// 3 zh-TW.
const char* const kBirds[][3] = {
    {"麻雀", "Eurasian tree sparrow", "麻雀"},
    {"大山雀", "Great tit", "大山雀"},
    {"乌鸫", "Common blackbird", "烏鶇"},
    {"喜鹊", "Eurasian magpie", "喜鵲"},
    {"白头鹎", "Light-vented bulbul", "白頭鵯"},
    {"珠颈斑鸠", "Spotted dove", "珠頸斑鳩"},
    {"家燕", "Barn swallow", "家燕"},
    {"普通翠鸟", "Common kingfisher", "普通翠鳥"},
};
// Odd steps through the table meet every species once (see addBirds).
static_assert(std::size(kBirds) == 8, "a power of two of species");

// A bird's box: 8 to 30 % of the picture each way, inside it; at an edge
// (left, top, right or bottom, touching it exactly) when `edge` is 0 to 3.
void birdBox(EventResult& result, Random& random, long long edge)
{
    const double w = static_cast<double>(random.range(8, 30)) / 100.0;
    const double h = static_cast<double>(random.range(8, 30)) / 100.0;
    // The 0.5 rounds the width back to whole hundredths before the cast. 0.29 * 100 comes out just
    // below 29 in floating point and would be cut to 28, letting x reach 0.72 and the box run past
    // the right edge.
    double x = static_cast<double>(random.range(0, 100 - static_cast<long long>(w * 100 + 0.5))) / 100.0;
    double y = static_cast<double>(random.range(0, 100 - static_cast<long long>(h * 100 + 0.5))) / 100.0;
    switch (edge) {
    case 0:
        x = 0;
        break;
    case 1:
        y = 0;
        break;
    case 2:
        x = 1.0 - w;
        break;
    case 3:
        y = 1.0 - h;
        break;
    default:
        break;
    }
    // Sums that round above 1 would leave the picture.
    while (x + w > 1.0) {
        // Moves x down by the smallest step a double allows until the sum fits, so a box at the
        // right edge keeps touching it and its width stays as drawn.
        x = std::nextafter(x, 0.0);
    }
    while (y + h > 1.0) {
        y = std::nextafter(y, 0.0);
    }
    result.box[0] = x;
    result.box[1] = y;
    result.box[2] = w;
    result.box[3] = h;
}

// 1 to 4 birds, each on one of the event's pictures, one of them at an edge,
// each with four species by falling score.
void addBirds(MediaEvent& event, Random& random)
{
    const long long count = random.range(1, 4);
    // Chooses beforehand which bird goes to an edge, so exactly one does, even when the event has
    // a single bird.
    const long long atEdge = random.range(0, count - 1);
    for (long long i = 0; i < count; ++i) {
        EventResult result;
        // Needs event.pictures to be final, since the index must name one of the event's pictures.
        // addPictures therefore settles the count before it calls here.
        result.index = static_cast<int>(random.range(0, event.pictures - 1));
        // The side is drawn for the chosen bird alone; -1 matches none of the cases in birdBox and
        // leaves the position as drawn.
        birdBox(result, random, i == atEdge ? random.range(0, 3) : -1);
        const long long kinds = static_cast<long long>(std::size(kBirds));
        const long long first = random.range(0, kinds - 1);
        // An odd step through the eight species meets each once.
        const long long step = 2 * random.range(0, kinds / 2 - 1) + 1;
        long long score = random.range(60, 97);
        for (long long k = 0; k < 4; ++k) {
            // With first 6 and step 3 the four species are 6, 1, 4 and 7. An even step could come
            // back to a species already used: from 0 by 4 it would go 0, 4, 0, 4.
            const auto& bird = kBirds[(first + k * step) % kinds];
            EventIdentification identification;
            identification.score = static_cast<double>(score) / 100.0;
            identification.labels = {{1, bird[0]}, {2, bird[1]}, {3, bird[2]}};
            result.identifications.push_back(std::move(identification));
            // Scores are whole hundredths here and fall by at least 3, so no two of an event
            // result are equal. The four that are used stay at 6 or above (60 - 3 * 18); the floor
            // of 1 can only touch the value left after the last.
            score = std::max(1LL, score - random.range(3, 18));
        }
        event.results.push_back(std::move(result));
    }
}

// The event's picture set and what the type seeds beyond the details above:
// bird events have 2 or 3 pictures and their birds, other seeded events now
// and then 3 pictures. A world entry's own pictures and results hold over
// these. `seeded`: a day drawn from the seed, not a scripted one (whose
// picture counts stay as written).
void addPictures(MediaEvent& event, const MediaDeviceProfile& profile, const WorldEvent* entry, bool seeded)
{
    // A generator of its own, seeded by the event's id, so pictures and birds take no draws from
    // the day's stream and one event has the same pictures in each list.
    Random random(mediaHash(event.id + "/pictures", profile.seed));
    if (seeded) {
        // Seeded bird events get 2 or 3 pictures. Other types get 3 when a draw from 0 to 5 gives
        // 0, about one event in six, and 1 otherwise.
        event.pictures = event.type == 200002 ? static_cast<int>(random.range(2, 3)) : random.range(0, 5) == 0 ? 3 : 1;
    }
    if (entry != nullptr && entry->pictures > 0) {
        // A count of 0 in the entry means none was given and keeps the count set above.
        event.pictures = entry->pictures;
    }
    if (entry != nullptr) {
        event.brokenPicture = entry->brokenPicture;
    }
    if (entry != nullptr && !entry->results.empty()) {
        // Given results replace those present instead of adding to them, and they also keep
        // addBirds from running.
        event.results.clear();
        for (const WorldEventResult& given : entry->results) {
            EventResult result;
            result.index = given.index;
            std::copy(std::begin(given.box), std::end(given.box), std::begin(result.box));
            result.pictureId = given.pictureId;
            result.name = given.name;
            for (const auto& [score, label] : given.identifications) {
                // The entry has one label, which is repeated under the three label languages so
                // that a lookup in each of them finds it.
                result.identifications.push_back({score, {{1, label}, {2, label}, {3, label}}});
            }
            event.results.push_back(std::move(result));
        }
    } else if (event.type == 200002 && event.results.empty()) {
        // Comes after the picture count is settled, because each bird is put on one of those
        // pictures. Results that a scripted event brought along are kept.
        addBirds(event, random);
    }
}

// The kind of the next seeded event: drawn from the device's listed kinds
// without a time, by weight, or from the usual mix when it lists none.
const WorldEvent* drawnEntry(const MediaDeviceProfile& profile, Random& random)
{
    // Adds up the weights of the entries without a time. Entries with a time are placed by
    // allEvents and take no part in the draw.
    long long total = 0;
    for (const WorldEvent& entry : *profile.events) {
        total += entry.time.empty() ? entry.weight : 0;
    }
    long long roll = random.range(0, total - 1);
    for (const WorldEvent& entry : *profile.events) {
        if (!entry.time.empty()) {
            continue;
        }
        // Walks through the weights until the roll falls inside one. With weights 3 and 1 the
        // rolls 0 to 2 take the first entry, and roll 3, less 3, takes the second.
        if (roll < entry.weight) {
            return &entry;
        }
        roll -= entry.weight;
    }
    // Reached when the weights add up to 0. The caller then falls back to the usual mix of
    // eventType.
    return nullptr;
}

// Tells whether the device lists at least one kind without a time. Without a list the answer is
// false as well, so allEvents tests for the list first.
bool drawsKinds(const MediaDeviceProfile& profile)
{
    return profile.events && std::any_of(profile.events->begin(), profile.events->end(), [](const WorldEvent& entry) {
               return entry.time.empty();
           });
}

// The usual mix in percent: 40 of type 100000, 25 of 100001, 20 of 100002, and the remaining 15
// shared evenly by the three call types.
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
    // Gives the prefix, the day without dashes, eight hex digits of the seed and the place in the
    // day, such as 007. The id also seeds an event's pictures, and the details of scripted and
    // timed ones, and it is what DeletedEvents is asked for. A changed format therefore changes
    // how those events look and no longer matches ids deleted before.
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
    // The draws run in a fixed order: the count, the times, the repeated times, then kind, camera
    // and details event by event. Keep it when changing this method, or seeded days come out
    // different.
    Random random(daySeed(profile, source, midnightMs, "events"));
    const long long dayEnd = Timeline::nextMidnight(midnightMs);
    // Without a list the usual mix is drawn. A list whose entries all have a time draws nothing,
    // and the day holds just those timed events.
    const bool draws = !profile.events || drawsKinds(profile);
    const long long count = draws ? random.range(profile.eventsPerDayMin, profile.eventsPerDayMax) : 0;
    const std::vector<RecordSlice> runs = source == RecordSource::Card ? cardRuns(profile, midnightMs)
                                                                       : std::vector<RecordSlice>();
    auto drawTime = [&]() {
        if (source == RecordSource::Cloud) {
            // Runs from 5 s after midnight to 55 s before the next one, so the clip of 5 s before
            // and 30 s after lies inside the day without being cut.
            return midnightMs + kCloudClipBefore + random.range(0, (dayEnd - midnightMs - kMinute) / kSecond) * kSecond;
        }
        // Picks a run first and a second in it afterwards, so a short run gets as many events on
        // average as a long one. There must be at least one run, which `room` checks before this
        // is called.
        const RecordSlice& run = runs[static_cast<size_t>(random.range(0, static_cast<long long>(runs.size()) - 1))];
        // Keeps events 30 s away from both ends of a run. A run of 40 minutes has 2400 - 60 = 2340
        // s to draw from, giving offsets of 30 to 2370 s.
        const long long span = (run.endMs - run.startMs) / kSecond - 60;
        return run.startMs + 30 * kSecond + random.range(0, std::max(0LL, span)) * kSecond;
    };
    std::vector<long long> times;
    const bool room = source == RecordSource::Cloud || !runs.empty();
    for (long long i = 0; room && i < count; ++i) {
        times.push_back(drawTime());
    }
    std::sort(times.begin(), times.end());
    // Removes equal times, which the sort has put side by side.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    // Times that fell on the same second are drawn again, so that the day
    // has its count (within a bound of tries: a short card run has few
    // seconds).
    if (room && static_cast<long long>(times.size()) < count) {
        std::set<long long> distinct(times.begin(), times.end());
        // Allows four tries per wanted event in total. With 9 distinct times out of 10 wanted, up
        // to 40 draws follow and the first new second ends the loop; when the tries run out the
        // day has fewer events.
        for (long long tries = 4 * count; static_cast<long long>(distinct.size()) < count && tries > 0; --tries) {
            distinct.insert(drawTime());
        }
        times.assign(distinct.begin(), distinct.end());
    }
    struct Planned
    {
        long long timeMs;
        const WorldEvent* entry; // a listed kind with a time; null: drawn
    };
    std::vector<Planned> planned;
    for (long long time : times) {
        planned.push_back({time, nullptr});
    }
    // Listed kinds with a time happen at that time on every day the cloud
    // keeps.
    if (source == RecordSource::Cloud && profile.events) {
        const std::string day = Timeline::dayText(midnightMs);
        for (const WorldEvent& entry : *profile.events) {
            long long at = 0;
            // An entry whose time does not parse is left out of the day.
            if (!entry.time.empty() && Timeline::parseDayTime(day + " " + entry.time, at) && at >= midnightMs
                && at < dayEnd) {
                planned.push_back({at, &entry});
            }
        }
        // The sort is stable, so at equal times a drawn event stays ahead of a listed one. That
        // order decides the index, and so the id, of both.
        std::stable_sort(planned.begin(), planned.end(),
                         [](const Planned& a, const Planned& b) { return a.timeMs < b.timeMs; });
    }
    int index = 0;
    for (const Planned& plan : planned) {
        MediaEvent event;
        // Numbers the whole day, later events included. The cut at the present comes afterwards in
        // events(), so an event has the same id before and after others of the day have happened.
        event.id = eventId(source == RecordSource::Cloud ? "C" : "T", profile, midnightMs, index++);
        event.timeMs = plan.timeMs;
        const WorldEvent* entry = plan.entry;
        if (entry != nullptr) {
            event.type = entry->type;
            // Holds a listed camera to the device's last one when the entry names a higher number.
            event.camera = std::min(entry->camera, profile.cameraCount - 1);
            // A timed entry takes its details from a generator seeded by its id and leaves the
            // day's stream alone, so it does not change the details of the drawn events around it.
            Random details(mediaHash(event.id, profile.seed));
            addEventDetails(event, details);
        } else {
            entry = profile.events ? drawnEntry(profile, random) : nullptr;
            event.type = entry != nullptr ? entry->type : eventType(random);
            event.camera = static_cast<int>(random.range(0, profile.cameraCount - 1));
            addEventDetails(event, random);
        }
        // Here `entry` may also be a kind that was drawn, so pictures and results written for a
        // listed kind apply to each of its events.
        addPictures(event, profile, entry, true);
        events.push_back(std::move(event));
    }
    return events;
}

// Live notices filed as cloud events ---------------------------------------

constexpr size_t kFiledPerDevice = 2000;

// A filed notice, and its event once a list has asked for it: the event is
// built from the device's profile, which cannot be looked up while the
// world's lock is held (the state file hands the notices back under it).
struct FiledNotice
{
    WorldState::Notice notice;
    // Until this is set, `event` holds defaults. filedEvents builds it under the table's lock at
    // the first request for its day and later requests copy the same event.
    bool built = false;
    MediaEvent event;
};

struct FiledTable
{
    // Held for reads and writes of `notices` and of the entries in it, since a read may build an
    // event in place.
    std::mutex mutex;
    std::map<std::string, std::vector<FiledNotice>> notices; // by device, in filing order
};

FiledTable& filed()
{
    // Allocated once and not freed, so the table is still there for a call made while static
    // objects are being destroyed at exit.
    static FiledTable* const table = new FiledTable;
    return *table;
}

// The cloud event of a live notice: camera 0, the details its type seeds, and
// for a face the face the notice names.
MediaEvent noticeEvent(const WorldState::Notice& notice, const MediaDeviceProfile& profile)
{
    MediaEvent event;
    event.type = notice.type;
    event.id = notice.id;
    event.timeMs = notice.timeMs;
    Random random(mediaHash(notice.id, profile.seed));
    addEventDetails(event, random);
    if (notice.type == 100002) {
        // The face the notice names, and nothing else.
        event.faceId = notice.faceId;
        event.personName = notice.personName;
        // addEventDetails has just drawn a face of its own. Its identifications must go, or the
        // notice's face would carry a second, unrelated person.
        event.identifications.clear();
        if (!notice.personName.empty()) {
            // A named face is listed at 0.9 ahead of the visitor at 0.3; a face without a name has
            // only the visitor entry.
            event.identifications.push_back({0.9, {{1, "家人"}, {2, "Family"}, {3, "家人"}}});
        }
        event.identifications.push_back({0.3, {{1, "访客"}, {2, "Visitor"}, {3, "訪客"}}});
    }
    addPictures(event, profile, nullptr, true);
    return event;
}

// Keeps the latest kFiledPerDevice of a device's notices.
void boundFiled(std::vector<FiledNotice>& notices)
{
    if (notices.size() > kFiledPerDevice) {
        // Notices stand in filing order, so the front holds those filed first, whatever times they
        // carry. With 2003 of them, 3 go.
        notices.erase(notices.begin(), notices.begin() + static_cast<long>(notices.size() - kFiledPerDevice));
    }
}

// The device's filed events of the day from `midnightMs`, sorted by time.
std::vector<MediaEvent> filedEvents(const std::string& deviceId, const MediaDeviceProfile& profile,
                                    long long midnightMs)
{
    const long long dayEnd = Timeline::nextMidnight(midnightMs);
    std::vector<MediaEvent> result;
    {
        // The lock covers the lookup, the building and the copying. The sort below works on the
        // copies and needs no lock.
        std::lock_guard<std::mutex> lock(filed().mutex);
        const auto found = filed().notices.find(deviceId);
        if (found == filed().notices.end()) {
            return result;
        }
        for (FiledNotice& entry : found->second) {
            if (entry.notice.timeMs >= midnightMs && entry.notice.timeMs < dayEnd) {
                if (!entry.built) {
                    entry.event = noticeEvent(entry.notice, profile);
                    entry.built = true;
                }
                result.push_back(entry.event);
            }
        }
    }
    // Filing order need not be time order, and the merge in withFiled requires sorted input.
    std::stable_sort(result.begin(), result.end(),
                     [](const MediaEvent& a, const MediaEvent& b) { return a.timeMs < b.timeMs; });
    return result;
}

// The clips of the filed events of the day, up to the present.
std::vector<RecordSlice> filedClips(const std::string& deviceId, const MediaDeviceProfile& profile,
                                    long long midnightMs)
{
    const long long dayEnd = Timeline::nextMidnight(midnightMs);
    const long long now = nowMs();
    std::vector<RecordSlice> clips;
    for (const MediaEvent& event : filedEvents(deviceId, profile, midnightMs)) {
        // A clip grows until its event is 30 s old: 10 s after the event it runs from 5 s before
        // it to the present, 15 s in all.
        const RecordSlice clip {std::max(midnightMs, event.timeMs - kCloudClipBefore),
                                std::min({dayEnd, now, event.timeMs + kCloudClipAfter})};
        // Leaves out clips without length, as for a notice whose time lies 5 s or more ahead of
        // the clock.
        if (clip.startMs < clip.endMs) {
            clips.push_back(clip);
        }
    }
    return clips;
}

// `events` sorted by time with the filed ones of the day among them.
std::vector<MediaEvent> withFiled(std::vector<MediaEvent> events, const std::string& deviceId,
                                  const MediaDeviceProfile& profile, long long midnightMs)
{
    std::vector<MediaEvent> extra = filedEvents(deviceId, profile, midnightMs);
    if (extra.empty()) {
        return events;
    }
    std::vector<MediaEvent> merged;
    merged.reserve(events.size() + extra.size());
    // Merging in one pass works because both lists are sorted by time. At equal times the event
    // from `events` comes before the filed one. The strings are moved, so both source lists are
    // used up.
    std::merge(std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()),
               std::make_move_iterator(extra.begin()), std::make_move_iterator(extra.end()), std::back_inserter(merged),
               [](const MediaEvent& a, const MediaEvent& b) { return a.timeMs < b.timeMs; });
    return merged;
}

// Scripted days --------------------------------------------------------------

struct ScriptTable
{
    std::mutex mutex;
    // Holds the days set through scriptDay. Days scripted in the profile are worked out at each
    // request and are not stored here.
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
            // Takes the later end, because a span can lie inside the one before: 0 to 60 followed
            // by 10 to 20 must stay 0 to 60. Touching spans join as well, so 0 to 10 and 10 to 20
            // give 0 to 20.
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
        // Events with a given id count too, so a generated id shows the event's place in the whole
        // day: if only the first of two has an id, the second gets index 1.
        ++index;
        // Seeding by id gives a scripted event the same details at each request, although world
        // days are built anew each time.
        Random random(mediaHash(event.id, profile.seed));
        addEventDetails(event, random);
        addPictures(event, profile, nullptr, false);
    }
    return events;
}

// "yyyy-MM-dd" of the day `offset` days after the local day holding `epochMs`.
std::string shiftedDay(long long epochMs, int offset)
{
    const std::time_t seconds = static_cast<std::time_t>(epochMs / kSecond);
    std::tm local {};
    localtime_r(&seconds, &local);
    // May leave the month, such as day 32 or day 0; mktime carries it over into the neighbouring
    // month.
    local.tm_mday += offset;
    // Noon stands well clear of clock changes around midnight, which could otherwise tip the
    // result into the day next to it.
    local.tm_hour = 12;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    const std::time_t noon = std::mktime(&local);
    return Timeline::dayText(static_cast<long long>(noon) * kSecond);
}

// A script without a fixed day is placed relative to today and is resolved at each call, so it
// moves on when the date changes.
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
        // The first script that matches the day is used; later ones for the same day are not
        // looked at.
        if (worldDayText(script) != day) {
            continue;
        }
        const long long dayEnd = Timeline::nextMidnight(midnightMs);
        auto instant = [&](const std::string& clock) {
            // Starts from the day's end, which serves "24:00:00": parseDayTime takes hours up to
            // 23 and would refuse it. Because parseDayTime leaves its output alone on failure, an
            // unreadable clock gives the day's end too.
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
                // Skips spans that are empty or run backwards and keeps the rest of the script.
                // scriptDay is stricter and refuses the whole day.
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

// Looks up a day set through scriptDay first and the profile's own days after that, so a script
// set at run time hides one from the world file. `out` receives a copy, which callers may move
// from, and is left as it was when the answer is false.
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
        // The keys sort by device and then by day, so a device's days lie side by side and the
        // walk can stop at the first key of another device.
        for (auto it = scripts().days.lower_bound({deviceId, std::string()});
             it != scripts().days.end() && it->first.first == deviceId; ++it) {
            days.insert(it->first.second);
        }
    }
    if (profile.days) {
        for (const MediaDayScript& script : *profile.days) {
            // The set drops a day that is scripted in both places.
            days.insert(worldDayText(script));
        }
    }
    return days;
}

} // namespace

// Checks the whole script before storing it, so a refused one leaves the earlier script for that
// day in force. On success it replaces that script completely. A reason for refusal goes to
// `error`, which may be null.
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
            // A span may end exactly at the next midnight, as its end is exclusive. An event at
            // that instant belongs to the next day, hence the different comparison for events
            // below.
            if (span.startMs >= span.endMs || span.startMs < midnight || span.endMs > dayEnd) {
                return false;
            }
            result.push_back({span.startMs, span.endMs});
        }
        // Overlapping and touching spans are accepted and joined, so the stored list is sorted and
        // free of overlaps.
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
    // Fills in missing ids, sorts by time and adds the details of each type, so the stored days
    // need no further work when they are read.
    scripted.cardEvents = finishedEvents(std::move(card), RecordSource::Card, profile, midnight);
    scripted.cloudEvents = finishedEvents(std::move(cloud), RecordSource::Cloud, profile, midnight);
    // Locks just for the store; the profile lookup and the checks above run without it.
    std::lock_guard<std::mutex> lock(scripts().mutex);
    scripts().days[{deviceId, day}] = std::move(scripted);
    return true;
}

// Files a notice as raw data and leaves its event to be built at the first request for its day. A
// notice without a device is dropped, as the table is keyed by device.
void Timeline::fileNotice(const std::string& deviceId, int type, long long timeMs, const std::string& id,
                          const std::string& faceId, const std::string& personName)
{
    if (deviceId.empty()) {
        return;
    }
    FiledNotice entry;
    entry.notice = WorldState::Notice {deviceId, type, timeMs, id, faceId, personName};
    std::lock_guard<std::mutex> lock(filed().mutex);
    std::vector<FiledNotice>& notices = filed().notices[deviceId];
    notices.push_back(std::move(entry));
    boundFiled(notices);
}

// Copies the notices out device by device, in filing order within each. Giving this list to
// setFiledNotices restores the same table, with the events still to be built.
std::vector<WorldState::Notice> Timeline::filedNotices()
{
    std::vector<WorldState::Notice> result;
    std::lock_guard<std::mutex> lock(filed().mutex);
    for (const auto& device : filed().notices) {
        for (const FiledNotice& entry : device.second) {
            result.push_back(entry.notice);
        }
    }
    return result;
}

// Replaces the table instead of adding to it. Devices that are not in `notices` end up with none,
// and the bound per device holds for restored notices as well.
void Timeline::setFiledNotices(const std::vector<WorldState::Notice>& notices)
{
    std::map<std::string, std::vector<FiledNotice>> table;
    for (const WorldState::Notice& notice : notices) {
        if (notice.deviceId.empty()) {
            continue;
        }
        FiledNotice entry;
        entry.notice = notice;
        table[notice.deviceId].push_back(std::move(entry));
    }
    for (auto& device : table) {
        boundFiled(device.second);
    }
    std::lock_guard<std::mutex> lock(filed().mutex);
    // The new table is ready before the lock is taken, so the swap is the only work done under it.
    // The old notices end up in `table`, which is destroyed after the lock has been released.
    filed().notices.swap(table);
}

void Timeline::clearFiledEvents()
{
    std::lock_guard<std::mutex> lock(filed().mutex);
    filed().notices.clear();
}

void Timeline::clearScriptedDays()
{
    std::lock_guard<std::mutex> lock(scripts().mutex);
    scripts().days.clear();
}

// Reads exactly "yyyy-MM-dd" as a local day and gives its midnight. On failure midnightMs keeps
// its value.
bool Timeline::parseDay(const std::string& text, long long& midnightMs)
{
    int year = 0;
    int month = 0;
    int day = 0;
    char tail = 0;
    // The count must be 3: a character left after the day would fill `tail` and make it 4.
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
    // mktime turns a day that the month lacks into one of the next month, so 31 April comes back
    // as 1 May and the changed day number gives it away.
    if (seconds == static_cast<std::time_t>(-1) || local.tm_mday != day) {
        return false;
    }
    midnightMs = static_cast<long long>(seconds) * kSecond;
    return true;
}

// Reads "yyyy-MM-dd HH:mm:ss" as local time. Text after the first 19 characters does not matter,
// and epochMs keeps its value on failure.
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
    // Besides days that the month lacks, this catches a second of 60 at the end of a day. 12:30:60
    // passes and becomes 12:31:00, but 23:59:60 rolls into the next day and is refused.
    if (seconds == static_cast<std::time_t>(-1) || local.tm_mday != day) {
        return false;
    }
    epochMs = static_cast<long long>(seconds) * kSecond;
    return true;
}

// Counts on localTimeText beginning with yyyy-MM-dd. The result is used in seeds, ids and script
// keys and is read back by parseDay, so these have to agree on the form.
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
    // Midnight may have another offset than the given instant on the day the clocks change, so
    // mktime has to find it out instead of using the flag from localtime_r.
    local.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&local)) * kSecond;
}

// Expects a midnight. From 13:00, 36 hours would lead to 01:00 two days later and skip a day.
long long Timeline::nextMidnight(long long midnightMs)
{
    // 36 hours on lands in the next day whatever the daylight-saving shift.
    return localMidnight(midnightMs + 36 * 3600 * kSecond);
}

// Gives the day's recordings for one source, sorted and without overlaps. A scripted day goes
// ahead of retention and seeds, and its own spans are returned as written, even past the present;
// filed clips still join it for the cloud.
std::vector<RecordSlice> Timeline::slices(const std::string& deviceId, const MediaDeviceProfile& profile,
                                          RecordSource source, long long midnightMs)
{
    std::vector<RecordSlice> result;
    ScriptedDay scripted;
    if (scriptedDay(deviceId, profile, midnightMs, scripted)) {
        if (source == RecordSource::Card) {
            return scripted.card;
        }
        std::vector<RecordSlice> spans = filedClips(deviceId, profile, midnightMs);
        if (spans.empty()) {
            return scripted.cloud;
        }
        spans.insert(spans.end(), scripted.cloud.begin(), scripted.cloud.end());
        return joined(std::move(spans));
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
            // An event near midnight has its clip cut to the day, so no slice reaches into a
            // neighbouring day.
            clips.push_back({std::max(midnightMs, event.timeMs - kCloudClipBefore),
                             std::min(dayEnd, event.timeMs + kCloudClipAfter)});
        }
        const std::vector<RecordSlice> noticed = filedClips(deviceId, profile, midnightMs);
        clips.insert(clips.end(), noticed.begin(), noticed.end());
        if (profile.cloudOverlaps) {
            const std::vector<RecordSlice> extra = cloudOverlaps(profile, midnightMs);
            clips.insert(clips.end(), extra.begin(), extra.end());
        }
        // Filed clips and overlaps were appended behind the seeded ones, so the order must be
        // restored before neighbours can be joined.
        std::sort(clips.begin(), clips.end(),
                  [](const RecordSlice& a, const RecordSlice& b) { return a.startMs < b.startMs; });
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
        // Leaves out a slice that began 2 s ago or less, or has yet to begin. As the slices are
        // sorted, the later ones can be left out with it.
        if (slice.startMs + 2 * kSecond >= now) {
            break;
        }
        // The slice still running ends at the present: one that began 10 minutes ago is 10 minutes
        // long for now and grows with each request.
        slice.endMs = std::min(slice.endMs, now);
        past.push_back(slice);
    }
    return past;
}

// Gives the day's events sorted by time, without deleted cloud events. Scripted events are
// returned even when their time is still to come, while seeded ones appear about 2 s after they
// happen.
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
    if (!isScripted) {
        const auto present = std::find_if(all.begin(), all.end(),
                                          [now](const MediaEvent& event) { return event.timeMs + 2 * kSecond >= now; });
        // Works as a cut because allEvents is sorted: from the first event that is too recent on,
        // the rest is later still.
        all.erase(present, all.end());
    }
    if (source == RecordSource::Cloud) {
        // Comes after the cut, so a notice that has just been filed is listed at once.
        all = withFiled(std::move(all), deviceId, profile, midnightMs);
    }
    for (MediaEvent& event : all) {
        // Checked after the merge, so filed events can be deleted as well as seeded and scripted
        // ones. Card events do not pass through this check.
        if (source == RecordSource::Cloud && DeletedEvents::instance().contains(deviceId, event.id)) {
            continue;
        }
        result.push_back(std::move(event));
    }
    return result;
}

// Lists the days that have events or recordings, oldest first. `text` may be empty, a day, a day
// with a time, or a month "yyyy-MM"; the first three mean from that point on, and other text gives
// false with `days` empty.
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
        // A time within the day still includes that day from its midnight.
        from = localMidnight(midnight);
    } else if (text.size() == 7 && parseDay(text + "-01", midnight)) {
        monthOnly = true;
        month = text;
        from = midnight;
        long long next = midnight;
        // Steps through the month to its last midnight. The limit to today below leaves `to`
        // before `from` for a future month, so the seeded walk adds nothing there.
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
    // Fourteen steps cover the longer of the two retentions. For the cloud, or a month further
    // back, the extra days come out empty in the check below.
    for (int i = 0; i < kCardDays && day >= from; ++i) {
        candidates.insert(day);
        day = localMidnight(day - 12 * 3600 * kSecond);
    }
    for (const std::string& text : scriptedDayTexts(deviceId, profile)) {
        if (parseDay(text, midnight) && midnight >= from
            && (!monthOnly || dayText(midnight).compare(0, 7, month) == 0)) {
            // The set removes a scripted day that the walk has already added and keeps the days in
            // order of time.
            candidates.insert(midnight);
        }
    }
    if (!events && !profile.keepsRecordings) {
        // Nothing keeps its recordings: no day can be played.
        return true;
    }
    for (long long candidate : candidates) {
        // Builds each day through the same methods that serve the lists, so a day appears here
        // exactly when its list has something in it. A day whose cloud events have been deleted
        // thus drops out for events but can stay for recordings.
        const bool has = events ? !Timeline::events(deviceId, profile, source, candidate).empty()
                                : !slices(deviceId, profile, source, candidate).empty();
        if (has) {
            days.push_back(dayText(candidate));
        }
    }
    return true;
}

} // namespace simcloud
