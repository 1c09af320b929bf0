/*
 * client_sdk_media.h - media part of the device-cloud client library:
 * live and recorded streams, frame fetches, playback control, talk, local
 * recording, snapshots, recording and event lists, and the codec helpers
 * (itrd_*). Included at the end of client_sdk.h; the conventions written at
 * the top of that header hold here too.
 *
 * Streams
 * - Handles are non-zero, below 2^31, and their low 32 bits come from the
 *   request-id counter. 0 means the stream was not created (bad argument, a
 *   device that is sleeping or offline, no recording at that time).
 * - Video is H.264 (description word 4 = 2), key frames every second; main
 *   streams 1280x720, sub streams 640x360, at the device's frame rate. Audio
 *   is G.711 at 8000 Hz, mono, 16-bit samples, 320 bytes (40 ms) a frame.
 * - Timestamps are milliseconds since local midnight of the day the stream
 *   starts on (the day of creation for live, the day of the start time for
 *   recordings); they keep counting past the next midnight.
 * - A fetched frame's bytes stay valid until the same thread fetches again
 *   (video of the same camera index, or sound), even when the stream is
 *   stopped or created anew in between.
 * - ZJ_StopStream also stops recording downloads (ZJ_Down*StreamByTime).
 * - A recording plays one slice: at its end the stream pushes play status
 *   ZJ_PLAY_STATUS_RECORD_END (-84) with EN_ZJ_VOD_TYPE_PLAYBACK (10) through
 *   the play-status callback, once, and fetches then find no frame.
 */
#ifndef CLIENT_SDK_MEDIA_H
#define CLIENT_SDK_MEDIA_H

#include "client_sdk.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Results of the frame fetches and other synchronous media calls. */
#define ZJ_MEDIA_OK 0
#define ZJ_MEDIA_ERR_ARGUMENT (-1)  /* null pointer, unknown or stopped handle */
#define ZJ_MEDIA_ERR_NO_FRAME (-11) /* no frame due yet, paused, ended or no data */
#define ZJ_MEDIA_ERR_STATE (-12)    /* the call does not apply to this stream */
#define ZJ_MEDIA_ERR_WRITE (-13)    /* a local recording's file could not be written */

/* Frame types of ZJ_GetVideoFrameEx. */
#define ZJ_FRAME_TYPE_KEY 1
#define ZJ_FRAME_TYPE_DELTA 2

/* Video encodings (description word 4). */
#define ZJ_VIDEO_ENC_NONE 0
#define ZJ_VIDEO_ENC_JPEG 1
#define ZJ_VIDEO_ENC_H264 2
#define ZJ_VIDEO_ENC_H265 4

/* Audio encodings (stru_ZJ_AUDIO_PARAM.uiEncType). */
#define ZJ_AUDIO_ENC_PCM 1
#define ZJ_AUDIO_ENC_G711A 2
#define ZJ_AUDIO_ENC_G711U 4

/* Channel of a recording stream that serves every camera of the device. */
#define ZJ_RECORD_CHANNEL_ALL 65535

/* One day of a calendar answer (the event or the record calendar). The list
 * hands out the record, whose first bytes are the "yyyy-MM-dd" text, so
 * callers read the element as a zero-terminated text. */
typedef struct stru_ZJ_CALENDER_NODE
{
    char acDay[32];            /* +0 "yyyy-MM-dd" */
    stru_COS_LIST_NODE stNode; /* +32 */
} stru_ZJ_CALENDER_NODE;
ZJ_CHECK_OFFSET(stru_ZJ_CALENDER_NODE, acDay, 0);
ZJ_CHECK_SIZE(stru_ZJ_CALENDER_NODE, 64);

/* One picture of a picture list (the file-list answer of ZJ_GetCloudJpgList and
 * ZJ_GetPeerJpgFileList); the stand-in's layout. */
typedef struct stru_ZJ_JPG_NODE
{
    char acTime[32]; /* +0 "yyyy-MM-dd HH:mm:ss", local */
    char acName[64]; /* +32 the event id the picture belongs to */
    int iEventType;  /* +96 */
    unsigned char aucReserved[4];
    stru_COS_LIST_NODE stNode; /* +104 */
} stru_ZJ_JPG_NODE;
ZJ_CHECK_SIZE(stru_ZJ_JPG_NODE, 136);

/* ======================================================================== */
/* Streams                                                                  */
/* ======================================================================== */

/* Live stream of one camera: iCodeStream 0 main, 1 sub; iWithAudio 0 gives a
 * stream without sound. */
ZJ_API uint64_t ZJ_CreatLiveStream(const char* pcDeviceId, int iWithAudio, int iCamera, int iCodeStream);
/* Playback of the storage-card / cloud recording that holds pcStartTime
 * ("yyyy-MM-dd HH:mm:ss", local). A time in a gap starts at the next slice of
 * that day. uiChannel 0 serves camera 0, ZJ_RECORD_CHANNEL_ALL every camera;
 * the stream has sound at play scale 1 only. */
ZJ_API uint64_t ZJ_CreatRecordStream(const char* pcDeviceId, unsigned int uiChannel, const char* pcStartTime);
ZJ_API uint64_t ZJ_CreatCloudStream(const char* pcDeviceId, unsigned int uiChannel, const char* pcStartTime);
/* Ends the stream, its local recording and its queued play-status pushes.
 * Returns once nothing of the handle runs any more, except when called from a
 * play-status push of that stream (then it does not wait for itself). 0, or
 * ZJ_MEDIA_ERR_ARGUMENT for an unknown handle. */
ZJ_API int ZJ_StopStream(uint64_t ullStreamHandle);

/* Fill the description: word 0 frame rate, word 1 bit rate (kbit/s), words 2
 * and 3 width and height, word 4 encoding. 0, or ZJ_MEDIA_ERR_ARGUMENT. */
ZJ_API int ZJ_GetVideoDescribe(uint64_t ullStreamHandle, int iCamera, stru_ZJ_VIDEO_DESCRIBE* pstDescribe);
/* All zero for a stream without sound. */
ZJ_API int ZJ_GetAudioDescribe(uint64_t ullStreamHandle, stru_ZJ_AUDIO_PARAM* pstParam);

/* The next coded frame of camera iCamera: 0 with *ppucData set (an Annex-B
 * access unit, SPS and PPS before every key frame), or a negative result and
 * *ppucData null. *puiFrameInfo is (camera << 8) | code stream. dScale is
 * ignored. */
ZJ_API int ZJ_GetVideoFrameEx(uint64_t ullStreamHandle, unsigned char** ppucData, int* piLen, int* piFrameType,
                              unsigned int* puiTimeStamp, unsigned int* puiFrameInfo, double dScale, int iCamera);
/* The next G.711 frame; results as ZJ_GetVideoFrameEx. */
ZJ_API int ZJ_GetAudioFrame(uint64_t ullStreamHandle, unsigned char** ppucData, int* piLen, unsigned int* puiTimeStamp,
                            unsigned int* puiFrameInfo);

/* Recordings only (ZJ_MEDIA_ERR_STATE for live). Pause holds the recorded
 * clock and the frames; resume goes on from where it stopped. */
ZJ_API int ZJ_PausePlay(uint64_t ullStreamHandle);
ZJ_API int ZJ_ResumePlay(uint64_t ullStreamHandle);
/* Play scale of a recording, 1/8 to 32 (outside: ZJ_MEDIA_ERR_ARGUMENT);
 * iMode is ignored. Above 2x the stream sends at most twice its frame rate,
 * each frame further apart in recorded time. */
ZJ_API int Zj_SetStreamPlayScale(uint64_t ullStreamHandle, int iMode, double dScale);

/* The person box at a frame's timestamp, for recordings of human and face
 * events: byte 0 (lowest) x, byte 1 y, byte 2 width, byte 3 height, in
 * percent of the picture. 0 with the word, else non-zero. */
ZJ_API int ZJ_GetStreamRegionInfByTimeStamp(uint64_t ullStreamHandle, int iTimeStamp, unsigned int* puiRegion);

/* Local recording of a live stream's video into an MP4 file at pcPath
 * (written beside it as pcPath + ".part", renamed on stop; a file already at
 * pcPath stays, and the recording takes the first free name of
 * <stem>_1.mp4, <stem>_2.mp4, ... instead). The file starts
 * at the next key frame that the stream serves. 0, else non-zero. A write
 * that fails (a full disk) ends the recording at once and removes the part
 * file, and the stream pushes play status ZJ_PLAY_STATUS_LOCAL_RECORD_FAILED
 * (-85) with EN_ZJ_VOD_TYPE_LIVE through the play-status callback, once (not
 * when the recording was stopped meanwhile); the stop then answers
 * ZJ_MEDIA_ERR_WRITE, as it does when the file cannot be completed, and
 * nothing is left at pcPath. A stream that serves no frame writes nothing
 * and fails nothing. ZJ_MEDIA_ERR_STATE when no recording runs. */
ZJ_API int ZJ_RecordLiveStream(uint64_t ullStreamHandle, const char* pcPath);
ZJ_API int ZJ_StopRecordLiveStream(uint64_t ullStreamHandle);

/* ======================================================================== */
/* Talk                                                                     */
/* ======================================================================== */

/* Opens the talk channel to a device: a handle, or 0 (sleeping, offline). */
ZJ_API uint64_t ZJ_PushAudioStream(const char* pcDeviceId);
ZJ_API int ZJ_StopPushAudioStream(uint64_t ullTalkHandle);
/* The format of what ZJ_WriteAudioFrame sends. NON-ZERO on success, 0 for a
 * null record or an encoding other than 1, 2 and 4. Process-wide. */
ZJ_API int ZJ_SetAudioParameter(stru_ZJ_AUDIO_PARAM* pstParam);
/* Sends talk audio to every open talk channel: the number of bytes taken
 * (NON-ZERO) on success, 0 when no channel is open or the data is empty. */
ZJ_API int ZJ_WriteAudioFrame(unsigned char* pucData, int iLen, unsigned int uiTimeStamp);

/* ======================================================================== */
/* Recording and event lists, deletion, snapshots                           */
/* ======================================================================== */

/* Calendars: pcText "yyyy-MM" gives the days of that month, "yyyy-MM-dd"
 * (or "yyyy-MM-dd HH:mm:ss") the days from then on, an empty text every day
 * kept. Other texts are refused. → the event / record calendar answer. */
ZJ_API int ZJ_GetPeerEventCalender(unsigned int uiReqId, const char* pcDeviceId, const char* pcText);
ZJ_API int ZJ_GetCloudEventCalender(unsigned int uiReqId, const char* pcDeviceId, const char* pcText);
ZJ_API int ZJ_GetPeerRecordCalender(unsigned int uiReqId, const char* pcDeviceId, int iCamera, const char* pcText);
ZJ_API int ZJ_GetCloudMediaCalender(unsigned int uiReqId, const char* pcDeviceId, int iCamera, const char* pcText);
/* Day lists (pcDay "yyyy-MM-dd"; the storage-card slice list also takes
 * "yyyy-MM-dd HH:mm:ss" and lists the slices that end after that time, at
 * most iMaxCount of them). → the event-list / slice-list answer. */
ZJ_API int ZJ_GetPeerEventList(unsigned int uiReqId, const char* pcDeviceId, const char* pcDay);
ZJ_API int ZJ_GetCloudEventList(unsigned int uiReqId, const char* pcDeviceId, const char* pcDay);
ZJ_API int ZJ_GetPeerRecordSliceList(unsigned int uiReqId, const char* pcDeviceId, int iCamera, const char* pcDayTime,
                                     int iMaxCount);
ZJ_API int ZJ_GetCloudMediaSliceList(unsigned int uiReqId, const char* pcDeviceId, int iCamera, const char* pcDay);
/* Deletes the listed cloud events (id at +84, or +148 when that is empty)
 * for good: later lists leave them out, also after a restart. The list's
 * nodes and its head are Cos_MallocClr blocks; the SDK copies the ids during
 * the call and frees them all. → the common answer: 0, or ZJ_MEDIA_ERR_ARGUMENT when no
 * listed event exists, or when the deletion could not be stored. */
ZJ_API int ZJ_DelCloudEvent(unsigned int uiReqId, const char* pcDeviceId, const char* pcDay, stru_COS_LIST* pstList);
/* A JPEG of the camera's current picture: enType 4 main size, else sub
 * size. → the alive-JPEG answer. */
ZJ_API int ZJ_GetLiveStreamImage(unsigned int uiReqId, const char* pcDeviceId, int iCamera,
                                 enum_ZJ_PICTURE_TYPE enType);
/* Pictures of a day's events (list of stru_ZJ_JPG_NODE). → the file-list answer. */
ZJ_API int ZJ_GetCloudJpgList(unsigned int uiReqId, const char* pcDeviceId, const char* pcDay);
ZJ_API int ZJ_GetPeerJpgFileList(unsigned int uiReqId, const char* pcDeviceId, int iCamera, int iPage,
                                 const char* pcDay, int iCount);

/* ======================================================================== */
/* Recording downloads, MP4 conversion, event pictures                      */
/* ======================================================================== */

/* Downloads, conversions and picture fetches report through the download
 * progress callback (done, total) and the finished-file callback (id, full
 * path, result), keyed by the request id (for downloads the handle's low 32
 * bits). The first notice comes a few milliseconds after the start call
 * returned. Every finished file of a download or conversion comes before its
 * last progress report, whose done equals its total
 * (total > 0); nothing comes after that. Files appear under their final
 * names only when complete (written beside them, renamed after an fsync). */

/* Downloads the recordings of camera iCamera between pcStartTime and
 * pcEndTime ("yyyy-MM-dd HH:mm:ss", local) into the folder pcFolder (UTF-8;
 * it must exist), one MP4 file per recorded stretch, named
 * "<device>_<camera>_<yyyyMMddHHmmss>.mp4" after the stretch's start. The
 * files are 320x180 H.264 at 2 frames a second, made faster than real time.
 * Progress counts seconds of recording: total is the recorded seconds in the
 * range. A handle, or 0: bad argument, no recording in the range, a folder
 * that is not there, a storage card of a device that is not online. Stop
 * (also after the last notice, to release the handle) with ZJ_StopStream. */
ZJ_API uint64_t ZJ_DownRecordStreamByTime(const char* pcDeviceId, int iCamera, const char* pcStartTime,
                                          const char* pcEndTime, const char* pcFolder);
ZJ_API uint64_t ZJ_DownCloudStreamByTime(const char* pcDeviceId, int iCamera, const char* pcStartTime,
                                         const char* pcEndTime, const char* pcFolder);

/* Converts storage-card media files (the format of simcloud_media_control.h,
 * "storage-card files") into MP4 files in pcFolder, one per input, named
 * after the input with the extension ".mp4". The list's nodes
 * (stru_ZJ_FILE_PATH_NODE) and its head are Cos_MallocClr blocks; they are
 * read and freed during the call, also when it is refused. Progress counts
 * frames over all inputs; a finished file (id, MP4 path, 0) for each file
 * written. An input that is not a whole storage-card file ends the request
 * with one finished file (id, that input's path, -1) and nothing after it. 0, or
 * ZJ_MEDIA_ERR_ARGUMENT for an empty list, an empty folder or a folder that
 * is not there. */
ZJ_API int ZJ_FormatTfcardMediaListToMp4(unsigned int uiReqId, stru_COS_LIST* pstFileList, const char* pcFolder);
/* Stops a conversion: no notice comes after it returns (unless it is called
 * from that conversion's notice). 0, or ZJ_MEDIA_ERR_ARGUMENT when none
 * runs under the id. */
ZJ_API int ZJ_StopFormat(unsigned int uiReqId);

/* The face pictures of a face event (the event whose face id is
 * pcPictureId), as a picture container file; a finished file (id, path, 0), or
 * (id, null, ZJ_MEDIA_ERR_ARGUMENT) when the device has no such face event.
 * The container: byte 0 0x00; byte 1 k = 2 (4-byte words per entry header);
 * bytes 2-3 the count (big-endian); then per picture a header of k words,
 * word 0 the picture's length and word 1 its kind (1 the face, 2 the whole
 * scene), both big-endian, followed by the JPEG. The face comes first.
 * 0, or ZJ_MEDIA_ERR_ARGUMENT for a bad argument. */
ZJ_API int ZJ_DownOneCloudFaceFile(unsigned int uiReqId, const char* pcDeviceId, const char* pcPictureId,
                                   const char* pcTime);
/* The picture of the cloud event at pcTime (to the second): a finished file with the
 * path of a JPEG file, or (id, null, ZJ_MEDIA_ERR_ARGUMENT) when no event is
 * at that time. pcPictureId is not used (the library passes ""). */
ZJ_API int ZJ_DownOneCloudJpgFile(unsigned int uiReqId, const char* pcDeviceId, const char* pcPictureId,
                                  const char* pcTime);
/* Cancels a picture fetch of either kind: no notice comes after it returns
 * (unless it is called from that fetch's notice). 0, or
 * ZJ_MEDIA_ERR_ARGUMENT when none is pending under the id. */
ZJ_API int ZJ_CancleDownCloudJpgFile(unsigned int uiReqId);

/* ======================================================================== */
/* Codecs                                                                   */
/* ======================================================================== */

/* Video decoders over libavcodec: kind 1 H.264 (encoding 2), kind 3 H.265 /
 * HEVC (encoding 4). Null for any other kind. One thread at a time per
 * decoder. */
ZJ_API void* itrd_Ffmpeg_Video_DecoderAlloc(int iKind);
/* Decodes one access unit. 0 with the picture as I420 planes, strides, width
 * and height, or 0 with width and height 0 when no picture is out yet; a
 * negative result for a corrupt unit or a null argument. The planes stay
 * valid until the next call on the decoder. *piExtra (may be null) is set
 * to 1 for a key picture, else 0. */
ZJ_API int itrd_Ffmpeg_Video_DecodeFrame(void* pvDecoder, const void* pvData, int iLen, unsigned char* apucPlanes[3],
                                         int aiStrides[3], int* piWidth, int* piHeight, int* piExtra);
ZJ_API void itrd_Ffmpeg_Video_DecoderFree(void* pvDecoder);

/* Audio decoders: kind 1 16-bit PCM (copied), kind 2 G.711 A-law, kind 4
 * G.711 mu-law. DecodeFrame writes 16-bit PCM into pvOut (at most iOutSize
 * bytes) and returns the bytes written, 0 when nothing fits, negative for a
 * bad argument. */
ZJ_API void* itrd_Ffmpeg_Audio_DecoderAlloc(int iKind);
ZJ_API int itrd_Ffmpeg_Audio_DecodeFrame(void* pvDecoder, const void* pvIn, int iInLen, void* pvOut, int iOutSize);
ZJ_API void itrd_Ffmpeg_Audio_DecoderFree(void* pvDecoder);

/* ITU-T G.711. Decoders: iLen code bytes in, 2 * iLen bytes of 16-bit
 * little-endian PCM out; encoders: iLen bytes of PCM in (an odd last byte is
 * ignored), iLen / 2 code bytes out. The number of bytes written; 0 for a
 * null pointer or iLen < 1. */
ZJ_API int itrd_G711_DecAlaw(const void* pvIn, int iLen, void* pvOut);
ZJ_API int itrd_G711_DecUlaw(const void* pvIn, int iLen, void* pvOut);
ZJ_API int itrd_G711_EncAlaw(const void* pvIn, int iLen, void* pvOut);
ZJ_API int itrd_G711_EncUlaw(const void* pvIn, int iLen, void* pvOut);

#ifdef __cplusplus
}
#endif

#endif /* CLIENT_SDK_MEDIA_H */
