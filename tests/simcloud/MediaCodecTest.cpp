// Streams in each video encoding of the world file, streams that change their
// picture size, and busy pictures at their coded rates.
#include "MediaTestSupport.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <utility>

namespace {

using namespace mediatest;
using namespace std::chrono_literals;

// An online demo device whose streams come in `encoding`.
std::string deviceWith(int encoding)
{
    for (const std::string& id : simcloud_device_ids()) {
        const int status = simcloud_device_state(id).status;
        if ((status == 1 || status == 5) && simcloud_media_video_encoding(id) == encoding) {
            return id;
        }
    }
    return std::string();
}

// A JPEG picture's size and time strip, by libavcodec.
bool readJpeg(const std::vector<unsigned char>& data, Picture& picture)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    AVCodecContext* context = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool read = false;
    if (context != nullptr && packet != nullptr && frame != nullptr && avcodec_open2(context, codec, nullptr) == 0) {
        packet->data = const_cast<unsigned char*>(data.data());
        packet->size = static_cast<int>(data.size());
        if (avcodec_send_packet(context, packet) == 0 && avcodec_receive_frame(context, frame) == 0) {
            picture.width = frame->width;
            picture.height = frame->height;
            picture.strip = simcloud_media_read_strip(frame->data[0], frame->width, frame->height, frame->linesize[0]);
            read = true;
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return read;
}

class MediaCodecTest : public LiveStreamFixture
{
protected:
    // Decodes a frame of `encoding` (JPEG by libavcodec, the others by the
    // itrd_* decoder).
    static bool decode(int encoding, Decoder& decoder, const Frame& frame, Picture& picture)
    {
        return encoding == ZJ_VIDEO_ENC_JPEG
                   ? readJpeg(frame.data, picture)
                   : decoder.decode(frame.data.data(), static_cast<int>(frame.data.size()), picture);
    }
};

class EncodingTest : public MediaCodecTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(EncodingTest, FramesDecodeAtTheDescribedSizeWithKeyFramesAsTheEncodingHasThem)
{
    const int encoding = GetParam();
    const std::string id = deviceWith(encoding);
    ASSERT_FALSE(id.empty());
    const uint64_t handle = live(id, 1);
    ASSERT_NE(handle, 0u);
    stru_ZJ_VIDEO_DESCRIBE describe {};
    ASSERT_EQ(ZJ_GetVideoDescribe(handle, 0, &describe), 0);
    EXPECT_EQ(describe.uiEncType, static_cast<unsigned int>(encoding));
    EXPECT_EQ(describe.uiWidth, 640u);
    EXPECT_EQ(describe.uiHeight, 360u);

    // Two seconds of frames. A loaded machine codes slower than the frame
    // rate: then it takes longer, and live jumps ahead with a key frame.
    const unsigned int gop = describe.uiFrameRate;
    std::vector<Frame> frames(1);
    ASSERT_TRUE(firstFrame(handle, 0, frames[0], kBoundMs));
    const std::vector<Frame> more = pull(handle, 0, std::chrono::milliseconds(kBoundMs), gop * 2 - 1);
    frames.insert(frames.end(), more.begin(), more.end());
    ASSERT_GE(frames.size(), gop * 3 / 2);
    Decoder decoder(encoding == ZJ_VIDEO_ENC_H265 ? 3 : 1);
    int pictures = 0;
    int keys = 0;
    unsigned int sinceKey = 0;
    unsigned int longestRun = 0;
    for (const Frame& frame : frames) {
        keys += frame.type == ZJ_FRAME_TYPE_KEY ? 1 : 0;
        sinceKey = frame.type == ZJ_FRAME_TYPE_KEY ? 1 : sinceKey + 1;
        longestRun = std::max(longestRun, sinceKey);
        Picture picture;
        if (decode(encoding, decoder, frame, picture)) {
            ++pictures;
            EXPECT_EQ(picture.width, 640);
            EXPECT_EQ(picture.height, 360);
            EXPECT_EQ(picture.strip - simcloud_media_local_midnight_ms(picture.strip), frame.timestamp);
        }
    }
    EXPECT_EQ(pictures, static_cast<int>(frames.size()));
    if (encoding == ZJ_VIDEO_ENC_JPEG) {
        EXPECT_EQ(keys, static_cast<int>(frames.size())); // every picture stands alone
    } else {
        EXPECT_EQ(frames.front().type, ZJ_FRAME_TYPE_KEY);
        EXPECT_LE(longestRun, gop); // a key frame at least once a second
        EXPECT_GE(keys, 2);
        EXPECT_LT(static_cast<size_t>(keys) * 4, frames.size()); // mostly frames that refer back
    }
}

// What simcloud spends making a stream is its own, not the fetcher's: an
// HEVC coder codes on a thread of its own while the fetch waits for it, and
// that time is counted too.
TEST_F(MediaCodecTest, ProductionTimeHoldsWhatTheCodersOwnThreadsSpend)
{
    const std::string id = deviceWith(ZJ_VIDEO_ENC_H265);
    ASSERT_FALSE(id.empty());
    const uint64_t handle = live(id, 1);
    ASSERT_NE(handle, 0u);
    Frame first;
    ASSERT_TRUE(firstFrame(handle, 0, first, kBoundMs));
    const auto processNs = [] {
        timespec t {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
    };
    const long long productionStart = simcloud_media_production_cpu_ns();
    const long long processStart = processNs();
    ASSERT_GE(pull(handle, 0, std::chrono::milliseconds(kBoundMs), 25).size(), 25u);
    const double production = static_cast<double>(simcloud_media_production_cpu_ns() - productionStart);
    const double process = static_cast<double>(processNs() - processStart);
    // Fetching and copying the frames is all the rest.
    EXPECT_GT(production, 0.6 * process) << production / 1e6 << " ms of " << process / 1e6 << " ms";
}

INSTANTIATE_TEST_SUITE_P(Encodings, EncodingTest,
                         ::testing::Values(ZJ_VIDEO_ENC_H264, ZJ_VIDEO_ENC_H265, ZJ_VIDEO_ENC_JPEG),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == ZJ_VIDEO_ENC_JPEG   ? "Jpeg"
                                    : info.param == ZJ_VIDEO_ENC_H265 ? "Hevc"
                                                                      : "H264";
                         });

TEST_F(MediaCodecTest, UnknownDeviceStreamsH264)
{
    EXPECT_EQ(simcloud_media_video_encoding("no-such-device"), ZJ_VIDEO_ENC_H264);
}

TEST_F(MediaCodecTest, ResizingStreamStartsEachSizeWithAKeyFrameAndDescribesIt)
{
    simcloud_media_set_resize_period("resizing", 600);
    const uint64_t handle = live("resizing", 1);
    ASSERT_NE(handle, 0u);
    Decoder decoder;
    std::set<std::pair<int, int>> sizes;
    Picture last;
    int changes = 0;
    const auto end = std::chrono::steady_clock::now() + 4s;
    while (std::chrono::steady_clock::now() < end) {
        Frame frame;
        if (!firstFrame(handle, 0, frame)) {
            break;
        }
        Picture picture;
        ASSERT_TRUE(decoder.decode(frame.data.data(), static_cast<int>(frame.data.size()), picture));
        EXPECT_EQ(picture.strip - simcloud_media_local_midnight_ms(picture.strip), frame.timestamp);
        if (last.width != 0 && (picture.width != last.width || picture.height != last.height)) {
            ++changes;
            EXPECT_EQ(frame.type, ZJ_FRAME_TYPE_KEY) << picture.width << "x" << picture.height;
        }
        // The description follows the picture made last.
        stru_ZJ_VIDEO_DESCRIBE describe {};
        ASSERT_EQ(ZJ_GetVideoDescribe(handle, 0, &describe), 0);
        EXPECT_EQ(describe.uiWidth, static_cast<unsigned int>(picture.width));
        EXPECT_EQ(describe.uiHeight, static_cast<unsigned int>(picture.height));
        sizes.insert({picture.width, picture.height});
        last = picture;
    }
    EXPECT_GE(changes, 3);
    EXPECT_EQ(sizes, (std::set<std::pair<int, int>> {{640, 360}, {640, 480}, {480, 270}}));
}

// Looped live pictures: each device's usual pictures, coded once into a loop
// of two seconds that its live streams repeat with live timestamps; streams
// made after the mode ends are coded live again.
TEST_F(MediaCodecTest, LoopedLiveStreamsRepeatTheirDevicesLoopWithLiveTimestamps)
{
    const std::string id = deviceWith(ZJ_VIDEO_ENC_H264);
    ASSERT_FALSE(id.empty());
    simcloud_media_set_looped_live_pictures(true);
    const uint64_t handle = live(id, 1);
    ASSERT_NE(handle, 0u);
    stru_ZJ_VIDEO_DESCRIBE describe {};
    ASSERT_EQ(ZJ_GetVideoDescribe(handle, 0, &describe), 0);
    const unsigned int loopFrames = describe.uiFrameRate * 2;

    std::vector<Frame> frames(1);
    ASSERT_TRUE(firstFrame(handle, 0, frames[0], kBoundMs));
    const std::vector<Frame> more = pull(handle, 0, 3500ms);
    frames.insert(frames.end(), more.begin(), more.end());
    ASSERT_GT(frames.size(), loopFrames + describe.uiFrameRate / 2);
    EXPECT_EQ(frames.front().type, ZJ_FRAME_TYPE_KEY);
    Decoder decoder;
    std::set<long long> strips;
    for (size_t i = 0; i < frames.size(); ++i) {
        Picture picture;
        ASSERT_TRUE(decoder.decode(frames[i].data.data(), static_cast<int>(frames[i].data.size()), picture));
        EXPECT_EQ(picture.width, 640);
        EXPECT_GE(picture.strip, 0);
        strips.insert(picture.strip);
        if (i > 0) {
            EXPECT_GT(frames[i].timestamp, frames[i - 1].timestamp); // live time stamps run on
        }
    }
    EXPECT_LE(strips.size(), loopFrames); // the pictures come round again

    // Another stream of the device serves the same loop; the next key frame
    // of the first stream decodes in a fresh decoder as well.
    const uint64_t second = live(id, 1);
    Frame frame;
    ASSERT_TRUE(firstFrame(second, 0, frame, kBoundMs));
    EXPECT_EQ(frame.type, ZJ_FRAME_TYPE_KEY);
    Decoder fresh;
    Picture picture;
    ASSERT_TRUE(fresh.decode(frame.data.data(), static_cast<int>(frame.data.size()), picture));
    EXPECT_EQ(strips.count(picture.strip), 1u);

    // After a reset, live streams show their own moments again.
    simcloud_media_reset();
    const uint64_t coded = live(id, 1);
    ASSERT_TRUE(firstFrame(coded, 0, frame, kBoundMs));
    Decoder again;
    ASSERT_TRUE(again.decode(frame.data.data(), static_cast<int>(frame.data.size()), picture));
    EXPECT_EQ(picture.strip - simcloud_media_local_midnight_ms(picture.strip), frame.timestamp);
}

struct BusyCase
{
    int codeStream;
    int width;
    int height;
    double kbps;
};

class BusyPictureTest : public MediaCodecTest, public ::testing::WithParamInterface<BusyCase>
{
};

// Busy pictures cost their coded rate, whatever the stream's size; the clock
// strip stays readable.
TEST_P(BusyPictureTest, CodedNearTheRateAtTheSize)
{
    const BusyCase param = GetParam();
    simcloud_media_set_busy_pictures(true);
    const uint64_t handle = live("busy", param.codeStream);
    ASSERT_NE(handle, 0u);
    stru_ZJ_VIDEO_DESCRIBE describe {};
    ASSERT_EQ(ZJ_GetVideoDescribe(handle, 0, &describe), 0);
    EXPECT_EQ(describe.uiWidth, static_cast<unsigned int>(param.width));
    EXPECT_EQ(describe.uiHeight, static_cast<unsigned int>(param.height));

    // The first fetch codes the loop of busy pictures.
    std::vector<Frame> frames(1);
    ASSERT_TRUE(firstFrame(handle, 0, frames[0], 60000));
    const std::vector<Frame> more = pull(handle, 0, 3s);
    frames.insert(frames.end(), more.begin(), more.end());
    ASSERT_GE(frames.size(), 20u);
    double bytes = 0;
    Decoder decoder;
    Picture picture;
    for (const Frame& frame : frames) {
        bytes += static_cast<double>(frame.data.size());
        decoder.decode(frame.data.data(), static_cast<int>(frame.data.size()), picture);
    }
    EXPECT_EQ(picture.width, param.width);
    EXPECT_GE(picture.strip, 0);
    // The mean frame at the frame rate (a slow fetcher may skip frames).
    const double kbps = bytes / static_cast<double>(frames.size()) * describe.uiFrameRate * 8 / 1000;
    EXPECT_GT(kbps, param.kbps * 0.6);
    EXPECT_LT(kbps, param.kbps * 1.5);

    // Streams made after the mode ends are flat again: far fewer bits.
    simcloud_media_set_busy_pictures(false);
    const uint64_t flat = live("busy", param.codeStream);
    double flatBytes = 0;
    for (const Frame& frame : pull(flat, 0, 2s)) {
        flatBytes += static_cast<double>(frame.data.size());
    }
    EXPECT_LT(flatBytes * 8 / 1000 / 2, param.kbps * 0.5);
}

INSTANTIATE_TEST_SUITE_P(Streams, BusyPictureTest,
                         ::testing::Values(BusyCase {1, 640, 360, 500}, BusyCase {0, 1920, 1080, 2000}),
                         [](const ::testing::TestParamInfo<BusyCase>& info) {
                             return info.param.codeStream == 0 ? "Main" : "Sub";
                         });

} // namespace
