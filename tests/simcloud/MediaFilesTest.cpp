/*
 * Checks the media files and codecs that simcloud offers through the ZJ and itrd calls: recordings
 * of live streams, snapshots, talk audio, G.711 coding and the FFmpeg decoders. The file tests
 * work in a temporary folder of their own and read what was written back through probe(), so
 * libavformat and libavcodec judge the files independently of the code that made them. Answers and
 * pushed play statuses arrive through the shared Sink, so installCallbacks() has to run before a
 * request is made. A recording advances as its frames are pulled, so tests pull between starting
 * and stopping it. The G.711 and decoder tests call the coders directly and need neither folder
 * nor callbacks.
 */
#include "MediaTestSupport.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace mediatest;
using namespace std::chrono_literals;

// Gives each test a fresh folder and reset media state. The recording and snapshot suites derive
// from it to add their parameters.
class MediaFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        simcloud_media_reset();
        installCallbacks();
        // mkdtemp writes the chosen name over the X's in place, so this has to be a writable array
        // and not a pointer to a literal.
        char folder[] = "/tmp/simcloud-files-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        // Set only once the folder exists. If mkdtemp fails, the test body is skipped but TearDown
        // still runs, with an empty name that makes its rm remove nothing.
        folder_ = folder;
    }
    void TearDown() override
    {
        const std::string command = "rm -rf '" + folder_ + "'";
        (void)std::system(command.c_str());
    }
    // A live stream of `device` recording into `path`, once it has served
    // its first frames; 0 where any of that failed.
    static uint64_t recordingStream(const char* device, const std::string& path)
    {
        const uint64_t handle = ZJ_CreatLiveStream(device, 1, 0, 1);
        // The order matters: recording starts before the first pull, so the frames served here
        // already belong to the file.
        if (handle == 0 || ZJ_RecordLiveStream(handle, path.c_str()) != 0 || pull(handle, 0, 500ms).empty()) {
            return 0;
        }
        return handle;
    }
    std::string folder_;
};

// What probe() found out about a file. The defaults stand for a file that could not be opened;
// `opened` also requires that libavformat could read its stream information.
struct FileFacts
{
    bool opened = false;
    AVCodecID codec = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;
    int decoded = 0;
};

// Opens a file with libavformat and decodes its first video stream.
FileFacts probe(const std::string& path)
{
    FileFacts facts;
    AVFormatContext* format = nullptr;
    // On failure avformat_open_input frees the context itself, so there is nothing to close on
    // this path.
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
        return facts;
    }
    facts.opened = avformat_find_stream_info(format, nullptr) >= 0;
    // Negative when the file has no video stream; the facts then keep their defaults apart from
    // `opened`.
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (facts.opened && index >= 0) {
        AVCodecParameters* parameters = format->streams[index]->codecpar;
        facts.codec = parameters->codec_id;
        facts.width = parameters->width;
        facts.height = parameters->height;
        const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
        AVCodecContext* context = avcodec_alloc_context3(codec);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        // The parameters must be copied in before the decoder opens: an MP4 keeps the H.264
        // parameter sets in its header and not in the packets, and they reach the decoder this
        // way.
        if (avcodec_parameters_to_context(context, parameters) >= 0 && avcodec_open2(context, codec, nullptr) >= 0) {
            while (av_read_frame(format, packet) >= 0) {
                if (packet->stream_index == index && avcodec_send_packet(context, packet) >= 0) {
                    // One packet may give no frame or several, so the decoder is emptied after
                    // each one.
                    while (avcodec_receive_frame(context, frame) >= 0) {
                        ++facts.decoded;
                    }
                }
                av_packet_unref(packet);
            }
            // A null packet marks the end of the stream and makes the decoder hand out frames it
            // still holds back. Without this the count could fall short of what the file contains.
            avcodec_send_packet(context, nullptr);
            while (avcodec_receive_frame(context, frame) >= 0) {
                ++facts.decoded;
            }
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
    }
    avformat_close_input(&format);
    return facts;
}

TEST_F(MediaFilesTest, LocalRecordingIsAnMp4OfTheStream)
{
    const uint64_t handle = ZJ_CreatLiveStream("files-record", 1, 0, 1);
    ASSERT_NE(handle, 0u);
    const std::string path = folder_ + "/clip.mp4";
    ASSERT_EQ(ZJ_RecordLiveStream(handle, path.c_str()), 0);
    EXPECT_NE(ZJ_RecordLiveStream(handle, path.c_str()), 0); // already recording
    // Pulling is what carries the stream forward; these frames are also the measure for the
    // decoded count below.
    const std::vector<Frame> frames = pull(handle, 0, 1500ms);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().type, ZJ_FRAME_TYPE_KEY);
    // Not there under its name before the recording ends.
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    ASSERT_EQ(ZJ_StopRecordLiveStream(handle), 0);
    // The first stop ended the recording, so a second has nothing to stop and is refused, while
    // the stream itself is still open.
    EXPECT_NE(ZJ_StopRecordLiveStream(handle), 0);
    ASSERT_EQ(ZJ_StopStream(handle), 0);

    const FileFacts facts = probe(path);
    ASSERT_TRUE(facts.opened);
    EXPECT_EQ(facts.codec, AV_CODEC_ID_H264);
    EXPECT_EQ(facts.width, 640);
    EXPECT_EQ(facts.height, 360);
    // The file may hold one frame fewer than were pulled: with 20 pulled, 19 decoded are enough.
    EXPECT_GE(facts.decoded, static_cast<int>(frames.size()) - 1);
    // The recording grows under the name with ".part" added; once it is complete that name must be
    // gone.
    EXPECT_NE(access((path + ".part").c_str(), F_OK), 0);
}

// A file already where a recording is asked to go is the user's: it stays
// as it was, and the recording takes the next free name beside it.
TEST_F(MediaFilesTest, ARecordingNeverReplacesAFileAtItsPath)
{
    const uint64_t handle = ZJ_CreatLiveStream("files-record-beside", 1, 0, 1);
    ASSERT_NE(handle, 0u);
    const std::string path = folder_ + "/clip.mp4";
    // Taking the first alternative name as well forces the search past one step: clip.mp4 and
    // clip_1.mp4 are occupied, so the recording has to land in clip_2.mp4.
    for (const std::string& mine : {path, folder_ + "/clip_1.mp4"}) {
        FILE* file = std::fopen(mine.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("mine", file);
        std::fclose(file);
    }
    ASSERT_EQ(ZJ_RecordLiveStream(handle, path.c_str()), 0);
    ASSERT_FALSE(pull(handle, 0, 500ms).empty());
    ASSERT_EQ(ZJ_StopRecordLiveStream(handle), 0);
    ASSERT_EQ(ZJ_StopStream(handle), 0);
    for (const std::string& mine : {path, folder_ + "/clip_1.mp4"}) {
        struct stat info
        {
        };
        ASSERT_EQ(stat(mine.c_str(), &info), 0);
        // "mine" is four bytes long, so any recording written over or into the file would show in
        // its size.
        EXPECT_EQ(info.st_size, 4);
    }
    EXPECT_TRUE(probe(folder_ + "/clip_2.mp4").opened);
    EXPECT_NE(access((path + ".part").c_str(), F_OK), 0);
}

TEST_F(MediaFilesTest, StoppingTheStreamCompletesTheRecording)
{
    const std::string path = folder_ + "/stopped.mp4";
    const uint64_t handle = recordingStream("files-record-stop", path);
    ASSERT_NE(handle, 0u);
    // The recording is deliberately not stopped first: stopping the stream alone has to finish the
    // file and move it to its final name, or probe() would not open it.
    ASSERT_EQ(ZJ_StopStream(handle), 0);
    EXPECT_TRUE(probe(path).opened);
}

TEST_F(MediaFilesTest, RecordingIntoAMissingFolderFails)
{
    const uint64_t handle = ZJ_CreatLiveStream("files-record-bad", 1, 0, 1);
    ASSERT_NE(handle, 0u);
    // A path that cannot be created is refused at the start, not reported later by the stop.
    EXPECT_NE(ZJ_RecordLiveStream(handle, (folder_ + "/missing/clip.mp4").c_str()), 0);
    EXPECT_NE(ZJ_RecordLiveStream(handle, nullptr), 0);
    ASSERT_EQ(ZJ_StopStream(handle), 0);
}

// A recording whose file cannot be written ends without a file: the stream
// pushes the failure as it happens, the stop says so too, and neither the file
// nor its part is left to look like one.
struct BrokenRecordingCase
{
    const char* name;
    // The part file's name leads to a full device from the start; else the
    // folder is removed while the recording runs.
    bool fullDisk;
};

// Runs the same failure sequence for both ways of breaking a recording.
class MediaBrokenRecordingTest : public MediaFilesTest, public ::testing::WithParamInterface<BrokenRecordingCase>
{
};

TEST_P(MediaBrokenRecordingTest, TheStopReportsTheFailureAndNoFileIsLeft)
{
    const uint64_t handle = ZJ_CreatLiveStream("files-record-broken", 1, 0, 1);
    ASSERT_NE(handle, 0u);
    // A folder below the test's own, so that it can be removed and made again without touching
    // folder_.
    const std::string folder = folder_ + "/recordings";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/clip.mp4";
    if (GetParam().fullDisk) {
        // Every write to the part file meets a full device.
        ASSERT_EQ(symlink("/dev/full", (path + ".part").c_str()), 0);
    }
    // Starting succeeds in both cases: /dev/full opens normally and refuses only the writes, and
    // the other folder is still there.
    ASSERT_EQ(ZJ_RecordLiveStream(handle, path.c_str()), 0);
    ASSERT_FALSE(pull(handle, 0, 1500ms).empty());
    if (!GetParam().fullDisk) {
        const std::string command = "rm -rf '" + folder + "'";
        // On Linux a file removed while open still takes writes, so unlike the full device this
        // case brings no write error by itself.
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    Sink::PlayStatus status {};
    bool told = false;
    // Polls for at most 5 s. Each turn pulls for 100 ms, since frames have to keep flowing for the
    // recording to meet its failure, then looks for the status without waiting.
    for (const auto bound = std::chrono::steady_clock::now() + 5s; !told && std::chrono::steady_clock::now() < bound;) {
        pull(handle, 0, 100ms);
        told = Sink::instance().waitStatus(static_cast<unsigned int>(handle), status, 0);
    }
    ASSERT_TRUE(told);
    EXPECT_EQ(status.type, EN_ZJ_VOD_TYPE_LIVE);
    EXPECT_EQ(status.status, ZJ_PLAY_STATUS_LOCAL_RECORD_FAILED);
    // The first stop reports the write failure and clears it; the second finds no recording and
    // gives the state error instead.
    EXPECT_EQ(ZJ_StopRecordLiveStream(handle), ZJ_MEDIA_ERR_WRITE);
    EXPECT_EQ(ZJ_StopRecordLiveStream(handle), ZJ_MEDIA_ERR_STATE);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    struct stat part
    {
    };
    // lstat looks at the name itself. In the full-disk case the part is a symbolic link, and a
    // call that follows links would report on its target.
    EXPECT_NE(lstat((path + ".part").c_str(), &part), 0);
    // The stream plays on, and records again once the folder takes files.
    if (!GetParam().fullDisk) {
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    }
    // This also shows that the link to the full device was really removed: had it stayed, the new
    // recording would fail the same way.
    ASSERT_EQ(ZJ_RecordLiveStream(handle, path.c_str()), 0);
    ASSERT_FALSE(pull(handle, 0, 500ms).empty());
    EXPECT_EQ(ZJ_StopRecordLiveStream(handle), 0);
    EXPECT_TRUE(probe(path).opened);
    ASSERT_EQ(ZJ_StopStream(handle), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, MediaBrokenRecordingTest,
                         ::testing::Values(BrokenRecordingCase {"FullDisk", true},
                                           BrokenRecordingCase {"FolderRemoved", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stream that serves no frame for a while writes nothing, and so fails
// nothing: the recording goes on and is kept.
TEST_F(MediaFilesTest, AStalledStreamFailsNoRecording)
{
    const std::string path = folder_ + "/stalled.mp4";
    const uint64_t handle = recordingStream("files-record-stalled", path);
    ASSERT_NE(handle, 0u);
    simcloud_media_set_data_stopped("files-record-stalled", true);
    // What was due before the stream learns of the stop still comes.
    pull(handle, 0, 400ms);
    // Proves the stall is real before the status is checked; otherwise the missing failure would
    // say nothing.
    EXPECT_TRUE(pull(handle, 0, 1500ms).empty());
    Sink::PlayStatus status {};
    // Asked without waiting: a failure pushed during the stall would already be in the sink.
    EXPECT_FALSE(Sink::instance().waitStatus(static_cast<unsigned int>(handle), status, 0));
    simcloud_media_set_data_stopped("files-record-stalled", false);
    // Frames have to return before the stop, so the finished file spans the gap.
    ASSERT_FALSE(pull(handle, 0, 1500ms).empty());
    EXPECT_EQ(ZJ_StopRecordLiveStream(handle), 0);
    EXPECT_TRUE(probe(path).opened);
    ASSERT_EQ(ZJ_StopStream(handle), 0);
}

// A picture type and the size its snapshot must have.
struct SnapshotCase
{
    const char* name;
    enum_ZJ_PICTURE_TYPE type;
    int width;
    int height;
};

class MediaSnapshotTest : public MediaFilesTest, public ::testing::WithParamInterface<SnapshotCase>
{
};

TEST_P(MediaSnapshotTest, SnapshotIsAJpegOfThePicture)
{
    const unsigned int id = static_cast<unsigned int>(ZJ_GetOneReqId());
    // Zero means only that the request was taken; the picture or its error comes later through the
    // sink under this id.
    ASSERT_EQ(ZJ_GetLiveStreamImage(id, "files-snapshot", 0, GetParam().type), 0);
    Answer answer;
    ASSERT_TRUE(Sink::instance().wait(id, answer));
    ASSERT_EQ(answer.code, 0);
    ASSERT_GT(answer.bytes.size(), 100u);
    // FF D8 is the marker that starts every JPEG.
    EXPECT_EQ(answer.bytes[0], 0xFF);
    EXPECT_EQ(answer.bytes[1], 0xD8);
    const std::string path = folder_ + "/shot.jpg";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(answer.bytes.data(), 1, answer.bytes.size(), file);
    std::fclose(file);
    // libavformat presents a JPEG as a video stream of one MJPEG frame, so the probe for
    // recordings serves here too, and exactly one frame must decode.
    const FileFacts facts = probe(path);
    ASSERT_TRUE(facts.opened);
    EXPECT_EQ(facts.codec, AV_CODEC_ID_MJPEG);
    EXPECT_EQ(facts.width, GetParam().width);
    EXPECT_EQ(facts.height, GetParam().height);
    EXPECT_EQ(facts.decoded, 1);
}

INSTANTIATE_TEST_SUITE_P(Types, MediaSnapshotTest,
                         ::testing::Values(SnapshotCase {"sub", EN_ZJ_PICTURE_TYPE_SUB, 640, 360},
                                           SnapshotCase {"main", EN_ZJ_PICTURE_TYPE_MAIN, 1280, 720}),
                         [](const ::testing::TestParamInfo<SnapshotCase>& info) { return info.param.name; });

TEST_F(MediaFilesTest, SnapshotOfAnOfflineDeviceFails)
{
    simcloud_media_set_device_state("files-offline", SimcloudMediaState::Offline);
    const unsigned int id = static_cast<unsigned int>(ZJ_GetOneReqId());
    // The request is still accepted for an offline device; the failure arrives as the answer's
    // code, with no bytes.
    ASSERT_EQ(ZJ_GetLiveStreamImage(id, "files-offline", 0, EN_ZJ_PICTURE_TYPE_SUB), 0);
    Answer answer;
    ASSERT_TRUE(Sink::instance().wait(id, answer));
    EXPECT_NE(answer.code, 0);
    EXPECT_TRUE(answer.bytes.empty());
    // Clears the offline state so that it does not outlast the test.
    simcloud_media_reset();
}

TEST_F(MediaFilesTest, TalkAudioReachesTheDevice)
{
    stru_ZJ_AUDIO_PARAM param {ZJ_AUDIO_ENC_G711A, 8000, 1, 16};
    // This call reports success as nonzero and refusal as 0, the reverse of the stream calls
    // above.
    EXPECT_NE(ZJ_SetAudioParameter(&param), 0);
    EXPECT_EQ(ZJ_SetAudioParameter(nullptr), 0);
    stru_ZJ_AUDIO_PARAM bad {7, 8000, 1, 16};
    EXPECT_EQ(ZJ_SetAudioParameter(&bad), 0);
    // The two refused calls must leave the accepted format in place.
    EXPECT_EQ(simcloud_media_talk_format(), (std::vector<unsigned int> {2, 8000, 1, 16}));

    std::vector<unsigned char> chunk(1024, 0x55);
    EXPECT_EQ(ZJ_WriteAudioFrame(chunk.data(), static_cast<int>(chunk.size()), 0), 0); // no channel yet
    const uint64_t talk = ZJ_PushAudioStream("files-talk");
    ASSERT_NE(talk, 0u);
    // The result is the number of bytes taken, and 0 where nothing was accepted.
    EXPECT_EQ(ZJ_WriteAudioFrame(chunk.data(), static_cast<int>(chunk.size()), 0), 1024);
    // A different fill value and length make the order visible: the first byte heard must come
    // from the first chunk and the last from the second.
    chunk.assign(512, 0xD5);
    EXPECT_EQ(ZJ_WriteAudioFrame(chunk.data(), static_cast<int>(chunk.size()), 0), 512);
    EXPECT_EQ(ZJ_WriteAudioFrame(nullptr, 10, 0), 0);
    EXPECT_EQ(ZJ_StopPushAudioStream(talk), 0);
    EXPECT_EQ(ZJ_WriteAudioFrame(chunk.data(), static_cast<int>(chunk.size()), 0), 0);
    const std::vector<unsigned char> heard = simcloud_media_talk_audio("files-talk");
    // 1024 + 512 bytes. The writes made before the channel opened and after it closed would show
    // here as extra length.
    ASSERT_EQ(heard.size(), 1536u);
    EXPECT_EQ(heard.front(), 0x55);
    EXPECT_EQ(heard.back(), 0xD5);
}

// ITU-T G.711 of a tone: each coder's decoded result stays within half a
// quantisation step of the input (the step doubles each segment).
struct G711Case
{
    const char* name;
    int (*encode)(const void*, int, void*);
    int (*decode)(const void*, int, void*);
    double bits; // magnitude bits of the coder's linear range
};

class MediaG711Test : public ::testing::TestWithParam<G711Case>
{
};

TEST_P(MediaG711Test, ToneRoundTripsWithinTheCodecError)
{
    std::vector<int16_t> pcm(800);
    for (size_t i = 0; i < pcm.size(); ++i) {
        // 800 samples at 8000 Hz are 0.1 s, or 44 whole periods of 440 Hz, with a peak of 20000
        // out of 32767.
        pcm[i] = static_cast<int16_t>(std::lround(20000.0 * std::sin(2 * M_PI * 440.0 * i / 8000.0)));
    }
    std::vector<unsigned char> codes(pcm.size());
    // Lengths are in bytes and each 16-bit sample becomes one code: 1600 bytes in, 800 out.
    // Decoding goes the other way.
    ASSERT_EQ(GetParam().encode(pcm.data(), static_cast<int>(pcm.size() * 2), codes.data()),
              static_cast<int>(pcm.size()));
    std::vector<int16_t> back(pcm.size());
    ASSERT_EQ(GetParam().decode(codes.data(), static_cast<int>(codes.size()), back.data()),
              static_cast<int>(pcm.size() * 2));
    double signal = 0;
    double noise = 0;
    for (size_t i = 0; i < pcm.size(); ++i) {
        const double error = std::abs(back[i] - pcm[i]);
        // Segment step: 1/16 of the segment's range, at least the finest step.
        const double magnitude = std::abs(static_cast<double>(pcm[i]));
        // The smallest step on the 16-bit scale: 2^(16-13+1) = 16 for A-law and 2^(16-14+1) = 8
        // for u-law.
        const double finest = std::pow(2.0, 16 - GetParam().bits + 1);
        // A sample of 20000 lies in the segment from 16384, so its step is 16384 / 16 = 1024. One
        // of 100 gives 64 / 16 = 4, and the finest step applies instead. The inner max keeps log2
        // away from zero.
        const double step = std::max(finest, std::pow(2.0, std::floor(std::log2(std::max(magnitude, 1.0)))) / 16.0);
        EXPECT_LE(error, step) << "sample " << i << " " << pcm[i] << " -> " << back[i];
        // Sums the power of the tone and of the error; the 30 dB asked for below means a thousand
        // times more signal than noise.
        signal += static_cast<double>(pcm[i]) * pcm[i];
        noise += (back[i] - pcm[i]) * static_cast<double>(back[i] - pcm[i]);
    }
    // Companding keeps about 38 dB of signal to noise on a loud tone.
    EXPECT_GT(10 * std::log10(signal / noise), 30.0);
}

TEST_P(MediaG711Test, RejectsNullAndEmptyInput)
{
    unsigned char out[8];
    const int16_t pcm[2] = {0, 0};
    EXPECT_EQ(GetParam().encode(nullptr, 4, out), 0);
    // One byte is less than a whole sample, so nothing is encoded.
    EXPECT_EQ(GetParam().encode(pcm, 1, out), 0);
    EXPECT_EQ(GetParam().decode(out, 0, out), 0);
    EXPECT_EQ(GetParam().decode(out, 2, nullptr), 0);
}

INSTANTIATE_TEST_SUITE_P(Laws, MediaG711Test,
                         ::testing::Values(G711Case {"alaw", itrd_G711_EncAlaw, itrd_G711_DecAlaw, 13},
                                           G711Case {"ulaw", itrd_G711_EncUlaw, itrd_G711_DecUlaw, 14}),
                         [](const ::testing::TestParamInfo<G711Case>& info) { return info.param.name; });

TEST(MediaG711Values, SilenceAndExtremesFollowTheRecommendation)
{
    const int16_t samples[3] = {0, 32767, -32768};
    unsigned char codes[3];
    ASSERT_EQ(itrd_G711_EncAlaw(samples, 6, codes), 3);
    // A-law inverts the even bits: zero is 0x80 ^ 0x55 = 0xD5, the largest positive sample 0xFF ^
    // 0x55 = 0xAA and the most negative 0x7F ^ 0x55 = 0x2A.
    EXPECT_EQ(codes[0], 0xD5);
    EXPECT_EQ(codes[1], 0xAA);
    EXPECT_EQ(codes[2], 0x2A);
    ASSERT_EQ(itrd_G711_EncUlaw(samples, 6, codes), 3);
    // u-law inverts all the bits, so silence is 0xFF and the most negative sample 0x00.
    EXPECT_EQ(codes[0], 0xFF);
    EXPECT_EQ(codes[1], 0x80);
    EXPECT_EQ(codes[2], 0x00);
}

TEST(MediaCodecs, DecoderKindsAndAudioDecoders)
{
    void* h264 = itrd_Ffmpeg_Video_DecoderAlloc(1);
    void* hevc = itrd_Ffmpeg_Video_DecoderAlloc(3);
    EXPECT_NE(h264, nullptr);
    EXPECT_NE(hevc, nullptr);
    EXPECT_EQ(itrd_Ffmpeg_Video_DecoderAlloc(2), nullptr);
    unsigned char* planes[3];
    int strides[3];
    // Starting from -1 shows that the decode call itself sets both sizes to 0 when it has no
    // picture.
    int width = -1;
    int height = -1;
    // A start code and the header byte of an H.264 key picture, but no parameter sets before it,
    // so no picture can come of it.
    const unsigned char garbage[16] = {0, 0, 0, 1, 0x65, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_LE(itrd_Ffmpeg_Video_DecodeFrame(h264, garbage, sizeof(garbage), planes, strides, &width, &height, nullptr),
              0);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_LT(itrd_Ffmpeg_Video_DecodeFrame(nullptr, garbage, 16, planes, strides, &width, &height, nullptr), 0);
    itrd_Ffmpeg_Video_DecoderFree(h264);
    itrd_Ffmpeg_Video_DecoderFree(hevc);
    itrd_Ffmpeg_Video_DecoderFree(nullptr);

    void* alaw = itrd_Ffmpeg_Audio_DecoderAlloc(2);
    ASSERT_NE(alaw, nullptr);
    const unsigned char codes[4] = {0xD5, 0xD5, 0x55, 0xAA};
    int16_t pcm[4];
    // Four codes become four 16-bit samples, and the result counts bytes: 8. With room for 4 bytes
    // only two samples fit.
    EXPECT_EQ(itrd_Ffmpeg_Audio_DecodeFrame(alaw, codes, 4, pcm, sizeof(pcm)), 8);
    EXPECT_EQ(itrd_Ffmpeg_Audio_DecodeFrame(alaw, codes, 4, pcm, 4), 4); // what fits
    EXPECT_LT(itrd_Ffmpeg_Audio_DecodeFrame(nullptr, codes, 4, pcm, 8), 0);
    itrd_Ffmpeg_Audio_DecoderFree(alaw);
    EXPECT_EQ(itrd_Ffmpeg_Audio_DecoderAlloc(9), nullptr);
}

// The second decoder kind reads H.265 / HEVC: a few pictures made with
// libx265 decode to I420 of their size.
TEST(MediaCodecs, KindThreeDecodesHevc)
{
    const AVCodec* codec = avcodec_find_encoder_by_name("libx265");
    // libx265 is an optional part of FFmpeg, so its absence skips the test and does not fail it.
    if (codec == nullptr) {
        GTEST_SKIP() << "no HEVC encoder here";
    }
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    ASSERT_NE(encoder, nullptr);
    encoder->width = 320;
    encoder->height = 240;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = AVRational {1, 15};
    // Encoder options take effect only when set before avcodec_open2.
    av_opt_set(encoder->priv_data, "preset", "ultrafast", 0);
    // Makes the encoder give out packets without looking ahead. It is never flushed below, so with
    // only four pictures a delaying encoder might yield none.
    av_opt_set(encoder->priv_data, "tune", "zerolatency", 0);
    av_opt_set(encoder->priv_data, "x265-params", "log-level=none", 0);
    ASSERT_GE(avcodec_open2(encoder, codec, nullptr), 0);
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = 320;
    frame->height = 240;
    ASSERT_GE(av_frame_get_buffer(frame, 32), 0);
    AVPacket* packet = av_packet_alloc();
    void* decoder = itrd_Ffmpeg_Video_DecoderAlloc(3);
    ASSERT_NE(decoder, nullptr);
    int pictures = 0;
    for (int i = 0; i < 4; ++i) {
        // The encoder may still hold a reference to the last picture; this gives the frame a
        // buffer of its own where needed before it is overwritten.
        ASSERT_GE(av_frame_make_writable(frame), 0);
        for (int plane = 0; plane < 3; ++plane) {
            // In 4:2:0 the two colour planes have half the rows of the brightness plane.
            const int rows = plane == 0 ? 240 : 120;
            memset(frame->data[plane], 60 + 20 * i, static_cast<size_t>(frame->linesize[plane]) * rows);
        }
        frame->pts = i;
        ASSERT_GE(avcodec_send_frame(encoder, frame), 0);
        while (avcodec_receive_packet(encoder, packet) >= 0) {
            unsigned char* planes[3];
            int strides[3];
            // Reset for each packet, because a decode can succeed without a picture and the width
            // left at 0 is what tells so.
            int width = 0;
            int height = 0;
            EXPECT_EQ(itrd_Ffmpeg_Video_DecodeFrame(decoder, packet->data, packet->size, planes, strides, &width,
                                                    &height, nullptr),
                      0);
            if (width != 0) {
                ++pictures;
                EXPECT_EQ(width, 320);
                EXPECT_EQ(height, 240);
                // Rows may be padded, so the stride can exceed the width and has to be used when
                // stepping through a plane.
                EXPECT_GE(strides[0], 320);
            }
            av_packet_unref(packet);
        }
    }
    // One picture is enough: the decoder may hold some back, and it is not flushed here.
    EXPECT_GE(pictures, 1);
    itrd_Ffmpeg_Video_DecoderFree(decoder);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
}

} // namespace
