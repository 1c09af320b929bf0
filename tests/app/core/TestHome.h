#ifndef WARDEYE_TESTS_TESTHOME_H
#define WARDEYE_TESTS_TESTHOME_H

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

// Points HOME and the XDG folders at a fresh temporary folder and gives the
// program its names, so that the standard locations land inside it. Build it
// before anything asks for a standard location. Child processes inherit it.
class TestHome
{
public:
    TestHome()
    {
        const QByteArray root = m_dir.path().toUtf8();
        qputenv("HOME", root);
        qputenv("XDG_CONFIG_HOME", root + "/.config");
        qputenv("XDG_DATA_HOME", root + "/.local/share");
        qputenv("XDG_CACHE_HOME", root + "/.cache");
        qunsetenv("XDG_DOCUMENTS_DIR");
        qunsetenv("XDG_DOWNLOAD_DIR");
        QCoreApplication::setOrganizationName(QStringLiteral("Talvek"));
        QCoreApplication::setApplicationName(QStringLiteral("WardeyePro"));
    }

    QString path() const { return m_dir.path(); }
    QString configPath() const { return m_dir.path() + QStringLiteral("/.config/Talvek/WardeyePro"); }
    QString dataPath() const { return m_dir.path() + QStringLiteral("/.local/share/Talvek/WardeyePro"); }

    // The permission bits of a file or folder (not followed when it is a
    // symbolic link); -1 when there is nothing.
    static int mode(const QString& path)
    {
        struct stat info
        {
        };
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            return -1;
        return int(info.st_mode & 07777);
    }

    // Empties the home folder between tests.
    void clear() const
    {
        QDir dir(m_dir.path());
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            QFileInfo info(dir.filePath(entry));
            if (info.isDir() && !info.isSymLink())
                QDir(info.filePath()).removeRecursively();
            else
                QFile::remove(info.filePath());
        }
    }

private:
    QTemporaryDir m_dir;
};

#endif // WARDEYE_TESTS_TESTHOME_H
