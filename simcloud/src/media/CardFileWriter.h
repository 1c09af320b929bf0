#ifndef SIMCLOUD_MEDIA_CARDFILEWRITER_H
#define SIMCLOUD_MEDIA_CARDFILEWRITER_H

#include "DownloadMedia.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace simcloud {

// Writes a storage-card file (format in simcloud_media_control.h) frame by
// frame, so that a long recording is never held in memory. The frames go to
// a part file (path + ".part" unless given); finish() syncs and closes it,
// and commit() also renames it to `path`, so the name only ever shows a
// whole file. Dropped before finish() or commit(), it leaves nothing behind.
class CardFileWriter
{
public:
    explicit CardFileWriter(std::string path, std::string partPath = {});
    ~CardFileWriter();
    CardFileWriter(const CardFileWriter&) = delete;
    CardFileWriter& operator=(const CardFileWriter&) = delete;

    // False when the part file cannot be made.
    bool open(int width, int height, int fps, int camera);
    // Frames before the first key frame are skipped: a card file begins with
    // one. Frames must come in time order.
    void write(const CodedFrame& frame);
    // Completes the part file and leaves it there for the caller to name;
    // false (and nothing left) when no frame was written or writing failed.
    bool finish();
    // finish(), then renames the part file onto `path`, replacing what is
    // there: for callers that own that name.
    bool commit();
    void abandon();
    // A write failed: nothing more is written, and finish() will fail.
    bool failed() const { return failed_; }

    const std::string& path() const { return path_; }
    const std::string& partPath() const { return partPath_; }

private:
    bool flush();

    std::string path_;
    std::string partPath_;
    std::FILE* file_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int fps_ = 0;
    int camera_ = 0;
    bool started_ = false;
    bool failed_ = false;
    std::vector<std::uint8_t> buffer_;
};

} // namespace simcloud

#endif // SIMCLOUD_MEDIA_CARDFILEWRITER_H
