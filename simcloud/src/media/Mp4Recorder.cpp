/*
 * A recorder moves through three flags. create() only opens the part file; the first key unit
 * given to write() passes through start(), which writes the header, and later units become packets
 * timed in milliseconds from that first one. A failure sticks in failed_: later writes do nothing
 * and finish() deletes the part file instead of naming it. Nothing here locks, so calls on one
 * recorder must not overlap.
 */
#include "Mp4Recorder.h"

#include "FreeName.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace simcloud {

namespace {

// The SPS and PPS units (types 7 and 8) of an Annex-B access unit, each with
// its start code.
std::vector<std::uint8_t> parameterSets(const std::vector<std::uint8_t>& unit)
{
    std::vector<std::uint8_t> sets;
    const size_t size = unit.size();
    size_t i = 0;
    // Index of the next 00 00 01 at or after `from`, or `size` when none is left, which ends the
    // loop below.
    auto nextStart = [&](size_t from) {
        for (size_t k = from; k + 3 <= size; ++k) {
            if (unit[k] == 0 && unit[k + 1] == 0 && unit[k + 2] == 1) {
                return k;
            }
        }
        return size;
    };
    i = nextStart(0);
    while (i < size) {
        const size_t payload = i + 3;
        size_t end = nextStart(payload);
        // In 00 00 00 01 67 AA 00 00 00 01 68 BB the first payload starts at 4 and the next start
        // code is found at 7; stepping back over the zero at 6 leaves 67 AA.
        size_t stop = end;
        // A four-byte start code leaves a zero at the end of the unit before.
        while (stop > payload && unit[stop - 1] == 0 && end < size) {
            --stop;
        }
        if (payload < size) {
            // The low five bits of the first byte are the unit's type: 0x67 gives 7 and 0x68 gives
            // 8.
            const int type = unit[payload] & 0x1F;
            if (type == 7 || type == 8) {
                static const std::uint8_t kStart[] = {0, 0, 0, 1};
                sets.insert(sets.end(), kStart, kStart + 4);
                sets.insert(sets.end(), unit.begin() + static_cast<long>(payload),
                            unit.begin() + static_cast<long>(stop));
            }
        }
        i = end;
    }
    return sets;
}

} // namespace

std::unique_ptr<Mp4Recorder> Mp4Recorder::create(const std::string& path, int width, int height, int fps,
                                                 bool keepOthers)
{
    if (path.empty()) {
        return nullptr;
    }
    // Each early return below runs the destructor, which frees what exists so far and, as nothing
    // was started, removes the part file.
    std::unique_ptr<Mp4Recorder> recorder(new Mp4Recorder);
    recorder->path_ = path;
    recorder->partPath_ = path + ".part";
    recorder->width_ = width;
    recorder->height_ = height;
    recorder->fps_ = fps;
    recorder->keepOthers_ = keepOthers;
    // Claim the file now, so that a folder that cannot take it fails the
    // request instead of the first frame.
    if (avformat_alloc_output_context2(&recorder->format_, nullptr, "mp4", recorder->partPath_.c_str()) < 0
        || recorder->format_ == nullptr) {
        return nullptr;
    }
    if (avio_open(&recorder->format_->pb, recorder->partPath_.c_str(), AVIO_FLAG_WRITE) < 0) {
        return nullptr;
    }
    recorder->packet_ = av_packet_alloc();
    if (recorder->packet_ == nullptr) {
        return nullptr;
    }
    return recorder;
}

Mp4Recorder::~Mp4Recorder()
{
    // A recorder dropped without finish() still completes its file. After finish() the file is
    // already closed and `pb` null, so the close below does nothing.
    if (!finished_) {
        finish();
    }
    av_packet_free(&packet_);
    if (format_ != nullptr) {
        avio_closep(&format_->pb);
        avformat_free_context(format_);
    }
}

bool Mp4Recorder::start(const std::vector<std::uint8_t>& keyUnit)
{
    const std::vector<std::uint8_t> sets = parameterSets(keyUnit);
    if (sets.empty()) {
        return false;
    }
    // The stream belongs to format_ and is freed with it.
    stream_ = avformat_new_stream(format_, nullptr);
    if (stream_ == nullptr) {
        return false;
    }
    AVCodecParameters* parameters = stream_->codecpar;
    parameters->codec_type = AVMEDIA_TYPE_VIDEO;
    parameters->codec_id = AV_CODEC_ID_H264;
    parameters->width = width_;
    parameters->height = height_;
    parameters->format = AV_PIX_FMT_YUV420P;
    // libavformat frees this buffer itself, so it must come from its own allocator. The zeroed
    // padding is there for parsers that read past the end.
    parameters->extradata = static_cast<uint8_t*>(av_mallocz(sets.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (parameters->extradata == nullptr) {
        return false;
    }
    std::memcpy(parameters->extradata, sets.data(), sets.size());
    parameters->extradata_size = static_cast<int>(sets.size());
    // Only a wish: writing the header may pick another time base, so write() rescales to whatever
    // the stream then holds.
    stream_->time_base = AVRational {1, 1000};
    stream_->avg_frame_rate = AVRational {fps_, 1};
    return avformat_write_header(format_, nullptr) >= 0;
}

void Mp4Recorder::write(const std::vector<std::uint8_t>& unit, bool key, long long epochMs)
{
    if (failed_ || finished_ || unit.empty()) {
        return;
    }
    if (!started_) {
        if (!key) {
            return;
        }
        if (!start(unit)) {
            failed_ = true;
            return;
        }
        started_ = true;
        firstMs_ = epochMs;
    }
    // Times must rise strictly for the muxer. Units at 1000, 1040, 1040 and 1030 ms get 0, 40, 41
    // and 42; lastPts_ starts at -1 so that the first 0 passes.
    long long pts = epochMs - firstMs_;
    if (pts <= lastPts_) {
        pts = lastPts_ + 1;
    }
    lastPts_ = pts;
    av_packet_unref(packet_);
    // The muxer takes over the packet's reference and may queue it, so each unit gets a buffer of
    // its own.
    if (av_new_packet(packet_, static_cast<int>(unit.size())) < 0) {
        failed_ = true;
        return;
    }
    std::memcpy(packet_->data, unit.data(), unit.size());
    packet_->stream_index = stream_->index;
    packet_->pts = av_rescale_q(pts, AVRational {1, 1000}, stream_->time_base);
    // Equal times hold only while units arrive in display order, without reordered frames.
    packet_->dts = packet_->pts;
    packet_->duration = av_rescale_q(1000 / fps_, AVRational {1, 1000}, stream_->time_base);
    if (key) {
        packet_->flags |= AV_PKT_FLAG_KEY;
    }
    if (av_interleaved_write_frame(format_, packet_) < 0) {
        failed_ = true;
        return;
    }
    // Writes into a file whose folder was removed succeed, and are lost.
    struct stat info
    {
    };
    if (::stat(partPath_.c_str(), &info) != 0) {
        failed_ = true;
    }
}

bool Mp4Recorder::place()
{
    if (!keepOthers_) {
        // rename() replaces a file already at path_ in one step.
        return std::rename(partPath_.c_str(), path_.c_str()) == 0;
    }
    const std::filesystem::path wanted(path_);
    return !placeUnderFreeName((wanted.parent_path() / wanted.stem()).string(),
                               {{partPath_, wanted.extension().string()}})
                .empty();
}

void Mp4Recorder::discard()
{
    if (format_ != nullptr) {
        avio_closep(&format_->pb);
    }
    std::remove(partPath_.c_str());
}

bool Mp4Recorder::finish()
{
    if (finished_) {
        return false;
    }
    // Set before any work, so a second call returns false even after a success, and the destructor
    // does not finish again.
    finished_ = true;
    // The order of the tests matters: a trailer may only follow a header that was written.
    if (!started_ || failed_ || av_write_trailer(format_) < 0) {
        discard();
        return false;
    }
    // Closing flushes libavformat's buffer, fsync then puts the data on disk, and only then does
    // the file get its final name; in another order a crash could leave a broken file under that
    // name.
    avio_closep(&format_->pb);
    const int fd = ::open(partPath_.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!synced || !place()) {
        std::remove(partPath_.c_str());
        return false;
    }
    return true;
}

} // namespace simcloud
