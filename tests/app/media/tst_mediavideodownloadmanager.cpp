// The recording download queue against the library on simcloud: two at a
// time in id order, late notices of stopped jobs, and the files it leaves.
#include "../model/ModelSession.h"
#include "DeviceManager.h"
#include "JobNotice.h"
#include "JobTestSupport.h"
#include "MediaVideoDownloadManager.h"
#include "RecordPlayVideoManager.h"
#include "RecordVideoManager.h"
#include "SdkManager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

constexpr const char* kCard = "ZJ_DownRecordStreamByTime";

const char* functionOf(win::PlayStreamType type)
{
    return type == win::PlayStreamCloud ? "ZJ_DownCloudStreamByTime" : kCard;
}

QString rangeText(const QDateTime& from, const QDateTime& to)
{
    return from.toString("yyyy-MM-dd HH:mm:ss") + "~" + to.toString("yyyy-MM-dd HH:mm:ss");
}

// What refuses the first job's start.
enum class Refusal { Cloud, MissingFolder, CameraOffline };

} // namespace

Q_DECLARE_METATYPE(Refusal)

using jobtest::idsOf;

class TestMediaVideoDownloadManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void twoRunAndTheNextStartsWhenOneFinishes();
    void aRefusedStartFailsWithoutHoldingUpLaterJobs_data();
    void aRefusedStartFailsWithoutHoldingUpLaterJobs();
    void aFolderRemovedMidwayFailsTheJobAndTheQueueGoesOn();
    void aStoppedJobsLateFinishLeavesTheJobThatReusedItsId();
    void progressIsCoalescedWhileTheGuiThreadIsBusy();
    void downloadedFilesPlayForTheRangeAsked_data();
    void downloadedFilesPlayForTheRangeAsked();
    void aSecondDownloadOfTheSameStartKeepsTheFirst();
    void destroyedWhileDownloading();
    void aRangeFilesOneJobPerPieceOfTheMergedDay();
    void aRangeAcrossHandOversLeavesNoSecondOut();
    void aDownloadThatHearsNothingFailsAndCanBeStartedAgain();
    void aDownloadAcrossAnOutage_data();
    void aDownloadAcrossAnOutage();

private:
    // The bounds of `count` consecutive pieces of `seconds` of yesterday's
    // recording.
    QList<QDateTime> pieces(int count, int seconds, bool cloud = false) const;

    std::unique_ptr<ModelSession> m_session;
    QString m_camera;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestMediaVideoDownloadManager::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    QVERIFY(ModelSession::loginDemo());
    m_camera = jobtest::recordingCamera(120);
    QVERIFY(!m_camera.isEmpty());
}

void TestMediaVideoDownloadManager::cleanupTestCase()
{
    m_session.reset();
}

void TestMediaVideoDownloadManager::init()
{
    simcloud_reset();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

QList<QDateTime> TestMediaVideoDownloadManager::pieces(int count, int seconds, bool cloud) const
{
    const QDateTime start = jobtest::recordedStart(m_camera, cloud, count * seconds);
    QList<QDateTime> starts;
    for (int i = 0; i <= count && start.isValid(); ++i)
        starts.append(start.addSecs(i * seconds));
    return starts;
}

void TestMediaVideoDownloadManager::twoRunAndTheNextStartsWhenOneFinishes()
{
    const QList<QDateTime> at = pieces(3, 20);
    QCOMPARE(at.size(), 4);
    // The second job stays running while the first ends.
    simcloud_delay_next(kCard, 0);
    simcloud_delay_next(kCard, 8000);

    MediaVideoDownloadManager manager;
    QSignalSpy added(&manager, &MediaVideoDownloadManager::sendAddDownloadTask);
    QSignalSpy started(&manager, &MediaVideoDownloadManager::sendStartTask);
    QSignalSpy progress(&manager, &MediaVideoDownloadManager::sendDownloadProgressChange);
    QSignalSpy finished(&manager, &MediaVideoDownloadManager::sendDownloadFinished);
    QSignalSpy removed(&manager, &MediaVideoDownloadManager::sendRemoveTask);
    for (int i = 0; i < 3; ++i)
        manager.addDownloadItem(m_camera, at[i], at[i + 1], win::PlayStreamTfCard, m_folder->path());

    QCOMPARE(idsOf(added), (QList<int> {100, 101, 102}));
    QCOMPARE(idsOf(started), (QList<int> {100, 101}));
    QVERIFY(!manager.getDownInfo(102)->isDownloading());
    QCOMPARE(simcloud_requests(kCard).size(), size_t(2));
    QCOMPARE(manager.getDownInfo(100)->getDownInfo(), rangeText(at[0], at[1]));

    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.at(0).at(0).toInt(), 100);
    QCOMPARE(finished.at(0).at(1).toString(), rangeText(at[0], at[1]));
    // The place of 100 went to 102 at once, while 101 still runs.
    QCOMPARE(idsOf(started), (QList<int> {100, 101, 102}));
    QCOMPARE(idsOf(removed), (QList<int> {100}));
    QVERIFY(manager.getDownInfo(101)->isDownloading());
    QVERIFY(!manager.getDownInfo(101)->isDownloadFinished());

    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, 30000);
    QList<int> later = idsOf(finished).mid(1);
    std::sort(later.begin(), later.end());
    QCOMPARE(later, (QList<int> {101, 102}));
    QVERIFY(!progress.isEmpty());
    QVERIFY(manager.getDownInfoList().isEmpty());
    QCOMPARE(manager.getDownInfoId(), 100);
    QCOMPARE(QDir(m_folder->path()).entryList({"*.mp4"}, QDir::Files).size(), 3);
}

void TestMediaVideoDownloadManager::aRefusedStartFailsWithoutHoldingUpLaterJobs_data()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("reason");
    QTest::newRow("refused by the cloud") << Refusal::Cloud << "The device did not start the download";
    QTest::newRow("folder missing") << Refusal::MissingFolder << "The folder %1 does not exist";
    QTest::newRow("camera offline") << Refusal::CameraOffline << "The device is offline";
}

// The first job's start is refused: it fails at once with the reason, and
// stays listed, never tried again, until it is removed; the two after it
// take the places.
void TestMediaVideoDownloadManager::aRefusedStartFailsWithoutHoldingUpLaterJobs()
{
    QFETCH(Refusal, refusal);
    QFETCH(QString, reason);
    const QList<QDateTime> at = pieces(3, 10);
    QCOMPARE(at.size(), 4);
    QString firstFolder = m_folder->path();
    if (refusal == Refusal::Cloud)
        simcloud_fail_next(kCard, -1);
    if (refusal == Refusal::MissingFolder) {
        firstFolder += "/gone";
        reason = reason.arg(QDir::toNativeSeparators(firstFolder));
    }
    if (refusal == Refusal::CameraOffline) {
        QVERIFY(simcloud_set_device_offline(m_camera.toStdString()));
        QTRY_VERIFY_WITH_TIMEOUT(!DeviceManager::getInstance()->getDeviceInfo(m_camera)->isOnline(), 10000);
    }

    MediaVideoDownloadManager manager;
    QSignalSpy started(&manager, &MediaVideoDownloadManager::sendStartTask);
    QSignalSpy failed(&manager, &MediaVideoDownloadManager::sendDownloadFailed);
    QSignalSpy finished(&manager, &MediaVideoDownloadManager::sendDownloadFinished);
    manager.addDownloadItem(m_camera, at[0], at[1], win::PlayStreamTfCard, firstFolder);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toInt(), 100);
    QCOMPARE(failed.at(0).at(1).toString(), rangeText(at[0], at[1]));
    QCOMPARE(failed.at(0).at(2).toString(), reason);
    MediaDownloadInfo* refused = manager.getDownInfo(100);
    QVERIFY(refused->isFailed());
    QCOMPARE(refused->getFailReason(), reason);
    QVERIFY(!refused->isDownloading());
    if (refusal == Refusal::CameraOffline) {
        QVERIFY(simcloud_set_device_online(m_camera.toStdString()));
        QTRY_VERIFY_WITH_TIMEOUT(DeviceManager::getInstance()->getDeviceInfo(m_camera)->isOnline(), 10000);
    }
    const size_t asked = simcloud_requests(kCard).size();

    manager.addDownloadItem(m_camera, at[1], at[2], win::PlayStreamTfCard, m_folder->path());
    manager.addDownloadItem(m_camera, at[2], at[3], win::PlayStreamTfCard, m_folder->path());
    QCOMPARE(idsOf(started), (QList<int> {101, 102}));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 30000);
    QList<int> done = idsOf(finished);
    std::sort(done.begin(), done.end());
    QCOMPARE(done, (QList<int> {101, 102}));
    // The failed job was never asked for again, and is all that is left.
    QCOMPARE(simcloud_requests(kCard).size(), asked + 2);
    QCOMPARE(idsOf(failed), (QList<int> {100}));
    QCOMPARE(manager.getDownInfoList(), (QList<MediaDownloadInfo*> {refused}));
    manager.startTask();
    QCOMPARE(simcloud_requests(kCard).size(), asked + 2);
    QVERIFY(manager.stopDownload(100));
    QVERIFY(manager.getDownInfoList().isEmpty());
}

// The folder goes while the first job writes into it: the job fails with
// the folder's reason, never finished, and stays listed; the waiting job
// takes its place.
void TestMediaVideoDownloadManager::aFolderRemovedMidwayFailsTheJobAndTheQueueGoesOn()
{
    const QList<QDateTime> at = pieces(3, 40);
    QCOMPARE(at.size(), 4);
    const QString doomed = m_folder->path() + "/doomed";
    QVERIFY(QDir().mkpath(doomed));
    // Two minutes of recording in about four seconds.
    simcloud_media_set_download_pace(30);
    const std::shared_ptr<void> unpace(nullptr, [](void*) { simcloud_media_set_download_pace(0); });

    MediaVideoDownloadManager manager;
    QSignalSpy progress(&manager, &MediaVideoDownloadManager::sendDownloadProgressChange);
    QSignalSpy failed(&manager, &MediaVideoDownloadManager::sendDownloadFailed);
    QSignalSpy finished(&manager, &MediaVideoDownloadManager::sendDownloadFinished);
    QSignalSpy started(&manager, &MediaVideoDownloadManager::sendStartTask);
    // The two later jobs take one range, each into a folder of its own.
    QVERIFY(QDir().mkpath(m_folder->path() + "/later"));
    manager.addDownloadItem(m_camera, at[0], at[2], win::PlayStreamTfCard, doomed);
    manager.addDownloadItem(m_camera, at[2], at[3], win::PlayStreamTfCard, m_folder->path());
    manager.addDownloadItem(m_camera, at[2], at[3], win::PlayStreamTfCard, m_folder->path() + "/later");
    QTRY_VERIFY_WITH_TIMEOUT(idsOf(progress).contains(100), 10000);
    QVERIFY(QDir(doomed).removeRecursively());

    QVERIFY(failed.wait(20000));
    QCOMPARE(failed.at(0).at(0).toInt(), 100);
    QCOMPARE(failed.at(0).at(1).toString(), rangeText(at[0], at[2]));
    QCOMPARE(failed.at(0).at(2).toString(),
             QStringLiteral("The folder %1 does not exist").arg(QDir::toNativeSeparators(doomed)));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
    QCOMPARE(idsOf(finished), (QList<int> {101, 102}));
    QCOMPARE(idsOf(failed), (QList<int> {100}));
    QCOMPARE(idsOf(started), (QList<int> {100, 101, 102}));
    MediaDownloadInfo* job = manager.getDownInfo(100);
    QCOMPARE(manager.getDownInfoList(), (QList<MediaDownloadInfo*> {job}));
    QVERIFY(job->isFailed());
    QVERIFY(!job->isDownloading());
    QCOMPARE(simcloud_media_running_jobs(), 0);
    QVERIFY(!QFileInfo::exists(doomed));
}

// The finish of job 100 is on its way to the GUI thread when the user stops
// it; a new job then gets the id 100 again. The late notice must neither
// remove the new job nor report anything.
void TestMediaVideoDownloadManager::aStoppedJobsLateFinishLeavesTheJobThatReusedItsId()
{
    const QList<QDateTime> at = pieces(2, 10);
    QCOMPARE(at.size(), 3);
    MediaVideoDownloadManager manager;
    QSignalSpy finished(&manager, &MediaVideoDownloadManager::sendDownloadFinished);
    QSignalSpy removed(&manager, &MediaVideoDownloadManager::sendRemoveTask);
    QSignalSpy files(&manager, &MediaVideoDownloadManager::sendDownloadFileFinished);

    QCOMPARE(manager.addDownloadItem(m_camera, at[0], at[1], win::PlayStreamTfCard, m_folder->path()), 100);
    MediaDownloadInfo* old = manager.getDownInfo(100);
    QVERIFY(jobtest::waitBlocking([old] { return old->isDownloadFinished(); }));

    // The new job's download answers only later.
    simcloud_delay_next(kCard, 1500);
    QVERIFY(manager.stopDownload(100));
    QCOMPARE(manager.addDownloadItem(m_camera, at[1], at[2], win::PlayStreamTfCard, m_folder->path()), 100);
    MediaDownloadInfo* reused = manager.getDownInfo(100);
    QVERIFY(reused->isDownloading());

    QVERIFY(jobtest::drainGui());
    QVERIFY(finished.isEmpty());
    QVERIFY(files.isEmpty());
    QCOMPARE(idsOf(removed), (QList<int> {100}));
    QCOMPARE(manager.getDownInfo(100), reused);

    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 100);
    QCOMPARE(finished.at(0).at(1).toString(), rangeText(at[1], at[2]));
}

void TestMediaVideoDownloadManager::progressIsCoalescedWhileTheGuiThreadIsBusy()
{
    // Two minutes give a dozen progress notices of the library.
    const QList<QDateTime> at = pieces(1, 120);
    QCOMPARE(at.size(), 2);
    MediaVideoDownloadManager manager;
    QSignalSpy progress(&manager, &MediaVideoDownloadManager::sendDownloadProgressChange);
    QSignalSpy finished(&manager, &MediaVideoDownloadManager::sendDownloadFinished);
    manager.addDownloadItem(m_camera, at[0], at[1], win::PlayStreamTfCard, m_folder->path());
    MediaDownloadInfo* job = manager.getDownInfo(100);
    QVERIFY(jobtest::waitBlocking([job] { return job->isDownloadFinished(); }));
    QVERIFY(jobtest::drainGui());
    QCOMPARE(progress.size(), 1);
    QCOMPARE(finished.size(), 1);
}

void TestMediaVideoDownloadManager::downloadedFilesPlayForTheRangeAsked_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("seconds");
    QTest::newRow("cloud") << int(win::PlayStreamCloud) << 20;
    QTest::newRow("storage card") << int(win::PlayStreamTfCard) << 45;
}

void TestMediaVideoDownloadManager::downloadedFilesPlayForTheRangeAsked()
{
    QFETCH(int, type);
    QFETCH(int, seconds);
    if (!jobtest::haveFfprobe())
        QSKIP("ffprobe is not installed");
    const auto playType = static_cast<win::PlayStreamType>(type);
    const QList<QDateTime> at = pieces(1, seconds, playType == win::PlayStreamCloud);
    QCOMPARE(at.size(), 2);

    MediaVideoDownloadManager manager;
    QSignalSpy files(&manager, &MediaVideoDownloadManager::sendDownloadFileFinished);
    QSignalSpy finished(&manager, &MediaVideoDownloadManager::sendDownloadFinished);
    manager.addDownloadItem(m_camera, at[0], at[1], playType, m_folder->path());
    QCOMPARE(simcloud_requests(functionOf(playType)).size(), size_t(1));
    QVERIFY(finished.wait(20000));

    QCOMPARE(files.size(), 1);
    const QString path = files.at(0).at(0).toString();
    QVERIFY2(path.startsWith(m_folder->path() + "/") && path.endsWith(".mp4"), qPrintable(path));
    const qint64 duration = jobtest::probedDurationMs(path);
    QVERIFY2(qAbs(duration - seconds * 1000) <= 1000, qPrintable(QString::number(duration)));
}

// Two downloads of one start into one folder: the second never replaces the
// first, and each file notice names the file really written, beside its own
// card file.
void TestMediaVideoDownloadManager::aSecondDownloadOfTheSameStartKeepsTheFirst()
{
    if (!jobtest::haveFfprobe())
        QSKIP("ffprobe is not installed");
    const QList<QDateTime> at = pieces(2, 10);
    QCOMPARE(at.size(), 3);

    MediaVideoDownloadManager manager;
    QSignalSpy files(&manager, &MediaVideoDownloadManager::sendDownloadFileFinished);
    QSignalSpy finished(&manager, &MediaVideoDownloadManager::sendDownloadFinished);
    manager.addDownloadItem(m_camera, at[0], at[2], win::PlayStreamTfCard, m_folder->path());
    QVERIFY(finished.wait(20000));
    manager.addDownloadItem(m_camera, at[0], at[1], win::PlayStreamTfCard, m_folder->path());
    QVERIFY(finished.wait(20000));

    QCOMPARE(files.size(), 2);
    const QString first = files.at(0).at(0).toString();
    const QString second = files.at(1).at(0).toString();
    QVERIFY2(first.endsWith(".mp4") && second == first.chopped(4) + "_1.mp4", qPrintable(first + " " + second));
    QVERIFY(qAbs(jobtest::probedDurationMs(first) - 20000) <= 1000);
    QVERIFY(qAbs(jobtest::probedDurationMs(second) - 10000) <= 1000);
    const QString stem = QFileInfo(first).completeBaseName();
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files, QDir::Name),
             (QStringList {stem + ".data", stem + ".mp4", stem + "_1.data", stem + "_1.mp4"}));
}

void TestMediaVideoDownloadManager::destroyedWhileDownloading()
{
    const QList<QDateTime> at = pieces(3, 40);
    QCOMPARE(at.size(), 4);
    auto* manager = new MediaVideoDownloadManager;
    QSignalSpy progress(manager, &MediaVideoDownloadManager::sendDownloadProgressChange);
    for (int i = 0; i < 3; ++i)
        manager->addDownloadItem(m_camera, at[i], at[i + 1], win::PlayStreamTfCard, m_folder->path());
    QVERIFY(progress.wait(20000));
    // More notices are on their way when the manager goes.
    MediaDownloadInfo* first = manager->getDownInfo(100);
    QVERIFY(jobtest::waitBlocking([first] { return first->getDownLoadProgress() >= 20000; }));
    delete manager;
    QCOMPARE(simcloud_media_running_jobs(), 0);
    QVERIFY(jobtest::drainGui());
}

// The range form files the timeline's download pieces of the day, in order,
// each with its own source; the event form the pieces of the event's span.
void TestMediaVideoDownloadManager::aRangeFilesOneJobPerPieceOfTheMergedDay()
{
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    const QDate yesterday = jobtest::recordedDay(m_camera);
    QVERIFY(yesterday.isValid());
    // The timeline asks only for the sources the model knows the camera has.
    QTRY_VERIFY_WITH_TIMEOUT(DeviceManager::getInstance()->hasTfCard(m_camera), 10000);
    store->getRecordList(m_camera, yesterday);
    QTRY_VERIFY_WITH_TIMEOUT(!RecordVideoManager::getLocalInstance()->isRecordListPending(m_camera, yesterday)
                                 && !RecordVideoManager::getCloudInstance()->isRecordListPending(m_camera, yesterday),
                             10000);
    const QList<RecordVideoInfo> day = store->getRecordList(m_camera, yesterday);
    QVERIFY(day.size() >= 3);
    const QDateTime from = day.at(0).start.addSecs(1);
    const QDateTime to = day.at(2).end;
    const QList<RecordVideoInfo> pieces = store->getRecordList(m_camera, from, to);
    QVERIFY(!pieces.isEmpty());

    MediaVideoDownloadManager manager;
    QSignalSpy added(&manager, &MediaVideoDownloadManager::sendAddDownloadTask);
    QCOMPARE(manager.addDownloadGeneral(m_camera, from, to, m_folder->path()), pieces.size());
    QCOMPARE(added.count(), pieces.size());
    for (int i = 0; i < pieces.size(); ++i) {
        MediaDownloadInfo* job = manager.getDownInfo(added.at(i).at(0).toInt());
        QVERIFY(job);
        QCOMPARE(job->getStartTime(), pieces.at(i).start);
        // A piece that ends before the range is taken to the end of its last
        // second.
        QCOMPARE(job->getEndTime(), i + 1 < pieces.size() ? pieces.at(i).end.addSecs(1) : pieces.at(i).end);
        QCOMPARE(int(job->getPlayType()), pieces.at(i).playType);
    }

    AlarmEventInfo event;
    event.deviceId = m_camera;
    event.start = day.at(1).start;
    event.end = day.at(1).end;
    added.clear();
    QCOMPARE(manager.addDownloadEvent(QList<AlarmEventInfo> {event, event}, m_folder->path()), 2);
    QCOMPARE(added.count(), 2);
}

// A range over storage-card recordings inside a cloud recording: the card
// hands over to the cloud and back twice, and the files, one per piece,
// follow each other with no second left out or taken twice.
void TestMediaVideoDownloadManager::aRangeAcrossHandOversLeavesNoSecondOut()
{
    if (!jobtest::haveFfprobe())
        QSKIP("ffprobe is not installed");
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    SimcloudDay script;
    script.card = {{scripted::at(day, "06:10:00"), scripted::at(day, "06:10:30")},
                   {scripted::at(day, "06:10:40"), scripted::at(day, "06:10:50")}};
    script.cloud = {{scripted::at(day, "06:10:00"), scripted::at(day, "06:11:00")}};
    QVERIFY(simcloud_media_script_day(m_camera.toStdString(), day, script));
    const QDate date = QDate::fromString(QString::fromStdString(day), QStringLiteral("yyyy-MM-dd"));

    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    store->clearData();
    QTRY_VERIFY_WITH_TIMEOUT(DeviceManager::getInstance()->hasTfCard(m_camera), 10000);
    store->getRecordList(m_camera, date);
    QTRY_VERIFY_WITH_TIMEOUT(store->getRecordList(m_camera, date).size() == 4, 10000);

    MediaVideoDownloadManager manager;
    QSignalSpy files(&manager, &MediaVideoDownloadManager::sendDownloadFileFinished);
    QSignalSpy finished(&manager, &MediaVideoDownloadManager::sendDownloadFinished);
    const QDateTime from(date, QTime(6, 0));
    QCOMPARE(manager.addDownloadGeneral(m_camera, from, from.addSecs(3600), m_folder->path()), 4);
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() == 4, 60000);
    QCOMPARE(files.size(), 4);

    // Each file is named after its first second; it must end where the next
    // one starts, and the last at the cloud recording's end.
    QList<QPair<qint64, qint64>> spans; // first ms, ms past the last picture
    for (const QList<QVariant>& file : files) {
        const QString path = file.at(0).toString();
        const QString stamp = QFileInfo(path).completeBaseName().section('_', -1);
        const QDateTime first = QDateTime::fromString(stamp, QStringLiteral("yyyyMMddHHmmss"));
        QVERIFY2(first.isValid(), qPrintable(path));
        spans.append({first.toMSecsSinceEpoch(), first.toMSecsSinceEpoch() + jobtest::probedDurationMs(path)});
    }
    std::sort(spans.begin(), spans.end());
    const QList<int> firsts {0, 30, 40, 50};
    for (int i = 0; i < spans.size(); ++i) {
        QCOMPARE(spans.at(i).first, QDateTime(date, QTime(6, 10, firsts.at(i))).toMSecsSinceEpoch());
        const qint64 next = i + 1 < spans.size() ? spans.at(i + 1).first
                                                 : QDateTime(date, QTime(6, 11)).toMSecsSinceEpoch();
        QVERIFY2(
            qAbs(spans.at(i).second - next) < 500,
            qPrintable(QStringLiteral("file %1 ends %2 ms from the next start").arg(i).arg(spans.at(i).second - next)));
    }
}

// The client goes off the network as a download starts, and the library
// hears nothing more of it. Once the silence limit has passed the job fails
// with the reason and stays listed, the library's download goes with its
// temporary files, and back on the network the same range downloads again.
void TestMediaVideoDownloadManager::aDownloadThatHearsNothingFailsAndCanBeStartedAgain()
{
    const QList<QDateTime> at = pieces(1, 60);
    QCOMPARE(at.size(), 2);
    JobSilence::setLimitMs(1500);
    // A minute of recording in six seconds: still writing when the limit
    // runs out.
    simcloud_media_set_download_pace(10);
    const std::shared_ptr<void> restore(nullptr, [](void*) {
        JobSilence::setLimitMs(0);
        simcloud_media_set_download_pace(0);
        SdkManager::getInstance()->setNetState(true);
    });

    MediaVideoDownloadManager manager;
    QSignalSpy failed(&manager, &MediaVideoDownloadManager::sendDownloadFailed);
    QSignalSpy finished(&manager, &MediaVideoDownloadManager::sendDownloadFinished);
    QElapsedTimer since;
    since.start();
    QCOMPARE(manager.addDownloadItem(m_camera, at[0], at[1], win::PlayStreamTfCard, m_folder->path()), 100);
    SdkManager::getInstance()->setNetState(false);
    QVERIFY(manager.getDownInfo(100)->isDownloading());

    QVERIFY(failed.wait(20000));
    QVERIFY(since.elapsed() >= 1400);
    QCOMPARE(failed.at(0).at(0).toInt(), 100);
    QCOMPARE(failed.at(0).at(1).toString(), rangeText(at[0], at[1]));
    QCOMPARE(failed.at(0).at(2).toString(),
             QStringLiteral("Nothing was heard of the download for 2 minutes; the network may be down"));
    MediaDownloadInfo* job = manager.getDownInfo(100);
    QVERIFY(job->isFailed());
    QVERIFY(!job->isDownloading());
    QCOMPARE(manager.activeCount(), 0);
    QCOMPARE(simcloud_media_running_jobs(), 0);
    // Nothing half written is left.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    SdkManager::getInstance()->setNetState(true);
    JobSilence::setLimitMs(0);
    simcloud_media_set_download_pace(0);
    QCOMPARE(manager.addDownloadItem(m_camera, at[0], at[1], win::PlayStreamTfCard, m_folder->path()), 101);
    QVERIFY(finished.wait(30000));
    QCOMPARE(idsOf(finished), (QList<int> {101}));
    QCOMPARE(QDir(m_folder->path()).entryList({"*.mp4"}, QDir::Files).size(), 1);
    QCOMPARE(idsOf(failed), (QList<int> {100}));
    QCOMPARE(manager.getDownInfoList(), (QList<MediaDownloadInfo*> {job}));
}

void TestMediaVideoDownloadManager::aDownloadAcrossAnOutage_data()
{
    QTest::addColumn<bool>("cloud");
    QTest::addColumn<bool>("outlasts");
    // The silence limit stands for 2 minutes; an outage of half of it (one
    // minute), or of one and a half (three minutes).
    QTest::newRow("cloud, short outage") << true << false;
    QTest::newRow("cloud, outage past the limit") << true << true;
    QTest::newRow("storage card, outage past the limit") << false << true;
}

// A download receives nothing while the client is off the network. An outage
// shorter than the silence limit only delays it: it finishes once the client
// is back, into one whole file. One that outlasts the limit fails the job
// with the network's reason and leaves no file of it, and the same range
// downloads again at once after the outage into no extra copy. A notice of
// the failed job that comes late is ignored, except that the file it names
// goes.
void TestMediaVideoDownloadManager::aDownloadAcrossAnOutage()
{
    QFETCH(bool, cloud);
    QFETCH(bool, outlasts);
    const QList<QDateTime> at = pieces(1, 20, cloud);
    QCOMPARE(at.size(), 2);
    const int limitMs = 4000;
    JobSilence::setLimitMs(limitMs);
    // 20 s of recording in two seconds: done well within the outage, were it
    // written meanwhile.
    simcloud_media_set_download_pace(10);
    const std::shared_ptr<void> restore(nullptr, [](void*) {
        JobSilence::setLimitMs(0);
        simcloud_media_set_download_pace(0);
        SdkManager::getInstance()->setNetState(true);
    });
    const win::PlayStreamType type = cloud ? win::PlayStreamCloud : win::PlayStreamTfCard;
    const QDir folder(m_folder->path());
    const QStringList mp4 {QStringLiteral("*.mp4")};

    MediaVideoDownloadManager manager;
    QSignalSpy failed(&manager, &MediaVideoDownloadManager::sendDownloadFailed);
    QSignalSpy finished(&manager, &MediaVideoDownloadManager::sendDownloadFinished);
    QSignalSpy told(&manager, &MediaVideoDownloadManager::sendDownloadFileFinished);
    QCOMPARE(manager.addDownloadItem(m_camera, at[0], at[1], type, m_folder->path()), 100);
    SdkManager::getInstance()->setNetState(false);

    if (!outlasts) {
        QTest::qWait(limitMs / 2);
        QVERIFY(folder.entryList(mp4, QDir::Files).isEmpty());
        SdkManager::getInstance()->setNetState(true);
        QVERIFY(finished.wait(20000));
        QCOMPARE(idsOf(finished), (QList<int> {100}));
        QVERIFY(failed.isEmpty());
        const QStringList files = folder.entryList(mp4, QDir::Files);
        QCOMPARE(files.size(), 1);
        if (jobtest::haveFfprobe()) {
            const qint64 duration = jobtest::probedDurationMs(folder.filePath(files.first()));
            QVERIFY2(qAbs(duration - 20000) <= 1000, qPrintable(QString::number(duration)));
        }
        return;
    }

    QVERIFY(failed.wait(20000));
    QCOMPARE(failed.at(0).at(0).toInt(), 100);
    QCOMPARE(failed.at(0).at(2).toString(),
             QStringLiteral("Nothing was heard of the download for 2 minutes; the network may be down"));
    // Half the limit more of the outage: still nothing of it.
    QTest::qWait(limitMs / 2);
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(finished.isEmpty());

    // Back: the same range again, at once, into the name it would have had.
    SdkManager::getInstance()->setNetState(true);
    simcloud_media_set_download_pace(0);
    QCOMPARE(manager.addDownloadItem(m_camera, at[0], at[1], type, m_folder->path()), 101);
    QVERIFY(finished.wait(20000));
    QCOMPARE(idsOf(finished), (QList<int> {101}));
    QCOMPARE(told.size(), 1);
    const QString kept = told.at(0).at(0).toString();
    QCOMPARE(folder.entryList(mp4, QDir::Files), QStringList {QFileInfo(kept).fileName()});
    QVERIFY(!kept.contains(QStringLiteral("_1.")));

    // The failed job's file and end told late, as after an outage: its file
    // goes (and only it), and the job stays failed.
    const QString late = folder.filePath(QStringLiteral("late.mp4"));
    QFile file(late);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    MediaDownloadInfo* job = manager.getDownInfo(100);
    job->onDownloadFileFinish(late.toStdString());
    job->onDownloadFinish();
    QVERIFY(jobtest::drainGui());
    QVERIFY(!QFileInfo::exists(late));
    QVERIFY(QFileInfo::exists(kept));
    QCOMPARE(told.size(), 1);
    QCOMPARE(idsOf(finished), (QList<int> {101}));
    QCOMPARE(manager.getDownInfo(100), job);
    QVERIFY(job->isFailed());
}

QTEST_MAIN(TestMediaVideoDownloadManager)
#include "tst_mediavideodownloadmanager.moc"
