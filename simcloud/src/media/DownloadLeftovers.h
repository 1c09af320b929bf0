#ifndef SIMCLOUD_MEDIA_DOWNLOADLEFTOVERS_H
#define SIMCLOUD_MEDIA_DOWNLOADLEFTOVERS_H

#include <string>

namespace simcloud {

// Removes from `folder` the temporary files of recording downloads whose
// process no longer runs: a download names them ".download-<pid>-..." and
// removes them itself when it ends or is stopped, so only a process that was
// killed leaves them. The files of a running process, and every file of
// another name, stay. Returns how many files it removed.
int removeDownloadLeftovers(const std::string& folder);

} // namespace simcloud

#endif
