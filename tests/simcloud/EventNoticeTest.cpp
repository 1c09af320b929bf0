// Face events with their recognised face, calls from the demo doorbell and
// the trickle of notices that a test starts and stops.
#include "WorldFixture.h"

#include <mutex>
#include <set>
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

// Each capture of a demo face notice has its own face file, named after the
// event, whoever the person: a picture asked for by face id is that
// capture's. The person is one of the demo's, or a stranger.
TEST_F(CallAndFaceNotices, EachDemoFaceCaptureHasItsOwnFaceFile)
{
    constexpr size_t kCaptures = 12;
    for (size_t i = 0; i < kCaptures; ++i)
        ASSERT_TRUE(simcloud_fire_event(kPlainCam, 100002));
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    const std::vector<Delivery> events = Recorder::instance().matching(kindIs("event"));
    ASSERT_EQ(events.size(), kCaptures);
    std::set<std::string> faceIds;
    for (const Delivery& event : events) {
        // "device|eventId|faceId/name"
        const size_t id = event.text.find('|') + 1;
        const size_t face = event.text.find('|', id);
        ASSERT_NE(face, std::string::npos) << event.text;
        const size_t slash = event.text.find('/', face);
        const std::string eventId = event.text.substr(id, face - id);
        const std::string faceId = event.text.substr(face + 1, slash - face - 1);
        const std::string person = event.text.substr(slash + 1);
        EXPECT_EQ(faceId, "face-" + eventId);
        EXPECT_TRUE(person == "Alice Chen" || person == "Bruno Diaz" || person == "Chioma Obi" || person.empty())
            << person;
        faceIds.insert(faceId);
    }
    EXPECT_EQ(faceIds.size(), kCaptures);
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

// Event type names come in the language the client set: in the device's
// event types and in each notice, also after a change of language while
// signed in.
struct NamesCase
{
    const char* name;
    enum_ZJ_DEVICE_LANGURAGE language;
    const char* motion;
    const char* doorbell;
};

class EventNames : public CallAndFaceNotices, public ::testing::WithParamInterface<NamesCase>
{
protected:
    // Signed in in English (whatever a test before left set).
    void SetUp() override
    {
        ASSERT_EQ(ZJ_SetLocalLanguage(EN_ZJ_DEVICE_LANGURAGE_EN), 0);
        CallAndFaceNotices::SetUp();
    }
    void TearDown() override
    {
        ZJ_SetLocalLanguage(EN_ZJ_DEVICE_LANGURAGE_EN);
        CallAndFaceNotices::TearDown();
    }

    // The name the device's event types give `type`.
    static std::string listedName(const char* deviceId, int type)
    {
        stru_COS_LIST* list = ZJ_GetAlgorithmEvents(deviceId);
        stru_COS_LIST_ITERATOR it {};
        for (auto* n = static_cast<stru_ZJ_EVENT_TYPE_NODE*>(Cos_ListLoopHead(list, &it)); n != nullptr;
             n = static_cast<stru_ZJ_EVENT_TYPE_NODE*>(Cos_ListLoopNext(list, &it))) {
            if (n->iEventType == type && n->pcName != nullptr)
                return n->pcName;
        }
        return "<none>";
    }
};

TEST_P(EventNames, FollowTheLanguage)
{
    static std::mutex mutex;
    static std::vector<std::string> texts;
    {
        std::lock_guard<std::mutex> lock(mutex);
        texts.clear();
    }
    ZJ_SetEventCbFuncs(nullptr, nullptr, nullptr, [](unsigned char*, stru_ZJ_EVENT_NODE* node) {
        std::lock_guard<std::mutex> lock(mutex);
        texts.push_back(node->acText);
        return 0;
    });
    // In English first (the language outlives a test in one process, and
    // the next test expects English again): the records already built give way.
    ASSERT_EQ(ZJ_SetLocalLanguage(EN_ZJ_DEVICE_LANGURAGE_EN), 0);
    struct English
    {
        ~English() { ZJ_SetLocalLanguage(EN_ZJ_DEVICE_LANGURAGE_EN); }
    } english;
    EXPECT_EQ(listedName(kPlainCam, 100000), "Motion detection");
    ASSERT_EQ(ZJ_SetLocalLanguage(GetParam().language), 0);
    EXPECT_EQ(listedName(kPlainCam, 100000), GetParam().motion);
    EXPECT_EQ(listedName(kDoorbell, 100100), GetParam().doorbell);

    ASSERT_TRUE(simcloud_fire_event(kPlainCam, 100000));
    ASSERT_TRUE(simcloud_fire_event(kDoorbell, 100100));
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(texts, (std::vector<std::string> {GetParam().motion, GetParam().doorbell}));
}

INSTANTIATE_TEST_SUITE_P(
    CallAndFaceNotices, EventNames,
    ::testing::Values(NamesCase {"English", EN_ZJ_DEVICE_LANGURAGE_EN, "Motion detection", "Doorbell call"},
                      NamesCase {"Simplified", EN_ZJ_DEVICE_LANGURAGE_ZH_CN, "移动侦测", "门铃呼叫"},
                      NamesCase {"Traditional", EN_ZJ_DEVICE_LANGURAGE_ZH_TW, "移動偵測", "門鈴呼叫"}),
    [](const ::testing::TestParamInfo<NamesCase>& info) { return std::string(info.param.name); });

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
