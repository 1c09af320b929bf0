#pragma once

#include <QDateTime>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>

class QSaveFile;

// Whole-file text reading and writing with log lines, copying, PNG/Base64
// conversion and the area-code list. All members are static and keep no
// state; they run on the caller's thread.
class FileUtils : public QObject
{
    Q_OBJECT

public:
    explicit FileUtils(QObject* parent = nullptr);

    // Names of the readable "*.txt" files in folder, sorted by name
    // (case-sensitive); folders are left out.
    static QStringList getFileNames(const QString& folder);

    // Replaces the file with the UTF-8 bytes of text, atomically: the text
    // goes to a temporary file beside it, which is flushed and then renamed
    // over the old file. Any failure logs a warning naming the path and leaves
    // the old file whole; a missing folder is not created. The file is the
    // program's own data: it is written with mode 0600. Returns whether the
    // new text replaced the old file.
    static bool write(const QString& path, const QString& text);

    // Ends a write into an open QSaveFile: its buffer is written out and the
    // data synced to the disk, each checked, and only then does the
    // temporary file replace the target (beforeReplace, when given, runs just
    // before that). On any failure the write is dropped and the old file
    // stays as it was. Returns whether the target was replaced.
    static bool commitWhole(QSaveFile& file, const std::function<void()>& beforeReplace = {});

    // The file's text up to its first NUL byte, decoded as UTF-8; empty text
    // (and a warning) when the file cannot be opened.
    static QString read(const QString& path);

    // Who may read a copy: Shared, a file the user asked for, gets the
    // permissions of the user's umask (rw-rw-rw- less the umask); Private,
    // a copy of the program's own data, is rw------- from the start.
    enum class Access { Shared, Private };

    // Copies source over destination (replacing it atomically, even when the
    // old file is read-only) with the permissions of `access`. A source that
    // cannot be read leaves the destination untouched. Returns whether the
    // copy succeeded.
    static bool copy(const QString& source, const QString& destination, Access access = Access::Shared);

    // "name_yyyyMMddhhmmss.ext" inside `folder`, the name made safe for a
    // file name (separators and invalid characters become "_", no leading
    // dots, the device id when nothing is left). Empty when the result
    // would not lie directly inside `folder`. Snapshots, recordings and
    // saved event pictures are named by it.
    static QString captureFilePath(const QString& folder, const QString& name, const QString& deviceId,
                                   const QDateTime& time, const QString& extension);

    static QString imageToBase64(QPixmap pixmap);
    // A null pixmap when the text is not Base64 of a PNG.
    static QPixmap Base64ToPixmap(QString text);

    // The trimmed lines of the area-code list of the user-interface language
    // (simplified Chinese names for language 1, traditional Chinese ones for
    // 3, English otherwise), each "name+code"; empty when the resource
    // cannot be read.
    static QStringList getAreaCodeList();

    // Fault-injection point for tests: called by write() after the new text is
    // in the temporary file and before that file replaces the old one. Pass an
    // empty function to remove it.
    static void setBeforeReplaceHook(std::function<void(const QString& path)> hook);
};
