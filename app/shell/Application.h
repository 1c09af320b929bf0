#ifndef WARDEYE_APPLICATION_H
#define WARDEYE_APPLICATION_H

#include "ConfigManager.h"
#include "RestartSeam.h"

#include <QApplication>
#include <QString>
#include <QStringList>

class QTranslator;
class SingleInstance;

// The start-up and shutdown steps of the program, as static functions on the
// running application object (main creates a plain QApplication). GUI
// thread only.
class Application : public QApplication
{
    Q_OBJECT
public:
    // The program's own exit codes.
    static constexpr int kExitAnotherCopy = 1;
    static constexpr int kExitRestart = RestartSeam::kExitCode;
    // Key of the single-instance guard: organisation "_" application.
    static constexpr const char* kInstanceKey = "Talvek_WardeyePro";

    // The command-line options. Arguments are matched whole and in any
    // letter case ("-T" is "-t"); anything else, "--t" among them, is
    // ignored.
    struct Options
    {
        bool softwareOpenGl = false; // "-o"
        bool testServer = false;     // "-t"
        bool autoStart = false;      // "-a"
    };

    using QApplication::QApplication;
    ~Application() override;

    // The whole run of the program, from the toolkit's preparation to the
    // objects' destruction; main's result.
    static int runProgram(int argc, char** argv);

    // Meta types, application style, message pattern, the program's names
    // and version, then initStyleSheet().
    static void initApp();
    // Registers the main window's pages that the program has, and installs
    // the dialogs that a page opens from a family beside its own.
    static void registerPages();
    // Application font, palette and global style sheet.
    static void initStyleSheet();

    // When a save of a file the program keeps fails, a message says what
    // was not kept (a setting, the remembered sign-in, a group change, a
    // device's group) and names the file; it shows once the call that failed
    // has returned. One message per kind of file while its saves keep
    // failing.
    // Once the changes the disk refused are all written, a toast says so.
    static void installSettingsNotice();
    static QString saveFailureText(ConfigManager::SaveKind kind, const QString& path);
    // What the pending changes of these kinds are, as one line.
    static QString unsavedText(const QList<ConfigManager::SaveKind>& kinds);
    // Before the program ends: tries every pending change once more; when
    // some still cannot be written, logs what will be lost and asks over
    // `parent` whether to quit all the same (not while the desktop session
    // ends). True when the program may end.
    static bool confirmExitWithUnsaved(QWidget* parent);

    static Options parseOptions(const QStringList& arguments);
    // Applies the options: "-o" names the software OpenGL library, the
    // server choice is stored, and the SDK cache is cleared when it differs
    // from the stored one (call before the library starts). True when the
    // cache was cleared.
    static bool applyOptions(const Options& options);

    // Installs the catalogue of the effective language on the application
    // and makes its locale the default. False when the catalogue did not load.
    // Sets the language's locale as the default and installs the program's
    // catalogue and Qt's own (the file and folder choosers, standard
    // buttons); answers whether the program's catalogue loaded.
    static bool installTranslator(QTranslator& translator, QTranslator& qtTranslator);
    static QString translationFile(int language);
    // Qt's own catalogue for the language, in Qt's translations folder.
    static QString qtTranslationFile(int language);

    // The end of a run whose event loop returned loopResult: kExitRestart
    // (from RestartSeam::restart) releases the guard and starts `program`
    // anew, detached and without arguments, and the process ends with 0; any
    // other result is the process's result.
    static int finishRun(int loopResult, SingleInstance& guard, const QString& program);

    // The log's start, exit and restart lines.
    static QString startBanner();
    static QString exitBanner();
    static QString restartBanner();
};

#endif // WARDEYE_APPLICATION_H
