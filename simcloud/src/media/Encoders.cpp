#include "Encoders.h"

#include <dirent.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

// libx265 keeps a few blocks of every encoder it opened (copies of parameter
// texts) after the encoder is closed; they are the library's, not ours. A
// program built with the leak checker that plays HEVC devices would see them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libx265.so\n";
}

namespace simcloud {

namespace {

constexpr int kEncodingJpeg = 1;
constexpr int kEncodingHevc = 4;

// A coder that makes threads of its own makes them while its opener bears
// this name, which they inherit: the threads of this process so named are
// coders' threads, whoever else makes threads meanwhile.
constexpr char kCoderThreadName[] = "simcloud-coder";
// Guards the opening and closing of coders with threads of their own, so
// that a thread's time is counted either running or ended, never both.
std::mutex coderThreadsMutex;
std::atomic<long long> endedCoderThreadsNs {0};

std::vector<int> coderThreads()
{
    std::vector<int> threads;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return threads;
    }
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') {
            continue;
        }
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name) && name == kCoderThreadName) {
            threads.push_back(std::atoi(entry->d_name));
        }
    }
    closedir(tasks);
    std::sort(threads.begin(), threads.end());
    return threads;
}

// The CPU time of a thread of this process; 0 once it has ended.
long long tidCpuNs(int tid)
{
    // The kernel's clock of one thread by its id (per thread, scheduler time).
    const clockid_t clock = static_cast<clockid_t>((~static_cast<unsigned int>(tid) << 3) | 6);
    timespec t {};
    if (clock_gettime(clock, &t) != 0) {
        return 0;
    }
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

} // namespace

long long coderThreadsCpuNanoseconds()
{
    std::lock_guard<std::mutex> lock(coderThreadsMutex);
    long long total = endedCoderThreadsNs.load();
    for (int tid : coderThreads()) {
        total += tidCpuNs(tid);
    }
    return total;
}

VideoEncoder::~VideoEncoder()
{
    close();
}

void VideoEncoder::close()
{
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    if (threads_.empty()) {
        avcodec_free_context(&context_);
    } else {
        // What its threads spent is kept before they end with the coder.
        std::lock_guard<std::mutex> lock(coderThreadsMutex);
        for (int tid : threads_) {
            endedCoderThreadsNs += tidCpuNs(tid);
        }
        avcodec_free_context(&context_);
        threads_.clear();
    }
    nextPts_ = 0;
}

bool VideoEncoder::openContext(AVCodecContext* context, bool ownThreads)
{
    if (!ownThreads) {
        return avcodec_open2(context, context->codec, nullptr) >= 0;
    }
    std::lock_guard<std::mutex> lock(coderThreadsMutex);
    const std::vector<int> before = coderThreads();
    char name[17] = {};
    prctl(PR_GET_NAME, name);
    prctl(PR_SET_NAME, kCoderThreadName);
    const bool opened = avcodec_open2(context, context->codec, nullptr) >= 0;
    prctl(PR_SET_NAME, name);
    if (opened) {
        const std::vector<int> after = coderThreads();
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(threads_));
    }
    return opened;
}

int VideoEncoder::width() const
{
    return context_ != nullptr ? context_->width : 0;
}

int VideoEncoder::height() const
{
    return context_ != nullptr ? context_->height : 0;
}

bool VideoEncoder::open(int width, int height, int fps, int encoding, int kbps)
{
    close();
    const bool jpeg = encoding == kEncodingJpeg;
    const bool hevc = encoding == kEncodingHevc;
    const AVCodec* codec = jpeg   ? avcodec_find_encoder(AV_CODEC_ID_MJPEG)
                           : hevc ? avcodec_find_encoder_by_name("libx265")
                                  : avcodec_find_encoder_by_name("libx264");
    if (codec == nullptr) {
        return false;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (context == nullptr) {
        return false;
    }
    const AVPixelFormat format = jpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    context->width = width;
    context->height = height;
    context->pix_fmt = format;
    context->time_base = AVRational {1, fps};
    context->framerate = AVRational {fps, 1};
    context->thread_count = 1;
    if (jpeg) {
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->global_quality = FF_QP2LAMBDA * 4;
    } else {
        // Key frames are forced by the caller, once per second of stream.
        context->gop_size = 100000;
        context->max_b_frames = 0;
        // At a held rate the pictures stand for a camera's, so H.264 codes
        // them as cameras do: CABAC and the loop filter, which ultrafast
        // leaves out and which make most of a decoder's work.
        av_opt_set(context->priv_data, "preset", kbps > 0 && !hevc ? "superfast" : "ultrafast", 0);
        av_opt_set(context->priv_data, "tune", "zerolatency", 0);
        av_opt_set_int(context->priv_data, "forced-idr", 1, 0);
        if (kbps > 0) {
            // A one-second buffer keeps each second near the rate.
            context->bit_rate = static_cast<int64_t>(kbps) * 1000;
            context->rc_max_rate = context->bit_rate;
            context->rc_buffer_size = static_cast<int>(context->bit_rate);
        } else {
            av_opt_set(context->priv_data, "crf", "28", 0);
        }
        if (hevc) {
            // No thread pool, and the parameter sets before every key frame.
            av_opt_set(context->priv_data, "x265-params",
                       "log-level=none:scenecut=0:pools=none:frame-threads=1:repeat-headers=1", 0);
        } else {
            av_opt_set(context->priv_data, "x264-params", "scenecut=0:log=-1", 0);
        }
    }
    if (!openContext(context, hevc)) {
        avcodec_free_context(&context);
        return false;
    }
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    if (frame == nullptr || packet == nullptr) {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
        return false;
    }
    frame->format = format;
    frame->width = width;
    frame->height = height;
    if (jpeg) {
        frame->quality = context->global_quality;
    }
    if (av_frame_get_buffer(frame, 32) < 0) {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
        return false;
    }
    context_ = context;
    frame_ = frame;
    packet_ = packet;
    return true;
}

bool VideoEncoder::picture(PlanesI420& planes)
{
    if (frame_ == nullptr || av_frame_make_writable(frame_) < 0) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        planes.data[i] = frame_->data[i];
        planes.stride[i] = frame_->linesize[i];
    }
    return true;
}

bool VideoEncoder::encode(bool key, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (context_ == nullptr) {
        return false;
    }
    frame_->pts = nextPts_++;
    frame_->pict_type = key ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    frame_->key_frame = key ? 1 : 0;
    if (avcodec_send_frame(context_, frame_) < 0) {
        return false;
    }
    // zerolatency gives the unit at once; take whatever is ready.
    while (avcodec_receive_packet(context_, packet_) >= 0) {
        out.insert(out.end(), packet_->data, packet_->data + packet_->size);
        av_packet_unref(packet_);
    }
    return !out.empty();
}

std::vector<std::uint8_t> encodeJpeg(const PictureCanvas& canvas, const PictureContent& content)
{
    std::vector<std::uint8_t> jpeg;
    VideoEncoder encoder;
    PlanesI420 planes;
    if (encoder.open(canvas.width(), canvas.height(), 25, kEncodingJpeg) && encoder.picture(planes)) {
        canvas.draw(content, planes);
        encoder.encode(true, jpeg);
    }
    return jpeg;
}

} // namespace simcloud
