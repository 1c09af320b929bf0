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

// Fetches each event picture set once per file id and keeps the pictures while
// the program runs, so that every widget showing the same event reads the
// same pictures. A widget that asked waits for sendDownFinished (or
// sendDownFailed) with its file id and then reads getPictures(fileId).
//
// GUI thread only. The manager owns its fetches; an entry stays until its
// fetch fails or is cancelled while running. While a fetch runs, later askers
// of the same file id wait for it: its own answer reaches all of them, and it
// is cancelled only when every asker has withdrawn. A set already fetched is
// answered at once, inside the call.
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
    QList<QPixmap> getPictures(const QString& fileId) const;
    // The first fetched picture scaled down to fit a square of
    // PictureDownInfo::kThumbnailSide pixels, for rows and lists that show a
    // small picture; null while the fetch runs or when none is filed.
    QPixmap getThumbnail(const QString& fileId) const;
    // An asker withdraws; the last one to withdraw cancels a running fetch,
    // which is unfiled. A finished fetch stays.
    void cancelDown(const QString& fileId);
    // Deletes and unfiles the fetch of the file id, if any.
    void removeTask(const QString& fileId);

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

    static PictureDownloadManager* m_instance;
    // Guards the making of m_instance and the table of each manager.
    static QMutex m_mutex;
    QMap<QString, PictureDownInfo*> m_table;
};
