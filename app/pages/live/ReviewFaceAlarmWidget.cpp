/*
 * Turns face-recognition notices into entries of a list with the newest on top, and keeps a
 * running count beside a title that shrinks to fit. A notice from SdkManager is filtered and
 * completed in onDeviceEventNotice, then addFaceEvent builds the entry, asks for its picture and
 * trims the list. The picture arrives later through PictureDownloadManager and is matched to its
 * entries by face id. Separately, each resize of the title label leads through the event filter to
 * fitTitle.
 */
#include "ReviewFaceAlarmWidget.h"

#include "AppLook.h"
#include "BaseListWidget.h"
#include "EventNotice.h"
#include "PictureDownloadManager.h"
#include "ReviewFaceCaptureItemWidget.h"
#include "SdkManager.h"

#include <QDebug>
#include <QFontMetrics>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ReviewFaceAlarmWidget::ReviewFaceAlarmWidget(QWidget* parent) : QWidget(parent)
{
    // The whole title is kept apart from the label, because fitTitle may put an elided text there
    // and must measure from the full one next time.
    m_titleText = tr("article_title_face_record_list");
    m_title = new QLabel(m_titleText, this);
    m_title->setStyleSheet(QStringLiteral("QLabel{font:bold;font-size:20px}"));
    // Its width is what the count leaves (fitTitle), never more than the bar.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The label is watched rather than this widget: a longer count narrows the title without the
    // side bar itself changing size.
    m_title->installEventFilter(this);
    const QString countStyle = QStringLiteral("QLabel{color:#999999;font-size:12px}");
    auto* total = new QLabel(tr("form_item_label_total"), this);
    total->setStyleSheet(countStyle);
    m_countLabel = new QLabel(this);
    m_countLabel->setStyleSheet(countStyle);
    auto* header = new QHBoxLayout();
    // The title takes the stretch: the count keeps its place at the right.
    header->addWidget(m_title, 1);
    header->addWidget(total);
    header->addWidget(m_countLabel);

    m_listWidget = new BaseListWidget(this);
    m_listWidget->setFaceCaptureItemStyle();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);
    layout->addLayout(header);
    layout->addWidget(m_listWidget, 1);

    connect(SdkManager::getInstance(), &SdkManager::sendDeviceEventNotice, this,
            &ReviewFaceAlarmWidget::onDeviceEventNotice);
    // Queued, so a finish emitted while addFaceEvent is still running is handled after it, when
    // the entry stands in the list.
    connect(PictureDownloadManager::getInstance(), &PictureDownloadManager::sendDownFinished, this,
            &ReviewFaceAlarmWidget::onImageDownFinished, Qt::QueuedConnection);
    setFaceNum(0);
}

void ReviewFaceAlarmWidget::addFaceEvent(const AlarmEventInfo& info)
{
    auto* item = new ReviewFaceCaptureItemWidget(info);
    // Row 0 is the top. The trimming below relies on this, as it takes the last row for the
    // oldest.
    m_listWidget->addWidget(item, info.aiId, 0);
    item->downPicture();
    setFaceNum(m_faceNum + 1);
    // A program left running sees faces all day: the oldest entry goes.
    while (m_listWidget->count() > kKeptFaces) {
        // With 200 entries kept, the 201st face leaves row 200 to remove. Clearing the item widget
        // makes Qt dispose of the entry; deleting the item takes the row out of the list, which
        // lowers count() and ends the loop. m_faceNum stays at 201.
        QListWidgetItem* oldest = m_listWidget->item(m_listWidget->count() - 1);
        m_listWidget->setItemWidget(oldest, nullptr);
        delete oldest;
    }
}

void ReviewFaceAlarmWidget::setFaceNum(int n)
{
    m_faceNum = n;
    m_countLabel->setText(tr("unit_text_item").arg(n));
}

bool ReviewFaceAlarmWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_title && event->type() == QEvent::Resize)
        fitTitle();
    return QWidget::eventFilter(watched, event);
}

// Tries bold sizes from 20 px down and stops at the first whose text is no wider than the label.
// If 12 px is still too wide the loop ends at 11, which marks the title as not fitting, and the
// size is set back to 12 for eliding.
void ReviewFaceAlarmWidget::fitTitle()
{
    const int room = m_title->contentsRect().width();
    int px = 20;
    QFont font = m_title->font();
    font.setBold(true);
    for (; px >= 12; --px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).horizontalAdvance(m_titleText) <= room)
            break;
    }
    const bool fits = px >= 12;
    px = qMax(px, 12);
    font.setPixelSize(px);
    const QString shown = fits ? m_titleText
                               : AppLook::elidedText(QFontMetrics(font), m_titleText, Qt::ElideRight, room);
    // Text and style sheet are set only when they differ, since this runs on every resize and
    // either call makes the label lay itself out again.
    if (m_title->text() != shown)
        m_title->setText(shown);
    m_title->setToolTip(fits ? QString() : m_titleText);
    const QString sheet = QStringLiteral("QLabel{font:bold;font-size:%1px}").arg(px);
    if (m_title->styleSheet() != sheet)
        m_title->setStyleSheet(sheet);
}

QString ReviewFaceAlarmWidget::countText() const
{
    return m_countLabel->text();
}

void ReviewFaceAlarmWidget::onDeviceEventNotice(const QString& deviceId, const win::DeviceEventInfo& eInfo)
{
    if (eInfo.eventType != win::DeviceEventFaceRecognition)
        return;
    AlarmEventInfo info = EventNotice::toAlarmEvent(deviceId, eInfo, 30);
    // Only the first recognition of a notice is used, so a notice with several faces still makes
    // one entry.
    if (!eInfo.recognitions.empty()) {
        info.aiId = QString::fromStdString(eInfo.recognitions.front().pictureId);
        info.personName = QString::fromStdString(eInfo.recognitions.front().personName);
    }
    if (info.personName.isEmpty())
        info.personName = tr("init_text_stranger");
    qInfo().noquote() << QStringLiteral("人脸事件") << deviceId << info.aiId;
    // The id is what a finished picture is matched by, so a notice without one makes no entry and
    // is not counted, though it has been logged.
    if (info.aiId.isEmpty())
        return;
    addFaceEvent(info);
}

void ReviewFaceAlarmWidget::onImageDownFinished(const QString& fileId)
{
    // Face ids repeat (a known face seen again): every entry of the id is
    // looked up on arrival, not only the one the list keys.
    for (int row = 0; row < m_listWidget->count(); ++row) {
        QListWidgetItem* listItem = m_listWidget->item(row);
        if (listItem->data(Qt::UserRole).toString() != fileId)
            continue;
        if (auto* item = qobject_cast<ReviewFaceCaptureItemWidget*>(m_listWidget->itemWidget(listItem)))
            item->updateImage();
    }
}
