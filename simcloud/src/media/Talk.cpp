/*
 * Keeps the audio written to each device while a channel to it was open. open() ties a new handle
 * to a device, write() appends the bytes to the buffer of each open channel's device, and
 * received() returns a copy. Buffers go by device, not handle, so they outlive close() until
 * reset(), which leaves channels and format alone.
 */
#include "Talk.h"

#include "RequestIds.h"

namespace simcloud {

namespace {
// The limit for one device's buffer, 4 MiB.
constexpr size_t kKeptBytes = 4u << 20;
}

Talk& Talk::instance()
{
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static Talk* const talk = new Talk;
    return *talk;
}

std::uint64_t Talk::open(const std::string& deviceId)
{
    const std::uint64_t handle = static_cast<std::uint64_t>(RequestIds::next());
    std::lock_guard<std::mutex> lock(mutex_);
    channels_[handle] = deviceId;
    return handle;
}

bool Talk::close(std::uint64_t handle)
{
    std::lock_guard<std::mutex> lock(mutex_);
    return channels_.erase(handle) != 0;
}

bool Talk::setFormat(const stru_ZJ_AUDIO_PARAM& param)
{
    if (param.uiEncType != ZJ_AUDIO_ENC_PCM && param.uiEncType != ZJ_AUDIO_ENC_G711A
        && param.uiEncType != ZJ_AUDIO_ENC_G711U) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    format_ = param;
    return true;
}

int Talk::write(const unsigned char* data, int length)
{
    if (data == nullptr || length <= 0) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (channels_.empty()) {
        return 0;
    }
    for (const auto& channel : channels_) {
        std::vector<unsigned char>& kept = received_[channel.second];
        kept.insert(kept.end(), data, data + length);
        if (kept.size() > kKeptBytes) {
            // Drops the oldest bytes, so the newest stay.
            kept.erase(kept.begin(), kept.begin() + static_cast<long>(kept.size() - kKeptBytes));
        }
    }
    return length;
}

std::vector<unsigned char> Talk::received(const std::string& deviceId)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = received_.find(deviceId);
    return it != received_.end() ? it->second : std::vector<unsigned char>();
}

stru_ZJ_AUDIO_PARAM Talk::format()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return format_;
}

void Talk::reset()
{
    std::lock_guard<std::mutex> lock(mutex_);
    received_.clear();
}

} // namespace simcloud
