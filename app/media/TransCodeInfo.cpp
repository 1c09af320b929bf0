/*
 * Carries one conversion's notices from the library's threads to the manager. Each override passes
 * the job's gate, copies what it needs and posts a call that names the job by id and serial; the
 * manager then looks the job up again on the GUI thread.
 */
#include "TransCodeInfo.h"

#include "GuiThread.h"
#include "TransCodeManager.h"

#include <QFileInfo>

TransCodeInfo::TransCodeInfo(int id, QObject* parent) : QObject(parent), m_id(id), m_serial(nextJobSerial())
{
    m_silence.setSingleShot(true);
    JobNoticeGate::open(this);
}

TransCodeInfo::~TransCodeInfo()
{
    // The gate closes before stopTrans, so a notice given while the conversion is being stopped
    // turns back at its Pass check.
    JobNoticeGate::close(this);
    stopTrans();
}

void TransCodeInfo::videoTransCodingToMap4(const QString& file, const QString& outputFolder)
{
    m_filePath = file;
    m_outputFolder = outputFolder;
}

QString TransCodeInfo::getFileName() const
{
    return QFileInfo(m_filePath).fileName();
}

bool TransCodeInfo::startTask()
{
    return WVideoTransCoding::videoTransCodingToMap4({m_filePath.toStdString()}, m_outputFolder.toStdString());
}

bool TransCodeInfo::isTransFailed()
{
    // The manager's own verdict counts as failure even when the library reports none, which keeps
    // startTask from picking the job again.
    return m_silent || WVideoTransCoding::isTransFailed();
}

void TransCodeInfo::onProgressChange()
{
    const JobNoticeGate::Pass pass(this);
    if (!pass)
        return;
    // While an earlier progress notice is still waiting, raise() refuses and nothing more is
    // posted; jobProgress lowers the flag on arrival.
    if (!m_progress.raise())
        return;
    // Captures values rather than this, since the job may be deleted before the call runs.
    GuiThread::post(m_manager,
                    [id = m_id, serial = m_serial](TransCodeManager* manager) { manager->jobProgress(id, serial); });
}

void TransCodeInfo::onFileFinish(std::string path)
{
    const JobNoticeGate::Pass pass(this);
    if (!pass)
        return;
    const QString file = QString::fromStdString(path);
    GuiThread::post(m_manager, [id = m_id, serial = m_serial, file](TransCodeManager* manager) {
        manager->jobFileFinished(id, serial, file);
    });
}

void TransCodeInfo::onFinished()
{
    const JobNoticeGate::Pass pass(this);
    if (!pass)
        return;
    GuiThread::post(m_manager,
                    [id = m_id, serial = m_serial](TransCodeManager* manager) { manager->jobFinished(id, serial); });
}

void TransCodeInfo::onTransFailed()
{
    const JobNoticeGate::Pass pass(this);
    if (!pass)
        return;
    GuiThread::post(m_manager,
                    [id = m_id, serial = m_serial](TransCodeManager* manager) { manager->jobFailed(id, serial); });
}
