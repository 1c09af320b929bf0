#include "WPlayerPrivate.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "WDeviceConfig.h"
#include "WInfoUtils.h"
#include "WMediaRenderPrivate.h"
#include "WPlayer.h"

namespace {

constexpr int kPcmBytes = 4096;
constexpr int kTalkBytes = 4096;

enum VideoEncoding { EncodingNone = 0, EncodingJpeg = 1, EncodingH264 = 2, EncodingHevc = 4 };
enum AudioEncoding { AudioAlaw = 2, AudioUlaw = 4 };
// What the SDK's decoders are asked for.
enum VideoDecoder { DecoderH264 = 1, DecoderHevc = 3 };
enum AudioDecoder { DecoderOther = 1, DecoderG711 = 2 };
constexpr int kKeyFrame = 1;

// The video thread's waits (milliseconds): after a fetch that decoded no
// picture, after an empty poll or a missing render (plus the pacing's extra
// delay), and while a stream is switched.
constexpr int kNoPictureWaitMs = 10;
constexpr int kPollWaitMs = 30;
constexpr int kSwitchWaitMs = 100;
// Empty polls in a row: every so many report waiting for data, every so many
// make the stream anew, and so many end playback with no data.
constexpr int kWaitingReportPolls = 30;
constexpr int kReplayPolls = 100;
constexpr int kNoDataPolls = 2000;

// Pacing: the extra delay grows in steps up to its limit while polls come
// back empty more often than `kSlowRatio` times per picture; below
// `kFastRatio` it shrinks (or the drop level rises) by a step that grows as
// the ratio falls.
constexpr double kSlowRatio = 1.2;
constexpr double kFastRatio = 0.8;
constexpr int kDelayStepMs = 5;
constexpr int kMaxExtraDelayMs = 70;
constexpr int kMaxLevelStep = 4;
// The ratio when polls came back empty and none brought a picture.
constexpr double kNoPictureRatio = 24.0;
struct PacingStep
{
    double below; // ratios below this...
    int level;    // ...raise the drop level this much
    int delayMs;  // ...or shorten the extra delay this much
};
constexpr PacingStep kFastSteps[] = {{0.3, 4, 20}, {0.45, 3, 15}, {0.6, 2, 10}, {kFastRatio, 1, 5}};
// No empty poll at all: the extra delay falls by this much at once.
constexpr int kNoEmptyPollStepMs = 20;

void nanosleepMs(int milliseconds)
{
    timespec wait {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    timespec left {};
    while (nanosleep(&wait, &left) != 0 && errno == EINTR)
        wait = left;
}

// Shared by every player: it only spreads the pacing drops.
std::atomic<int> pkgCount {0};

} // namespace

std::atomic<WPlayerPrivate::SleepFunction> WPlayerPrivate::m_sleepFunction {nullptr};
std::mutex WPlayerPrivate::m_talkMutex;
stru_ZJ_AUDIO_PARAM WPlayerPrivate::m_talkAudioParam {};

void WPlayerPrivate::setSleepFunction(SleepFunction function)
{
    m_sleepFunction = function;
}

WPlayerPrivate::PlaneSet::PlaneSet(uint32_t w, uint32_t h)
    : width(w),
      height(h),
      y(new unsigned char[size_t {w} * h]),
      u(new unsigned char[size_t {w} * h / 4]),
      v(new unsigned char[size_t {w} * h / 4])
{
}

WPlayerPrivate::WPlayerPrivate(const std::string& deviceId, WPlayer* owner, win::PlayStreamType type)
    : m_deviceId(deviceId), m_render(new WMediaRenderPrivate(deviceId, type)), m_owner(owner)
{
    std::memset(m_pcm, 0, sizeof(m_pcm));
}

WPlayerPrivate::~WPlayerPrivate()
{
    stopPlay();
    resetVideoFrame();
    resetAudioFrame();
    delete m_render;
}

void WPlayerPrivate::sleepMs(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    if (SleepFunction function = m_sleepFunction.load())
        function(milliseconds);
    else
        nanosleepMs(milliseconds);
}

// ---------------------------------------------------------------------------
// Starting and stopping

bool WPlayerPrivate::startPlay()
{
    if (getPlayStatus() != win::PlayIdle)
        return false;
    if (!m_render->startRealTimeStream())
        return false;
    // Reported before the threads start: once they run, a receiver may delete
    // the player from its first report, and nothing here may touch it after.
    m_owner->streamChange(m_render->getPlayingStream());
    restartThreads();
    return true;
}

bool WPlayerPrivate::startPlay(bool mute)
{
    // Muted before the threads start, so a muted start fetches no sound at all.
    const bool before = m_mute;
    setMute(mute);
    if (startPlay())
        return true;
    setMute(before);
    return false;
}

void WPlayerPrivate::setStartTime(long time)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local {};
    localtime_r(&t, &local);
    m_startTime = time;
    m_dayStart = static_cast<int64_t>(time) - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    // The local midnight of that day: on a day the clocks changed, it lies an
    // hour more or less back than the time of day says.
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    const std::time_t midnight = std::mktime(&local);
    if (midnight != static_cast<std::time_t>(-1))
        m_dayStart = static_cast<int64_t>(midnight);
}

bool WPlayerPrivate::startPlay(long time)
{
    if (getPlayStatus() != win::PlayIdle || !m_stop)
        return false;
    if (!m_render->startPlayRecordStream(WInfoUtils::getTimeStrByTimestamp(time)))
        return false;
    // The day start is set before the threads run: their first picture's
    // time counts from it.
    setStartTime(time);
    restartThreads();
    return true;
}

bool WPlayerPrivate::startPlay(long time, win::PlayStreamType type)
{
    // Running threads read the type: a refused start must not change it
    // under them.
    if (getPlayStatus() != win::PlayIdle || !m_stop)
        return false;
    m_render->setPlayStreamType(type);
    return startPlay(time);
}

WPlayerPrivate::Released WPlayerPrivate::joinThreads()
{
    // A thread cannot join itself (a report whose receiver stops, restarts or
    // deletes the player): it is let go, and leaves on its own.
    Released released;
    const auto finish = [](std::thread& thread, const Token& token) {
        if (!thread.joinable())
            return false;
        if (thread.get_id() != std::this_thread::get_id()) {
            thread.join();
            return false;
        }
        *token = true;
        thread.detach();
        return true;
    };
    // Taken out under the lock and finished outside it: a second caller finds
    // nothing left to join, and a join never waits with the lock held.
    std::thread audio;
    std::thread video;
    Token audioToken;
    Token videoToken;
    {
        std::lock_guard<std::mutex> lock(m_threadMutex);
        audio = std::move(m_audioThread);
        video = std::move(m_videoThread);
        audioToken = m_audioToken;
        videoToken = m_videoToken;
    }
    released.audio = finish(audio, audioToken);
    released.video = finish(video, videoToken);
    return released;
}

void WPlayerPrivate::finishReleased(const Released& released)
{
    // What a released thread would have done on its way out; this runs on
    // that very thread, inside its report.
    if (released.audio) {
        std::lock_guard<std::mutex> lock(m_audioMutex);
        resetAudioFrame();
    }
    if (released.video) {
        {
            std::lock_guard<std::mutex> lock(m_videoMutex);
            resetVideoFrame();
        }
        if (getPlayStatus() != win::PlayIdle)
            setPlayState(win::PlayStopped);
    }
}

void WPlayerPrivate::restartThreads()
{
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_stop = true;
    }
    holdThreads(false);
    // A thread released here is at its final report: nothing is left to do
    // for it.
    joinThreads();
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_stop = false;
    }
    const bool withSound = !m_render->isMute();
    // Nothing of the player is touched after the lock is let go: the new
    // video thread may already be deleting it.
    std::lock_guard<std::mutex> lock(m_threadMutex);
    m_videoToken = std::make_shared<std::atomic<bool>>(false);
    m_videoThread = std::thread(&WPlayerPrivate::playVideo, this, m_videoToken);
    if (withSound) {
        m_audioToken = std::make_shared<std::atomic<bool>>(false);
        m_audioThread = std::thread(&WPlayerPrivate::playAudio, this, m_audioToken);
    }
}

bool WPlayerPrivate::stopPlay()
{
    resumePlay();
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_stop = true;
    }
    holdThreads(false);
    const Released released = joinThreads();
    const bool stopped = m_render->stopStream();
    finishReleased(released);
    return stopped;
}

void WPlayerPrivate::holdThreads(bool hold)
{
    if (hold) {
        {
            std::lock_guard<std::mutex> lock(m_videoMutex);
            m_videoHeld = true;
        }
        std::lock_guard<std::mutex> lock(m_audioMutex);
        m_audioHeld = true;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_audioMutex);
        m_audioHeld = false;
    }
    m_audioGate.notify_all();
    {
        std::lock_guard<std::mutex> lock(m_videoMutex);
        m_videoHeld = false;
    }
    m_videoGate.notify_all();
}

// ---------------------------------------------------------------------------
// Pause, resume, seek, speed, switch

bool WPlayerPrivate::pausePlay()
{
    if (getPlayStatus() != win::PlayPlaying)
        return false;
    if (!m_render->pauseRecordStream())
        return false;
    m_pendingSeek = -1;
    // Taking the mutexes waits out a fetch under way; the gate then keeps
    // both threads from the next one.
    holdThreads(true);
    setPlayState(win::PlayPaused);
    return true;
}

bool WPlayerPrivate::resumePlay()
{
    int previous = 0;
    {
        std::lock_guard<std::mutex> lock(m_statusMutex);
        if (m_state != win::PlayPaused)
            return false;
        previous = m_previousState;
    }
    setPlayState(previous);
    holdThreads(false);
    m_render->resumeRecordStream();
    const int64_t pending = m_pendingSeek;
    if (pending >= 1)
        return seekPlay(static_cast<long>(pending));
    return true;
}

bool WPlayerPrivate::seekPlay(long time)
{
    const int state = getPlayStatus();
    if (state == win::PlayPaused || time < 1) {
        m_pendingSeek = time;
        return false;
    }
    if (state == win::PlayIdle)
        return false;
    // A live stream has no time to go to; re-creating it as a recording
    // would only end the playback.
    if (m_render->getPlayStreamType() == win::PlayStreamLive)
        return false;
    const std::string text = WInfoUtils::getTimeStrByTimestamp(time);
    bool done = false;
    {
        // The threads wait while the stream is made anew, so none of them
        // meets the gap between the stop and the new stream.
        std::scoped_lock lock(m_videoMutex, m_audioMutex);
        done = m_render->seekStream(text);
        if (done)
            setStartTime(time);
        // A refused seek made the old recording anew where it was: a new
        // stream either way.
        requestFrameResets();
    }
    if (m_speed.load() != 1.0 && m_render->isPlaying())
        m_render->setStreamPlayScale(m_speed, 1);
    if (!done)
        return false;
    setPlayState(win::PlaySeeking);
    return true;
}

bool WPlayerPrivate::seekPlay(long time, win::PlayStreamType type)
{
    {
        // The video thread reads the type on every fetch.
        std::scoped_lock lock(m_videoMutex, m_audioMutex);
        m_render->setPlayStreamType(type);
    }
    return seekPlay(time);
}

bool WPlayerPrivate::setPlaySpeed(double speed)
{
    if (speed == m_speed.load())
        return true;
    if (speed <= 0)
        speed = 1.0;
    if (!m_render->setStreamPlayScale(speed, 1))
        return false;
    m_speed = speed;
    resetPacing();
    return true;
}

bool WPlayerPrivate::canSwitchTo(win::CodeStreamType type) const
{
    if (type == m_render->getPlayingStream())
        return false;
    return !(type > 0 && WDeviceConfig::getInstance()->getCameraStreamCount(m_deviceId) < 2);
}

bool WPlayerPrivate::switchStream(win::CodeStreamType type)
{
    bool result = false;
    const int state = getPlayStatus();
    if (state == win::PlayPaused) {
        // The paused threads are held at their gates; a recording is not
        // switched anyway.
        result = false;
    } else {
        const bool running = state != win::PlayIdle && m_render->isPlaying() && canSwitchTo(type);
        if (running)
            setPlayState(win::PlaySwitching);
        // Even without a stream the video thread may be replaying one with
        // the stored selection.
        std::scoped_lock lock(m_videoMutex, m_audioMutex);
        result = m_render->switchStream(type);
        // The new stream starts with a key frame of its own size.
        if (running)
            requestFrameResets();
    }
    m_owner->streamChange(m_render->getPlayingStream());
    return result;
}

void WPlayerPrivate::requestFrameResets()
{
    // The frames may be in the receiver's hands right now, outside the
    // mutexes: the threads reset them themselves before their next fetch.
    m_videoResetPending = true;
    m_audioResetPending = true;
}

bool WPlayerPrivate::switchStream()
{
    return switchStream(m_render->getPlayingStream() == win::CodeStreamMain ? win::CodeStreamSub : win::CodeStreamMain);
}

// ---------------------------------------------------------------------------
// Small operations

bool WPlayerPrivate::setMute(bool mute)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_mute = mute;
    return true;
}

bool WPlayerPrivate::startRecord(const std::string& path)
{
    return m_render->startLocalRecord(path);
}
bool WPlayerPrivate::stopRecord()
{
    return m_render->stopLocalRecord();
}
bool WPlayerPrivate::startTalk()
{
    return m_render->startTalk();
}
bool WPlayerPrivate::stopTalk()
{
    return m_render->stopTalk();
}

void WPlayerPrivate::setPlayInfo(bool mute, win::CodeStreamType type, int camera)
{
    {
        // The video thread reads the camera on every fetch.
        std::scoped_lock lock(m_videoMutex, m_audioMutex);
        m_render->setPlayInfo(false, type, camera);
    }
    setMute(mute);
}

win::PlayStreamInfo WPlayerPrivate::getPlayInfo() const
{
    return m_render->getPlayInfo();
}
win::PlayStreamType WPlayerPrivate::getPlayStreamType() const
{
    return m_render->getPlayStreamType();
}
bool WPlayerPrivate::isRecording() const
{
    return m_render->getLocalRecordState();
}
bool WPlayerPrivate::recordFailed() const
{
    return m_render->localRecordFailed();
}
bool WPlayerPrivate::isTalking() const
{
    return m_render->isTalking();
}

win::PlayStatus WPlayerPrivate::getPlayStatus()
{
    std::lock_guard<std::mutex> lock(m_statusMutex);
    return static_cast<win::PlayStatus>(m_state);
}

// ---------------------------------------------------------------------------
// State machine

void WPlayerPrivate::setPlayState(int status, bool picture)
{
    int reported = status;
    bool reapplySpeed = false;
    {
        std::lock_guard<std::mutex> lock(m_statusMutex);
        if (status != win::PlayWaitingData && status == m_lastStatus)
            return;
        // The picture was fetched before the pause: the pause stands.
        if (picture && m_state == win::PlayPaused)
            return;
        if (status == win::PlayPlaying) {
            reapplySpeed = m_lastStatus != win::PlayPlaying;
            m_previousState = m_state;
            if (m_state == win::PlayIdle || m_state == win::PlayOpening) {
                m_lastStatus = win::PlayFirstPicture;
                reported = win::PlayFirstPicture;
            } else {
                m_lastStatus = win::PlayPlaying;
            }
            m_state = win::PlayPlaying;
        } else if ((status == win::PlayWaitingData && m_state == win::PlayOpening)
                   || (status == win::PlayOpening && m_state != win::PlayIdle)) {
            return;
        } else {
            m_previousState = m_state;
            m_lastStatus = status;
            if (status > win::PlayNoData)
                m_state = status;
            else if (status == win::PlayStopped || status == win::PlayStreamLost || status == win::PlayNoData)
                m_state = win::PlayIdle;
            else if (status == win::PlayFirstPicture || status == win::PlaySwitching || status == win::PlaySeeking)
                m_state = win::PlayPlaying;
            else if (status != win::PlayWaitingData)
                m_state = status;
        }
    }
    // A live stream has no speed; asking would only log a refusal.
    if (reapplySpeed && m_render->getPlayStreamType() != win::PlayStreamLive)
        m_render->setStreamPlayScale(m_speed, 1);
    m_owner->playStateChange(static_cast<win::PlayStatus>(reported));
}

// ---------------------------------------------------------------------------
// Video

void WPlayerPrivate::resetPacing()
{
    m_emptyPolls = 0;
    m_framePolls = 0;
    m_dropLevel = 1.0;
    m_extraDelay = 0;
    m_keyOnly = false;
}

void WPlayerPrivate::resetVideoFrame()
{
    win::VideoPlayFrame& frame = m_videoFrame;
    frame.videoDescribe = stru_ZJ_VIDEO_DESCRIBE {};
    if (frame.decoder) {
        itrd_Ffmpeg_Video_DecoderFree(frame.decoder);
        frame.decoder = nullptr;
    }
    delete[] frame.data;
    frame.data = nullptr;
    frame.dataLength = 0;
    frame.dataCapacity = 0;
    // Sets still held are freed by their last holder; the others go now.
    frame.picture.reset();
    m_planeSets.clear();
    frame.width = 0;
    frame.height = 0;
}

void WPlayerPrivate::playVideo(Token released)
{
    // Every call of the owner may release this thread; after one, `released`
    // (held here, not by the player) is all it may look at.
    const auto report = [this, &released](int status, bool picture = false) {
        setPlayState(status, picture);
        return !*released;
    };
    resetPacing();
    {
        std::lock_guard<std::mutex> lock(m_videoMutex);
        resetVideoFrame();
    }
    if (!report(win::PlayOpening))
        return;
    int finalStatus = win::PlayStopped;
    int noData = 0;
    while (!m_stop) {
        sched_yield();
        int result = NoFrame;
        {
            std::unique_lock<std::mutex> lock(m_videoMutex);
            m_videoGate.wait(lock, [this] { return !m_videoHeld || m_stop; });
            if (m_stop)
                break;
            result = parseVideoStream();
        }
        switch (result) {
        case Ready:
            if (!report(win::PlayPlaying, true))
                return;
            m_owner->videoData(m_videoFrame);
            if (*released)
                return;
            // The receiver holds what it kept of the picture.
            m_videoFrame.picture.reset();
            ++m_framePolls;
            computeFps();
            noData = 0;
            break;
        case AllHeld:
            // The stream kept its pace; the receivers did not.
            ++m_framePolls;
            computeFps();
            noData = 0;
            break;
        case NoPicture:
            sleepMs(kNoPictureWaitMs);
            break;
        case NoRender:
            sleepMs(kPollWaitMs);
            break;
        case NoStream: {
            // A seek or a switch on the caller's thread may have made a new
            // stream since the fetch: only a stream still missing is lost.
            std::scoped_lock lock(m_videoMutex, m_audioMutex);
            if (m_render->isPlaying())
                break;
            {
                std::lock_guard<std::mutex> state(m_stateMutex);
                m_stop = true;
            }
            m_render->stopStream();
            finalStatus = win::PlayStreamLost;
            break;
        }
        case NoFrame:
            ++m_emptyPolls;
            computeFps();
            ++noData;
            if (noData >= kNoDataPolls) {
                {
                    std::lock_guard<std::mutex> lock(m_stateMutex);
                    m_stop = true;
                }
                // Both threads wait while the stream is made anew (the same
                // lock order as a seek).
                std::scoped_lock lock(m_videoMutex, m_audioMutex);
                resetVideoFrame();
                m_render->stopStream();
                finalStatus = win::PlayNoData;
                // A live stream is made anew, ready for the next start.
                m_render->replayStream();
                break;
            }
            if (noData % kReplayPolls == 0) {
                std::scoped_lock lock(m_videoMutex, m_audioMutex);
                resetVideoFrame();
                m_render->replayStream();
            } else if (noData % kWaitingReportPolls == 0 && !report(win::PlayWaitingData)) {
                return;
            }
            sleepMs(m_extraDelay + kPollWaitMs);
            break;
        case Dropped:
            ++m_pacedPictures;
            ++m_emptyPolls;
            computeFps();
            break;
        case Switching:
            if (!report(win::PlaySwitching))
                return;
            sleepMs(kSwitchWaitMs);
            break;
        case Ended: {
            {
                std::lock_guard<std::mutex> lock(m_stateMutex);
                m_stop = true;
            }
            if (!report(win::PlayRecordEnded))
                return;
            finalStatus = win::PlayStopped;
            break;
        }
        default:
            sleepMs(kPollWaitMs);
            break;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_videoMutex);
        resetVideoFrame();
    }
    setPlayState(finalStatus);
}

int WPlayerPrivate::parseVideoStream()
{
    if (m_videoResetPending.exchange(false))
        resetVideoFrame();
    if (m_stop)
        return NoFrame;
    if (!m_render)
        return NoRender;

    unsigned char* data = nullptr;
    int length = 0;
    int frameType = 0;
    unsigned int timestamp = 0;
    unsigned int frameInfo = 0;
    const int fetched = m_render->getVideoFrame(&data, &length, &frameType, &timestamp, &frameInfo);
    if (fetched == WMediaRenderPrivate::NoStream)
        return NoStream;
    if (fetched == WMediaRenderPrivate::RecordEnded)
        return Ended;
    if (fetched == WMediaRenderPrivate::Switching) {
        resetVideoFrame();
        return Switching;
    }
    if (fetched != 0 || !data || length <= 0)
        return NoFrame;

    win::VideoPlayFrame& frame = m_videoFrame;
    if (m_keyOnly && frameType != kKeyFrame)
        return Dropped;

    if (!frame.decoder) {
        frame.videoDescribe = m_render->getVideoParam();
        switch (frame.videoDescribe.uiEncType) {
        case EncodingNone:
            return NoFrame;
        case EncodingHevc:
            frame.decoder = itrd_Ffmpeg_Video_DecoderAlloc(DecoderHevc);
            break;
        case EncodingH264:
            frame.decoder = itrd_Ffmpeg_Video_DecoderAlloc(DecoderH264);
            break;
        default:
            break;
        }
    }

    const int64_t dayStart = m_dayStart;
    if (frame.videoDescribe.uiEncType == EncodingJpeg) {
        // Pictures pass as they are. The buffer is sized by the pictures
        // themselves, never by the device's description of them (which may
        // claim any size); it grows by half again to hold the largest.
        if (!frame.data || frame.dataCapacity < length) {
            const int need = static_cast<int>(
                std::min<int64_t>(std::max<int64_t>(length, int64_t {frame.dataCapacity} * 3 / 2), INT32_MAX));
            delete[] frame.data;
            frame.data = new unsigned char[need];
            frame.dataCapacity = need;
        }
        std::memcpy(frame.data, data, static_cast<size_t>(length));
        frame.dataLength = length;
        frame.frameType = frameType;
        frame.time = static_cast<int64_t>(timestamp / 1000) + dayStart;
        frame.milliseconds = timestamp % 1000;
        frame.frameInfo = frameInfo;
        return Ready;
    }
    if (!frame.decoder)
        return NoPicture;

    unsigned char* planes[3] = {nullptr, nullptr, nullptr};
    int strides[3] = {0, 0, 0};
    int width = 0;
    int height = 0;
    int extra = 0;
    const int decoded = itrd_Ffmpeg_Video_DecodeFrame(frame.decoder, data, length, planes, strides, &width, &height,
                                                      &extra);
    if (decoded < 0 || width <= 0 || height <= 0 || !planes[0] || !planes[1] || !planes[2])
        return NoPicture;

    if (frameType != kKeyFrame) {
        const double level = m_dropLevel;
        if (level > 1.0 && level < m_maxDropLevel) {
            const int count = ++pkgCount;
            const double x = (m_maxDropLevel * 0.5 - level) * 0.5;
            if (x >= 0) {
                const int n = static_cast<int>(x + 2.0);
                if (count % n == 0 && count > 1) {
                    pkgCount = 0;
                    return Dropped;
                }
            } else {
                const int n = static_cast<int>(2.0 - x);
                if (count % n != 0)
                    return Dropped;
                pkgCount = 0;
            }
        }
    }

    if (frame.width == 0) {
        frame.width = static_cast<uint32_t>(width);
        frame.height = static_cast<uint32_t>(height);
    } else if (frame.width != static_cast<uint32_t>(width) || frame.height != static_cast<uint32_t>(height)) {
        // A new size: a new pool (sets still held are freed by their last
        // holder) and a fresh decoder; this picture is not shown.
        resetVideoFrame();
        frame.width = static_cast<uint32_t>(width);
        frame.height = static_cast<uint32_t>(height);
        return NoFrame;
    }

    // Decoded all the same: the pictures after it are decoded from it.
    const PlaneSetRef set = freePlaneSet(frame.width, frame.height);
    if (!set) {
        ++m_droppedPictures;
        return AllHeld;
    }
    const size_t w = frame.width;
    const size_t h = frame.height;
    const size_t half = w / 2;
    for (size_t pair = 0; pair < h / 2; ++pair) {
        std::memcpy(set->y.get() + (2 * pair) * w, planes[0] + (2 * pair) * strides[0], w);
        std::memcpy(set->y.get() + (2 * pair + 1) * w, planes[0] + (2 * pair + 1) * strides[0], w);
        std::memcpy(set->u.get() + pair * half, planes[1] + pair * strides[1], half);
        std::memcpy(set->v.get() + pair * half, planes[2] + pair * strides[2], half);
    }

    frame.frameType = frameType;
    frame.time = static_cast<int64_t>(timestamp / 1000) + dayStart;
    frame.milliseconds = timestamp % 1000;
    frame.frameInfo = frameInfo;
    frame.humanRegion = m_render->getHumanRegionInfByTimeStamp(static_cast<int>(timestamp));

    // The hold: one allocation carries the picture and the set, and hands the
    // set back when its last copy goes.
    struct Lease
    {
        PlaneSetRef set;
        win::VideoPicture picture;
        ~Lease() { set->held.store(false, std::memory_order_release); }
    };
    set->held.store(true, std::memory_order_relaxed);
    auto lease = std::make_shared<Lease>();
    lease->set = set;
    lease->picture.Y = set->y.get();
    lease->picture.U = set->u.get();
    lease->picture.V = set->v.get();
    lease->picture.width = set->width;
    lease->picture.height = set->height;
    lease->picture.time = frame.time;
    lease->picture.milliseconds = frame.milliseconds;
    const win::VideoPicture* picture = &lease->picture;
    frame.picture = win::VideoPictureRef(std::move(lease), picture);
    return Ready;
}

WPlayerPrivate::PlaneSetRef WPlayerPrivate::freePlaneSet(uint32_t width, uint32_t height)
{
    for (const PlaneSetRef& set : m_planeSets) {
        // Acquire: the last holder's reads of the planes end before the
        // writes that follow.
        if (!set->held.load(std::memory_order_acquire))
            return set;
    }
    if (m_planeSets.size() >= static_cast<size_t>(WPlayer::kPlaneSets))
        return nullptr;
    m_planeSets.push_back(std::make_shared<PlaneSet>(width, height));
    return m_planeSets.back();
}

void WPlayerPrivate::computeFps()
{
    const int empty = m_emptyPolls;
    const int frames = m_framePolls;
    const double level = m_dropLevel;
    if (empty + frames <= 2 * level + m_windowBase)
        return;
    double newLevel = level;
    int delay = m_extraDelay;
    if (empty > 0) {
        const double ratio = frames > 0 ? static_cast<double>(empty) / frames : kNoPictureRatio;
        m_emptyPolls = 0;
        m_framePolls = 0;
        if (ratio > kSlowRatio) {
            if (delay < kMaxExtraDelayMs) {
                delay += kDelayStepMs;
            } else if (level > 1.0) {
                newLevel -= ratio > 4 ? 4 : ratio > 2 ? 3 : ratio > 1.5 ? 2 : 1;
            }
        } else if (ratio < kFastRatio) {
            for (const PacingStep& step : kFastSteps) {
                if (ratio >= step.below)
                    continue;
                if (delay > 0)
                    delay -= step.delayMs;
                else
                    newLevel = std::min(newLevel + step.level, m_maxDropLevel);
                break;
            }
        }
    } else {
        m_framePolls = 0;
        if (delay > 0)
            delay -= kNoEmptyPollStepMs;
        else
            newLevel = std::min(newLevel + kMaxLevelStep, m_maxDropLevel);
    }
    m_extraDelay = delay;
    m_dropLevel = newLevel;
    if (newLevel >= m_maxDropLevel)
        m_keyOnly = true;
    else if (newLevel < m_maxDropLevel / 2)
        m_keyOnly = false;
}

// ---------------------------------------------------------------------------
// Audio

void WPlayerPrivate::resetAudioFrame()
{
    win::AudioPlayFrame& frame = m_audioFrame;
    frame.dataLength = 0;
    frame.frameInfo = 0;
    frame.data = nullptr;
    if (frame.decoder) {
        frame.audioDescribe = stru_ZJ_AUDIO_PARAM {};
        itrd_Ffmpeg_Audio_DecoderFree(frame.decoder);
        frame.decoder = nullptr;
    }
}

void WPlayerPrivate::playAudio(Token released)
{
    {
        std::lock_guard<std::mutex> lock(m_audioMutex);
        resetAudioFrame();
    }
    while (!m_stop) {
        sched_yield();
        int result = NoFrame;
        {
            std::unique_lock<std::mutex> lock(m_audioMutex);
            m_audioGate.wait(lock, [this] { return !m_audioHeld || m_stop; });
            if (m_stop)
                break;
            result = parseAudioStream();
        }
        switch (result) {
        case Ready:
            m_owner->audioData(m_audioFrame);
            if (*released)
                return;
            break;
        case NoFrame:
            sleepMs(m_extraDelay + kPollWaitMs);
            break;
        case NoPicture:
            sleepMs(kNoPictureWaitMs);
            break;
        case Switching:
            setPlayState(win::PlaySwitching);
            if (*released)
                return;
            sleepMs(kSwitchWaitMs);
            break;
        default:
            sleepMs(kPollWaitMs);
            break;
        }
    }
    std::lock_guard<std::mutex> lock(m_audioMutex);
    resetAudioFrame();
}

int WPlayerPrivate::parseAudioStream()
{
    if (m_audioResetPending.exchange(false))
        resetAudioFrame();
    if (m_mute)
        return NoFrame;
    unsigned char* data = nullptr;
    int length = 0;
    unsigned int timestamp = 0;
    unsigned int frameInfo = 0;
    if (m_render->getAudioFrame(&data, &length, &timestamp, &frameInfo) < 0 || !data || length <= 0)
        return NoFrame;

    win::AudioPlayFrame& frame = m_audioFrame;
    if (!frame.decoder && frame.audioDescribe.uiEncType == 0) {
        frame.audioDescribe = m_render->getAudioParam();
        const unsigned int encoding = frame.audioDescribe.uiEncType;
        if (encoding == 0)
            return NoFrame;
        frame.decoder = itrd_Ffmpeg_Audio_DecoderAlloc(encoding == AudioAlaw || encoding == AudioUlaw ? DecoderG711
                                                                                                      : DecoderOther);
    }

    const unsigned int encoding = frame.audioDescribe.uiEncType;
    if (encoding == AudioAlaw || encoding == AudioUlaw) {
        // One code byte gives one 16-bit sample.
        if (length > kPcmBytes / 2) {
            Cos_LogPrintf(__FUNCTION__, __LINE__, "win", 4, "audio frame of %d bytes dropped", length);
            return NoFrame;
        }
        std::memset(m_pcm, 0, sizeof(m_pcm));
        const int bytes = encoding == AudioAlaw ? itrd_G711_DecAlaw(data, length, m_pcm)
                                                : itrd_G711_DecUlaw(data, length, m_pcm);
        if (bytes <= 0)
            return NoFrame;
        frame.dataLength = static_cast<uint32_t>(bytes);
        frame.data = m_pcm;
        frame.time = static_cast<int64_t>(timestamp / 1000) + m_dayStart;
        frame.milliseconds = timestamp % 1000;
        frame.frameInfo = frameInfo;
        return Ready;
    }
    // Other encodings give no sound.
    if (frame.decoder)
        itrd_Ffmpeg_Audio_DecodeFrame(frame.decoder, data, length, m_pcm, sizeof(m_pcm));
    frame.audioDescribe = m_render->getAudioParam();
    return NoFrame;
}

// ---------------------------------------------------------------------------
// Talk

bool WPlayerPrivate::setTalkAudioParameter(stru_ZJ_AUDIO_PARAM* param)
{
    if (param) {
        std::lock_guard<std::mutex> lock(m_talkMutex);
        m_talkAudioParam = *param;
    }
    return WMediaRenderPrivate::setTalkAudioParameter(param);
}

bool WPlayerPrivate::sendTalkAudioData(char* data, int length, unsigned int timestamp)
{
    if (!data || length <= 0)
        return false;
    stru_ZJ_AUDIO_PARAM param {};
    {
        std::lock_guard<std::mutex> lock(m_talkMutex);
        param = m_talkAudioParam;
    }
    auto* pcm = reinterpret_cast<unsigned char*>(data);
    const unsigned int encoding = param.uiEncType;
    const bool alaw = !(encoding & 1) && (encoding & 2);
    const bool ulaw = !(encoding & 1) && !(encoding & 2) && (encoding & 4);
    if (!alaw && !ulaw)
        return WMediaRenderPrivate::sendTalkAudioData(pcm, length, timestamp);
    // Two PCM bytes make one code byte: encode in pieces that fit the buffer.
    unsigned char buffer[kTalkBytes];
    bool sent = true;
    for (int offset = 0; offset < length; offset += 2 * kTalkBytes) {
        const int piece = std::min(length - offset, 2 * kTalkBytes);
        const int bytes = alaw ? itrd_G711_EncAlaw(pcm + offset, piece, buffer)
                               : itrd_G711_EncUlaw(pcm + offset, piece, buffer);
        if (bytes <= 0)
            continue;
        sent = WMediaRenderPrivate::sendTalkAudioData(buffer, bytes, timestamp) && sent;
    }
    return sent;
}
