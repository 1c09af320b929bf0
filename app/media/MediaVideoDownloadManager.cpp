/*
 * Queues recording downloads by id and keeps at most m_maxRunning of them going, started in id
 * order. Requests for a range, an event or a freshly read timeline are split into pieces, and each
 * piece becomes a job through addDownloadItem. Library notices come back as the job... calls,
 * which look the job up by id and serial and then finish, fail or refresh it. A finished job
 * leaves the table, while a failed one stays listed without taking a slot. Whatever frees a slot
 * ends in startTask, except clear and removeTask.
 */
#include "MediaVideoDownloadManager.h"

#include "DeviceInfo.h"
#include "DeviceManager.h"
#include "DownloadFolder.h"
#include "RecordPlayVideoManager.h"
#include "RecordTimeFormats.h"
#include "RecordVideoManager.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

MediaVideoDownloadManager::MediaVideoDownloadManager(QObject* parent) : QObject(parent) {}

MediaVideoDownloadManager::~MediaVideoDownloadManager()
{
    // The table is emptied before the jobs are deleted, so it holds no dangling pointers while
    // their destructors run.
    const QMap<int, MediaDownloadInfo*> jobs = m_table;
    m_table.clear();
    qDeleteAll(jobs);
}

MediaVideoDownloadManager* MediaVideoDownloadManager::getInstance()
{
    static MediaVideoDownloadManager* const instance = new MediaVideoDownloadManager;
    return instance;
}

int MediaVideoDownloadManager::getDownInfoId() const
{
    return nextJobId(m_table);
}

// The returned id can already belong to a failed job, since startTask runs before the return and
// the library may refuse at once. failureFrom tells the caller about that.
int MediaVideoDownloadManager::addDownloadItem(const QString& deviceId, const QDateTime& start, const QDateTime& end,
                                               win::PlayStreamType type, const QString& outputPath)
{
    // The account's device table of this login tells when a device leaves.
    connect(DeviceManager::getInstance(), &DeviceManager::sendRemovedDevice, this,
            &MediaVideoDownloadManager::onDeviceLeft, Qt::UniqueConnection);
    const int id = getDownInfoId();
    auto* job = new MediaDownloadInfo(id, deviceId, type);
    job->m_manager = this;
    // Captures the id and serial rather than the job, so jobSilent checks that the same job is
    // still filed.
    connect(&job->m_silence, &QTimer::timeout, this, [this, id, serial = job->serial()] { jobSilent(id, serial); });
    job->downloadStreamByTime(start, end, outputPath);
    // Filed before the signal and startTask, because both work from the table.
    m_table.insert(id, job);
    qInfo().noquote() << QStringLiteral("添加下载任务") << id << deviceId << start.toString(kDayTime)
                      << end.toString(kDayTime);
    emit sendAddDownloadTask(id);
    startTask();
    return id;
}

namespace {

// Why the library refused to start `job`, for the user.
QString refusalOf(const MediaDownloadInfo* job)
{
    const QString folder = DownloadFolder::check(job->getOutputPath());
    if (!folder.isEmpty())
        return folder;
    DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(job->getDeviceId());
    // Only a storage card's recordings need the camera.
    if (job->getPlayType() != win::PlayStreamCloud && device && !device->isOnline())
        return MediaVideoDownloadManager::tr("text_tip_download_device_offline");
    return MediaVideoDownloadManager::tr("text_tip_download_refused");
}

} // namespace

// Counts the running jobs, then starts waiting ones until the limit is reached. A refused job is
// marked failed and takes no slot, so the walk goes on to the next one. Calling it with nothing to
// start is harmless.
void MediaVideoDownloadManager::startTask()
{
    int running = 0;
    for (MediaDownloadInfo* job : qAsConst(m_table))
        if (job->isDownloading() && !job->isDownloadFinished() && !job->isFailed())
            ++running;
    if (running >= m_maxRunning)
        return;
    // Signals go out after the walk: a receiver may stop or add jobs.
    QList<int> started;
    QList<int> refused;
    for (auto it = m_table.cbegin(); it != m_table.cend() && running < m_maxRunning; ++it) {
        MediaDownloadInfo* job = it.value();
        if (job->isDownloading() || job->isFailed())
            continue;
        const bool ok = job->startDownload();
        if (ok) {
            heard(job);
            started.append(it.key());
            ++running;
        } else {
            failJob(job, refusalOf(job));
            refused.append(it.key());
        }
        if (!ok || running < m_maxRunning)
            qInfo().noquote() << QStringLiteral("开始下载") << it.key() << (ok ? "true" : "false");
    }
    for (int id : qAsConst(started))
        emit sendStartTask(id);
    for (int id : qAsConst(refused))
        if (MediaDownloadInfo* job = m_table.value(id); job && job->isFailed())
            emit sendDownloadFailed(id, job->getDownInfo(), job->getFailReason());
}

// Marks the job failed and leaves it in the table. It sends no signal and starts nothing: callers
// do both once their own walk over the table is over.
void MediaVideoDownloadManager::failJob(MediaDownloadInfo* job, const QString& reason)
{
    // Set before the stop, so that notices still on their way find the job failed.
    job->m_failed = true;
    job->m_failReason = reason;
    job->m_silence.stop();
    // The SDK's download is released; the files written so far stay.
    job->stopDownload();
    qWarning().noquote() << QStringLiteral("下载失败") << job->getDownId() << job->getDownInfo() << reason;
}

// For a caller that has just filed several jobs from firstId on. With 101 and 102 both failed,
// failureFrom(101) gives the reason of 101; if 102 is waiting or running, the answer is empty, as
// it is when no job has such an id.
QString MediaVideoDownloadManager::failureFrom(int firstId) const
{
    QString reason;
    for (auto it = m_table.lowerBound(firstId); it != m_table.cend(); ++it) {
        if (!it.value()->isFailed())
            return QString();
        if (reason.isEmpty())
            reason = it.value()->getFailReason();
    }
    return reason;
}

bool MediaVideoDownloadManager::stopDownload(int id)
{
    if (!m_table.contains(id))
        return false;
    removeTask(id);
    startTask();
    return true;
}

// Drops the job without filling its slot, which is left to the caller. The signal follows the
// deletion, so receivers see a table without the job; it is sent for an unknown id too.
void MediaVideoDownloadManager::removeTask(int id)
{
    if (MediaDownloadInfo* job = m_table.take(id)) {
        job->stopDownload();
        delete job;
    }
    emit sendRemoveTask(id);
}

void MediaVideoDownloadManager::clear()
{
    // Nothing starts meanwhile: the waiting jobs go with the others.
    const QList<int> ids = m_table.keys();
    for (int id : ids)
        removeTask(id);
}

int MediaVideoDownloadManager::activeCount() const
{
    // Waiting jobs count as active, not just running ones.
    int active = 0;
    for (MediaDownloadInfo* job : m_table)
        if (!job->isFailed() && !job->isDownloadFinished())
            ++active;
    return active;
}

void MediaVideoDownloadManager::onDownloadFinished(int id, const QString& downInfo)
{
    if (!m_table.contains(id))
        return;
    // Sent while the job is still filed, so receivers can look it up by id; removeTask copes if
    // one of them has already removed it.
    emit sendDownloadFinished(id, downInfo);
    removeTask(id);
    startTask();
}

void MediaVideoDownloadManager::onDownloadFailed(int id, const QString& reason)
{
    MediaDownloadInfo* job = m_table.value(id);
    // The first failure wins: a later one neither replaces the reason nor signals again.
    if (!job || job->isFailed())
        return;
    failJob(job, reason);
    emit sendDownloadFailed(id, job->getDownInfo(), reason);
    startTask();
}

void MediaVideoDownloadManager::onDeviceLeft(const QString& deviceId)
{
    QList<int> stopped;
    for (MediaDownloadInfo* job : qAsConst(m_table)) {
        if (deviceId.isEmpty() || job->getDeviceId() != deviceId || job->isFailed() || job->isDownloadFinished())
            continue;
        // Waiting jobs of the device are failed as well as running ones. They are all marked
        // before a signal goes out or startTask runs, so a freed slot cannot go to another job of
        // the same device.
        failJob(job, tr("text_tip_download_device_left"));
        job->m_stopped = true;
        stopped.append(job->getDownId());
    }
    if (stopped.isEmpty())
        return;
    qInfo().noquote() << QStringLiteral("设备已不在账户中，停止下载") << deviceId << stopped.size();
    for (int id : qAsConst(stopped))
        if (MediaDownloadInfo* job = m_table.value(id); job && job->isStopped())
            emit sendDownloadStopped(id, job->getDownInfo(), job->getFailReason());
    startTask();
}

void MediaVideoDownloadManager::heard(MediaDownloadInfo* job)
{
    if (!job->isFailed())
        job->m_silence.start(JobSilence::limitMs());
}

void MediaVideoDownloadManager::jobProgress(int id, quint64 serial)
{
    if (MediaDownloadInfo* job = filedJob(m_table, id, serial)) {
        // Lowered before receivers read the figures: a notice arriving during the read then queues
        // another call. Lowered afterwards, that last change could go unseen. A failed job lowers
        // it too.
        job->m_progress.lower();
        if (job->isFailed())
            return;
        heard(job);
        emit sendDownloadProgressChange(id);
    }
}

void MediaVideoDownloadManager::jobFileFinished(int id, quint64 serial, const QString& path)
{
    MediaDownloadInfo* job = filedJob(m_table, id, serial);
    if (!job)
        return;
    if (job->isFailed()) {
        // Told after the job was reported failed (a notice held by an
        // outage): the file it names goes, so that no failed job sits beside
        // a whole file of its range. Only that file: nothing is looked for
        // by its name.
        qWarning().noquote() << QStringLiteral("下载失败后的文件已删除") << id << path;
        if (!path.isEmpty())
            QFile::remove(path);
        return;
    }
    heard(job);
    emit sendDownloadFileFinished(path);
}

void MediaVideoDownloadManager::jobSilent(int id, quint64 serial)
{
    MediaDownloadInfo* job = filedJob(m_table, id, serial);
    // The timer can fire when the library has finished but the finish notice is still queued. Such
    // a job is left to jobFinished.
    if (!job || job->isFailed() || !job->isDownloading() || job->isDownloadFinished())
        return;
    qWarning().noquote() << QStringLiteral("下载无响应") << id << job->getDownLoadProgress() << job->getDownLoadTotal();
    onDownloadFailed(id, tr("text_tip_download_no_answer"));
}

void MediaVideoDownloadManager::jobFinished(int id, quint64 serial)
{
    // A failed job stays failed: a late end does not make it finished.
    if (MediaDownloadInfo* job = filedJob(m_table, id, serial); job && !job->isFailed())
        onDownloadFinished(id, job->getDownInfo());
}

void MediaVideoDownloadManager::jobFailed(int id, quint64 serial, int code)
{
    MediaDownloadInfo* job = filedJob(m_table, id, serial);
    if (!job)
        return;
    qWarning().noquote() << QStringLiteral("下载文件失败") << id << code;
    // The folder is examined again at this point, since one that vanished or became read-only
    // explains the failure better than a general write error.
    QString reason = DownloadFolder::check(job->getOutputPath());
    if (reason.isEmpty())
        reason = tr("text_tip_download_write_failed").arg(QDir::toNativeSeparators(job->getOutputPath()));
    onDownloadFailed(id, reason);
}

namespace {

// Files the pieces of a range ending at `to`. A piece that ends before the
// range does ends with its recording's last second, which its download takes
// whole: up to where the next piece starts, with no second left out.
int addPieces(MediaVideoDownloadManager* manager, const QList<RecordVideoInfo>& pieces, const QDateTime& to,
              const QString& outputPath)
{
    for (const RecordVideoInfo& piece : pieces) {
        // With `to` at 10:00:00, a piece ending 09:29:59 is fetched up to 09:30:00, and one ending
        // at 10:00:00 keeps its end. std::min keeps the added second from passing `to` when the
        // piece ends less than a second before it.
        const QDateTime end = piece.end < to ? std::min(piece.end.addSecs(1), to) : piece.end;
        manager->addDownloadItem(piece.deviceId, piece.start, end, win::PlayStreamType(piece.playType), outputPath);
    }
    return pieces.size();
}

} // namespace

// Works from the record list the timeline already has; addDownloadFresh is the variant that reads
// it again. The result is the number of jobs filed, including those refused at once, and 0 means
// no recording was listed.
int MediaVideoDownloadManager::addDownloadGeneral(const QString& deviceId, const QDateTime& from, const QDateTime& to,
                                                  const QString& outputPath)
{
    const QList<RecordVideoInfo> pieces = RecordPlayVideoManager::getInstance()->getRecordList(deviceId, from, to);
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    qInfo().noquote() << QStringLiteral("开始下载时间段") << from.toString(format) << "~" << to.toString(format);
    qInfo().noquote() << QStringLiteral("设备Id") << deviceId << QStringLiteral("数量") << pieces.size();
    return addPieces(this, pieces, to, outputPath);
}

int MediaVideoDownloadManager::addDownloadEvent(const AlarmEventInfo& event, const QString& outputPath)
{
    return addPieces(this, RecordPlayVideoManager::getInstance()->getRecordList(event.deviceId, event.start, event.end),
                     event.end, outputPath);
}

int MediaVideoDownloadManager::addDownloadEvent(const QList<AlarmEventInfo>& events, const QString& outputPath)
{
    int filed = 0;
    // Each event is looked up on its own, so recordings shared by overlapping events are filed
    // once for each of them.
    for (const AlarmEventInfo& event : events)
        filed += addDownloadEvent(event, outputPath);
    return filed;
}

namespace {

// How often a fresh read looks whether its days are in, and how long it waits
// for them before it files what the timeline has.
constexpr int kFreshLookMs = 50;
constexpr int kFreshBoundMs = 10000;
// Slack of a covering check: the lists count in seconds, and the timeline
// keeps a card and a cloud slice a second apart.
constexpr int kCoverSlackSecs = 2;

bool dayPending(const QString& deviceId, const QDate& day)
{
    // The timeline draws on both the card and the cloud, so the day is complete only when neither
    // list is pending.
    return RecordVideoManager::getLocalInstance()->isRecordListPending(deviceId, day)
           || RecordVideoManager::getCloudInstance()->isRecordListPending(deviceId, day);
}

} // namespace

// Expects the pieces sorted by start. For 10:00:00 to 11:00:00, pieces 10:00:02-10:30:00 and
// 10:30:02-10:59:58 still cover the range, as each gap is within the two seconds; a second piece
// starting at 10:30:03 would not.
bool MediaVideoDownloadManager::coversWhole(const QList<RecordVideoInfo>& pieces, const QDateTime& from,
                                            const QDateTime& to)
{
    if (pieces.isEmpty() || pieces.first().start > from.addSecs(kCoverSlackSecs)
        || pieces.last().end < to.addSecs(-kCoverSlackSecs))
        return false;
    for (int i = 1; i < pieces.size(); ++i)
        if (pieces.at(i).start > pieces.at(i - 1).end.addSecs(kCoverSlackSecs))
            return false;
    return true;
}

// Returns at once and files later from a timer. The callback `filed` gets the number of jobs and
// the ranges not wholly covered. It is not called if `context` or the timeline goes first.
void MediaVideoDownloadManager::addDownloadFresh(const QList<Range>& ranges, const QString& outputPath,
                                                 QObject* context,
                                                 std::function<void(int filed, const QList<Range>& cut)> filed)
{
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    for (const Range& range : ranges)
        store->updateRecordList(range.deviceId, QDateTime(range.from.date(), QTime(0, 0)), true);
    // Lives with the asker; a cleared timeline (a sign-out) ends it unfiled.
    auto* look = new QTimer(context);
    connect(store, &QObject::destroyed, look, &QObject::deleteLater);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    // Guards the interval after the store is destroyed, when the timer's own deletion is still
    // waiting in the event loop.
    QPointer<RecordPlayVideoManager> readFrom(store);
    connect(look, &QTimer::timeout, this, [this, look, waited, readFrom, ranges, outputPath, filed] {
        if (!readFrom)
            return;
        bool pending = false;
        for (const Range& range : ranges)
            pending = pending || dayPending(range.deviceId, range.from.date());
        // Looks again every 50 ms while a day is pending. After 10 seconds the ranges are filed
        // from what has arrived, and coversWhole then shows which came up short.
        if (pending && waited->elapsed() < kFreshBoundMs)
            return;
        // Stopped before anything is filed: a receiver that runs an event loop could otherwise let
        // another tick file the same ranges twice. The deletion is deferred because this code runs
        // inside the timer's own signal.
        look->stop();
        look->deleteLater();
        int count = 0;
        QList<Range> cut;
        for (const Range& range : ranges) {
            const QList<RecordVideoInfo> pieces = readFrom->getRecordList(range.deviceId, range.from, range.to);
            count += addPieces(this, pieces, range.to, outputPath);
            // A cut range is reported, not skipped: the pieces found for it have been filed just
            // above.
            if (!coversWhole(pieces, range.from, range.to))
                cut.append(range);
        }
        qInfo().noquote() << QStringLiteral("重新读取录像列表后下载") << count << QStringLiteral("不完整")
                          << cut.size();
        filed(count, cut);
    });
    look->start(kFreshLookMs);
}
