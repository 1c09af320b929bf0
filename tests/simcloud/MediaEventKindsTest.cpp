// The kinds of cloud event a device has: drawn from the world's `events`
// list, the demo's bird camera, the count a day, and live notices filed as
// cloud events with their pictures and clip.
#include "MediaTestSupport.h"
#include "WorldFixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using simcloud_test::kPlainCam;
using simcloud_test::WorldFixture;

constexpr const char* kBirdCam = "WDP0000019";  // Roof Terrace
constexpr const char* kDoorbell = "WDP0000007"; // Side Gate

// The file notices of picture fetches, by request id.
struct PictureFiles
{
    std::mutex mutex;
    std::condition_variable changed;
    std::map<unsigned, std::pair<std::string, int>> files;

    static PictureFiles& instance()
    {
        static PictureFiles* const files = new PictureFiles;
        return *files;
    }
};

int onPictureFile(unsigned int id, unsigned char* path, int result)
{
    PictureFiles& files = PictureFiles::instance();
    std::lock_guard<std::mutex> lock(files.mutex);
    files.files[id] = {path != nullptr ? reinterpret_cast<char*>(path) : "", result};
    files.changed.notify_all();
    return 0;
}

std::vector<unsigned char> readBytes(const std::string& path)
{
    std::vector<unsigned char> bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(file)) != EOF)
            bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(file);
    }
    return bytes;
}

// Fetches an event's pictures (face: its face set) and tells, per picture,
// whether it is a JPEG; a plain JPEG file is one picture. Empty when the
// fetch failed.
std::vector<bool> fetchPictures(const std::string& device, const std::string& pictureId, const std::string& time,
                                bool face)
{
    std::vector<bool> jpeg;
    const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
    const int sent = face ? ZJ_DownOneCloudFaceFile(id, device.c_str(), pictureId.c_str(), time.c_str())
                          : ZJ_DownOneCloudJpgFile(id, device.c_str(), pictureId.c_str(), time.c_str());
    if (sent != 0)
        return jpeg;
    std::pair<std::string, int> told;
    {
        PictureFiles& files = PictureFiles::instance();
        std::unique_lock<std::mutex> lock(files.mutex);
        if (!files.changed.wait_for(lock, std::chrono::milliseconds(mediatest::kBoundMs),
                                    [&] { return files.files.count(id) != 0; }))
            return jpeg;
        told = files.files[id];
    }
    if (told.second != 0)
        return jpeg;
    const std::vector<unsigned char> bytes = readBytes(told.first);
    auto isJpeg = [&](size_t start) {
        return start + 2 <= bytes.size() && bytes[start] == 0xFF && bytes[start + 1] == 0xD8;
    };
    if (!bytes.empty() && bytes[0] != 0) {
        jpeg.push_back(isJpeg(0));
        return jpeg;
    }
    if (bytes.size() < 4)
        return jpeg;
    const size_t header = static_cast<size_t>(bytes[1]) * 4;
    const unsigned count = static_cast<unsigned>(bytes[2]) << 8 | bytes[3];
    size_t at = 4;
    for (unsigned i = 0; i < count && at + header <= bytes.size(); ++i) {
        const size_t length = static_cast<size_t>(bytes[at]) << 24 | static_cast<size_t>(bytes[at + 1]) << 16
                              | static_cast<size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        jpeg.push_back(length > 2 && isJpeg(at + header));
        at += header + length;
    }
    return jpeg;
}

// The cloud's event list of a day, as the library reads it.
std::vector<mediatest::EventInfo> listed(const std::string& device, const std::string& day)
{
    const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
    mediatest::Answer answer;
    EXPECT_EQ(ZJ_GetCloudEventList(id, device.c_str(), day.c_str()), 0);
    EXPECT_TRUE(mediatest::Sink::instance().wait(id, answer));
    EXPECT_EQ(answer.code, 0);
    return answer.events;
}

// Today and the six days before it.
std::vector<std::string> cloudWeek()
{
    const long long now = scripted::nowMs();
    std::vector<std::string> days;
    for (int offset = 0; offset > -7; --offset)
        days.push_back(scripted::dayOf(now, offset));
    return days;
}

std::map<std::string, int> pictureCounts(const std::string& device, const std::string& day)
{
    std::map<std::string, int> counts;
    for (const SimcloudMediaEvent& event : simcloud_media_cloud_events(device, day))
        counts[event.id] = event.pictures;
    return counts;
}

class EventKinds : public WorldFixture
{
protected:
    // Logged in (for the notices), then with the media tests' answer sinks
    // in place of the recorder's.
    void SetUp() override
    {
        WorldFixture::SetUp();
        loginOwner();
        simcloud_media_reset();
        mediatest::installCallbacks();
        ZJ_SetDownFileCbFunc(onPictureFile);
    }

    void TearDown() override
    {
        simcloud_stop_event_trickle();
        simcloud_media_reset();
        WorldFixture::TearDown();
    }

    void load(const std::string& devices, const std::string& worldKeys = std::string())
    {
        const std::string world =
            R"({ "accounts": [ {"userId": "u1", "mobile": "86-15000000001", "password": "pw#1"} ],)" + worldKeys
            + R"( "devices": [ )" + devices + "] }";
        std::string error;
        ASSERT_TRUE(simcloud_load_world_string(world, &error)) << error;
    }
};

bool atAnEdge(const mediatest::ResultInfo& r)
{
    return r.box[0] == 0 || r.box[1] == 0 || r.box[0] + r.box[2] == 1.0 || r.box[1] + r.box[3] == 1.0;
}

// The demo's bird camera: bird events with 2 or 3 pictures and one to four
// birds, each on one of them, inside it with a box of positive size, one at
// an edge, with four species by falling score in three languages; its motion
// events have 1 or 3 pictures. What the detail dialog's cut-outs rely on.
TEST_F(EventKinds, TheDemoBirdCameraSeedsBirdsOnItsPictures)
{
    int birds = 0;
    for (const std::string& day : cloudWeek()) {
        const std::map<std::string, int> pictures = pictureCounts(kBirdCam, day);
        for (const mediatest::EventInfo& event : listed(kBirdCam, day)) {
            SCOPED_TRACE(event.id + " " + event.time);
            ASSERT_EQ(pictures.count(event.id), 1u);
            const int count = pictures.at(event.id);
            if (event.type == 100000) {
                EXPECT_TRUE(count == 1 || count == 3) << count;
                EXPECT_TRUE(event.results.empty());
                continue;
            }
            ASSERT_EQ(event.type, 200002);
            ++birds;
            EXPECT_TRUE(count == 2 || count == 3) << count;
            ASSERT_GE(event.results.size(), 1u);
            ASSERT_LE(event.results.size(), 4u);
            int edges = 0;
            for (const mediatest::ResultInfo& r : event.results) {
                EXPECT_GE(r.index, 0);
                EXPECT_LT(r.index, count);
                EXPECT_GE(r.box[0], 0.0);
                EXPECT_GE(r.box[1], 0.0);
                EXPECT_GT(r.box[2], 0.0);
                EXPECT_GT(r.box[3], 0.0);
                EXPECT_LE(r.box[0] + r.box[2], 1.0);
                EXPECT_LE(r.box[1] + r.box[3], 1.0);
                edges += atAnEdge(r) ? 1 : 0;
                ASSERT_EQ(r.scores.size(), 4u);
                for (size_t i = 0; i < r.scores.size(); ++i) {
                    EXPECT_GT(r.scores[i], 0.0);
                    EXPECT_LE(r.scores[i], 1.0);
                    if (i > 0) {
                        EXPECT_LT(r.scores[i], r.scores[i - 1]);
                    }
                }
                EXPECT_EQ(r.labelCount, 12);
                EXPECT_EQ(std::set<std::string>(r.english.begin(), r.english.end()).size(), 4u);
            }
            EXPECT_GE(edges, 1);
        }
    }
    EXPECT_GT(birds, 0);
}

// A seeded bird event's picture set comes whole, as many JPEGs as it has.
TEST_F(EventKinds, ABirdEventsPicturesComeAsASet)
{
    for (const std::string& day : cloudWeek()) {
        for (const SimcloudMediaEvent& event : simcloud_media_cloud_events(kBirdCam, day)) {
            if (event.type != 200002)
                continue;
            EXPECT_EQ(fetchPictures(kBirdCam, "", event.time, false), std::vector<bool>(event.pictures, true));
            return;
        }
    }
    FAIL() << "no bird event this week";
}

// Seeded days draw their events from the kinds a device lists, by weight;
// a device that lists none keeps the usual mix; some events have 3 pictures.
TEST_F(EventKinds, SeededDaysDrawTheListedKinds)
{
    load(R"({"id": "Birds", "owner": "u1", "name": "b", "events": [100000, 200002], "eventsPerDay": 200},
            {"id": "Weighted", "owner": "u1", "name": "w", "eventsPerDay": 200,
             "events": [{"type": 100001, "weight": 4}, 100009]},
            {"id": "Usual", "owner": "u1", "name": "u", "eventsPerDay": 200})");
    struct Case
    {
        const char* device;
        std::set<int> allowed;
    };
    const std::set<int> usual {100000, 100001, 100002, 100100, 103401, 103700};
    for (const Case& c :
         {Case {"Birds", {100000, 200002}}, Case {"Weighted", {100001, 100009}}, Case {"Usual", usual}}) {
        SCOPED_TRACE(c.device);
        std::map<int, int> seen;
        int threes = 0;
        for (const std::string& day : cloudWeek()) {
            for (const SimcloudMediaEvent& event : simcloud_media_cloud_events(c.device, day)) {
                ++seen[event.type];
                threes += event.type != 200002 && event.pictures == 3 ? 1 : 0;
                EXPECT_TRUE(event.type == 200002 || event.pictures == 1 || event.pictures == 3) << event.pictures;
            }
        }
        for (const auto& [type, count] : seen)
            EXPECT_EQ(c.allowed.count(type), 1u) << type;
        EXPECT_EQ(seen.count(100002) != 0, c.allowed.count(100002) != 0);
        EXPECT_EQ(seen.count(200002) != 0, c.allowed.count(200002) != 0);
        EXPECT_GT(threes, 0);
    }
    int humans = 0;
    int vehicles = 0;
    for (const std::string& day : cloudWeek()) {
        for (const SimcloudMediaEvent& event : simcloud_media_cloud_events("Weighted", day))
            (event.type == 100001 ? humans : vehicles) += 1;
    }
    EXPECT_GT(humans, 2 * vehicles);
}

// A listed kind with a time is a cloud event at that time on every day the
// cloud keeps, with its pictures and results as written (also an index and
// a box no picture has), and its clip.
TEST_F(EventKinds, ATimedKindHappensEveryDayAsWritten)
{
    load(R"({"id": "Timed", "owner": "u1", "name": "t", "cameras": [{}, {}], "events": [
              {"type": 200002, "time": "07:30:00", "camera": 1, "pictures": 3, "brokenPicture": 2,
               "results": [{"index": 5, "box": [0.9, 0, 0.2, 0.1], "name": "Rob",
                            "identifications": [{"score": 0.8, "label": "Robin"}, {"score": 0.9, "label": "Wren"}]}]}]})");
    int days = 0;
    const std::vector<std::string> week = cloudWeek();
    for (size_t i = 1; i < week.size(); ++i) {
        const std::string& day = week[i];
        const std::vector<SimcloudMediaEvent> events = simcloud_media_cloud_events("Timed", day);
        if (events.empty())
            continue; // a day the cloud kept nothing
        ++days;
        SCOPED_TRACE(day);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, 200002);
        EXPECT_EQ(events[0].time, day + " 07:30:00");
        EXPECT_EQ(events[0].pictures, 3);
        const std::vector<mediatest::EventInfo> list = listed("Timed", day);
        ASSERT_EQ(list.size(), 1u);
        ASSERT_EQ(list[0].results.size(), 1u);
        const mediatest::ResultInfo& r = list[0].results[0];
        EXPECT_EQ(r.index, 5);
        EXPECT_EQ(std::vector<double>(r.box, r.box + 4), (std::vector<double> {0.9, 0, 0.2, 0.1}));
        EXPECT_EQ(r.name, "Rob");
        EXPECT_EQ(r.scores, (std::vector<double> {0.8, 0.9}));
        EXPECT_EQ(fetchPictures("Timed", "", events[0].time, false), (std::vector<bool> {true, true, false}));
        const long long at = scripted::at(day, "07:30:00");
        bool clipped = false;
        for (const SimcloudRecordSpan& span : simcloud_media_record_spans("Timed", true, day))
            clipped = clipped || (span.startMs <= at - 5000 && span.endMs >= at + 25000);
        EXPECT_TRUE(clipped);
    }
    EXPECT_GT(days, 0);
}

// A cloud event's clip runs from 5 s before the event to 30 s after it: the
// stretch the program plays as the event's clip and downloads whole.
TEST_F(EventKinds, ACloudClipCoversTheThirtySecondsAfterItsEvent)
{
    load(R"({"id": "Clip", "owner": "u1", "name": "c", "events": [{"type": 100000, "time": "07:30:00"}]})");
    int days = 0;
    const std::vector<std::string> week = cloudWeek();
    for (size_t i = 1; i < week.size(); ++i) {
        const std::string& day = week[i];
        if (simcloud_media_cloud_events("Clip", day).empty())
            continue; // a day the cloud kept nothing
        ++days;
        SCOPED_TRACE(day);
        const long long at = scripted::at(day, "07:30:00");
        bool covered = false;
        for (const SimcloudRecordSpan& span : simcloud_media_record_spans("Clip", true, day))
            covered = covered || (span.startMs <= at - 5000 && span.endMs >= at + 30000);
        EXPECT_TRUE(covered);
    }
    EXPECT_GT(days, 0);
}

// How many events a seeded day has: the world's count, a device's own
// holding over it, a range, none, or the usual 12 to 30.
struct PerDayCase
{
    const char* name;
    const char* worldKey;  // world-level key, with its comma
    const char* deviceKey; // device-level key, with its comma
    int least;
    int most;
};

class EventsPerDay : public EventKinds, public ::testing::WithParamInterface<PerDayCase>
{
};

TEST_P(EventsPerDay, GivesEachSeededDayItsCount)
{
    load(std::string(R"({"id": "Counted", "owner": "u1", "name": "c")") + GetParam().deviceKey + "}",
         GetParam().worldKey);
    int days = 0;
    const std::vector<std::string> week = cloudWeek();
    for (size_t i = 1; i < week.size(); ++i) {
        const std::string& day = week[i];
        const size_t cloud = simcloud_media_cloud_events("Counted", day).size();
        if (cloud == 0 && GetParam().least > 0)
            continue; // a day the cloud kept nothing
        ++days;
        EXPECT_GE(cloud, static_cast<size_t>(GetParam().least)) << day;
        EXPECT_LE(cloud, static_cast<size_t>(GetParam().most)) << day;
    }
    EXPECT_GT(days, 0);
}

INSTANTIATE_TEST_SUITE_P(EventKinds, EventsPerDay,
                         ::testing::Values(PerDayCase {"Usual", "", "", 12, 30},
                                           PerDayCase {"World", R"("eventsPerDay": 5000,)", "", 5000, 5000},
                                           PerDayCase {"DeviceOverWorld", R"("eventsPerDay": [3, 5],)",
                                                       R"(, "eventsPerDay": 40)", 40, 40},
                                           PerDayCase {"DeviceRange", "", R"(, "eventsPerDay": [7, 9])", 7, 9},
                                           PerDayCase {"None", R"("eventsPerDay": 0,)", "", 0, 0}),
                         [](const ::testing::TestParamInfo<PerDayCase>& info) { return std::string(info.param.name); });

// Live notices become cloud events of their day: listed under the notice's
// id with its type and face, with their pictures (and the face set of a
// face) and a clip from 5 s before; a media reset forgets them.
struct NoticeCase
{
    const char* name;
    const char* device;
    int type;
    const char* faceId; // a face notice naming this face; null: simcloud_fire_event
};

class LiveNotices : public EventKinds, public ::testing::WithParamInterface<NoticeCase>
{
};

TEST_P(LiveNotices, AreFiledWithTheirPicturesAndClip)
{
    const NoticeCase& c = GetParam();
    const long long before = scripted::nowMs();
    ASSERT_TRUE(c.faceId != nullptr ? simcloud_fire_face_event(c.device, c.faceId, "Dana Holt")
                                    : simcloud_fire_event(c.device, c.type));
    const long long after = scripted::nowMs();
    std::vector<SimcloudMediaEvent> filed;
    std::string day;
    for (const std::string& d : std::set<std::string> {scripted::dayOf(before), scripted::dayOf(after)}) {
        for (const SimcloudMediaEvent& event : simcloud_media_cloud_events(c.device, d)) {
            if (event.id.rfind(std::string("live-") + c.device + "-", 0) == 0) {
                filed.push_back(event);
                day = d;
            }
        }
    }
    ASSERT_EQ(filed.size(), 1u);
    const SimcloudMediaEvent& event = filed[0];
    EXPECT_EQ(event.type, c.type);
    EXPECT_GE(event.time, mediatest::localText(before));
    EXPECT_LE(event.time, mediatest::localText(after));
    if (c.type == 100002) {
        ASSERT_FALSE(event.faceId.empty());
        if (c.faceId != nullptr) {
            EXPECT_EQ(event.faceId, c.faceId);
        }
        EXPECT_EQ(fetchPictures(c.device, event.faceId, event.time, true), (std::vector<bool> {true, true}));
    }
    EXPECT_EQ(fetchPictures(c.device, "", event.time, false), std::vector<bool>(event.pictures, true));
    // In the hour the clocks repeat, the time names two instants. A slice is
    // listed two seconds after it starts: right after midnight the clip starts
    // at midnight, so it may not be listed yet.
    auto clipped = [&] {
        for (const long long at : mediatest::instantsOf(event.time)) {
            for (const SimcloudRecordSpan& span : simcloud_media_record_spans(c.device, true, day)) {
                if (span.startMs <= std::max(at - 4000, scripted::at(day, "00:00:00")) && span.endMs > at)
                    return true;
            }
        }
        return false;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(mediatest::kBoundMs);
    while (!clipped() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(clipped());

    simcloud_media_reset();
    for (const SimcloudMediaEvent& kept : simcloud_media_cloud_events(c.device, day))
        EXPECT_NE(kept.id, event.id);
}

INSTANTIATE_TEST_SUITE_P(EventKinds, LiveNotices,
                         ::testing::Values(NoticeCase {"Human", kPlainCam, 100001, nullptr},
                                           NoticeCase {"DemoFace", kPlainCam, 100002, nullptr},
                                           NoticeCase {"NamedFace", kPlainCam, 100002, "face-7"},
                                           NoticeCase {"Call", kDoorbell, 100100, nullptr},
                                           NoticeCase {"Bird", kBirdCam, 200002, nullptr}),
                         [](const ::testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

// The live events of a device on yesterday and today, from its cloud list.
std::vector<SimcloudMediaEvent> liveEvents(const std::string& device)
{
    std::vector<SimcloudMediaEvent> live;
    const long long now = scripted::nowMs();
    for (const std::string& day : {scripted::dayOf(now, -1), scripted::dayOf(now)}) {
        for (const SimcloudMediaEvent& event : simcloud_media_cloud_events(device, day))
            if (event.id.rfind("live-", 0) == 0)
                live.push_back(event);
    }
    return live;
}

// Whether the cloud's recordings of the event's day cover its moment: a clip
// starting at midnight is listed 2 s after it starts, so this waits a bound.
bool clipListed(const std::string& device, const SimcloudMediaEvent& event)
{
    const std::string day = event.time.substr(0, 10);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(mediatest::kBoundMs);
    do {
        for (const long long at : mediatest::instantsOf(event.time)) {
            for (const SimcloudRecordSpan& span : simcloud_media_record_spans(device, true, day))
                if (span.startMs <= at && span.endMs > at)
                    return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

// Filed notices are kept with the world's state: after a restart (the SDK
// destroyed, the memory of the process gone, and started on the same folder)
// each is listed on its day with its type, face, pictures and clip, and the
// one the user deleted stays deleted.
TEST_F(EventKinds, FiledNoticesOutliveARestartAndADeletedOneStaysDeleted)
{
    ASSERT_TRUE(simcloud_fire_event(kPlainCam, 100001));
    ASSERT_TRUE(simcloud_fire_face_event(kPlainCam, "face-7", "Dana Holt"));
    ASSERT_TRUE(simcloud_fire_event(kPlainCam, 100000));
    ASSERT_TRUE(simcloud_wait_idle(mediatest::kBoundMs));
    const std::vector<SimcloudMediaEvent> filed = liveEvents(kPlainCam);
    ASSERT_EQ(filed.size(), 3u);
    auto ofType = [&filed](int type) {
        const auto found = std::find_if(filed.begin(), filed.end(),
                                        [type](const SimcloudMediaEvent& e) { return e.type == type; });
        return found != filed.end() ? *found : SimcloudMediaEvent {};
    };
    const SimcloudMediaEvent human = ofType(100001);
    const SimcloudMediaEvent face = ofType(100002);
    const SimcloudMediaEvent deleted = ofType(100000);
    ASSERT_FALSE(human.id.empty() || face.id.empty() || deleted.id.empty());
    // A picture is asked for by its second, and the first event of that
    // second answers: the deleted one came last, so it answers for neither.
    std::map<std::string, std::vector<bool>> pictures;
    for (const SimcloudMediaEvent& event : {human, face}) {
        pictures[event.id] = fetchPictures(kPlainCam, "", event.time, false);
        ASSERT_FALSE(pictures[event.id].empty());
    }
    auto* list = static_cast<stru_COS_LIST*>(Cos_MallocClr(sizeof(stru_COS_LIST)));
    auto* node = static_cast<stru_ZJ_EVENT_NODE*>(Cos_MallocClr(sizeof(stru_ZJ_EVENT_NODE)));
    std::snprintf(node->acEventId, sizeof node->acEventId, "%s", deleted.id.c_str());
    Cos_list_NodeInit(&node->stNode, node);
    Cos_List_NodeAddTail(list, &node->stNode);
    const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
    ASSERT_EQ(ZJ_DelCloudEvent(id, kPlainCam, deleted.time.substr(0, 10).c_str(), list), 0);
    mediatest::Answer answer;
    ASSERT_TRUE(mediatest::Sink::instance().wait(id, answer));
    ASSERT_EQ(answer.code, 0);

    ASSERT_EQ(ZJ_Destroy(), 0);
    simcloud_media_reset();
    ASSERT_EQ(ZJ_Init(config_.c_str(), cache_.c_str()), 0);
    simcloud_load_demo_world();
    simcloud_test::installRecorder();
    loginOwner();
    mediatest::installCallbacks();
    ZJ_SetDownFileCbFunc(onPictureFile);

    const std::vector<SimcloudMediaEvent> kept = liveEvents(kPlainCam);
    ASSERT_EQ(kept.size(), 2u);
    for (const SimcloudMediaEvent& before : {human, face}) {
        SCOPED_TRACE(before.id);
        const auto after = std::find_if(kept.begin(), kept.end(),
                                        [&](const SimcloudMediaEvent& e) { return e.id == before.id; });
        ASSERT_NE(after, kept.end());
        EXPECT_EQ(after->type, before.type);
        EXPECT_EQ(after->time, before.time);
        EXPECT_EQ(after->faceId, before.faceId);
        EXPECT_EQ(after->pictures, before.pictures);
        const std::vector<mediatest::EventInfo> day = listed(kPlainCam, before.time.substr(0, 10));
        EXPECT_TRUE(
            std::any_of(day.begin(), day.end(), [&](const mediatest::EventInfo& e) { return e.id == before.id; }));
        EXPECT_EQ(fetchPictures(kPlainCam, "", before.time, false), pictures[before.id]);
        EXPECT_TRUE(clipListed(kPlainCam, before));
    }
    EXPECT_EQ(face.faceId, "face-7");
    EXPECT_EQ(fetchPictures(kPlainCam, face.faceId, face.time, true), (std::vector<bool> {true, true}));
}

// Notices filed on the dispatcher while another thread reads the lists and
// a fired notice files from the test's own thread: every one is kept.
TEST_F(EventKinds, NoticesAreFiledWhileListsAreRead)
{
    simcloud_start_event_trickle(kPlainCam, 100000, 10);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(mediatest::kBoundMs);
    auto liveCount = [] {
        size_t live = 0;
        const long long now = scripted::nowMs();
        for (const std::string& day : {scripted::dayOf(now, -1), scripted::dayOf(now)}) {
            for (const SimcloudMediaEvent& event : simcloud_media_cloud_events(kPlainCam, day))
                live += event.id.rfind("live-", 0) == 0 ? 1 : 0;
        }
        return live;
    };
    std::thread reader([&] {
        while (liveCount() < 10 && std::chrono::steady_clock::now() < until)
            listed(kPlainCam, scripted::dayOf(scripted::nowMs()));
    });
    ASSERT_TRUE(simcloud_fire_event(kPlainCam, 100001));
    reader.join();
    simcloud_stop_event_trickle();
    ASSERT_TRUE(simcloud_wait_idle(mediatest::kBoundMs));
    EXPECT_GE(liveCount(), 10u);
}

// A client left running files notice after notice: the cloud keeps each
// device's latest 2000 of them, so what simcloud holds for a client stays
// bounded however long it runs.
TEST_F(EventKinds, ADeviceKeepsItsLatestTwoThousandNotices)
{
    std::vector<std::string> fired;
    auto newestId = [] {
        std::string newest;
        long long newestSerial = -1;
        for (const SimcloudMediaEvent& event : liveEvents(kPlainCam)) {
            // The ids end in "-<ms>-<serial>": the serial orders them.
            const long long serial = std::stoll(event.id.substr(event.id.rfind('-') + 1));
            if (serial > newestSerial) {
                newestSerial = serial;
                newest = event.id;
            }
        }
        return newest;
    };
    for (int i = 0; i < 2010; ++i) {
        ASSERT_TRUE(simcloud_fire_event(kPlainCam, 100000));
        if (i == 0 || i == 2009)
            fired.push_back(newestId());
    }
    const std::vector<SimcloudMediaEvent> kept = liveEvents(kPlainCam);
    EXPECT_EQ(kept.size(), 2000u);
    auto holds = [&](const std::string& id) {
        return std::any_of(kept.begin(), kept.end(), [&](const SimcloudMediaEvent& e) { return e.id == id; });
    };
    EXPECT_FALSE(holds(fired[0]));
    EXPECT_TRUE(holds(fired[1]));
}

} // namespace
