/*
 * Takes one event from bare text to a row with a picture. Setting an event fills in the labels,
 * puts the placeholder back and starts a one-shot timer, whose timeout files the request for the
 * picture. The picture does not come back through that request: the pop-up hears that a download
 * finished, finds the row by event id and hands it the thumbnail through updateImage().
 * Separately, an event filter on the type label cuts the name again whenever the layout changes
 * the label's width.
 */
#include "NoticeEventItemWidget.h"

#include "AppLook.h"
#include "BasicPushButton.h"
#include "IconLabel.h"
#include "PictureDownloadManager.h"
#include "ResUtils.h"
#include "SdkManager.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// What the picture label shows until the event's picture arrives: a light
// tile with a picture outline, plainly a picture still to come (a dark
// stand-in read as a blank). Drawn at twice the label's size, so that it
// stays crisp on a high-density screen.
QPixmap picturePlaceholder(const QSize& size)
{
    // For the 70 x 70 label the tile is 140 x 140, so s is 140 and the frame below is 70 x 56 with
    // its corner at (35, 42).
    const QSize pixels = size * 2;
    QPixmap tile(pixels);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#E9ECF1"));
    // The radius is in doubled pixels: 8 here is 4 at the label's size, the radius updateImage()
    // gives a real picture.
    p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), 8, 8);
    const double s = qMin(pixels.width(), pixels.height());
    const QRectF frame(pixels.width() / 2.0 - s * 0.25, pixels.height() / 2.0 - s * 0.2, s * 0.5, s * 0.4);
    const QColor ink("#A3AAB5");
    p.setPen(QPen(ink, qMax(2.0, s / 40), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, s * 0.03, s * 0.03);
    // A hill and a sun inside the frame.
    QPainterPath hill;
    // The points are fractions of the frame, so the hill scales with it: in the 70 x 56 frame it
    // starts at (42, 89.6) and peaks at (63, 67.2).
    hill.moveTo(frame.left() + frame.width() * 0.1, frame.bottom() - frame.height() * 0.15);
    hill.lineTo(frame.left() + frame.width() * 0.4, frame.top() + frame.height() * 0.45);
    hill.lineTo(frame.left() + frame.width() * 0.6, frame.top() + frame.height() * 0.7);
    hill.lineTo(frame.left() + frame.width() * 0.72, frame.top() + frame.height() * 0.58);
    hill.lineTo(frame.right() - frame.width() * 0.1, frame.bottom() - frame.height() * 0.15);
    p.drawPath(hill);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(frame.left() + frame.width() * 0.74, frame.top() + frame.height() * 0.3), s * 0.04, s * 0.04);
    return tile;
}

} // namespace

NoticeEventItemWidget::NoticeEventItemWidget(QWidget* parent) : BaseListViewItemWidget(parent)
{
    m_pictureLabel = new IconLabel(QString(), this);
    m_pictureLabel->setFixedSize(70, 70);
    m_pictureLabel->setPixmap(picturePlaceholder(m_pictureLabel->size()));
    m_typeLabel = new QLabel(this);
    // The card is fixed in width: a long type name is cut, not the card.
    m_typeLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The label gets its width from the layout, after the text may have been set, so the cut has
    // to follow its resizes.
    m_typeLabel->installEventFilter(this);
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
    // The pop-up sizes its expanded list at 110 px a row (kRowHeight), so the two numbers must
    // change together.
    setFixedHeight(110);

    // Starting a running timer restarts it: with events set at 0 s and 0.6 s, one request goes
    // out, at 1.6 s, for the second.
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
    // This happens for a repeated event too: its picture gives way to the placeholder until
    // updateImage() is called again.
    m_hasPicture = false;
    m_pictureLabel->setPixmap(picturePlaceholder(m_pictureLabel->size()));
    m_typeName = SdkManager::getInstance()->getEventTypeName(info.deviceId,
                                                             static_cast<win::DeviceEventType>(info.eventType));
    // Called directly because a new name in a label of unchanged width brings no resize event.
    showTypeName();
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
    // Both steps are needed: before the timeout only the timer is pending, and left running it
    // would file a request after the withdrawal.
    m_pictureTimer.stop();
    m_pictureRequest.withdraw();
}

QString NoticeEventItemWidget::typeText() const
{
    return m_typeName;
}

bool NoticeEventItemWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_typeLabel && event->type() == QEvent::Resize)
        showTypeName();
    // The resize is only observed, not consumed, so the label still handles it.
    return BaseListViewItemWidget::eventFilter(watched, event);
}

void NoticeEventItemWidget::showTypeName()
{
    const QFontMetrics metrics(m_typeLabel->font());
    // Cuts from the full name, not from the label's text, so a label that grows again regains the
    // letters it lost.
    const QString shown = AppLook::elidedText(metrics, m_typeName, Qt::ElideRight, m_typeLabel->contentsRect().width());
    m_typeLabel->setText(shown);
    m_typeLabel->setToolTip(shown == m_typeName ? QString() : m_typeName);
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
