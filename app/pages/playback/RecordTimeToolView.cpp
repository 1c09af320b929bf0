/*
 * Feeds the time axis from the recording store. Device, day and event type form a key: each setter
 * changes one part and then reads both lists for the whole key again. Store reports that match the
 * shown device and day take the same path, so a list that arrives late still reaches the axis. In
 * the other direction, the axis's seeks and date changes go out as this widget's own signals.
 */
#include "RecordTimeToolView.h"

#include "Clock.h"
#include "IconButton.h"
#include "MenuButton.h"
#include "MenuWidget.h"
#include "RecordPlayVideoManager.h"
#include "RecordTimeAxisWidget.h"
#include "RecordVideoManager.h"

#include <QHBoxLayout>

RecordTimeToolView::RecordTimeToolView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(50, 0, 60, 0);
    layout->setSpacing(6);

    m_axis = new RecordTimeAxisWidget(this);
    m_axis->setFixedHeight(58);
    layout->addWidget(m_axis, 1);

    auto pageButton = [this](const QString& icon, const QString& tip) {
        auto* btn = new IconButton(this);
        btn->setFixedSize(12, 22);
        btn->setIconSize(12, 12);
        btn->setIconName(icon);
        btn->setToolTip(tip);
        return btn;
    };
    m_previousBtn = pageButton(QStringLiteral("btn_arrow_left"), tr("pagination_previous_page"));
    m_nextBtn = pageButton(QStringLiteral("btn_arrow_right"), tr("pagination_next_page"));
    layout->addWidget(m_previousBtn, 0, Qt::AlignBottom);
    layout->addWidget(m_nextBtn, 0, Qt::AlignBottom);

    m_spanBtn = new MenuButton(this);
    m_spanBtn->setFixedSize(68, 22);
    // Owned here: the kit's factory makes it without a parent.
    m_spanMenu = MenuWidget::getTimeAxisTypeMenu(nullptr);
    m_spanBtn->setMenu(m_spanMenu);
    layout->addWidget(m_spanBtn, 0, Qt::AlignBottom);

    connect(m_axis, &RecordTimeAxisWidget::sendSeekPlayTime, this, &RecordTimeToolView::sendSeekPlayTime);
    connect(m_axis, &RecordTimeAxisWidget::sendPlayDateChange, this, &RecordTimeToolView::sendPlayDateChange);
    // The left arrow is wired to lastPage, which here stands for the page before.
    connect(m_previousBtn, &QAbstractButton::clicked, m_axis, &RecordTimeAxisWidget::lastPage);
    connect(m_nextBtn, &QAbstractButton::clicked, m_axis, &RecordTimeAxisWidget::nextPage);
    connect(m_spanBtn, &MenuButton::sendCheckedActionChange, this, &RecordTimeToolView::onTimeTypeChange);
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    connect(store, &RecordPlayVideoManager::sendRecordVideoUpdate, this, &RecordTimeToolView::onRecordVideoUpdate);
    connect(store, &RecordPlayVideoManager::sendEventVideoUpdate, this, &RecordTimeToolView::onEventVideoUpdate);
    // Must follow the connect above: choosing an action emits sendCheckedActionChange, which
    // carries the first scale to the axis.
    m_spanBtn->setCheckedAction(int(TimeAxis_1440));

    setCurrentDate(Clock::today());
}

RecordTimeToolView::~RecordTimeToolView()
{
    // This body runs before QWidget deletes its children, so the span button still exists when its
    // menu goes.
    delete m_spanMenu;
}

void RecordTimeToolView::setCurrentDate(const QDate& date)
{
    m_date = date;
    m_axis->setCurrentShowData(date);
    updateRecordTime();
}

// The page passes an empty id when it closes play. The event type is kept here; the page resets it
// separately.
void RecordTimeToolView::setPlayDevice(const QString& deviceId)
{
    m_deviceId = deviceId;
    updateRecordTime();
}

void RecordTimeToolView::setDisplayEventId(int eventType)
{
    // The page sets -1 on a device change, so that costs a second read only if a filter was on.
    if (eventType == m_eventType)
        return;
    m_eventType = eventType;
    updateRecordTime();
}

// May be invalid: the page checks it and falls back to another time.
QDateTime RecordTimeToolView::getCurScaleLineTime() const
{
    return m_axis->getCurScaleLineTime();
}

void RecordTimeToolView::setCurrentPlayTime(const QDateTime& time)
{
    m_axis->setCurrentPlayTime(time);
}

QDateTime RecordTimeToolView::getNextEventStartTime() const
{
    return m_axis->getNextEventStartTime();
}

void RecordTimeToolView::shiftingTime(int seconds)
{
    m_axis->shiftingTime(seconds);
}

// Tells about the play line's place, so the page moves the line with setCurrentPlayTime before it
// asks.
bool RecordTimeToolView::isEventVideo() const
{
    return m_axis->isEventVideo();
}

// The cast is unchecked: the menu's action ids have to be TimeAxisType values.
void RecordTimeToolView::onTimeTypeChange(int minutes)
{
    m_axis->setScaleType(TimeAxisType(minutes));
}

void RecordTimeToolView::onRecordVideoUpdate(const QString& deviceId, const QDate& date)
{
    if (deviceId == m_deviceId && date == m_date)
        updateRecordTime();
}

// Recordings are read again too, since the axis takes both lists in one call.
void RecordTimeToolView::onEventVideoUpdate(const QString& deviceId, const QDate& date)
{
    if (deviceId == m_deviceId && date == m_date)
        updateRecordTime();
}

void RecordTimeToolView::updateRecordTime()
{
    if (!m_date.isValid())
        return;
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    const QList<RecordVideoInfo> general = store->getRecordList(m_deviceId, m_date);
    // The store filters by type before the merge, so merged blocks come only from events of the
    // shown type.
    const QList<RecordVideoInfo> events = RecordVideoManager::mergeTimeData(
        store->getEventRecordList(m_deviceId, m_date, m_eventType));
    m_axis->setVideoDataBlockList(general, events);
}
