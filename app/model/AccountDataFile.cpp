#include "AccountDataFile.h"

#include "FileUtils.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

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
    if (error.error == QJsonParseError::NoError && document.isObject() && document.object().value(arrayKey).isArray())
        return QString::fromUtf8(bytes);
    const QString aside = path + QStringLiteral(".corrupt");
    const bool copied = FileUtils::copy(path, aside, FileUtils::Access::Private);
    qWarning().noquote() << QStringLiteral("数据文件损坏，已另存") << path << "->" << aside
                         << (copied ? "true" : "false") << error.errorString();
    return QString();
}
