/*
 * Makes the coded pictures and sound of live and recorded streams on demand. No thread here
 * produces frames: each fetch works out from the steady clock which frames are due, makes them
 * into a short queue and hands out the first. Each camera's source and the sound have a mutex of
 * their own, while pause, scale and stop are atomics that the fetches read. Notices to the
 * application go through the Dispatcher, which finds a stream by its handle in StreamRegistry, so
 * a stream must be registered before it can send any. After stop() fetches return an error.
 */
#include "MediaStream.h"

#include "CallbackRegistry.h"
#include "CodecLibraries.h"
#include "Dispatcher.h"
#include "G711.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <tuple>
#include <utility>

namespace simcloud {

namespace {

// About a second of each: a consumer held up that long loses nothing.
constexpr size_t kVideoQueue = 16;
constexpr size_t kAudioQueue = 25;
constexpr int kAudioFrameMs = 40;
constexpr int kAudioRate = 8000;
// 8000 * 40 / 1000 = 320 samples, and as many bytes, since G.711 codes a sample in one byte.
constexpr int kAudioSamples = kAudioRate * kAudioFrameMs / 1000;
// Code bytes of the sound frames made from now on; 0 for kAudioSamples.
std::atomic<int> audioFrameBytes {0};
// This switch and the next are read in the MediaStream constructor, so changing them does not
// affect open streams.
std::atomic<bool> busyPictures {false};
std::atomic<bool> loopedLivePictures {false};
// Busy pictures are coded near these rates (kbit/s).
constexpr int kBusyMainKbps = 2000;
constexpr int kBusySubKbps = 500;
constexpr int kBusyLoopSeconds = 2;
std::atomic<long long> productionCpuNs {0};

long long threadCpuNs()
{
    // This clock counts the calling thread alone, so two readings can be compared only when both
    // come from the same thread.
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Counts the CPU time of making frames on the fetching thread, so that a
// benchmark can tell a player's own cost from simcloud's.
class ProductionTimer
{
public:
    ProductionTimer() : start_(threadCpuNs()) {}
    // Relaxed order is enough: the sum guards no other data.
    ~ProductionTimer() { productionCpuNs.fetch_add(threadCpuNs() - start_, std::memory_order_relaxed); }
    ProductionTimer(const ProductionTimer&) = delete;
    ProductionTimer& operator=(const ProductionTimer&) = delete;

private:
    long long start_;
};
constexpr double kMaxSendFactor = 2.0; // at most twice the frame rate, whatever the scale
constexpr double kPi = 3.14159265358979323846;

long long wallNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The phase follows from the time alone, so no oscillator state is kept between frames. The
// chirp's phase is the integral of 300 + 600 * tau Hz; over 2 s that makes 1800 whole cycles, and
// the steady tone makes 440 in its second, so neither clicks where fmod wraps.
std::int16_t toneSample(bool chirp, double seconds)
{
    double phase;
    if (chirp) {
        // 300 Hz rising to 1500 Hz every 2 s.
        const double tau = std::fmod(seconds, 2.0);
        phase = 2 * kPi * (300.0 * tau + 300.0 * tau * tau);
    } else {
        phase = 2 * kPi * 440.0 * std::fmod(seconds, 1.0);
    }
    return static_cast<std::int16_t>(std::lround(8000.0 * std::sin(phase)));
}

} // namespace

// A loop of two seconds of coded pictures that streams serve with their own
// timestamps, coded once per kind. Busy pictures are coded once per encoding,
// size and rate: coding full-HD texture live for several streams would take
// the very processor a benchmark measures the player on. Looped live
// pictures are a device's usual ones, coded once per device, camera, stream,
// encoding, size and rate.
class BusyLoop
{
public:
    // What one loop shows and how it is coded.
    struct Kind
    {
        int encoding = 0;
        int width = 0;
        int height = 0;
        int fps = 0;
        int kbps = 0;
        bool busy = true;
        std::uint64_t seed = 0x5EED;
        PictureContent content;

        // Every field in which two kinds made here can differ must be compared, or a stream would
        // be served another's pictures. The content's time is left out because make() sets it.
        bool operator<(const Kind& other) const
        {
            return std::tie(encoding, width, height, fps, kbps, busy, seed, content.deviceName, content.camera,
                            content.codeStream)
                   < std::tie(other.encoding, other.width, other.height, other.fps, other.kbps, other.busy, other.seed,
                              other.content.deviceName, other.content.camera, other.content.codeStream);
        }
    };

    static std::shared_ptr<BusyLoop> get(int encoding, int width, int height, int fps, int kbps)
    {
        Kind kind;
        kind.encoding = encoding;
        kind.width = width;
        kind.height = height;
        kind.fps = fps;
        kind.kbps = kbps;
        // A fixed name and the default seed, so that busy streams of different devices share one
        // loop.
        kind.content.deviceName = "BUSY";
        return get(kind);
    }

    static std::shared_ptr<BusyLoop> get(const Kind& kind)
    {
        // Entries are never removed: a loop once coded stays in memory for the rest of the
        // process.
        static std::mutex mutex;
        static std::map<Kind, std::shared_ptr<BusyLoop>> loops;
        std::shared_ptr<BusyLoop> loop;
        {
            std::lock_guard<std::mutex> lock(mutex);
            std::shared_ptr<BusyLoop>& entry = loops[kind];
            if (!entry) {
                entry = std::make_shared<BusyLoop>();
            }
            loop = entry;
        }
        // Made outside the table's lock: other loops are not held up.
        std::call_once(loop->made_, [&] { loop->make(kind); });
        // Threads asking for the same kind wait in call_once until the loop is made. A failed make
        // leaves no frames and is not tried again, so later calls for that kind get null too.
        return loop->frames_.empty() ? nullptr : loop;
    }

    // The frame at `index` (a key frame from there on when `key` asks for
    // one); `index` moves on.
    bool take(size_t& index, bool key, std::vector<std::uint8_t>& out) const
    {
        // The position belongs to the caller and the loop is not changed, so several streams can
        // read it at once. With 30 frames and key frames at 0 and 15, asking for a key frame at 7
        // gives frame 15 and moves the index to 16. The search ends because the first frame kept
        // is a key frame.
        index %= frames_.size();
        while (key && !keys_[index]) {
            index = (index + 1) % frames_.size();
        }
        // A copy, since other streams go on using the stored frame.
        out = frames_[index];
        const bool isKey = keys_[index];
        index = (index + 1) % frames_.size();
        return isKey;
    }

private:
    void make(const Kind& kind)
    {
        const PictureCanvas canvas(kind.width, kind.height, kind.seed, kind.busy);
        VideoEncoder encoder;
        if (!encoder.open(kind.width, kind.height, kind.fps, kind.encoding, kind.kbps)) {
            return;
        }
        PictureContent content = kind.content;
        content.epochMs = wallNowMs();
        // A second first, so that the rate control has settled in the loop.
        const int fps = kind.fps;
        // At 15 fps with a set rate, 45 pictures are coded and the last 30 kept. The lead is a
        // whole second, so the first one kept falls on a key frame, and going round from the last
        // frame to the first decodes cleanly.
        const int lead = kind.kbps > 0 ? fps : 0;
        const int count = fps * kBusyLoopSeconds;
        for (int i = 0; i < lead + count; ++i) {
            PlanesI420 planes;
            std::vector<std::uint8_t> unit;
            const bool key = i % fps == 0 || kind.encoding == ZJ_VIDEO_ENC_JPEG;
            if (!encoder.picture(planes)) {
                // Empty frames are how get() recognises a failure, so a loop cut short must not
                // keep the ones already made.
                frames_.clear();
                return;
            }
            canvas.draw(content, planes);
            if (!encoder.encode(key, unit)) {
                frames_.clear();
                return;
            }
            if (i >= lead) {
                frames_.push_back(std::move(unit));
                keys_.push_back(key);
            }
            content.epochMs += 1000 / fps;
        }
    }

    std::once_flag made_;
    std::vector<std::vector<std::uint8_t>> frames_;
    std::vector<bool> keys_;
};

// The switches and the resize period are fixed here for the stream's life. The initialisers after
// plan_ read the member, because the parameter has been moved from. Only live streams can be
// looped; busy pictures also apply to recordings.
MediaStream::MediaStream(std::uint64_t handle, StreamPlan plan)
    : handle_(handle),
      plan_(std::move(plan)),
      created_(SteadyClock::now()),
      busy_(busyPictures.load()),
      looped_(plan_.live && loopedLivePictures.load()),
      resizePeriodMs_(mediaResizePeriod(plan_.deviceId))
{
    openCodecLibraries();
}

MediaStream::~MediaStream() = default;

// Busy main streams are full HD, like the cameras whose load they stand for.
int MediaStream::baseWidth() const
{
    // Code stream 0 is the main stream; any other value gets the small size.
    return plan_.codeStream != 0 ? 640 : busy_ ? 1920 : 1280;
}

int MediaStream::baseHeight() const
{
    return plan_.codeStream != 0 ? 360 : busy_ ? 1080 : 720;
}

// The size depends only on the picture's time, so describeVideo() can work out the size of a
// picture already sent. With a period of 5000 ms, time 12000 gives phase 2, and a 1280x720 stream
// is then 960x540; in phase 1 it is 1280x960. Busy streams keep their size.
void MediaStream::sizeAt(long long epochMs, int& width, int& height) const
{
    width = baseWidth();
    height = baseHeight();
    if (resizePeriodMs_ <= 0 || busy_) {
        return;
    }
    // The base size, then taller at the same width (a change that a width
    // check alone misses), then smaller in both; even sizes for 4:2:0.
    const long long phase = (epochMs / resizePeriodMs_) % 3;
    if (phase == 1) {
        height = height * 4 / 3 / 2 * 2;
    } else if (phase == 2) {
        width = width * 3 / 4 / 2 * 2;
        height = height * 3 / 4 / 2 * 2;
    }
}

// A live stream serves just its own camera; a recording serves all of the device's or only camera
// 0. Sources are made on first use, and no method here erases one, so the pointer outlives the
// lock for as long as the stream exists.
MediaStream::VideoSource* MediaStream::videoSource(int camera)
{
    const bool served = plan_.live
                            ? camera == plan_.camera
                            : (plan_.allCameras ? camera >= 0 && camera < plan_.profile.cameraCount : camera == 0);
    if (!served) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(sourcesMutex_);
    std::unique_ptr<VideoSource>& source = video_[camera];
    if (!source) {
        source.reset(new VideoSource);
        source->camera = camera;
    }
    return source.get();
}

// The answer is kept for 200 ms, because working it out takes the device table's lock and the
// world's, too much for every fetch. A device going offline is therefore noticed a little late.
bool MediaStream::dataFlowing()
{
    std::lock_guard<std::mutex> lock(flowMutex_);
    const auto now = SteadyClock::now();
    if (!flowChecked_ || now - flowCheckedAt_ > std::chrono::milliseconds(200)) {
        flowing_ = mediaDeviceState(plan_.deviceId) == SimcloudMediaState::Online && !mediaDataStopped(plan_.deviceId)
                   && mediaDeviceSeen(plan_.deviceId);
        flowChecked_ = true;
        flowCheckedAt_ = now;
    }
    return flowing_;
}

PersonBox MediaStream::boxAt(long long epochMs, int camera) const
{
    for (const MediaEvent& event : plan_.boxEvents) {
        // The box shows from 2 s before the event until 10 s after it, end excluded: an event at
        // 60000 covers 58000 to 69999. Where events overlap, the first in the list wins.
        if (event.camera == camera && !event.box.empty() && epochMs >= event.timeMs - 2000
            && epochMs < event.timeMs + 10000) {
            return event.box;
        }
    }
    return PersonBox();
}

// The caller holds the source's mutex. Two clocks run here: nextDue says when a frame is to be
// sent, nextPos which moment it shows.
void MediaStream::produceVideo(VideoSource& source, SteadyClock::time_point now)
{
    const double scale = plan_.live ? 1.0 : scale_.load();
    // Fast play sends at most twice the frames and skips further between them. At 15 fps and scale
    // 4 the rate is 30 a second and each frame moves 133 ms on; at scale 0.5 it is 7.5 a second
    // with steps of 67 ms.
    const double rate = plan_.profile.fps * std::min(scale, kMaxSendFactor);
    const auto interval = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / rate));
    const double step = scale * 1000.0 / rate;
    // About one key frame per second of sending, whatever the scale.
    const int gop = std::max(1, static_cast<int>(std::lround(rate)));

    if (!source.running) {
        source.running = true;
        source.nextDue = now;
        source.needKey = true;
        // Zero marks a source that has never run; a recording that starts again after an
        // interruption goes on from where it was.
        if (source.nextPos == 0) {
            source.nextPos = plan_.live ? static_cast<double>(wallNowMs()) : static_cast<double>(plan_.startMs);
        }
    }
    // Far behind: live jumps to the present, a recording keeps its place.
    if (now - source.nextDue > interval * static_cast<int>(kVideoQueue)) {
        source.nextDue = now;
        if (plan_.live) {
            source.queue.clear();
            source.needKey = true;
            source.nextPos = static_cast<double>(wallNowMs());
        }
    }
    // The queue limit bounds the work of one fetch after a delay, as well as the memory held.
    while (source.nextDue <= now && source.queue.size() < kVideoQueue && !source.ended) {
        // The end is exclusive. Frames already queued are still handed out before the end is
        // reported.
        if (!plan_.live && source.nextPos >= static_cast<double>(plan_.endMs)) {
            source.ended = true;
            break;
        }
        const long long epochMs = std::llround(source.nextPos);
        int width = 0;
        int height = 0;
        sizeAt(epochMs, width, height);
        // True for the first picture as well, so this is where the coder or the loop is first set
        // up.
        if (!source.canvas || source.canvas->width() != width || source.canvas->height() != height) {
            // A new size starts with a key frame of its own.
            source.canvas.reset(new PictureCanvas(width, height, plan_.profile.seed + source.camera, busy_));
            if (busy_) {
                const int kbps = plan_.codeStream == 0 ? kBusyMainKbps : kBusySubKbps;
                source.busyLoop = BusyLoop::get(plan_.profile.videoEncoding, width, height, plan_.profile.fps, kbps);
                source.broken = !source.busyLoop;
            } else if (looped_) {
                BusyLoop::Kind kind;
                kind.encoding = plan_.profile.videoEncoding;
                kind.width = width;
                kind.height = height;
                kind.fps = plan_.profile.fps;
                kind.busy = false;
                // The same seed as the canvas above: the camera number gives each camera of a
                // device its own scene.
                kind.seed = plan_.profile.seed + source.camera;
                kind.content.deviceName = plan_.profile.name;
                kind.content.camera = source.camera;
                kind.content.codeStream = plan_.codeStream;
                source.busyLoop = BusyLoop::get(kind);
                source.broken = !source.busyLoop;
            } else {
                source.busyLoop.reset();
                source.broken = !source.encoder.open(width, height, plan_.profile.fps, plan_.profile.videoEncoding);
            }
            source.needKey = true;
        }
        // A failure lasts until the next size change sets up the coder again; without one, the
        // source makes no more pictures.
        if (source.broken) {
            return;
        }
        // Filled in also when the picture comes from a loop, since recordFrame() may have to draw
        // it again.
        PictureContent content;
        content.deviceName = plan_.profile.name;
        content.camera = source.camera;
        content.codeStream = plan_.codeStream;
        content.recorded = !plan_.live;
        content.epochMs = epochMs;
        if (!plan_.live) {
            content.box = boxAt(epochMs, source.camera);
        }
        auto frame = std::make_shared<EncodedFrame>();
        bool key = false;
        if (source.busyLoop) {
            // The loop may give a key frame that was not asked for, so its answer is used and not
            // the request. Stamps still come from this stream's own position.
            key = source.busyLoop->take(source.busyIndex, source.needKey, frame->data);
        } else {
            key = source.needKey || source.sinceKey >= gop || plan_.profile.videoEncoding == ZJ_VIDEO_ENC_JPEG;
            PlanesI420 planes;
            // The planes belong to the coder and must be fetched anew for each picture, then drawn
            // before encode().
            if (!source.encoder.picture(planes)) {
                source.broken = true;
                return;
            }
            source.canvas->draw(content, planes);
            if (!source.encoder.encode(key, frame->data)) {
                source.broken = true;
                return;
            }
        }
        frame->key = key;
        frame->epochMs = epochMs;
        // Milliseconds since the start of the plan's day, so 01:00 is 3600000; region() adds the
        // day start back.
        frame->timestamp = static_cast<unsigned int>(epochMs - plan_.dayStartMs);
        // Camera in the bits from 8 up, code stream below: camera 1, stream 1 gives 0x101.
        frame->info = static_cast<unsigned int>(source.camera) << 8 | static_cast<unsigned int>(plan_.codeStream);
        // The key frame itself counts as 1, so a gop of 15 puts a key frame at every 15th picture.
        source.sinceKey = key ? 1 : source.sinceKey + 1;
        source.needKey = false;
        if (source.recorder) {
            recordFrame(source, content, frame);
            // A file that cannot be written is given up at once: what it
            // holds is removed rather than left to fill the disk further.
            if (source.recorder->failed()) {
                source.recorder->finish();
                source.recorder.reset();
                source.recordFailed = true;
                postRecordFailed(source.camera);
            }
        }
        // Sound that starts or restarts takes its place from here.
        lastVideoPos_.store(source.nextPos);
        source.queue.push_back(std::move(frame));
        // Counted on from the last due time and not from now, so a late fetch makes up the frames
        // it missed and the average rate holds.
        source.nextDue += interval;
        source.nextPos += step;
        // A coder slower than the frame rate hands over what it has: a long
        // run would fall far behind, and the jump would drop all of it.
        if (SteadyClock::now() - now > interval) {
            break;
        }
    }
}

// The recording is H.264 at the stream's usual size: pictures of another
// size are left out, and pictures of another encoding are coded again.
void MediaStream::recordFrame(VideoSource& source, const PictureContent& content, const FramePtr& frame)
{
    if (source.canvas->width() != baseWidth() || source.canvas->height() != baseHeight()) {
        return;
    }
    // The stream's own coded data goes into the file as it is, so recording H.264 costs no second
    // coding.
    if (plan_.profile.videoEncoding == ZJ_VIDEO_ENC_H264) {
        source.recorder->write(frame->data, frame->key, frame->epochMs);
        return;
    }
    // startRecording() closes this coder, so a closed one means the file has no picture yet and
    // must begin with a key frame.
    const bool fresh = !source.recordEncoder.isOpen();
    if (fresh && !source.recordEncoder.open(baseWidth(), baseHeight(), plan_.profile.fps, ZJ_VIDEO_ENC_H264)) {
        return;
    }
    const bool key = fresh || source.recordSinceKey >= plan_.profile.fps;
    PlanesI420 planes;
    if (!source.recordEncoder.picture(planes)) {
        return;
    }
    // Drawn from the same content as the frame sent, so the file carries the same name and time.
    source.canvas->draw(content, planes);
    std::vector<std::uint8_t> unit;
    if (source.recordEncoder.encode(key, unit)) {
        source.recordSinceKey = key ? 1 : source.recordSinceKey + 1;
        source.recorder->write(unit, key, frame->epochMs);
    }
}

int MediaStream::fetchVideo(int camera, FramePtr& frame)
{
    frame.reset();
    VideoSource* source = videoSource(camera);
    if (source == nullptr) {
        return ZJ_MEDIA_ERR_NO_FRAME;
    }
    // Asked before the source's mutex is taken, so the world's lock is never waited for while
    // holding it.
    const bool flowing = dataFlowing();
    std::lock_guard<std::mutex> lock(source->mutex);
    // Checked under the mutex: stop() sets the flag and then takes this mutex, so once it has
    // passed this source no fetch can queue another frame.
    if (stopped_.load()) {
        return ZJ_MEDIA_ERR_ARGUMENT;
    }
    if (!flowing) {
        // The device sends nothing; when it does again, it starts with a key
        // frame.
        source->queue.clear();
        source->running = false;
        return ZJ_MEDIA_ERR_NO_FRAME;
    }
    // The queue is kept while paused, and its frames come first after resume().
    if (paused_.load()) {
        return ZJ_MEDIA_ERR_NO_FRAME;
    }
    {
        // The block ends the timing before the queue is touched, so only making frames is counted.
        const ProductionTimer timer;
        produceVideo(*source, SteadyClock::now());
    }
    if (source->queue.empty()) {
        // Reported only once the queue is empty, so that the last pictures reach the caller before
        // the notice.
        if (source->ended) {
            postEnd();
        }
        return ZJ_MEDIA_ERR_NO_FRAME;
    }
    frame = std::move(source->queue.front());
    source->queue.pop_front();
    // describeVideo() reports the size at this time, not that of pictures still waiting in the
    // queue.
    lastFetchedMs_.store(frame->epochMs);
    return ZJ_MEDIA_OK;
}

void MediaStream::produceAudio(AudioSource& source, SteadyClock::time_point now)
{
    const auto interval = std::chrono::milliseconds(kAudioFrameMs);
    if (!source.running) {
        source.running = true;
        source.nextDue = now;
        // Taking the picture's place keeps the two together after a pause or a change of scale.
        // Zero means no picture has been made yet.
        const double videoPos = lastVideoPos_.load();
        source.nextPos = videoPos != 0
                             ? videoPos
                             : (plan_.live ? static_cast<double>(wallNowMs()) : static_cast<double>(plan_.startMs));
    }
    // As with pictures, live sound more than 25 frames (1 s) late jumps to the present, while
    // recorded sound goes on from its place.
    if (now - source.nextDue > interval * static_cast<int>(kAudioQueue)) {
        source.nextDue = now;
        if (plan_.live) {
            source.queue.clear();
            source.nextPos = static_cast<double>(wallNowMs());
        }
    }
    const bool aLaw = plan_.profile.audioEncoding != 4;
    while (source.nextDue <= now && source.queue.size() < kAudioQueue && !source.ended) {
        if (!plan_.live && source.nextPos >= static_cast<double>(plan_.endMs)) {
            source.ended = true;
            break;
        }
        const long long epochMs = std::llround(source.nextPos);
        auto frame = std::make_shared<EncodedFrame>();
        // A set frame length changes only how many samples a frame holds: due time and position
        // still move on by 40 ms.
        const int samples = audioFrameBytes.load() > 0 ? audioFrameBytes.load() : kAudioSamples;
        frame->data.resize(static_cast<size_t>(samples));
        for (int i = 0; i < samples; ++i) {
            // Time of day plus the offset inside the frame, so each 40 ms frame continues the tone
            // of the one before. A day is a whole number of the tone's 1 s and 2 s periods, so the
            // wrap at midnight is not heard.
            const double seconds = static_cast<double>(epochMs % 86400000LL) / 1000.0
                                   + static_cast<double>(i) / kAudioRate;
            // Live streams carry the steady 440 Hz tone and recordings the chirp, so the two can
            // be told apart by ear.
            const std::int16_t sample = toneSample(!plan_.live, seconds);
            frame->data[static_cast<size_t>(i)] = aLaw ? g711AlawEncode(sample) : g711UlawEncode(sample);
        }
        // G.711 samples do not depend on each other, so decoding can start at any sound frame.
        frame->key = true;
        frame->epochMs = epochMs;
        frame->timestamp = static_cast<unsigned int>(epochMs - plan_.dayStartMs);
        frame->info = 0;
        source.queue.push_back(std::move(frame));
        source.nextDue += interval;
        source.nextPos += kAudioFrameMs;
    }
}

long long productionCpuNanoseconds()
{
    // The second part covers threads a coder starts for itself, whose time the timer on the
    // fetching thread cannot see.
    return productionCpuNs.load(std::memory_order_relaxed) + coderThreadsCpuNanoseconds();
}

void setAudioFrameBytes(int bytes)
{
    audioFrameBytes = bytes > 0 ? bytes : 0;
}

void setLoopedLivePictures(bool looped)
{
    loopedLivePictures = looped;
}

void setBusyPictures(bool busy)
{
    busyPictures = busy;
}

int MediaStream::fetchAudio(FramePtr& frame)
{
    frame.reset();
    if (!plan_.withAudio || !plan_.profile.hasAudio) {
        return ZJ_MEDIA_ERR_NO_FRAME;
    }
    const bool flowing = dataFlowing();
    std::lock_guard<std::mutex> lock(audio_.mutex);
    if (stopped_.load()) {
        return ZJ_MEDIA_ERR_ARGUMENT;
    }
    // Sound plays at scale 1 only; it picks up at the picture's place when
    // the scale comes back.
    if (!flowing || paused_.load() || (!plan_.live && scale_.load() != 1.0)) {
        // Clearing `running` makes the next sound start afresh at the picture's position rather
        // than where the sound broke off.
        audio_.queue.clear();
        audio_.running = false;
        return ZJ_MEDIA_ERR_NO_FRAME;
    }
    {
        const ProductionTimer timer;
        produceAudio(audio_, SteadyClock::now());
    }
    if (audio_.queue.empty()) {
        return ZJ_MEDIA_ERR_NO_FRAME;
    }
    frame = std::move(audio_.queue.front());
    audio_.queue.pop_front();
    return ZJ_MEDIA_OK;
}

bool MediaStream::describeVideo(int camera, stru_ZJ_VIDEO_DESCRIBE& describe) const
{
    describe = stru_ZJ_VIDEO_DESCRIBE();
    // The size of the picture handed out last (or about to be made first).
    const long long fetched = lastFetchedMs_.load();
    int width = 0;
    int height = 0;
    sizeAt(fetched != 0 ? fetched : (plan_.live ? wallNowMs() : plan_.startMs), width, height);
    describe.uiFrameRate = static_cast<unsigned int>(plan_.profile.fps);
    // The 2048 and 512 are nominal: ordinary pictures are coded at constant quality, and only busy
    // ones are held near a rate.
    describe.uiBitRate = plan_.codeStream == 0 ? (busy_ ? kBusyMainKbps : 2048) : (busy_ ? kBusySubKbps : 512);
    describe.uiWidth = static_cast<unsigned int>(width);
    describe.uiHeight = static_cast<unsigned int>(height);
    describe.uiEncType = static_cast<unsigned int>(plan_.profile.videoEncoding);
    (void)camera;
    return true;
}

void MediaStream::describeAudio(stru_ZJ_AUDIO_PARAM& param) const
{
    // A stream without sound is described by the cleared structure, with all fields zero.
    param = stru_ZJ_AUDIO_PARAM();
    if (!plan_.withAudio || !plan_.profile.hasAudio) {
        return;
    }
    param.uiEncType = static_cast<unsigned int>(plan_.profile.audioEncoding);
    param.uiSampleRate = kAudioRate;
    param.uiChannel = 1;
    // The width of the linear samples; the frames themselves hold 8 bits per sample.
    param.uiSampleBits = 16;
}

int MediaStream::pause()
{
    if (plan_.live) {
        return ZJ_MEDIA_ERR_STATE;
    }
    paused_.store(true);
    return ZJ_MEDIA_OK;
}

int MediaStream::resume()
{
    if (plan_.live) {
        return ZJ_MEDIA_ERR_STATE;
    }
    // The exchange lets only the call that ends the pause go on, so resuming a running stream does
    // not drop its sound.
    if (!paused_.exchange(false)) {
        return ZJ_MEDIA_OK;
    }
    // Due times restart from now: a paused stream owes no frames. Positions
    // stay where they were.
    std::vector<VideoSource*> sources;
    {
        // Pointers are copied so that waiting for a source, which may be coding, does not block
        // others from looking one up.
        std::lock_guard<std::mutex> lock(sourcesMutex_);
        for (auto& entry : video_) {
            sources.push_back(entry.second.get());
        }
    }
    const auto now = SteadyClock::now();
    for (VideoSource* source : sources) {
        std::lock_guard<std::mutex> lock(source->mutex);
        if (source->running) {
            // Without this the pause would count as lateness, and the next fetch would make a
            // burst of overdue pictures.
            source->nextDue = now;
        }
    }
    std::lock_guard<std::mutex> lock(audio_.mutex);
    audio_.running = false;
    audio_.queue.clear();
    return ZJ_MEDIA_OK;
}

int MediaStream::setScale(double scale)
{
    if (plan_.live) {
        return ZJ_MEDIA_ERR_STATE;
    }
    // Written as a negation so that NaN, for which both comparisons are false, is refused too. The
    // slack admits values that rounding put just outside 1/8 to 32.
    if (!(scale >= 0.125 - 1e-9 && scale <= 32.0 + 1e-9)) {
        return ZJ_MEDIA_ERR_ARGUMENT;
    }
    // Takes effect when the next frames are made; those already queued keep their old spacing.
    scale_.store(scale);
    return ZJ_MEDIA_OK;
}

int MediaStream::region(int timestamp, unsigned int& word) const
{
    word = 0;
    if (plan_.live) {
        return ZJ_MEDIA_ERR_STATE;
    }
    // Frame stamps are unsigned, so the cast undoes their passage through a signed parameter.
    const long long epochMs = plan_.dayStartMs + static_cast<unsigned int>(timestamp);
    for (int camera = 0; camera < plan_.profile.cameraCount; ++camera) {
        const PersonBox box = boxAt(epochMs, camera);
        if (!box.empty()) {
            // One byte each, lowest first: x 10, y 20, width 30, height 40 give 0x281E140A. A
            // value over 255 would spill into the next field.
            word = static_cast<unsigned int>(box.x) | static_cast<unsigned int>(box.y) << 8
                   | static_cast<unsigned int>(box.width) << 16 | static_cast<unsigned int>(box.height) << 24;
            return ZJ_MEDIA_OK;
        }
    }
    return ZJ_MEDIA_ERR_NO_FRAME;
}

int MediaStream::startRecording(const std::string& path)
{
    if (!plan_.live) {
        return ZJ_MEDIA_ERR_STATE;
    }
    VideoSource* source = videoSource(plan_.camera);
    if (source == nullptr) {
        return ZJ_MEDIA_ERR_STATE;
    }
    std::lock_guard<std::mutex> lock(source->mutex);
    if (stopped_.load()) {
        return ZJ_MEDIA_ERR_ARGUMENT;
    }
    // One recording at a time; the running one is left as it is.
    if (source->recorder) {
        return ZJ_MEDIA_ERR_STATE;
    }
    // Clears an earlier failure, so that stopping this recording does not report it and a notice
    // still waiting for it is dropped.
    source->recordFailed = false;
    // A file already at `path` is the user's: the recording goes beside it.
    source->recorder = Mp4Recorder::create(path, baseWidth(), baseHeight(), plan_.profile.fps, true);
    if (!source->recorder) {
        return ZJ_MEDIA_ERR_ARGUMENT;
    }
    // The file starts with the next frame, made a key frame for it.
    source->needKey = true;
    // Closed so that recordFrame() opens it anew and begins this file with a key frame of its own.
    source->recordEncoder.close();
    // The waiting pictures were made before the recording began. Dropping them leaves a gap that a
    // viewer can decode across, because the next picture is a key frame.
    source->queue.clear();
    return ZJ_MEDIA_OK;
}

int MediaStream::stopRecording()
{
    VideoSource* source = plan_.live ? videoSource(plan_.camera) : nullptr;
    if (source == nullptr) {
        return ZJ_MEDIA_ERR_STATE;
    }
    std::unique_ptr<Mp4Recorder> recorder;
    bool failed = false;
    {
        std::lock_guard<std::mutex> lock(source->mutex);
        // Taken out under the lock but finished after it, so completing the file does not hold up
        // fetches.
        recorder = std::move(source->recorder);
        // Read and cleared together: the failure is told once, and a notice still waiting finds
        // nothing to report.
        failed = std::exchange(source->recordFailed, false);
    }
    if (!recorder) {
        return failed ? ZJ_MEDIA_ERR_WRITE : ZJ_MEDIA_ERR_STATE;
    }
    // A file that could not be completed is gone, and the stop says so.
    return recorder->finish() ? ZJ_MEDIA_OK : ZJ_MEDIA_ERR_WRITE;
}

void MediaStream::postNotice(std::function<void(MediaStream&)> notice)
{
    // The push holds the stream only weakly: a released stream sends nothing.
    std::weak_ptr<MediaStream> weak;
    {
        // The registry is the source of the shared pointer; a stream already removed from it posts
        // nothing.
        std::shared_ptr<MediaStream> self = StreamRegistry::instance().find(handle_);
        if (!self) {
            return;
        }
        weak = self;
    }
    Dispatcher::instance().post(0, [weak, notice = std::move(notice)] {
        std::shared_ptr<MediaStream> stream = weak.lock();
        if (!stream) {
            return;
        }
        // Held while the notice runs, so that stop() can wait for it. The flag is read under the
        // same mutex, so no notice starts once stop() has got past it.
        std::lock_guard<std::mutex> lock(stream->noticeMutex_);
        if (stream->stopped_.load()) {
            return;
        }
        notice(*stream);
    });
}

void MediaStream::postEnd()
{
    // Posted once per stream: with several cameras, the first to run dry reports the end.
    if (endPosted_.exchange(true)) {
        return;
    }
    postNotice([](MediaStream& stream) {
        // The callbacks are read when the notice runs, so one changed after posting is honoured.
        const SimcloudCallbacks callbacks = CallbackRegistry::instance().snapshot();
        if (callbacks.playMediaStatus != nullptr) {
            callbacks.playMediaStatus(static_cast<unsigned int>(stream.handle_), EN_ZJ_VOD_TYPE_PLAYBACK,
                                      ZJ_PLAY_STATUS_RECORD_END);
        }
    });
}

void MediaStream::postRecordFailed(int camera)
{
    postNotice([camera](MediaStream& stream) {
        // A recording stopped meanwhile was told of its failure by the stop.
        VideoSource* source = stream.videoSource(camera);
        if (source == nullptr) {
            return;
        }
        {
            // The lock covers only the check and is released before the callback, which may itself
            // call stopRecording() and need this mutex.
            std::lock_guard<std::mutex> sourceLock(source->mutex);
            if (!source->recordFailed) {
                return;
            }
        }
        const SimcloudCallbacks callbacks = CallbackRegistry::instance().snapshot();
        if (callbacks.playMediaStatus != nullptr) {
            callbacks.playMediaStatus(static_cast<unsigned int>(stream.handle_), EN_ZJ_VOD_TYPE_LIVE,
                                      ZJ_PLAY_STATUS_LOCAL_RECORD_FAILED);
        }
    });
}

void MediaStream::stop()
{
    // Must come first: each later step takes a mutex under which others check this flag, and so
    // shuts them out for good.
    stopped_.store(true);
    // On the dispatcher's thread the caller may be inside a notice that already holds this mutex,
    // and waiting for it would deadlock.
    if (!Dispatcher::isDispatcherThread()) {
        // A push of this stream that is running ends before the stop does.
        std::lock_guard<std::mutex> lock(noticeMutex_);
    }
    std::vector<VideoSource*> sources;
    {
        std::lock_guard<std::mutex> lock(sourcesMutex_);
        for (auto& entry : video_) {
            sources.push_back(entry.second.get());
        }
    }
    for (VideoSource* source : sources) {
        std::unique_ptr<Mp4Recorder> recorder;
        {
            // Waits for a fetch that is making frames.
            std::lock_guard<std::mutex> lock(source->mutex);
            recorder = std::move(source->recorder);
            source->queue.clear();
        }
        // A recording still running is completed here, outside the source's lock; its result is
        // not reported.
        if (recorder) {
            recorder->finish();
        }
    }
    std::lock_guard<std::mutex> lock(audio_.mutex);
    audio_.queue.clear();
}

StreamRegistry& StreamRegistry::instance()
{
    // Never deleted, so that late notices and fetches at process exit still find a registry.
    static StreamRegistry* const registry = new StreamRegistry;
    return *registry;
}

void StreamRegistry::add(std::shared_ptr<MediaStream> stream)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Read before the pointer is moved from. A stream already under the same handle is replaced
    // without being stopped.
    const std::uint64_t handle = stream->handle();
    streams_[handle] = std::move(stream);
}

std::shared_ptr<MediaStream> StreamRegistry::find(std::uint64_t handle)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = streams_.find(handle);
    // The shared pointer keeps the stream alive for the caller even if it is removed meanwhile.
    return it != streams_.end() ? it->second : nullptr;
}

// Only takes the stream out; stopping it is left to the caller, outside this lock.
std::shared_ptr<MediaStream> StreamRegistry::remove(std::uint64_t handle)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = streams_.find(handle);
    if (it == streams_.end()) {
        return nullptr;
    }
    std::shared_ptr<MediaStream> stream = std::move(it->second);
    streams_.erase(it);
    return stream;
}

void StreamRegistry::stopAll()
{
    std::map<std::uint64_t, std::shared_ptr<MediaStream>> streams;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out so that the streams stop with the registry unlocked. stop() can wait for a
        // running notice, and a callback in it that looks up a stream would otherwise deadlock.
        streams.swap(streams_);
    }
    for (auto& entry : streams) {
        entry.second->stop();
    }
}

int StreamRegistry::count()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(streams_.size());
}

} // namespace simcloud
