// The codec libraries are opened the first time a coder, a scaler or a muxer
// is used, not when the SDK library loads: a program that signs in and shows
// no video does not pay for them (with their own dependencies, about a hundred
// libraries and most of the process's relocations).
//
// Every codec function this library calls is defined here, hidden, and
// forwards to the function of that name in the library opened on first use.
// The library is linked without the codec libraries, and with no undefined
// symbols allowed, so a codec function called elsewhere and missing here fails
// the build.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

#define CODEC_LIBRARY(name, major) "lib" name ".so." AV_STRINGIFY(major)

constexpr const char* kAvcodec = CODEC_LIBRARY("avcodec", LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kAvformat = CODEC_LIBRARY("avformat", LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kAvutil = CODEC_LIBRARY("avutil", LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kSwscale = CODEC_LIBRARY("swscale", LIBSWSCALE_VERSION_MAJOR);

// The function `name` of `library`; a library or a function that is missing
// ends the process with a message (the build found both).
void* resolve(const char* library, const char* name)
{
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    void* function = handle ? dlsym(handle, name) : nullptr;
    if (!function) {
        std::fprintf(stderr, "simcloud: cannot load %s from %s: %s\n", name, library, dlerror());
        std::abort();
    }
    return function;
}

} // namespace

// Resolved once, on the first call (a thread-safe static).
#define FORWARD(library, result, name, parameters, arguments)                                                          \
    __attribute__((visibility("hidden"))) result name parameters                                                       \
    {                                                                                                                  \
        static const auto real = reinterpret_cast<decltype(&name)>(resolve(library, #name));                           \
        return real arguments;                                                                                         \
    }

extern "C" {

FORWARD(kAvutil, AVFrame*, av_frame_alloc, (void), ())
FORWARD(kAvutil, void, av_frame_free, (AVFrame * *frame), (frame))
FORWARD(kAvutil, int, av_frame_get_buffer, (AVFrame * frame, int align), (frame, align))
FORWARD(kAvutil, int, av_frame_make_writable, (AVFrame * frame), (frame))
FORWARD(kAvutil, void, av_frame_move_ref, (AVFrame * dst, AVFrame* src), (dst, src))
FORWARD(kAvutil, void, av_frame_unref, (AVFrame * frame), (frame))
FORWARD(kAvutil, void*, av_mallocz, (size_t size), (size))
FORWARD(kAvutil, int, av_opt_set, (void* object, const char* name, const char* value, int flags),
        (object, name, value, flags))
FORWARD(kAvutil, int, av_opt_set_int, (void* object, const char* name, int64_t value, int flags),
        (object, name, value, flags))
FORWARD(kAvutil, int64_t, av_rescale_q, (int64_t value, AVRational from, AVRational to), (value, from, to))

FORWARD(kAvcodec, AVPacket*, av_packet_alloc, (void), ())
FORWARD(kAvcodec, void, av_packet_free, (AVPacket * *packet), (packet))
FORWARD(kAvcodec, void, av_packet_unref, (AVPacket * packet), (packet))
FORWARD(kAvcodec, int, av_new_packet, (AVPacket * packet, int size), (packet, size))
FORWARD(kAvcodec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))
FORWARD(kAvcodec, void, avcodec_free_context, (AVCodecContext * *context), (context))
FORWARD(kAvcodec, const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id))
FORWARD(kAvcodec, const AVCodec*, avcodec_find_encoder, (enum AVCodecID id), (id))
FORWARD(kAvcodec, const AVCodec*, avcodec_find_encoder_by_name, (const char* name), (name))
FORWARD(kAvcodec, int, avcodec_open2, (AVCodecContext * context, const AVCodec* codec, AVDictionary** options),
        (context, codec, options))
FORWARD(kAvcodec, int, avcodec_send_packet, (AVCodecContext * context, const AVPacket* packet), (context, packet))
FORWARD(kAvcodec, int, avcodec_receive_frame, (AVCodecContext * context, AVFrame* frame), (context, frame))
FORWARD(kAvcodec, int, avcodec_send_frame, (AVCodecContext * context, const AVFrame* frame), (context, frame))
FORWARD(kAvcodec, int, avcodec_receive_packet, (AVCodecContext * context, AVPacket* packet), (context, packet))

FORWARD(kAvformat, int, avformat_alloc_output_context2,
        (AVFormatContext * *context, const AVOutputFormat* format, const char* formatName, const char* fileName),
        (context, format, formatName, fileName))
FORWARD(kAvformat, void, avformat_free_context, (AVFormatContext * context), (context))
FORWARD(kAvformat, AVStream*, avformat_new_stream, (AVFormatContext * context, const AVCodec* codec), (context, codec))
FORWARD(kAvformat, int, avformat_write_header, (AVFormatContext * context, AVDictionary** options), (context, options))
FORWARD(kAvformat, int, av_interleaved_write_frame, (AVFormatContext * context, AVPacket* packet), (context, packet))
FORWARD(kAvformat, int, av_write_trailer, (AVFormatContext * context), (context))
FORWARD(kAvformat, int, avio_open, (AVIOContext * *context, const char* url, int flags), (context, url, flags))
FORWARD(kAvformat, int, avio_closep, (AVIOContext * *context), (context))

FORWARD(kSwscale, struct SwsContext*, sws_getCachedContext,
        (struct SwsContext * context, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,
         enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter, const double* param),
        (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
FORWARD(kSwscale, void, sws_freeContext, (struct SwsContext * context), (context))
FORWARD(kSwscale, int, sws_scale,
        (struct SwsContext * context, const uint8_t* const source[], const int sourceStride[], int sliceY, int sliceH,
         uint8_t* const destination[], const int destinationStride[]),
        (context, source, sourceStride, sliceY, sliceH, destination, destinationStride))

} // extern "C"
