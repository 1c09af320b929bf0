#include "PictureDownInfo.h"

#include "GuiThread.h"
#include "PictureDownloadManager.h"

#include <QBuffer>
#include <QDebug>
#include <QImageReader>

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
    Read read = readPictures(pictures);
    qInfo().noquote() << QStringLiteral("解析图片数据完成") << read.jpegs.size();
    GuiThread::post(m_manager,
                    [fileId = m_fileId, serial = m_serial, read = std::move(read)](PictureDownloadManager* manager) {
                        manager->fetchFinished(fileId, serial, read.jpegs, read.thumbnails);
                    });
    m_answer.release();
}

namespace {

// The picture of a JPEG, scaled down while it is decoded to fit a square of
// `side` pixels (0: full size); null when it does not decode.
QImage decodeJpeg(const QByteArray& jpeg, int side)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer, "JPEG");
    const QSize size = reader.size();
    if (side > 0 && size.isValid() && (size.width() > side || size.height() > side))
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

} // namespace

PictureDownInfo::Read PictureDownInfo::readPictures(const std::vector<win::ImageDataInfo>& pictures)
{
    Read read;
    for (const win::ImageDataInfo& picture : pictures) {
        if (!picture.data || picture.size <= 0) {
            qInfo().noquote() << QStringLiteral("解析图片数据失败") << picture.size;
            continue;
        }
        QByteArray jpeg(reinterpret_cast<const char*>(picture.data), picture.size);
        QImage thumbnail = decodeJpeg(jpeg, kThumbnailSide);
        if (thumbnail.isNull()) {
            qInfo().noquote() << QStringLiteral("解析图片数据失败") << picture.size;
            continue;
        }
        read.jpegs.append(jpeg);
        read.thumbnails.append(thumbnail);
    }
    return read;
}

QList<QPixmap> PictureDownInfo::getPixmaps() const
{
    if (!m_decoded && m_answered) {
        m_decoded = true;
        for (const QByteArray& jpeg : m_jpegs) {
            const QImage image = decodeJpeg(jpeg, 0);
            if (!image.isNull())
                m_pixmaps.append(QPixmap::fromImage(image));
        }
    }
    return m_pixmaps;
}
