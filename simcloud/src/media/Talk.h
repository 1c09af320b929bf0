#ifndef SIMCLOUD_MEDIA_TALK_H
#define SIMCLOUD_MEDIA_TALK_H

#include "client_sdk.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace simcloud {

// Open talk channels and what the devices heard. One mutex; any thread.
class Talk
{
public:
    static Talk& instance();

    std::uint64_t open(const std::string& deviceId);
    bool close(std::uint64_t handle);
    bool setFormat(const stru_ZJ_AUDIO_PARAM& param);
    // Hands the bytes to every open channel; the bytes taken, 0 with none open.
    int write(const unsigned char* data, int length);

    std::vector<unsigned char> received(const std::string& deviceId);
    stru_ZJ_AUDIO_PARAM format();
    void reset();

private:
    Talk() = default;

    std::mutex mutex_;
    std::map<std::uint64_t, std::string> channels_;
    std::map<std::string, std::vector<unsigned char>> received_;
    stru_ZJ_AUDIO_PARAM format_ {};
};

} // namespace simcloud

#endif // SIMCLOUD_MEDIA_TALK_H
