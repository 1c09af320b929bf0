#include "DownloadLeftovers.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <signal.h>

namespace {

bool processRuns(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

qint64 DownloadLeftovers::ownerOf(const QString& fileName)
{
    static const QString prefix = QStringLiteral(".download-");
    if (!fileName.startsWith(prefix))
        return 0;
    const int dash = fileName.indexOf(QLatin1Char('-'), prefix.size());
    if (dash <= prefix.size())
        return 0;
    const QStringRef digits = fileName.midRef(prefix.size(), dash - prefix.size());
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    bool ok = false;
    const qint64 pid = digits.toLongLong(&ok);
    return ok && pid > 0 && pid <= INT_MAX ? pid : 0;
}

int DownloadLeftovers::remove(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return 0;
    int removed = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList({QStringLiteral(".download-*")},
                                                             QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const qint64 pid = ownerOf(entry.fileName());
        if (pid <= 0 || entry.isSymLink() || processRuns(pid))
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    if (removed > 0)
        qInfo().noquote() << QStringLiteral("删除下载残留文件") << folder << removed;
    return removed;
}
