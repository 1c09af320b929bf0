/*
 * Runs the conversion queue over one table of jobs keyed by id. Adding, stopping, finishing or
 * failing a job ends in startTask, which recounts the converting jobs and fills the free places.
 * Notices from a job arrive with id and serial and are dropped unless that job is still filed.
 * Each accepted progress or file notice also restarts the job's silence timer, whose timeout fails
 * the job.
 */
#include "TransCodeManager.h"

#include <QByteArray>
#include <QDebug>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// Whether the conversions' output folder still takes a file of some size: a
// folder removed, made read-only or full (a file that may not grow) fails
// the conversions written there, whatever their input.
bool outputFolderTakesFiles(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(folder + QStringLiteral("/.wardeye-probe-XXXXXX"));
    if (!probe.open())
        return false;
    // An empty file may still be created on a full disk, so 256 * 1024 = 262144 bytes are really
    // written; flush matters because write alone may only fill a buffer. The probe file is removed
    // when it goes out of scope.
    const QByteArray block(256 * 1024, '\0');
    return probe.write(block) == block.size() && probe.flush();
}

} // namespace

TransCodeManager::TransCodeManager(QObject* parent) : QObject(parent) {}

TransCodeManager::~TransCodeManager()
{
    // The table is emptied first, so a lookup made while the jobs are being deleted finds none of
    // them.
    const QMap<int, TransCodeInfo*> jobs = m_table;
    m_table.clear();
    qDeleteAll(jobs);
}

TransCodeManager* TransCodeManager::getInstance()
{
    static TransCodeManager* const instance = new TransCodeManager;
    return instance;
}

int TransCodeManager::getTaskId() const
{
    return nextJobId(m_table);
}

void TransCodeManager::addTransTask(const QStringList& files, const QString& outputFolder)
{
    qInfo().noquote() << QStringLiteral("添加转码任务") << QStringLiteral("文件列表:") << files
                      << QStringLiteral("输出目录:") << outputFolder;
    for (const QString& file : files)
        addTaskItem(file, outputFolder);
}

int TransCodeManager::addTaskItem(const QString& file, const QString& outputFolder)
{
    const int id = getTaskId();
    auto* job = new TransCodeInfo(id);
    job->m_manager = this;
    // The serial is captured too because ids are reused: a timeout meant for an earlier job must
    // not fail a later one with the same id.
    connect(&job->m_silence, &QTimer::timeout, this, [this, id, serial = job->serial()] { jobSilent(id, serial); });
    job->videoTransCodingToMap4(file, outputFolder);
    // Filed before it is announced, so a slot of sendAddTask can already fetch the job by its id.
    m_table.insert(id, job);
    emit sendAddTask(id);
    startTask();
    return id;
}

void TransCodeManager::startTask()
{
    int running = 0;
    for (TransCodeInfo* job : qAsConst(m_table))
        if (job->isTransCoding() && !job->isTransFinished())
            ++running;
    // With 100, 101 and 102 converting and 103 waiting, running is 3 and the loop does not enter;
    // once 101 is removed it is 2, and 103 starts.
    for (auto it = m_table.cbegin(); it != m_table.cend() && running < m_maxRunning; ++it) {
        TransCodeInfo* job = it.value();
        if (job->isTransCoding() || job->isTransFailed() || job->isTransFinished())
            continue;
        // A job the library declines takes no place: the loop tries the next one, and the declined
        // job waits for a later startTask call.
        if (job->startTask()) {
            // The silence timer starts with the conversion, so time spent waiting in the queue
            // does not count.
            heard(job);
            ++running;
        }
    }
}

void TransCodeManager::stopTask(int id)
{
    TransCodeInfo* job = m_table.value(id);
    if (!job)
        return;
    job->stopTrans();
    removeTask(id);
    startTask();
}

void TransCodeManager::removeTask(int id)
{
    // take() gives null for an unknown id, and deleting null does nothing. By the time the signal
    // goes out the job can no longer be looked up.
    delete m_table.take(id);
    emit sendRemoveTask(id);
}

void TransCodeManager::clear()
{
    // Works on a copy of the ids because removeTask changes the table, and looks each job up again
    // in case a slot has removed it. Unlike stopTask it starts no waiting job in between.
    const QList<int> ids = m_table.keys();
    for (int id : ids) {
        if (TransCodeInfo* job = m_table.value(id))
            job->stopTrans();
        removeTask(id);
    }
}

int TransCodeManager::activeCount() const
{
    int active = 0;
    for (TransCodeInfo* job : m_table)
        if (!job->isTransFailed() && !job->isTransFinished())
            ++active;
    return active;
}

void TransCodeManager::onTaskFinished(int id, const QString& info)
{
    if (!m_table.contains(id))
        return;
    // Emitted before the removal, while the job can still be read by its id.
    emit sendTaskFinished(id, info);
    removeTask(id);
    startTask();
}

void TransCodeManager::onTransFailed(int id, const QString& info)
{
    if (!m_table.contains(id))
        return;
    emit sendTransFailed(id, info);
    startTask();
}

void TransCodeManager::heard(TransCodeInfo* job)
{
    // A notice that was already queued when the job failed must not set its timer going again.
    if (!job->isTransFailed())
        job->m_silence.start(JobSilence::limitMs());
}

void TransCodeManager::jobProgress(int id, quint64 serial)
{
    if (TransCodeInfo* job = filedJob(m_table, id, serial)) {
        // Lowered before the signal, so progress made while the slots run posts a fresh notice.
        job->m_progress.lower();
        heard(job);
        emit sendTaskProgressChange(id);
    }
}

void TransCodeManager::jobFileFinished(int id, quint64 serial, const QString& path)
{
    if (TransCodeInfo* job = filedJob(m_table, id, serial)) {
        heard(job);
        emit sendTaskFileFinished(id, path);
    }
}

void TransCodeManager::jobSilent(int id, quint64 serial)
{
    TransCodeInfo* job = filedJob(m_table, id, serial);
    // The library may have finished or failed while its notice is still queued; that notice then
    // decides, not the timeout.
    if (!job || !job->isTransCoding() || job->isTransFailed() || job->isTransFinished())
        return;
    qWarning().noquote() << QStringLiteral("转码无响应") << id << job->getTransProgress() << job->getTransTotal();
    // Set before onTransFailed, whose startTask would otherwise see a stopped, unfailed job and
    // start it again.
    job->m_silent = true;
    job->m_failure = TransCodeInfo::Failure::Silent;
    // The library's conversion goes, and with it what it was writing.
    job->stopTrans();
    onTransFailed(id, job->getFileName());
}

void TransCodeManager::jobFinished(int id, quint64 serial)
{
    if (TransCodeInfo* job = filedJob(m_table, id, serial))
        onTaskFinished(id, job->getFileName());
}

void TransCodeManager::jobFailed(int id, quint64 serial)
{
    if (TransCodeInfo* job = filedJob(m_table, id, serial)) {
        job->m_silence.stop();
        // The folder is probed now, after the failure; if it refuses the probe, Folder is reported
        // whatever the state of the input.
        job->m_failure = outputFolderTakesFiles(job->getOutputFolder()) ? TransCodeInfo::Failure::Source
                                                                        : TransCodeInfo::Failure::Folder;
        qWarning().noquote() << QStringLiteral("转码失败") << id << static_cast<int>(job->m_failure);
        onTransFailed(id, job->getFileName());
    }
}
