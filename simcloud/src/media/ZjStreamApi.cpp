// Streams, frame fetches, playback control, local recording and talk.
//
// Frame fetches, the person-box query and talk writes run many times a
// second: they honour armed faults but are not written to the request log.

#include "client_sdk.h"

#include "ApiHelpers.h"
#include "CApiGuard.h"
#include "DownloadJobs.h"
#include "Faults.h"
#include "MediaDevices.h"
#include "MediaStream.h"
#include "Request.h"
#include "RequestIds.h"
#include "RequestLog.h"
#include "Talk.h"
#include "Timeline.h"
#include "VideoDescribeOverride.h"

#include <chrono>
#include <map>
#include <string>

using simcloud::FramePtr;
using simcloud::guarded;
using simcloud::MediaDeviceProfile;
using simcloud::MediaStream;
using simcloud::nowMs;
using simcloud::Request;
using simcloud::RequestLog;
using simcloud::StreamPlan;
using simcloud::StreamRegistry;
using simcloud::textOf;

namespace {

// What this thread fetched last, per camera index, and its sound: a frame's
// bytes live until the same thread fetches that camera (or sound) again.
thread_local std::map<int, FramePtr> tlsVideoFrames;
// One slot per thread for all sound streams: fetching sound from a second stream ends the bytes of
// the first. The video slots are keyed by camera index alone, so two streams fetched for camera 0
// on one thread replace each other's frame in the same way.
thread_local FramePtr tlsAudioFrame;

std::string handleText(std::uint64_t handle)
{
    return std::to_string(handle);
}

// A fault armed for a hot function: its result, or 0.
int hotFault(const char* function)
{
    // A fault of another kind than Fail counts as none here, and so does a Fail whose result is 0,
    // since callers read 0 as "carry on".
    const simcloud::Fault fault = simcloud::Faults::instance().take(function);
    return fault.kind == simcloud::Fault::Kind::Fail ? fault.result : 0;
}

// One fetch of a video or sound frame. The thread's previous frame of that
// kind (`held`) is released first, whatever comes; a fault armed for
// `function` answers before the stream is asked; a frame fetched stays in
// `held`, its bytes valid until the thread's next fetch of the same kind.
// `piFrameType` may be null (sound has none).
template <typename Fetch>
int fetchFrame(const char* function, std::uint64_t handle, unsigned char** ppucData, int* piLen, int* piFrameType,
               unsigned int* puiTimeStamp, unsigned int* puiFrameInfo, FramePtr& held, Fetch fetch)
{
    return guarded<int>(ZJ_MEDIA_ERR_ARGUMENT, [&] {
        // The pointer and length are cleared before anything can fail, so a caller that ignores
        // the result finds null and 0 instead of the address of a frame released below. Frame
        // type, time stamp and frame info are written only on success.
        if (ppucData != nullptr) {
            *ppucData = nullptr;
        }
        if (piLen != nullptr) {
            *piLen = 0;
        }
        held.reset();
        const int fault = hotFault(function);
        if (fault != 0) {
            return fault;
        }
        // The output pointers are checked only now, so an armed fault is returned even to a call
        // with null arguments, and such a call has already given up the thread's previous frame.
        if (ppucData == nullptr || piLen == nullptr) {
            return ZJ_MEDIA_ERR_ARGUMENT;
        }
        // This shared pointer keeps the stream object alive through the fetch, even if another
        // thread takes the handle out of the registry meanwhile.
        std::shared_ptr<MediaStream> stream = StreamRegistry::instance().find(handle);
        if (!stream) {
            return ZJ_MEDIA_ERR_ARGUMENT;
        }
        FramePtr frame;
        // Any result but ZJ_MEDIA_OK goes to the caller unchanged, with `held` left empty and the
        // data pointer still null. The frame is read only after a success.
        const int result = fetch(*stream, frame);
        if (result != ZJ_MEDIA_OK) {
            return result;
        }
        *ppucData = const_cast<unsigned char*>(frame->data.data());
        *piLen = static_cast<int>(frame->data.size());
        if (piFrameType != nullptr) {
            *piFrameType = frame->key ? ZJ_FRAME_TYPE_KEY : ZJ_FRAME_TYPE_DELTA;
        }
        if (puiTimeStamp != nullptr) {
            *puiTimeStamp = frame->timestamp;
        }
        if (puiFrameInfo != nullptr) {
            *puiFrameInfo = frame->info;
        }
        // Only the pointer moves, not the frame, so the address already handed out stays good.
        // Without this the local `frame` would give up its hold on return and the caller's bytes
        // could go with it.
        held = std::move(frame);
        return ZJ_MEDIA_OK;
    });
}

std::uint64_t openStream(StreamPlan plan)
{
    const std::uint64_t handle = static_cast<std::uint64_t>(simcloud::RequestIds::next());
    // The stream is registered before the caller learns its handle, so the very first fetch or
    // control call with that handle can find it.
    StreamRegistry::instance().add(std::make_shared<MediaStream>(handle, std::move(plan)));
    return handle;
}

// Shared by card and cloud playback. It takes the first slice of the wanted day that ends after
// the wanted time, and plays to the end of that slice. With slices 10:00-10:05 and 10:20-10:30,
// asking for 10:03 plays 10:03-10:05, asking for 10:10 plays 10:20-10:30, and asking for 10:40
// gives 0. Every failure is reported as handle 0, without a reason.
std::uint64_t createRecording(const char* function, const char* pcDeviceId, unsigned int uiChannel,
                              const char* pcStartTime, simcloud::RecordSource source)
{
    const Request request(function,
                          {RequestLog::text(pcDeviceId), std::to_string(uiChannel), RequestLog::text(pcStartTime)});
    if (request.refusal() != 0) {
        return 0;
    }
    MediaDeviceProfile profile;
    long long wanted = 0;
    // The order of these tests matters: the start time is parsed only once it is known not to be
    // null, and parsing is what fills `wanted`. The channel must be 0 or ZJ_RECORD_CHANNEL_ALL; a
    // single other channel is refused.
    if (!simcloud::mediaDeviceProfile(textOf(pcDeviceId), profile) || !simcloud::mediaDeviceSeen(pcDeviceId)
        || pcStartTime == nullptr || !simcloud::Timeline::parseDayTime(pcStartTime, wanted)
        || (uiChannel != 0 && uiChannel != ZJ_RECORD_CHANNEL_ALL)) {
        return 0;
    }
    // The storage card is in the device; the cloud keeps its recordings
    // whatever the device does.
    if (source == simcloud::RecordSource::Card && profile.state != SimcloudMediaState::Online) {
        return 0;
    }
    // Slices and events are both asked for with this one midnight. No second day is tried, so a
    // time after the day's last slice finds nothing.
    const long long midnight = simcloud::Timeline::localMidnight(wanted);
    const auto slices = simcloud::Timeline::slices(pcDeviceId, profile, source, midnight);
    // Points into `slices`, so that list must stay alive and unchanged until the plan has been
    // filled.
    const simcloud::RecordSlice* chosen = nullptr;
    for (const auto& slice : slices) {
        // The end is exclusive: a wanted time equal to a slice's end goes on to the next slice,
        // which avoids opening a stream of zero length. Stopping at the first match gives the
        // nearest slice only as long as the list is in time order.
        if (slice.endMs > wanted) {
            chosen = &slice;
            break;
        }
    }
    if (chosen == nullptr) {
        return 0;
    }
    StreamPlan plan;
    plan.deviceId = pcDeviceId;
    plan.profile = profile;
    plan.live = false;
    plan.source = source;
    plan.codeStream = 0;
    plan.allCameras = uiChannel == ZJ_RECORD_CHANNEL_ALL;
    plan.withAudio = true;
    // The later of the two times. A wanted time inside the slice starts there; one in the gap
    // before it moves forward to the slice's start, so playback never begins where nothing was
    // recorded.
    plan.startMs = wanted > chosen->startMs ? wanted : chosen->startMs;
    plan.endMs = chosen->endMs;
    plan.dayStartMs = midnight;
    // The events are asked for by day, not by slice, so the plan may hold some that lie outside
    // startMs to endMs. Those without a box are dropped, and the rest are moved out of the list
    // rather than copied.
    for (auto& event : simcloud::Timeline::events(pcDeviceId, profile, source, midnight)) {
        if (!event.box.empty()) {
            plan.boxEvents.push_back(std::move(event));
        }
    }
    return openStream(std::move(plan));
}

} // namespace

extern "C" {

// Opens a live stream and returns its handle, or 0 on any refusal. Unlike cloud playback, it needs
// the device to be online.
uint64_t ZJ_CreatLiveStream(const char* pcDeviceId, int iWithAudio, int iCamera, int iCodeStream)
{
    // The return type is spelled out because the body returns both a plain 0 and a 64-bit handle,
    // from which the compiler could not deduce one type.
    return guarded<uint64_t>(0, [&]() -> uint64_t {
        const Request request("ZJ_CreatLiveStream", {RequestLog::text(pcDeviceId), std::to_string(iWithAudio),
                                                     std::to_string(iCamera), std::to_string(iCodeStream)});
        if (request.refusal() != 0) {
            return 0;
        }
        MediaDeviceProfile profile;
        // The profile is read only after the lookup has filled it, so that call must stay first.
        // Camera indexes start at 0: with a cameraCount of 2, cameras 0 and 1 are accepted and 2
        // is refused.
        if (!simcloud::mediaDeviceProfile(textOf(pcDeviceId), profile) || profile.state != SimcloudMediaState::Online
            || !simcloud::mediaDeviceSeen(pcDeviceId) || iCamera < 0 || iCamera >= profile.cameraCount
            || (iCodeStream != 0 && iCodeStream != 1)) {
            return 0;
        }
        StreamPlan plan;
        plan.deviceId = pcDeviceId;
        plan.profile = profile;
        plan.live = true;
        plan.codeStream = iCodeStream;
        plan.camera = iCamera;
        plan.withAudio = iWithAudio != 0;
        plan.startMs = nowMs();
        // Derived from startMs, not from a second reading of the clock, so the two cannot fall on
        // different days when a stream is opened around midnight.
        plan.dayStartMs = simcloud::Timeline::localMidnight(plan.startMs);
        return openStream(std::move(plan));
    });
}

// Plays from the storage card, so an offline device gives 0 here where ZJ_CreatCloudStream may
// still succeed.
uint64_t ZJ_CreatRecordStream(const char* pcDeviceId, unsigned int uiChannel, const char* pcStartTime)
{
    return guarded<uint64_t>(0, [&] {
        return createRecording("ZJ_CreatRecordStream", pcDeviceId, uiChannel, pcStartTime,
                               simcloud::RecordSource::Card);
    });
}

uint64_t ZJ_CreatCloudStream(const char* pcDeviceId, unsigned int uiChannel, const char* pcStartTime)
{
    return guarded<uint64_t>(0, [&] {
        return createRecording("ZJ_CreatCloudStream", pcDeviceId, uiChannel, pcStartTime,
                               simcloud::RecordSource::Cloud);
    });
}

// Ends either kind of stream, one held in the registry or a download. A refused request returns
// before anything is removed, so the stream goes on and can be stopped later.
int ZJ_StopStream(uint64_t ullStreamHandle)
{
    return guarded<int>(ZJ_MEDIA_ERR_ARGUMENT, [&] {
        const Request request("ZJ_StopStream", {handleText(ullStreamHandle)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        // Taken out of the registry before it is stopped, so calls that look the handle up from
        // now on no longer find it. A fetch already under way keeps its own shared pointer.
        std::shared_ptr<MediaStream> stream = StreamRegistry::instance().remove(ullStreamHandle);
        if (!stream) {
            // A handle unknown to the registry may belong to a download; only when that fails too
            // is it an argument error.
            return simcloud::stopDownloadStream(ullStreamHandle) ? ZJ_MEDIA_OK : ZJ_MEDIA_ERR_ARGUMENT;
        }
        stream->stop();
        return ZJ_MEDIA_OK;
    });
}

int ZJ_GetVideoDescribe(uint64_t ullStreamHandle, int iCamera, stru_ZJ_VIDEO_DESCRIBE* pstDescribe)
{
    return guarded<int>(ZJ_MEDIA_ERR_ARGUMENT, [&] {
        const Request request("ZJ_GetVideoDescribe", {handleText(ullStreamHandle), std::to_string(iCamera)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        std::shared_ptr<MediaStream> stream = StreamRegistry::instance().find(ullStreamHandle);
        if (!stream || pstDescribe == nullptr) {
            return ZJ_MEDIA_ERR_ARGUMENT;
        }
        stream->describeVideo(iCamera, *pstDescribe);
        // Applied last, so that the override has the final word over what the stream filled in.
        simcloud::applyVideoDescribeOverride(*pstDescribe);
        return ZJ_MEDIA_OK;
    });
}

int ZJ_GetAudioDescribe(uint64_t ullStreamHandle, stru_ZJ_AUDIO_PARAM* pstParam)
{
    return guarded<int>(ZJ_MEDIA_ERR_ARGUMENT, [&] {
        const Request request("ZJ_GetAudioDescribe", {handleText(ullStreamHandle)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        std::shared_ptr<MediaStream> stream = StreamRegistry::instance().find(ullStreamHandle);
        if (!stream || pstParam == nullptr) {
            return ZJ_MEDIA_ERR_ARGUMENT;
        }
        stream->describeAudio(*pstParam);
        return ZJ_MEDIA_OK;
    });
}

int ZJ_GetVideoFrameEx(uint64_t ullStreamHandle, unsigned char** ppucData, int* piLen, int* piFrameType,
                       unsigned int* puiTimeStamp, unsigned int* puiFrameInfo, double dScale, int iCamera)
{
    (void)dScale;
    // Indexing the map makes an empty slot the first time a camera is fetched on this thread.
    // References into a std::map stay valid when other cameras add theirs, so the slot can be
    // passed on by reference.
    return fetchFrame("ZJ_GetVideoFrameEx", ullStreamHandle, ppucData, piLen, piFrameType, puiTimeStamp, puiFrameInfo,
                      tlsVideoFrames[iCamera],
                      [iCamera](MediaStream& stream, FramePtr& frame) { return stream.fetchVideo(iCamera, frame); });
}

int ZJ_GetAudioFrame(uint64_t ullStreamHandle, unsigned char** ppucData, int* piLen, unsigned int* puiTimeStamp,
                     unsigned int* puiFrameInfo)
{
    return fetchFrame("ZJ_GetAudioFrame", ullStreamHandle, ppucData, piLen, nullptr, puiTimeStamp, puiFrameInfo,
                      tlsAudioFrame, [](MediaStream& stream, FramePtr& frame) { return stream.fetchAudio(frame); });
}

int ZJ_PausePlay(uint64_t ullStreamHandle)
{
    return guarded<int>(ZJ_MEDIA_ERR_ARGUMENT, [&] {
        const Request request("ZJ_PausePlay", {handleText(ullStreamHandle)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        std::shared_ptr<MediaStream> stream = StreamRegistry::instance().find(ullStreamHandle);
        return stream ? stream->pause() : ZJ_MEDIA_ERR_ARGUMENT;
    });
}

int ZJ_ResumePlay(uint64_t ullStreamHandle)
{
    return guarded<int>(ZJ_MEDIA_ERR_ARGUMENT, [&] {
        const Request request("ZJ_ResumePlay", {handleText(ullStreamHandle)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        std::shared_ptr<MediaStream> stream = StreamRegistry::instance().find(ullStreamHandle);
        return stream ? stream->resume() : ZJ_MEDIA_ERR_ARGUMENT;
    });
}

// Only the scale is passed to the stream; the mode goes no further than the request's arguments.
// There the scale has six decimals, so 0.5 appears as "0.500000".
int Zj_SetStreamPlayScale(uint64_t ullStreamHandle, int iMode, double dScale)
{
    return guarded<int>(ZJ_MEDIA_ERR_ARGUMENT, [&] {
        const Request request("Zj_SetStreamPlayScale",
                              {handleText(ullStreamHandle), std::to_string(iMode), std::to_string(dScale)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        std::shared_ptr<MediaStream> stream = StreamRegistry::instance().find(ullStreamHandle);
        return stream ? stream->setScale(dScale) : ZJ_MEDIA_ERR_ARGUMENT;
    });
}

int ZJ_GetStreamRegionInfByTimeStamp(uint64_t ullStreamHandle, int iTimeStamp, unsigned int* puiRegion)
{
    // The region is zeroed first, so a fault or an unknown handle leaves 0 rather than the answer
    // to an earlier query.
    return guarded<int>(ZJ_MEDIA_ERR_ARGUMENT, [&] {
        if (puiRegion != nullptr) {
            *puiRegion = 0;
        }
        const int fault = hotFault("ZJ_GetStreamRegionInfByTimeStamp");
        if (fault != 0) {
            return fault;
        }
        std::shared_ptr<MediaStream> stream = StreamRegistry::instance().find(ullStreamHandle);
        if (!stream || puiRegion == nullptr) {
            return ZJ_MEDIA_ERR_ARGUMENT;
        }
        return stream->region(iTimeStamp, *puiRegion);
    });
}

int ZJ_RecordLiveStream(uint64_t ullStreamHandle, const char* pcPath)
{
    return guarded<int>(ZJ_MEDIA_ERR_ARGUMENT, [&] {
        const Request request("ZJ_RecordLiveStream", {handleText(ullStreamHandle), RequestLog::text(pcPath)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        std::shared_ptr<MediaStream> stream = StreamRegistry::instance().find(ullStreamHandle);
        // An empty path is refused like a null one, before the stream is asked to record.
        if (!stream || pcPath == nullptr || *pcPath == '\0') {
            return ZJ_MEDIA_ERR_ARGUMENT;
        }
        return stream->startRecording(pcPath);
    });
}

int ZJ_StopRecordLiveStream(uint64_t ullStreamHandle)
{
    return guarded<int>(ZJ_MEDIA_ERR_ARGUMENT, [&] {
        const Request request("ZJ_StopRecordLiveStream", {handleText(ullStreamHandle)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        std::shared_ptr<MediaStream> stream = StreamRegistry::instance().find(ullStreamHandle);
        return stream ? stream->stopRecording() : ZJ_MEDIA_ERR_ARGUMENT;
    });
}

// Opens talk to an online device and returns its handle, or 0. The handle comes from Talk and not
// from the stream registry, so it has to be closed with ZJ_StopPushAudioStream; ZJ_StopStream does
// not look there.
uint64_t ZJ_PushAudioStream(const char* pcDeviceId)
{
    return guarded<uint64_t>(0, [&]() -> uint64_t {
        const Request request("ZJ_PushAudioStream", {RequestLog::text(pcDeviceId)});
        if (request.refusal() != 0) {
            return 0;
        }
        if (simcloud::mediaDeviceState(textOf(pcDeviceId)) != SimcloudMediaState::Online
            || !simcloud::mediaDeviceSeen(textOf(pcDeviceId))) {
            return 0;
        }
        return simcloud::Talk::instance().open(pcDeviceId);
    });
}

int ZJ_StopPushAudioStream(uint64_t ullTalkHandle)
{
    return guarded<int>(ZJ_MEDIA_ERR_ARGUMENT, [&] {
        const Request request("ZJ_StopPushAudioStream", {handleText(ullTalkHandle)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        return simcloud::Talk::instance().close(ullTalkHandle) ? ZJ_MEDIA_OK : ZJ_MEDIA_ERR_ARGUMENT;
    });
}

int ZJ_SetAudioParameter(stru_ZJ_AUDIO_PARAM* pstParam)
{
    return guarded<int>(0, [&] {
        // The arguments are gathered before the request is made, because a null parameter has no
        // fields to read; the request then carries "<null>" in their place.
        std::vector<std::string> args;
        if (pstParam == nullptr) {
            args.push_back("<null>");
        } else {
            args = {std::to_string(pstParam->uiEncType), std::to_string(pstParam->uiSampleRate),
                    std::to_string(pstParam->uiChannel), std::to_string(pstParam->uiSampleBits)};
        }
        const Request request("ZJ_SetAudioParameter", std::move(args));
        // Success is non-zero here, so a refusal reads as 0.
        if (request.refusal() != 0 || pstParam == nullptr) {
            return 0;
        }
        // No handle is involved: the format is set on the one Talk instance, not on a particular
        // talk.
        return simcloud::Talk::instance().setFormat(*pstParam) ? 1 : 0;
    });
}

int ZJ_WriteAudioFrame(unsigned char* pucData, int iLen, unsigned int uiTimeStamp)
{
    return guarded<int>(0, [&] {
        (void)uiTimeStamp;
        // Any armed failure reads as 0 here, whatever its own result: a fault with result -5 still
        // returns 0, not -5.
        if (hotFault("ZJ_WriteAudioFrame") != 0) {
            return 0;
        }
        return simcloud::Talk::instance().write(pucData, iLen);
    });
}

} // extern "C"
