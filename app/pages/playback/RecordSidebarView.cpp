/*
 * Builds the playback page's side column and keeps its device lists, count and calendar marks in
 * step with the shared managers. Clicks in the tree or in the search results leave as
 * sendDeviceClickPlay, and a picked day as sendCurrentDateChange. In the other direction, signals
 * from DeviceManager, RecordPlayerManager and RecordPlayVideoManager refresh the count, the
 * playing rows and the marks. onDeviceNumChange settles what the list area shows, and reads the
 * search list's hidden flag to know whether a search is on.
 */
#include "RecordSidebarView.h"

#include "CalenderWidget.h"
#include "Clock.h"
#include "DeviceListFailureView.h"
#include "DeviceManager.h"
#include "DeviceSearchList.h"
#include "DeviceTreeWidget.h"
#include "GroupManager.h"
#include "IconButton.h"
#include "IconLabel.h"
#include "RecordPlayVideoManager.h"
#include "RecordPlayerManager.h"
#include "SearchLineEdit.h"
#include "TreeRecordDeviceItemWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A full slide takes seven ticks, about 140 ms: 45, 90 and so on up to 270, then 315 is clamped to
// kWidth, 300.
constexpr int kSlideStep = 45;
constexpr int kSlideMs = 20;

} // namespace

RecordSidebarView::RecordSidebarView(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("RecordSidebarView"));
    setStyleSheet(QStringLiteral(".QFrame{background:#F6F6F6}"));
    // The order matters: initConnect needs the widgets made by initView, and initData fills those
    // widgets.
    initView();
    initConnect();
    initData();
}

void RecordSidebarView::initView()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* searchRow = new QHBoxLayout();
    searchRow->setContentsMargins(20, 0, 10, 0);
    searchRow->setSpacing(10);
    m_searchEdit = new SearchLineEdit(this);
    m_searchEdit->lineEdit()->setPlaceholderText(tr("placeholder_enter_name_or_id"));
    m_searchEdit->setFixedHeight(32);
    searchRow->addWidget(m_searchEdit, 1);
    m_layoutBtn = new IconButton(QStringLiteral("device_list"), this);
    m_layoutBtn->setCheckedIconName(QStringLiteral("device_card"));
    m_layoutBtn->setCheckable(true);
    m_layoutBtn->setFixedSize(24, 24);
    m_layoutBtn->setIconSize(24, 24);
    m_layoutBtn->setToolTip(tr("btn_text_tooltip_card_layout"));
    searchRow->addWidget(m_layoutBtn);

    auto* titleRow = new QHBoxLayout();
    titleRow->setContentsMargins(20, 0, 15, 0);
    titleRow->setSpacing(6);
    auto* title = new QLabel(tr("wrap_title_device_list"), this);
    title->setStyleSheet(QStringLiteral("QLabel{font:bold;font-size:20px}"));
    titleRow->addWidget(title);
    m_tipIcon = new IconLabel(QStringLiteral("device_list_tip"), this);
    m_tipIcon->setFixedSize(16, 16);
    m_tipIcon->setIconSize(16, 16);
    m_tipIcon->setToolTip(tr("tooltip_click_drag_device"));
    titleRow->addWidget(m_tipIcon);
    titleRow->addStretch();
    m_countLabel = new QLabel(this);
    m_countLabel->setStyleSheet(QStringLiteral("QLabel{font-size:14px;color:#666666}"));
    titleRow->addWidget(m_countLabel);

    layout->addSpacing(20);
    layout->addLayout(searchRow);
    layout->addSpacing(20);
    layout->addLayout(titleRow);
    layout->addSpacing(20);

    // The search list calls this to make a row for a device. Connecting the row here sends its
    // play request out through the same signal as the tree's, so a listener need not know which
    // list it came from.
    m_searchList = new DeviceSearchList(
        [this](const QString& deviceId) {
            auto* row = new TreeRecordDeviceItemWidget(deviceId);
            connect(row, &TreeDeviceItemWidget::sendPlay, this, &RecordSidebarView::sendDeviceClickPlay);
            return row;
        },
        this);
    m_searchList->hide();
    // The search list, the tree and the failure view have the same stretch and take up the same
    // area; onSearchAccept and onDeviceNumChange choose which of them show.
    layout->addWidget(m_searchList, 1);
    m_tree = new DeviceTreeWidget(DeviceTreeWidget::RecordList, this);
    layout->addWidget(m_tree, 1);
    // In place of the tree's empty groups while the account's list cannot be
    // read.
    m_failureView = new DeviceListFailureView(this);
    m_failureView->hide();
    layout->addWidget(m_failureView, 1);

    m_calender = new CalenderWidget(this);
    m_calender->setFixedHeight(260);
    m_calender->setStyleSheet(QStringLiteral(".CalenderWidget{background:#F6F6F6}"));
    layout->addWidget(m_calender);

    // Stands in for the calendar while that is folded away, and starts hidden because the calendar
    // starts open.
    m_expandBar = new QWidget(this);
    m_expandBar->setFixedHeight(40);
    auto* expandLayout = new QHBoxLayout(m_expandBar);
    expandLayout->setContentsMargins(0, 0, 0, 0);
    m_expandBtn = new IconButton(QStringLiteral("calender_arrow_double_up"), m_expandBar);
    m_expandBtn->setFixedSize(100, 22);
    m_expandBtn->setIconSize(11, 11);
    m_expandBtn->setText(tr("btn_text_expand_calendar"));
    expandLayout->addWidget(m_expandBtn, 0, Qt::AlignCenter);
    m_expandBar->hide();
    layout->addWidget(m_expandBar);

    // A repeating timer: it ticks until onTimeout finds the width at one of its ends and stops it.
    m_slideTimer = new QTimer(this);
}

void RecordSidebarView::initConnect()
{
    connect(m_slideTimer, &QTimer::timeout, this, &RecordSidebarView::onTimeout);
    connect(m_layoutBtn, &IconButton::clicked, this, &RecordSidebarView::onCardBtnClicked);
    connect(m_searchEdit, &SearchLineEdit::sendTextChanged, this, &RecordSidebarView::onSearchAccept);
    connect(m_searchList, &DeviceSearchList::sendMatchCountChange, this, &RecordSidebarView::onDeviceNumChange);
    connect(m_calender, &CalenderWidget::sendHide, this, &RecordSidebarView::onCalenderHideBtnClicked);
    connect(m_calender, &CalenderWidget::sendCurrentDateChange, this, &RecordSidebarView::sendCurrentDateChange);
    connect(m_expandBtn, &IconButton::clicked, this, &RecordSidebarView::onExpandBtnClicked);
    connect(m_tree, &DeviceTreeWidget::sendPlay, this, &RecordSidebarView::sendDeviceClickPlay);
    connect(DeviceManager::getInstance(), &DeviceManager::sendDeviceNumChange, this,
            &RecordSidebarView::onDeviceNumChange);
    // The table that follows a failed reading brings its names and ids.
    connect(DeviceManager::getInstance(), &DeviceManager::sendDeviceListFailed, this, [this](bool failed) {
        if (!failed)
            updateCompleter();
        // Needed for both outcomes: a failure brings up the failure view and blanks the count, a
        // success puts the tree and the number back.
        onDeviceNumChange();
    });
    connect(RecordPlayerManager::getInstance(), &RecordPlayerManager::sendDeviceStateChange, this,
            &RecordSidebarView::onDeviceStateChange);
    // Recordings and events share one slot, because updateRecordCalender sets both kinds of marks
    // anyway.
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    connect(store, &RecordPlayVideoManager::sendRecordCalenderUpdate, this, &RecordSidebarView::onRecordCalenderUpdate);
    connect(store, &RecordPlayVideoManager::sendEventCalenderUpdate, this, &RecordSidebarView::onRecordCalenderUpdate);
}

void RecordSidebarView::initData()
{
    for (const GroupInfo& group : GroupManager::getInstance()->getGroupList())
        m_tree->addGroup(group);
    m_tree->onGroupExpandedChange(GroupManager::getDefaultGroupId(), true);
    updateCompleter();
    onDeviceNumChange();
}

// Each device adds two entries, its id and its name, so typing the start of either can offer it.
// The list is rebuilt whole, which also drops devices that are gone.
void RecordSidebarView::updateCompleter()
{
    QStringList completion;
    for (DeviceMainInfo* device : DeviceManager::getInstance()->getDeviceMainList())
        completion << device->deviceId << device->name;
    m_searchEdit->setCompleter(completion);
}

void RecordSidebarView::resetData()
{
    updateCompleter();
    m_calender->setSelectDate(Clock::today());
}

// The id is stored first because updateRecordCalender reads it. Passing the same id again is not
// skipped and refreshes the marks.
void RecordSidebarView::setPlayDevice(const QString& deviceId)
{
    m_deviceId = deviceId;
    updateRecordCalender();
}

QDate RecordSidebarView::getCurDate() const
{
    return m_calender->getCurDate();
}

void RecordSidebarView::setCurrentDate(const QDate& date)
{
    m_calender->setSelectDate(date);
}

QString RecordSidebarView::countText() const
{
    return m_countLabel->text();
}

bool RecordSidebarView::isSliding() const
{
    return m_slideTimer->isActive();
}

// The widget must be shown first, since a finished slide out leaves it hidden. The slide goes on
// from the current width: if hiding has got to 165, the next tick gives 210 rather than starting
// over from 0.
void RecordSidebarView::showSidebar()
{
    show();
    m_slideStep = kSlideStep;
    m_slideTimer->start(kSlideMs);
}

// The column stays visible while it shrinks; onTimeout hides it when the width reaches 0.
void RecordSidebarView::hideSidebar()
{
    m_slideStep = -kSlideStep;
    m_slideTimer->start(kSlideMs);
}

void RecordSidebarView::onTimeout()
{
    // The clamp makes the exact comparisons below work. Hiding runs 300, 255 and so on to 30, and
    // the next step of -15 becomes 0; without the clamp neither end would be met exactly and the
    // timer would go on.
    const int width = qBound(0, this->width() + m_slideStep, kWidth);
    setFixedWidth(width);
    if (width == 0) {
        m_slideTimer->stop();
        hide();
    } else if (width == kWidth) {
        m_slideTimer->stop();
    }
}

// The calendar and the expand bar are swapped as a pair here and in hideCalender, so one of them
// is there to use. Hiding comes before showing, so the column need not find room for both.
void RecordSidebarView::showCalender()
{
    m_expandBar->hide();
    m_calender->show();
}

void RecordSidebarView::hideCalender()
{
    m_calender->hide();
    m_expandBar->show();
}

void RecordSidebarView::onCalenderHideBtnClicked()
{
    hideCalender();
}

void RecordSidebarView::onExpandBtnClicked()
{
    showCalender();
}

void RecordSidebarView::onCardBtnClicked(bool checked)
{
    m_tree->setLayMode(checked);
    // The tip names the layout the next press gives, not the current one, which is why the checked
    // state offers the list.
    m_layoutBtn->setToolTip(checked ? tr("btn_text_tooltip_list_layout") : tr("btn_text_tooltip_card_layout"));
}

void RecordSidebarView::onSearchAccept(const QString& text)
{
    // Clearing the box ends the search. The search list is hidden before onDeviceNumChange runs,
    // because that method takes its visibility as the sign of a search; it also hides the tree
    // again if the device list is unread.
    if (text.isEmpty()) {
        m_searchList->endSearch();
        m_searchList->hide();
        m_tree->show();
        onDeviceNumChange();
        return;
    }
    // An id matches only in full, a name in part (the device table's rule).
    m_searchList->setSearchText(text);
    m_tree->hide();
    m_searchList->show();
    onDeviceNumChange();
}

void RecordSidebarView::onDeviceNumChange()
{
    // isHidden reports the list's own flag. isVisible would also be false while the whole side bar
    // is hidden, and a running search would then be taken for none.
    const bool searching = !m_searchList->isHidden();
    // An empty table after a failed reading is no account without devices:
    // no "0", no empty groups, but the failure and Retry.
    const bool unread = DeviceListFailureView::isListUnread();
    // With 12 devices and a search that finds 3, the label reads 3; without the search it reads
    // 12. While the list is unread and no search is on, it stays blank.
    const int count = searching ? m_searchList->matchCount() : DeviceManager::getInstance()->getDeviceInfoList().size();
    m_countLabel->setText(unread && !searching ? QString() : QString::number(count));
    m_tree->setVisible(!searching && !unread);
    // Shown while the list is unread even during a search, and then it shares the area with the
    // search results.
    m_failureView->setVisible(unread);
}

bool RecordSidebarView::isListFailureShown() const
{
    // Asks for the view's own flag, so the answer holds even while the side bar is slid out.
    return !m_failureView->isHidden();
}

// Both lists are told, including the one not on screen, so that starting or ending a search does
// not bring up rows with an old playing state.
void RecordSidebarView::onDeviceStateChange(const QString& deviceId, bool playing)
{
    m_tree->onDevicePlayStateChange(deviceId, playing);
    m_searchList->onDevicePlayStateChange(deviceId, playing);
}

void RecordSidebarView::onRecordCalenderUpdate(const QString& deviceId)
{
    // Updates for other devices are dropped, since the calendar marks one device's days.
    if (deviceId == m_deviceId)
        updateRecordCalender();
}

void RecordSidebarView::updateRecordCalender()
{
    // Without a device both sets stay empty, and handing them over below still matters: it clears
    // the marks of the device shown before.
    QSet<QDate> records;
    QSet<QDate> events;
    if (!m_deviceId.isEmpty()) {
        RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
        // The range runs from the start of 2000 to today, so one request covers whichever month
        // the user turns to and asks for no future days.
        const QDate from(2000, 1, 1);
        const QDate to = Clock::today();
        records = store->getRecordCalender(m_deviceId, from, to);
        events = store->getEventCalender(m_deviceId, from, to);
    }
    m_calender->setRecordDateList(records);
    m_calender->setEvenDateList(events);
}
