#include "AlarmWindow.h"

#include "AlarmDeviceEventListWidget.h"
#include "AlarmEventDetailDialog.h"
#include "AlarmEventManager.h"
#include "AlarmSidebarView.h"
#include "Clock.h"
#include "DateTimeLineEditFrame.h"
#include "DeviceListFailureView.h"
#include "DeviceManager.h"
#include "IconButton.h"
#include "LineEditFrame.h"
#include "MsgTipDialog.h"
#include "MsgTipToast.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

const int kMaxMisses = 5;
int g_afterLoadMs = 500;
int g_betweenPollsMs = 1000;

QLabel* makeFormLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("QLabel{font-size:14px;color:#333333}"));
    return label;
}

IconButton* makeButton(const QString& icon, const QString& text, int width, QWidget* parent)
{
    auto* button = new IconButton(parent);
    button->setIconName(icon, QString());
    button->setIconSize(16, 16);
    // At least the given width; wider where the text needs it.
    button->setFixedSize(width, 36);
    button->setAdaptiveSize(true);
    button->setTextColor(QColor(Qt::white));
    button->setFontSize(14);
    button->setText(text);
    button->setAutoDefault(false);
    return button;
}

// A gap of the filter bar: `widest` where the bar has room, down to 12 px
// where it has not.
QWidget* makeGap(int widest, QWidget* parent)
{
    auto* gap = new QWidget(parent);
    gap->setMinimumWidth(12);
    gap->setMaximumWidth(widest);
    gap->setFixedHeight(1);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return gap;
}

// A field of the filter bar: 200 px where the bar has room, down to
// `least` (the date and its arrow need 140).
void setFieldWidth(QWidget* field, int least = 130)
{
    field->setFixedHeight(36);
    field->setMinimumWidth(least);
    field->setMaximumWidth(200);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

} // namespace

AlarmWindow::AlarmWindow(QWidget* parent) : BaseContentWindow(parent)
{
    initView();
    initConnect();
    initData();
}

AlarmWindow::~AlarmWindow()
{
    // The list holds records of the store: it lets go of them first, and the
    // store's pending answers are withdrawn with the page that asked.
    m_timer->stop();
    m_eventList->clearData();
    AlarmEventManager::getInstance()->clearCache();
}

void AlarmWindow::initView()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_sidebar = new AlarmSidebarView(this);
    m_sidebar->setStyleSheet(QStringLiteral("AlarmSidebarView{background:#FFFFFF}"));
    layout->addWidget(m_sidebar);

    auto* column = new QVBoxLayout();
    column->setContentsMargins(10, 10, 10, 10);
    auto* frame = new QFrame(this);
    frame->setStyleSheet(QStringLiteral(".QFrame{background:#FFFFFF; border-radius:4px}"));
    column->addWidget(frame);
    layout->addLayout(column, 1);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);

    auto* filter = new QFrame(frame);
    filter->setFixedHeight(96);
    auto* filterLayout = new QHBoxLayout(filter);
    // 12 px at the right: the last button keeps off the frame's edge.
    filterLayout->setContentsMargins(0, 0, 12, 0);
    filterLayout->setSpacing(0);
    filterLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // At its widest the bar needs about 1,200 px, more than the page has
    // beside the side bar on a small screen: the gaps and then the fields
    // give way, and no widget covers another.
    filterLayout->addWidget(makeGap(30, filter));
    filterLayout->addWidget(makeFormLabel(tr("form_item_label_faceid"), filter));
    m_faceIdEdit = new LineEditFrame(filter);
    setFieldWidth(m_faceIdEdit);
    m_faceIdEdit->lineEdit()->setPlaceholderText(tr("placeholder_please_enter"));
    filterLayout->addWidget(m_faceIdEdit);
    filterLayout->addWidget(makeGap(40, filter));
    filterLayout->addWidget(makeFormLabel(tr("form_item_label_event_type"), filter));
    m_typeBox = new QComboBox(filter);
    setFieldWidth(m_typeBox);
    m_typeBox->setView(new QListView(m_typeBox));
    filterLayout->addWidget(m_typeBox);
    filterLayout->addWidget(makeGap(40, filter));
    filterLayout->addWidget(makeFormLabel(tr("form_item_label_time"), filter));
    m_dateEdit = new DateTimeLineEditFrame(filter);
    setFieldWidth(m_dateEdit, 140);
    m_dateEdit->setTimeFormat(QStringLiteral("yyyy-MM-dd"));
    m_dateEdit->setCalendarPopup(true);
    filterLayout->addWidget(m_dateEdit);
    filterLayout->addWidget(makeGap(40, filter));
    m_searchBtn = makeButton(QStringLiteral("search_btn"), tr("btn_text_search"), 76, filter);
    m_searchBtn->setBackgroundColor(Color21);
    filterLayout->addWidget(m_searchBtn);
    filterLayout->addSpacing(10);
    m_resetBtn = makeButton(QStringLiteral("reset_btn"), tr("btn_text_reset"), 76, filter);
    m_resetBtn->setBackgroundColor(QColor("#27ABEB"));
    filterLayout->addWidget(m_resetBtn);
    filterLayout->addSpacing(10);
    m_deleteBtn = makeButton(QStringLiteral("delete_white"), tr("btn_text_bulk_delete_bulk_delete"), 108, filter);
    m_deleteBtn->setBackgroundColor(QColor("#E54C3D"));
    filterLayout->addWidget(m_deleteBtn);
    filterLayout->addStretch();
    frameLayout->addWidget(filter);

    m_eventList = new AlarmDeviceEventListWidget(frame);
    frameLayout->addWidget(m_eventList, 1);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_dayTimer = new QTimer(this);
    m_dayTimer->setSingleShot(true);
}

void AlarmWindow::initConnect()
{
    connect(m_timer, &QTimer::timeout, this, &AlarmWindow::onDataUpdateUpdateTimeout);
    connect(m_sidebar, &AlarmSidebarView::sendDeviceCheckedChange, this, &AlarmWindow::onDeviceCheckedChange);
    connect(m_resetBtn, &QAbstractButton::clicked, this, &AlarmWindow::onResetSearchBtnClicked);
    connect(m_searchBtn, &QAbstractButton::clicked, this, &AlarmWindow::onSearchBtnClicked);
    connect(m_deleteBtn, &QAbstractButton::clicked, this, &AlarmWindow::onDeleteBtnClicked);
    connect(m_eventList, &AlarmDeviceEventListWidget::sendItemDeletes, this, &AlarmWindow::onEventDeletes);
    connect(m_eventList, &AlarmDeviceEventListWidget::sendItemDetail, this, &AlarmWindow::onEventDetail);
    AlarmEventManager* store = AlarmEventManager::getInstance();
    connect(store, &AlarmEventManager::sendDeleteEventFinished, this, &AlarmWindow::onDeleteEventFinished);
    connect(store, &AlarmEventManager::sendDeleteEventFailed, this, &AlarmWindow::onDeleteEventFailed);
    connect(store, &AlarmEventManager::sendEventListFailed, this, &AlarmWindow::showReadFailure);
    connect(m_eventList, &AlarmDeviceEventListWidget::sendRetryRead, this, &AlarmWindow::onRetryRead);
    connect(m_dayTimer, &QTimer::timeout, this, &AlarmWindow::followToday);
    // Queued as the side bar's tree takes the devices: the count changes
    // after it has them.
    connect(DeviceManager::getInstance(), &DeviceManager::sendDeviceNumChange, this, &AlarmWindow::onDeviceNumChange,
            Qt::QueuedConnection);
}

void AlarmWindow::onDeviceNumChange()
{
    const bool unread = DeviceListFailureView::isListUnread();
    if (unread == std::exchange(m_listUnread, unread) || !isVisible())
        return;
    if (unread) {
        m_eventList->clearData();
        return;
    }
    // The list came after the page was entered: every device checked and
    // the day read for them, as on entering.
    m_sidebar->resetData();
    updateData(m_currentDate.isValid() ? m_currentDate : Clock::today());
}

void AlarmWindow::initData()
{
    m_listUnread = DeviceListFailureView::isListUnread();
    m_dateEdit->setDateTime(Clock::now());
    followToday();
}

void AlarmWindow::followToday()
{
    const QDateTime now = Clock::now();
    m_dateEdit->setMaxDateTime(now);
    // Read again at midnight (a little after, so that the clock has turned);
    // a timer that fires early finds the same day and waits again.
    const qint64 untilMidnight = now.msecsTo(now.date().addDays(1).startOfDay());
    m_dayTimer->start(int(qBound<qint64>(0, untilMidnight, 24 * 3600 * 1000)) + 100);
}

void AlarmWindow::setPollIntervals(int afterLoadMs, int betweenMs)
{
    g_afterLoadMs = afterLoadMs;
    g_betweenPollsMs = betweenMs;
}

void AlarmWindow::onEnter()
{
    m_sidebar->resetData();
    updateData(Clock::today());
    resetSearch();
}

void AlarmWindow::onLeave()
{
    m_timer->stop();
    m_eventList->clearData();
    AlarmEventManager::getInstance()->clearCache();
    showReadFailure();
}

void AlarmWindow::updateData() {}

void AlarmWindow::updateData(const QDate& date)
{
    m_currentDate = date;
    m_eventList->clearData();
    AlarmEventManager::getInstance()->updateAllDeviceEvent(date);
    followTypes();
    showReadFailure();
    m_missCount = 0;
    m_timer->start(g_afterLoadMs);
    qInfo().noquote() << QStringLiteral("刷新数据") << date;
}

bool AlarmWindow::isPolling() const
{
    return m_timer->isActive();
}

void AlarmWindow::onDataUpdateUpdateTimeout()
{
    m_timer->stop();
    AlarmEventManager* store = AlarmEventManager::getInstance();
    if (!store->isDataChange()) {
        // A read still on its way is followed until it answers or fails,
        // however late: only polls after the last of them count as misses.
        if (!store->pendingDevices().isEmpty()) {
            m_missCount = 0;
            m_timer->start(g_betweenPollsMs);
            return;
        }
        if (m_missCount < kMaxMisses - 1)
            m_timer->start(g_betweenPollsMs);
        ++m_missCount;
        return;
    }
    m_missCount = 0;
    refill();
    qInfo().noquote() << QStringLiteral("更新事件数据");
    m_timer->start(g_betweenPollsMs);
}

void AlarmWindow::refill()
{
    AlarmEventManager* store = AlarmEventManager::getInstance();
    QList<AlarmEventInfo*> events;
    for (const QString& eventId : store->getEventIdList(m_sidebar->getCheckedDevice())) {
        if (AlarmEventInfo* info = store->getEventInfo(eventId))
            events.append(info);
    }
    m_eventList->setAlarmData(events);
    showReadFailure();
}

void AlarmWindow::showReadFailure()
{
    AlarmEventManager* store = AlarmEventManager::getInstance();
    const QStringList failed = store->failedDevices();
    const QStringList pending = store->pendingDevices();
    const QStringList checked = m_sidebar->getCheckedDevice();
    int failedChecked = 0;
    bool loading = false;
    for (const QString& deviceId : checked) {
        if (failed.contains(deviceId))
            ++failedChecked;
        loading = loading || pending.contains(deviceId);
    }
    m_eventList->setLoading(loading);
    m_eventList->setReadFailure(failedChecked, checked.size());
}

void AlarmWindow::onRetryRead()
{
    // The day the picker shows: it may have been changed without Search
    // while the cloud was away.
    const QDate date = m_dateEdit->getDateTime().date();
    if (date != m_currentDate) {
        updateData(date);
        return;
    }
    AlarmEventManager::getInstance()->retryFailed();
    followTypes();
    showReadFailure();
    // The answers are polled for as after a load.
    m_missCount = 0;
    m_timer->start(g_afterLoadMs);
}

void AlarmWindow::onDeviceCheckedChange()
{
    refill();
}

void AlarmWindow::onSearchBtnClicked()
{
    m_eventList->setEventId(m_typeBox->currentData(Qt::UserRole).toInt());
    m_eventList->setFaceId(m_faceIdEdit->text().trimmed());
    const QDate date = m_dateEdit->getDateTime().date();
    // A day that could not be read is read again; a day read is filtered.
    if (date == m_currentDate && AlarmEventManager::getInstance()->failedDevices().isEmpty())
        m_eventList->performSearch();
    else
        updateData(date);
}

void AlarmWindow::onResetSearchBtnClicked()
{
    updateData(Clock::today());
    resetSearch();
}

void AlarmWindow::resetSearch()
{
    m_faceIdEdit->setText(QString());
    // The calendar's bound moves on with the clock: a page built yesterday
    // still offers today.
    const QDateTime now = Clock::now();
    followToday();
    m_dateEdit->setDateTime(now);
    m_currentDate = now.date();
    rebuildTypeBox();
    m_eventList->setEventId(-1);
    m_eventList->setFaceId(QString());
    m_eventList->performSearch();
}

void AlarmWindow::followTypes()
{
    const QMap<int, QString> types = AlarmEventManager::getInstance()->getEventTypeList();
    QMap<int, QString> offered;
    for (int i = 1; i < m_typeBox->count(); ++i)
        offered.insert(m_typeBox->itemData(i).toInt(), m_typeBox->itemText(i));
    if (offered == types)
        return;
    // The type picked stays picked where it is still offered.
    const QVariant picked = m_typeBox->currentData();
    rebuildTypeBox();
    const QSignalBlocker block(m_typeBox);
    m_typeBox->setCurrentIndex(qMax(0, m_typeBox->findData(picked)));
    // The rows shown name their types anew.
    m_eventList->setPageIndex(m_eventList->pageIndex(), true);
}

void AlarmWindow::rebuildTypeBox()
{
    const QSignalBlocker block(m_typeBox);
    m_typeBox->clear();
    m_typeBox->addItem(tr("form_item_value_select_all_activities"), -1);
    QAbstractItemView* view = m_typeBox->view();
    view->setFixedWidth(m_typeBox->width());
    const QFontMetrics metrics(view->font());
    int widest = 0;
    const QMap<int, QString> types = AlarmEventManager::getInstance()->getEventTypeList();
    for (auto it = types.constBegin(); it != types.constEnd(); ++it) {
        m_typeBox->addItem(it.value(), it.key());
        widest = qMax(widest, metrics.boundingRect(it.value()).width() + 1);
    }
    if (widest + 40 > view->width())
        view->setFixedWidth(widest + 40);
    m_typeBox->setCurrentIndex(0);
}

void AlarmWindow::onDeleteBtnClicked()
{
    const QStringList ids = m_eventList->getCheckedEvent();
    if (ids.isEmpty()) {
        MsgTipToast::showMisTips(tr("toast_no_event_selected"), this);
        return;
    }
    onEventDeletes(ids);
}

void AlarmWindow::onEventDeletes(const QStringList& eventIdList)
{
    MsgTipDialog dialog(tr("modal_text_sure_to_delete"), this);
    if (!dialog.exec())
        return;
    AlarmEventManager::getInstance()->deleteAlarmEvent(eventIdList);
    m_eventList->deleteEvent(eventIdList);
}

void AlarmWindow::onDeleteEventFinished(const QString& deviceId, const QDate& date)
{
    Q_UNUSED(deviceId)
    Q_UNUSED(date)
    MsgTipToast::showMisTips(tr("toast_removed_successfully"), this);
}

void AlarmWindow::onDeleteEventFailed(const QString& deviceId, const QDate& date)
{
    qWarning().noquote() << QStringLiteral("事件删除失败") << deviceId << date;
    MsgTipToast::showMisTips(tr("toast_removed_failed"), this);
    // The store still holds the refused events: they come back.
    refill();
}

void AlarmWindow::onEventDetail(const QString& eventId)
{
    if (m_detailDialog)
        return;
    // Parented to the page, not to the row: a poll may rebuild the rows while
    // the dialog runs, and a forced logout may delete the page itself, taking
    // the dialog with it. Nothing of the page is touched after exec().
    QPointer<AlarmEventDetailDialog> dialog = new AlarmEventDetailDialog(eventId, this);
    m_detailDialog = dialog.data();
    dialog->exec();
    delete dialog.data();
}
