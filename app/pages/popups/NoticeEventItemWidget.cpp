#include "NoticeEventItemWidget.h"

#include "BasicPushButton.h"
#include "IconLabel.h"
#include "PictureDownloadManager.h"
#include "ResUtils.h"
#include "SdkManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

NoticeEventItemWidget::NoticeEventItemWidget(QWidget* parent) : BaseListViewItemWidget(parent)
{
    m_pictureLabel = new IconLabel(QString(), this);
    m_pictureLabel->setFixedSize(70, 70);
    m_pictureLabel->setImagePixmap(QStringLiteral("review_default"));
    m_typeLabel = new QLabel(this);
    m_timeLabel = new QLabel(this);
    m_timeLabel->setStyleSheet(QStringLiteral("QLabel{color:#999999}"));
    m_viewBtn = new BasicPushButton(this);
    m_viewBtn->setFixedSize(90, 42);
    m_viewBtn->setBackgroundColor(Color21);
    m_viewBtn->setRadius(6);
    m_viewBtn->setText(tr("btn_text_view"));

    auto* textLayout = new QVBoxLayout();
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(6);
    textLayout->addStretch();
    textLayout->addWidget(m_typeLabel);
    textLayout->addWidget(m_timeLabel);
    textLayout->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(10);
    layout->addWidget(m_pictureLabel);
    layout->addLayout(textLayout, 1);
    layout->addWidget(m_viewBtn);
    setFixedHeight(110);

    m_pictureTimer.setSingleShot(true);
    m_pictureTimer.setInterval(1000);
    connect(&m_pictureTimer, &QTimer::timeout, this, &NoticeEventItemWidget::onPictureTimeout);
    connect(m_viewBtn, &QPushButton::clicked, this, &NoticeEventItemWidget::sendShowAlarm);
}

void NoticeEventItemWidget::setAlarmEventInfo(const AlarmEventInfo& info)
{
    // The same event again (collapsing shows the newest) keeps its claim.
    if (info.eventId != m_info.eventId)
        m_pictureRequest.withdraw();
    m_info = info;
    m_hasPicture = false;
    m_pictureLabel->setImagePixmap(QStringLiteral("review_default"));
    m_typeLabel->setText(
        SdkManager::getInstance()->getEventTypeName(info.deviceId, static_cast<win::DeviceEventType>(info.eventType)));
    m_timeLabel->setText(info.start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    m_pictureTimer.start();
}

void NoticeEventItemWidget::updateImage()
{
    const QList<QPixmap> pictures = PictureDownloadManager::getInstance()->getPictures(m_info.eventId);
    if (!pictures.isEmpty())
        updateImage(pictures.first());
}

void NoticeEventItemWidget::updateImage(const QPixmap& picture)
{
    if (picture.isNull())
        return;
    m_pictureLabel->setPixmap(ResUtils::getRoundRectPixmap(picture, m_pictureLabel->size(), 4));
    m_hasPicture = true;
}

void NoticeEventItemWidget::cancelPicture()
{
    m_pictureTimer.stop();
    m_pictureRequest.withdraw();
}

QString NoticeEventItemWidget::typeText() const
{
    return m_typeLabel->text();
}

QString NoticeEventItemWidget::timeText() const
{
    return m_timeLabel->text();
}

bool NoticeEventItemWidget::hasPicture() const
{
    return m_hasPicture;
}

void NoticeEventItemWidget::onPictureTimeout()
{
    m_pictureRequest.ask(m_info.deviceId, m_info.eventId, m_info.start, false);
}
