#ifndef SIMCLOUD_MEDIA_MEDIASTREAM_H
#define SIMCLOUD_MEDIA_MEDIASTREAM_H

#include "Encoders.h"
#include "MediaDevices.h"
#include "Mp4Recorder.h"
#include "Picture.h"
#include "Timeline.h"
#include "client_sdk.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace simcloud {

class BusyLoop;

// One coded frame as a fetch hands it out. Shared: the fetching thread keeps
// it until its next fetch, whatever becomes of the stream.
struct EncodedFrame
{
    std::vector<std::uint8_t> data;
    bool key = false;
    unsigned int timestamp = 0; // ms since the stream's day start
    unsigned int info = 0;
    long long epochMs = 0;
};
using FramePtr = std::shared_ptr<const EncodedFrame>;

// What a stream plays.
struct StreamPlan
{
    std::string deviceId;
    MediaDeviceProfile profile;
    bool live = true;
    RecordSource source = RecordSource::Card; // recordings
    int codeStream = 0;                       // 0 main, 1 sub
    int camera = 0;                           // live: the camera
    bool allCameras = false;                  // recordings on channel 65535
    bool withAudio = true;
    long long startMs = 0;             // epoch ms of the first frame
    long long endMs = 0;               // recordings: end of the slice
    long long dayStartMs = 0;          // timestamps count from here
    std::vector<MediaEvent> boxEvents; // human and face events around the recording
};

// A live or recorded stream. Frames are made when fetched, paced by a
// steady clock: each source (a camera's video, the sound) keeps the due time
// of its next frame and a small bounded queue. Live streams that fall behind
// skip to the present with a key frame; recordings hold their position
// instead and go on where they were.
class MediaStream
{
public:
    MediaStream(std::uint64_t handle, StreamPlan plan);
    ~MediaStream();
    MediaStream(const MediaStream&) = delete;
    MediaStream& operator=(const MediaStream&) = delete;

    std::uint64_t handle() const { return handle_; }
    bool live() const { return plan_.live; }
    const StreamPlan& plan() const { return plan_; }

    int fetchVideo(int camera, FramePtr& frame);
    int fetchAudio(FramePtr& frame);
    bool describeVideo(int camera, stru_ZJ_VIDEO_DESCRIBE& describe) const;
    void describeAudio(stru_ZJ_AUDIO_PARAM& param) const;

    int pause();
    int resume();
    int setScale(double scale);
    int region(int timestamp, unsigned int& word) const;

    int startRecording(const std::string& path);
    int stopRecording();

    // Ends the stream: no fetch makes frames afterwards, the local recording
    // is completed and queued play-status pushes are dropped. Waits for a
    // push that is running, except on the dispatcher thread.
    void stop();

private:
    using SteadyClock = std::chrono::steady_clock;

    struct VideoSource
    {
        std::mutex mutex;
        int camera = 0;
        std::unique_ptr<PictureCanvas> canvas;
        VideoEncoder encoder;
        // H.264 of the same pictures for a local recording of a stream in
        // another encoding.
        VideoEncoder recordEncoder;
        std::shared_ptr<const BusyLoop> busyLoop;
        size_t busyIndex = 0;
        int recordSinceKey = 0;
        bool broken = false;
        std::deque<FramePtr> queue;
        bool running = false;
        SteadyClock::time_point nextDue;
        double nextPos = 0;
        int sinceKey = 0;
        bool needKey = true;
        bool ended = false;
        std::unique_ptr<Mp4Recorder> recorder;
        // The recording ended early because its file could not be written;
        // the stop of the recording reports it.
        bool recordFailed = false;
        std::vector<std::uint8_t> scratch;
    };

    struct AudioSource
    {
        std::mutex mutex;
        std::deque<FramePtr> queue;
        bool running = false;
        SteadyClock::time_point nextDue;
        double nextPos = 0;
        bool ended = false;
    };

    VideoSource* videoSource(int camera);
    bool dataFlowing();
    void produceVideo(VideoSource& source, SteadyClock::time_point now);
    void produceAudio(AudioSource& source, SteadyClock::time_point now);
    PersonBox boxAt(long long epochMs, int camera) const;
    // Runs `notice` on the dispatcher thread, under the notice lock, unless
    // the stream has been stopped or released by then.
    void postNotice(std::function<void(MediaStream&)> notice);
    void postEnd();
    // Tells the play-status callback that the local recording of `camera`
    // could not be written, unless it was stopped before the push runs.
    void postRecordFailed(int camera);
    int baseWidth() const;
    int baseHeight() const;
    // The picture size of the frame standing for `epochMs`.
    void sizeAt(long long epochMs, int& width, int& height) const;
    void recordFrame(VideoSource& source, const PictureContent& content, const FramePtr& frame);

    const std::uint64_t handle_;
    const StreamPlan plan_;
    const SteadyClock::time_point created_;
    // Taken from the media settings when the stream is made.
    const bool busy_;
    const bool looped_; // a live stream made while looped live pictures were on
    const int resizePeriodMs_;

    std::atomic<bool> stopped_ {false};
    std::atomic<bool> paused_ {false};
    std::atomic<double> scale_ {1.0};
    std::atomic<double> lastVideoPos_ {0};
    std::atomic<long long> lastFetchedMs_ {0};
    std::atomic<bool> endPosted_ {false};

    // The device's state and stopped data, looked up at most every 200 ms.
    std::mutex flowMutex_;
    SteadyClock::time_point flowCheckedAt_;
    bool flowChecked_ = false;
    bool flowing_ = true;

    std::mutex sourcesMutex_; // guards the map, not the sources
    std::map<int, std::unique_ptr<VideoSource>> video_;
    AudioSource audio_;

    // Held while a play-status push of this stream runs.
    std::mutex noticeMutex_;
};

// Code bytes per sound frame made from now on, for every stream (0: the
// usual 40 ms).
void setAudioFrameBytes(int bytes);
// Busy pictures (fine moving texture at a held rate) for the streams made
// from now on.
void setBusyPictures(bool busy);
void setLoopedLivePictures(bool looped);
// CPU time spent making live and recorded frames, since the process began:
// on the fetching threads, and on the threads of coders that code on their own.
long long productionCpuNanoseconds();

// The open streams by handle.
class StreamRegistry
{
public:
    static StreamRegistry& instance();
    void add(std::shared_ptr<MediaStream> stream);
    std::shared_ptr<MediaStream> find(std::uint64_t handle);
    std::shared_ptr<MediaStream> remove(std::uint64_t handle);
    int count();
    // Stops and forgets every stream (for the SDK's orderly end).
    void stopAll();

private:
    StreamRegistry() = default;
    std::mutex mutex_;
    std::map<std::uint64_t, std::shared_ptr<MediaStream>> streams_;
};

} // namespace simcloud

#endif // SIMCLOUD_MEDIA_MEDIASTREAM_H
