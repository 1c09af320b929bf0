/*
 * Sends each folder or file question through ask(), which gives it to the installed handler or
 * else opens the matching QFileDialog. Both ways answer with a list of paths, and the questions
 * with a single answer take its first entry. Separately, startFolder and keepChoice remember a
 * folder for each chooser name; the dialogs do not consult it, so a caller asks for the start
 * folder before a dialog and reports the choice afterwards. Handler and folders are static and
 * shared by the whole process.
 */
#include "FileDialogSeam.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <utility>

namespace {

// Built on first use, so it does not depend on the order in which static objects are set up. The
// reference lets setHandler and reset assign to it.
FileDialogSeam::Handler& fileDialogHandler()
{
    static FileDialogSeam::Handler replaced;
    return replaced;
}

// The folder of each chooser's last choice, by the chooser's name.
QHash<QString, QString>& keptFolders()
{
    static QHash<QString, QString> kept;
    return kept;
}

QStringList ask(const FileDialogSeam::Request& request)
{
    if (fileDialogHandler())
        return fileDialogHandler()(request);
    switch (request.kind) {
    case FileDialogSeam::ExistingDirectory: {
        const QString folder = QFileDialog::getExistingDirectory(request.parent, request.caption, request.dir,
                                                                 request.options);
        // A cancel comes back as an empty string, and a list holding that string would not be
        // empty; it is turned into an empty list so that every kind reports a cancel alike.
        return folder.isEmpty() ? QStringList() : QStringList {folder};
    }
    case FileDialogSeam::OpenFileNames:
        return QFileDialog::getOpenFileNames(request.parent, request.caption, request.dir, request.filter, nullptr,
                                             request.options);
    case FileDialogSeam::SaveFileName: {
        const QString file = QFileDialog::getSaveFileName(request.parent, request.caption, request.dir, request.filter,
                                                          nullptr, request.options);
        return file.isEmpty() ? QStringList() : QStringList {file};
    }
    }
    return {};
}

QString first(const QStringList& paths)
{
    return paths.isEmpty() ? QString() : paths.first();
}

} // namespace

QString FileDialogSeam::getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                             QFileDialog::Options options)
{
    return first(ask({ExistingDirectory, parent, caption, dir, QString(), options}));
}

QStringList FileDialogSeam::getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                             const QString& filter, QFileDialog::Options options)
{
    return ask({OpenFileNames, parent, caption, dir, filter, options});
}

QString FileDialogSeam::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter, QFileDialog::Options options)
{
    return first(ask({SaveFileName, parent, caption, dir, filter, options}));
}

QString FileDialogSeam::startFolder(const QString& chooser, const QStringList& fallbacks)
{
    const auto isFolder = [](const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); };
    // Tested again at each call, since the folder may have been deleted or its drive removed after
    // it was kept.
    const QString kept = keptFolders().value(chooser);
    if (isFolder(kept))
        return kept;
    for (const QString& fallback : fallbacks) {
        // The fallbacks are tried in order, so callers put the preferred one first. The result is
        // tidied: /a/b/../c/ becomes /a/c.
        if (isFolder(fallback))
            return QDir::cleanPath(fallback);
    }
    return QDir::homePath();
}

void FileDialogSeam::keepChoice(const QString& chooser, const QStringList& chosen)
{
    if (chosen.isEmpty() || chosen.constFirst().isEmpty())
        return;
    const QFileInfo first(chosen.constFirst());
    // The folder /v/out is kept as it is, while /v/clip.mp4 keeps /v. A file about to be saved
    // need not exist yet; it is then no folder either, and its parent is kept.
    keptFolders().insert(chooser, first.isDir() ? first.absoluteFilePath() : first.absolutePath());
}

void FileDialogSeam::setHandler(Handler replacement)
{
    fileDialogHandler() = std::move(replacement);
}

void FileDialogSeam::reset()
{
    // Clears both pieces of shared state, so one test's answers and folders do not reach the next.
    fileDialogHandler() = nullptr;
    keptFolders().clear();
}
