#include "AlarmDeviceEventItemWidget.h"

#include "AlarmEventManager.h"
#include "AppLook.h"
#include "DeviceManager.h"
#include "IconButton.h"
#include "ImageShowDialog.h"
#include "PictureDownloadManager.h"
#include "ResUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QCoreApplication>
#include <QTimer>

namespace {

// A selectable label shows the I-beam; the device id, name and type become
// selectable with the mouse once the pointer is over their row (see
// AlarmDeviceEventItemWidget::setHovered).
QLabel* makeLabel(QWidget* parent, bool selectable)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    // The columns keep the header's proportions whatever their texts; a
    // text too long for its column takes two lines (the time breaks between
    // date and time, a face id after a hyphen).
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setWordWrap(true);
    if (selectable)
        label->setCursor(Qt::IBeamCursor);
    return label;
}

IconButton* makeRowButton(const QString& icon, int iconSize, const QString& tip, QWidget* parent)
{
    auto* button = new IconButton(icon, parent);
    button->setFixedSize(26, 26);
    button->setIconSize(iconSize, iconSize);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

} // namespace

AlarmDeviceEventItemWidget::AlarmDeviceEventItemWidget(QWidget* parent) : BaseListViewItemWidget(parent)
{
    // The texts' font and colour come from the list's style sheet: a sheet
    // of the row's own would be parsed again for every row.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(40, 0, 40, 0);
    layout->setSpacing(10);

    m_checkBtn = new IconButton(this);
    m_checkBtn->setIconName(QStringLiteral("btn_unchecked"), QStringLiteral("btn_checked"));
    m_checkBtn->setCheckable(true);
    m_checkBtn->setFixedSize(20, 20);
    m_checkBtn->setIconSize(18, 18);
    layout->addWidget(m_checkBtn, 0);

    m_pictureBtn = new IconButton(this);
    m_pictureBtn->setIconSize(36, 36);
    m_pictureBtn->setMinimumWidth(36);
    m_pictureBtn->setMaskColor(QColor("#FFFFFF"), 0);
    m_pictureBtn->setEnabled(false);
    layout->addWidget(m_pictureBtn, 2);

    m_faceIdLabel = makeLabel(this, false);
    layout->addWidget(m_faceIdLabel, 3);
    m_deviceIdLabel = makeLabel(this, true);
    m_deviceIdLabel->setMinimumWidth(deviceIdColumnWidth(m_deviceIdLabel->font()));
    layout->addWidget(m_deviceIdLabel, 2);
    m_nameLabel = makeLabel(this, true);
    // One line, cut at its end (see showName).
    m_nameLabel->setWordWrap(false);
    layout->addWidget(m_nameLabel, 2);
    m_typeLabel = makeLabel(this, true);
    layout->addWidget(m_typeLabel, 2);
    m_timeLabel = makeLabel(this, true);
    m_timeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_timeLabel, 2);

    auto* actions = new QHBoxLayout();
    actions->setSpacing(4);
    actions->setAlignment(Qt::AlignCenter);
    m_detailBtn = makeRowButton(QStringLiteral("detail_white"), 16, tr("btn_text_tooltip_details"), this);
    m_detailBtn->setBackgroundColor(Color21);
    m_deleteBtn = makeRowButton(QStringLiteral("delete_white"), 17, tr("btn_text_tooltip_delete_event"), this);
    m_deleteBtn->setBackgroundColor(QColor("#E54C3D"));
    actions->addWidget(m_detailBtn);
    actions->addWidget(m_deleteBtn);
    layout->addLayout(actions, 2);

    connect(m_checkBtn, &QAbstractButton::clicked, this, &AlarmDeviceEventItemWidget::onChecked);
    connect(m_pictureBtn, &QAbstractButton::clicked, this, &AlarmDeviceEventItemWidget::onIconBtnClicked);
    connect(m_detailBtn, &QAbstractButton::clicked, this, &AlarmDeviceEventItemWidget::onDetailBtnClicked);
    connect(m_deleteBtn, &QAbstractButton::clicked, this, &AlarmDeviceEventItemWidget::onDeleteBtnClicked);
}

void AlarmDeviceEventItemWidget::setEventInfo(const AlarmEventInfo* info)
{
    if (!info)
        return;
    if (info->eventId != m_eventId) {
        // A row handed another event drops the last one's picture.
        m_picture = QPixmap();
        m_showWhenFetched = false;
        m_pictureBtn->setIconPixmap(QPixmap());
        m_pictureBtn->setToolTip(QString());
        m_pictureBtn->setEnabled(false);
    }
    m_eventId = info->eventId;
    m_deviceId = info->deviceId;
    m_start = info->start;
    // A face id and the time take two lines: selectable from the start, they
    // are laid out by their text documents before and after a hover alike.
    m_faceId = info->aiId;
    if (info->aiId.isEmpty()) {
        m_faceIdLabel->setTextInteractionFlags(Qt::NoTextInteraction);
        m_faceIdLabel->unsetCursor();
    } else {
        m_faceIdLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_faceIdLabel->setCursor(Qt::IBeamCursor);
    }
    m_deviceName = DeviceManager::getInstance()->getDeviceName(info->deviceId);
    showFaceId();
    showDeviceId();
    showName();
    m_typeLabel->setText(
        AlarmEventManager::getInstance()->getEventTypeName(static_cast<win::DeviceEventType>(info->eventType)));
    m_timeLabel->setText(info->start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    for (QLabel* label : {m_typeLabel, m_timeLabel})
        label->setToolTip(label->text());
    m_nameLabel->setToolTip(m_deviceName);
    m_faceIdLabel->setToolTip(m_faceId.isEmpty() ? m_faceIdLabel->text() : m_faceId);
    m_deviceIdLabel->setToolTip(m_deviceId);
    QTimer::singleShot(0, this, &AlarmDeviceEventItemWidget::askPicture);
}

void AlarmDeviceEventItemWidget::askPicture()
{
    m_pictureRequest.ask(m_deviceId, m_eventId, m_start, false);
}

void AlarmDeviceEventItemWidget::updateImageInfo()
{
    // The thumbnail only: a page of rows holds no full-size pictures.
    const QPixmap thumbnail = PictureDownloadManager::getInstance()->getThumbnail(m_eventId);
    if (thumbnail.isNull()) {
        // Fetched, but no picture of the set decoded: the placeholder that
        // the event's detail shows, saying so; nothing to open.
        if (m_picture.isNull()) {
            m_pictureBtn->setIconPixmap(ResUtils::getImagePixmap(QStringLiteral("review_default")));
            m_pictureBtn->setToolTip(
                QCoreApplication::translate("AlarmEventDetailDialog", "toast_image_acquisition_failed"));
        }
        return;
    }
    m_pictureBtn->setToolTip(QString());
    m_picture = thumbnail;
    m_pictureBtn->setIconPixmap(m_picture);
    m_pictureBtn->setEnabled(true);
    if (m_showWhenFetched)
        onIconBtnClicked();
}

void AlarmDeviceEventItemWidget::setChecked(bool checked)
{
    m_checkBtn->setChecked(checked);
}

bool AlarmDeviceEventItemWidget::isChecked() const
{
    return m_checkBtn->isChecked();
}

QStringList AlarmDeviceEventItemWidget::texts() const
{
    return {m_faceId.isEmpty() ? m_faceIdLabel->text() : m_faceId, m_deviceId, m_deviceName, m_typeLabel->text(),
            m_timeLabel->text()};
}

void AlarmDeviceEventItemWidget::resizeEvent(QResizeEvent* event)
{
    BaseListViewItemWidget::resizeEvent(event);
    showFaceId();
    showDeviceId();
    showName();
}

void AlarmDeviceEventItemWidget::showFaceId()
{
    if (m_faceId.isEmpty()) {
        m_faceIdLabel->setText(QStringLiteral("--"));
        return;
    }
    const bool laidOut = layout() && layout()->geometry().width() > 0;
    const int room = m_faceIdLabel->contentsRect().width();
    const QFontMetrics metrics(m_faceIdLabel->font());
    if (!laidOut || room <= 0 || AppLook::textWidth(metrics, m_faceId) <= room) {
        m_faceIdLabel->setText(m_faceId);
        return;
    }
    // The first line takes the parts, each up to its hyphen, that fit; the
    // second line the rest.
    int cut = 0;
    for (int hyphen = m_faceId.indexOf(QLatin1Char('-')); hyphen >= 0 && hyphen + 1 < m_faceId.size();
         hyphen = m_faceId.indexOf(QLatin1Char('-'), hyphen + 1)) {
        if (AppLook::textWidth(metrics, m_faceId.left(hyphen + 1)) > room)
            break;
        cut = hyphen + 1;
    }
    const QString first = cut > 0 ? m_faceId.left(cut) : QString();
    const QString rest = AppLook::elidedText(metrics, m_faceId.mid(cut), Qt::ElideMiddle, room);
    m_faceIdLabel->setText(first.isEmpty() ? rest : first + QLatin1Char('\n') + rest);
}

int AlarmDeviceEventItemWidget::deviceIdColumnWidth(QFont font)
{
    font.setPixelSize(16);
    const QFontMetrics metrics(font);
    const auto widestOf = [&metrics](QChar from, QChar to) {
        QChar widest = from;
        for (ushort c = from.unicode(); c <= to.unicode(); ++c) {
            if (metrics.horizontalAdvance(QChar(c)) > metrics.horizontalAdvance(widest))
                widest = QChar(c);
        }
        return widest;
    };
    const QString id = QString(3, widestOf(QLatin1Char('A'), QLatin1Char('Z')))
                       + QString(7, widestOf(QLatin1Char('0'), QLatin1Char('9')));
    return AppLook::textWidth(metrics, id);
}

void AlarmDeviceEventItemWidget::showDeviceId()
{
    // Whole until the row is laid out: the label's width means nothing before.
    const bool laidOut = layout() && layout()->geometry().width() > 0;
    const int room = m_deviceIdLabel->contentsRect().width();
    const QFontMetrics metrics(m_deviceIdLabel->font());
    m_deviceIdLabel->setText(laidOut && room > 0 ? AppLook::elidedText(metrics, m_deviceId, Qt::ElideMiddle, room)
                                                 : m_deviceId);
}

void AlarmDeviceEventItemWidget::showName()
{
    const bool laidOut = layout() && layout()->geometry().width() > 0;
    const int room = m_nameLabel->contentsRect().width();
    const QFontMetrics metrics(m_nameLabel->font());
    m_nameLabel->setText(laidOut && room > 0 ? AppLook::elidedText(metrics, m_deviceName, Qt::ElideRight, room)
                                             : m_deviceName);
}

void AlarmDeviceEventItemWidget::onDoubleClicked()
{
    m_checkBtn->click();
}

void AlarmDeviceEventItemWidget::updateStyle() {}

void AlarmDeviceEventItemWidget::setHovered(bool hovered)
{
    // A selectable label keeps a text document of its own: the one-line
    // texts get theirs only once the pointer comes near, not for every row
    // of every page.
    if (hovered && !m_selectable) {
        m_selectable = true;
        for (QLabel* label : {m_deviceIdLabel, m_nameLabel, m_typeLabel})
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    BaseListViewItemWidget::setHovered(hovered);
}

void AlarmDeviceEventItemWidget::paintEvent(QPaintEvent* event)
{
    if (isHovered()) {
        QPainter painter(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor("#105A80E5"));
        painter.drawRect(rect());
    }
    BaseListViewItemWidget::paintEvent(event);
}

void AlarmDeviceEventItemWidget::onChecked(bool checked)
{
    emit sendChecked(m_eventId, checked);
}

void AlarmDeviceEventItemWidget::onIconBtnClicked()
{
    if (m_picture.isNull())
        return;
    // The full picture, decoded now; from the event loop, with a copy: a poll
    // while the picture is shown rebuilds the rows, this one included.
    const QList<QPixmap> pictures = PictureDownloadManager::getInstance()->getPictures(m_eventId);
    if (pictures.isEmpty() || pictures.first().isNull()) {
        // The picture cache let the set go since the row showed it: it is
        // fetched again and shown when it is in.
        if (!m_showWhenFetched) {
            m_showWhenFetched = true;
            askPicture();
        }
        return;
    }
    m_showWhenFetched = false;
    QTimer::singleShot(0, [picture = pictures.first()] { ImageShowDialog::showImage(picture, nullptr); });
}

void AlarmDeviceEventItemWidget::onDetailBtnClicked()
{
    // The list's owner opens the dialog: a poll may rebuild the rows, this
    // one included, while the dialog runs.
    emit sendDetail(m_eventId);
}

void AlarmDeviceEventItemWidget::onDeleteBtnClicked()
{
    emit sendDelete(m_eventId);
}
