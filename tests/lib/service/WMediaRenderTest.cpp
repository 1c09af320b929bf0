/*
 * Drives WMediaRender against simcloud and checks which requests are sent, what the callbacks
 * answer and which calls are refused. The fixture logs in once per suite, and its helpers pick a
 * fitting device and script a day of recordings, which has to happen before lists or playback can
 * find anything. Answers are collected in Answers objects; the recorded requests, the count of
 * open streams and the SDK's log serve as evidence from outside the class. These three are shared
 * by the whole process, so tests compare with a count taken beforehand or look at the latest
 * request.
 */
#include "Answers.h"
#include "PlayerSupport.h"
#include "ScriptedDays.h"
#include "SdkSession.h"
#include "WDeviceConfig.h"
#include "WMediaRender.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>

namespace {

std::string yesterday()
{
    return scripted::dayOf(scripted::nowMs(), -1);
}

// What the SDK's log holds so far.
std::string sdkLog()
{
    std::ifstream file(SdkSession::instance().cachePath() + "/simcloud.log");
    std::stringstream text;
    // A file that cannot be opened gives an empty text, so a log that does not exist yet counts as
    // one without warnings.
    text << file.rdbuf();
    return text.str();
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // The search goes on one character after each hit, so overlapping hits count as well: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class MediaRenderTest : public ::testing::Test
{
protected:
    // GoogleTest runs this once for every suite built on the fixture, the parameterised ones
    // included, so each of them can also be run alone.
    static void SetUpTestSuite() { ASSERT_TRUE(SdkSession::instance().loginDemo()); }

    // Picks a device with a single camera and with sound. Callers check the id for being empty
    // before they use it.
    static std::string plainDevice()
    {
        return pickMediaDevice([](const std::string&, const SimcloudMediaProfile& media) {
            return media.cameraCount == 1 && media.hasAudio;
        });
    }

    // Yesterday, scripted as the plain day for `id`; empty when simcloud
    // refused the script.
    static std::string recordedYesterday(const std::string& id)
    {
        // The day is worked out once and handed back. Callers use this value rather than asking
        // for yesterday again, so they query the scripted day even if midnight passes in between.
        const std::string day = scripted::dayOf(scripted::nowMs(), -1);
        return scripted::scriptPlainDay(id, day) ? day : std::string();
    }

    // The start of the first recording of a recorded day, "yyyy-MM-dd HH:mm:ss" + 5 s.
    static std::string recordingTime(const std::string& id, win::PlayStreamType type)
    {
        const std::string day = recordedYesterday(id);
        if (day.empty())
            return std::string();
        auto answers = Answers<std::string>::create();
        WCallbackInterface<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>> callback(
            [answers](WCallback<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>> answer) {
                WCallback<std::string> first;
                first.code = answer.code;
                // The start time is copied to a string inside the callback, so no slice pointer is
                // used after it returns. An empty list leaves the text empty, which the length
                // check below turns into an empty result.
                if (!answer.data.empty())
                    first.data = std::string(answer.data.front()->acStartTime, 19);
                answers->add(first);
            });
        WMediaRender render(id, type);
        if (!render.getRecordList(day, callback))
            return std::string();
        std::string start = answers->first().data;
        if (start.size() != 19)
            return std::string();
        // Five seconds in: the slice's own start is fine as well, but away from the edge.
        start[18] = static_cast<char>('0' + (start[18] - '0' + 5) % 10);
        return start;
    }
};

// A live object has no recordings: every list, calendar and deletion is
// refused before anything reaches the SDK.
using LiveRequest = std::function<bool(WMediaRender&)>;

// The first half of the parameter names the case, the second half is the request to try on a live
// object.
class LiveRefusalTest : public MediaRenderTest,
                        public ::testing::WithParamInterface<std::pair<const char*, LiveRequest>>
{
};

TEST_P(LiveRefusalTest, RefusedWithoutARequest)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    WMediaRender render(id, win::PlayStreamLive);
    // Both counts are taken before the call, because earlier tests have already left requests and
    // warnings behind. Only the difference says something about this call.
    const size_t before = simcloud_requests().size();
    const size_t warnings = occurrences(sdkLog(), "未设置播放类型");
    EXPECT_FALSE(GetParam().second(render));
    EXPECT_EQ(simcloud_requests().size(), before);
    // For the speed request only the refusal and the missing SDK request are checked, not this
    // warning.
    if (std::string(GetParam().first) != "Speed") {
        // The line may reach the file after the call has returned, so the log is read again for up
        // to two seconds. Exactly one new warning is expected.
        EXPECT_TRUE(waitUntil([&] { return occurrences(sdkLog(), "未设置播放类型") == warnings + 1; }, 2000));
    }
}

// The requests are lambdas, so yesterday() is worked out when a test runs and not while this table
// is set up. The callbacks are empty, as a refused request has nothing to answer.
const std::vector<std::pair<const char*, LiveRequest>> kLiveRequests = {
    {"EventCalendar",
     [](WMediaRender& r) { return r.getEventCalendar("1971-01-01", WCallbackInterface<std::vector<std::string>>()); }},
    {"EventList",
     [](WMediaRender& r) {
         return r.getEventList(yesterday(), WCallbackInterface<std::vector<win::DeviceEventInfo>>());
     }},
    {"RecordCalendar",
     [](WMediaRender& r) { return r.getRecordCalendar("1971-01-01", WCallbackInterface<std::vector<std::string>>()); }},
    {"RecordList",
     [](WMediaRender& r) {
         return r.getRecordList(yesterday(), WCallbackInterface<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>>());
     }},
    {"DeleteEvent", [](WMediaRender& r) { return r.deleteAlarmEvent(yesterday(), {}, WCallbackInterface<int>()); }},
    {"Speed", [](WMediaRender& r) { return r.startStreamPlayScale(2.0, 1); }},
};

INSTANTIATE_TEST_SUITE_P(Requests, LiveRefusalTest, ::testing::ValuesIn(kLiveRequests),
                         [](const ::testing::TestParamInfo<std::pair<const char*, LiveRequest>>& info) {
                             return std::string(info.param.first);
                         });

// The storage card lists from a time: a bare day is sent from its midnight, a
// full time as it is. The cloud takes the day unchanged.
struct SliceListCase
{
    // `function` is the SDK function whose recorded requests are searched, `asked` is what the
    // caller passes in, and `sent` is the text expected to arrive there.
    const char* name;
    win::PlayStreamType type;
    const char* function;
    std::string asked;
    std::string sent;
};

class SliceListTest : public MediaRenderTest, public ::testing::WithParamInterface<SliceListCase>
{
};

TEST_P(SliceListTest, SendsTheDayOrTimeAsTheSourceTakesIt)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    WMediaRender render(id, GetParam().type);
    auto answers = Answers<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>>::create();
    ASSERT_TRUE(render.getRecordList(GetParam().asked, answers->interface()));
    EXPECT_EQ(answers->first().code, 0);
    // The record also holds requests of earlier tests to the same function, so only the last one
    // is looked at.
    const std::vector<SimcloudRequest> requests = simcloud_requests(GetParam().function);
    ASSERT_FALSE(requests.empty());
    const SimcloudRequest& sent = requests.back();
    // Guards the indexing below: with fewer arguments the test ends here instead of reading past
    // the end.
    ASSERT_GE(sent.args.size(), 4u);
    EXPECT_EQ(sent.args[1], id);
    EXPECT_EQ(sent.args[2], "0");
    EXPECT_EQ(sent.args[3], GetParam().sent);
    // Only the card request carries a fifth argument, so the exact count is checked for that
    // source alone.
    if (GetParam().type == win::PlayStreamTfCard) {
        ASSERT_EQ(sent.args.size(), 5u);
        EXPECT_EQ(sent.args[4], "200");
    }
}

// The dates are fixed because only the text sent is checked. The answer must have code 0, but no
// slices are expected in it.
INSTANTIATE_TEST_SUITE_P(
    Texts, SliceListTest,
    ::testing::Values(SliceListCase {"CardDay", win::PlayStreamTfCard, "ZJ_GetPeerRecordSliceList", "2026-01-02",
                                     "2026-01-02 00:00:00"},
                      SliceListCase {"CardTime", win::PlayStreamTfCard, "ZJ_GetPeerRecordSliceList",
                                     "2026-01-02 08:30:00", "2026-01-02 08:30:00"},
                      SliceListCase {"CloudDay", win::PlayStreamCloud, "ZJ_GetCloudMediaSliceList", "2026-01-02",
                                     "2026-01-02"}),
    [](const ::testing::TestParamInfo<SliceListCase>& info) { return std::string(info.param.name); });

// Speed: the cloud always, storage cards from device SDK version 0x3060001.
class SpeedTest : public MediaRenderTest, public ::testing::WithParamInterface<std::tuple<win::PlayStreamType, bool>>
{
};

TEST_P(SpeedTest, AllowedByTheSourceAndTheDeviceVersion)
{
    const win::PlayStreamType type = std::get<0>(GetParam());
    const bool oldDevice = std::get<1>(GetParam());
    // The version condition turns round with the parameter: below 0x3060001 for an old device,
    // from that value on for a new one.
    const std::string id = pickMediaDevice([&](const std::string& device, const SimcloudMediaProfile& media) {
        const int version = WDeviceConfig::getInstance()->getDeviceSdkVersion(device);
        return media.cameraCount == 1 && (oldDevice ? version < 0x3060001 : version >= 0x3060001);
    });
    // The demo world need not hold a device of each age. A missing one skips the case instead of
    // failing it.
    if (id.empty())
        GTEST_SKIP() << "no such device in the demo world";
    // Playback needs a time inside a recording, so the day is scripted and its first slice looked
    // up before the stream starts.
    const std::string time = recordingTime(id, type);
    ASSERT_FALSE(time.empty());
    WMediaRender render(id, type);
    ASSERT_TRUE(render.startPlayRecordStream(time));
    // Of the four combinations only the card of an old device is refused; the cloud does not
    // depend on the device's version.
    const bool allowed = type == win::PlayStreamCloud || !oldDevice;
    EXPECT_EQ(render.startStreamPlayScale(2.0, 1), allowed);
    EXPECT_TRUE(render.stopStream());
    // No stream: nothing to set.
    EXPECT_FALSE(render.startStreamPlayScale(2.0, 1));
}

// Two sources times two device ages give four cases, with names such as CloudOldDevice and
// CardNewDevice.
INSTANTIATE_TEST_SUITE_P(Sources, SpeedTest,
                         ::testing::Combine(::testing::Values(win::PlayStreamTfCard, win::PlayStreamCloud),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<win::PlayStreamType, bool>>& info) {
                             return std::string(std::get<0>(info.param) == win::PlayStreamCloud ? "Cloud" : "Card")
                                    + (std::get<1>(info.param) ? "OldDevice" : "NewDevice");
                         });

TEST_F(MediaRenderTest, LiveStartTwiceKeepsOneStreamAndARecordingStartIsRefusedMeanwhile)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    WMediaRender render(id, win::PlayStreamLive);
    // Streams are counted from this base, so one that was already open does not disturb the
    // checks.
    const int before = simcloud_media_open_streams();
    // Without sound: the stream describes no audio.
    ASSERT_TRUE(render.startRealTimeStream(false, win::CodeStreamMain, 0));
    EXPECT_EQ(render.getAudioParam().uiEncType, 0u);
    EXPECT_EQ(render.getVideoParam().uiWidth, 1280u);
    ASSERT_TRUE(render.startRealTimeStream());
    // The second start succeeds but opens nothing new: one stream more than before, not two.
    EXPECT_EQ(simcloud_media_open_streams(), before + 1);
    // The type is changed first so that the recording start below meets a cloud object. What still
    // stands in its way is the running live stream.
    render.setPlayStreamType(win::PlayStreamCloud);
    EXPECT_FALSE(render.startPlayRecordStream("2026-01-02 08:30:00"));
    EXPECT_FALSE(render.setPlayStream(win::CodeStreamSub));
    EXPECT_TRUE(render.stopStream());
    EXPECT_EQ(simcloud_media_open_streams(), before);
    // Stopping without a stream also reports success, so callers may stop twice.
    EXPECT_TRUE(render.stopStream());
    // The same call failed while the stream was running. The stream can be chosen only when none
    // is open.
    EXPECT_TRUE(render.setPlayStream(win::CodeStreamSub));
}

TEST_F(MediaRenderTest, SwitchNeedsASecondStream)
{
    // A device with fewer than two streams may be missing from the demo world, so that check is
    // made only if one is found. The device with two streams is required.
    const std::string single = pickMediaDevice([](const std::string& device, const SimcloudMediaProfile& media) {
        return media.cameraCount == 1 && WDeviceConfig::getInstance()->getCameraStreamCount(device) < 2;
    });
    const std::string dual = pickMediaDevice([](const std::string& device, const SimcloudMediaProfile& media) {
        return media.cameraCount == 1 && WDeviceConfig::getInstance()->getCameraStreamCount(device) >= 2;
    });
    ASSERT_FALSE(dual.empty());
    if (!single.empty()) {
        WMediaRender render(single, win::PlayStreamLive);
        EXPECT_FALSE(render.switchStream(win::CodeStreamSub));
    }
    WMediaRender render(dual, win::PlayStreamLive);
    ASSERT_TRUE(render.startRealTimeStream(true, win::CodeStreamMain, 0));
    // The main stream is already playing, so switching to it is refused. The same call succeeds
    // below, once smooth mode has moved playback to the other stream.
    EXPECT_FALSE(render.switchStream(win::CodeStreamMain));
    ASSERT_TRUE(render.setSmoothMode());
    // The picture width shows which stream is playing: 640 after smooth mode, 1280 for the main
    // stream.
    EXPECT_EQ(render.getVideoParam().uiWidth, 640u);
    EXPECT_TRUE(render.switchStream(win::CodeStreamMain));
    EXPECT_EQ(render.getVideoParam().uiWidth, 1280u);
    EXPECT_TRUE(render.stopStream());
}

TEST_F(MediaRenderTest, CloudEventsAreDeletedAndCardEventsAreNot)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    const std::string day = recordedYesterday(id);
    ASSERT_FALSE(day.empty());
    WMediaRender card(id, win::PlayStreamTfCard);
    // Counted before the deletion, so that a warning left by an earlier test is not taken for this
    // one.
    const size_t warnings = occurrences(sdkLog(), "tf卡事件不支持删除");
    EXPECT_FALSE(card.deleteAlarmEvent(day, {}, WCallbackInterface<int>()));
    EXPECT_TRUE(waitUntil([&] { return occurrences(sdkLog(), "tf卡事件不支持删除") == warnings + 1; }, 2000));

    WMediaRender cloud(id, win::PlayStreamCloud);
    auto lists = Answers<std::vector<win::DeviceEventInfo>>::create();
    ASSERT_TRUE(cloud.getEventList(day, lists->interface()));
    const std::vector<win::DeviceEventInfo> events = lists->first().data;
    ASSERT_FALSE(events.empty());
    auto deleted = Answers<int>::create();
    ASSERT_TRUE(cloud.deleteAlarmEvent(day, {events.front()}, deleted->interface()));
    EXPECT_EQ(deleted->first().code, 0);
    // A new collector is needed here: first() on the old one would give the list from before the
    // deletion.
    auto again = Answers<std::vector<win::DeviceEventInfo>>::create();
    ASSERT_TRUE(cloud.getEventList(day, again->interface()));
    const std::vector<win::DeviceEventInfo> after = again->first().data;
    EXPECT_EQ(after.size(), events.size() - 1);
    // The size alone would also fit if another event had been removed. The ids show that it was
    // the chosen one.
    for (const win::DeviceEventInfo& event : after)
        EXPECT_NE(event.eventId, events.front().eventId);
}

TEST_F(MediaRenderTest, CalendarsListDaysOfRecordingsAndEvents)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    const std::string day = recordedYesterday(id);
    ASSERT_FALSE(day.empty());
    // One scripted day has to show up in the calendars of both sources, the card and the cloud.
    for (win::PlayStreamType type : {win::PlayStreamTfCard, win::PlayStreamCloud}) {
        WMediaRender render(id, type);
        auto records = Answers<std::vector<std::string>>::create();
        auto events = Answers<std::vector<std::string>>::create();
        ASSERT_TRUE(render.getRecordCalendar("1971-01-01", records->interface()));
        ASSERT_TRUE(render.getEventCalendar("1971-01-01", events->interface()));
        const std::vector<std::string> days = records->first().data;
        // The recording calendar must name the scripted day itself, while the event calendar only
        // has to hold some day.
        EXPECT_NE(std::find(days.begin(), days.end(), day), days.end());
        EXPECT_FALSE(events->first().data.empty());
    }
}

TEST_F(MediaRenderTest, LiveSnapshotAsksCameraZeroAtSubSize)
{
    const std::string id = plainDevice();
    ASSERT_FALSE(id.empty());
    // A cloud object is used on purpose: the live picture does not depend on the play type being
    // live.
    WMediaRender render(id, win::PlayStreamCloud);
    auto answers = std::make_shared<std::vector<unsigned char>>();
    auto got = Answers<int>::create();
    WCallbackInterface<WAliveJpgCallback> callback([answers, got](WCallback<WAliveJpgCallback> answer) {
        // The JPEG bytes are the SDK's: copy during the call.
        if (answer.data.data)
            answers->assign(answer.data.data, answer.data.data + answer.data.length);
        // The code is handed over only after the bytes have been copied. Once first() has
        // returned, `answers` is complete and can be read without a lock.
        WCallback<int> done;
        done.code = answer.code;
        got->add(done);
    });
    ASSERT_TRUE(render.getAliveStreamImage(callback));
    EXPECT_EQ(got->first().code, 0);
    ASSERT_GT(answers->size(), 2u);
    // A JPEG begins with the bytes FF D8. The size check above makes this access valid.
    EXPECT_EQ((*answers)[0], 0xFF);
    // Taken by value: the list is a temporary that ends with this statement, so a reference into
    // it would dangle.
    const SimcloudRequest sent = simcloud_requests("ZJ_GetLiveStreamImage").back();
    ASSERT_GE(sent.args.size(), 4u);
    EXPECT_EQ(sent.args[2], "0");
    EXPECT_EQ(sent.args[3], "2");
}

} // namespace
