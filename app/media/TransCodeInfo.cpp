#include "TransCodeInfo.h"

#include "GuiThread.h"
#include "TransCodeManager.h"

#include <QFileInfo>

TransCodeInfo::TransCodeInfo(int id, QObject* parent) : QObject(parent), m_id(id), m_serial(nextJobSerial()) {}

TransCodeInfo::~TransCodeInfo()
{
    stopTrans();
    // A finished conversion is released without waiting: its last notice,
    // which follows the final progress, may still be on its way.
    if (isTransFinished() && !isTransFailed())
        m_lastNotice.wait();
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
    // Armed first: the library may deliver every notice before it returns.
    m_lastNotice.arm();
    const bool ok = WVideoTransCoding::videoTransCodingToMap4({m_filePath.toStdString()}, m_outputFolder.toStdString());
    if (!ok)
        m_lastNotice.disarm();
    return ok;
}

void TransCodeInfo::onProgressChange()
{
    if (!m_progress.raise())
        return;
    GuiThread::post(m_manager,
                    [id = m_id, serial = m_serial](TransCodeManager* manager) { manager->jobProgress(id, serial); });
}

void TransCodeInfo::onFileFinish(std::string path)
{
    const QString file = QString::fromStdString(path);
    GuiThread::post(m_manager, [id = m_id, serial = m_serial, file](TransCodeManager* manager) {
        manager->jobFileFinished(id, serial, file);
    });
}

void TransCodeInfo::onFinished()
{
    GuiThread::post(m_manager,
                    [id = m_id, serial = m_serial](TransCodeManager* manager) { manager->jobFinished(id, serial); });
    m_lastNotice.release();
}

void TransCodeInfo::onTransFailed()
{
    GuiThread::post(m_manager,
                    [id = m_id, serial = m_serial](TransCodeManager* manager) { manager->jobFailed(id, serial); });
    m_lastNotice.release();
}
