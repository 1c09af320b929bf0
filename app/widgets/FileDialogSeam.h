#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>

// The program's folder and file dialogs. Pages ask here instead of calling
// QFileDialog's static functions, so that a test can answer in the user's
// place. Each function runs its dialog modally and returns when it closes;
// an empty answer means the user cancelled. GUI thread only.
class FileDialogSeam
{
public:
    enum Kind { ExistingDirectory, OpenFileNames, SaveFileName };

    // One question as the caller asked it.
    struct Request
    {
        Kind kind = ExistingDirectory;
        QWidget* parent = nullptr;
        QString caption;
        QString dir;    // the folder shown first (or the proposed file)
        QString filter; // empty for a folder
        QFileDialog::Options options;
    };
    // The chosen paths, empty for a cancel. For a folder or a save question
    // only the first path counts.
    using Handler = std::function<QStringList(const Request& request)>;

    // As QFileDialog's functions of the same names.
    static QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                        QFileDialog::Options options = QFileDialog::ShowDirsOnly);
    static QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter, QFileDialog::Options options = {});
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                   QFileDialog::Options options = {});

    // The folder a chooser named `chooser` starts in: the folder of the
    // user's last choice in it during this run, else the first of
    // `fallbacks` that is a folder, else the user's home folder. Never a
    // missing folder, in which a dialog would open the program's working
    // folder.
    static QString startFolder(const QString& chooser, const QStringList& fallbacks);
    // Keeps the folder of the first of `chosen` (a file, or a folder from a
    // folder chooser) as where `chooser` starts next; a cancel keeps the
    // last one.
    static void keepChoice(const QString& chooser, const QStringList& chosen);

    // Answers every question with `handler` instead of a dialog (tests). An
    // empty handler is reset().
    static void setHandler(Handler handler);
    // The real dialogs again, with no choice kept.
    static void reset();
};
