/*
 * Tests a folder by really creating a file in it. problem() first creates the default folder if
 * that is the one missing, then leaves the verdict to check().
 */
#include "DownloadFolder.h"

#include "ConfigManager.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

QString DownloadFolder::problem(const QString& folder)
{
    const QString path = folder.trimmed();
    const QString defaultPath = ConfigManager::getInstance()->getDefaultDownloadPath();
    // cleanPath makes "/a/b/" and "/a/b" compare equal. The result of mkpath is not looked at,
    // because check() reports a folder that is still missing.
    if (!path.isEmpty() && !QFileInfo(path).exists() && !defaultPath.isEmpty()
        && QDir::cleanPath(path) == QDir::cleanPath(defaultPath))
        QDir().mkpath(path);
    return check(path);
}

QString DownloadFolder::check(const QString& folder)
{
    const QString path = folder.trimmed();
    if (path.isEmpty())
        return tr("text_tip_download_folder_empty");
    if (!QFileInfo(path).isDir())
        return tr("text_tip_download_folder_missing").arg(QDir::toNativeSeparators(path));
    // Permissions alone do not tell (a read-only mount, or the superuser):
    // a file that can be made can be downloaded.
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".wardeye-probe-XXXXXX")));
    if (!probe.open())
        return tr("text_tip_download_folder_unwritable").arg(QDir::toNativeSeparators(path));
    return QString();
}
