// Scripted days: what simcloud_media_script_day and the world file set is what
// every list, calendar, stream and download shows, whatever the date.

#include "MediaTestSupport.h"
#include "WorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace mediatest;

// Scripts are kept by the simulation and not by the test object, so the fixture resets them on
// both sides of each test. The static helpers turn the SDK's asynchronous list requests into calls
// that return an answer, with one flag to choose cloud or card.
class MediaScriptedDayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        simcloud_media_reset();
        installCallbacks();
    }
    void TearDown() override { simcloud_media_reset(); }

    // Draws a request id, lets send start the request under it, and waits until Sink has the
    // answer for that same id. A missing answer is reported with EXPECT, because an ASSERT cannot
    // be used in a function that returns a value.
    static Answer ask(const std::function<int(unsigned int)>& send)
    {
        const unsigned int id = static_cast<unsigned int>(ZJ_GetOneReqId());
        Answer answer;
        // Stays in place if send refuses the request, so a caller that expects 0 fails instead of
        // reading an empty answer as a success.
        answer.code = -999;
        if (send(id) == 0) {
            EXPECT_TRUE(Sink::instance().wait(id, answer));
        }
        return answer;
    }
    static Answer calendar(const std::string& device, bool cloud, bool events, const std::string& text = "")
    {
        // The lambda may capture by reference, because ask calls it before it returns.
        return ask([&](unsigned int id) {
            if (events) {
                return cloud ? ZJ_GetCloudEventCalender(id, device.c_str(), text.c_str())
                             : ZJ_GetPeerEventCalender(id, device.c_str(), text.c_str());
            }
            return cloud ? ZJ_GetCloudMediaCalender(id, device.c_str(), 0, text.c_str())
                         : ZJ_GetPeerRecordCalender(id, device.c_str(), 0, text.c_str());
        });
    }
    static Answer slices(const std::string& device, bool cloud, const std::string& day)
    {
        return ask([&](unsigned int id) {
            // The cloud call takes the bare day, while the card call takes a full start time, so
            // midnight is appended for it.
            return cloud ? ZJ_GetCloudMediaSliceList(id, device.c_str(), 0, day.c_str())
                         : ZJ_GetPeerRecordSliceList(id, device.c_str(), 0, (day + " 00:00:00").c_str(), 200);
        });
    }
    static Answer events(const std::string& device, bool cloud, const std::string& day)
    {
        return ask([&](unsigned int id) {
            return cloud ? ZJ_GetCloudEventList(id, device.c_str(), day.c_str())
                         : ZJ_GetPeerEventList(id, device.c_str(), day.c_str());
        });
    }
    static bool contains(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

// Days far outside any retention, before and after today, an empty day
// inside it, and the lists of each: exactly the script, on both sources.
TEST_F(MediaScriptedDayTest, EveryListShowsExactlyTheScript)
{
    // Read once, so that all three days are counted from the same today even if midnight passes
    // during the test.
    const long long now = scripted::nowMs();
    const std::string old = scripted::dayOf(now, -40);
    const std::string ahead = scripted::dayOf(now, 3);
    const std::string empty = scripted::dayOf(now, -1);
    ASSERT_TRUE(scripted::scriptPlainDay("script-lists", old));
    ASSERT_TRUE(scripted::scriptPlainDay("script-lists", ahead));
    // An empty script is not the same as no script: it fixes the day as one without recordings,
    // although it lies close enough to today to have some otherwise.
    ASSERT_TRUE(simcloud_media_script_day("script-lists", empty, SimcloudDay()));
    const SimcloudDay plain = scripted::plainDay(old);

    for (bool cloud : {false, true}) {
        SCOPED_TRACE(cloud ? "cloud" : "card");
        const Answer days = calendar("script-lists", cloud, false);
        ASSERT_EQ(days.code, 0);
        EXPECT_TRUE(contains(days.texts, old));
        EXPECT_TRUE(contains(days.texts, ahead));
        EXPECT_FALSE(contains(days.texts, empty));
        EXPECT_TRUE(std::is_sorted(days.texts.begin(), days.texts.end()));
        EXPECT_TRUE(contains(calendar("script-lists", cloud, true).texts, old));
        // The first seven characters are the year and month, as 2001-02 from 2001-02-03. With that
        // filter the scripted day must be the first one listed.
        EXPECT_EQ(calendar("script-lists", cloud, false, old.substr(0, 7)).texts.front(), old);

        const std::vector<SimcloudRecordSpan>& spans = cloud ? plain.cloud : plain.card;
        const Answer list = slices("script-lists", cloud, old);
        ASSERT_EQ(list.slices.size(), spans.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            // A span from 08:00:00 to 09:00:00 is 3600 seconds long but is listed with 3599, which
            // leads to 08:59:59.
            EXPECT_EQ(list.slices[i].start, localText(spans[i].startMs));
            // The start plus the length names the slice's last second.
            EXPECT_EQ(list.slices[i].seconds, (spans[i].endMs - spans[i].startMs) / 1000 - 1);
        }
        // The control call gives spans with their ends in milliseconds, so the exact end can be
        // checked here without the list's one-second difference.
        const std::vector<SimcloudRecordSpan> given = simcloud_media_record_spans("script-lists", cloud, old);
        ASSERT_EQ(given.size(), spans.size());
        EXPECT_EQ(given.back().endMs, spans.back().endMs);
        EXPECT_TRUE(slices("script-lists", cloud, empty).slices.empty());

        std::vector<std::string> times;
        for (const SimcloudDayEvent& event : plain.events) {
            // The script holds the events of both sources in one list, so the expected times are
            // picked by source.
            if (event.cloud == cloud) {
                times.push_back(localText(event.timeMs));
            }
        }
        const Answer listed = events("script-lists", cloud, old);
        std::vector<std::string> listedTimes;
        for (const EventInfo& event : listed.events) {
            listedTimes.push_back(event.time);
            EXPECT_FALSE(event.id.empty());
        }
        // Comparing whole vectors checks the number of events and their order as well as the
        // times.
        EXPECT_EQ(listedTimes, times);
    }
    // The reset forgets them: 40 days back, nothing is kept.
    simcloud_media_reset();
    EXPECT_TRUE(slices("script-lists", false, old).slices.empty());
    EXPECT_FALSE(contains(calendar("script-lists", false, false).texts, old));
}

// Streams and seeks open on the scripted slices: a time inside a slice
// starts there, a time in a gap at the next slice, a time after the last
// slice gives no stream; downloads and card files read them too.
TEST_F(MediaScriptedDayTest, StreamsAndDownloadsReadTheScript)
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -30);
    ASSERT_TRUE(scripted::scriptPlainDay("script-play", day));
    // 08:20 lies inside a scripted slice, so the picture's strip must show that very time and not
    // the slice's start.
    const long long inside = scripted::at(day, "08:20:00");
    uint64_t handle = ZJ_CreatCloudStream("script-play", 0, localText(inside).c_str());
    ASSERT_NE(handle, 0u);
    Frame frame;
    Decoder decoder;
    Picture picture;
    ASSERT_TRUE(firstFrame(handle, 0, frame));
    ASSERT_TRUE(decoder.decode(frame.data.data(), static_cast<int>(frame.data.size()), picture));
    EXPECT_NEAR(static_cast<double>(picture.strip), static_cast<double>(inside), 1000.0);
    // This fixture keeps no list of handles, so each stream is stopped by hand before the variable
    // is used again.
    ZJ_StopStream(handle);

    // 11:00 falls between two slices. Playback moves on to 14:00, which is 50400000 ms after
    // midnight on a day without a clock change.
    handle = ZJ_CreatRecordStream("script-play", 0, (day + " 11:00:00").c_str());
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(firstFrame(handle, 0, frame));
    const long long next = scripted::at(day, "14:00:00");
    EXPECT_NEAR(static_cast<double>(frame.timestamp),
                static_cast<double>(next - simcloud_media_local_midnight_ms(next)), 1000.0);
    ZJ_StopStream(handle);
    EXPECT_EQ(ZJ_CreatRecordStream("script-play", 0, (day + " 15:00:00").c_str()), 0u);

    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char folder[] = "/tmp/simcloud-script-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/card.data";
    // Ten seconds inside a slice can be written; the range on the next line lies in the gap and
    // has to be refused.
    EXPECT_TRUE(simcloud_media_write_card_file("script-play", 0, day + " 08:00:05", day + " 08:00:15", path));
    EXPECT_FALSE(simcloud_media_write_card_file("script-play", 0, day + " 11:00:00", day + " 11:10:00", path));
    // The file goes first, because rmdir removes only an empty folder.
    std::remove(path.c_str());
    rmdir(folder);
}

// One refused script: the name labels the test case, and the function tries the script on a given
// day and returns the control call's own result.
struct BadScript
{
    const char* name;
    std::function<bool(const std::string& day)> script;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// BadScript. Failure messages then show the name instead of raw bytes.
void PrintTo(const BadScript& c, std::ostream* os)
{
    *os << c.name;
}

class MediaBadScriptTest : public MediaScriptedDayTest, public ::testing::WithParamInterface<BadScript>
{
};

// A bad script is refused and the day keeps what it had.
TEST_P(MediaBadScriptTest, IsRefusedAndChangesNothing)
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -2);
    ASSERT_TRUE(scripted::scriptPlainDay("script-bad", day));
    EXPECT_FALSE(GetParam().script(day));
    // Three card spans and four cloud events are what the plain day holds, so unchanged counts
    // show that the refused script replaced nothing.
    EXPECT_EQ(simcloud_media_record_spans("script-bad", false, day).size(), 3u);
    EXPECT_EQ(simcloud_media_cloud_events("script-bad", day).size(), 4u);
}

// Builds a day with a single card span and nothing else, so that the span is the only thing a case
// can be refused for.
SimcloudDay withCard(long long start, long long end)
{
    SimcloudDay day;
    day.card = {{start, end}};
    return day;
}

// Each case breaks one rule. The last lambda makes the case's name part of the test's name, so
// names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Scripts, MediaBadScriptTest,
    ::testing::Values(
        BadScript {"NoDay", [](const std::string&) { return simcloud_media_script_day("script-bad", "soon", {}); }},
        BadScript {"NoDevice", [](const std::string& day) { return simcloud_media_script_day("", day, {}); }},
        BadScript {"EmptySpan",
                   [](const std::string& day) {
                       // Start and end are the same moment, so the span has no length.
                       const long long at = scripted::at(day, "10:00:00");
                       return simcloud_media_script_day("script-bad", day, withCard(at, at));
                   }},
        BadScript {"SpanIntoTheNextDay",
                   [](const std::string& day) {
                       // The next day is found from noon, where a clock change of an hour cannot
                       // shift the date. The span then runs from 23:00 to 01:00 and crosses
                       // midnight.
                       return simcloud_media_script_day(
                           "script-bad", day,
                           withCard(scripted::at(day, "23:00:00"),
                                    scripted::at(scripted::dayOf(scripted::at(day, "12:00:00"), 1), "01:00:00")));
                   }},
        BadScript {"EventTheDayBefore",
                   [](const std::string& day) {
                       SimcloudDay script;
                       SimcloudDayEvent event;
                       // One second before midnight is 23:59:59 of the day before, just outside
                       // the scripted day.
                       event.timeMs = scripted::at(day, "00:00:00") - 1000;
                       script.events = {event};
                       return simcloud_media_script_day("script-bad", day, script);
                   }}),
    [](const ::testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

// Overlapping and touching spans become one; an event without an id gets
// one of its own.
TEST_F(MediaScriptedDayTest, SpansJoinAndEventsGetIds)
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    SimcloudDay script;
    // The spans are given out of order. 09:00 to 10:00 touches 10:00 to 10:10, and 10:05 to 10:20
    // overlaps that, so one span from 09:00 to 10:20 is left.
    script.cloud = {{scripted::at(day, "10:00:00"), scripted::at(day, "10:10:00")},
                    {scripted::at(day, "09:00:00"), scripted::at(day, "10:00:00")},
                    {scripted::at(day, "10:05:00"), scripted::at(day, "10:20:00")}};
    SimcloudDayEvent named;
    named.timeMs = scripted::at(day, "10:15:00");
    named.id = "given-id";
    named.type = 100002;
    SimcloudDayEvent plain;
    plain.timeMs = scripted::at(day, "09:30:00");
    // The later event is given first; the list must come back sorted by time, with 09:30 in front
    // of 10:15.
    script.events = {named, plain};
    ASSERT_TRUE(simcloud_media_script_day("script-join", day, script));
    const std::vector<SimcloudRecordSpan> spans = simcloud_media_record_spans("script-join", true, day);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].startMs, scripted::at(day, "09:00:00"));
    EXPECT_EQ(spans[0].endMs, scripted::at(day, "10:20:00"));
    const std::vector<SimcloudMediaEvent> listed = simcloud_media_cloud_events("script-join", day);
    ASSERT_EQ(listed.size(), 2u);
    // The event at 09:30 had no id and must have been given one, while the named event keeps its
    // own.
    EXPECT_FALSE(listed[0].id.empty());
    EXPECT_EQ(listed[1].id, "given-id");
    // The script set no face id for this event of type 100002, so the one found here was filled
    // in.
    EXPECT_FALSE(listed[1].faceId.empty());
}

// The world file scripts days by date or by their distance from today.
using simcloud_test::WorldFixture;

TEST_F(WorldFixture, WorldFileScriptsDaysOfADevice)
{
    // The world text gives this day as -1, so the expected date is worked out from today in the
    // same way.
    const std::string yesterday = scripted::dayOf(scripted::nowMs(), -1);
    const std::string world = R"({
  "accounts": [ {"userId": "u1", "mobile": "86-15000000001", "password": "pw#1"} ],
  "devices": [ {"id": "D1", "owner": "u1", "name": "Scripted", "cameras": [{}, {}], "media": {"days": [
    {"day": -1, "card": [["07:00:00", "08:00:00"]], "cloud": [["07:10:00", "07:10:30"]],
     "events": [{"time": "07:10:05", "type": 100001, "camera": 1}, {"time": "07:30:00", "source": "card"}]},
    {"day": "2001-02-03", "card": [["23:00:00", "24:00:00"]]} ]}} ]
})";
    std::string error;
    ASSERT_TRUE(simcloud_load_world_string(world, &error)) << error;
    const std::vector<SimcloudRecordSpan> card = simcloud_media_record_spans("D1", false, yesterday);
    ASSERT_EQ(card.size(), 1u);
    EXPECT_EQ(card[0].startMs, scripted::at(yesterday, "07:00:00"));
    EXPECT_EQ(card[0].endMs, scripted::at(yesterday, "08:00:00"));
    ASSERT_EQ(simcloud_media_record_spans("D1", true, yesterday).size(), 1u);
    const std::vector<SimcloudMediaEvent> events = simcloud_media_cloud_events("D1", yesterday);
    // The world lists two events for the day, but the second names the card as its source, so only
    // the first belongs to the cloud list.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 100001);
    EXPECT_EQ(events[0].time, yesterday + " 07:10:05");
    const std::vector<SimcloudRecordSpan> old = simcloud_media_record_spans("D1", false, "2001-02-03");
    ASSERT_EQ(old.size(), 1u);
    // An end of 24:00:00 is accepted and means the midnight that begins the next day, so the span
    // still belongs to the day it started on.
    EXPECT_EQ(old[0].endMs, scripted::at("2001-02-04", "00:00:00"));
    // A day set through the control takes the place of the world's.
    ASSERT_TRUE(simcloud_media_script_day("D1", yesterday, SimcloudDay()));
    EXPECT_TRUE(simcloud_media_record_spans("D1", false, yesterday).empty());
    // The reset drops only what was set through the control calls. The world's script for the day
    // comes back, so its one card span is listed again.
    simcloud_media_reset();
    EXPECT_EQ(simcloud_media_record_spans("D1", false, yesterday).size(), 1u);
}

} // namespace
