// The transcoding page on the real library over simcloud: picked and dropped
// files, the buttons of each sub-page, the output folder, the progress list
// following paced conversions (failures, stops, finishes), the list rebuilt
// after signing out and in, and the page behind title button 3.
#include "../../shell/ShellTest.h"
#include "../../media/JobTestSupport.h"
#include "FileSizeLimit.h"
#include "JobNotice.h"

#include "AccountLineEditFrame.h"
#include "AccountLoginWidget.h"
#include "Application.h"
#include "BaseListWidget.h"
#include "BasicPushButton.h"
#include "ConfigManager.h"
#include "FileDialogSeam.h"
#include "IconButton.h"
#include "IconLabel.h"
#include "LineEditFrame.h"
#include "LoginWindow.h"
#include "MainObject.h"
#include "MainWindow.h"
#include "PwdLineEditFrame.h"
#include "TitleButton.h"
#include "TransCodeManager.h"
#include "TranscodeAddFileWidget.h"
#include "TranscodeDetailItemWidget.h"
#include "TranscodeDetailsWidget.h"
#include "TranscodeFileItemWidget.h"
#include "TranscodeMainWidget.h"
#include "TranscodeNameLabel.h"
#include "TranscodeWindow.h"
#include "UrlSeam.h"
#include "simcloud_media_control.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Adds nothing to the base page. titleButtonShowsThePageAndSigningOutStopsItsJobs registers it
// under the live, playback and message ids, so the main window can be built without the code of
// those pages running.
class ProbePage : public BaseContentWindow
{
};

// Which of the five buttons show, as a word per button shown, in bar order.
QString shownButtons(TranscodeWindow* page)
{
    // isVisible() takes the parents into account, so a button of a page that is not on screen
    // counts as not shown. The page has to be shown before the result says anything about the
    // buttons themselves.
    QStringList shown;
    // The words come out in the order of this list, not in the order the buttons were switched on.
    // Expected strings such as "back add transcode" rely on it.
    const QList<QPair<QString, BasicPushButton*>> buttons = {{"back", page->backButton()},
                                                             {"folder", page->showOutputDirButton()},
                                                             {"progress", page->showProgressButton()},
                                                             {"add", page->addFileButton()},
                                                             {"transcode", page->transButton()}};
    for (const auto& button : buttons)
        if (button.second->isVisible())
            shown << button.first;
    // With no button showing the result is an empty string.
    return shown.join(' ');
}

// The caller owns the returned object. dragAndDrop puts it in a unique_ptr.
QMimeData* urlData(const QStringList& paths)
{
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    mime->setUrls(urls);
    return mime;
}

// Drags `paths` onto the start page; true when the drag was accepted, and
// then drops them.
bool dragAndDrop(TranscodeMainWidget* target, const QStringList& paths)
{
    // A drag event only points at its mime data and does not own it, so one object has to outlive
    // both events.
    std::unique_ptr<QMimeData> mime(urlData(paths));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    // Starts from refused, so an accepted event afterwards means that a handler on the widget took
    // it.
    enter.setAccepted(false);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    // Sent only after the drag was taken, as Qt does with a real drag. Whether the drop itself was
    // used is not returned; the callers see that from the queued rows.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return true;
}

// The built main window's pages are shown from the event loop, as the user
// first sees them.
bool bodyShown(MainWindow* main)
{
    // Spins the event loop for up to 10 seconds. The parent's visibility is asked for, not the
    // page's own, because the transcoding page is not the current one when the window first
    // appears and stays invisible until its title button is pressed.
    return QTest::qWaitFor(
        [main] {
            BaseContentWindow* page = main->page(MainWindow::TranscodePage);
            return page && page->parentWidget() && page->parentWidget()->isVisible();
        },
        10000);
}

// Frames of the only video stream of a file as ffprobe counts them; -1 when
// it cannot.
int probedFrames(const QString& path)
{
    // ffprobe counts by reading through the stream, not by trusting the header. The output options
    // strip the key and the section wrappers, leaving a bare number to parse.
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries", "stream=nb_read_frames",
                 "-of", "default=noprint_wrappers=1:nokey=1", path});
    if (!probe.waitForFinished(20000) || probe.exitCode() != 0)
        return -1;
    // Output that is no number, or none at all, gives -1 and not 0, so it cannot pass for a file
    // with no frames.
    bool ok = false;
    const int frames = probe.readAllStandardOutput().trimmed().toInt(&ok);
    return ok ? frames : -1;
}

} // namespace

// The tests share one signed-in session, made in initTestCase, while init and cleanup give each
// test and each data row its own folder, page and empty job queue. File dialogs and opened URLs go
// through seams: a test puts its answer in m_answer before the click and reads what was asked from
// m_asked and m_opened afterwards.
class TestTranscodeWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void dropsAndPicks_data();
    void dropsAndPicks();
    void picksAskForCardFilesAndACancelChangesNothing();
    void buttonsFollowTheSubPageShown();
    void anEmptiedQueueLeadsToTheRunningConversions();
    void aFailedRowTellsWhy_data();
    void aFailedRowTellsWhy();
    void theOutputFolderAtTranscoding_data();
    void theOutputFolderAtTranscoding();
    void choosingAndOpeningTheFolder();
    void threeConvertWhileTheRestWaitAndEachMp4KeepsItsFrames();
    void failuresKeepTheirBarAndStopsRemoveRowAndJob();
    void stoppingRowsWhoseNoticesAreInFlight();
    void titleButtonShowsThePageAndSigningOutStopsItsJobs();
    void picturesAreNotScaledUp();

private:
    // A storage-card file of `seconds` of recording (2 frames a second) in
    // the input folder.
    QString cardFile(const QString& name, int seconds = 30, int offset = 0) const;
    // Lies inside the input folder as a directory of its own, so listing it shows the converted
    // files without the card files beside it.
    QString outFolder() const { return m_folder->path() + "/out"; }
    void makePage();
    // Queues `files` (as a pick) and presses Transcoding.
    void transcode(const QStringList& files);
    // Stops every job and waits until simcloud runs none.
    static void stopAllJobs();
    // Fills in and submits the login window of `object`, then waits for the new main window.
    // Returns null when the login window is not showing or the main window does not appear in
    // time, so callers check the result.
    MainWindow* signIn(MainObject& object);

    // Has to outlive the page and the jobs; cleanupTestCase lets go of it last.
    std::unique_ptr<ModelSession> m_session;
    // The camera whose recording the card files are cut from.
    QString m_camera;
    // The moment that the offsets given to cardFile count from.
    QDateTime m_window;
    // Replaced in init. Assigning the new folder deletes the one of the test before, with the
    // files in it.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TranscodeWindow> m_page;
    // The dialogs asked for since init, oldest first. The tests use the count to prove that a
    // click opened exactly one.
    QList<FileDialogSeam::Request> m_asked;
    // What the next file dialog returns, and the ones after it until it is changed. An empty list
    // stands for a cancelled dialog.
    QStringList m_answer;
    QList<QUrl> m_opened;
    // Whether the desktop has something that opens what it is handed.
    bool m_desktopOpens = true;
};

// The add-files button's picture and the file rows' one are drawn from
// pictures at least as large as their places, on a screen of one device
// pixel per pixel and on one of two, so neither is scaled up, blurred.
void TestTranscodeWindow::picturesAreNotScaledUp()
{
    TranscodeMainWidget start;
    auto* add = start.findChild<IconButton*>();
    QVERIFY(add);
    // No file is made at this path; the row is built only to look at its picture.
    TranscodeFileItemWidget row(QStringLiteral("/tmp/porch.data"));
    auto* label = row.findChild<IconLabel*>();
    QVERIFY(label);
    const QSize labelPlace(47, 56);
    // A pixmap's size is in device pixels. At ratio 2 the add picture has to be 100x100 for 100 /
    // 2 to give 50; a 50x50 picture would come out as 25x25 and fail.
    for (qreal ratio : {1.0, 2.0}) {
        const QPixmap addPicture = add->shownPixmap(ratio);
        QCOMPARE(addPicture.size() / ratio, QSize(50, 50));
        const QPixmap rowPicture = label->shownPixmap(ratio);
        QCOMPARE(rowPicture.size() / ratio, labelPlace);
    }
}

void TestTranscodeWindow::initTestCase()
{
    // The session has to stand before the login, and the login before a camera can be looked up.
    m_session = std::make_unique<ModelSession>();
    QVERIFY(ModelSession::loginDemo());
    m_camera = jobtest::recordingCamera(120);
    QVERIFY(!m_camera.isEmpty());
    m_window = jobtest::recordedStart(m_camera, false, 120);
    // No real dialog opens during the tests, which would block them waiting for a user. The
    // handler captures `this`, so cleanupTestCase has to reset it before the object goes.
    FileDialogSeam::setHandler([this](const FileDialogSeam::Request& request) {
        m_asked << request;
        return m_answer;
    });
    // The returned value tells the page whether the desktop opened the URL;
    // choosingAndOpeningTheFolder turns it to false for one click.
    UrlSeam::setHandler([this](const QUrl& url) {
        m_opened << url;
        return m_desktopOpens;
    });
}

void TestTranscodeWindow::cleanupTestCase()
{
    // The page goes first, then the jobs, and the session last, so that neither rows nor jobs are
    // left using something already taken down.
    m_page.reset();
    stopAllJobs();
    FileDialogSeam::reset();
    UrlSeam::reset();
    // Clears each page id, as titleButtonShowsThePageAndSigningOutStopsItsJobs registers factories
    // for the whole program that would otherwise stay behind.
    for (int id = 0; id < MainWindow::PageCount; ++id)
        MainWindow::registerPage(id, nullptr);
    m_session.reset();
}

void TestTranscodeWindow::init()
{
    // Undoes the slow pace a test before this one may have set; the pace is global to simcloud and
    // not part of the page.
    simcloud_media_set_conversion_pace(0);
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(QDir(m_folder->path()).mkdir("out"));
    // Stored before makePage, because the page takes the folder from the configuration when it is
    // entered.
    ConfigManager::getInstance()->setTransCodingPath(outFolder());
    m_asked.clear();
    m_answer.clear();
    m_opened.clear();
    makePage();
}

void TestTranscodeWindow::cleanup()
{
    // With the page gone first, no row is there to react while the jobs are being stopped.
    m_page.reset();
    stopAllJobs();
    // Disarms a forced failure that no conversion used up, so it cannot hit a conversion of the
    // next test.
    simcloud_media_fail_next_conversion(-1);
    // Toasts left on screen would be counted by the next test's shownToasts().
    dropToasts();
}

void TestTranscodeWindow::stopAllJobs()
{
    TransCodeManager* queue = TransCodeManager::getInstance();
    // stopTask takes the job off the queue, but the conversion behind it may need a moment longer
    // to end; the wait below covers that.
    for (TransCodeInfo* job : queue->getTransInfoList())
        queue->stopTask(job->getTaskId());
    // A failed check in this helper, as in makePage and transcode, only leaves the helper. The
    // test is marked as failed but goes on with its next line.
    QVERIFY(jobtest::waitBlocking([] { return simcloud_media_running_jobs() == 0; }));
    // Drained after the last conversion has ended, so what it still sent is dealt with here and
    // not in the middle of the next test.
    QVERIFY(ModelSession::drain());
    QVERIFY(queue->getTransInfoList().isEmpty());
}

void TestTranscodeWindow::makePage()
{
    m_page = std::make_unique<TranscodeWindow>();
    m_page->resize(1200, 700);
    m_page->show();
    // The buttons are judged by isVisible(), so the page has to be on screen before a test looks
    // at them.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // Called by hand, as there is no main window here to enter the page. It fills in the output
    // folder and sets the buttons.
    m_page->onEnter();
}

QString TestTranscodeWindow::cardFile(const QString& name, int seconds, int offset) const
{
    // The file covers the recording from `offset` to `offset + seconds` after m_window. With
    // seconds 10 and offset 30 that is second 30 to 40, which makes 20 frames.
    const QString path = m_folder->path() + "/" + name;
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // A failed write gives an empty string and not a path, which a test can look for in its list
    // of files.
    if (!simcloud_media_write_card_file(
            m_camera.toStdString(), 0, m_window.addSecs(offset).toString(format).toStdString(),
            m_window.addSecs(offset + seconds).toString(format).toStdString(), path.toStdString()))
        return QString();
    return path;
}

void TestTranscodeWindow::transcode(const QStringList& files)
{
    m_page->onAddFilePaths(files);
    // Holds only when the waiting list was empty before and each file is distinct and readable, so
    // tests that expect rows to be held back call onAddFilePaths themselves.
    QCOMPARE(m_page->addFileWidget()->getItemSize(), files.size());
    m_page->transButton()->click();
    // Leaves the page on the progress list. A test that wants to queue more files first presses
    // Back.
    QCOMPARE(m_page->stack()->currentWidget(), m_page->detailsWidget());
}

// What is made in the input folder for a case: "name" a card file, "name/" a
// folder, "name|" a FIFO, "name-" an unreadable file, "name>target" a link
// to the file `target` ("name -> target"), "!name" a path where nothing is.
void TestTranscodeWindow::dropsAndPicks_data()
{
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<QStringList>("given");  // the names dropped or picked, in order
    QTest::addColumn<bool>("accepted");      // a drop: the drag taken
    QTest::addColumn<QStringList>("queued"); // names of the rows, in order
    QTest::addColumn<int>("heldBack");       // the toast's count, 0 none

    // Here the files made, the files dropped and the rows expected are the same, so one list
    // serves for the three columns.
    const QStringList two = {"a.ps", "b.data"};
    QTest::newRow("lower case drop") << true << two << two << true << two << 0;
    // The endings are compared with their case: with no lower-case .ps or .data among the files,
    // the drag is refused as a whole.
    QTest::newRow("capitals refused") << true << QStringList {"A.PS", "B.DATA", "c.ps"}
                                      << QStringList {"A.PS", "B.DATA", "c.ps"} << false << QStringList() << 0;
    // The first URL decides whether the drag is taken. x.mp4 comes first, so the a.ps behind it
    // does not help.
    QTest::newRow("first URL not a card file")
        << true << QStringList {"x.mp4", "a.ps"} << QStringList {"x.mp4", "a.ps"} << false << QStringList() << 0;
    // The drag is taken because a.ps comes first. The files with other endings are then left out
    // silently, with no toast and a count of 0.
    QTest::newRow("mixed URLs") << true << QStringList {"a.ps", "x.txt", "B.DATA", "c.data", "d.Ps"}
                                << QStringList {"a.ps", "x.txt", "B.DATA", "c.data", "d.Ps"} << true
                                << QStringList {"a.ps", "c.data"} << 0;
    // The name passes and the drag is taken, but a folder cannot be converted. It is left out and,
    // unlike a wrong ending, counted in the toast.
    QTest::newRow("a folder named x.ps") << true << QStringList {"a.ps", "x.ps/"} << QStringList {"x.ps", "a.ps"}
                                         << true << QStringList {"a.ps"} << 1;
    // A FIFO has a fitting name but holds no recording, and opening one for reading can block
    // until something writes to it. It is held back and counted.
    QTest::newRow("a FIFO") << true << QStringList {"f.data|", "a.ps"} << QStringList {"a.ps", "f.data"} << true
                            << QStringList {"a.ps"} << 1;
    QTest::newRow("an unreadable file") << false << QStringList {"u.ps-", "a.ps"} << QStringList {"u.ps", "a.ps"}
                                        << true << QStringList {"a.ps"} << 1;
    // gone.ps is given but not in the list of files made, so the path leads nowhere.
    QTest::newRow("a missing file") << false << QStringList {"a.ps"} << QStringList {"gone.ps", "a.ps"} << true
                                    << QStringList {"a.ps"} << 1;
    // The link resolves to a.ps, which is queued by then. A duplicate is dropped without being
    // counted, so no toast comes.
    QTest::newRow("a link to a queued file") << true << QStringList {"a.ps", "link.ps -> a.ps"}
                                             << QStringList {"a.ps", "link.ps"} << true << QStringList {"a.ps"} << 0;
    // The row carries the target's name, b.ps, not the name of the link that was picked.
    QTest::newRow("a link to another file") << false << QStringList {"a.ps", "link.data -> b.ps", "b.ps"}
                                            << QStringList {"link.data"} << true << QStringList {"b.ps"} << 0;
    QTest::newRow("a name that looks like markup")
        << true << QStringList {"<b>x.ps"} << QStringList {"<b>x.ps"} << true << QStringList {"<b>x.ps"} << 0;
    // The loop in dropsAndPicks turns the spaces around this name into spaces around the whole
    // path, so it tests the trimming as well as the duplicate.
    QTest::newRow("picked twice, once with spaces")
        << false << QStringList {"a.ps"} << QStringList {"a.ps", " a.ps "} << true << QStringList {"a.ps"} << 0;
}

void TestTranscodeWindow::dropsAndPicks()
{
    QFETCH(bool, drop);
    QFETCH(QStringList, made);
    QFETCH(QStringList, given);
    QFETCH(bool, accepted);
    QFETCH(QStringList, queued);
    QFETCH(int, heldBack);

    const QString in = m_folder->path() + "/in";
    QVERIFY(QDir().mkpath(in));
    for (QString name : made) {
        // The last character chooses the kind, and the link form is tested before plain files. A
        // name without any of the marks becomes an ordinary readable file.
        if (name.endsWith('/')) {
            QVERIFY(QDir(in).mkdir(name.chopped(1)));
        } else if (name.endsWith('|')) {
            QCOMPARE(::mkfifo(QFile::encodeName(in + "/" + name.chopped(1)).constData(), 0644), 0);
        } else if (name.contains(" -> ")) {
            const QStringList parts = name.split(" -> ");
            // QFile::link takes the target first and the link's name second, the reverse of how
            // the case is written. The target may be made later in the list, as b.ps is, because a
            // symbolic link can be made before its target.
            QVERIFY(QFile::link(in + "/" + parts[1], in + "/" + parts[0]));
        } else {
            const bool unreadable = name.endsWith('-');
            if (unreadable) {
                // Permissions do not hold the superuser back, so the file would be readable and
                // the expected row count wrong.
                if (::geteuid() == 0)
                    QSKIP("the superuser reads any file");
                name.chop(1);
            }
            QFile file(in + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("card");
            file.close();
            // The permissions are taken away after the content is written, since the file could
            // not be opened for writing afterwards.
            if (unreadable)
                QVERIFY(file.setPermissions({}));
        }
    }
    QStringList paths;
    for (const QString& name : given)
        paths << (name.startsWith(' ') ? " " + in + "/" + name.trimmed() + " " : in + "/" + name);

    // Created before the drop or pick, so it counts the rows added by that alone.
    QSignalSpy rows(m_page->addFileWidget(), &TranscodeAddFileWidget::sendItemNumChange);
    if (drop) {
        QCOMPARE(dragAndDrop(m_page->mainWidget(), paths), accepted);
    } else {
        // Set before the click, because the dialog seam answers while the click is still being
        // handled.
        m_answer = paths;
        m_page->mainWidget()->pickButton()->click();
    }

    QStringList expected;
    // Rows are expected under their canonical path. That resolves the links of a case, and also a
    // temporary folder that is itself reached through a link.
    for (const QString& name : queued)
        expected << QFileInfo(in + "/" + name).canonicalFilePath();
    QCOMPARE(m_page->addFileWidget()->getFilePathList(), expected);
    // One signal per row added.
    QCOMPARE(rows.size(), expected.size());
    // A refused drag leaves the start page up. An accepted one leads to the file list, and would
    // do so even if each file were held back. The casts give both branches one common type.
    QCOMPARE(m_page->stack()->currentWidget(), accepted && (!expected.isEmpty() || heldBack > 0)
                                                   ? static_cast<QWidget*>(m_page->addFileWidget())
                                                   : static_cast<QWidget*>(m_page->mainWidget()));
    // Names show as written.
    for (int i = 0; i < expected.size(); ++i) {
        // Rows are looked up by the same canonical path that getFilePathList returns.
        auto* row = qobject_cast<TranscodeFileItemWidget*>(
            m_page->addFileWidget()->listWidget()->getItemWidget(expected[i]));
        QVERIFY(row);
        // With automatic text format a label would take "<b>x.ps" for rich text and show a bold
        // x.ps.
        QCOMPARE(row->fileNameLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(row->fileNameLabel()->name(), QFileInfo(expected[i]).fileName());
    }
    const QStringList toasts = shownToasts();
    if (heldBack > 0) {
        QCOMPARE(toasts.size(), 1);
        // The number is looked for and not the whole sentence, so the wording may change as long
        // as the count stays in it.
        QVERIFY2(toasts.first().contains(QString::number(heldBack)), qPrintable(toasts.first()));
    } else {
        QVERIFY2(toasts.isEmpty(), qPrintable(toasts.join('|')));
    }
    // Putting files on the list does not start anything; jobs come with the Transcoding button.
    QVERIFY(TransCodeManager::getInstance()->getTransInfoList().isEmpty());
}

void TestTranscodeWindow::picksAskForCardFilesAndACancelChangesNothing()
{
    // The chooser starts in the recordings' folder, where a download from a
    // storage card leaves its card files, until the user picks elsewhere.
    const QString records = m_folder->path() + "/records";
    QVERIFY(QDir().mkpath(records));
    const QString recordsBefore = ConfigManager::getInstance()->getRecordDownloadPath();
    // Runs also when a check fails and leaves the function early, so the changed recordings folder
    // does not reach later tests.
    const auto restore = qScopeGuard(
        [recordsBefore] { ConfigManager::getInstance()->setRecordDownloadPath(recordsBefore); });
    ConfigManager::getInstance()->setRecordDownloadPath(records);

    // Cancelled: nothing changes, on either button.
    m_page->mainWidget()->pickButton()->click();
    // m_answer is empty since init, which makes this first dialog a cancelled one.
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked[0].kind, FileDialogSeam::OpenFileNames);
    QCOMPARE(m_asked[0].filter, QStringLiteral("(*.ps *.data)"));
    QVERIFY(m_asked[0].caption.isEmpty());
    QCOMPARE(m_asked[0].dir, records);
    QCOMPARE(m_page->stack()->currentWidget(), m_page->mainWidget());

    const QString a = cardFile("a.ps", 5);
    const QString b = cardFile("b.data", 5);
    m_answer = QStringList {a};
    m_page->mainWidget()->pickButton()->click();
    // The cancelled dialog before has not moved the starting folder.
    QCOMPARE(m_asked[1].dir, records);
    QCOMPARE(m_page->stack()->currentWidget(), m_page->addFileWidget());
    m_answer.clear();
    m_page->addFileButton()->click();
    QCOMPARE(m_asked.size(), 3);
    QCOMPARE(m_asked[2].filter, QStringLiteral("(*.ps *.data)"));
    // The accepted pick has: the dialog now starts where a.ps lies, and on the other button too.
    QCOMPARE(m_asked[2].dir, QFileInfo(a).absolutePath());
    QCOMPARE(m_page->addFileWidget()->getFilePathList(), QStringList {a});
    // a.ps is on the list already, so this pick adds b.data alone, at the end. The order stays a,
    // b although b was given first.
    m_answer = QStringList {b, a};
    m_page->addFileButton()->click();
    QCOMPARE(m_page->addFileWidget()->getFilePathList(), (QStringList {a, b}));
}

void TestTranscodeWindow::buttonsFollowTheSubPageShown()
{
    // Not on screen yet: nothing shows; entering sets them right.
    m_page.reset();
    // Built without makePage, because the state before the first show is what is looked at.
    m_page = std::make_unique<TranscodeWindow>();
    // isHidden() and not isVisible(): on a page not yet shown isVisible() is false for each child,
    // whereas isHidden() is true only for the buttons that were really switched off.
    for (BasicPushButton* button : {m_page->backButton(), m_page->showOutputDirButton(), m_page->showProgressButton(),
                                    m_page->addFileButton(), m_page->transButton()})
        QVERIFY(button->isHidden());
    QCOMPARE(m_page->stack()->currentWidget(), m_page->mainWidget());
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    m_page->onEnter();
    QCOMPARE(m_page->pathEdit()->text(), outFolder());
    QVERIFY(m_page->pathEdit()->lineEdit()->isReadOnly());
    QCOMPARE(shownButtons(m_page.get()), QStringLiteral("folder progress"));
    // There is no conversion to go to yet, so the button shows but cannot be pressed.
    QVERIFY(!m_page->showProgressButton()->isEnabled());

    const QString a = cardFile("a.ps", 5);
    const QString b = cardFile("b.ps", 5);
    m_page->onAddFilePaths({a, b});
    QCOMPARE(shownButtons(m_page.get()), QStringLiteral("add transcode"));
    QVERIFY(m_page->transButton()->isEnabled());

    // Deleting the rows: the list stays with Back, Transcoding disabled, Add
    // Files works.
    auto rowOf = [this](const QString& path) {
        // Looks the row up afresh on each call, since a row may be gone after its close button was
        // pressed.
        return qobject_cast<TranscodeFileItemWidget*>(m_page->addFileWidget()->listWidget()->getItemWidget(path));
    };
    // Made after the files were added, so the two signals counted below are the two removals.
    QSignalSpy rows(m_page->addFileWidget(), &TranscodeAddFileWidget::sendItemNumChange);
    rowOf(a)->closeButton()->click();
    QVERIFY(m_page->transButton()->isEnabled());
    rowOf(b)->closeButton()->click();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(m_page->addFileWidget()->getItemSize(), 0);
    QCOMPARE(m_page->stack()->currentWidget(), m_page->addFileWidget());
    QCOMPARE(shownButtons(m_page.get()), QStringLiteral("back add transcode"));
    QVERIFY(!m_page->transButton()->isEnabled());
    m_answer = QStringList {a};
    // A path whose row was deleted can be queued again.
    m_page->addFileButton()->click();
    QVERIFY(m_page->transButton()->isEnabled());
    QCOMPARE(shownButtons(m_page.get()), QStringLiteral("add transcode"));

    // Transcoding: the list emptied first, then the progress list.
    simcloud_media_set_conversion_pace(2000);
    // The slow pace keeps this conversion running for the rest of the test, so its row is still
    // there when the progress list is looked at again.
    m_page->transButton()->click();
    QCOMPARE(m_page->addFileWidget()->getItemSize(), 0);
    QCOMPARE(m_page->detailsWidget()->getItemSize(), 1);
    QCOMPARE(shownButtons(m_page.get()), QStringLiteral("back folder"));
    m_page->backButton()->click();
    QCOMPARE(m_page->stack()->currentWidget(), m_page->mainWidget());
    QCOMPARE(shownButtons(m_page.get()), QStringLiteral("folder progress"));
    QVERIFY(m_page->showProgressButton()->isEnabled());
    m_page->showProgressButton()->click();
    QCOMPARE(m_page->stack()->currentWidget(), m_page->detailsWidget());

    // Another page shown and back: the sub-page, rows and folder stay.
    m_page->hide();
    // Changed while the page is hidden. The new folder shows up in the field because onEnter reads
    // the configuration again.
    ConfigManager::getInstance()->setTransCodingPath(m_folder->path());
    m_page->show();
    m_page->onEnter();
    QCOMPARE(m_page->pathEdit()->text(), m_folder->path());
    QCOMPARE(m_page->stack()->currentWidget(), m_page->detailsWidget());
    QCOMPARE(shownButtons(m_page.get()), QStringLiteral("back folder"));
    QCOMPARE(m_page->detailsWidget()->getItemSize(), 1);
}

void TestTranscodeWindow::anEmptiedQueueLeadsToTheRunningConversions()
{
    // Slow enough for the first conversion to outlast the test's walk through the pages.
    simcloud_media_set_conversion_pace(2000);
    transcode({cardFile("running.ps", 5)});
    // The running job stays; Back only changes the sub-page.
    m_page->backButton()->click();

    // A file queued, then its row deleted: Back leads to the start page, and
    // from there to the conversion still running, also after leaving the
    // page and coming back.
    const QString queued = cardFile("queued.ps", 5);
    m_page->onAddFilePaths({queued});
    auto* row = qobject_cast<TranscodeFileItemWidget*>(m_page->addFileWidget()->listWidget()->getItemWidget(queued));
    QVERIFY(row);
    row->closeButton()->click();
    m_page->hide();
    m_page->show();
    m_page->onEnter();
    // The emptied list is still the page shown after leaving and coming back, and its Back button
    // is the way out of it.
    QCOMPARE(m_page->stack()->currentWidget(), m_page->addFileWidget());
    QCOMPARE(shownButtons(m_page.get()), QStringLiteral("back add transcode"));
    m_page->backButton()->click();
    QCOMPARE(m_page->stack()->currentWidget(), m_page->mainWidget());
    // Enabled because a job is still in the queue, though the start page was reached from an empty
    // file list.
    QVERIFY(m_page->showProgressButton()->isEnabled());
    m_page->showProgressButton()->click();
    QCOMPARE(m_page->stack()->currentWidget(), m_page->detailsWidget());
    QCOMPARE(m_page->detailsWidget()->getItemSize(), 1);
}

void TestTranscodeWindow::theOutputFolderAtTranscoding_data()
{
    // The words are turned into a path in the test, since the folder of the test is not known when
    // the rows are set up.
    QTest::addColumn<QString>("folder"); // "default", "missing", "unwritable", "busy"
    QTest::addColumn<bool>("queued");
    QTest::newRow("missing default download folder is made") << "default" << true;
    // Only the default download folder is made when it does not exist; another folder that is not
    // there is refused.
    QTest::newRow("another missing folder") << "missing" << false;
    QTest::newRow("a folder that takes no file") << "unwritable" << false;
    QTest::newRow("a file converting there already") << "busy" << true;
}

void TestTranscodeWindow::theOutputFolderAtTranscoding()
{
    QFETCH(QString, folder);
    QFETCH(bool, queued);
    const QString a = cardFile("a.data", 10);
    const QString b = cardFile("b.data", 10);
    QString path = outFolder();
    if (folder == "default") {
        path = ConfigManager::getInstance()->getDefaultDownloadPath();
        // Deletes the default folder with its content, here and again at the end of the test. It
        // lies outside the temporary folder, so nothing else would remove what is converted into
        // it.
        QDir(path).removeRecursively();
        QVERIFY(!QFileInfo::exists(path));
    } else if (folder == "missing") {
        path = m_folder->path() + "/nowhere";
    } else if (folder == "unwritable") {
        // /proc exists but takes no new file, not even from the superuser, so unlike the
        // unreadable file this case needs no skip.
        path = QStringLiteral("/proc");
    }
    ConfigManager::getInstance()->setTransCodingPath(path);
    m_page->onEnter();
    QCOMPARE(m_page->pathEdit()->text(), path);
    TransCodeManager* queue = TransCodeManager::getInstance();
    // a.data is converting before it is given a second time, slowly enough to be still running by
    // then.
    if (folder == "busy") {
        simcloud_media_set_conversion_pace(5000);
        transcode({a});
        QCOMPARE(queue->getTransInfoList().size(), 1);
        m_page->backButton()->click();
    }

    // Made after the first request of the busy case, so it counts what the second press of
    // Transcoding asks for.
    QSignalSpy requests(queue, &TransCodeManager::sendAddTask);
    m_page->onAddFilePaths({a, b});
    m_page->transButton()->click();
    if (!queued) {
        // A refusal names the folder, keeps both rows for another try and leaves the queue alone.
        QCOMPARE(shownToasts().size(), 1);
        QVERIFY2(shownToasts().first().contains(QDir::toNativeSeparators(path)), qPrintable(shownToasts().first()));
        QCOMPARE(m_page->addFileWidget()->getFilePathList(), (QStringList {a, b}));
        QCOMPARE(m_page->stack()->currentWidget(), m_page->addFileWidget());
        QVERIFY(requests.isEmpty());
        QVERIFY(queue->getTransInfoList().isEmpty());
        QVERIFY(!QFileInfo::exists(m_folder->path() + "/nowhere"));
        return;
    }
    QCOMPARE(m_page->addFileWidget()->getItemSize(), 0);
    QCOMPARE(m_page->stack()->currentWidget(), m_page->detailsWidget());
    if (folder == "busy") {
        // Only b is new; a converts once.
        QCOMPARE(requests.size(), 1);
        // The first argument of sendAddTask is the task id, which leads back to the file.
        QCOMPARE(queue->getTransInfo(requests.at(0).at(0).toInt())->getFilePath(), b);
        QCOMPARE(shownToasts().size(), 1);
        // Of the two files given one was not queued again, so the toast has to carry a 1.
        QVERIFY2(shownToasts().first().contains('1'), qPrintable(shownToasts().first()));
        // One row for a.data from the first press and one for b.data.
        QCOMPARE(m_page->detailsWidget()->getItemSize(), 2);
        return;
    }
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(requests.size(), 2);
    // A finished job leaves the queue, while a failed one would stay in it, so an empty queue also
    // says that both succeeded.
    QTRY_VERIFY_WITH_TIMEOUT(queue->getTransInfoList().isEmpty(), 20000);
    QCOMPARE(QDir(path).entryList({"*.mp4"}, QDir::Files), (QStringList {"a.mp4", "b.mp4"}));
    QDir(path).removeRecursively();
}

void TestTranscodeWindow::choosingAndOpeningTheFolder()
{
    // A folder that takes no file is refused; nothing is stored.
    m_answer = QStringList {QStringLiteral("/proc")};
    // The button in the path field opens the folder chooser; /proc is its answer, and the page has
    // to test the folder before storing it.
    m_page->pathEdit()->iconButton()->click();
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked[0].kind, FileDialogSeam::ExistingDirectory);
    QCOMPARE(m_asked[0].dir, outFolder());
    QVERIFY(m_asked[0].options.testFlag(QFileDialog::ShowDirsOnly));
    QCOMPARE(shownToasts().size(), 1);
    QCOMPARE(m_page->pathEdit()->text(), outFolder());
    QCOMPARE(ConfigManager::getInstance()->getTransCodingPath(), outFolder());
    // Cleared so that the isEmpty() checks further down see only toasts that came later.
    dropToasts();

    // A cancel changes nothing; a folder that takes files is shown and stored.
    m_answer.clear();
    m_page->pathEdit()->iconButton()->click();
    QCOMPARE(m_page->pathEdit()->text(), outFolder());
    const QString other = m_folder->path();
    m_answer = QStringList {other};
    m_page->pathEdit()->iconButton()->click();
    QCOMPARE(m_page->pathEdit()->text(), other);
    QCOMPARE(ConfigManager::getInstance()->getTransCodingPath(), other);
    QVERIFY(shownToasts().isEmpty());

    // Transcoded File opens the stored folder, whatever the field shows.
    m_page->pathEdit()->setText(QStringLiteral("/somewhere/else"));
    // The field holds a path that was set in the widget alone and not stored, so the URL shows
    // which of the two the button uses.
    m_page->showOutputDirButton()->click();
    QCOMPARE(m_opened, (QList<QUrl> {QUrl::fromLocalFile(other)}));
    QVERIFY(shownToasts().isEmpty());
    // Where nothing opens folders, the click says so and names the folder.
    m_desktopOpens = false;
    m_page->showOutputDirButton()->click();
    // Put back before the comparison: a failing check leaves the function, and init does not reset
    // this flag.
    m_desktopOpens = true;
    QCOMPARE(shownToasts(),
             QStringList {QStringLiteral("The folder could not be opened: %1").arg(QDir::toNativeSeparators(other))});
    dropToasts();

    // Set elsewhere (the system page): shown on the next entry.
    ConfigManager::getInstance()->setTransCodingPath(outFolder());
    // Only the configuration changed; the field follows when the page is entered.
    m_page->onEnter();
    QCOMPARE(m_page->pathEdit()->text(), outFolder());
}

void TestTranscodeWindow::threeConvertWhileTheRestWaitAndEachMp4KeepsItsFrames()
{
    QStringList files;
    // At 2 frames a second these make 60, 40, 60, 20 and 50 frames, which the ffprobe check at the
    // end compares.
    const int seconds[] = {30, 20, 30, 10, 25};
    for (int i = 0; i < 5; ++i)
        files << cardFile(QStringLiteral("card%1.data").arg(i), seconds[i], i * 30);
    QVERIFY(!files.contains(QString()));
    TransCodeManager* queue = TransCodeManager::getInstance();
    // The percentage after each progress of the first job: 20 and 40 of 60
    // frames.
    QStringList percents;
    // No job has this id, so nothing is recorded until the first job's id is known.
    int first = -1;
    // The lambda captures locals by reference while the queue outlives the test. As the context
    // object, `watch` ends the connection when it is destroyed, which happens before `percents`
    // goes.
    QObject watch;
    connect(queue, &TransCodeManager::sendTaskProgressChange, &watch, [&](int id) {
        if (id == first)
            percents << m_page->detailsWidget()->row(id)->percentLabel()->text();
    });
    simcloud_media_set_conversion_pace(300);
    QSignalSpy added(queue, &TransCodeManager::sendAddTask);
    transcode(files);
    // Made after the five rows were added, so it counts removals only.
    QSignalSpy rows(m_page->detailsWidget(), &TranscodeDetailsWidget::sendItemNumChange);
    QCOMPARE(added.size(), 5);
    // Set before the event loop runs again, so the first job's progress notices are not missed.
    first = added.at(0).at(0).toInt();
    QCOMPARE(m_page->detailsWidget()->getItemSize(), 5);
    int converting = 0;
    for (const QList<QVariant>& call : added) {
        const int id = call.at(0).toInt();
        TranscodeDetailItemWidget* row = m_page->detailsWidget()->row(id);
        QVERIFY(row);
        QCOMPARE(row->fileNameLabel()->name(), queue->getTransInfo(id)->getFileName());
        // Waiting look until a total comes.
        QVERIFY(row->percentLabel()->text().isEmpty());
        QCOMPARE(row->progressBar()->value(), 0);
        // Counts the jobs that hold one of the places; the remaining two of the five have to wait
        // for a place to come free.
        converting += queue->getTransInfo(id)->isTransCoding() ? 1 : 0;
    }
    QCOMPARE(converting, 3);

    // Progress flows; the first job passes 1/3 and 2/3.
    QTRY_VERIFY_WITH_TIMEOUT(percents.size() >= 2, 10000);
    // 20 of 60 frames is 33.3 and 40 of 60 is 66.7, shown as 33% and 67%. Only the first two
    // entries are compared, as another may have followed.
    QCOMPARE(percents.mid(0, 2), (QStringList {"33%", "67%"}));

    // Each finish removes its row; the last one disables Transcoding Progress.
    m_page->backButton()->click();
    // The rows go although the start page is shown, so the list follows the queue without being on
    // screen.
    QTRY_COMPARE_WITH_TIMEOUT(m_page->detailsWidget()->getItemSize(), 0, 30000);
    QCOMPARE(rows.size(), 5);
    QVERIFY(!m_page->showProgressButton()->isEnabled());
    QVERIFY(queue->getTransInfoList().isEmpty());

    // Comes last on purpose: without ffprobe the checks above have still been made.
    if (!jobtest::haveFfprobe())
        QSKIP("ffprobe is not installed");
    for (int i = 0; i < 5; ++i) {
        const QString mp4 = outFolder() + QStringLiteral("/card%1.mp4").arg(i);
        // 30 seconds at 2 frames each have to give 60 frames, so none was lost or doubled on the
        // way to the MP4.
        QCOMPARE(probedFrames(mp4), seconds[i] * 2);
    }
}

void TestTranscodeWindow::failuresKeepTheirBarAndStopsRemoveRowAndJob()
{
    const QString midway = cardFile("midway.data", 30);
    const QString good = cardFile("good.data", 10, 30);
    const QString corrupt = cardFile("corrupt.data", 10, 40);
    const QString truncated = cardFile("truncated.data", 10, 50);
    const QString waiting = cardFile("waiting.data", 10, 60);
    {
        // The inner scope closes the file, so the new content is on disk before a conversion reads
        // it.
        QFile file(corrupt);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a storage-card file at all, but named like one");
    }
    // Cuts into the end of a good file, so it begins as a proper card file and the damage is in
    // its last bytes.
    QVERIFY(QFile::resize(truncated, QFileInfo(truncated).size() - 7));

    TransCodeManager* queue = TransCodeManager::getInstance();
    QSignalSpy added(queue, &TransCodeManager::sendAddTask);
    QSignalSpy failed(queue, &TransCodeManager::sendTransFailed);
    // The first conversion fails after 30 of its 60 frames, the step of 20
    // shown; the pace keeps the others running meanwhile.
    simcloud_media_fail_next_conversion(30);
    simcloud_media_set_conversion_pace(150);
    // The order matters. midway.data comes first and so takes the forced failure, and with the two
    // damaged files it fills the three places, while good.data and waiting.data wait.
    transcode({midway, corrupt, truncated, good, waiting});
    QCOMPARE(added.size(), 5);
    // Gives the task id by order of adding. It reads the spy on each call, so idOf(5) works once a
    // sixth job has been added.
    auto idOf = [&](int index) { return added.at(index).at(0).toInt(); };
    TranscodeDetailsWidget* list = m_page->detailsWidget();

    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 3, 10000);
    for (int index : {0, 1, 2}) {
        TranscodeDetailItemWidget* row = list->row(idOf(index));
        QVERIFY(row);
        QCOMPARE(row->percentLabel()->text(), QStringLiteral("Transcoding failed, please check the source file"));
        QVERIFY(row->percentLabel()->styleSheet().contains(QStringLiteral("#FF0707")));
        QVERIFY(queue->getTransInfo(idOf(index))->isTransFailed());
    }
    // The mid-way failure keeps the bar as last shown; nothing of its MP4.
    TranscodeDetailItemWidget* mid = list->row(idOf(0));
    QCOMPARE(mid->progressBar()->maximum(), 60);
    // The conversion failed at frame 30. Progress had been shown at 20, and the next step at 40
    // was not reached.
    QCOMPARE(mid->progressBar()->value(), 20);
    QVERIFY(!QFileInfo::exists(outFolder() + "/midway.mp4"));
    // The corrupt ones failed before any progress: the waiting look's bar.
    QCOMPARE(list->row(idOf(1))->progressBar()->value(), 0);

    // The places freed: the others finish, the failed rows stay.
    QTRY_COMPARE_WITH_TIMEOUT(list->getItemSize(), 3, 20000);
    // The three failures have left no MP4 behind, not even an empty one.
    QCOMPARE(QDir(outFolder()).entryList({"*.mp4"}, QDir::Files), (QStringList {"good.mp4", "waiting.mp4"}));

    // Stop on a failed row removes row and job.
    QSignalSpy rows(list, &TranscodeDetailsWidget::sendItemNumChange);
    // `mid` is not used after this click, since its row is gone; the checks go by the id.
    mid->closeButton()->click();
    QVERIFY(!list->row(idOf(0)));
    QVERIFY(!queue->getTransInfo(idOf(0)));
    QCOMPARE(rows.size(), 1);

    // Stop on a converting row: the row and job go at once, the conversion
    // ends, its partial file with it.
    simcloud_media_set_conversion_pace(5000);
    // From the start page good.data is converted a second time, into a folder that already has its
    // good.mp4.
    m_page->backButton()->click();
    m_page->onAddFilePaths({good});
    m_page->transButton()->click();
    QCOMPARE(added.size(), 6);
    const int running = idOf(5);
    QTRY_VERIFY(queue->getTransInfo(running)->isTransCoding());
    // The two failed rows still left and the new one.
    QCOMPARE(list->getItemSize(), 3);
    list->row(running)->closeButton()->click();
    QVERIFY(!list->row(running));
    QVERIFY(!queue->getTransInfo(running));
    // Row and job are gone at once, but the conversion itself ends a little later.
    QVERIFY(jobtest::waitBlocking([] { return simcloud_media_running_jobs() == 0; }));
    // Nothing of it is left, however far it had come (named, as a list's
    // size alone would say nothing of which file stayed).
    QTRY_COMPARE_WITH_TIMEOUT(QDir(outFolder()).entryList(QDir::Files | QDir::Hidden).join(' '),
                              QStringLiteral("good.mp4 waiting.mp4"), 5000);
}

void TestTranscodeWindow::stoppingRowsWhoseNoticesAreInFlight()
{
    // Unpaced conversions deliver their notices as fast as they come; rows
    // are stopped while those are queued for the GUI thread.
    QStringList files;
    // The six clips overlap, each starting 10 seconds after the one before and lasting 60, which
    // makes 120 frames apiece.
    for (int i = 0; i < 6; ++i)
        files << cardFile(QStringLiteral("fast%1.data").arg(i), 60, i * 10);
    TransCodeManager* queue = TransCodeManager::getInstance();
    for (int round = 0; round < 10; ++round) {
        // A new spy each round, so the indexes below start at 0 again.
        QSignalSpy added(queue, &TransCodeManager::sendAddTask);
        m_page->onAddFilePaths(files);
        m_page->transButton()->click();
        QCOMPARE(added.size(), files.size());
        // Notices pile up while the GUI thread sleeps.
        QThread::msleep(round % 3 * 5);
        // The sleep is 0, 5 or 10 ms by round, and the step is 1 in even rounds and 2 in odd ones.
        // Rounds thus differ in how many notices are waiting and in whether all six rows are
        // stopped or only rows 0, 2 and 4.
        for (int i = 0; i < added.size(); i += 1 + round % 2) {
            const int id = added.at(i).at(0).toInt();
            if (TranscodeDetailItemWidget* row = m_page->detailsWidget()->row(id))
                row->closeButton()->click();
        }
        // In odd rounds the jobs not stopped have to finish by themselves.
        QTRY_COMPARE_WITH_TIMEOUT(queue->getTransInfoList().size(), 0, 20000);
        QVERIFY(ModelSession::drain());
        // Checked after the drain: a late notice of a stopped job must not bring a row back or
        // leave one behind.
        QCOMPARE(m_page->detailsWidget()->getItemSize(), 0);
        m_page->backButton()->click();
        // Clears the output so that each round starts from an empty folder.
        for (const QString& mp4 : QDir(outFolder()).entryList({"*.mp4"}, QDir::Files))
            QFile::remove(outFolder() + "/" + mp4);
    }
}

MainWindow* TestTranscodeWindow::signIn(MainObject& object)
{
    LoginWindow* login = object.loginWindow();
    if (!login || !login->isVisible())
        return nullptr;
    AccountLoginWidget* form = login->accountPage();
    // The fields are found by object name, so renaming them in the form breaks this helper.
    auto* account = form->findChild<AccountLineEditFrame*>(QStringLiteral("AccountEdit"));
    account->areaCodeButton()->setStrData(QStringLiteral("+86"));
    account->setText(QString::fromLatin1(ModelSession::kDemoMobile));
    form->findChild<PwdLineEditFrame*>(QStringLiteral("PwdEdit"))
        ->setText(QString::fromLatin1(ModelSession::kDemoPassword));
    form->findChild<BasicPushButton*>(QStringLiteral("LoginBtn"))->click();
    // Signing in goes on after the click, so the event loop has to run until the main window
    // exists and is built.
    if (!QTest::qWaitFor([&object] { return object.mainWindow() && object.mainWindow()->isBuilt(); }, 15000))
        return nullptr;
    return bodyShown(object.mainWindow()) ? object.mainWindow() : nullptr;
}

void TestTranscodeWindow::titleButtonShowsThePageAndSigningOutStopsItsJobs()
{
    // Takes away the test's own page, leaving the one in the main window as the only page on the
    // queue.
    m_page.reset();
    // The program's pages, the ones that show video or poll replaced.
    Application::registerPages();
    // Replaces the factories just registered, so it has to come after registerPages() and before a
    // main window is built.
    for (int id : {MainWindow::LivePage, MainWindow::PlaybackPage, MainWindow::MessagePage})
        MainWindow::registerPage(id, [](QWidget*) { return new ProbePage(); });
    QStringList files;
    for (int i = 0; i < 10; ++i)
        files << cardFile(QStringLiteral("long%1.data").arg(i), 60, i * 5);
    const QString corrupt = m_folder->path() + "/corrupt.ps";
    {
        QFile file(corrupt);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no card file");
    }

    // Signed in already: the main object shows the main window.
    MainObject object;
    QTRY_VERIFY_WITH_TIMEOUT(object.mainWindow() && object.mainWindow()->isBuilt(), 10000);
    // The window is deleted after signing out; the QPointer then turns null, which is how the loop
    // below learns of it.
    QPointer<MainWindow> main = object.mainWindow();
    QVERIFY(bodyShown(main));
    QVERIFY(main->pageButton(MainWindow::TranscodePage));
    auto* page = qobject_cast<TranscodeWindow*>(main->page(MainWindow::TranscodePage));
    QVERIFY(page);
    QVERIFY(!page->isVisible());
    main->pageButton(MainWindow::TranscodePage)->click();
    QCOMPARE(main->currentPage(), int(MainWindow::TranscodePage));
    QVERIFY(page->isVisible());
    QCOMPARE(shownButtons(page), QStringLiteral("folder progress"));
    QCOMPARE(page->pathEdit()->text(), outFolder());

    // A failed conversion and ten slow ones.
    simcloud_media_set_conversion_pace(1000);
    // The corrupt file goes first so that its job is the first in the queue, where the loop looks
    // for the failed one.
    page->onAddFilePaths(QStringList {corrupt} + files);
    page->transButton()->click();
    TransCodeManager* queue = TransCodeManager::getInstance();
    QCOMPARE(queue->getTransInfoList().size(), 11);

    // Sign out and in, again and again, each time with conversions running,
    // one failed and others waiting: the sign-out stops them and leaves no
    // temporary file, and each new page starts with no row.
    for (int round = 0; round < 20; ++round) {
        // The first round uses the eleven jobs started above. Later ones start five: one fails,
        // three convert and one waits.
        if (round > 0) {
            page->onAddFilePaths(QStringList {corrupt} + files.mid(0, 4));
            page->transButton()->click();
            QCOMPARE(queue->getTransInfoList().size(), 5);
        }
        const int failed = queue->getTransInfoList().first()->getTaskId();
        QTRY_VERIFY_WITH_TIMEOUT(page->detailsWidget()->row(failed)->percentLabel()->text()
                                     == QStringLiteral("Transcoding failed, please check the source file"),
                                 10000);
        // Waits for a conversion to have its temporary file on disk; otherwise finding none after
        // the sign-out would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(
            QDir(outFolder()).entryList({QStringLiteral(".conversion-*")}, QDir::Files | QDir::Hidden).size() > 0,
            10000);
        const QList<TransCodeInfo*> jobs = queue->getTransInfoList();
        QCOMPARE(page->detailsWidget()->getItemSize(), jobs.size());
        for (TransCodeInfo* job : jobs) {
            TranscodeDetailItemWidget* row = page->detailsWidget()->row(job->getTaskId());
            QVERIFY(row);
            QCOMPARE(row->fileNameLabel()->name(), job->getFileName());
            // Compares both ways: a failed job has to show the message, and a row with the message
            // has to belong to a failed job.
            QCOMPARE(row->percentLabel()->text() == QStringLiteral("Transcoding failed, please check the source file"),
                     job->isTransFailed());
        }
        main->logout();
        // Checked with no waiting in between, so logout() itself has to have stopped the jobs and
        // removed their files before it returns.
        QVERIFY(queue->getTransInfoList().isEmpty());
        QCOMPARE(simcloud_media_running_jobs(), 0);
        QCOMPARE(QDir(outFolder()).entryList({QStringLiteral(".conversion-*")}, QDir::Files | QDir::Hidden),
                 QStringList());
        // The window itself goes later, from the event loop, and the login window is needed for
        // the next sign-in.
        QTRY_VERIFY_WITH_TIMEOUT(!main, 10000);
        main = signIn(object);
        QVERIFY(main);
        // The old page went with its window, so the pointer has to be fetched again from the new
        // one.
        page = qobject_cast<TranscodeWindow*>(main->page(MainWindow::TranscodePage));
        QVERIFY(page);
        QCOMPARE(page->detailsWidget()->getItemSize(), 0);
        main->pageButton(MainWindow::TranscodePage)->click();
    }
    page->onAddFilePaths(files.mid(0, 4));
    page->transButton()->click();
    // The new window's page reaches the same queue, which outlives each sign-out.
    QCOMPARE(queue->getTransInfoList().size(), 4);
    // The rows of the new page stop their jobs.
    QCOMPARE(shownButtons(page), QStringLiteral("back folder"));
    for (TransCodeInfo* job : queue->getTransInfoList())
        page->detailsWidget()->row(job->getTaskId())->closeButton()->click();
    QVERIFY(queue->getTransInfoList().isEmpty());
    QCOMPARE(page->detailsWidget()->getItemSize(), 0);
    main->logout();
    QTRY_VERIFY_WITH_TIMEOUT(!main, 10000);
    dropToasts();
    // The other tests and cleanupTestCase count on the session being signed in, so the login is
    // restored.
    QVERIFY(ModelSession::loginDemo());
}

void TestTranscodeWindow::aFailedRowTellsWhy_data()
{
    // `cause` is a keyword for the test to act on, `told` the exact text the row has to show.
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("told");
    QTest::newRow("corrupt source") << "source"
                                    << "Transcoding failed, please check the source file";
    QTest::newRow("full disk") << "full"
                               << "Transcoding failed: the output folder could not be written";
    QTest::newRow("no answer") << "silent"
                               << "Transcoding stopped: nothing was heard of it for 2 minutes";
}

// A failed row says what failed: the source file, the output folder (a full
// disk: the MP4 outgrows what it takes), or a conversion that stopped
// answering.
void TestTranscodeWindow::aFailedRowTellsWhy()
{
    QFETCH(QString, cause);
    QFETCH(QString, told);
    const QString input = cardFile(QStringLiteral("clip.data"));
    QVERIFY(!input.isEmpty());
    // Both settings are global, so they are put back even when a check fails and leaves the
    // function early.
    const auto restore = qScopeGuard([] {
        JobSilence::setLimitMs(0);
        simcloud_media_set_conversion_pace(0);
    });
    // Declared outside the branches, so the limit holds until the failure has arrived.
    std::unique_ptr<FileSizeLimit> full;
    if (cause == "source") {
        QFile bad(input);
        QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write("not a storage-card file");
    } else if (cause == "full") {
        // Set after the card file was written, so the limit meets the MP4 and not the input. The
        // 60 frames of the clip have to need more than these 16 KB for the case to work.
        full = std::make_unique<FileSizeLimit>(16 * 1024);
        QVERIFY(full->active());
    } else {
        // The pace is so slow that one second without a notice passes before the conversion
        // reports anything. The expected text still says 2 minutes, as it does not follow the
        // limit set here.
        JobSilence::setLimitMs(1000);
        simcloud_media_set_conversion_pace(60000);
    }
    QSignalSpy failed(TransCodeManager::getInstance(), &TransCodeManager::sendTransFailed);
    transcode({input});
    QVERIFY(failed.wait(20000));
    // Lifted as soon as the failure is in, so nothing written later is held to the limit.
    full.reset();
    const int id = failed.at(0).at(0).toInt();
    TranscodeDetailItemWidget* row = m_page->detailsWidget()->row(id);
    QVERIFY(row);
    QCOMPARE(row->percentLabel()->text(), told);
    QVERIFY(row->percentLabel()->styleSheet().contains(QStringLiteral("#FF0707")));
}

// Supplies main(). The .moc include below it is needed because a class with Q_OBJECT is declared
// in this source file.
WARDEYE_SHELL_TEST_MAIN(TestTranscodeWindow)
#include "tst_transcodewindow.moc"
