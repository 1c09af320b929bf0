/*
 * Draws one face entry as a fixed-height card and fills it in two steps. The texts are set once,
 * during construction, from the event info. The picture comes later: downPicture sends the
 * request, and once it has been fetched the list calls updateImage, which looks it up by the same
 * face id. Hovering darkens the card and reveals a button over its middle that opens the event's
 * details in a modal dialog.
 */
#include "ReviewFaceCaptureItemWidget.h"

#include "AlarmEventDetailDialog.h"
#include "DeviceManager.h"
#include "IconButton.h"
#include "IconLabel.h"
#include "PictureDownloadManager.h"
#include "ResUtils.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

ReviewFaceCaptureItemWidget::ReviewFaceCaptureItemWidget(const AlarmEventInfo& info, QWidget* parent)
    : BaseListViewItemWidget(parent), m_info(info)
{
    m_pictureLabel = new IconLabel(QString(), this);
    m_pictureLabel->setFixedSize(86, 86);
    const QString detailStyle = QStringLiteral("QLabel{color:#666666;font-size:12px}");
    m_nameLabel = new QLabel(this);
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel{color:#121212;font-size:14px}"));
    m_timeLabel = new QLabel(this);
    m_timeLabel->setStyleSheet(detailStyle);
    m_deviceLabel = new QLabel(this);
    m_deviceLabel->setStyleSheet(detailStyle);
    m_faceIdLabel = new QLabel(this);
    m_faceIdLabel->setStyleSheet(detailStyle);

    auto* textLayout = new QVBoxLayout();
    textLayout->setSpacing(2);
    textLayout->addStretch();
    textLayout->addWidget(m_nameLabel);
    textLayout->addSpacing(4);
    textLayout->addWidget(m_timeLabel);
    textLayout->addWidget(m_deviceLabel);
    textLayout->addWidget(m_faceIdLabel);
    textLayout->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_pictureLabel);
    layout->addLayout(textLayout, 1);
    // m_detailBtn does not exist yet, though resizeEvent uses it unchecked. Qt holds back the
    // resize event until the widget is shown, by which time the constructor has finished.
    setFixedHeight(86);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor("#BBBBBB"));
    shadow->setBlurRadius(6);
    // The widget takes ownership of the effect. With no offset the shadow is an even rim around
    // the card.
    setGraphicsEffect(shadow);

    m_detailBtn = new IconButton(QStringLiteral("detail_white"), this);
    m_detailBtn->setFixedSize(28, 28);
    m_detailBtn->setIconSize(16, 16);
    // The button paints itself: a style sheet background would not show.
    m_detailBtn->setBackgroundColor(QColor(0, 0, 0, 0x60));
    m_detailBtn->setRadius(14);
    m_detailBtn->hide();
    connect(m_detailBtn, &QAbstractButton::clicked, this, &ReviewFaceCaptureItemWidget::onDetailBtnClicked);
    // Comes after the labels are made, as it writes into them.
    initData();
}

void ReviewFaceCaptureItemWidget::resizeEvent(QResizeEvent* event)
{
    BaseListViewItemWidget::resizeEvent(event);
    // The button is in no layout, so it is centred by hand: at a height of 86 its top is (86 - 28)
    // / 2 = 29.
    m_detailBtn->move((width() - m_detailBtn->width()) / 2, (height() - m_detailBtn->height()) / 2);
}

void ReviewFaceCaptureItemWidget::updateStyle()
{
    BaseListViewItemWidget::updateStyle();
    m_detailBtn->setVisible(isHovered());
    m_detailBtn->raise();
}

void ReviewFaceCaptureItemWidget::onDetailBtnClicked()
{
    // One dialog per entry at a time; the pointer clears itself when the dialog is deleted, which
    // lets the next click through.
    if (m_detailDialog)
        return;
    QPointer<AlarmEventDetailDialog> dialog = new AlarmEventDetailDialog(m_info, window());
    m_detailDialog = dialog;
    // exec() runs a nested event loop in which newer faces may push this entry out of the list, or
    // the window may take the dialog with it. Hence only the local QPointer is used afterwards,
    // and deleting it when null does nothing.
    dialog->exec();
    delete dialog.data();
}

void ReviewFaceCaptureItemWidget::downPicture()
{
    m_pictureRequest.ask(m_info.deviceId, m_info.aiId, m_info.start, true);
}

void ReviewFaceCaptureItemWidget::updateImage()
{
    // The small picture: the entry is 86 px high, and the full pictures of
    // every face seen would stay with the list.
    updateImage(PictureDownloadManager::getInstance()->getThumbnail(m_info.aiId));
}

void ReviewFaceCaptureItemWidget::updateImage(const QPixmap& picture)
{
    // A null picture leaves the label as it is, so an earlier picture is not wiped.
    if (picture.isNull())
        return;
    // The radius of 4 matches the card's own corners in paintEvent.
    m_pictureLabel->setPixmap(ResUtils::getLeftRoundRectPixmap(picture, m_pictureLabel->size(), 4));
}

bool ReviewFaceCaptureItemWidget::hasPicture() const
{
    return !m_pictureLabel->isNull();
}

QString ReviewFaceCaptureItemWidget::nameText() const
{
    return m_nameLabel->text();
}

QString ReviewFaceCaptureItemWidget::timeText() const
{
    return m_timeLabel->text();
}

QString ReviewFaceCaptureItemWidget::deviceText() const
{
    return m_deviceLabel->text();
}

QString ReviewFaceCaptureItemWidget::faceIdText() const
{
    return m_faceIdLabel->text();
}

void ReviewFaceCaptureItemWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#F9F9F9"));
    painter.drawRoundedRect(rect(), 4, 4);
    if (isHovered()) {
        // The colour is ARGB: black at alpha 0x18, 24 of 255, laid over the card as a light tint.
        painter.setBrush(QColor("#18000000"));
        painter.drawRoundedRect(rect(), 4, 4);
    }
    // Ended before the base class paints, because a widget can have only one active painter at a
    // time.
    painter.end();
    BaseListViewItemWidget::paintEvent(event);
}

void ReviewFaceCaptureItemWidget::initData()
{
    m_nameLabel->setText(m_info.personName);
    m_timeLabel->setText(m_info.start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // The device name is read once; a later rename does not reach an entry already in the list.
    m_deviceLabel->setText(
        tr("form_item_label_from_device").arg(DeviceManager::getInstance()->getDeviceName(m_info.deviceId)));
    m_faceIdLabel->setText(tr("form_item_label_faceid") + m_info.aiId);
}
