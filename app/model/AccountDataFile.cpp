/*
 * Reads an account's JSON documents with a check of their shape, and sweeps out temporary files
 * left by interrupted saves. The two functions share no state and work directly on the disk.
 * Neither reports an error to its caller: trouble in reading shows as an empty text and a warning
 * in the log.
 */
#include "AccountDataFile.h"

#include "FileUtils.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

QString AccountDataFile::read(const QString& path, const QString& arrayKey)
{
    QFile file(path);
    if (!file.exists())
        return QString();
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QStringLiteral("无法读取文件") << path;
        return QString();
    }
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.trimmed().isEmpty())
        return QString();
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Text that parses but has another root, or no array under arrayKey, counts as damaged too;
    // the warning below then carries the parser's "no error" text.
    if (error.error == QJsonParseError::NoError && document.isObject() && document.object().value(arrayKey).isArray())
        return QString::fromUtf8(bytes);
    const QString aside = path + QStringLiteral(".corrupt");
    const bool copied = FileUtils::copy(path, aside, FileUtils::Access::Private);
    qWarning().noquote() << QStringLiteral("数据文件损坏，已另存") << path << "->" << aside
                         << (copied ? "true" : "false") << error.errorString();
    return QString();
}

int AccountDataFile::removeLeftovers(const QString& dataFolder)
{
    // Anchored at both ends: "group.data.aB3xY9" matches, while "group.data" itself and
    // "group.data.corrupt", whose ending has seven letters, do not.
    static const QRegularExpression leftover(QStringLiteral("^(group|device)\\.data\\.[A-Za-z0-9]{6}$"));
    int removed = 0;
    const QDir accounts(dataFolder + QStringLiteral("/data"));
    const QStringList folders = accounts.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& folder : folders) {
        QDir account(accounts.filePath(folder));
        const QStringList names = account.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : names) {
            if (!leftover.match(name).hasMatch())
                continue;
            if (account.remove(name)) {
                qInfo().noquote() << QStringLiteral("删除未完成的数据文件") << account.filePath(name);
                ++removed;
            }
        }
    }
    return removed;
}
