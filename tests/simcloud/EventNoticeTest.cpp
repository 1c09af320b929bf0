// Face events with their recognised face, calls from the demo doorbell and
// the trickle of notices that a test starts and stops.
#include "WorldFixture.h"

#include <thread>

namespace {

using namespace simcloud_test;

constexpr const char* kDoorbell = "WDP0000007"; // Side Gate

// Records each event notice as "event": a = type, text = "device|eventId"
// followed by "|faceId/name" for each recognition entry.
void installEventRecorder()
{
    ZJ_SetEventCbFuncs(nullptr, nullptr, nullptr, [](unsigned char* dev, stru_ZJ_EVENT_NODE* node) {
        std::string text = str(dev) + "|" + node->acEventId;
        stru_COS_LIST_ITERATOR it;
        for (auto* recon = static_cast<stru_ZJ_EVENT_RECON_NODE*>(Cos_ListLoopHead(&node->stReconList, &it)); recon;
             recon = static_cast<stru_ZJ_EVENT_RECON_NODE*>(Cos_ListLoopNext(&node->stReconList, &it))) {
            text += std::string("|") + recon->acFaceId + "/" + recon->acName;
        }
        Recorder::instance().add({"event", 0, node->iEventType, 0, text});
        return 0;
    });
}

// Waits up to kBoundMs until at least n event notices have come.
bool waitForEvents(size_t n)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
    while (Recorder::instance().matching(kindIs("event")).size() < n) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class CallAndFaceNotices : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        installEventRecorder();
        loginOwner();
    }
    void TearDown() override
    {
        simcloud_stop_event_trickle();
        WorldFixture::TearDown();
    }

    // The recognition part of the only event notice so far.
    std::string onlyFaces()
    {
        EXPECT_TRUE(simcloud_wait_idle(kBoundMs));
        const std::vector<Delivery> events = Recorder::instance().matching(kindIs("event"));
        EXPECT_EQ(events.size(), 1u);
        if (events.empty())
            return "<none>";
        EXPECT_EQ(events[0].a, 100002);
        const std::string& text = events[0].text;
        const size_t faces = text.find('|', text.find('|') + 1);
        return faces == std::string::npos ? std::string() : text.substr(faces);
    }
};

struct FaceCase
{
    const char* name;
    const char* faceId;
    const char* person;
    const char* faces; // as the recorder writes them
};

class FaceEvents : public CallAndFaceNotices, public ::testing::WithParamInterface<FaceCase>
{
};

TEST_P(FaceEvents, CarryTheFaceAsTheirOneRecognitionEntry)
{
    ASSERT_TRUE(simcloud_fire_face_event(kPlainCam, GetParam().faceId, GetParam().person));
    EXPECT_EQ(onlyFaces(), GetParam().faces);
}

INSTANTIATE_TEST_SUITE_P(CallAndFaceNotices, FaceEvents,
                         ::testing::Values(FaceCase {"Known", "face-7", "Dana Holt", "|face-7/Dana Holt"},
                                           FaceCase {"Stranger", "face-8", "", "|face-8/"},
                                           FaceCase {"NoEntry", "", "Nobody", ""}),
                         [](const ::testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

TEST_F(CallAndFaceNotices, FaceEventsOnlyForDevicesTheAccountSees)
{
    EXPECT_FALSE(simcloud_fire_face_event(kUnsharedCam, "face-1", "A"));
    EXPECT_FALSE(simcloud_fire_face_event("NO-SUCH", "face-1", "A"));
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_TRUE(Recorder::instance().matching(kindIs("event")).empty());
}

TEST_F(CallAndFaceNotices, DemoFaceEventsNameADemoFace)
{
    ASSERT_TRUE(simcloud_fire_event(kPlainCam, 100002));
    const std::string faces = onlyFaces();
    EXPECT_EQ(faces.rfind("|face-", 0), 0u) << faces;
    ASSERT_TRUE(simcloud_fire_event(kPlainCam, 100000));
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    const std::vector<Delivery> events = Recorder::instance().matching(kindIs("event"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].text.find("|face-"), std::string::npos);
}

// The doorbell rings with each kind of call, and is told whether the call is
// taken; the answers are logged in order.
TEST_F(CallAndFaceNotices, DoorbellCallsAndTheirAnswers)
{
    for (int type : {100100, 103401, 103700})
        ASSERT_TRUE(simcloud_fire_event(kDoorbell, type));
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    const std::vector<Delivery> calls = Recorder::instance().matching(kindIs("event"));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].a, 103700);
    EXPECT_EQ(calls[0].text.substr(0, 11), std::string(kDoorbell) + "|");

    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetAcceptDevCallStatus(id, kDoorbell, 1); }), 0);
    EXPECT_EQ(answerOf([](unsigned id) { return ZJ_SetAcceptDevCallStatus(id, kDoorbell, 0); }), 0);
    EXPECT_EQ(simcloud_call_answers(kDoorbell), (std::vector<int> {1, 0}));
    EXPECT_TRUE(simcloud_call_answers(kPlainCam).empty());
}

TEST_F(CallAndFaceNotices, TrickleRunsUntilStopped)
{
    simcloud_start_event_trickle(kPlainCam, 100001, 20);
    ASSERT_TRUE(waitForEvents(3));
    EXPECT_FALSE(simcloud_wait_idle(50));
    simcloud_stop_event_trickle();
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    const size_t stopped = Recorder::instance().matching(kindIs("event")).size();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Recorder::instance().matching(kindIs("event")).size(), stopped);
    for (const Delivery& d : Recorder::instance().matching(kindIs("event"))) {
        EXPECT_EQ(d.a, 100001);
        EXPECT_EQ(d.text.substr(0, 11), std::string(kPlainCam) + "|");
    }
}

TEST_F(CallAndFaceNotices, ANewTrickleReplacesTheRunningOne)
{
    simcloud_start_event_trickle(kPlainCam, 100000, 20);
    simcloud_start_event_trickle(kDoorbell, 100100, 20);
    ASSERT_TRUE(waitForEvents(4));
    simcloud_stop_event_trickle();
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    for (const Delivery& d : Recorder::instance().matching(kindIs("event")))
        EXPECT_EQ(d.a, 100100);
}

} // namespace
