// A WPlayer subclass that records what it is handed, and the demo devices the
// player tests use, picked from simcloud's world through its control header.
#ifndef TESTS_PLAYERSUPPORT_H
#define TESTS_PLAYERSUPPORT_H

#include "SdkSession.h"
#include "WPlayer.h"
#include "simcloud_control.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// One delivered picture reduced to plain values. It keeps no pointer into the frame, so records
// can be stored and copied freely after videoData has returned.
struct PictureRecord
{
    uint32_t width = 0;
    uint32_t height = 0;
    long long timeMs = 0;  // the frame's time in ms
    long long stripMs = 0; // the picture's own time strip, -1 unreadable
    int frameType = 0;
    std::chrono::steady_clock::time_point arrived;
};

// The callbacks append to the record under m_mutex and notify m_changed; a test either blocks in
// one of the wait methods or takes a copy through an accessor. Nothing is ever cleared, so counts
// and histories run from construction.
class RecordingPlayer : public WPlayer
{
public:
    RecordingPlayer(const std::string& deviceId, win::PlayStreamType type, bool readStrips = true)
        : WPlayer(deviceId, type), m_readStrips(readStrips)
    {
    }

    // Play is stopped here and not left to the base class, because this body runs while the mutex,
    // the vectors and the overrides still exist. After it the members are destroyed, and a late
    // callback would touch dead objects.
    ~RecordingPlayer() override { stopPlay(); }

    void videoData(const win::VideoPlayFrame& frame) override
    {
        PictureRecord record;
        record.width = frame.width;
        record.height = frame.height;
        // Whole seconds and the millisecond remainder become one value: time 12 with milliseconds
        // 345 gives 12345.
        record.timeMs = frame.time * 1000 + frame.milliseconds;
        record.frameType = frame.frameType;
        const win::VideoPicture* picture = frame.picture.get();
        // Without a picture, or with strip reading switched off, the strip time is -1, the same
        // value as for an unreadable strip.
        record.stripMs = m_readStrips && picture
                             ? simcloud_media_read_strip(picture->Y, static_cast<int>(picture->width),
                                                         static_cast<int>(picture->height),
                                                         static_cast<int>(picture->width))
                             : -1;
        record.arrived = std::chrono::steady_clock::now();
        // The lock is taken only once the record is complete, so reading the strip does not hold
        // up a waiting test.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pictures.push_back(record);
        m_changed.notify_all();
    }

    void audioData(const win::AudioPlayFrame& frame) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_sounds;
        m_soundBytes += frame.dataLength;
        m_soundEncoding = frame.audioDescribe.uiEncType;
        m_changed.notify_all();
    }

    void playStateChange(win::PlayStatus status) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_states.push_back(status);
        m_changed.notify_all();
    }

    // `condition` runs under the recording's lock: it reads the members, not
    // the locking accessors.
    bool waitFor(const std::function<bool()>& condition, int boundMs = 10000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition is tested before the first sleep, so something recorded earlier counts at
        // once. On a timeout the result is the condition's last value.
        return m_changed.wait_for(lock, std::chrono::milliseconds(boundMs), condition);
    }
    // Waits until `status` has been reported `count` times.
    bool waitState(int status, int boundMs = 10000, size_t count = 1)
    {
        // The whole history is counted, including reports from before the call. With states 3, 5,
        // 3 a wait for status 3 with count 2 returns true immediately.
        return waitFor([&] { return countOf(status) >= count; }, boundMs);
    }
    // Waits until the latest picture is `width` wide.
    bool waitWidth(uint32_t width, int boundMs = 10000)
    {
        return waitFor([&] { return !m_pictures.empty() && m_pictures.back().width == width; }, boundMs);
    }
    bool waitPictures(size_t count, int boundMs = 10000)
    {
        return waitFor([&] { return m_pictures.size() >= count; }, boundMs);
    }

    std::vector<int> states()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_states;
    }
    std::vector<PictureRecord> pictures()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pictures;
    }
    size_t pictureCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pictures.size();
    }
    size_t soundCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sounds;
    }
    size_t soundBytes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_soundBytes;
    }

private:
    // The caller must hold m_mutex. Locking here would deadlock, since waitState calls this from
    // inside waitFor and the mutex is not recursive.
    size_t countOf(int status) const
    {
        size_t count = 0;
        for (int state : m_states)
            count += state == status;
        return count;
    }
    const bool m_readStrips;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_states;
    std::vector<PictureRecord> m_pictures;
    size_t m_sounds = 0;
    size_t m_soundBytes = 0;
    unsigned int m_soundEncoding = 0;
};

// An online demo device of the demo account that `match` accepts; empty when
// none does.
inline std::string pickMediaDevice(const std::function<bool(const std::string&, const SimcloudMediaProfile&)>& match)
{
    for (const std::string& id : simcloud_device_ids()) {
        const SimcloudDeviceState state = simcloud_device_state(id);
        SimcloudMediaProfile media;
        // The media lookup stands last, so it runs only for demo account devices in status 1 or 5,
        // and `match` sees a profile only after that lookup has succeeded.
        if (state.owner != SdkSession::kDemoUserId || (state.status != 1 && state.status != 5)
            || !simcloud_device_media(id, &media))
            continue;
        if (match(id, media))
            return id;
    }
    return std::string();
}

#endif
