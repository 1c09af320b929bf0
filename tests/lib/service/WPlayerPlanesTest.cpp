// A picture is never written while someone holds it: a reader that stands in
// for the views keeps the pictures it is handed for a while, on its own
// thread, and checks that their planes and their time did not change before
// it lets go of them.
#include "PlayerSupport.h"
#include "SdkSession.h"
#include "WPlayerPrivate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// One picture the reader holds, with what it showed when it came.
struct Held
{
    win::VideoPictureRef picture;
    std::vector<unsigned char> copy; // Y, U and V as they were
    long long timeMs = 0;
    std::chrono::steady_clock::time_point since;
};

size_t planeBytes(const win::VideoPicture& picture)
{
    const size_t luma = size_t {picture.width} * picture.height;
    return luma + luma / 2;
}

std::vector<unsigned char> copyOf(const win::VideoPicture& picture)
{
    const size_t luma = size_t {picture.width} * picture.height;
    std::vector<unsigned char> copy(planeBytes(picture));
    std::memcpy(copy.data(), picture.Y, luma);
    std::memcpy(copy.data() + luma, picture.U, luma / 4);
    std::memcpy(copy.data() + luma + luma / 4, picture.V, luma / 4);
    return copy;
}

bool unchanged(const Held& held)
{
    return copyOf(*held.picture) == held.copy;
}

// The moment a live picture shows, in its frame's count (ms since local
// midnight); -1 when the strip cannot be read.
long long stripTime(const win::VideoPicture& picture)
{
    const long long strip = simcloud_media_read_strip(
        picture.Y, static_cast<int>(picture.width), static_cast<int>(picture.height), static_cast<int>(picture.width));
    return strip < 0 ? -1 : strip - simcloud_media_local_midnight_ms(strip);
}

// The player hands each picture over like the program's model does: the
// newest waits for the reader, an older one that waited is let go.
class HandingPlayer : public WPlayer
{
public:
    HandingPlayer(const std::string& deviceId, int keep, int holdMs)
        : WPlayer(deviceId, win::PlayStreamLive), m_keep(keep), m_holdMs(holdMs), m_reader([this] { read(); })
    {
    }
    ~HandingPlayer() override
    {
        stopPlay();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_arrived.notify_all();
        m_reader.join();
    }

    void videoData(const win::VideoPlayFrame& frame) override
    {
        if (!frame.picture)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting = frame.picture;
        m_arrived.notify_all();
    }
    void audioData(const win::AudioPlayFrame&) override {}

    struct Tally
    {
        int checked = 0;   // pictures held and checked on release
        int changed = 0;   // of them, planes written while held
        int wrongTime = 0; // of them, a time that is not the one the planes show
        int sizes = 0;     // picture sizes seen
    };
    Tally tally()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_tally;
    }

private:
    void read()
    {
        std::deque<Held> held;
        std::set<std::pair<uint32_t, uint32_t>> sizes;
        for (;;) {
            win::VideoPictureRef next;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_arrived.wait_for(lock, std::chrono::milliseconds(2), [this] { return m_done || m_waiting; });
                if (m_done)
                    break;
                next.swap(m_waiting);
            }
            const auto now = std::chrono::steady_clock::now();
            if (next) {
                const std::pair<uint32_t, uint32_t> size {next->width, next->height};
                if (sizes.insert(size).second) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_tally.sizes = static_cast<int>(sizes.size());
                }
                Held hold;
                hold.timeMs = next->time * 1000 + next->milliseconds;
                hold.copy = copyOf(*next);
                hold.since = now;
                hold.picture = std::move(next);
                held.push_back(std::move(hold));
            }
            while (!held.empty()
                   && (static_cast<int>(held.size()) > m_keep
                       || now - held.front().since >= std::chrono::milliseconds(m_holdMs))) {
                const Held& oldest = held.front();
                const bool same = unchanged(oldest);
                const long long shown = stripTime(*oldest.picture);
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    ++m_tally.checked;
                    m_tally.changed += !same;
                    m_tally.wrongTime += shown != oldest.timeMs;
                }
                held.pop_front();
            }
        }
    }

    const int m_keep;
    const int m_holdMs;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    win::VideoPictureRef m_waiting;
    bool m_done = false;
    Tally m_tally;
    std::thread m_reader;
};

struct Reading
{
    const char* name;
    int keep;     // pictures the reader holds at most
    int holdMs;   // how long it holds each
    int resizeMs; // the stream's size changes this often; 0 never
    bool drops;   // the reader holds more than a pool has: pictures must be dropped
};

class PlanePoolTest : public ::testing::TestWithParam<Reading>
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SdkSession::instance().loginDemo()); }
    void TearDown() override
    {
        if (!m_id.empty())
            simcloud_media_set_resize_period(m_id, 0);
    }
    std::string m_id;
};

TEST_P(PlanePoolTest, HeldPlanesStayUnchangedAndKeepTheirTime)
{
    const Reading reading = GetParam();
    m_id = pickMediaDevice([](const std::string&, const SimcloudMediaProfile& media) {
        return media.cameraCount == 1 && media.frameRate == 25;
    });
    ASSERT_FALSE(m_id.empty());
    simcloud_media_set_resize_period(m_id, reading.resizeMs);

    HandingPlayer player(m_id, reading.keep, reading.holdMs);
    player.setPlayInfo(true, win::CodeStreamSub, 0);
    ASSERT_TRUE(player.startPlay());
    // Across a change of size, where there is one.
    const int sizes = reading.resizeMs > 0 ? 2 : 1;
    const bool enough = waitUntil(
        [&] {
            const HandingPlayer::Tally tally = player.tally();
            return tally.checked >= 30 && tally.sizes >= sizes;
        },
        30000);
    ASSERT_TRUE(player.stopPlay());
    const HandingPlayer::Tally tally = player.tally();
    ASSERT_TRUE(enough) << tally.checked << " pictures checked, " << tally.sizes << " sizes";
    EXPECT_EQ(tally.changed, 0) << "of " << tally.checked;
    EXPECT_EQ(tally.wrongTime, 0) << "of " << tally.checked;
    // A reader that keeps up may still see a drop now and then (a slow
    // machine); one that holds more than the pool must see them.
    if (reading.drops)
        EXPECT_GT(player.droppedPictures(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Readers, PlanePoolTest,
                         ::testing::Values(Reading {"ViewAndPending", 1, 60, 0, false},
                                           Reading {"WhileTheSizeChanges", 1, 60, 2000, false},
                                           Reading {"HoldsMoreThanThePool", 4, 400, 0, true}),
                         [](const ::testing::TestParamInfo<Reading>& info) { return info.param.name; });

} // namespace
