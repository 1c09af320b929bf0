/*
 * Keeps event pictures on the GUI thread, keyed by file id, from request to eviction. A request
 * files a PictureDownInfo in m_table and starts it; its answer is posted back to fetchFinished or
 * fetchFailed, which check the serial before telling the askers by signal. Answered sets are also
 * listed in m_recent, and those with full pictures in m_decoded, both reordered by touch. The
 * mutex covers the table lookups and changes, not the fetches the table points to.
 */
#include "PictureDownloadManager.h"

#include "FreedMemory.h"
#include "SdkManager.h"

#include <QDebug>
#include <QMutexLocker>

PictureDownloadManager* PictureDownloadManager::m_instance = nullptr;
QMutex PictureDownloadManager::m_mutex;

PictureDownloadManager::PictureDownloadManager(QObject* parent) : QObject(parent) {}

PictureDownloadManager::~PictureDownloadManager()
{
    // The table is emptied under the lock but the fetches are deleted outside it, because deleting
    // one may wait for an answer still running on a library thread.
    QMap<QString, PictureDownInfo*> fetches;
    {
        QMutexLocker lock(&m_mutex);
        fetches.swap(m_table);
    }
    qDeleteAll(fetches);
}

PictureDownloadManager* PictureDownloadManager::getInstance()
{
    PictureDownloadManager* made = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        if (m_instance)
            return m_instance;
        made = m_instance = new PictureDownloadManager;
    }
    // The pictures are the account's: they go when it signs out.
    connect(SdkManager::getInstance(), &SdkManager::sendLogout, made, &PictureDownloadManager::releaseAllSets);
    return made;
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
        // For an answered set the signal is emitted before this call returns, so the asker must
        // already be connected. Otherwise the asker is only counted, and the running fetch's
        // single notice serves it too.
        if (fetch->isAnswered()) {
            touch(fileId, false);
            emit sendDownFinished(fileId);
        } else
            ++fetch->m_askers;
        return;
    }
    auto* fetch = new PictureDownInfo;
    // Manager, asker count and table entry are all set before the request starts: a refused
    // request fails inside that call, and its notice needs m_manager to be addressed and the entry
    // to be matched.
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

QList<QPixmap> PictureDownloadManager::getPictures(const QString& fileId)
{
    PictureDownInfo* fetch = getPictureInfo(fileId);
    if (!fetch || !fetch->isAnswered())
        return QList<QPixmap>();
    const QList<QPixmap> pictures = fetch->getPixmaps();
    // getPixmaps may just have decoded the set, so it is entered in m_decoded, where it counts
    // towards kDecodedSets.
    touch(fileId, true);
    return pictures;
}

QPixmap PictureDownloadManager::getThumbnail(const QString& fileId)
{
    PictureDownInfo* fetch = getPictureInfo(fileId);
    if (!fetch || !fetch->isAnswered())
        return QPixmap();
    const QPixmap thumbnail = fetch->getThumbnail();
    touch(fileId, false);
    return thumbnail;
}

void PictureDownloadManager::touch(const QString& fileId, bool decoded)
{
    m_recent.removeOne(fileId);
    m_recent.prepend(fileId);
    if (decoded) {
        m_decoded.removeOne(fileId);
        m_decoded.prepend(fileId);
    }
    // The pictures handed out are copies: what goes here is only the cache's.
    while (m_decoded.size() > kDecodedSets) {
        // With kDecodedSets at 4, decoding a fifth set takes the last id here. Its JPEG bytes
        // stay, and resetting the flag makes getPixmaps decode them again instead of returning the
        // emptied list.
        if (PictureDownInfo* fetch = getPictureInfo(m_decoded.takeLast())) {
            fetch->m_pixmaps.clear();
            fetch->m_decoded = false;
        }
    }
    while (m_recent.size() > kKeptSets)
        removeTask(m_recent.last());
}

void PictureDownloadManager::releaseSets(const QStringList& fileIds)
{
    for (const QString& fileId : fileIds) {
        PictureDownInfo* fetch = getPictureInfo(fileId);
        if (fetch && fetch->isAnswered())
            removeTask(fileId);
    }
    FreedMemory::release();
}

void PictureDownloadManager::releaseAllSets()
{
    // Iterates over a copy because removeTask changes m_recent. Running fetches are not in that
    // list, so they are left alone.
    const QStringList kept = m_recent;
    for (const QString& fileId : kept)
        removeTask(fileId);
    FreedMemory::release();
}

int PictureDownloadManager::keptSetCount() const
{
    return m_recent.size();
}

int PictureDownloadManager::decodedSetCount() const
{
    return m_decoded.size();
}

void PictureDownloadManager::cancelDown(const QString& fileId)
{
    PictureDownInfo* fetch = getPictureInfo(fileId);
    if (!fetch || fetch->isAnswered() || !fetch->isDowning())
        return;
    // With two askers, the first withdrawal leaves 1 and returns; the second reaches 0 and
    // cancels. No failure signal follows.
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
    m_recent.removeOne(fileId);
    m_decoded.removeOne(fileId);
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
    // A notice arrives later than it was posted, when the id may be unfiled or filed for a newer
    // fetch; the serial tells them apart.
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
    // Must be set before the signal, since getPictures and getThumbnail return nothing for an
    // unanswered fetch. An answer with no readable picture counts as answered too.
    fetch->m_answered = true;
    fetch->m_askers = 0;
    touch(fileId, false);
    emit sendDownFinished(fileId);
    // The answer was read and its thumbnails decoded on the library's
    // threads, in their own malloc arenas: what they freed goes back to the
    // system, or each notice would leave its share with the allocator.
    FreedMemory::release();
}

void PictureDownloadManager::fetchFailed(const QString& fileId, quint64 serial)
{
    if (current(fileId, serial))
        onDownFailed(fileId);
}
