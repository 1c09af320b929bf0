#ifndef SIMCLOUD_MEDIA_TIMELINE_H
#define SIMCLOUD_MEDIA_TIMELINE_H

#include "MediaDevices.h"
#include "Picture.h"
#include "WorldState.h"

#include <string>
#include <utility>
#include <vector>

namespace simcloud {

// Where a recording lives.
enum class RecordSource { Card, Cloud };

// One stretch of recording, in milliseconds since the epoch.
struct RecordSlice
{
    long long startMs = 0;
    long long endMs = 0;
};

// One label of an identification, in one language (1 zh-CN, 2 en, 3 zh-TW).
struct EventLabel
{
    int language = 0;
    std::string text;
};

struct EventIdentification
{
    double score = 0;
    std::vector<EventLabel> labels;
};

// One recognition result of an event, as a scripted day gives it.
struct EventResult
{
    int index = 0;
    double box[4] = {0, 0, 0, 0};
    std::string pictureId;
    std::string name;
    std::vector<EventIdentification> identifications;
};

struct MediaEvent
{
    int type = 0; // 100000 motion, 100001 human, 100002 face, 200002 bird, 100100 / 103401 / 103700 calls
    std::string id;
    long long timeMs = 0;
    std::string text;
    int camera = 0;
    PersonBox box;          // human and face events
    std::string faceId;     // face events
    std::string personName; // face events; empty for a stranger
    std::vector<EventIdentification> identifications;
    int pictures = 1;                 // the event's picture set
    int brokenPicture = -1;           // the picture of the set that is no JPEG
    std::vector<EventResult> results; // in place of the box and face above
    // Whether `pictureId` names this event's face pictures.
    bool hasFace(const std::string& pictureId) const
    {
        if (pictureId.empty()) {
            return false;
        }
        if (results.empty()) {
            return type == 100002 && faceId == pictureId;
        }
        for (const EventResult& result : results) {
            if (result.pictureId == pictureId) {
                return true;
            }
        }
        return false;
    }
};

// A day whose recordings and events are set rather than seeded, in epoch ms:
// spans sorted and joined, events sorted, each with its details.
struct ScriptedDay
{
    std::vector<RecordSlice> card;
    std::vector<RecordSlice> cloud;
    std::vector<MediaEvent> cardEvents;
    std::vector<MediaEvent> cloudEvents;
};

// Recordings and events of a device. A scripted day (set through
// simcloud_media_script_day or by the world file) is exactly what was set.
// Any other day is derived from the device's seed and the date alone, so
// every call gives the same answer for the same day: storage cards keep 14
// days of long runs with gaps, the cloud keeps 7 days of clips around
// events, and today's lists end at the present. Days run in local time; a
// slice list is ordered by the slices' true instants, also on the day the
// clocks go back. Cloud events deleted by ZJ_DelCloudEvent are left out.
class Timeline
{
public:
    // Local midnight of the day "yyyy-MM-dd" in epoch ms; false when the
    // text is not such a day.
    static bool parseDay(const std::string& text, long long& midnightMs);
    // "yyyy-MM-dd HH:mm:ss" (local) in epoch ms.
    static bool parseDayTime(const std::string& text, long long& epochMs);
    static std::string dayText(long long epochMs);
    static long long localMidnight(long long epochMs);
    static long long nextMidnight(long long midnightMs);

    static std::vector<RecordSlice> slices(const std::string& deviceId, const MediaDeviceProfile& profile,
                                           RecordSource source, long long midnightMs);
    static std::vector<MediaEvent> events(const std::string& deviceId, const MediaDeviceProfile& profile,
                                          RecordSource source, long long midnightMs);
    // Days with recordings (events == false) or with events, as
    // "yyyy-MM-dd", oldest first, selected by the calendar text (see
    // ZJ_GetPeerRecordCalender). False for a text of no known form. A device
    // that keeps no recordings (!profile.keepsRecordings) has no recording
    // days, from either source.
    static bool calendar(const std::string& deviceId, const MediaDeviceProfile& profile, RecordSource source,
                         bool events, const std::string& text, std::vector<std::string>& days);

    // Sets (true) the scripted day `day` ("yyyy-MM-dd") of a device; false,
    // changing nothing, with `error` saying why, for a bad script.
    static bool scriptDay(const std::string& deviceId, const std::string& day, const SimcloudDay& script,
                          std::string* error = nullptr);
    static void clearScriptedDays();

    // Files an event the cloud received now: a live notice of `type` at
    // `timeMs` with the notice's id, camera 0, the details its type seeds and
    // a clip from 5 s before it. A face (`faceId` not empty) is the one the
    // notice names. From then on it is one of the day's cloud events (also of
    // a scripted day, whose cloud recordings gain its clip): listed,
    // deletable, with its pictures. A device keeps its latest 2000. The
    // world's state file keeps them (World asks filedNotices when it writes
    // and hands them back through setFiledNotices when it reads).
    static void fileNotice(const std::string& deviceId, int type, long long timeMs, const std::string& id,
                           const std::string& faceId = std::string(), const std::string& personName = std::string());
    // The filed notices, each device's in filing order.
    static std::vector<WorldState::Notice> filedNotices();
    // Replaces the filed notices by `notices` (each device's latest 2000).
    // Takes no other lock, so the world may call it under its own.
    static void setFiledNotices(const std::vector<WorldState::Notice>& notices);
    static void clearFiledEvents();
};

} // namespace simcloud

#endif // SIMCLOUD_MEDIA_TIMELINE_H
