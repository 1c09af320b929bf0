// N players on live streams of simcloud for a while each, with a minimal
// subclass that drops the pictures. Prints per run: pictures delivered per
// second per player against the source rate, pictures the players missed,
// the process's CPU seconds per second, resident memory per player, and the
// age of each picture when it reaches videoData (p50, p99).
//
// simcloud runs in busy-picture mode: a fine moving texture coded near
// 500 kbit/s on 640x360 sub streams and 2 Mbit/s on 1920x1080 main streams,
// so that decoding costs what a camera's pictures cost. Its usual pictures
// are nearly flat and decode in next to no time, which leaves the pacing's
// overhead as all there is to measure. WARDEYE_BENCH_FLAT=1 plays those.
//
// simcloud makes and encodes frames inside this process, on the fetching
// thread; it counts that CPU time, which is taken off the process's to give
// the player's own cost (with busy pictures it is next to nothing: they are
// coded once, before the run). Each run is followed by the same streams
// pulled by bare threads, whose coded frames are then decoded with bare
// libavcodec: the baseline.
//
// Usage: bench_player [seconds] [runs...]   (default: 10 s, 1 4 25 4m)
// A run is a number of players on sub streams, or with "m" on main streams.
// The players take the demo world's online 25 /s H.264 devices in turn, so
// the figures are those of the demo world. WARDEYE_BENCH_DEVICE=<id> plays
// that one device on every player instead (at its own rate and encoding).

#include "WPlayer.h"
#include "simcloud_control.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Voluntary and involuntary, of every thread of the process.
long contextSwitches()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

long long epochMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The demo world's online devices whose streams are H.264 at 25 /s.
const std::vector<std::string>& demoDevices()
{
    static const std::vector<std::string> devices = [] {
        std::vector<std::string> found;
        for (const std::string& id : simcloud_device_ids()) {
            SimcloudMediaProfile media;
            const int status = simcloud_device_state(id).status;
            if ((status == 1 || status == 5) && simcloud_device_media(id, &media) && media.frameRate == 25
                && simcloud_media_video_encoding(id) == 2)
                found.push_back(id);
        }
        return found;
    }();
    return devices;
}

std::string deviceName(int index)
{
    const char* fixed = std::getenv("WARDEYE_BENCH_DEVICE");
    if (fixed && *fixed)
        return fixed;
    const std::vector<std::string>& devices = demoDevices();
    return devices.empty() ? std::string() : devices[static_cast<size_t>(index) % devices.size()];
}

class DroppingPlayer : public WPlayer
{
public:
    explicit DroppingPlayer(const std::string& deviceId) : WPlayer(deviceId, win::PlayStreamLive)
    {
        m_ages.reserve(4096);
        m_times.reserve(4096);
    }
    ~DroppingPlayer() override { stopPlay(); }

    void videoData(const win::VideoPlayFrame& frame) override
    {
        // Live timestamps count from local midnight of the stream's day.
        const long long now = epochMs();
        const long long produced = m_midnight + frame.time * 1000 + frame.milliseconds;
        if (m_counting.load()) {
            m_ages.push_back(static_cast<int>(now - produced));
            m_times.push_back(produced);
        }
    }
    void audioData(const win::AudioPlayFrame&) override {}

    void setMidnight(long long midnight) { m_midnight = midnight; }
    void count(bool on) { m_counting = on; }
    // Read once the player is stopped: its video thread writes them.
    const std::vector<int>& ages() const { return m_ages; }
    // Pictures the stream made over the counted span that never arrived
    // (dropped by the player's pacing or skipped by a late fetch).
    long missed(int fps) const
    {
        if (m_times.size() < 2)
            return 0;
        const long long span = m_times.back() - m_times.front();
        const long made = static_cast<long>((span * fps + 500) / 1000) + 1;
        return std::max(0L, made - static_cast<long>(m_times.size()));
    }

private:
    long long m_midnight = 0;
    std::atomic<bool> m_counting {false};
    std::vector<int> m_ages;
    std::vector<long long> m_times;
};

struct Captured
{
    std::vector<std::vector<uint8_t>> frames;
};

// The same streams pulled by bare threads, the coded frames kept for the
// decode baseline.
void pullStreams(int count, int codeStream, int seconds, std::vector<Captured>& captured)
{
    captured.assign(static_cast<size_t>(count), Captured {});
    std::vector<uint64_t> handles;
    for (int i = 0; i < count; ++i)
        handles.push_back(ZJ_CreatLiveStream(deviceName(i).c_str(), 1, 0, codeStream));
    std::atomic<bool> stop {false};
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            while (!stop) {
                unsigned char* data = nullptr;
                int length = 0;
                int type = 0;
                unsigned int ts = 0;
                unsigned int info = 0;
                bool got = false;
                if (ZJ_GetVideoFrameEx(handles[i], &data, &length, &type, &ts, &info, 1.0, 0) == 0 && data) {
                    captured[i].frames.emplace_back(data, data + length);
                    got = true;
                }
                if (ZJ_GetAudioFrame(handles[i], &data, &length, &ts, &info) == 0)
                    got = true;
                if (!got)
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    for (uint64_t handle : handles)
        ZJ_StopStream(handle);
}

// Bare libavcodec over the captured frames: CPU seconds and pictures.
double bareDecode(const std::vector<Captured>& captured, long& pictures)
{
    pictures = 0;
    const double cpuStart = cpuSeconds();
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    for (size_t i = 0; i < captured.size(); ++i) {
        const Captured& stream = captured[i];
        const int encoding = simcloud_media_video_encoding(deviceName(static_cast<int>(i)));
        const AVCodec* codec = avcodec_find_decoder(encoding == 4   ? AV_CODEC_ID_HEVC
                                                    : encoding == 1 ? AV_CODEC_ID_MJPEG
                                                                    : AV_CODEC_ID_H264);
        AVCodecContext* context = avcodec_alloc_context3(codec);
        context->thread_count = 1;
        avcodec_open2(context, codec, nullptr);
        for (const std::vector<uint8_t>& coded : stream.frames) {
            packet->data = const_cast<uint8_t*>(coded.data());
            packet->size = static_cast<int>(coded.size());
            if (avcodec_send_packet(context, packet) == 0) {
                while (avcodec_receive_frame(context, frame) == 0)
                    ++pictures;
            }
        }
        avcodec_free_context(&context);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    return cpuSeconds() - cpuStart;
}

// Busy pictures are coded once per kind (encoding, size, rate), on the
// first fetch of a stream of that kind: that is done here, before anything
// is measured. The bench's devices share one encoding and rate.
void warmUp(bool main)
{
    const uint64_t handle = ZJ_CreatLiveStream(deviceName(0).c_str(), 0, 0, main ? 0 : 1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (handle != 0 && std::chrono::steady_clock::now() < end) {
        unsigned char* data = nullptr;
        int length = 0;
        int type = 0;
        unsigned int ts = 0;
        unsigned int info = 0;
        if (ZJ_GetVideoFrameEx(handle, &data, &length, &type, &ts, &info, 1.0, 0) == 0 && data)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (handle != 0)
        ZJ_StopStream(handle);
}

void run(int count, bool main, int seconds)
{
    warmUp(main);
    const double rssBefore = residentMiB();
    std::vector<std::unique_ptr<DroppingPlayer>> players;
    const long long midnight = simcloud_media_local_midnight_ms(epochMs());
    for (int i = 0; i < count; ++i) {
        auto player = std::make_unique<DroppingPlayer>(deviceName(i));
        player->setMidnight(midnight);
        player->setPlayInfo(false, main ? win::CodeStreamMain : win::CodeStreamSub, 0);
        if (!player->startPlay()) {
            std::fprintf(stderr, "player %d did not start\n", i);
            return;
        }
        players.push_back(std::move(player));
    }
    // Past the opening second: decoders made, pacing settled in.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (auto& player : players)
        player->count(true);
    const double cpuStart = cpuSeconds();
    const long long productionStart = simcloud_media_production_cpu_ns();
    const long switchesStart = contextSwitches();
    const auto wallStart = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    for (auto& player : players)
        player->count(false);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = cpuSeconds() - cpuStart;
    const double production = (simcloud_media_production_cpu_ns() - productionStart) / 1e9;
    const long switches = contextSwitches() - switchesStart;
    const double rssDuring = residentMiB();
    // A picture decoded before count(false) may still be on its way into
    // the ages: the video threads end before they are read.
    for (auto& player : players)
        player->stopPlay();

    std::vector<int> ages;
    double minRate = 1e9;
    double sumRate = 0;
    long pictures = 0;
    long missed = 0;
    SimcloudMediaProfile media;
    const int fps = simcloud_device_media(deviceName(0), &media) ? media.frameRate : 25;
    for (auto& player : players) {
        missed += player->missed(fps);
        const double rate = player->ages().size() / wall;
        minRate = std::min(minRate, rate);
        sumRate += rate;
        pictures += static_cast<long>(player->ages().size());
        ages.insert(ages.end(), player->ages().begin(), player->ages().end());
    }
    players.clear();
    std::sort(ages.begin(), ages.end());
    auto percentile = [&](double p) {
        return ages.empty() ? 0 : ages[std::min(ages.size() - 1, static_cast<size_t>(p * ages.size()))];
    };

    std::vector<Captured> captured;
    const auto pullStart = std::chrono::steady_clock::now();
    pullStreams(count, main ? 0 : 1, seconds, captured);
    const double pullWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - pullStart).count();
    size_t coded = 0;
    double codedBytes = 0;
    for (const Captured& stream : captured) {
        coded += stream.frames.size();
        for (const std::vector<uint8_t>& frame : stream.frames)
            codedBytes += static_cast<double>(frame.size());
    }
    // What the source sends, as bare pulling sees it.
    const double sourceRate = coded / pullWall / count;
    long decoded = 0;
    const double decode = bareDecode(captured, decoded);
    const double decodePerPicture = decoded > 0 ? decode / decoded : 0;
    const double pipelineOwn = cpu - production;
    const double baseline = decodePerPicture * pictures;

    const int interval = 1000 / fps;
    const bool flat = std::getenv("WARDEYE_BENCH_FLAT") && *std::getenv("WARDEYE_BENCH_FLAT") == '1';
    std::printf("== %d player(s), live %s streams, %s pictures, %.1f s ==\n", count,
                main ? (flat ? "1280x720 main" : "1920x1080 main") : "640x360 sub", flat ? "flat" : "busy", wall);
    std::printf("pictures per player      mean %.1f /s, lowest %.1f /s (source %.1f /s)\n", sumRate / count, minRate,
                sourceRate);
    std::printf("pictures missed          %ld of %ld\n", missed, pictures + missed);
    std::printf("coded rate               %.0f kbit/s a stream\n", codedBytes * 8 / 1000.0 / pullWall / count);
    std::printf("CPU, players running     %.3f s per s\n", cpu / wall);
    std::printf("CPU, simcloud production %.3f s per s (making and encoding the frames, inside the above)\n",
                production / wall);
    std::printf("CPU, player's own        %.3f s per s\n", pipelineOwn / wall);
    std::printf("CPU, bare decode         %.3f s per s for the same %ld pictures (%.2f ms a picture)\n",
                baseline / wall, pictures, decodePerPicture * 1000);
    std::printf("player's own CPU / bare  %.2f\n", baseline > 0 ? pipelineOwn / baseline : 0);
    std::printf("context switches         %.1f a picture\n",
                pictures > 0 ? static_cast<double>(switches) / pictures : 0);
    std::printf("resident per player      %.2f MiB\n", (rssDuring - rssBefore) / count);
    std::printf("picture age              p50 %d ms, p99 %d ms (frame interval %d ms)\n", percentile(0.5),
                percentile(0.99), interval);
    std::printf("targets                  own/bare %s 1.3, missed %s, p99 %s 2 intervals\n",
                baseline > 0 && pipelineOwn / baseline <= 1.3 ? "<=" : "ABOVE", missed == 0 ? "none" : "SOME",
                percentile(0.99) < 2 * interval ? "<" : "NOT <");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (deviceName(0).empty()) {
        std::fprintf(stderr, "no online 25 /s device in the demo world\n");
        return 1;
    }
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    std::vector<std::string> runs;
    for (int i = 2; i < argc; ++i)
        runs.push_back(argv[i]);
    if (runs.empty())
        runs = {"1", "4", "25", "4m"};
    const char* flat = std::getenv("WARDEYE_BENCH_FLAT");
    simcloud_media_set_busy_pictures(!(flat && *flat == '1'));
    for (const std::string& text : runs) {
        const int count = std::atoi(text.c_str());
        if (count > 0)
            run(count, text.back() == 'm', seconds);
    }
    return 0;
}
