/*
 * Finds leftover job files by name pattern, reads the process id out of each name and deletes the
 * file if that process is gone.
 */
#include "DownloadLeftovers.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <signal.h>

namespace {

bool processRuns(qint64 pid)
{
    // Signal 0 delivers nothing and only tests for existence. EPERM means the process exists but
    // belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

qint64 DownloadLeftovers::ownerOf(const QString& fileName)
{
    // .<kind>-<pid>-<request>-<index>.<suffix>
    static const QRegularExpression name(
        QStringLiteral(R"(^\.(?:download|conversion)-(\d{1,10})-\d{1,10}-\d{1,10}\.)"));
    const QRegularExpressionMatch match = name.match(fileName);
    if (!match.hasMatch())
        return 0;
    const qint64 pid = match.captured(1).toLongLong();
    // Ten digits can exceed a pid_t, and kill() gives zero and negative ids a group meaning, so
    // such names count as foreign.
    return pid > 0 && pid <= INT_MAX ? pid : 0;
}

int DownloadLeftovers::remove(const QString& folder)
{
    // An empty path would make QDir list the current directory.
    if (folder.trimmed().isEmpty())
        return 0;
    int removed = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        {QStringLiteral(".download-*"), QStringLiteral(".conversion-*")}, QDir::Files | QDir::Hidden | QDir::System);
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
