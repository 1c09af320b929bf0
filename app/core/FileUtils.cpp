#include "FileUtils.h"

#include "PrivateFiles.h"
#include "ResUtils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QtDebug>

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A device name as one file-name piece: no separators, no characters that
// some file system refuses, no leading dots (hidden files, "..").
QString safeNamePiece(const QString& text)
{
    static const QRegularExpression invalid(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1F\\x7F]"));
    QString piece = text;
    piece.replace(invalid, QStringLiteral("_"));
    piece = piece.trimmed();
    while (piece.startsWith(QLatin1Char('.')))
        piece.remove(0, 1);
    return piece;
}

std::function<void(const QString&)>& beforeReplaceHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

} // namespace

FileUtils::FileUtils(QObject* parent) : QObject(parent) {}

void FileUtils::setBeforeReplaceHook(std::function<void(const QString&)> hook)
{
    beforeReplaceHook() = std::move(hook);
}

QStringList FileUtils::getFileNames(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Readable, QDir::Name);
}

bool FileUtils::write(const QString& path, const QString& text)
{
    QSaveFile file(path);
    // The new file replaces the old one with this mode, whatever the old
    // file's was.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || !file.setPermissions(PrivateFiles::kFileMode)) {
        qWarning() << "文件打开失败:" << path;
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        // Nothing has replaced the old file yet; dropping the temporary file
        // keeps it whole.
        file.cancelWriting();
        qWarning() << "文件写入失败:" << path;
        return false;
    }
    if (!commitWhole(file, [&path] {
            if (beforeReplaceHook())
                beforeReplaceHook()(path);
        })) {
        qWarning() << "文件写入失败:" << path;
        return false;
    }
    qInfo() << "数据写入成功:" << path;
    return true;
}

bool FileUtils::commitWhole(QSaveFile& file, const std::function<void()>& beforeReplace)
{
    // The toolkit keeps a small write in its buffer and writes it out only
    // while commit() closes the file; a failure there goes unseen, and the
    // short temporary file would still replace the old one. So the buffer is
    // written out and the data synced here, each checked, while dropping the
    // temporary file still keeps the old one whole.
    if (!file.isOpen() || !file.flush() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
    if (beforeReplace)
        beforeReplace();
    return file.commit();
}

QString FileUtils::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << "文件打开失败:" << path;
        return QString();
    }
    QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    file.close();
    qInfo() << "数据读取成功:" << path;
    return QString::fromUtf8(bytes);
}

bool FileUtils::copy(const QString& source, const QString& destination, Access access)
{
    // The destination is only replaced once the whole source is in a
    // temporary file beside it, so a bad source never costs the old copy.
    // rename(2) replaces whatever is there, a read-only file included; a
    // QSaveFile would refuse a destination it may not write to.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        qWarning() << "文件打开失败:" << source;
        return false;
    }
    // The temporary file is made with the copy's final mode: the user's
    // umask applies to a shared copy, and a private one is never readable
    // by others.
    const mode_t mode = access == Access::Private ? 0600 : 0666;
    const QFileInfo target(destination);
    const QString stem = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.');
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(stem + QString::number(QRandomGenerator::global()->generate(), 36));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        qWarning() << "文件打开失败:" << destination;
        return false;
    }
    QFile out;
    bool ok = out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    if (!ok)
        ::close(fd);
    if (ok && access == Access::Private)
        ok = ::fchmod(fd, 0600) == 0;
    char buffer[64 * 1024];
    while (ok) {
        const qint64 n = in.read(buffer, sizeof(buffer));
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = out.write(buffer, n) == n;
    }
    ok = ok && out.flush() && ::fsync(fd) == 0;
    out.close();
    if (!ok || ::rename(temporary.constData(), QFile::encodeName(destination).constData()) != 0) {
        ::unlink(temporary.constData());
        qWarning() << "文件写入失败:" << destination;
        return false;
    }
    return true;
}

QString FileUtils::imageToBase64(QPixmap pixmap)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "png");
    return QString::fromLatin1(bytes.toBase64());
}

QPixmap FileUtils::Base64ToPixmap(QString text)
{
    QPixmap pixmap;
    pixmap.loadFromData(QByteArray::fromBase64(text.toLocal8Bit()), "png");
    return pixmap;
}

QStringList FileUtils::getAreaCodeList()
{
    // Each language has its own list: the country names in traditional
    // Chinese are not those of the simplified list in other characters.
    const int language = ResUtils::getSystemLanguage();
    const QString path = language == 1   ? QStringLiteral(":/File/File/areacode_cn.txt")
                         : language == 3 ? QStringLiteral(":/File/File/areacode_tw.txt")
                                         : QStringLiteral(":/File/File/areacode_en.txt");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << "文件打开失败:" << path;
        return {};
    }
    QStringList list;
    while (!file.atEnd())
        list.append(QString::fromUtf8(file.readLine().trimmed()));
    file.close();
    return list;
}

QString FileUtils::captureFilePath(const QString& folder, const QString& name, const QString& deviceId,
                                   const QDateTime& time, const QString& extension)
{
    QString piece = safeNamePiece(name);
    if (piece.isEmpty())
        piece = safeNamePiece(deviceId);
    if (piece.isEmpty() || folder.isEmpty())
        return QString();
    const QDir dir(QDir::cleanPath(QDir(folder).absolutePath()));
    const QString path = QDir::cleanPath(
        dir.absoluteFilePath(piece + QLatin1Char('_') + time.toString(QStringLiteral("yyyyMMddhhmmss")) + extension));
    if (QFileInfo(path).absolutePath() != dir.absolutePath())
        return QString();
    return path;
}
