#include "ShellTest.h"

#include "../media/JobTestSupport.h"
#include "AccountJobs.h"
#include "LoginWindow.h"
#include "MainObject.h"
#include "MainWindow.h"
#include "MediaVideoDownloadManager.h"
#include "MsgTipDialog.h"
#include "TransCodeManager.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr const char* kCardDownload = "ZJ_DownRecordStreamByTime";

// Answers the next question with Cancel and keeps its text.
class QuestionReader : public QObject
{
public:
    QuestionReader()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<MsgTipDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (label->wordWrap())
                    m_text = label->text();
            dialog->reject();
        });
        m_timer.start();
    }
    QString text() const { return m_text; }

private:
    QString m_text;
    QTimer m_timer;
};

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

private:
    // Files the download of `seconds` seconds of card recording from
    // `offset` seconds into the recorded window.
    int download(int offset, int seconds);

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

void tst_AccountJobs::signOutStopsTheJobsAndTheNextAccountHearsOfNone()
{
    MediaVideoDownloadManager* downloads = MediaVideoDownloadManager::getInstance();
    TransCodeManager* conversions = TransCodeManager::getInstance();
    const QString card = m_folder->path() + QStringLiteral("/card.data");
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QVERIFY(simcloud_media_write_card_file(m_camera.toStdString(), 0, m_window.toString(format).toStdString(),
                                           m_window.addSecs(120).toString(format).toStdString(), card.toStdString()));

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
    conversions->addTaskItem(card, m_folder->path());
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
    QPointer<MainWindow> main = object.mainWindow();
    QVERIFY(main);
    QTRY_VERIFY(main->isBuilt());
    download(0, 60);
    QVERIFY(jobtest::waitBlocking([this] { return hasHidden(m_folder->path(), ".download-"); }));
    {
        QuestionReader reader;
        main->onCloseBtnClicked();
        QCOMPARE(reader.text(), QStringLiteral("Downloads running or waiting: 1\nThey will be stopped.\n"
                                               "Are you sure to exit the program?"));
    }

    QTimer::singleShot(0, main, [main] { main->close(); });
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    limit.start(20000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(MediaVideoDownloadManager::getInstance()->getDownInfoList().isEmpty());
    QCOMPARE(simcloud_media_running_jobs(), 0);
    QCOMPARE(hiddenFiles(m_folder->path()), QStringList());
}

WARDEYE_SHELL_TEST_MAIN(tst_AccountJobs)
#include "tst_accountjobs.moc"
