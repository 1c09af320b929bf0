#include "../core/TestHome.h"

#include "ConfigManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <sys/stat.h>

// Runs the WardeyePro program itself (offscreen, on simcloud's demo world,
// in a home folder of the test's own) and watches it from outside.
class tst_Program : public QObject
{
    Q_OBJECT

private slots:
    void singleInstance_secondCopyEndsAndKilledCopyDoesNotLockOut();
    void start_makesTheProgramsOwnFilesPrivate();
    void start_removesTheDownloadLeftoversOfAKilledRun();

private:
    std::unique_ptr<QProcess> start(const QStringList& arguments);
    // Every folder and file below the program's own folders, as they are.
    QStringList ownEntries() const;
    // The process id written in the guard's lock file; 0 when none.
    qint64 guardOwner() const;

    TestHome m_home;
};

std::unique_ptr<QProcess> tst_Program::start(const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(QStringLiteral(WARDEYE_PROGRAM), arguments);
    return process;
}

qint64 tst_Program::guardOwner() const
{
    QFile lock(m_home.configPath() + QStringLiteral("/Talvek_WardeyePro.lock"));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    return lock.readLine().trimmed().toLongLong();
}

void tst_Program::singleInstance_secondCopyEndsAndKilledCopyDoesNotLockOut()
{
    ConfigManager* config = ConfigManager::getInstance();
    // The first copy asks for the test server, in upper case.
    std::unique_ptr<QProcess> first = start({QStringLiteral("-T")});
    QVERIFY(first->waitForStarted(10000));
    QTRY_COMPARE_WITH_TIMEOUT(guardOwner(), first->processId(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(config->isTestServer(), 30000);

    std::unique_ptr<QProcess> second = start({});
    QVERIFY(second->waitForFinished(30000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 1);
    // It ended before it looked at its options.
    QVERIFY(config->isTestServer());
    QCOMPARE(first->state(), QProcess::Running);

    first->kill();
    QVERIFY(first->waitForFinished(10000));

    // A doubled hyphen is no option: this copy runs on the production server.
    std::unique_ptr<QProcess> third = start({QStringLiteral("--t")});
    QVERIFY(third->waitForStarted(10000));
    QTRY_COMPARE_WITH_TIMEOUT(guardOwner(), third->processId(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!config->isTestServer(), 30000);
    // Deliberately a fixed time: the copy must still run after it.
    QTest::qWait(500);
    QCOMPARE(third->state(), QProcess::Running);
    third->kill();
    QVERIFY(third->waitForFinished(10000));
}

// A run killed in the middle of a download or a conversion leaves the
// library's temporary files (".download-<pid>-...", ".conversion-<pid>-...")
// in the download or transcoding folder. The next start removes them from the
// stored folders; a file of another name, and the files of a process that
// still runs, stay.
void tst_Program::start_removesTheDownloadLeftoversOfAKilledRun()
{
    QTemporaryDir downloads;
    QTemporaryDir conversions;
    QVERIFY(downloads.isValid() && conversions.isValid());
    ConfigManager::getInstance()->setRecordDownloadPath(downloads.path());
    ConfigManager::getInstance()->setTransCodingPath(conversions.path());
    QProcess killed;
    killed.start(QStringLiteral("true"), QStringList());
    QVERIFY(killed.waitForStarted(10000));
    const qint64 killedPid = killed.processId();
    QVERIFY(killed.waitForFinished(10000));
    const qint64 runningPid = QCoreApplication::applicationPid();
    auto named = [](const char* kind, qint64 pid, const char* rest) {
        return QStringLiteral(".%1-%2-%3").arg(QLatin1String(kind)).arg(pid).arg(QLatin1String(rest));
    };
    const QStringList leftovers {downloads.filePath(named("download", killedPid, "4-0.mp4.tmp.part")),
                                 downloads.filePath(named("download", killedPid, "4-0.data.tmp")),
                                 conversions.filePath(named("conversion", killedPid, "366-0.tmp.part"))};
    const QStringList kept {downloads.filePath(named("download", runningPid, "4-0.mp4.tmp.part")),
                            downloads.filePath(named("download", runningPid, "4-0.data.tmp")),
                            downloads.filePath("holiday.mp4"),
                            downloads.filePath("WDP0000001_0_20261214083000.mp4"),
                            conversions.filePath(named("conversion", runningPid, "366-0.tmp.part")),
                            conversions.filePath("clip.mp4")};
    for (const QString& path : leftovers + kept) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("left");
    }

    std::unique_ptr<QProcess> program = start({});
    QVERIFY(program->waitForStarted(10000));
    for (const QString& path : leftovers)
        QTRY_VERIFY2_WITH_TIMEOUT(!QFile::exists(path), qPrintable(path), 30000);
    for (const QString& path : kept)
        QVERIFY2(QFile::exists(path), qPrintable(path));
    program->kill();
    QVERIFY(program->waitForFinished(10000));
}

QStringList tst_Program::ownEntries() const
{
    QStringList entries;
    for (const QString& root : {m_home.configPath(), m_home.dataPath(), m_home.path() + "/Documents/WardeyePro"}) {
        if (!QFileInfo::exists(root))
            continue;
        entries << root;
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << it.next();
    }
    return entries;
}

// The program's own folders are 0700 and its files 0600 after a first
// start, whatever the umask; what an earlier run left readable by others is
// made private at the next start, and the user's own files keep their mode.
void tst_Program::start_makesTheProgramsOwnFilesPrivate()
{
    ::umask(022);
    m_home.clear();
    const QString settings = m_home.configPath() + QStringLiteral("/system/config.ini");
    const QString cache = m_home.path() + QStringLiteral("/Documents/WardeyePro/sdk");
    auto runUntil = [this](const std::function<bool()>& ready) {
        // "-T" stores the server choice: the settings file is written.
        std::unique_ptr<QProcess> program = start({QStringLiteral("-T")});
        QVERIFY(program->waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(guardOwner() == program->processId() && ready(), 30000);
        program->kill();
        QVERIFY(program->waitForFinished(10000));
    };
    // How many starts the log tells of; a start logs once its files are made
    // private.
    auto starts = [this] {
        int count = 0;
        for (const QString& entry : ownEntries().filter(QStringLiteral("/log_"))) {
            QFile log(entry);
            if (log.open(QIODevice::ReadOnly))
                count += log.readAll().count(QStringLiteral("程序启动").toUtf8());
        }
        return count;
    };
    runUntil([&] { return QFileInfo::exists(settings) && QFileInfo::exists(cache) && starts() == 1; });
    auto checkPrivate = [this] {
        for (const QString& entry : ownEntries()) {
            const QFileInfo info(entry);
            const int expected = info.isSymLink() ? TestHome::mode(entry) : info.isDir() ? 0700 : 0600;
            QVERIFY2(TestHome::mode(entry) == expected,
                     qPrintable(entry + QStringLiteral(" %1").arg(TestHome::mode(entry), 0, 8)));
        }
    };
    checkPrivate();
    const QStringList first = ownEntries();
    QVERIFY(first.contains(m_home.configPath() + QStringLiteral("/sdk")));
    QVERIFY(first.contains(cache));

    // An earlier run with the umask's modes, and its account's data.
    const QStringList left = {m_home.dataPath() + "/data/user-1/group.data",
                              m_home.configPath() + "/sdk/media-deleted-events.txt",
                              cache + "/simcloud-pictures/1-2.jpg"};
    for (const QString& file : left) {
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    for (const QString& entry : ownEntries())
        QVERIFY(QFile::setPermissions(entry, QFileInfo(entry).isDir() ? QFile::Permissions(0x7755)
                                                                      : QFile::Permissions(0x6644)));
    const QString download = m_home.path() + QStringLiteral("/Downloads/clip.mp4");
    QVERIFY(QDir().mkpath(QFileInfo(download).path()));
    QFile clip(download);
    QVERIFY(clip.open(QIODevice::WriteOnly));
    clip.close();
    QCOMPARE(TestHome::mode(download), 0644);

    runUntil([&] { return starts() == 2; });
    checkPrivate();
    for (const QString& file : left)
        QVERIFY2(TestHome::mode(file) == 0600, qPrintable(file));
    QCOMPARE(TestHome::mode(download), 0644);
}

QTEST_GUILESS_MAIN(tst_Program)
#include "tst_program.moc"
