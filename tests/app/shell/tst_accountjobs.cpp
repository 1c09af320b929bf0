#include "ShellTest.h"

#include "../media/JobTestSupport.h"
#include "AccountJobs.h"
#include "ConfigManager.h"
#include "ConfigView.h"
#include "LoginWindow.h"
#include "MainObject.h"
#include "MainWindow.h"
#include "MediaVideoDownloadManager.h"
#include "MsgTipDialog.h"
#include "RestartSeam.h"
#include "TransCodeManager.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

constexpr const char* kCardDownload = "ZJ_DownRecordStreamByTime";

QString questionText(MsgTipDialog* dialog)
{
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->wordWrap())
            return label->text();
    return QString();
}

// Answers the next question with Cancel and keeps its text: at once, or
// once `ready` holds for the open question (after two minutes at the
// latest).
class QuestionReader : public QObject
{
public:
    explicit QuestionReader(std::function<bool(MsgTipDialog*)> ready = {}) : m_ready(std::move(ready))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<MsgTipDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            if (m_ready && !m_ready(dialog) && ++m_waited < 12000)
                return;
            m_text = questionText(dialog);
            dialog->reject();
        });
        m_timer.start();
    }
    QString text() const { return m_text; }

private:
    std::function<bool(MsgTipDialog*)> m_ready;
    int m_waited = 0;
    QString m_text;
    QTimer m_timer;
};

// The main window of `object` once it is built; null when none came.
MainWindow* builtMainWindow(const MainObject& object)
{
    MainWindow* main = object.mainWindow();
    return main && QTest::qWaitFor([main] { return main->isBuilt(); }, 20000) ? main : nullptr;
}

// Runs the application's event loop with `start` as its first step, until
// the program ends it; 99 when it did not within 20 seconds.
int runUntilQuit(const std::function<void()>& start)
{
    QObject scope;
    QTimer::singleShot(0, &scope, start);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    limit.start(20000);
    return QApplication::exec();
}

// The toast on screen whose text starts with `start`, if any.
MsgTipToast* toastStarting(const QString& start)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* toast = qobject_cast<MsgTipToast*>(widget);
            toast && toast->isVisible() && toast->text().startsWith(start))
            return toast;
    return nullptr;
}

// The hidden files in `folder`: the temporary files of downloads and
// conversions.
QStringList hiddenFiles(const QString& folder)
{
    QStringList hidden;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (name.startsWith(QLatin1Char('.')))
            hidden << name;
    return hidden;
}

bool hasHidden(const QString& folder, const QString& prefix)
{
    for (const QString& name : hiddenFiles(folder))
        if (name.startsWith(prefix))
            return true;
    return false;
}

} // namespace

// An account's downloads and conversions end with its session: at sign-out
// and at exit they stop and leave no temporary file, and the next account
// neither sees them nor hears of them.
class tst_AccountJobs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_session.reset(); }
    void init();
    void cleanup();

    void signOutStopsTheJobsAndTheNextAccountHearsOfNone();
    void quittingStopsARunningDownload();
    void aWindowManagersCloseAsksFirst();
    void theSignOutQuestionFollowsTheJobsAndItsToastsStandClear();
    void aSignOutByTheCloudSaysWhatItStopped();
    void signOutStopsTheJobsBeforeTheLibraryIsAsked();
    void theLanguageRestartCountsTheJobs();

private:
    // Files the download of `seconds` seconds of card recording from
    // `offset` seconds into the recorded window.
    int download(int offset, int seconds);
    // Queues the conversion of a card file of the recorded window.
    bool convert();
    // Starts a minute's download and waits until it writes its file.
    bool startRunningDownload();
    // What is left of the jobs: their rows, the library's jobs, their
    // temporary files; empty when all are gone.
    QStringList jobsLeft() const;

    std::unique_ptr<ModelSession> m_session;
    QString m_camera;
    QDateTime m_window;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void tst_AccountJobs::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    QVERIFY(ModelSession::loginDemo());
    m_camera = jobtest::recordingCamera(120);
    QVERIFY(!m_camera.isEmpty());
    m_window = jobtest::recordedStart(m_camera, false, 120);
    QVERIFY(m_window.isValid());
}

void tst_AccountJobs::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(ModelSession::loginDemo());
    // Real time: the jobs stay running while the test looks.
    simcloud_media_set_download_pace(1);
    simcloud_media_set_conversion_pace(3000);
}

void tst_AccountJobs::cleanup()
{
    AccountJobs::stopAll();
    simcloud_media_set_download_pace(0);
    simcloud_media_set_conversion_pace(0);
    QVERIFY(signOutAndReset());
}

int tst_AccountJobs::download(int offset, int seconds)
{
    return MediaVideoDownloadManager::getInstance()->addDownloadItem(m_camera, m_window.addSecs(offset),
                                                                     m_window.addSecs(offset + seconds),
                                                                     win::PlayStreamTfCard, m_folder->path());
}

bool tst_AccountJobs::convert()
{
    const QString card = m_folder->path() + QStringLiteral("/card.data");
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    if (!simcloud_media_write_card_file(m_camera.toStdString(), 0, m_window.toString(format).toStdString(),
                                        m_window.addSecs(120).toString(format).toStdString(), card.toStdString()))
        return false;
    TransCodeManager::getInstance()->addTaskItem(card, m_folder->path());
    return true;
}

bool tst_AccountJobs::startRunningDownload()
{
    download(0, 60);
    return jobtest::waitBlocking([this] { return hasHidden(m_folder->path(), ".download-"); });
}

QStringList tst_AccountJobs::jobsLeft() const
{
    QStringList left;
    if (!MediaVideoDownloadManager::getInstance()->getDownInfoList().isEmpty())
        left << QStringLiteral("download rows");
    if (!TransCodeManager::getInstance()->getTransInfoList().isEmpty())
        left << QStringLiteral("conversion rows");
    if (simcloud_media_running_jobs() != 0)
        left << QStringLiteral("library jobs");
    return left + hiddenFiles(m_folder->path());
}

void tst_AccountJobs::signOutStopsTheJobsAndTheNextAccountHearsOfNone()
{
    MediaVideoDownloadManager* downloads = MediaVideoDownloadManager::getInstance();
    TransCodeManager* conversions = TransCodeManager::getInstance();

    MainObject object;
    QPointer<MainWindow> owner = object.mainWindow();
    QVERIFY(owner);
    QTRY_VERIFY(owner->isBuilt());
    {
        QuestionReader reader;
        owner->onCloseBtnClicked();
        QCOMPARE(reader.text(), QStringLiteral("Are you sure to exit the program?"));
    }

    // A short download whose finish is on its way at sign-out, a long one
    // running, one waiting, and a conversion.
    const int finishing = download(0, 2);
    download(2, 60);
    download(62, 30);
    QVERIFY(convert());
    {
        QuestionReader reader;
        QAction signOut;
        signOut.setData(2);
        owner->onUserMenuClicked(&signOut);
        QCOMPARE(reader.text(), QStringLiteral("Downloads running or waiting: 3\nConversions running or waiting: 1\n"
                                               "They will be stopped.\nAre you sure you want to sign out?"));
    }
    QVERIFY(object.mainWindow());

    QSignalSpy finished(downloads, &MediaVideoDownloadManager::sendDownloadFinished);
    QSignalSpy progress(downloads, &MediaVideoDownloadManager::sendDownloadProgressChange);
    QSignalSpy converted(conversions, &TransCodeManager::sendTaskFinished);
    QSignalSpy converting(conversions, &TransCodeManager::sendTaskProgressChange);
    MediaDownloadInfo* finishingJob = downloads->getDownInfo(finishing);
    QVERIFY(jobtest::waitBlocking([&] {
        return finishingJob->isDownloadFinished() && hasHidden(m_folder->path(), ".download-")
               && hasHidden(m_folder->path(), ".conversion-");
    }));
    owner->logout();

    QVERIFY(object.loginWindow());
    QVERIFY(downloads->getDownInfoList().isEmpty());
    QVERIFY(conversions->getTransInfoList().isEmpty());
    QCOMPARE(simcloud_media_running_jobs(), 0);
    QCOMPARE(hiddenFiles(m_folder->path()), QStringList());
    // The waiting download never started.
    QCOMPARE(simcloud_requests(kCardDownload).size(), size_t(2));

    QVERIFY(ModelSession::login(QStringLiteral("viewer@wardeye.test"), QStringLiteral("Wardeye_2026")));
    QTRY_VERIFY_WITH_TIMEOUT(object.mainWindow(), 10000);
    QPointer<MainWindow> viewer = object.mainWindow();
    QTRY_VERIFY(viewer->isBuilt());
    QVERIFY(ModelSession::drain());
    QTest::qWait(100);
    QVERIFY(downloads->getDownInfoList().isEmpty());
    QVERIFY(conversions->getTransInfoList().isEmpty());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(progress.count(), 0);
    QCOMPARE(converted.count(), 0);
    QCOMPARE(converting.count(), 0);
    QCOMPARE(shownToasts(), QStringList());
    QCOMPARE(simcloud_requests(kCardDownload).size(), size_t(2));
    QCOMPARE(hiddenFiles(m_folder->path()), QStringList());
    {
        QuestionReader reader;
        QAction signOut;
        signOut.setData(2);
        viewer->onUserMenuClicked(&signOut);
        QCOMPARE(reader.text(), QStringLiteral("Are you sure you want to sign out?"));
    }
}

void tst_AccountJobs::quittingStopsARunningDownload()
{
    MainObject object;
    QPointer<MainWindow> main = builtMainWindow(object);
    QVERIFY(main);
    QVERIFY(startRunningDownload());
    {
        QuestionReader reader;
        main->onCloseBtnClicked();
        QCOMPARE(reader.text(), QStringLiteral("Downloads running or waiting: 1\nThey will be stopped.\n"
                                               "Are you sure to exit the program?"));
    }

    QCOMPARE(runUntilQuit([main] { main->close(); }), 0);
    QCOMPARE(jobsLeft(), QStringList());
}

// Alt+F4, the window manager's close button or a taskbar's close reach the
// window from outside: they ask what the title bar's close button asks. No
// keeps the window and the download; Yes quits as that button does, asking
// once.
void tst_AccountJobs::aWindowManagersCloseAsksFirst()
{
    MainObject object;
    QPointer<MainWindow> main = builtMainWindow(object);
    QVERIFY(main);
    QVERIFY(startRunningDownload());
    QSignalSpy quit(main.data(), &MainWindow::sendQuit);
    {
        QuestionReader reader;
        // Delivered as the window system delivers a close.
        QVERIFY(!main->windowHandle()->close());
        QCOMPARE(reader.text(), QStringLiteral("Downloads running or waiting: 1\nThey will be stopped.\n"
                                               "Are you sure to exit the program?"));
    }
    QVERIFY(main->isVisible());
    QCOMPARE(object.mainWindow(), main.data());
    QCOMPARE(quit.count(), 0);
    QCOMPARE(AccountJobs::downloads(), 1);

    ModalAnswer yes(true);
    QCOMPARE(runUntilQuit([main] { main->windowHandle()->close(); }), 0);
    QCOMPARE(yes.answered(), 1);
    QCOMPARE(quit.count(), 1);
    QCOMPARE(jobsLeft(), QStringList());
}

// A download that ends while the sign-out question is open leaves its
// count, and its toast stands beside the question, not over its lines.
void tst_AccountJobs::theSignOutQuestionFollowsTheJobsAndItsToastsStandClear()
{
    MainObject object;
    QPointer<MainWindow> main = builtMainWindow(object);
    QVERIFY(main);
    download(0, 2);
    download(2, 60);
    QString first;
    QRect question;
    QRect toastPlace;
    QRect screen;
    QuestionReader reader([&](MsgTipDialog* dialog) {
        if (first.isEmpty())
            first = questionText(dialog);
        MsgTipToast* toast = toastStarting(QStringLiteral("Video download complete"));
        if (!toast || AccountJobs::downloads() != 1 || questionText(dialog) == first)
            return false;
        question = dialog->frameGeometry();
        toastPlace = toast->frameGeometry();
        screen = dialog->screen()->availableGeometry();
        return true;
    });
    QAction signOut;
    signOut.setData(2);
    main->onUserMenuClicked(&signOut);
    QCOMPARE(first, QStringLiteral("Downloads running or waiting: 2\nThey will be stopped.\n"
                                   "Are you sure you want to sign out?"));
    QCOMPARE(reader.text(), QStringLiteral("Downloads running or waiting: 1\nThey will be stopped.\n"
                                           "Are you sure you want to sign out?"));
    QVERIFY2(!toastPlace.intersects(question), qPrintable(QStringLiteral("toast %1,%2 %3x%4 over the question")
                                                              .arg(toastPlace.x())
                                                              .arg(toastPlace.y())
                                                              .arg(toastPlace.width())
                                                              .arg(toastPlace.height())));
    QVERIFY(screen.contains(toastPlace));
    QVERIFY(object.mainWindow());
}

// When the cloud ends the session, its notice says which jobs that stopped,
// and they are gone before the login window shows.
void tst_AccountJobs::aSignOutByTheCloudSaysWhatItStopped()
{
    MainObject object;
    QVERIFY(builtMainWindow(object));
    download(0, 60);
    QVERIFY(convert());
    QVERIFY(jobtest::waitBlocking(
        [this] { return hasHidden(m_folder->path(), ".download-") && hasHidden(m_folder->path(), ".conversion-"); }));
    QuestionReader reader;
    QVERIFY(simcloud_force_logout());
    QTRY_VERIFY_WITH_TIMEOUT(object.loginWindow(), 10000);
    QCOMPARE(reader.text(), QStringLiteral("Your account has been logged in on another device\n"
                                           "Downloads stopped: 1\nConversions stopped: 1"));
    QCOMPARE(jobsLeft(), QStringList());
}

// The jobs end before the library is asked to end the session: a library
// that frees its streams at logout is never asked to stop dead ones. Here
// it refuses the logout, and the jobs the user agreed to lose are gone all
// the same.
void tst_AccountJobs::signOutStopsTheJobsBeforeTheLibraryIsAsked()
{
    MainObject object;
    QPointer<MainWindow> first = builtMainWindow(object);
    QVERIFY(first);
    QVERIFY(startRunningDownload());
    simcloud_fail_next("ZJ_LogOut", -7);
    first->logout();
    QVERIFY(object.mainWindow());
    QCOMPARE(jobsLeft(), QStringList());
}

// The restart after a change of language stops the jobs too: its question
// counts them as the exit question does.
void tst_AccountJobs::theLanguageRestartCountsTheJobs()
{
    ConfigManager* config = ConfigManager::getInstance();
    const int language = config->getSystemLanguage();
    int restarts = 0;
    RestartSeam::setHandler([&restarts] { ++restarts; });
    ConfigView view;
    download(0, 60);
    {
        QuestionReader reader;
        view.languageGroup()->button(language == 2 ? 3 : 2)->click();
        QCOMPARE(reader.text(), QStringLiteral("Downloads running or waiting: 1\nThey will be stopped.\n"
                                               "You have modified the language environment, it will take effect "
                                               "after restarting the application, whether to restart immediately"));
    }
    RestartSeam::reset();
    config->setSystemLanguage(language);
    QCOMPARE(restarts, 0);
    QCOMPARE(AccountJobs::downloads(), 1);
}

WARDEYE_SHELL_TEST_MAIN(tst_AccountJobs)
#include "tst_accountjobs.moc"
