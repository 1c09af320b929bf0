// Serves the live sub streams (640x360) of 25 online devices of the demo
// world from simcloud for 10 s, each pulled by its own thread the way a
// player polls (video and sound, and the player's 30 ms idle sleep when
// nothing is due), and prints the CPU time the process spent per second of
// wall time. The devices keep their own frame rates (15 or 25 fps). The
// pulling threads only copy pointers, so nearly all of that time is simcloud
// making the streams.
//
// Usage: bench_media_streams [streams] [seconds]

#include "client_sdk.h"
#include "simcloud_control.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const int streams = argc > 1 ? std::atoi(argv[1]) : 25;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    std::vector<uint64_t> handles;
    int at25 = 0;
    // Offline and sleeping devices refuse a live stream: they are passed over.
    for (const std::string& device : simcloud_device_ids()) {
        if (static_cast<int>(handles.size()) == streams) {
            break;
        }
        SimcloudMediaProfile media;
        if (!simcloud_device_media(device, &media)) {
            continue;
        }
        const uint64_t handle = ZJ_CreatLiveStream(device.c_str(), 1, 0, 1);
        if (handle == 0) {
            continue;
        }
        at25 += media.frameRate == 25 ? 1 : 0;
        handles.push_back(handle);
    }
    if (static_cast<int>(handles.size()) < streams) {
        std::fprintf(stderr, "the world has only %zu online devices\n", handles.size());
        return 1;
    }

    std::atomic<bool> stop {false};
    std::atomic<long> videoFrames {0};
    std::atomic<long> audioFrames {0};
    std::atomic<long> bytes {0};
    const double cpuStart = cpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    std::vector<std::thread> players;
    for (uint64_t handle : handles) {
        players.emplace_back([&, handle] {
            while (!stop.load()) {
                unsigned char* data = nullptr;
                int length = 0;
                int type = 0;
                unsigned int ts = 0;
                unsigned int info = 0;
                bool got = false;
                if (ZJ_GetVideoFrameEx(handle, &data, &length, &type, &ts, &info, 1.0, 0) == 0) {
                    ++videoFrames;
                    bytes += length;
                    got = true;
                }
                if (ZJ_GetAudioFrame(handle, &data, &length, &ts, &info) == 0) {
                    ++audioFrames;
                    got = true;
                }
                if (!got) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread& player : players) {
        player.join();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = cpuSeconds() - cpuStart;
    for (uint64_t handle : handles) {
        ZJ_StopStream(handle);
    }
    std::printf("baseline: none (the CPU figure stands against a fixed target)\n");
    std::printf("streams                 %d live sub streams, 640x360 (%d at 25 fps, %d at 15 fps)\n", streams, at25,
                streams - at25);
    std::printf("wall time               %.2f s\n", wall);
    std::printf("CPU time                %.2f s\n", cpu);
    std::printf("CPU per wall second     %.3f cores\n", cpu / wall);
    std::printf("video frames per stream %.1f /s\n", videoFrames.load() / wall / streams);
    std::printf("audio frames per stream %.1f /s\n", audioFrames.load() / wall / streams);
    std::printf("video bit rate          %.0f kbit/s per stream\n", bytes.load() * 8.0 / 1000.0 / wall / streams);
    return 0;
}
