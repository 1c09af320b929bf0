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

#include "CodecLibraries.h"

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

// The library of `name`, opened once; a library that is missing ends the
// process with a message (the build found it).
void* open(const char* name)
{
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "simcloud: cannot open %s: %s\n", name, dlerror());
        std::abort();
    }
    return handle;
}

void* avcodec()
{
    static void* const handle = open(kAvcodec);
    return handle;
}

void* avformat()
{
    static void* const handle = open(kAvformat);
    return handle;
}

void* avutil()
{
    static void* const handle = open(kAvutil);
    return handle;
}

void* swscale()
{
    static void* const handle = open(kSwscale);
    return handle;
}

// The function `name` of a library opened.
void* resolve(void* library, const char* name)
{
    void* function = dlsym(library, name);
    if (!function) {
        std::fprintf(stderr, "simcloud: cannot find %s: %s\n", name, dlerror());
        std::abort();
    }
    return function;
}

} // namespace

void simcloud::openCodecLibraries()
{
    avutil();
    avcodec();
    avformat();
    swscale();
}

// Resolved once, on the first call (a thread-safe static).
#define FORWARD(library, result, name, parameters, arguments)                                                          \
    __attribute__((visibility("hidden"))) result name parameters                                                       \
    {                                                                                                                  \
        static const auto real = reinterpret_cast<decltype(&name)>(resolve(library(), #name));                         \
        return real arguments;                                                                                         \
    }

extern "C" {

FORWARD(avutil, AVFrame*, av_frame_alloc, (void), ())
FORWARD(avutil, void, av_frame_free, (AVFrame * *frame), (frame))
FORWARD(avutil, int, av_frame_get_buffer, (AVFrame * frame, int align), (frame, align))
FORWARD(avutil, int, av_frame_make_writable, (AVFrame * frame), (frame))
FORWARD(avutil, void, av_frame_move_ref, (AVFrame * dst, AVFrame* src), (dst, src))
FORWARD(avutil, void, av_frame_unref, (AVFrame * frame), (frame))
FORWARD(avutil, void*, av_mallocz, (size_t size), (size))
FORWARD(avutil, int, av_opt_set, (void* object, const char* name, const char* value, int flags),
        (object, name, value, flags))
FORWARD(avutil, int, av_opt_set_int, (void* object, const char* name, int64_t value, int flags),
        (object, name, value, flags))
FORWARD(avutil, int64_t, av_rescale_q, (int64_t value, AVRational from, AVRational to), (value, from, to))

FORWARD(avcodec, AVPacket*, av_packet_alloc, (void), ())
FORWARD(avcodec, void, av_packet_free, (AVPacket * *packet), (packet))
FORWARD(avcodec, void, av_packet_unref, (AVPacket * packet), (packet))
FORWARD(avcodec, int, av_new_packet, (AVPacket * packet, int size), (packet, size))
FORWARD(avcodec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))
FORWARD(avcodec, void, avcodec_free_context, (AVCodecContext * *context), (context))
FORWARD(avcodec, const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id))
FORWARD(avcodec, const AVCodec*, avcodec_find_encoder, (enum AVCodecID id), (id))
FORWARD(avcodec, const AVCodec*, avcodec_find_encoder_by_name, (const char* name), (name))
FORWARD(avcodec, int, avcodec_open2, (AVCodecContext * context, const AVCodec* codec, AVDictionary** options),
        (context, codec, options))
FORWARD(avcodec, int, avcodec_send_packet, (AVCodecContext * context, const AVPacket* packet), (context, packet))
FORWARD(avcodec, int, avcodec_receive_frame, (AVCodecContext * context, AVFrame* frame), (context, frame))
FORWARD(avcodec, int, avcodec_send_frame, (AVCodecContext * context, const AVFrame* frame), (context, frame))
FORWARD(avcodec, int, avcodec_receive_packet, (AVCodecContext * context, AVPacket* packet), (context, packet))

FORWARD(avformat, int, avformat_alloc_output_context2,
        (AVFormatContext * *context, const AVOutputFormat* format, const char* formatName, const char* fileName),
        (context, format, formatName, fileName))
FORWARD(avformat, void, avformat_free_context, (AVFormatContext * context), (context))
FORWARD(avformat, AVStream*, avformat_new_stream, (AVFormatContext * context, const AVCodec* codec), (context, codec))
FORWARD(avformat, int, avformat_write_header, (AVFormatContext * context, AVDictionary** options), (context, options))
FORWARD(avformat, int, av_interleaved_write_frame, (AVFormatContext * context, AVPacket* packet), (context, packet))
FORWARD(avformat, int, av_write_trailer, (AVFormatContext * context), (context))
FORWARD(avformat, int, avio_open, (AVIOContext * *context, const char* url, int flags), (context, url, flags))
FORWARD(avformat, int, avio_closep, (AVIOContext * *context), (context))

FORWARD(swscale, struct SwsContext*, sws_getCachedContext,
        (struct SwsContext * context, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,
         enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter, const double* param),
        (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
FORWARD(swscale, void, sws_freeContext, (struct SwsContext * context), (context))
FORWARD(swscale, int, sws_scale,
        (struct SwsContext * context, const uint8_t* const source[], const int sourceStride[], int sliceY, int sliceH,
         uint8_t* const destination[], const int destinationStride[]),
        (context, source, sourceStride, sliceY, sliceH, destination, destinationStride))

} // extern "C"
