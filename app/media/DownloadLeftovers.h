#pragma once

#include <QString>

// The temporary files that a recording download of a killed run left in its
// folder. The library writes a download under hidden names that carry its
// process id (".download-<pid>-...") and removes them itself when the
// download ends or is stopped, and when a new download starts into that
// folder; a run that was killed leaves them until then. The program's start
// removes them from the stored download folder at once.
class DownloadLeftovers
{
public:
    // Removes from `folder` the ".download-<pid>-..." files whose process no
    // longer runs; the files of a running process and every file of another
    // name stay. Returns how many files it removed.
    static int remove(const QString& folder);
    // The process id such a file's name carries; 0 when the name is not one.
    static qint64 ownerOf(const QString& fileName);
};
