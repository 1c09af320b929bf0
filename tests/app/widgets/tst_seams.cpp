/*
 * Exercises three seams, for file dialogs, for opening URLs and for restarting, each in two
 * states: with a handler set, which must receive the request in place of the real action, and
 * after reset(), when the real action must run. A handler outlives the call that sets it and often
 * captures a test's locals by reference, so cleanup() drops all three between tests. One more test
 * checks which folder a chooser starts in, given the choices kept earlier and a list of fallback
 * folders.
 */
#include "FileDialogSeam.h"
#include "KitTest.h"
#include "RestartSeam.h"
#include "UrlSeam.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

// Lets the enum travel in a QVariant, which addColumn() and QFETCH need for the "kind" column.
Q_DECLARE_METATYPE(FileDialogSeam::Kind)

namespace {

// The seam's calls hand out no pointer to the dialog they run, so it is looked up among the
// top-level windows. A dialog with a parent is still a window of its own and is found here too;
// null means that none is visible yet.
QFileDialog* shownFileDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Resolves symbolic links, so that two spellings of the same temporary folder compare equal. A
// path that does not exist gives an empty string, so this fits existing files and folders only.
QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Asks through the seam the way a page does; the answer as a list.
QStringList askSeam(FileDialogSeam::Kind kind, QWidget* parent, const QString& caption, const QString& dir,
                    const QString& filter, QFileDialog::Options options)
{
    switch (kind) {
    case FileDialogSeam::ExistingDirectory: {
        const QString folder = FileDialogSeam::getExistingDirectory(parent, caption, dir, options);
        // An empty path means a cancel. It becomes an empty list, not a list of one empty string,
        // so that a cancel looks the same for all three kinds.
        return folder.isEmpty() ? QStringList() : QStringList {folder};
    }
    case FileDialogSeam::OpenFileNames:
        return FileDialogSeam::getOpenFileNames(parent, caption, dir, filter, options);
    case FileDialogSeam::SaveFileName: {
        const QString file = FileDialogSeam::getSaveFileName(parent, caption, dir, filter, options);
        return file.isEmpty() ? QStringList() : QStringList {file};
    }
    }
    return {};
}

// Stands in for the desktop's handler of one URL scheme.
class SchemeHandler : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by the name "open", so it has to stay a slot that takes one
    // QUrl.
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

class TestSeams : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void replacedFileDialogAnswers_data();
    void replacedFileDialogAnswers();
    void resetFileDialogRunsTheRealDialog_data();
    void resetFileDialogRunsTheRealDialog();
    void choosersStartWhereTheUserChoseLast_data();
    void choosersStartWhereTheUserChoseLast();
    void replacedUrlAnswers_data();
    void replacedUrlAnswers();
    void resetUrlGoesToTheDesktop();
    void replacedRestartLeavesTheLoopRunning();
    void resetRestartEndsTheLoopWithTheRestartCode();
};

void TestSeams::cleanup()
{
    // QtTest runs this after every test function and every data row, also after a failed one, so a
    // handler with references to a finished test's locals is never left for the next.
    FileDialogSeam::reset();
    UrlSeam::reset();
    RestartSeam::reset();
}

void TestSeams::replacedFileDialogAnswers_data()
{
    QTest::addColumn<FileDialogSeam::Kind>("kind");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QFileDialog::Options>("options");
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<QStringList>("returned");
    const QStringList two {"/home/u/a.ps", "/home/u/b.data"};
    const QFileDialog::Options none;
    QTest::newRow("folder") << FileDialogSeam::ExistingDirectory << QString()
                            << QFileDialog::Options(QFileDialog::ShowDirsOnly) << QStringList {"/home/u/rec"}
                            << QStringList {"/home/u/rec"};
    QTest::newRow("folder, cancelled") << FileDialogSeam::ExistingDirectory << QString()
                                       << QFileDialog::Options(QFileDialog::ShowDirsOnly) << QStringList()
                                       << QStringList();
    QTest::newRow("open files") << FileDialogSeam::OpenFileNames << "(*.ps *.data)" << none << two << two;
    QTest::newRow("open files, cancelled")
        << FileDialogSeam::OpenFileNames << "(*.ps *.data)" << none << QStringList() << QStringList();
    // A save question takes one path only.
    QTest::newRow("save") << FileDialogSeam::SaveFileName << "(*.xlsx)"
                          << QFileDialog::Options(QFileDialog::DontConfirmOverwrite) << two
                          << QStringList {two.first()};
    QTest::newRow("save, cancelled") << FileDialogSeam::SaveFileName << "(*.xlsx)" << none << QStringList()
                                     << QStringList();
}

void TestSeams::replacedFileDialogAnswers()
{
    QFETCH(FileDialogSeam::Kind, kind);
    QFETCH(QString, filter);
    QFETCH(QFileDialog::Options, options);
    QFETCH(QStringList, answer);
    QWidget parent;
    QList<FileDialogSeam::Request> asked;
    FileDialogSeam::setHandler([&](const FileDialogSeam::Request& request) {
        asked.append(request);
        return answer;
    });

    // QTEST compares with the "returned" column, not with "answer": in the "save" row the handler
    // gives two paths and only the first may come back.
    QTEST(askSeam(kind, &parent, "Pick", "/home/u", filter, options), "returned");
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].kind, kind);
    QCOMPARE(asked[0].parent, &parent);
    QCOMPARE(asked[0].caption, QString("Pick"));
    QCOMPARE(asked[0].dir, QString("/home/u"));
    // The folder question has no filter argument, so its rows carry an empty string and the
    // request must hold one too.
    QCOMPARE(asked[0].filter, filter);
    QCOMPARE(asked[0].options, options);
}

void TestSeams::choosersStartWhereTheUserChoseLast_data()
{
    // Paths below a temporary folder that holds the folders "a" and "b"
    // and the file "b/form.xlsx"; "~" is the home folder.
    QTest::addColumn<QStringList>("fallbacks");
    QTest::addColumn<QStringList>("choices"); // kept in turn; "" is a cancel
    QTest::addColumn<QString>("startsIn");
    QTest::newRow("nothing chosen: the first fallback") << QStringList {"a", "b"} << QStringList() << "a";
    QTest::newRow("a missing fallback is passed over") << QStringList {"gone", "b"} << QStringList() << "b";
    // "b/form.xlsx" exists but is a file, so this row passes only if a fallback is checked for
    // being a folder and not just for existing.
    QTest::newRow("no fallback is a folder: home") << QStringList {"gone", "b/form.xlsx"} << QStringList() << "~";
    QTest::newRow("a chosen file: its folder") << QStringList {"a"} << QStringList {"b/form.xlsx"} << "b";
    QTest::newRow("a chosen folder: itself") << QStringList {"a"} << QStringList {"b"} << "b";
    QTest::newRow("a cancel keeps the last choice") << QStringList {"a"} << QStringList {"b/form.xlsx", ""} << "b";
    // "gone" is never created, so the kept choice has no usable folder and the fallback "a" has to
    // step in.
    QTest::newRow("the last choice's folder has gone") << QStringList {"a"} << QStringList {"gone/x.ps"} << "a";
}

// Through the seam, as a page asks: the start folder is what the dialog is
// told, so that it never opens the program's working folder.
void TestSeams::choosersStartWhereTheUserChoseLast()
{
    QFETCH(QStringList, fallbacks);
    QFETCH(QStringList, choices);
    QFETCH(QString, startsIn);
    QTemporaryDir top;
    QVERIFY(top.isValid());
    QVERIFY(QDir(top.path()).mkdir("a") && QDir(top.path()).mkdir("b"));
    QFile form(top.filePath("b/form.xlsx"));
    QVERIFY(form.open(QIODevice::WriteOnly));
    form.close();
    const auto absolute = [&top](const QString& path) { return path.isEmpty() ? path : top.filePath(path); };
    QStringList folders;
    for (const QString& fallback : qAsConst(fallbacks))
        folders << absolute(fallback);
    QString asked;
    // Notes the start folder and answers like a cancel, so no dialog opens.
    FileDialogSeam::setHandler([&](const FileDialogSeam::Request& request) {
        asked = request.dir;
        return QStringList();
    });
    for (const QString& choice : qAsConst(choices)) {
        const QStringList chosen = choice.isEmpty() ? QStringList() : QStringList {absolute(choice)};
        // An empty list stands for a cancel and must not wipe the earlier choice: "b/form.xlsx"
        // followed by "" still starts in "b".
        FileDialogSeam::keepChoice("forms", chosen);
    }
    // Another chooser keeps its own choice.
    FileDialogSeam::keepChoice("other", {top.filePath("a")});

    FileDialogSeam::getOpenFileNames(nullptr, QString(), FileDialogSeam::startFolder("forms", folders), "(*.xlsx)");
    // The choice kept last, under "other", was "a". The rows that expect "b" therefore also show
    // that it did not leak into "forms".
    QCOMPARE(asked, startsIn == "~" ? QDir::homePath() : top.filePath(startsIn));
}

void TestSeams::resetFileDialogRunsTheRealDialog_data()
{
    QTest::addColumn<FileDialogSeam::Kind>("kind");
    QTest::addColumn<QString>("typed"); // the file name the user types
    QTest::newRow("folder") << FileDialogSeam::ExistingDirectory << QString();
    // The open row types the file that the test creates, since only an existing file can be
    // opened. The save row types a name that does not exist, so no overwrite question comes up.
    QTest::newRow("open files") << FileDialogSeam::OpenFileNames << "a.xlsx";
    QTest::newRow("save") << FileDialogSeam::SaveFileName << "new.xlsx";
}

// Runs the toolkit's modal dialog with a timer playing the user. The call through askSeam() blocks
// in the dialog's event loop, where the timer still fires, so the timer must be started first.
// What the dialog shows is copied into locals, because the checks run only after the call has
// returned.
void TestSeams::resetFileDialogRunsTheRealDialog()
{
    QFETCH(FileDialogSeam::Kind, kind);
    QFETCH(QString, typed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile existing(dir.filePath("a.xlsx"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    int replacedCalls = 0;
    FileDialogSeam::setHandler([&](const FileDialogSeam::Request&) {
        ++replacedCalls;
        return QStringList {"/replaced"};
    });
    // A handler was set just before, so a count of 0 at the end shows that reset() removed it.
    FileDialogSeam::reset();

    // The user: notes what the dialog shows, types a name and confirms.
    QWidget parent;
    bool found = false;
    QWidget* shownParent = nullptr;
    QString title;
    QString shownDir;
    QStringList filters;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    bool dirsOnly = false;
    QTimer user;
    user.setInterval(10);
    int tries = 0;
    connect(&user, &QTimer::timeout, [&] {
        // A choice the dialog refused ("File not found" while its folder
        // listing is still loading): the user closes the message and tries
        // again, for five seconds at the most.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                // Only the message is closed in this tick; the dialog gets its next try at a later
                // one.
                box->done(QMessageBox::Ok);
                return;
            }
        }
        QFileDialog* dialog = shownFileDialog();
        if (!dialog)
            return;
        // 500 ticks of 10 ms make the five seconds. A rejected dialog gives an empty answer, so
        // the test then fails at the size check instead of hanging.
        if (++tries > 500) {
            dialog->reject();
            return;
        }
        // Read once, at the first sight of the dialog, before typing or accepting can change what
        // it shows.
        if (!found) {
            found = true;
            shownParent = dialog->parentWidget();
            title = dialog->windowTitle();
            shownDir = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            mode = dialog->fileMode();
            acceptMode = dialog->acceptMode();
            dirsOnly = dialog->testOption(QFileDialog::ShowDirsOnly);
        }
        // Typed into the name field, as a user does (selectFile leaves a
        // field with the focus alone).
        if (!typed.isEmpty()) {
            // The object name is internal to Qt's dialog; if no such field is found, selectFile()
            // takes over.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(typed);
            else
                dialog->selectFile(typed);
        }
        // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the call
        // through the base class still runs QFileDialog's own checks of the name.
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, as the Open button
    });
    user.start();
    // The toolkit's own dialog, whatever the desktop offers.
    QFileDialog::Options options = QFileDialog::DontUseNativeDialog;
    if (kind == FileDialogSeam::ExistingDirectory)
        options |= QFileDialog::ShowDirsOnly;
    const QStringList answer = askSeam(kind, &parent, "Pick", dir.path(), "(*.xlsx *.xls)", options);

    QVERIFY(found);
    QCOMPARE(replacedCalls, 0);
    QCOMPARE(shownParent, &parent);
    QCOMPARE(title, QString("Pick"));
    QCOMPARE(canonical(shownDir), canonical(dir.path()));
    QCOMPARE(answer.size(), 1);
    switch (kind) {
    case FileDialogSeam::ExistingDirectory:
        QVERIFY(dirsOnly);
        QCOMPARE(acceptMode, QFileDialog::AcceptOpen);
        // Nothing is typed in this row, so confirming must return the folder the dialog opened in.
        QCOMPARE(canonical(answer[0]), canonical(dir.path()));
        break;
    case FileDialogSeam::OpenFileNames:
        QCOMPARE(mode, QFileDialog::ExistingFiles);
        QVERIFY(!dirsOnly);
        QCOMPARE(filters, QStringList {"(*.xlsx *.xls)"});
        QCOMPARE(canonical(answer[0]), canonical(existing.fileName()));
        break;
    case FileDialogSeam::SaveFileName:
        QCOMPARE(acceptMode, QFileDialog::AcceptSave);
        QCOMPARE(filters, QStringList {"(*.xlsx *.xls)"});
        QCOMPARE(QFileInfo(answer[0]).fileName(), QString("new.xlsx"));
        // "new.xlsx" is only named, not created, and canonical() of its full path would be empty.
        // So the file name is compared as text and only the folder goes through canonical().
        QCOMPARE(canonical(QFileInfo(answer[0]).path()), canonical(dir.path()));
        break;
    }
}

void TestSeams::replacedUrlAnswers_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("answer");
    QTest::newRow("a folder, opened") << QUrl::fromLocalFile("/home/u/Videos") << true;
    QTest::newRow("a web page, refused") << QUrl("https://example.com/policy?lang=en") << false;
}

void TestSeams::replacedUrlAnswers()
{
    QFETCH(QUrl, url);
    QFETCH(bool, answer);
    QList<QUrl> opened;
    UrlSeam::setHandler([&](const QUrl& asked) {
        opened.append(asked);
        return answer;
    });
    QCOMPARE(UrlSeam::openUrl(url), answer);
    // One call only, with the URL unchanged, its query included.
    QCOMPARE(opened, QList<QUrl> {url});
}

void TestSeams::resetUrlGoesToTheDesktop()
{
    // The desktop's handler of a scheme of our own stands for the browser.
    SchemeHandler desktop;
    // Registered for this scheme alone, so the openUrl() below stays inside the process and starts
    // no browser.
    QDesktopServices::setUrlHandler("wardeye-seam", &desktop, "open");
    int replacedCalls = 0;
    UrlSeam::setHandler([&](const QUrl&) {
        ++replacedCalls;
        return false;
    });
    UrlSeam::reset();
    const QUrl url("wardeye-seam://page/1");
    const bool opened = UrlSeam::openUrl(url);
    // Taken off before the first check, because a failing QVERIFY leaves the function at once.
    QDesktopServices::unsetUrlHandler("wardeye-seam");
    QVERIFY(opened);
    QCOMPARE(replacedCalls, 0);
    QCOMPARE(desktop.opened, QList<QUrl> {url});
}

void TestSeams::replacedRestartLeavesTheLoopRunning()
{
    int restarts = 0;
    RestartSeam::setHandler([&] { ++restarts; });
    QTimer::singleShot(0, [] { RestartSeam::restart(); });
    // Queued behind the restart. exec() returning 5 shows that the loop was still running after
    // restart(), since a loop ended by the restart would have returned another code.
    QTimer::singleShot(0, [] { QCoreApplication::exit(5); });
    QCOMPARE(QApplication::exec(), 5);
    QCOMPARE(restarts, 1);
}

void TestSeams::resetRestartEndsTheLoopWithTheRestartCode()
{
    int restarts = 0;
    RestartSeam::setHandler([&] { ++restarts; });
    RestartSeam::reset();
    QTimer::singleShot(0, [] { RestartSeam::restart(); });
    QTimer limit;
    limit.setSingleShot(true);
    // If restart() does not end the loop, this does after 20 seconds, and the result 99 fails the
    // check below instead of leaving the test hanging.
    connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    limit.start(20000);
    // The start-up code starts a fresh copy on exactly this result.
    QCOMPARE(QApplication::exec(), 778);
    QCOMPARE(restarts, 0);
}

WARDEYE_KIT_TEST_MAIN(TestSeams)
#include "tst_seams.moc"
