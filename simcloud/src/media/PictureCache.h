#ifndef SIMCLOUD_MEDIA_PICTURECACHE_H
#define SIMCLOUD_MEDIA_PICTURECACHE_H

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace simcloud {

// The event pictures that the picture downloads write for the library to
// read ("simcloud-pictures" in the cache folder) are a cache: after each
// picture is written, the folder keeps its newest files up to
// kPictureCacheBytes in all, and the older ones are removed. A file younger
// than kPictureCacheKeepYoung stays whatever the total, since a library may
// still be about to read it (the folder is shared by every program that runs
// simcloud). Sub-folders and symbolic links are left alone.
constexpr std::uintmax_t kPictureCacheBytes = 32ULL * 1024 * 1024;
constexpr std::chrono::seconds kPictureCacheKeepYoung {60};

// Prunes `folder` as above, with `now` as the present time of the files'
// clock; returns how many files it removed. Errors leave a file as it is.
int prunePictureCache(const std::string& folder, std::filesystem::file_time_type now,
                      std::uintmax_t limitBytes = kPictureCacheBytes,
                      std::chrono::seconds keepYoung = kPictureCacheKeepYoung);

} // namespace simcloud

#endif // SIMCLOUD_MEDIA_PICTURECACHE_H
