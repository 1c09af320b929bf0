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

int tightenEntry(const char* path, const struct stat* info, int kind, struct FTW* /*where*/)
{
    const mode_t mode = info->st_mode & 07777;
    if (kind == FTW_D || kind == FTW_DNR) {
        if (mode != 0700)
            ::chmod(path, 0700);
    } else if (kind == FTW_F && S_ISREG(info->st_mode)) {
        if ((mode & 07077) != 0)
            ::chmod(path, mode & 0700);
    }
    // Whatever one entry does, the walk goes on.
    return 0;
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

void PrivateFiles::tighten(const QString& folder)
{
    if (folder.isEmpty())
        return;
    ::nftw(QFile::encodeName(folder).constData(), tightenEntry, 16, FTW_PHYS);
}
