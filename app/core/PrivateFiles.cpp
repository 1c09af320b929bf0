#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Changes the mode of what is at `path` without following a link that may
// have been put there since it was looked at: a link is left as it is, and
// so is anything that is no longer the entry `seen` describes.
bool changeModeAt(const char* path, const struct stat& seen, mode_t mode)
{
    if (::fchmodat(AT_FDCWD, path, mode, AT_SYMLINK_NOFOLLOW) == 0)
        return true;
    if (errno != ENOTSUP && errno != EOPNOTSUPP)
        return false;
    // Without the kernel's help the entry is opened, never through a link,
    // and changed through its descriptor once it proves to be the same.
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (S_ISDIR(seen.st_mode) ? O_DIRECTORY : 0);
    const int fd = ::open(path, flags);
    if (fd < 0)
        return false;
    struct stat now = {};
    const bool same = ::fstat(fd, &now) == 0 && now.st_dev == seen.st_dev && now.st_ino == seen.st_ino;
    const bool ok = same && ::fchmod(fd, mode) == 0;
    ::close(fd);
    return ok;
}

// Group and other access go; the owner's bits stay, so a folder or file
// the user made read-only stays read-only.
void tightenMode(const char* path, const struct stat& info)
{
    const mode_t mode = info.st_mode & 07777;
    if ((mode & 07077) != 0)
        changeModeAt(path, info, mode & 0700);
}

// The folders a walk leaves as they are, with everything below them; their
// parents keep their modes too. Set for one walk on this thread.
thread_local const QStringList* spared = nullptr;

enum class Spared { No, Itself, Parent };

Spared sparedAs(const char* path)
{
    if (!spared || spared->isEmpty())
        return Spared::No;
    const QString entry = QDir::cleanPath(QFile::decodeName(path));
    for (const QString& folder : *spared) {
        if (folder == entry)
            return Spared::Itself;
        if (folder.startsWith(entry) && (entry == QLatin1String("/") || folder.at(entry.size()) == QLatin1Char('/')))
            return Spared::Parent;
    }
    return Spared::No;
}

int tightenEntry(const char* path, const struct stat* info, int kind, struct FTW* /*where*/)
{
    if (kind == FTW_D || kind == FTW_DNR) {
        switch (sparedAs(path)) {
        case Spared::Itself:
            return FTW_SKIP_SUBTREE;
        case Spared::Parent:
            return FTW_CONTINUE;
        case Spared::No:
            break;
        }
        tightenMode(path, *info);
    } else if (kind == FTW_F && S_ISREG(info->st_mode)) {
        tightenMode(path, *info);
    }
    // Whatever one entry does, the walk goes on.
    return FTW_CONTINUE;
}

// Each folder as written and as it resolves, cleaned.
QStringList sparedForms(const QStringList& folders)
{
    QStringList forms;
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        forms << QDir::cleanPath(QDir(folder).absolutePath());
        const QString resolved = QFileInfo(folder).canonicalFilePath();
        if (!resolved.isEmpty())
            forms << resolved;
    }
    return forms;
}

} // namespace

bool PrivateFiles::makeFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !makeFolder(parent))
        return false;
    const QByteArray name = QFile::encodeName(clean);
    if (::mkdir(name.constData(), 0700) == 0) {
        // The umask may have taken the owner's bits too.
        ::chmod(name.constData(), 0700);
        return true;
    }
    return errno == EEXIST && QFileInfo(clean).isDir();
}

bool PrivateFiles::restrictFile(const QString& path)
{
    return ::chmod(QFile::encodeName(path).constData(), 0600) == 0;
}

bool PrivateFiles::ensureFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
        return true;
    }
    return errno == EEXIST && QFileInfo(path).isFile();
}

bool PrivateFiles::writeNewFile(const QString& path, const QByteArray& data)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    qint64 written = 0;
    while (ok && written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, static_cast<size_t>(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += n;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(name.constData());
    return ok;
}

void PrivateFiles::tighten(const QString& folder, const QStringList& userFolders)
{
    if (folder.isEmpty())
        return;
    const QStringList forms = sparedForms(userFolders);
    spared = &forms;
    ::nftw(QFile::encodeName(folder).constData(), tightenEntry, 16, FTW_PHYS | FTW_ACTIONRETVAL);
    spared = nullptr;
}

void PrivateFiles::tightenFolder(const QString& folder, const QStringList& userFolders)
{
    if (folder.isEmpty())
        return;
    const QStringList forms = sparedForms(userFolders);
    spared = &forms;
    const QByteArray name = QFile::encodeName(folder);
    struct stat info = {};
    if (::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) && sparedAs(name.constData()) == Spared::No)
        tightenMode(name.constData(), info);
    spared = nullptr;
}
