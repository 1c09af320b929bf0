/*
 * Cuts a time range to its recorded stretches, draws and encodes a range as video frames, and
 * packs frames into storage-card files and pictures into a container, with whole-file reading and
 * writing beside them. CodedFrame joins the parts: encodeRecording fills it, appendCardFrame turns
 * it into bytes and readCardFile brings it back. A card file is the header followed by frame
 * records; its writers and its reader spell out the same offsets, so they must change together.
 * Card fields are little-endian, those of the picture container big-endian.
 */
#include "DownloadMedia.h"

#include "Encoders.h"
#include "Picture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace simcloud {

namespace {

constexpr char kCardMagic[8] = {'S', 'C', 'T', 'F', 'R', 'E', 'C', '1'};
constexpr std::size_t kCardHeader = 32;
constexpr std::size_t kCardFrameHeader = 16;
constexpr std::uint32_t kCardMaxUnit = 4u << 20;

// Lowest byte first: 320 in 2 bytes becomes 0x40, 0x01. Bits above the given width are dropped, so
// the caller has to keep the value within it.
void putLe(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

std::uint64_t getLe(const std::uint8_t* in, int bytes)
{
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | in[i];
    }
    return value;
}

void putBe32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

} // namespace

std::vector<RecordSlice> recordedParts(const std::string& deviceId, const MediaDeviceProfile& profile,
                                       RecordSource source, long long fromMs, long long toMs)
{
    std::vector<RecordSlice> parts;
    if (toMs <= fromMs) {
        return parts;
    }
    // Slices come a day at a time, so the walk starts at the midnight before fromMs to catch
    // recordings of that day which reach into the range.
    for (long long day = Timeline::localMidnight(fromMs); day < toMs; day = Timeline::nextMidnight(day)) {
        for (const RecordSlice& slice : Timeline::slices(deviceId, profile, source, day)) {
            const long long start = std::max(slice.startMs, fromMs);
            const long long end = std::min(slice.endMs, toMs);
            // A slice from 10000 to 20000 asked for from 19500 leaves 500 ms and is dropped. A
            // slice wholly outside the range gives a negative length and falls out here as well.
            if (end - start >= 1000) {
                parts.push_back({start, end});
            }
        }
    }
    return parts;
}

bool encodeRecording(const MediaDeviceProfile& profile, int camera, long long fromMs, long long toMs,
                     const std::function<bool(const CodedFrame&)>& sink)
{
    VideoEncoder encoder;
    if (!encoder.open(kDownloadWidth, kDownloadHeight, kDownloadFps)) {
        return false;
    }
    const PictureCanvas canvas(kDownloadWidth, kDownloadHeight, profile.seed + static_cast<std::uint64_t>(camera));
    const long long step = 1000 / kDownloadFps;
    CodedFrame frame;
    // With 2 frames a second the step is 500 ms, so a range of 1200 ms gives frames at 0, 500 and
    // 1000. An empty range gives none and still returns true.
    for (long long index = 0; fromMs + index * step < toMs; ++index) {
        PictureContent content;
        content.deviceName = profile.name;
        content.camera = camera;
        content.recorded = true;
        content.epochMs = fromMs + index * step;
        PlanesI420 planes;
        // Asked for anew for each frame: the encoder may have to move the picture to another
        // buffer to make it writable, which would leave earlier plane pointers stale.
        if (!encoder.picture(planes)) {
            return false;
        }
        canvas.draw(content, planes);
        // The encoder is set up to leave key frames to its caller, so this line makes the one per
        // second: indexes 0, 2, 4 and so on.
        frame.key = index % kDownloadFps == 0;
        frame.epochMs = content.epochMs;
        if (!encoder.encode(frame.key, frame.unit)) {
            return false;
        }
        // The same frame object is filled again on the next round, so a sink that keeps the data
        // has to copy it.
        if (!sink(frame)) {
            return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> cardFileHeader(int width, int height, int fps, int camera, long long firstMs)
{
    // Offsets: magic 0, the word 1 at 8, width 12, height 14, fps 16, camera 18, firstMs 20, zeros
    // 28; together kCardHeader bytes. readCardFile does not look at firstMs or the zeros.
    std::vector<std::uint8_t> out(kCardMagic, kCardMagic + sizeof(kCardMagic));
    putLe(out, 1, 4);
    putLe(out, static_cast<std::uint64_t>(width), 2);
    putLe(out, static_cast<std::uint64_t>(height), 2);
    putLe(out, static_cast<std::uint64_t>(fps), 2);
    putLe(out, static_cast<std::uint64_t>(camera), 2);
    putLe(out, static_cast<std::uint64_t>(firstMs), 8);
    putLe(out, 0, 4);
    return out;
}

bool appendCardFrame(const CodedFrame& frame, std::vector<std::uint8_t>& out)
{
    // The reader refuses the same sizes, so one such unit let through would make the whole file
    // unreadable.
    if (frame.unit.empty() || frame.unit.size() > kCardMaxUnit) {
        return false;
    }
    // The record's 16 bytes: 1 at offset 0, key flag at 1, zeros at 2, unit length at 4, time at
    // 8; the unit follows.
    out.push_back(1);
    out.push_back(frame.key ? 1 : 0);
    putLe(out, 0, 2);
    putLe(out, frame.unit.size(), 4);
    putLe(out, static_cast<std::uint64_t>(frame.epochMs), 8);
    out.insert(out.end(), frame.unit.begin(), frame.unit.end());
    return true;
}

bool readCardFile(const std::vector<std::uint8_t>& bytes, CardFile& file)
{
    file = CardFile();
    // The size is tested first, since the comparisons after it read from the header. On any later
    // failure `file` may be partly filled, so its content counts only when the result is true.
    if (bytes.size() < kCardHeader || std::memcmp(bytes.data(), kCardMagic, sizeof(kCardMagic)) != 0
        || getLe(bytes.data() + 8, 4) != 1) {
        return false;
    }
    file.width = static_cast<int>(getLe(bytes.data() + 12, 2));
    file.height = static_cast<int>(getLe(bytes.data() + 14, 2));
    file.fps = static_cast<int>(getLe(bytes.data() + 16, 2));
    file.camera = static_cast<int>(getLe(bytes.data() + 18, 2));
    if (file.width < 16 || file.height < 16 || file.fps < 1 || file.fps > 60) {
        return false;
    }
    std::size_t at = kCardHeader;
    long long lastMs = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < kCardFrameHeader) {
            return false;
        }
        const std::uint8_t* header = bytes.data() + at;
        const std::uint64_t length = getLe(header + 4, 4);
        const long long epochMs = static_cast<long long>(getLe(header + 8, 8));
        at += kCardFrameHeader;
        // The length is compared with what is left after the record's header, a subtraction that
        // cannot wrap because of the check above. The first frame must be a key frame, as decoding
        // has nothing to start from otherwise, and times may repeat but not go back.
        if (header[0] != 1 || (header[1] & ~1u) != 0 || length == 0 || length > kCardMaxUnit
            || length > bytes.size() - at || (file.frames.empty() && (header[1] & 1u) == 0)
            || (!file.frames.empty() && epochMs < lastMs)) {
            return false;
        }
        CodedFrame frame;
        frame.key = (header[1] & 1u) != 0;
        frame.epochMs = epochMs;
        frame.unit.assign(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + length));
        file.frames.push_back(std::move(frame));
        lastMs = epochMs;
        at += length;
    }
    // A header without frames is not accepted as a file.
    return !file.frames.empty();
}

bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::string temp = path + ".part";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    // A leftover temporary file keeps its mode through O_TRUNC.
    if (::fchmod(fd, 0600) != 0) {
        ::close(fd);
        std::remove(temp.c_str());
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // Synced before the rename, so that `path` does not come to name content that has not reached
    // the disk. Until the rename a reader of `path` sees the old file whole.
    const bool ok = written == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::uint64_t limit)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info
    {
    };
    // The limit is applied before the buffer is sized, so an oversized file costs no memory.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) <= limit;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        // A file that shrank after its size was taken ends early and counts as a failure; bytes
        // added since then are not read.
        ok = done == bytes.size();
    }
    ::close(fd);
    return ok;
}

std::vector<std::uint8_t> pictureContainer(const std::vector<std::vector<std::uint8_t>>& pictures,
                                           const std::vector<std::uint32_t>& kinds)
{
    // Three pictures start the container with 00 02 00 03. The count has two bytes, so it can
    // express at most 65535 pictures.
    std::vector<std::uint8_t> out = {0x00, 0x02, static_cast<std::uint8_t>(pictures.size() >> 8),
                                     static_cast<std::uint8_t>(pictures.size())};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        putBe32(out, static_cast<std::uint32_t>(pictures[i].size()));
        // A picture without an entry in `kinds` gets 0, so a shorter list is allowed.
        putBe32(out, i < kinds.size() ? kinds[i] : 0);
        out.insert(out.end(), pictures[i].begin(), pictures[i].end());
    }
    return out;
}

} // namespace simcloud
