/*
 * Builds a card file in a memory buffer that is emptied into a part file, which takes its final
 * name only once complete. A caller runs open(), then write() for each frame, then finish() or
 * commit(). A null file_ means nothing is open, and failed_ stays set until the next open(), so
 * one failed write dooms the whole file.
 */
#include "CardFileWriter.h"

#include <unistd.h>

namespace simcloud {

namespace {

// Frames are gathered up to this size before they go to the file.
constexpr std::size_t kFlushBytes = 256u << 10;

} // namespace

CardFileWriter::CardFileWriter(std::string path, std::string partPath)
    : path_(std::move(path)), partPath_(partPath.empty() ? path_ + ".part" : std::move(partPath))
{
}

CardFileWriter::~CardFileWriter()
{
    abandon();
}

bool CardFileWriter::open(int width, int height, int fps, int camera)
{
    // Reopening drops an unfinished part file and closes its handle before a new one is made.
    abandon();
    file_ = std::fopen(partPath_.c_str(), "wbe");
    if (file_ == nullptr) {
        return false;
    }
    width_ = width;
    height_ = height;
    fps_ = fps;
    camera_ = camera;
    started_ = false;
    failed_ = false;
    buffer_.clear();
    return true;
}

void CardFileWriter::write(const CodedFrame& frame)
{
    if (file_ == nullptr || failed_) {
        return;
    }
    if (!started_) {
        if (!frame.key) {
            return;
        }
        // The header carries the first key frame's time, so it can't be written in open().
        buffer_ = cardFileHeader(width_, height_, fps_, camera_, frame.epochMs);
        started_ = true;
    }
    if (!appendCardFrame(frame, buffer_)) {
        failed_ = true;
        return;
    }
    if (buffer_.size() >= kFlushBytes && !flush()) {
        failed_ = true;
    }
}

bool CardFileWriter::flush()
{
    const bool ok = buffer_.empty() || std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size();
    buffer_.clear();
    return ok;
}

bool CardFileWriter::finish()
{
    if (file_ == nullptr) {
        return false;
    }
    // Order matters: buffer to stdio, stdio to the kernel, kernel to disk, all before commit()
    // renames the file.
    bool ok = started_ && !failed_ && flush() && std::fflush(file_) == 0 && ::fsync(fileno(file_)) == 0;
    // fclose() stands first in the condition so that it runs even when ok is already false.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok) {
        std::remove(partPath_.c_str());
    }
    return ok;
}

bool CardFileWriter::commit()
{
    if (!finish()) {
        return false;
    }
    if (std::rename(partPath_.c_str(), path_.c_str()) != 0) {
        std::remove(partPath_.c_str());
        return false;
    }
    return true;
}

void CardFileWriter::abandon()
{
    // After finish() file_ is null, so a completed part file is not removed here or by the
    // destructor.
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
        std::remove(partPath_.c_str());
    }
    buffer_.clear();
}

} // namespace simcloud
