// The itrd_* decoders: libavcodec for video, G.711 for audio.

#include "client_sdk.h"

#include "G711.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <new>

namespace {

// State of one video stream. The pointers start null so that a half-built decoder can go straight
// to freeVideoDecoder().
struct VideoDecoder
{
    AVCodecContext* context = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    // Receives a further picture while frame still holds the newest one so far.
    AVFrame* spare = nullptr;
    // Pictures in another layout than I420 are converted into this one.
    AVFrame* converted = nullptr;
    SwsContext* scaler = nullptr;
};

// Also serves the failure paths of the alloc call: the library's free functions accept members
// that are still null.
void freeVideoDecoder(VideoDecoder* decoder)
{
    if (decoder == nullptr) {
        return;
    }
    sws_freeContext(decoder->scaler);
    av_frame_free(&decoder->converted);
    av_frame_free(&decoder->spare);
    av_frame_free(&decoder->frame);
    av_packet_free(&decoder->packet);
    avcodec_free_context(&decoder->context);
    delete decoder;
}

// YUVJ420P has the same plane layout as YUV420P and differs only in its value range, so it is
// passed on unconverted.
bool isI420(int format)
{
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P;
}

// Points the outputs at frame's planes, converting to I420 first when needed.
bool exportPicture(VideoDecoder* decoder, unsigned char* planes[3], int strides[3], int* width, int* height)
{
    AVFrame* picture = decoder->frame;
    if (!isI420(picture->format)) {
        AVFrame*& out = decoder->converted;
        // The conversion frame is kept between calls and remade only when the size changes, for
        // example from 1920x1080 to 1280x720.
        if (out == nullptr || out->width != picture->width || out->height != picture->height) {
            av_frame_free(&out);
            out = av_frame_alloc();
            if (out == nullptr) {
                return false;
            }
            out->format = AV_PIX_FMT_YUV420P;
            out->width = picture->width;
            out->height = picture->height;
            if (av_frame_get_buffer(out, 32) < 0) {
                // Since out refers to decoder->converted, this also nulls the member. Otherwise
                // the next call would find a frame of matching size without buffers.
                av_frame_free(&out);
                return false;
            }
        }
        // Returns the same scaler while sizes and formats match, else frees it and makes another,
        // so the result must replace the stored pointer.
        decoder->scaler = sws_getCachedContext(decoder->scaler, picture->width, picture->height,
                                               static_cast<AVPixelFormat>(picture->format), out->width, out->height,
                                               AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (decoder->scaler == nullptr || av_frame_make_writable(out) < 0) {
            return false;
        }
        sws_scale(decoder->scaler, picture->data, picture->linesize, 0, picture->height, out->data, out->linesize);
        picture = out;
    }
    // The planes are lent, not copied: they belong to the decoder and hold only until its next
    // decode call or its release. A stride can exceed the picture width, so rows must be stepped
    // by stride.
    for (int i = 0; i < 3; ++i) {
        planes[i] = picture->data[i];
        strides[i] = picture->linesize[i];
    }
    *width = picture->width;
    *height = picture->height;
    return true;
}

// The kind chosen at allocation: 1 copies bytes through, 2 is A-law and 4 is mu-law.
struct AudioDecoder
{
    int kind = 0;
};

} // namespace

extern "C" {

// Kind 1 is H.264 and 3 is HEVC; others give null. The caller releases the result with
// itrd_Ffmpeg_Video_DecoderFree().
void* itrd_Ffmpeg_Video_DecoderAlloc(int iKind)
{
    AVCodecID id;
    if (iKind == 1) {
        id = AV_CODEC_ID_H264;
    } else if (iKind == 3) {
        id = AV_CODEC_ID_HEVC;
    } else {
        return nullptr;
    }
    const AVCodec* codec = avcodec_find_decoder(id);
    if (codec == nullptr) {
        return nullptr;
    }
    auto* decoder = new (std::nothrow) VideoDecoder;
    if (decoder == nullptr) {
        return nullptr;
    }
    decoder->context = avcodec_alloc_context3(codec);
    decoder->packet = av_packet_alloc();
    decoder->frame = av_frame_alloc();
    decoder->spare = av_frame_alloc();
    if (decoder->context == nullptr || decoder->packet == nullptr || decoder->frame == nullptr
        || decoder->spare == nullptr) {
        freeVideoDecoder(decoder);
        return nullptr;
    }
    // One thread and no frame delay: a picture comes out of the call that
    // was given its access unit.
    decoder->context->thread_count = 1;
    // This flag and the thread count must be set before avcodec_open2(), which reads them when it
    // sets up the decoder.
    decoder->context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    if (avcodec_open2(decoder->context, codec, nullptr) < 0) {
        freeVideoDecoder(decoder);
        return nullptr;
    }
    return decoder;
}

// Returns 0 when the call went through, -1 for bad arguments, -2 when the decoder rejects the data
// and -3 when the picture can't be converted. Zero does not promise a picture: the caller must
// look for a non-zero width and height.
int itrd_Ffmpeg_Video_DecodeFrame(void* pvDecoder, const void* pvData, int iLen, unsigned char* apucPlanes[3],
                                  int aiStrides[3], int* piWidth, int* piHeight, int* piExtra)
{
    // The outputs are cleared before the arguments are checked, so an early return leaves no size
    // from a previous picture. piExtra alone may be null.
    if (piWidth != nullptr) {
        *piWidth = 0;
    }
    if (piHeight != nullptr) {
        *piHeight = 0;
    }
    if (piExtra != nullptr) {
        *piExtra = 0;
    }
    auto* decoder = static_cast<VideoDecoder*>(pvDecoder);
    if (decoder == nullptr || pvData == nullptr || iLen <= 0 || apucPlanes == nullptr || aiStrides == nullptr
        || piWidth == nullptr || piHeight == nullptr) {
        return -1;
    }
    // The packet refers to the caller's bytes; the decoder copies what it
    // keeps.
    AVPacket* packet = decoder->packet;
    av_packet_unref(packet);
    packet->data = const_cast<uint8_t*>(static_cast<const uint8_t*>(pvData));
    packet->size = iLen;
    const int sent = avcodec_send_packet(decoder->context, packet);
    // The packet is reused for the next call, so it must not keep pointing at the caller's bytes.
    packet->data = nullptr;
    packet->size = 0;
    if (sent < 0 && sent != AVERROR(EAGAIN)) {
        return -2;
    }
    // Keep the newest picture the decoder has ready (with low delay there is
    // at most one per unit).
    av_frame_unref(decoder->frame);
    // No picture came out, which is normal for data such as parameter sets alone; the size stays
    // 0x0.
    if (avcodec_receive_frame(decoder->context, decoder->frame) < 0) {
        return 0;
    }
    while (avcodec_receive_frame(decoder->context, decoder->spare) >= 0) {
        // av_frame_move_ref() overwrites its target without releasing it, so the older picture's
        // buffers must be dropped first. The move leaves spare empty for the next round.
        av_frame_unref(decoder->frame);
        av_frame_move_ref(decoder->frame, decoder->spare);
    }
    if (!exportPicture(decoder, apucPlanes, aiStrides, piWidth, piHeight)) {
        *piWidth = 0;
        *piHeight = 0;
        return -3;
    }
    // The key flag comes from the decoded frame, as the converted one carries only pixels.
    if (piExtra != nullptr) {
        *piExtra = decoder->frame->key_frame != 0 ? 1 : 0;
    }
    return 0;
}

void itrd_Ffmpeg_Video_DecoderFree(void* pvDecoder)
{
    freeVideoDecoder(static_cast<VideoDecoder*>(pvDecoder));
}

void* itrd_Ffmpeg_Audio_DecoderAlloc(int iKind)
{
    if (iKind != 1 && iKind != 2 && iKind != 4) {
        return nullptr;
    }
    auto* decoder = new (std::nothrow) AudioDecoder;
    if (decoder != nullptr) {
        decoder->kind = iKind;
    }
    return decoder;
}

int itrd_Ffmpeg_Audio_DecodeFrame(void* pvDecoder, const void* pvIn, int iInLen, void* pvOut, int iOutSize)
{
    auto* decoder = static_cast<AudioDecoder*>(pvDecoder);
    if (decoder == nullptr || pvIn == nullptr || pvOut == nullptr || iInLen < 0 || iOutSize < 0) {
        return -1;
    }
    if (decoder->kind == 1) {
        // Whatever doesn't fit is dropped: 320 bytes in with room for 200 copies 200 and returns
        // 200.
        const int length = iInLen < iOutSize ? iInLen : iOutSize;
        std::memcpy(pvOut, pvIn, static_cast<size_t>(length));
        return length;
    }
    // A G.711 byte becomes two PCM bytes; decode what fits whole.
    const int codes = iInLen < iOutSize / 2 ? iInLen : iOutSize / 2;
    // Empty input, or room for less than one sample, yields 0 without calling the G.711 code.
    if (codes < 1) {
        return 0;
    }
    return decoder->kind == 2 ? itrd_G711_DecAlaw(pvIn, codes, pvOut) : itrd_G711_DecUlaw(pvIn, codes, pvOut);
}

void itrd_Ffmpeg_Audio_DecoderFree(void* pvDecoder)
{
    // The cast is required, since deleting through a void pointer is undefined; null is harmless.
    delete static_cast<AudioDecoder*>(pvDecoder);
}

} // extern "C"
