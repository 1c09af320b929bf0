#include "PictureDownInfo.h"

#include "GuiThread.h"
#include "PictureDownloadManager.h"

#include <QDebug>

PictureDownInfo::PictureDownInfo(QObject* parent) : QObject(parent), m_serial(nextJobSerial()) {}

PictureDownInfo::~PictureDownInfo()
{
    // An answer that the cancel did not take back may be running on a library
    // thread, before or inside its override: it must end while this object is
    // whole, since the base's onRequestFinished is pure.
    cancelFetch();
    m_answer.wait();
}

bool PictureDownInfo::cancelFetch()
{
    // The library's cancel waits for an answer that is running; none follows.
    if (!cancelDown())
        return false;
    m_answer.release();
    return true;
}

void PictureDownInfo::downAlarmPicture(const QString& deviceId, const QString& fileId, const QDateTime& time,
                                       bool isFace)
{
    m_fileId = fileId;
    qInfo().noquote() << QStringLiteral("开始下载图片") << deviceId << fileId;
    m_answer.arm();
    WEventPictureDownload::downAlarmPicture(deviceId.toStdString(), fileId.toStdString(),
                                            time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(), isFace);
}

void PictureDownInfo::onRequestFailed()
{
    qInfo().noquote() << QStringLiteral("获取图片失败") << m_fileId;
    GuiThread::post(m_manager, [fileId = m_fileId, serial = m_serial](PictureDownloadManager* manager) {
        manager->fetchFailed(fileId, serial);
    });
    m_answer.release();
}

void PictureDownInfo::onRequestFinished(const std::string& pictureId, std::vector<win::ImageDataInfo> pictures)
{
    qInfo().noquote() << QStringLiteral("获取到图片数据") << QString::fromStdString(pictureId) << pictures.size();
    const QList<QImage> images = decodePictures(pictures);
    qInfo().noquote() << QStringLiteral("解析图片数据完成") << images.size();
    GuiThread::post(m_manager, [fileId = m_fileId, serial = m_serial, images](PictureDownloadManager* manager) {
        manager->fetchFinished(fileId, serial, images);
    });
    m_answer.release();
}

QList<QImage> PictureDownInfo::decodePictures(const std::vector<win::ImageDataInfo>& pictures)
{
    QList<QImage> images;
    for (const win::ImageDataInfo& picture : pictures) {
        QImage image;
        if (picture.data && picture.size > 0)
            image.loadFromData(reinterpret_cast<const uchar*>(picture.data), picture.size, "JPEG");
        if (image.isNull()) {
            qInfo().noquote() << QStringLiteral("解析图片数据失败") << picture.size;
            continue;
        }
        images.append(image);
    }
    return images;
}
