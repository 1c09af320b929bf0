#ifndef SIMCLOUD_MEDIA_MP4RECORDER_H
#define SIMCLOUD_MEDIA_MP4RECORDER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVStream;
struct AVPacket;

namespace simcloud {

// Remuxes a stream's H.264 access units into an MP4 file (libavformat), video
// only. The file is written as path + ".part" and renamed to path, after an
// fsync, by finish(); units before the first key frame are skipped, because
// the header needs that frame's SPS and PPS.
class Mp4Recorder
{
public:
    // Null when the folder cannot take the file. `keepOthers` never replaces
    // a file already at `path`: the finished file takes the first free name
    // of `<stem>_1<ext>`, `<stem>_2<ext>`, ... instead.
    static std::unique_ptr<Mp4Recorder> create(const std::string& path, int width, int height, int fps,
                                               bool keepOthers = false);
    ~Mp4Recorder();
    Mp4Recorder(const Mp4Recorder&) = delete;
    Mp4Recorder& operator=(const Mp4Recorder&) = delete;

    void write(const std::vector<std::uint8_t>& unit, bool key, long long epochMs);
    // Completes the file; false (and the part file removed) when no key frame
    // came or writing failed.
    bool finish();
    // A write failed (a full disk, for one), or the part file is gone (its
    // folder removed): nothing more is written, and finish() will fail.
    bool failed() const { return failed_; }

private:
    Mp4Recorder() = default;
    bool start(const std::vector<std::uint8_t>& keyUnit);
    void discard();
    // Names the finished part file `path_` (or, keeping others, the first
    // free name beside it).
    bool place();

    std::string path_;
    std::string partPath_;
    int width_ = 0;
    int height_ = 0;
    int fps_ = 15;
    AVFormatContext* format_ = nullptr;
    AVStream* stream_ = nullptr;
    AVPacket* packet_ = nullptr;
    bool started_ = false;
    bool failed_ = false;
    bool finished_ = false;
    bool keepOthers_ = false;
    long long firstMs_ = 0;
    long long lastPts_ = -1;
};

} // namespace simcloud

#endif // SIMCLOUD_MEDIA_MP4RECORDER_H
