#include "EventPictureRequest.h"

#include "PictureDownloadManager.h"

EventPictureRequest::EventPictureRequest(QObject* parent) : QObject(parent)
{
    // Direct: the manager answers a cached set inside the ask, and a failed
    // fetch is unfiled right after its signal; a later withdrawal must not
    // take away another widget's claim on a new fetch of the same id.
    PictureDownloadManager* manager = PictureDownloadManager::getInstance();
    connect(manager, &PictureDownloadManager::sendDownFinished, this, &EventPictureRequest::onAnswered);
    connect(manager, &PictureDownloadManager::sendDownFailed, this, &EventPictureRequest::onAnswered);
}

EventPictureRequest::~EventPictureRequest()
{
    withdraw();
}

void EventPictureRequest::ask(const QString& deviceId, const QString& fileId, const QDateTime& time, bool isFace)
{
    if (m_pending && fileId == m_fileId)
        return;
    withdraw();
    m_fileId = fileId;
    m_pending = true;
    PictureDownloadManager* manager = PictureDownloadManager::getInstance();
    if (isFace)
        manager->downFacePicture(deviceId, fileId, time);
    else
        manager->downAlarmPicture(deviceId, fileId, time);
}

void EventPictureRequest::withdraw()
{
    if (!m_pending)
        return;
    m_pending = false;
    PictureDownloadManager::getInstance()->cancelDown(m_fileId);
}

void EventPictureRequest::onAnswered(const QString& fileId)
{
    if (fileId == m_fileId)
        m_pending = false;
}
