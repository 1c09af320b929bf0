#include "PictureDownloadManager.h"

#include <QDebug>
#include <QMutexLocker>

PictureDownloadManager* PictureDownloadManager::m_instance = nullptr;
QMutex PictureDownloadManager::m_mutex;

PictureDownloadManager::PictureDownloadManager(QObject* parent) : QObject(parent) {}

PictureDownloadManager::~PictureDownloadManager()
{
    QMap<QString, PictureDownInfo*> fetches;
    {
        QMutexLocker lock(&m_mutex);
        fetches.swap(m_table);
    }
    qDeleteAll(fetches);
}

PictureDownloadManager* PictureDownloadManager::getInstance()
{
    QMutexLocker lock(&m_mutex);
    if (!m_instance)
        m_instance = new PictureDownloadManager;
    return m_instance;
}

void PictureDownloadManager::downAlarmPicture(const QString& deviceId, const QString& fileId, const QDateTime& time)
{
    qInfo().noquote() << QStringLiteral("获取报警图片") << deviceId << fileId;
    addPictureDownTask(deviceId, fileId, time, false);
}

void PictureDownloadManager::downFacePicture(const QString& deviceId, const QString& fileId, const QDateTime& time)
{
    qInfo().noquote() << QStringLiteral("获取人脸图片") << deviceId << fileId;
    addPictureDownTask(deviceId, fileId, time, true);
}

void PictureDownloadManager::addPictureDownTask(const QString& deviceId, const QString& fileId, const QDateTime& time,
                                                bool isFace)
{
    if (PictureDownInfo* fetch = getPictureInfo(fileId)) {
        qInfo().noquote() << QStringLiteral("已存在图片") << deviceId << fileId;
        if (fetch->isAnswered())
            emit sendDownFinished(fileId);
        else
            ++fetch->m_askers;
        return;
    }
    auto* fetch = new PictureDownInfo;
    fetch->m_manager = this;
    fetch->m_askers = 1;
    {
        QMutexLocker lock(&m_mutex);
        m_table.insert(fileId, fetch);
    }
    fetch->downAlarmPicture(deviceId, fileId, time, isFace);
}

PictureDownInfo* PictureDownloadManager::getPictureInfo(const QString& fileId) const
{
    QMutexLocker lock(&m_mutex);
    return m_table.value(fileId);
}

QList<QPixmap> PictureDownloadManager::getPictures(const QString& fileId) const
{
    PictureDownInfo* fetch = getPictureInfo(fileId);
    return fetch ? fetch->getPixmaps() : QList<QPixmap>();
}

QPixmap PictureDownloadManager::getThumbnail(const QString& fileId) const
{
    PictureDownInfo* fetch = getPictureInfo(fileId);
    return fetch ? fetch->getThumbnail() : QPixmap();
}

void PictureDownloadManager::cancelDown(const QString& fileId)
{
    PictureDownInfo* fetch = getPictureInfo(fileId);
    if (!fetch || fetch->isAnswered() || !fetch->isDowning())
        return;
    if (--fetch->m_askers > 0)
        return;
    fetch->cancelFetch();
    removeTask(fileId);
}

void PictureDownloadManager::removeTask(const QString& fileId)
{
    PictureDownInfo* fetch = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        fetch = m_table.take(fileId);
    }
    delete fetch;
}

void PictureDownloadManager::onDownFailed(const QString& fileId)
{
    emit sendDownFailed(fileId);
    removeTask(fileId);
}

PictureDownInfo* PictureDownloadManager::current(const QString& fileId, quint64 serial) const
{
    PictureDownInfo* fetch = getPictureInfo(fileId);
    return fetch && fetch->serial() == serial ? fetch : nullptr;
}

void PictureDownloadManager::fetchFinished(const QString& fileId, quint64 serial, const QList<QByteArray>& jpegs,
                                           const QList<QImage>& thumbnails)
{
    PictureDownInfo* fetch = current(fileId, serial);
    if (!fetch)
        return;
    fetch->m_jpegs = jpegs;
    fetch->m_thumbnails.clear();
    for (const QImage& thumbnail : thumbnails)
        fetch->m_thumbnails.append(QPixmap::fromImage(thumbnail));
    fetch->m_answered = true;
    fetch->m_askers = 0;
    emit sendDownFinished(fileId);
}

void PictureDownloadManager::fetchFailed(const QString& fileId, quint64 serial)
{
    if (current(fileId, serial))
        onDownFailed(fileId);
}
