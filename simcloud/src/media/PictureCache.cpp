#include "PictureCache.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace simcloud {

int prunePictureCache(const std::string& folder, std::filesystem::file_time_type now, std::uintmax_t limitBytes,
                      std::chrono::seconds keepYoung)
{
    namespace fs = std::filesystem;
    struct Entry
    {
        fs::path path;
        fs::file_time_type written;
        std::uintmax_t bytes = 0;
    };
    std::vector<Entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code statError;
        if (!it->is_regular_file(statError) || it->is_symlink(statError)) {
            continue;
        }
        Entry entry;
        entry.path = it->path();
        entry.written = it->last_write_time(statError);
        entry.bytes = statError ? 0 : it->file_size(statError);
        if (!statError) {
            entries.push_back(std::move(entry));
        }
    }
    // Newest first; the name decides between files of the same moment.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.written != b.written ? a.written > b.written : a.path > b.path;
    });
    // The newest files that fit stay; from the first that does not, every
    // older one goes (unless it is young).
    std::uintmax_t total = 0;
    int removed = 0;
    for (const Entry& entry : entries) {
        total += entry.bytes;
        if (total <= limitBytes || now - entry.written < keepYoung) {
            continue;
        }
        std::error_code removeError;
        if (fs::remove(entry.path, removeError)) {
            ++removed;
        }
    }
    return removed;
}

} // namespace simcloud
