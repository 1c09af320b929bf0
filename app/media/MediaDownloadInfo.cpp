/*
 * Carries library notices from a download to its manager. Each override enters the job's gate,
 * copies what it needs and posts a call holding the id and serial instead of a pointer to the job,
 * so the call stays valid if the job is deleted first. The manager sets the range with
 * downloadStreamByTime before startDownload sends it to the library.
 */
#include "MediaDownloadInfo.h"

#include "GuiThread.h"
#include "MediaVideoDownloadManager.h"
#include "RecordTimeFormats.h"

MediaDownloadInfo::MediaDownloadInfo(int id, const QString& deviceId, win::PlayStreamType type, QObject* parent)
    : QObject(parent),
      WVideoDownload(deviceId.toStdString(), type),
      m_id(id),
      m_serial(nextJobSerial()),
      m_deviceId(deviceId),
      m_type(type)
{
    // One timeout for each silence; the manager restarts the timer whenever the job is heard from.
    m_silence.setSingleShot(true);
    JobNoticeGate::open(this);
}

MediaDownloadInfo::~MediaDownloadInfo()
{
    // Must come before stopDownload and the end of the members: it waits for overrides already
    // inside and turns later ones away.
    JobNoticeGate::close(this);
    stopDownload();
}

void MediaDownloadInfo::downloadStreamByTime(const QDateTime& start, const QDateTime& end, const QString& outputPath)
{
    m_start = start;
    m_end = end;
    m_outputPath = outputPath;
    m_info = QStringLiteral("%1~%2").arg(start.toString(kDayTime), end.toString(kDayTime));
}

bool MediaDownloadInfo::startDownload()
{
    return WVideoDownload::startDownloadStreamByTime(
        m_start.toString(kDayTime).toStdString(), m_end.toString(kDayTime).toStdString(), m_outputPath.toStdString());
}

void MediaDownloadInfo::onDownloadFileFinish(std::string path)
{
    const JobNoticeGate::Pass pass(this);
    if (!pass)
        return;
    const QString file = QString::fromStdString(path);
    GuiThread::post(m_manager, [id = m_id, serial = m_serial, file](MediaVideoDownloadManager* manager) {
        manager->jobFileFinished(id, serial, file);
    });
}

void MediaDownloadInfo::onDownloadFinish()
{
    const JobNoticeGate::Pass pass(this);
    if (!pass)
        return;
    GuiThread::post(m_manager, [id = m_id, serial = m_serial](MediaVideoDownloadManager* manager) {
        manager->jobFinished(id, serial);
    });
}

void MediaDownloadInfo::onDownloadProgressChange()
{
    const JobNoticeGate::Pass pass(this);
    if (!pass)
        return;
    // A call is already queued and will read the newest figures. The manager's jobProgress lowers
    // the flag again.
    if (!m_progress.raise())
        return;
    GuiThread::post(m_manager, [id = m_id, serial = m_serial](MediaVideoDownloadManager* manager) {
        manager->jobProgress(id, serial);
    });
}

void MediaDownloadInfo::onDownloadFailed(int code)
{
    const JobNoticeGate::Pass pass(this);
    if (!pass)
        return;
    GuiThread::post(m_manager, [id = m_id, serial = m_serial, code](MediaVideoDownloadManager* manager) {
        manager->jobFailed(id, serial, code);
    });
}
