// The MP4 conversion queue against the library on simcloud: three at a time
// in id order, failed jobs kept, and jobs deleted while they convert.
#include "../model/ModelSession.h"
#include "JobNotice.h"
#include "FileSizeLimit.h"
#include "JobTestSupport.h"
#include "SdkManager.h"
#include "TransCodeManager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

constexpr const char* kConvert = "ZJ_FormatTfcardMediaListToMp4";

} // namespace

Q_DECLARE_METATYPE(TransCodeInfo::Failure)

using jobtest::idsOf;

class TestTransCodeManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void threeConvertAndAFailureKeepsItsRowAndFreesAPlace();
    void aStoppedJobsLateFinishLeavesTheJobThatReusedItsId();
    void destroyedWhileConverting();
    void aConversionThatHearsNothingFailsAndItsFileGoes();
    void aConversionGoesOnThroughAnOutage();
    void aFailureTellsWhatFailed_data();
    void aFailureTellsWhatFailed();

private:
    // Writes `name` in the input folder: a storage-card file of `seconds`
    // of yesterday's recording starting `offset` seconds into the window.
    QString cardFile(const QString& name, int offset, int seconds) const;
    QString outFolder() const { return m_folder->path() + "/out"; }

    std::unique_ptr<ModelSession> m_session;
    QString m_camera;
    QDateTime m_window;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestTransCodeManager::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    QVERIFY(ModelSession::loginDemo());
    m_camera = jobtest::recordingCamera(120);
    QVERIFY(!m_camera.isEmpty());
    m_window = jobtest::recordedStart(m_camera, false, 120);
}

void TestTransCodeManager::cleanupTestCase()
{
    m_session.reset();
}

void TestTransCodeManager::init()
{
    simcloud_reset();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(QDir(m_folder->path()).mkdir("out"));
}

QString TestTransCodeManager::cardFile(const QString& name, int offset, int seconds) const
{
    const QString path = m_folder->path() + "/" + name;
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    if (!simcloud_media_write_card_file(
            m_camera.toStdString(), 0, m_window.addSecs(offset).toString(format).toStdString(),
            m_window.addSecs(offset + seconds).toString(format).toStdString(), path.toStdString()))
        return QString();
    return path;
}

void TestTransCodeManager::threeConvertAndAFailureKeepsItsRowAndFreesAPlace()
{
    QStringList files;
    for (int i = 0; i < 5; ++i)
        files << cardFile(QStringLiteral("card%1.data").arg(i), i * 10, 10);
    QVERIFY(!files.contains(QString()));
    // The second file is corrupt, and fails a second in, well after the
    // queue has taken all five files (the library's own state counts the
    // places, so a failure inside the queueing would free one at once); the
    // others take a while.
    QFile bad(files[1]);
    QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("not a storage-card file");
    bad.close();
    simcloud_delay_next(kConvert, 3000);
    simcloud_delay_next(kConvert, 1000);
    simcloud_delay_next(kConvert, 3000);

    TransCodeManager manager;
    QSignalSpy added(&manager, &TransCodeManager::sendAddTask);
    QSignalSpy failed(&manager, &TransCodeManager::sendTransFailed);
    QSignalSpy finished(&manager, &TransCodeManager::sendTaskFinished);
    QSignalSpy fileFinished(&manager, &TransCodeManager::sendTaskFileFinished);
    QSignalSpy progress(&manager, &TransCodeManager::sendTaskProgressChange);
    manager.addTransTask(files, outFolder());

    QCOMPARE(idsOf(added), (QList<int> {100, 101, 102, 103, 104}));
    QCOMPARE(simcloud_requests(kConvert).size(), size_t(3));
    for (int id : {100, 101, 102})
        QVERIFY(manager.getTransInfo(id)->isTransCoding());
    for (int id : {103, 104})
        QVERIFY(!manager.getTransInfo(id)->isTransCoding());

    QVERIFY(failed.wait(10000));
    QCOMPARE(failed.at(0).at(0).toInt(), 101);
    QCOMPARE(failed.at(0).at(1).toString(), QStringLiteral("card1.data"));
    // The failed job keeps its row and gives its place to 103.
    QCOMPARE(simcloud_requests(kConvert).size(), size_t(4));
    QVERIFY(manager.getTransInfo(101)->isTransFailed());
    QVERIFY(manager.getTransInfo(103)->isTransCoding());
    QVERIFY(!manager.getTransInfo(104)->isTransCoding());

    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 4, 30000);
    QList<int> ids = idsOf(finished);
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, (QList<int> {100, 102, 103, 104}));
    for (const QList<QVariant>& call : finished)
        QCOMPARE(call.at(1).toString(), QStringLiteral("card%1.data").arg(call.at(0).toInt() - 100));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(fileFinished.size(), 4);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(manager.getTransInfoList().size(), 1);
    QVERIFY(manager.getTransInfo(101)->isTransFailed());
    QCOMPARE(QDir(outFolder()).entryList({"*.mp4"}, QDir::Files),
             (QStringList {"card0.mp4", "card2.mp4", "card3.mp4", "card4.mp4"}));
    if (jobtest::haveFfprobe()) {
        const qint64 duration = jobtest::probedDurationMs(outFolder() + "/card3.mp4");
        QVERIFY2(qAbs(duration - 10000) <= 1000, qPrintable(QString::number(duration)));
    }

    QSignalSpy removed(&manager, &TransCodeManager::sendRemoveTask);
    manager.stopTask(101);
    QCOMPARE(idsOf(removed), (QList<int> {101}));
    QCOMPARE(manager.getTaskId(), 100);
    manager.stopTask(101);
    QCOMPARE(removed.size(), 1);
}

void TestTransCodeManager::aStoppedJobsLateFinishLeavesTheJobThatReusedItsId()
{
    const QString first = cardFile("first.data", 0, 10);
    const QString second = cardFile("second.data", 10, 10);
    QVERIFY(!first.isEmpty() && !second.isEmpty());

    TransCodeManager manager;
    QSignalSpy finished(&manager, &TransCodeManager::sendTaskFinished);
    QCOMPARE(manager.addTaskItem(first, outFolder()), 100);
    TransCodeInfo* old = manager.getTransInfo(100);
    QVERIFY(jobtest::waitBlocking([old] { return old->isTransFinished(); }));

    simcloud_delay_next(kConvert, 1500);
    manager.stopTask(100);
    QCOMPARE(manager.addTaskItem(second, outFolder()), 100);
    TransCodeInfo* reused = manager.getTransInfo(100);
    QVERIFY(jobtest::drainGui());
    QVERIFY(finished.isEmpty());
    QCOMPARE(manager.getTransInfo(100), reused);

    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("second.data"));
}

void TestTransCodeManager::destroyedWhileConverting()
{
    QStringList files;
    for (int i = 0; i < 4; ++i)
        files << cardFile(QStringLiteral("card%1.data").arg(i), i * 20, 20);
    QVERIFY(!files.contains(QString()));

    // Deleted mid-way, with notices on their way.
    auto* manager = new TransCodeManager;
    QSignalSpy progress(manager, &TransCodeManager::sendTaskProgressChange);
    manager->addTransTask(files, outFolder());
    QVERIFY(progress.wait(20000));
    delete manager;
    QCOMPARE(simcloud_media_running_jobs(), 0);

    // Deleted just as a conversion finished: its last notice may be running.
    manager = new TransCodeManager;
    manager->addTransTask(files.mid(0, 1), m_folder->path());
    TransCodeInfo* job = manager->getTransInfo(100);
    QVERIFY(jobtest::waitBlocking([job] { return job->isTransFinished(); }));
    delete manager;
    QVERIFY(jobtest::drainGui());
}

// A conversion that hears nothing of the library for the silence limit (its
// first step is held back a minute) fails: the library's conversion is
// stopped and its temporary file goes, the job keeps its failed row and is
// never started again, and a conversion beside it that does report finishes.
void TestTransCodeManager::aConversionThatHearsNothingFailsAndItsFileGoes()
{
    const QString stuck = cardFile(QStringLiteral("stuck.data"), 0, 10);
    const QString healthy = cardFile(QStringLiteral("healthy.data"), 10, 10);
    QVERIFY(!stuck.isEmpty() && !healthy.isEmpty());
    JobSilence::setLimitMs(1500);
    simcloud_media_set_conversion_pace(60000);
    const std::shared_ptr<void> restore(nullptr, [](void*) {
        JobSilence::setLimitMs(0);
        simcloud_media_set_conversion_pace(0);
    });

    TransCodeManager manager;
    QSignalSpy failed(&manager, &TransCodeManager::sendTransFailed);
    QSignalSpy finished(&manager, &TransCodeManager::sendTaskFinished);
    QElapsedTimer since;
    since.start();
    QCOMPARE(manager.addTaskItem(stuck, outFolder()), 100);
    const QStringList temporary {QStringLiteral(".conversion-*")};
    QTRY_COMPARE_WITH_TIMEOUT(QDir(outFolder()).entryList(temporary, QDir::Files | QDir::Hidden).size(), 1, 10000);
    simcloud_media_set_conversion_pace(0);
    QCOMPARE(manager.addTaskItem(healthy, outFolder()), 101);

    QVERIFY(failed.wait(20000));
    QVERIFY(since.elapsed() >= 1400);
    QCOMPARE(idsOf(failed), (QList<int> {100}));
    QCOMPARE(failed.at(0).at(1).toString(), QStringLiteral("stuck.data"));
    TransCodeInfo* job = manager.getTransInfo(100);
    QVERIFY(job->isTransFailed());
    QCOMPARE(job->getFailure(), TransCodeInfo::Failure::Silent);
    QVERIFY(!job->isTransCoding());
    QTRY_COMPARE_WITH_TIMEOUT(idsOf(finished), (QList<int> {101}), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(simcloud_media_running_jobs(), 0, 10000);
    QCOMPARE(QDir(outFolder()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("healthy.mp4")});
    manager.startTask();
    QCOMPARE(simcloud_requests(kConvert).size(), size_t(2));
    QCOMPARE(manager.activeCount(), 0);
}

// A conversion needs no network: one that goes on while the client is off
// it, for longer than the silence limit, is told of step by step and
// finishes.
void TestTransCodeManager::aConversionGoesOnThroughAnOutage()
{
    const QString input = cardFile(QStringLiteral("outage.data"), 0, 30);
    QVERIFY(!input.isEmpty());
    JobSilence::setLimitMs(1500);
    // Three steps of 60 frames and the end, 600 ms apart: 2.4 s in all.
    simcloud_media_set_conversion_pace(600);
    const std::shared_ptr<void> restore(nullptr, [](void*) {
        JobSilence::setLimitMs(0);
        simcloud_media_set_conversion_pace(0);
        SdkManager::getInstance()->setNetState(true);
    });

    TransCodeManager manager;
    QSignalSpy failed(&manager, &TransCodeManager::sendTransFailed);
    QSignalSpy finished(&manager, &TransCodeManager::sendTaskFinished);
    QSignalSpy progress(&manager, &TransCodeManager::sendTaskProgressChange);
    QCOMPARE(manager.addTaskItem(input, outFolder()), 100);
    SdkManager::getInstance()->setNetState(false);
    QVERIFY(finished.wait(20000));
    QCOMPARE(idsOf(finished), (QList<int> {100}));
    QVERIFY(failed.isEmpty());
    QVERIFY(progress.size() >= 2);
    QVERIFY(!simcloud_client_online());
    QCOMPARE(QDir(outFolder()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("outage.mp4")});
}

void TestTransCodeManager::aFailureTellsWhatFailed_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<TransCodeInfo::Failure>("failure");
    QTest::newRow("unreadable source") << "source" << TransCodeInfo::Failure::Source;
    QTest::newRow("source failing midway") << "midway" << TransCodeInfo::Failure::Source;
    QTest::newRow("full disk") << "full" << TransCodeInfo::Failure::Folder;
    QTest::newRow("folder removed") << "removed" << TransCodeInfo::Failure::Folder;
}

// A failed conversion tells whether its input could not be converted or its
// output folder took no more; it keeps its row and leaves no MP4.
void TestTransCodeManager::aFailureTellsWhatFailed()
{
    QFETCH(QString, cause);
    QFETCH(TransCodeInfo::Failure, failure);
    const QString input = cardFile(QStringLiteral("clip.data"), 0, 30);
    QVERIFY(!input.isEmpty());
    if (cause == "source") {
        QFile bad(input);
        QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write("not a storage-card file");
    } else if (cause == "midway") {
        simcloud_media_fail_next_conversion(30);
    } else if (cause == "removed") {
        simcloud_media_set_conversion_pace(300);
    }
    const std::shared_ptr<void> restore(nullptr, [](void*) { simcloud_media_set_conversion_pace(0); });
    // The MP4 outgrows what the disk still takes.
    std::unique_ptr<FileSizeLimit> full;
    if (cause == "full") {
        full = std::make_unique<FileSizeLimit>(16 * 1024);
        QVERIFY(full->active());
    }

    TransCodeManager manager;
    QSignalSpy failed(&manager, &TransCodeManager::sendTransFailed);
    QSignalSpy progress(&manager, &TransCodeManager::sendTaskProgressChange);
    QCOMPARE(manager.addTaskItem(input, outFolder()), 100);
    if (cause == "removed") {
        QVERIFY(progress.wait(10000));
        QVERIFY(QDir(outFolder()).removeRecursively());
    }
    QVERIFY(failed.wait(20000));
    TransCodeInfo* job = manager.getTransInfo(100);
    QVERIFY(job->isTransFailed());
    QCOMPARE(job->getFailure(), failure);
    full.reset();
    QCOMPARE(QDir(outFolder()).entryList({QStringLiteral("*.mp4")}, QDir::Files), QStringList());
}

QTEST_MAIN(TestTransCodeManager)
#include "tst_transcodemanager.moc"
