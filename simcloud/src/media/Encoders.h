#ifndef SIMCLOUD_MEDIA_ENCODERS_H
#define SIMCLOUD_MEDIA_ENCODERS_H

#include "Picture.h"

#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace simcloud {

// A camera's video coder through libavcodec, one thread, one coded picture
// out for every picture in. H.264 (libx264) and HEVC (libx265) run
// ultrafast and zerolatency; key frames come only when asked for, with the
// parameter sets before each, so a decoder can join at any key frame. JPEG
// (mjpeg) makes every picture a whole one.
class VideoEncoder
{
public:
    VideoEncoder() = default;
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // `encoding` is a ZJ_VIDEO_ENC_* value (JPEG, H264 or H265).
    // `kbps` > 0 holds the coded rate near that many kbit/s instead of a
    // constant quality (not for JPEG).
    bool open(int width, int height, int fps, int encoding = 2, int kbps = 0);
    bool isOpen() const { return context_ != nullptr; }
    void close();
    int width() const;
    int height() const;

    // The picture to draw into before encode(); valid until the next call.
    bool picture(PlanesI420& planes);
    // Encodes the picture drawn last. False on a codec failure.
    bool encode(bool key, std::vector<std::uint8_t>& out);

private:
    bool openContext(AVCodecContext* context, bool ownThreads);

    AVCodecContext* context_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    long long nextPts_ = 0;
    // The threads the coder made for itself (libx265 codes on one of its
    // own, while the caller waits).
    std::vector<int> threads_;
};

// The CPU time that coders spent on threads of their own, ended or running,
// in nanoseconds.
long long coderThreadsCpuNanoseconds();

// One JPEG (libavcodec's mjpeg) of an I420 picture; empty on failure.
std::vector<std::uint8_t> encodeJpeg(const PictureCanvas& canvas, const PictureContent& content);

} // namespace simcloud

#endif // SIMCLOUD_MEDIA_ENCODERS_H
