#pragma once

#include "JobNotice.h"
#include "WEventPictureDownload.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

class PictureDownloadManager;

// One fetch of an event's pictures (the alarm snapshot, or the face pictures
// of a face event). Made, owned and deleted by PictureDownloadManager, on the
// GUI thread.
//
// The library calls the two overrides on its threads (a refused request's
// failure on the asking thread). The answer is read there: each JPEG is kept
// as its bytes and decoded only to a thumbnail of at most kThumbnailSide
// pixels a side (a picture that does not decode is left out). Both cross to
// the GUI thread through GuiThread, addressed to the manager with the file id
// and the fetch's serial. The full pictures are decoded from the bytes on the
// GUI thread when first asked for, and then kept: a list row needs only the
// thumbnail, and a page of them holds no full-size pictures.
class PictureDownInfo : public QObject, public WEventPictureDownload
{
    Q_OBJECT

public:
    explicit PictureDownInfo(QObject* parent = nullptr);
    // Cancels a pending request, and waits for an answer that is running.
    ~PictureDownInfo() override;

    // Cancels a pending request: true when one was taken back; no notice
    // of it follows.
    bool cancelFetch();
    QString getFileId() const { return m_fileId; }
    quint64 serial() const { return m_serial; }
    // Asks the library for the pictures; the answer comes as a notice.
    void downAlarmPicture(const QString& deviceId, const QString& fileId, const QDateTime& time, bool isFace);
    // The full pictures in the library's order, decoded on the first call;
    // empty until the answer arrived.
    QList<QPixmap> getPixmaps() const;
    // The first picture scaled down to fit kThumbnailSide, or null.
    QPixmap getThumbnail() const { return m_thumbnails.value(0); }
    // True once the answer has arrived on the GUI thread.
    bool isAnswered() const { return m_answered; }

    void onRequestFailed() override;
    void onRequestFinished(const std::string& pictureId, std::vector<win::ImageDataInfo> pictures) override;

    static constexpr int kThumbnailSide = 160;

    // The JPEGs of an answer that decode, in order, with their thumbnails; a
    // picture that does not decode is logged and left out. Any thread.
    struct Read
    {
        QList<QByteArray> jpegs;
        QList<QImage> thumbnails;
    };
    static Read readPictures(const std::vector<win::ImageDataInfo>& pictures);

private:
    friend class PictureDownloadManager;

    const quint64 m_serial;
    QString m_fileId;
    QList<QByteArray> m_jpegs;
    QList<QPixmap> m_thumbnails;
    // Decoded from m_jpegs on the first getPixmaps().
    mutable QList<QPixmap> m_pixmaps;
    mutable bool m_decoded = false;
    bool m_answered = false;
    // The widgets waiting for this fetch (GUI thread); it is cancelled only
    // when the last of them withdraws.
    int m_askers = 0;
    // Set by the manager when it files the fetch, before the request.
    QPointer<PictureDownloadManager> m_manager;
    JobNoticeLatch m_answer;
};
