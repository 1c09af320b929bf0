#ifndef WARDEYE_PRIVATEFILES_H
#define WARDEYE_PRIVATEFILES_H

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

// The program's own files (settings, account data, log, the library's
// folders) are the user's alone: their folders are 0700 and the files in
// them 0600, whatever the umask. Files the user asks for (downloads,
// snapshots, recordings, conversions, a saved template) are not made here:
// they keep the user's umask.
//
// Any thread; the functions keep no state.
class PrivateFiles
{
public:
    static constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ReadUser | QFileDevice::WriteUser;

    // Creates the folder and every missing parent, each with mode 0700.
    // Folders that exist are left as they are. True when the folder exists
    // afterwards.
    static bool makeFolder(const QString& path);
    // Sets an existing file's mode to 0600; false when that failed.
    static bool restrictFile(const QString& path);
    // Creates an empty file with mode 0600 when nothing is at `path`; true
    // when a file is there afterwards.
    static bool ensureFile(const QString& path);
    // Writes `data` into a new file of mode 0600; false (and nothing left)
    // when `path` exists or the write failed.
    static bool writeNewFile(const QString& path, const QByteArray& data);
    // Takes group and other access from the folder and everything below it;
    // the owner's bits stay as they are, so what the user made read-only
    // stays so. Symbolic links are neither changed nor followed, also when
    // one is swapped in during the walk. The folders in `userFolders` (ones
    // the user chose, such as a download folder) are left alone with all
    // below them, and so are the folders that hold one of them. For what an
    // earlier run left with the modes of its umask.
    static void tighten(const QString& folder, const QStringList& userFolders = {});
    // The same for the folder alone, not what it holds.
    static void tightenFolder(const QString& folder, const QStringList& userFolders = {});
};

#endif // WARDEYE_PRIVATEFILES_H
