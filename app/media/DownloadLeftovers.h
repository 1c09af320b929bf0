#pragma once

#include <QString>

// The temporary files that the recording downloads and MP4 conversions of a
// killed run left in their folders. The library writes a job's files under
// hidden names that carry its process id, and removes them itself when the
// job ends or is stopped, and when a new job starts into that folder; a run
// that was killed leaves them until then. The program's start removes them
// from the stored download and transcoding folders at once.
//
// The names are the library's: ".<kind>-<pid>-<request>-<index>.<suffix>",
// <kind> "download" or "conversion". They are defined, with their grammar,
// by the library that writes them (simcloud/src/media/DownloadLeftovers.h,
// which builds into a library the program may not include); this class
// recognises them as written there and follows any change made there.
class DownloadLeftovers
{
public:
    // Removes from `folder` the job files whose process no longer runs; the
    // files of a running process and every file of another name stay.
    // Returns how many files it removed.
    static int remove(const QString& folder);
    // The process id such a file's name carries; 0 when the name is not one.
    static qint64 ownerOf(const QString& fileName);
};
