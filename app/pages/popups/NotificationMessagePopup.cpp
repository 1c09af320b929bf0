#include "NotificationMessagePopup.h"

#include "BaseListWidget.h"
#include "BasicLabel.h"
#include "DeviceManager.h"
#include "EventNotice.h"
#include "IconButton.h"
#include "NoticeEventItemWidget.h"
#include "PictureDownloadManager.h"

#include <QGraphicsOpacityEffect>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 418;
constexpr int kCollapsedHeight = 150;
constexpr int kRowHeight = 110;
constexpr int kListChrome = 70;
// Below the list, the band that the expand button's arrow sits in: the rows
// end above it, so the arrow never covers a row's time.
constexpr int kArrowBand = 18;

} // namespace

NotificationMessagePopup::NotificationMessagePopup(QWidget* parent) : QFrame(parent)
{
    setStyleSheet(QStringLiteral(".NotificationMessagePopup{background:transparent}"));

    m_mainFrame = new QFrame(this);
    m_mainFrame->setObjectName(QStringLiteral("NoticeMainFrame"));

    m_headerFrame = new QFrame(m_mainFrame);
    m_headerFrame->setFixedHeight(40);
    auto* title = new QLabel(tr("wrap_title_message_notification"), m_headerFrame);
    m_countLabel = new BasicLabel(m_headerFrame);
    m_countLabel->setAlignment(Qt::AlignCenter);
    m_countLabel->setTextColor(QColor("#FFFFFF"));
    m_countLabel->setBackgroundColor(QColor("#E54C3D"));
    m_countLabel->setFontSize(14);
    m_countLabel->setRadius(-1);
    m_countLabel->setFixedSize(20, 20);
    m_closeBtn = new IconButton(QStringLiteral("close_down_item"), m_headerFrame);
    m_closeBtn->setFixedSize(16, 16);
    auto* headerLayout = new QHBoxLayout(m_headerFrame);
    headerLayout->setContentsMargins(20, 0, 20, 0);
    headerLayout->setSpacing(10);
    headerLayout->addWidget(title);
    headerLayout->addWidget(m_countLabel);
    headerLayout->addStretch();
    headerLayout->addWidget(m_closeBtn);

    m_listWidget = new BaseListWidget(m_mainFrame);
    m_listWidget->setNoticeEventItemStyle();
    m_listWidget->hide();
    m_singleItem = new NoticeEventItemWidget(m_mainFrame);
    m_singleItem->setFixedHeight(100);

    auto* mainLayout = new QVBoxLayout(m_mainFrame);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    mainLayout->addWidget(m_headerFrame);
    mainLayout->addWidget(m_listWidget, 1);
    mainLayout->addWidget(m_singleItem, 1);
    m_mainLayout = mainLayout;

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(0);
    layout->addWidget(m_mainFrame);

    m_expandBtn = new IconButton(this);
    m_expandBtn->setIconName(QStringLiteral("notice_expand"), QStringLiteral("notice_retract"));
    m_expandBtn->setCheckable(true);
    m_expandBtn->setFixedSize(28, 28);
    // The arrow's own size: drawn at the button's size it would reach past
    // the card's edge.
    m_expandBtn->setIconSize(16, 16);
    m_expandBtn->hide();

    connect(m_closeBtn, &QPushButton::clicked, this, &NotificationMessagePopup::clear);
    connect(m_expandBtn, &QPushButton::clicked, this, &NotificationMessagePopup::onExpandBtnClicked);
    connect(m_listWidget->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &NotificationMessagePopup::onListWidgetScroll);
    connect(m_singleItem, &NoticeEventItemWidget::sendShowAlarm, this, &NotificationMessagePopup::onShowAlarmEvent);
    connect(PictureDownloadManager::getInstance(), &PictureDownloadManager::sendDownFinished, this,
            &NotificationMessagePopup::onImageDownFinished, Qt::QueuedConnection);

    m_opacityEffect = new QGraphicsOpacityEffect(this);
    m_opacityEffect->setOpacity(1.0);
    setGraphicsEffect(m_opacityEffect);
    m_slideTimer = new QTimer(this);
    connect(m_slideTimer, &QTimer::timeout, this, &NotificationMessagePopup::onOpacityTimeout);
    setCount(0);
    resize(kWidth, kCollapsedHeight);
}

void NotificationMessagePopup::setPos(const QPoint& pos)
{
    m_targetPos = pos;
    m_slideTimer->start(m_slideInterval);
}

bool NotificationMessagePopup::isSliding() const
{
    return m_slideTimer->isActive();
}

void NotificationMessagePopup::addEventNotice(const QString& deviceId, const win::DeviceEventInfo& eInfo)
{
    const qint64 duration = DeviceManager::getInstance()->isLowPower(deviceId) ? 15 : 30;
    addEventNotice(EventNotice::toAlarmEvent(deviceId, eInfo, duration));
}

void NotificationMessagePopup::addEventNotice(const AlarmEventInfo& info)
{
    m_events.prepend(info);
    dropOldest();
    setCount(m_events.size());
    // A pop-up hidden by its owner while expanded comes back collapsed, not
    // with an unchecked button over a list of rows.
    if (isHidden()) {
        show();
        if (m_expandBtn->isChecked()) {
            m_expandBtn->setChecked(false);
            onExpandBtnClicked(false);
        }
    }
    if (m_events.size() == 1) {
        m_singleItem->setAlarmEventInfo(info);
        m_listWidget->hide();
        m_singleItem->show();
        resize(kWidth, kCollapsedHeight);
        return;
    }
    if (!m_expandBtn->isChecked()) {
        m_singleItem->setAlarmEventInfo(info);
        m_expandBtn->show();
        return;
    }
    m_listWidget->addWidget(makeRow(info), info.eventId, 0);
    ++m_loadedCount;
    resizeToRows();
    m_expandBtn->show();
}

void NotificationMessagePopup::clear()
{
    // The pictures fetched for these notices are not wanted any more; one
    // still on the way is withdrawn by its row.
    QStringList fileIds;
    fileIds.reserve(m_events.size());
    for (const AlarmEventInfo& info : qAsConst(m_events))
        fileIds.append(info.eventId);
    m_listWidget->clear();
    m_listWidget->hide();
    m_singleItem->hide();
    // The dropped newest event's picture is no longer wanted.
    m_singleItem->cancelPicture();
    m_events.clear();
    setCount(0);
    m_expandBtn->setChecked(false);
    m_expandBtn->hide();
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_loadedCount = 0;
    PictureDownloadManager::getInstance()->releaseSets(fileIds);
    hide();
}

void NotificationMessagePopup::onExpandBtnClicked(bool checked)
{
    m_mainLayout->setContentsMargins(0, 0, 0, checked ? kArrowBand : 0);
    if (checked) {
        m_singleItem->hide();
        m_listWidget->show();
        loadPage();
        return;
    }
    m_listWidget->hide();
    m_singleItem->show();
    m_listWidget->clear();
    m_loadedCount = 0;
    resize(kWidth, kCollapsedHeight);
    if (!m_events.isEmpty())
        m_singleItem->setAlarmEventInfo(m_events.first());
}

void NotificationMessagePopup::onListWidgetScroll(int value)
{
    // Appending or dropping rows moves the scroll bar too (an emptied list
    // clamps it to 0 of 0 when it is next laid out); only the user's
    // scrolling to the end of a list that scrolls pages.
    if (m_loadingPage || m_listWidget->isHidden())
        return;
    const int maximum = m_listWidget->verticalScrollBar()->maximum();
    if (maximum > 0 && value == maximum)
        loadPage();
}

void NotificationMessagePopup::onImageDownFinished(const QString& fileId)
{
    // Rows are looked up on arrival: one dropped meanwhile is not found. A
    // row shows the small picture: a full one for each of a hundred rows is
    // what a client left running would keep.
    NoticeEventItemWidget* row = nullptr;
    if (!m_listWidget->isHidden())
        row = qobject_cast<NoticeEventItemWidget*>(m_listWidget->getItemWidget(fileId));
    else if (!m_singleItem->isHidden() && m_singleItem->alarmEventInfo().eventId == fileId)
        row = m_singleItem;
    if (row)
        row->updateImage(PictureDownloadManager::getInstance()->getThumbnail(fileId));
}

void NotificationMessagePopup::onShowAlarmEvent()
{
    clear();
    emit sendShowAlarmEvent();
}

void NotificationMessagePopup::onOpacityTimeout()
{
    const int x = this->x();
    const int d = m_targetPos.x() - x;
    if (d == 0) {
        setOpacity(1.0);
        m_slideTimer->stop();
        return;
    }
    QPoint next(x, this->y());
    if (qAbs(d) > 20)
        next.setX(static_cast<int>(x + d / 4.0));
    else if (qAbs(d) > 5)
        next.setX(static_cast<int>(x + d / 2.0));
    else
        next = m_targetPos;
    move(next);
    setOpacity(static_cast<double>(width() - qAbs(d)) / width());
}

void NotificationMessagePopup::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(m_mainFrame->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor("#F2F2F2"));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(frame, 10, 10);

    // The header band: rounded at the top, square at the bottom.
    const QRectF band = QRectF(m_mainFrame->x(), m_mainFrame->y(), m_mainFrame->width(), m_headerFrame->height())
                            .adjusted(1, 1, -1, 0);
    QPainterPath path;
    path.addRoundedRect(band, 10, 10);
    QPainterPath square;
    square.addRect(band.adjusted(0, band.height() / 2, 0, 0));
    path = path.united(square);
    painter.fillPath(path, QColor("#F2F2F2"));
    painter.end();
    QFrame::paintEvent(event);
}

void NotificationMessagePopup::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Centred, with its arrow inside the card: in the band below the list,
    // or below the single notice's text.
    const int bottom = height() - layout()->contentsMargins().bottom();
    m_expandBtn->move((width() - m_expandBtn->width()) / 2, bottom - kArrowBand / 2 - m_expandBtn->height() / 2);
    m_expandBtn->raise();
}

void NotificationMessagePopup::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    setOpacity(0.1);
    move(parentWidget() ? parentWidget()->width() : 0, 100);
    m_slideTimer->start(m_slideInterval);
}

void NotificationMessagePopup::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    m_slideTimer->stop();
}

void NotificationMessagePopup::setCount(int count)
{
    if (count <= 1) {
        m_countLabel->hide();
        m_countLabel->setRadius(-1);
        m_countLabel->setFixedSize(20, 20);
        m_countLabel->setFontSize(12);
        m_countLabel->clear();
    } else if (count < 100) {
        m_countLabel->show();
        m_countLabel->setText(QString::number(count));
    } else {
        // Three signs do not fit a circle: a pill 24 px high, as wide as the
        // text and its margins need.
        const QString text = QStringLiteral("99+");
        m_countLabel->show();
        m_countLabel->setFontSize(12);
        m_countLabel->setRadius(12);
        m_countLabel->setFixedSize(qMax(24, QFontMetrics(m_countLabel->font()).horizontalAdvance(text) + 12), 24);
        m_countLabel->setText(text);
    }
}

void NotificationMessagePopup::setOpacity(double opacity)
{
    if (m_opacityEffect)
        m_opacityEffect->setOpacity(opacity);
}

void NotificationMessagePopup::loadPage()
{
    if (m_pageSize < 1 || m_loadedCount >= m_events.size())
        return;
    const int end = qMin(m_loadedCount + m_pageSize, m_events.size());
    m_loadingPage = true;
    for (int i = m_loadedCount; i < end; ++i)
        m_listWidget->addWidget(makeRow(m_events.at(i)), m_events.at(i).eventId);
    m_loadedCount = end;
    resizeToRows();
    m_loadingPage = false;
}

void NotificationMessagePopup::dropOldest()
{
    // Called between a new notice's arrival and its row: the rows are those
    // of the notices after the first, loaded from the newest on, so the
    // oldest notice has the last row only when every other notice has one.
    while (m_events.size() > kKeptNotices) {
        m_events.removeLast();
        if (m_loadedCount >= m_events.size() && m_listWidget->count() > 0) {
            QListWidgetItem* last = m_listWidget->item(m_listWidget->count() - 1);
            m_listWidget->setItemWidget(last, nullptr);
            delete last;
            m_loadedCount = m_listWidget->count();
        }
    }
}

void NotificationMessagePopup::resizeToRows()
{
    // The arrow's band comes on top of the rows and the card's chrome.
    resize(kWidth, m_loadedCount * kRowHeight + kListChrome + kArrowBand);
}

NoticeEventItemWidget* NotificationMessagePopup::makeRow(const AlarmEventInfo& info)
{
    auto* row = new NoticeEventItemWidget();
    row->setAlarmEventInfo(info);
    connect(row, &NoticeEventItemWidget::sendShowAlarm, this, &NotificationMessagePopup::onShowAlarmEvent);
    return row;
}
