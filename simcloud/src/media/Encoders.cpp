#include "Encoders.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

namespace simcloud {

H264Encoder::~H264Encoder() {
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&context_);
}

bool H264Encoder::open(int width, int height, int fps) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (codec == nullptr) {
        return false;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (context == nullptr) {
        return false;
    }
    context->width = width;
    context->height = height;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = AVRational{1, fps};
    context->framerate = AVRational{fps, 1};
    // Key frames are forced by the caller, once per second of stream.
    context->gop_size = 100000;
    context->max_b_frames = 0;
    context->thread_count = 1;
    av_opt_set(context->priv_data, "preset", "ultrafast", 0);
    av_opt_set(context->priv_data, "tune", "zerolatency", 0);
    av_opt_set(context->priv_data, "crf", "28", 0);
    av_opt_set_int(context->priv_data, "forced-idr", 1, 0);
    av_opt_set(context->priv_data, "x264-params", "scenecut=0:log=-1", 0);
    if (avcodec_open2(context, codec, nullptr) < 0) {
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
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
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

bool H264Encoder::picture(PlanesI420& planes) {
    if (frame_ == nullptr || av_frame_make_writable(frame_) < 0) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        planes.data[i] = frame_->data[i];
        planes.stride[i] = frame_->linesize[i];
    }
    return true;
}

bool H264Encoder::encode(bool key, std::vector<std::uint8_t>& out) {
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

std::vector<std::uint8_t> encodeJpeg(const PictureCanvas& canvas, const PictureContent& content) {
    std::vector<std::uint8_t> jpeg;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (codec == nullptr) {
        return jpeg;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    if (context != nullptr && frame != nullptr && packet != nullptr) {
        context->width = canvas.width();
        context->height = canvas.height();
        context->pix_fmt = AV_PIX_FMT_YUVJ420P;
        context->time_base = AVRational{1, 25};
        context->thread_count = 1;
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->global_quality = FF_QP2LAMBDA * 4;
        frame->format = AV_PIX_FMT_YUVJ420P;
        frame->width = canvas.width();
        frame->height = canvas.height();
        frame->quality = context->global_quality;
        if (avcodec_open2(context, codec, nullptr) >= 0 && av_frame_get_buffer(frame, 32) >= 0) {
            PlanesI420 planes;
            for (int i = 0; i < 3; ++i) {
                planes.data[i] = frame->data[i];
                planes.stride[i] = frame->linesize[i];
            }
            canvas.draw(content, planes);
            frame->pts = 0;
            if (avcodec_send_frame(context, frame) >= 0 && avcodec_send_frame(context, nullptr) >= 0) {
                while (avcodec_receive_packet(context, packet) >= 0) {
                    jpeg.insert(jpeg.end(), packet->data, packet->data + packet->size);
                    av_packet_unref(packet);
                }
            }
        }
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return jpeg;
}

}  // namespace simcloud
