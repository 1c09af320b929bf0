#ifndef SIMCLOUD_MEDIA_ENCODERS_H
#define SIMCLOUD_MEDIA_ENCODERS_H

#include "Picture.h"

#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace simcloud {

// libx264 through libavcodec: ultrafast, zerolatency, one thread, one access
// unit out for every picture in. Key frames come only when asked for; SPS and
// PPS precede each of them, so a decoder can join at any key frame.
class H264Encoder {
public:
    H264Encoder() = default;
    ~H264Encoder();
    H264Encoder(const H264Encoder&) = delete;
    H264Encoder& operator=(const H264Encoder&) = delete;

    bool open(int width, int height, int fps);
    bool isOpen() const { return context_ != nullptr; }

    // The picture to draw into before encode(); valid until the next call.
    bool picture(PlanesI420& planes);
    // Encodes the picture drawn last. False on a codec failure.
    bool encode(bool key, std::vector<std::uint8_t>& out);

private:
    AVCodecContext* context_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    long long nextPts_ = 0;
};

// One JPEG (libavcodec's mjpeg) of an I420 picture; empty on failure.
std::vector<std::uint8_t> encodeJpeg(const PictureCanvas& canvas, const PictureContent& content);

}  // namespace simcloud

#endif  // SIMCLOUD_MEDIA_ENCODERS_H
