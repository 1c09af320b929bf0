// The player over every video encoding simcloud streams (H.264, HEVC and
// JPEG pictures passed on as they are), over streams whose picture size
// changes, and over a two-camera recording read on the all-cameras channel.
// Under the sanitizer build these run the player's decoder choice, its
// bounded copies and its reset at a new size.

#include "PlayerSupport.h"
#include "ScriptedDays.h"
#include "SdkSession.h"
#include "WDeviceConfig.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <chrono>
#include <ctime>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kJpeg = 1;
constexpr int kH264 = 2;
constexpr int kHevc = 4;

const char* encodingName(int encoding)
{
    return encoding == kJpeg ? "Jpeg" : encoding == kHevc ? "Hevc" : "H264";
}

struct Shown
{
    uint32_t width = 0; // the picture's own size: decoded, or read from the JPEG
    uint32_t height = 0;
    uint32_t describedWidth = 0;
    uint32_t describedHeight = 0;
    unsigned int encoding = 0;
    unsigned int frameInfo = 0;
    const unsigned char* y = nullptr;
    long long timeMs = 0;
    long long stripMs = -1;
};

// Reads a passed-on JPEG picture: its size and the time strip of its luma.
bool readJpeg(const unsigned char* data, int length, Shown& shown)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool read = false;
    if (context && packet && frame && avcodec_open2(context, codec, nullptr) == 0) {
        packet->data = const_cast<unsigned char*>(data);
        packet->size = length;
        if (avcodec_send_packet(context, packet) == 0 && avcodec_receive_frame(context, frame) == 0) {
            shown.width = static_cast<uint32_t>(frame->width);
            shown.height = static_cast<uint32_t>(frame->height);
            shown.stripMs = simcloud_media_read_strip(frame->data[0], frame->width, frame->height, frame->linesize[0]);
            read = true;
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return read;
}

// Keeps what each picture showed besides what RecordingPlayer keeps.
class CodecPlayer : public RecordingPlayer
{
public:
    using RecordingPlayer::RecordingPlayer;

    // Stops before this part is gone, so the worker threads never call into
    // a half-destroyed player.
    ~CodecPlayer() override { stopPlay(); }

    void videoData(const win::VideoPlayFrame& frame) override
    {
        Shown shown;
        shown.describedWidth = frame.videoDescribe.uiWidth;
        shown.describedHeight = frame.videoDescribe.uiHeight;
        shown.encoding = frame.videoDescribe.uiEncType;
        shown.frameInfo = frame.frameInfo;
        shown.y = frame.picture ? frame.picture->Y : nullptr;
        shown.timeMs = frame.time * 1000 + frame.milliseconds;
        if (shown.encoding == kJpeg) {
            if (frame.data && frame.dataLength > 0)
                readJpeg(frame.data, frame.dataLength, shown);
        } else if (frame.picture) {
            const win::VideoPicture& picture = *frame.picture;
            shown.width = picture.width;
            shown.height = picture.height;
            shown.stripMs = simcloud_media_read_strip(picture.Y, static_cast<int>(picture.width),
                                                      static_cast<int>(picture.height),
                                                      static_cast<int>(picture.width));
        }
        {
            std::lock_guard<std::mutex> lock(m_shownMutex);
            m_shown.push_back(shown);
        }
        RecordingPlayer::videoData(frame);
    }

    std::vector<Shown> shown()
    {
        std::lock_guard<std::mutex> lock(m_shownMutex);
        return m_shown;
    }

private:
    std::mutex m_shownMutex;
    std::vector<Shown> m_shown;
};

// The moment a picture stands for, as its strip shows it, in the frame's own
// count: ms since local midnight for live streams (the player's day start
// stays 0), ms since the epoch for recordings.
long long stripInFrameTime(long long stripMs, bool live)
{
    return live ? stripMs - simcloud_media_local_midnight_ms(stripMs) : stripMs;
}

class PlayerCodecTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SdkSession::instance().loginDemo()); }
    void TearDown() override { simcloud_media_reset(); }

    static std::string deviceWith(int encoding, int cameras = 1)
    {
        return pickMediaDevice([&](const std::string& id, const SimcloudMediaProfile& media) {
            return media.cameraCount == cameras && simcloud_media_video_encoding(id) == encoding;
        });
    }
};

struct LiveCase
{
    int encoding;
    win::CodeStreamType stream;
};

class LiveCodecTest : public PlayerCodecTest, public ::testing::WithParamInterface<LiveCase>
{
};

// Each encoding reaches the receiver at the described size: decoded ones as
// whole I420 pictures, JPEG ones as the whole coded picture.
TEST_P(LiveCodecTest, PicturesArriveWholeAtTheDescribedSize)
{
    const LiveCase param = GetParam();
    const std::string id = deviceWith(param.encoding);
    ASSERT_FALSE(id.empty()) << "no demo device in " << encodingName(param.encoding);
    const uint32_t width = param.stream == win::CodeStreamMain ? 1280 : 640;
    const uint32_t height = param.stream == win::CodeStreamMain ? 720 : 360;

    CodecPlayer player(id, win::PlayStreamLive, false);
    player.setPlayInfo(true, param.stream, 0);
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(player.waitPictures(12, 15000));
    ASSERT_TRUE(player.stopPlay());

    const std::vector<Shown> shown = player.shown();
    ASSERT_GE(shown.size(), 12u);
    std::set<const unsigned char*> planes;
    for (const Shown& picture : shown) {
        EXPECT_EQ(picture.encoding, static_cast<unsigned int>(param.encoding));
        EXPECT_EQ(picture.width, width);
        EXPECT_EQ(picture.height, height);
        EXPECT_EQ(picture.describedWidth, width);
        EXPECT_EQ(picture.describedHeight, height);
        ASSERT_GE(picture.stripMs, 0) << "the picture is not whole";
        EXPECT_EQ(stripInFrameTime(picture.stripMs, true), picture.timeMs);
        planes.insert(picture.y);
    }
    // A few sets of planes, reused for the whole stream (none for
    // pass-through).
    if (param.encoding == kJpeg) {
        EXPECT_EQ(planes, std::set<const unsigned char*> {nullptr});
    } else {
        EXPECT_EQ(planes.count(nullptr), 0u);
        EXPECT_LE(planes.size(), static_cast<size_t>(WPlayer::kPlaneSets));
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, LiveCodecTest,
                         ::testing::Values(LiveCase {kH264, win::CodeStreamSub}, LiveCase {kH264, win::CodeStreamMain},
                                           LiveCase {kHevc, win::CodeStreamSub}, LiveCase {kHevc, win::CodeStreamMain},
                                           LiveCase {kJpeg, win::CodeStreamSub}, LiveCase {kJpeg, win::CodeStreamMain}),
                         [](const ::testing::TestParamInfo<LiveCase>& info) {
                             return std::string(encodingName(info.param.encoding))
                                    + (info.param.stream == win::CodeStreamMain ? "Main" : "Sub");
                         });

class ResizeTest : public PlayerCodecTest, public ::testing::WithParamInterface<int>
{
};

// simcloud's sizes: 640x360, then 640x480 (a new height at the same width),
// then 480x270. Each size lasts two seconds; a decoder begins at a key
// frame, one a second.
TEST_P(ResizeTest, EveryPictureIsWholeAtItsOwnSizeInPlanesOfThatSize)
{
    const std::string id = deviceWith(GetParam());
    ASSERT_FALSE(id.empty());
    simcloud_media_set_resize_period(id, 2000);
    const std::set<std::pair<uint32_t, uint32_t>> sizes = {{640, 360}, {640, 480}, {480, 270}};

    CodecPlayer player(id, win::PlayStreamLive, false);
    player.setPlayInfo(true, win::CodeStreamSub, 0);
    ASSERT_TRUE(player.startPlay());
    // Two rounds of all three sizes.
    const bool seenAll = player.waitFor(
        [&] {
            const std::vector<Shown> shown = player.shown();
            int changes = 0;
            for (size_t i = 1; i < shown.size(); ++i)
                changes += shown[i].width != shown[i - 1].width || shown[i].height != shown[i - 1].height;
            return changes >= 4;
        },
        25000);
    ASSERT_TRUE(player.stopPlay());
    ASSERT_TRUE(seenAll);

    const std::vector<Shown> shown = player.shown();
    std::set<std::pair<uint32_t, uint32_t>> seen;
    std::set<const unsigned char*> runPlanes;
    for (size_t i = 0; i < shown.size(); ++i) {
        const Shown& picture = shown[i];
        seen.insert({picture.width, picture.height});
        EXPECT_EQ(sizes.count({picture.width, picture.height}), 1u) << picture.width << "x" << picture.height;
        EXPECT_EQ(picture.describedWidth, picture.width);
        EXPECT_EQ(picture.describedHeight, picture.height);
        ASSERT_GE(picture.stripMs, 0) << "picture " << i << " is not whole";
        EXPECT_EQ(stripInFrameTime(picture.stripMs, true), picture.timeMs);
        if (GetParam() == kJpeg)
            continue;
        // The pictures of one size come in the few sets of planes made for
        // it; a new size comes in new ones.
        if (i > 0 && (picture.width != shown[i - 1].width || picture.height != shown[i - 1].height))
            runPlanes.clear();
        runPlanes.insert(picture.y);
        EXPECT_LE(runPlanes.size(), static_cast<size_t>(WPlayer::kPlaneSets)) << "picture " << i;
    }
    EXPECT_EQ(seen, sizes);
}

INSTANTIATE_TEST_SUITE_P(Encodings, ResizeTest, ::testing::Values(kH264, kHevc, kJpeg),
                         [](const ::testing::TestParamInfo<int>& info) { return encodingName(info.param); });

struct TwinCase
{
    win::PlayStreamType source;
    int camera;
};

class TwoCameraRecordingTest : public PlayerCodecTest, public ::testing::WithParamInterface<TwinCase>
{
};

// A recording of a two-camera device is opened on channel 65535, and every
// camera's frames are fetched in turn: the stored camera's reach the
// receiver, the other's are read and let go, so neither piles up.
TEST_P(TwoCameraRecordingTest, PlaysTheStoredCameraAtTheStreamRate)
{
    const TwinCase param = GetParam();
    const std::string id = deviceWith(kH264, 2);
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(WDeviceConfig::getInstance()->getCameraCount(id), 2);
    SimcloudMediaProfile media;
    ASSERT_TRUE(simcloud_device_media(id, &media));

    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    ASSERT_TRUE(scripted::scriptPlainDay(id, day));
    long start = 0;
    for (const SimcloudRecordSpan& span : simcloud_media_record_spans(id, param.source == win::PlayStreamCloud, day)) {
        if (span.endMs - span.startMs >= 15000) {
            start = static_cast<long>(span.startMs / 1000) + 2;
            break;
        }
    }
    ASSERT_GT(start, 0);

    simcloud_reset(); // the request log starts here
    CodecPlayer player(id, param.source, false);
    player.setPlayInfo(true, win::CodeStreamMain, param.camera);
    ASSERT_TRUE(player.startPlay(start));
    ASSERT_TRUE(player.waitPictures(5));
    const size_t from = player.pictureCount();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_TRUE(player.stopPlay());

    const std::vector<SimcloudRequest> opened = simcloud_requests(
        param.source == win::PlayStreamCloud ? "ZJ_CreatCloudStream" : "ZJ_CreatRecordStream");
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_GE(opened[0].args.size(), 2u);
    EXPECT_EQ(opened[0].args[1], "65535");
    // The cameras are counted when the stream opens, not at every fetch.
    EXPECT_LE(simcloud_requests("ZJ_GetCameraCnt").size(), 2u);

    const std::vector<Shown> shown = player.shown();
    for (const Shown& picture : shown) {
        EXPECT_EQ(picture.frameInfo >> 8, static_cast<unsigned int>(param.camera));
        EXPECT_EQ(picture.width, 1280u);
        EXPECT_EQ(picture.height, 720u);
        ASSERT_GE(picture.stripMs, 0);
        EXPECT_EQ(stripInFrameTime(picture.stripMs, false), picture.timeMs);
    }
    // The pictures' own times say how many the camera recorded meanwhile:
    // nearly all of them arrive, the other camera's reads hold none up.
    ASSERT_GT(shown.size(), from + 2);
    const long long span = shown.back().timeMs - shown[from].timeMs;
    const double recorded = static_cast<double>(span) * media.frameRate / 1000.0 + 1.0;
    EXPECT_GE(static_cast<double>(shown.size() - from), 0.8 * recorded) << shown.size() - from << " of " << recorded;
}

INSTANTIATE_TEST_SUITE_P(Sources, TwoCameraRecordingTest,
                         ::testing::Values(TwinCase {win::PlayStreamTfCard, 0}, TwinCase {win::PlayStreamTfCard, 1},
                                           TwinCase {win::PlayStreamCloud, 1}),
                         [](const ::testing::TestParamInfo<TwinCase>& info) {
                             return std::string(info.param.source == win::PlayStreamCloud ? "Cloud" : "Card") + "Camera"
                                    + std::to_string(info.param.camera);
                         });

} // namespace
