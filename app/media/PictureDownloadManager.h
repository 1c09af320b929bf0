#pragma once

#include "PictureDownInfo.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>

// Fetches each event picture set once per file id and keeps the pictures while
// the program runs, so that every widget showing the same event reads the
// same pictures. A widget that asked waits for sendDownFinished (or
// sendDownFailed) with its file id and then reads getPictures(fileId).
//
// GUI thread only. The manager owns its fetches. While a fetch runs, later
// askers of the same file id wait for it: its own answer reaches all of them,
// and it is cancelled only when every asker has withdrawn; a fetch that fails
// or is cancelled while running is unfiled. A set already fetched is answered
// at once, inside the call.
//
// The fetched sets are a bounded cache, so that a client left running on
// event notices does not grow: at most kKeptSets of them stay, the one used
// longest ago going first, and at most kDecodedSets of them keep their full
// pictures decoded (the others decode again from their JPEG bytes when asked).
// A widget reads the pictures when it is told of its file id and keeps its own
// copy: a set may be gone later, and is fetched again when asked for.
class PictureDownloadManager : public QObject
{
    Q_OBJECT

public:
    explicit PictureDownloadManager(QObject* parent = nullptr);
    // Deletes every fetch; a pending request is cancelled.
    ~PictureDownloadManager() override;

    // The process's manager, made on first use and never deleted.
    static PictureDownloadManager* getInstance();

    void downAlarmPicture(const QString& deviceId, const QString& fileId, const QDateTime& time);
    void downFacePicture(const QString& deviceId, const QString& fileId, const QDateTime& time);
    void addPictureDownTask(const QString& deviceId, const QString& fileId, const QDateTime& time, bool isFace);

    PictureDownInfo* getPictureInfo(const QString& fileId) const;
    // The fetched pictures at full size, decoded on the first call for the
    // file id; empty while the fetch runs or when none is filed.
    QList<QPixmap> getPictures(const QString& fileId);
    // The first fetched picture scaled down to fit a square of
    // PictureDownInfo::kThumbnailSide pixels, for rows and lists that show a
    // small picture; null while the fetch runs or when none is filed.
    QPixmap getThumbnail(const QString& fileId);
    // An asker withdraws; the last one to withdraw cancels a running fetch,
    // which is unfiled. A finished fetch stays.
    void cancelDown(const QString& fileId);
    // Deletes and unfiles the fetch of the file id, if any.
    void removeTask(const QString& fileId);
    // Unfiles the fetched sets of these file ids (those still running stay
    // with their askers): a view that held them has gone.
    void releaseSets(const QStringList& fileIds);
    // Unfiles every fetched set, at sign-out; fetches still running stay
    // with their askers.
    void releaseAllSets();
    // The fetched sets kept, and those of them with their full pictures
    // decoded.
    int keptSetCount() const;
    int decodedSetCount() const;

    static constexpr int kKeptSets = 40;
    static constexpr int kDecodedSets = 4;

public slots:
    void onDownFailed(const QString& fileId);

signals:
    void sendDownFailed(QString fileId);
    void sendDownFinished(QString fileId);

private:
    friend class PictureDownInfo;

    // The fetch's answer on arrival at the GUI thread.
    PictureDownInfo* current(const QString& fileId, quint64 serial) const;
    void fetchFinished(const QString& fileId, quint64 serial, const QList<QByteArray>& jpegs,
                       const QList<QImage>& thumbnails);
    void fetchFailed(const QString& fileId, quint64 serial);
    // The set of the file id was used: it goes last from the cache; the
    // oldest beyond the bounds are dropped or lose their full pictures.
    void touch(const QString& fileId, bool decoded);

    static PictureDownloadManager* m_instance;
    // Guards the making of m_instance and the table of each manager.
    static QMutex m_mutex;
    QMap<QString, PictureDownInfo*> m_table;
    // The fetched sets, and those decoded, the most recently used first.
    QStringList m_recent;
    QStringList m_decoded;
};
