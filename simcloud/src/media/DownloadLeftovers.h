#ifndef SIMCLOUD_MEDIA_DOWNLOADLEFTOVERS_H
#define SIMCLOUD_MEDIA_DOWNLOADLEFTOVERS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace simcloud {

// The names of the temporary files that recording downloads and MP4
// conversions write while they run. This file owns them: the program's start
// (app/media/DownloadLeftovers) recognises the same names to sweep what a
// killed run left, and follows what is written here.
//
//   .<kind>-<pid>-<request>-<index>.<suffix>
//
// <kind> is "download" or "conversion"; <pid> the id of the process writing
// it; <request> the job's request id (a download's stream key); <index> the
// file's place in the job; <suffix> what the file becomes (".mp4.tmp",
// ".data.tmp", ".tmp", each possibly with the recorder's ".part"). A job
// removes its own files when it ends or is stopped, so only a process that
// was killed leaves them.
std::string jobTempName(const char* kind, std::uint32_t request, std::size_t index);
inline constexpr const char* kDownloadTemp = "download";
inline constexpr const char* kConversionTemp = "conversion";

// The process id that such a name carries; 0 when the name is not one.
pid_t ownerOfJobTemp(const std::string& name);

// Removes from `folder` the temporary files of downloads and conversions
// whose process no longer runs. The files of a running process, and every
// file of another name, stay. Returns how many files it removed.
int removeDownloadLeftovers(const std::string& folder);

} // namespace simcloud

#endif
