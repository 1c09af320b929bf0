/*
 * Checks the asynchronous calendar, list and deletion calls of the simulated media cloud. A test
 * draws a request id from ZJ_GetOneReqId and starts a call; a return of 0 means the request was
 * accepted, and its result is then collected from the shared Sink by waiting on the same id. A
 * nonzero return is a refusal at the call, with no answer to wait for. The list tests run once
 * against the storage card and once against the cloud, while the deletion tests also follow what
 * is written to the configuration folder given to ZJ_Init. Callbacks are installed in SetUp,
 * before the first request.
 */
#include "MediaTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace mediatest;

// One run of the parameterised suite: which family of calls the fixture helpers use, and the label
// the run carries.
struct SourceCase
{
    // Becomes the suffix of the test name, so it must be unique within the suite and hold just
    // letters, digits and underscores.
    const char* name;
    bool cloud;
};

class MediaListTest : public ::testing::TestWithParam<SourceCase>
{
protected:
    void SetUp() override
    {
        simcloud_media_reset();
        installCallbacks();
    }

    // Asks for the days that have events or, with events false, the days that have recordings. The
    // text goes through unchanged, so tests can pass an empty, partial or malformed one and see
    // how the library treats it.
    Answer calendar(const std::string& device, bool events, const char* text)
    {
        const unsigned int id = static_cast<unsigned int>(ZJ_GetOneReqId());
        int sent;
        if (events) {
            sent = GetParam().cloud ? ZJ_GetCloudEventCalender(id, device.c_str(), text)
                                    : ZJ_GetPeerEventCalender(id, device.c_str(), text);
        } else {
            sent = GetParam().cloud ? ZJ_GetCloudMediaCalender(id, device.c_str(), 0, text)
                                    : ZJ_GetPeerRecordCalender(id, device.c_str(), 0, text);
        }
        Answer answer;
        // Marks a request refused at the call: no answer overwrites it, so the caller reads -999
        // instead of a code from the library.
        answer.code = -999;
        if (sent == 0) {
            // EXPECT and not ASSERT, because a fatal assertion returns void and cannot be used in
            // a function that returns a value. After a failed wait the test goes on with whatever
            // the answer holds.
            EXPECT_TRUE(Sink::instance().wait(id, answer));
        }
        return answer;
    }

    // Fetches the recordings of one day. The cloud call takes the bare day; the card call takes a
    // start time and a maximum count, so midnight is appended to cover the day from its beginning,
    // with room for 200 slices.
    Answer slices(const std::string& device, const std::string& day)
    {
        const unsigned int id = static_cast<unsigned int>(ZJ_GetOneReqId());
        const int sent = GetParam().cloud
                             ? ZJ_GetCloudMediaSliceList(id, device.c_str(), 0, day.c_str())
                             : ZJ_GetPeerRecordSliceList(id, device.c_str(), 0, (day + " 00:00:00").c_str(), 200);
        Answer answer;
        answer.code = -999;
        if (sent == 0) {
            EXPECT_TRUE(Sink::instance().wait(id, answer));
        }
        return answer;
    }

    // Fetches the events of one day. Both sources take the same bare day here, so the text needs
    // no adjusting.
    Answer events(const std::string& device, const std::string& day)
    {
        const unsigned int id = static_cast<unsigned int>(ZJ_GetOneReqId());
        const int sent = GetParam().cloud ? ZJ_GetCloudEventList(id, device.c_str(), day.c_str())
                                          : ZJ_GetPeerEventList(id, device.c_str(), day.c_str());
        Answer answer;
        answer.code = -999;
        if (sent == 0) {
            EXPECT_TRUE(Sink::instance().wait(id, answer));
        }
        return answer;
    }
};

// Follows the data downwards: each calendar day must have slices, the slices must be in order
// without touching, and each event of the day must fall inside one of them.
TEST_P(MediaListTest, CalendarDaysHoldSortedSlicesThatHoldTheEvents)
{
    const std::string device = "lists-device";
    const Answer days = calendar(device, false, "");
    ASSERT_EQ(days.code, 0);
    ASSERT_FALSE(days.texts.empty());
    EXPECT_LE(days.texts.size(), GetParam().cloud ? 7u : 14u);
    // The days are written year first with fixed widths, so sorting them as text also sorts them
    // by date.
    EXPECT_TRUE(std::is_sorted(days.texts.begin(), days.texts.end()));
    int withEvents = 0;
    for (const std::string& day : days.texts) {
        const Answer list = slices(device, day);
        ASSERT_EQ(list.code, 0);
        ASSERT_FALSE(list.slices.empty()) << day;
        // Local times repeat when the clocks go back: a list in the order of
        // the true instants reads each start as the earliest instant it can
        // name after the slice before.
        long long previousEnd = 0;
        // Start and end of the day's slices as instants in milliseconds, collected so that the
        // events can be checked against them afterwards.
        std::vector<std::pair<long long, long long>> spans;
        for (const SliceInfo& slice : list.slices) {
            // Compares just the first ten characters, the date part, so a slice must start on the
            // day it was listed under.
            EXPECT_EQ(slice.start.compare(0, 10, day), 0);
            const std::vector<long long> instants = instantsOf(slice.start);
            ASSERT_FALSE(instants.empty()) << slice.start;
            // The comparison is strict, so a slice that starts exactly where the previous one
            // ended fails too: with previousEnd at 61000, a start of 61000 is rejected and 61001
            // is accepted. Taking the first match as the earliest relies on instantsOf returning
            // its instants in ascending order.
            const auto after = std::find_if(instants.begin(), instants.end(),
                                            [&](long long at) { return at > previousEnd; });
            EXPECT_GT(slice.seconds, 0u);
            EXPECT_NE(after, instants.end()) << "slices overlap or touch on " << day << " at " << slice.start;
            // After a failed check the last reading stands in, so the remaining slices are still
            // examined. The list was asserted to be non-empty above, which back() requires.
            const long long start = after != instants.end() ? *after : instants.back();
            // Slice lengths are in seconds and instants in milliseconds; the LL constant makes the
            // product a long long. A start of 1000 and a length of 60 give an end of 61000.
            previousEnd = start + slice.seconds * 1000LL;
            spans.emplace_back(start, previousEnd);
        }
        for (const EventInfo& event : events(device, day).events) {
            ++withEvents;
            // An ambiguous local time may name two instants, and one that fits is enough. Spans
            // include their start and exclude their end: for 1000 to 61000, an event at 1000 is
            // inside and one at 61000 is not.
            bool inside = false;
            for (long long at : instantsOf(event.time)) {
                for (const auto& span : spans) {
                    inside = inside || (at >= span.first && at < span.second);
                }
            }
            EXPECT_TRUE(inside) << event.id << " at " << event.time;
        }
    }
    // Counts events, not days. Without it the test would pass when no event was listed and the
    // containment check never ran.
    EXPECT_GT(withEvents, 0);
}

TEST_P(MediaListTest, ListsAreTheSameEveryTime)
{
    // A full date selects the days from that date on, so one this far back brings in whatever
    // event days the calendar has.
    const Answer days = calendar("lists-stable", true, "1971-01-01");
    ASSERT_EQ(days.code, 0);
    ASSERT_FALSE(days.texts.empty());
    const std::string day = days.texts.front();
    const Answer first = events("lists-stable", day);
    const Answer second = events("lists-stable", day);
    // Must be fatal, because the loop below indexes both lists by the size of the first.
    ASSERT_EQ(first.events.size(), second.events.size());
    for (size_t i = 0; i < first.events.size(); ++i) {
        EXPECT_EQ(first.events[i].id, second.events[i].id);
        EXPECT_EQ(first.events[i].time, second.events[i].time);
        EXPECT_EQ(first.events[i].type, second.events[i].type);
    }
    // Another device has another day.
    const Answer other = events("lists-other", day);
    // Different sizes already settle the question, and the loop is then skipped. That also keeps
    // the index in range, since the loop runs just when both lists have the same size; it stops at
    // the first differing time.
    bool differs = other.events.size() != first.events.size();
    for (size_t i = 0; !differs && i < first.events.size(); ++i) {
        differs = first.events[i].time != other.events[i].time;
    }
    EXPECT_TRUE(differs);
}

// Ties the event type to the details it carries: events of type 100002 need a recognition, a box
// with some width and at least one identification, while type 100000 must have no recognition at
// all.
TEST_P(MediaListTest, FaceEventsCarryRecognitionAndLabels)
{
    const Answer days = calendar("lists-faces", true, "");
    ASSERT_EQ(days.code, 0);
    int faces = 0;
    for (const std::string& day : days.texts) {
        for (const EventInfo& event : events("lists-faces", day).events) {
            if (event.type == 100002) {
                ++faces;
                EXPECT_EQ(event.reconCount, 1);
                EXPECT_GT(event.boxW, 0.0);
                EXPECT_GE(event.identificationCount, 1);
                // Labels come in threes per identification, so an event with two identifications
                // must carry six.
                EXPECT_EQ(event.labelCount, 3 * event.identificationCount);
            } else if (event.type == 100001) {
                EXPECT_EQ(event.reconCount, 1);
            } else if (event.type == 100000) {
                EXPECT_EQ(event.reconCount, 0);
            }
        }
    }
    // The checks above apply only to events that turn up, so at least one face event has to be
    // found for them to mean anything.
    EXPECT_GT(faces, 0);
}

// Covers the forms of the calendar text: empty for the full calendar, a full date for that day and
// later, a year and month for that month, and another date order, which is refused.
TEST_P(MediaListTest, CalendarTextSelectsTheDays)
{
    const Answer all = calendar("lists-month", false, "");
    ASSERT_FALSE(all.texts.empty());
    const std::string newest = all.texts.back();
    // The list is sorted, so its last entry is the newest day, and starting from it must leave
    // exactly that one.
    const Answer fromNewest = calendar("lists-month", false, newest.c_str());
    ASSERT_EQ(fromNewest.texts.size(), 1u);
    EXPECT_EQ(fromNewest.texts.front(), newest);
    // The first seven characters are the year and month: "2026-01-15" becomes "2026-01".
    const Answer month = calendar("lists-month", false, newest.substr(0, 7).c_str());
    for (const std::string& day : month.texts) {
        EXPECT_EQ(day.compare(0, 7, newest.substr(0, 7)), 0);
    }
    // The -999 is set by the calendar helper, which shows that the call itself returned nonzero
    // and no answer was awaited.
    EXPECT_EQ(calendar("lists-month", false, "12/01/2026").code, -999);
}

TEST_P(MediaListTest, BadRequestsAreRefused)
{
    // One id serves the whole test, because none of these calls may be accepted and so none may
    // answer under it.
    const unsigned int id = static_cast<unsigned int>(ZJ_GetOneReqId());
    if (GetParam().cloud) {
        EXPECT_NE(ZJ_GetCloudEventList(id, "dev", "2026-13-01"), 0);
        EXPECT_NE(ZJ_GetCloudEventList(id, nullptr, "2026-01-01"), 0);
        EXPECT_NE(ZJ_GetCloudMediaSliceList(id, "dev", 0, "yesterday"), 0);
    } else {
        // An event list needs a day, unlike the calendar calls, which take an empty text as no
        // restriction.
        EXPECT_NE(ZJ_GetPeerEventList(id, "dev", ""), 0);
        EXPECT_NE(ZJ_GetPeerRecordSliceList(id, "dev", 0, "2026-01-01 99:00:00", 200), 0);
        // The date is valid here; the maximum count of zero is what gets the request refused.
        EXPECT_NE(ZJ_GetPeerRecordSliceList(id, "dev", 0, "2026-01-01", 0), 0);
    }
    Answer none;
    // The wait has to run out. An answer arriving under this id would mean that a call reported a
    // refusal and still processed the request.
    EXPECT_FALSE(Sink::instance().wait(id, none, 100));
}

// Recordings need a storage card or a cloud package to keep them: a device
// with neither has no recording day to mark, from either source.
TEST_P(MediaListTest, ADeviceWithNeitherCardNorCloudPackageHasNoRecordingDays)
{
    std::string error;
    // Replaces the simulated world with three devices that differ in where they can keep
    // recordings: nowhere, on a card, or in a cloud package.
    ASSERT_TRUE(simcloud_load_world_string(R"({
      "accounts": [ {"userId": "u1", "mobile": "86-15000000001", "password": "pw#1"} ],
      "devices": [
        {"id": "keeps-none", "owner": "u1", "name": "Hall"},
        {"id": "keeps-card", "owner": "u1", "name": "Porch", "storageCard": {"totalMB": 1024, "freeMB": 512}},
        {"id": "keeps-cloud", "owner": "u1", "name": "Yard", "packages": [{"type": 2, "days": 30}]}
      ]})",
                                           &error))
        << error;
    // Having no recordings is a successful, empty answer and not an error, so the code is checked
    // as well as the list.
    const Answer none = calendar("keeps-none", false, "");
    EXPECT_EQ(none.code, 0);
    EXPECT_TRUE(none.texts.empty());
    // Either store is enough for either source: in the cloud run the device with just a card still
    // shows days, and in the card run so does the one with just a package.
    EXPECT_FALSE(calendar("keeps-card", false, "").texts.empty());
    EXPECT_FALSE(calendar("keeps-cloud", false, "").texts.empty());
    // The loaded world outlives this test, so the demo world is put back for those that follow.
    // The checks since the load are non-fatal, so a failure among them does not skip this line.
    simcloud_load_demo_world();
}

// Runs each test of the suite twice; the lambda turns the name into the suffix, giving endings
// such as "/card" and "/cloud".
INSTANTIATE_TEST_SUITE_P(Sources, MediaListTest,
                         ::testing::Values(SourceCase {"card", false}, SourceCase {"cloud", true}),
                         [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

// For tests that name their source themselves and so need no parameter. It resets before and
// after, because they script days and change the state of a device.
class MediaCardListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        simcloud_media_reset();
        installCallbacks();
    }
    void TearDown() override { simcloud_media_reset(); }
};

// The start text of a card list may be a bare day or a day with a time. With a time, slices that
// had ended by then are left out, and the last argument caps how many come back.
TEST_F(MediaCardListTest, SliceListWithATimeListsWhatEndsAfterIt)
{
    const std::string today = scripted::dayOf(scripted::nowMs());
    ASSERT_TRUE(scripted::scriptPlainDay("card-time", today));
    unsigned int id = static_cast<unsigned int>(ZJ_GetOneReqId());
    ASSERT_EQ(ZJ_GetPeerRecordSliceList(id, "card-time", 0, today.c_str(), 200), 0);
    Answer whole;
    ASSERT_TRUE(Sink::instance().wait(id, whole));
    ASSERT_EQ(whole.code, 0);
    ASSERT_EQ(whole.slices.size(), 3u);
    // Refers into the first answer, so the later requests use a separate Answer and leave this one
    // untouched.
    const SliceInfo& second = whole.slices[1];
    id = static_cast<unsigned int>(ZJ_GetOneReqId());
    // Asks from the exact start of the second slice. The first one is over by then and drops out,
    // while the second itself is kept, so three slices become two.
    ASSERT_EQ(ZJ_GetPeerRecordSliceList(id, "card-time", 0, second.start.c_str(), 200), 0);
    Answer later;
    ASSERT_TRUE(Sink::instance().wait(id, later));
    ASSERT_EQ(later.slices.size(), whole.slices.size() - 1);
    EXPECT_EQ(later.slices.front().start, second.start);
    id = static_cast<unsigned int>(ZJ_GetOneReqId());
    // From midnight all three slices qualify, so a single result shows the cap at work.
    ASSERT_EQ(ZJ_GetPeerRecordSliceList(id, "card-time", 0, (today + " 00:00:00").c_str(), 1), 0);
    ASSERT_TRUE(Sink::instance().wait(id, later));
    EXPECT_EQ(later.slices.size(), 1u);
}

// Pictures are listed under the ids of their events and in the same order, so the two answers can
// be compared entry by entry.
TEST_F(MediaCardListTest, PictureListsNameTheDaysEvents)
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    ASSERT_TRUE(scripted::scriptPlainDay("jpg-list", day));
    unsigned int id = static_cast<unsigned int>(ZJ_GetOneReqId());
    ASSERT_EQ(ZJ_GetPeerEventList(id, "jpg-list", day.c_str()), 0);
    Answer events;
    ASSERT_TRUE(Sink::instance().wait(id, events));
    id = static_cast<unsigned int>(ZJ_GetOneReqId());
    ASSERT_EQ(ZJ_GetPeerJpgFileList(id, "jpg-list", 0, 1, day.c_str(), 20), 0);
    Answer pictures;
    ASSERT_TRUE(Sink::instance().wait(id, pictures));
    EXPECT_EQ(pictures.code, 0);
    ASSERT_EQ(pictures.texts.size(), 2u);
    // Fatal, because the loop indexes the event list by the number of pictures.
    ASSERT_EQ(pictures.texts.size(), events.events.size());
    for (size_t i = 0; i < pictures.texts.size(); ++i) {
        EXPECT_EQ(pictures.texts[i], events.events[i].id);
    }
    id = static_cast<unsigned int>(ZJ_GetOneReqId());
    ASSERT_EQ(ZJ_GetCloudJpgList(id, "jpg-list", day.c_str()), 0);
    ASSERT_TRUE(Sink::instance().wait(id, pictures));
    EXPECT_EQ(pictures.code, 0);
    // A text that is not a day is refused at the call, so there is nothing to wait for.
    EXPECT_NE(ZJ_GetCloudJpgList(id, "jpg-list", "soon"), 0);
}

// A sleeping device does not make the call fail: the request is accepted with 0, and the error
// arrives as the code of its answer, with no days.
TEST_F(MediaCardListTest, SleepingDeviceAnswersCardListsWithAnError)
{
    simcloud_media_set_device_state("card-asleep", SimcloudMediaState::Sleeping);
    const unsigned int id = static_cast<unsigned int>(ZJ_GetOneReqId());
    ASSERT_EQ(ZJ_GetPeerEventCalender(id, "card-asleep", ""), 0);
    Answer answer;
    ASSERT_TRUE(Sink::instance().wait(id, answer));
    EXPECT_NE(answer.code, 0);
    EXPECT_TRUE(answer.texts.empty());
    // The cloud keeps its recordings whatever the device does.
    const unsigned int cloudId = static_cast<unsigned int>(ZJ_GetOneReqId());
    ASSERT_EQ(ZJ_GetCloudMediaCalender(cloudId, "card-asleep", 0, ""), 0);
    ASSERT_TRUE(Sink::instance().wait(cloudId, answer));
    EXPECT_EQ(answer.code, 0);
    EXPECT_FALSE(answer.texts.empty());
}

// Deleting cloud events, with the configuration folder of ZJ_Init.
class MediaDeleteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to be a writable array and not a string literal, because mkdtemp replaces the six X
        // characters in place with a unique suffix.
        char folder[] = "/tmp/simcloud-media-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        // Makes the new folder the place where deletions are recorded, so each test starts with
        // none stored.
        ASSERT_EQ(ZJ_Init(folder_.c_str(), folder_.c_str()), 0);
        installCallbacks();
    }
    void TearDown() override
    {
        // Recursive, since tests create configuration folders with files of their own inside this
        // one. The quotes keep the path a single shell argument.
        const std::string command = "rm -rf '" + folder_ + "'";
        (void)std::system(command.c_str());
    }

    // Returns just the events; a refused call or a missing answer is recorded as a test failure by
    // the EXPECT checks.
    std::vector<EventInfo> cloudEvents(const std::string& device, const std::string& day)
    {
        const unsigned int id = static_cast<unsigned int>(ZJ_GetOneReqId());
        EXPECT_EQ(ZJ_GetCloudEventList(id, device.c_str(), day.c_str()), 0);
        Answer answer;
        EXPECT_TRUE(Sink::instance().wait(id, answer));
        return answer.events;
    }

    // A deletion list as the library builds it: Cos_MallocClr blocks.
    static stru_COS_LIST* deletionList(const std::vector<std::pair<std::string, bool>>& ids)
    {
        // The list passes to ZJ_DelCloudEvent, which frees it even when it refuses the request. A
        // list can therefore be used for one call, and each deletion builds its own.
        auto* list = static_cast<stru_COS_LIST*>(Cos_MallocClr(sizeof(stru_COS_LIST)));
        for (const auto& entry : ids) {
            auto* node = static_cast<stru_ZJ_EVENT_NODE*>(Cos_MallocClr(sizeof(stru_ZJ_EVENT_NODE)));
            // The flag chooses which of the two id fields is filled, so that a deletion can be
            // tested through either. At most 63 characters and the terminator are written.
            std::snprintf(entry.second ? node->acEventId : node->acEventIdAlt, 64, "%s", entry.first.c_str());
            // The node is handed the event record that contains it, and is initialised before it
            // is linked into the list.
            Cos_list_NodeInit(&node->stNode, node);
            Cos_List_NodeAddTail(list, &node->stNode);
        }
        return list;
    }

    // Temporary folder of the running test, created in SetUp and removed with its contents in
    // TearDown.
    std::string folder_;
};

// Calling ZJ_Init again stands in for a restart: the deletions must be found again from the
// folder, and they must belong to that folder alone.
TEST_F(MediaDeleteTest, DeletedEventsStayDeletedAcrossARestart)
{
    const std::string device = "delete-device";
    const std::string listDay = scripted::dayOf(scripted::nowMs(), -1);
    ASSERT_TRUE(scripted::scriptPlainDay(device, listDay));
    std::vector<EventInfo> before = cloudEvents(device, listDay);
    // A scripted plain day has four cloud events, so the indices used below exist.
    ASSERT_EQ(before.size(), 4u);
    const unsigned int id = static_cast<unsigned int>(ZJ_GetOneReqId());
    // Names the first event through one id field and the third through the other; both have to go,
    // leaving two of four.
    ASSERT_EQ(ZJ_DelCloudEvent(id, device.c_str(), listDay.c_str(),
                               deletionList({{before[0].id, true}, {before[2].id, false}})),
              0);
    Answer answer;
    ASSERT_TRUE(Sink::instance().wait(id, answer));
    EXPECT_EQ(answer.code, 0);

    // Asks the library anew at each call, so the same lambda shows the list after the deletion and
    // after each change of folder.
    auto remaining = [&] {
        std::vector<std::string> ids;
        for (const EventInfo& event : cloudEvents(device, listDay)) {
            ids.push_back(event.id);
        }
        return ids;
    };
    std::vector<std::string> after = remaining();
    EXPECT_EQ(after.size(), before.size() - 2);
    EXPECT_EQ(std::count(after.begin(), after.end(), before[0].id), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), before[1].id), 1);
    EXPECT_EQ(std::count(after.begin(), after.end(), before[2].id), 0);
    std::ifstream stored(folder_ + "/media-deleted-events.txt");
    EXPECT_TRUE(stored.good());

    // Another folder knows nothing of it; back in the first, it is read again.
    char other[] = "/tmp/simcloud-media-XXXXXX";
    ASSERT_NE(mkdtemp(other), nullptr);
    ASSERT_EQ(ZJ_Init(other, other), 0);
    // With the other folder in use, the two deleted events are listed again, making four.
    EXPECT_EQ(remaining().size(), before.size());
    ASSERT_EQ(ZJ_Init(folder_.c_str(), folder_.c_str()), 0);
    EXPECT_EQ(remaining().size(), before.size() - 2);
    // rmdir removes just an empty directory, which suffices here because no deletion was made
    // while this folder was in use.
    rmdir(other);
}

TEST_F(MediaDeleteTest, ARefusedDeletionIsAcceptedAnsweredWithItsCodeAndChangesNothing)
{
    const std::string device = "delete-refused";
    const std::string day = scripted::dayOf(scripted::nowMs());
    ASSERT_TRUE(scripted::scriptPlainDay(device, day));
    const std::vector<EventInfo> before = cloudEvents(device, day);
    ASSERT_FALSE(before.empty());
    // Arms a single refusal: the next deletion is answered with -12, and the one after it is
    // handled normally.
    simcloud_refuse_next("ZJ_DelCloudEvent", -12);
    // The fatal checks leave just this lambda, not the test. It builds a fresh list on each call
    // because the deletion consumes it, and it names the same event both times.
    auto remove = [&](int expectedCode) {
        const unsigned int id = static_cast<unsigned int>(ZJ_GetOneReqId());
        ASSERT_EQ(ZJ_DelCloudEvent(id, device.c_str(), day.c_str(), deletionList({{before.front().id, true}})), 0);
        Answer answer;
        ASSERT_TRUE(Sink::instance().wait(id, answer));
        EXPECT_EQ(answer.code, expectedCode);
    };
    remove(-12);
    // The refused deletion must leave the event in place; otherwise the second one would have
    // nothing to remove.
    EXPECT_EQ(cloudEvents(device, day).size(), before.size());
    // Used up: the next request deletes.
    remove(0);
    EXPECT_EQ(cloudEvents(device, day).size(), before.size() - 1);
}

TEST_F(MediaDeleteTest, MissingConfigurationFolderIsMade)
{
    const std::string config = folder_ + "/config";
    // The config subfolder does not exist yet, and ZJ_Init has to accept it anyway. The check
    // below finds the file in it once the deletion has been answered.
    ASSERT_EQ(ZJ_Init(config.c_str(), folder_.c_str()), 0);
    const std::string day = scripted::dayOf(scripted::nowMs());
    ASSERT_TRUE(scripted::scriptPlainDay("delete-folder", day));
    std::vector<EventInfo> events = cloudEvents("delete-folder", day);
    ASSERT_FALSE(events.empty());
    const unsigned int id = static_cast<unsigned int>(ZJ_GetOneReqId());
    ASSERT_EQ(ZJ_DelCloudEvent(id, "delete-folder", day.c_str(), deletionList({{events.front().id, true}})), 0);
    Answer answer;
    ASSERT_TRUE(Sink::instance().wait(id, answer));
    EXPECT_EQ(answer.code, 0);
    EXPECT_TRUE(std::ifstream(config + "/media-deleted-events.txt").good());
    EXPECT_EQ(cloudEvents("delete-folder", day).size(), events.size() - 1);
}

// A file cut inside its last line (a crash mid-write), or one of zeros, is
// damaged: only its whole lines count, and it is kept aside before the next
// deletion rewrites it. The file and a folder made for it are the user's
// alone.
TEST_F(MediaDeleteTest, ADamagedFileCountsOnlyWholeLinesAndIsSetAsideBeforeTheNextDeletion)
{
    const std::string device = "delete-damaged";
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    ASSERT_TRUE(scripted::scriptPlainDay(device, day));
    const std::vector<EventInfo> events = cloudEvents(device, day);
    ASSERT_GE(events.size(), 3u);
    // Queries the list afresh, so it reflects the configuration folder in use at the time of the
    // call.
    auto listed = [&](const std::string& id) {
        const std::vector<EventInfo> now = cloudEvents(device, day);
        return std::any_of(now.begin(), now.end(), [&](const EventInfo& e) { return e.id == id; });
    };
    // Drops the last character, as a write that stopped early would: an id "abc12" becomes "abc1".
    const std::string cutId = events[1].id.substr(0, events[1].id.size() - 1);
    // A stored line is the device, a tab, the event id and a newline. Both cases begin with one
    // whole line for the first event; "cut" then ends inside a line without its newline, and
    // "zeros" follows with 40 zero bytes that do end in one.
    const std::vector<std::pair<std::string, std::string>> damages = {
        {"cut", device + "\t" + events[0].id + "\n" + device + "\t" + cutId},
        {"zeros", device + "\t" + events[0].id + "\n" + std::string(40, '\0') + "\n"},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.first);
        const std::string config = folder_ + "/" + damage.first;
        ASSERT_EQ(mkdir(config.c_str(), 0755), 0);
        const std::string file = config + "/media-deleted-events.txt";
        // The temporary stream closes at the end of the statement, so the contents are on disk
        // before ZJ_Init is given the folder. Binary mode keeps the bytes exact for the comparison
        // further down.
        std::ofstream(file, std::ios::binary) << damage.second;
        ASSERT_EQ(ZJ_Init(config.c_str(), folder_.c_str()), 0);
        // The whole line still counts as a deletion, while the damaged remainder must not hide the
        // second event.
        EXPECT_FALSE(listed(events[0].id));
        EXPECT_TRUE(listed(events[1].id));

        const unsigned int id = static_cast<unsigned int>(ZJ_GetOneReqId());
        // Deletes a third event, which makes the library rewrite the file.
        ASSERT_EQ(ZJ_DelCloudEvent(id, device.c_str(), day.c_str(), deletionList({{events[2].id, true}})), 0);
        Answer answer;
        ASSERT_TRUE(Sink::instance().wait(id, answer));
        EXPECT_EQ(answer.code, 0);
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string rewritten((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The surviving old line and the new one are expected in sorted order. Both start with the
        // same device, so the ids decide which comes first.
        std::vector<std::string> lines = {device + "\t" + events[0].id + "\n", device + "\t" + events[2].id + "\n"};
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(rewritten, lines[0] + lines[1]);
        std::vector<std::string> aside;
        for (const auto& entry : std::filesystem::directory_iterator(config)) {
            // rfind with position 0 can match just at the beginning, which makes this a prefix
            // test; what follows the prefix in the file name is left open.
            if (entry.path().filename().string().rfind("media-deleted-events.txt.corrupt-", 0) == 0) {
                std::ifstream kept(entry.path(), std::ios::binary);
                aside.emplace_back((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
            }
        }
        // Exactly one copy must have been set aside, holding the damaged bytes unchanged.
        EXPECT_EQ(aside, std::vector<std::string> {damage.second});
        // The struct keyword is required, because stat is also the name of the function called
        // below.
        struct stat info
        {
        };
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        // The mask removes the file type bits and keeps the permission and special bits, so the
        // file must be readable and writable by its owner and nobody else.
        EXPECT_EQ(info.st_mode & 07777, 0600u);
    }

    // A configuration folder made for the file is private too.
    const std::string fresh = folder_ + "/fresh";
    ASSERT_EQ(ZJ_Init(fresh.c_str(), folder_.c_str()), 0);
    const unsigned int id = static_cast<unsigned int>(ZJ_GetOneReqId());
    // The first event can be deleted again, because this folder holds no record of the earlier
    // deletions. The request also causes the missing folder to be made.
    ASSERT_EQ(ZJ_DelCloudEvent(id, device.c_str(), day.c_str(), deletionList({{events[0].id, true}})), 0);
    Answer answer;
    ASSERT_TRUE(Sink::instance().wait(id, answer));
    struct stat info
    {
    };
    ASSERT_EQ(stat(fresh.c_str(), &info), 0);
    // A folder needs the execute bit to be entered, hence 0700 here against 0600 for the file in
    // it.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(stat((fresh + "/media-deleted-events.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(MediaDeleteTest, UnknownEventsAreAnErrorAndChangeNothing)
{
    // The first ten characters of the local time text are the date.
    const std::string day = localText(scripted::nowMs()).substr(0, 10);
    const size_t count = cloudEvents("delete-unknown", day).size();
    const unsigned int id = static_cast<unsigned int>(ZJ_GetOneReqId());
    // An id that matches no event is not a malformed request: the call accepts it, and the answer
    // carries the error.
    ASSERT_EQ(ZJ_DelCloudEvent(id, "delete-unknown", day.c_str(), deletionList({{"no-such-event", true}})), 0);
    Answer answer;
    ASSERT_TRUE(Sink::instance().wait(id, answer));
    EXPECT_NE(answer.code, 0);
    EXPECT_EQ(cloudEvents("delete-unknown", day).size(), count);
    // A bad day is refused at once; the list is freed all the same.
    EXPECT_NE(ZJ_DelCloudEvent(id, "delete-unknown", "someday", deletionList({{"x", true}})), 0);
}

} // namespace
