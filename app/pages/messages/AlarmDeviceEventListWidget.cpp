/*
 * Shows alarm events one page at a time under a header, with filters, check boxes and a pager
 * below. Events pass from m_allEvents through the type and face id filters into m_showEvents, and
 * setPageIndex() copies one slice of that into a reused set of row widgets. Both lists hold bare
 * pointers that are never deleted here, so the events must outlive their stay in them. Row clicks
 * on delete and details leave as signals; deleteEvent() takes events out of the lists. Finished
 * pictures are matched to rows by event id.
 */
#include "AlarmDeviceEventListWidget.h"

#include "AlarmDeviceEventItemWidget.h"
#include "BaseListWidget.h"
#include "BasicPushButton.h"
#include "DeviceListFailureView.h"
#include "FailureRetryView.h"
#include "IconButton.h"
#include "PictureDownloadManager.h"
#include "SpinLineEdit.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

IconButton* makePageButton(const QString& icon, const QString& tip, QWidget* parent)
{
    auto* button = new IconButton(icon, parent);
    button->setFixedSize(36, 36);
    button->setIconSize(14, 14);
    button->setBorderColor(Color13, 1);
    button->setToolTip(tip);
    // An auto-default button inside a dialog would be pressed by Enter, the key that also confirms
    // a typed page number.
    button->setAutoDefault(false);
    return button;
}

} // namespace

AlarmDeviceEventListWidget::AlarmDeviceEventListWidget(QWidget* parent) : QWidget(parent)
{
    // The order matters: initData() and the connections use the widgets that initView() makes, and
    // filling the page size box comes before its signal is connected.
    initView();
    initData();
    connect(m_pageSizeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AlarmDeviceEventListWidget::onGroupComboBoxClicked);
    connect(m_preBtn, &QAbstractButton::clicked, this, &AlarmDeviceEventListWidget::onPrePageBtnClicked);
    connect(m_nextBtn, &QAbstractButton::clicked, this, &AlarmDeviceEventListWidget::onNextPageBtnClicked);
    connect(m_pageEdit, &LineEditFrame::sendAccept, this, &AlarmDeviceEventListWidget::onPageEditAccept);
    connect(m_allSelectBtn, &QAbstractButton::clicked, this, &AlarmDeviceEventListWidget::onAllSelectBtnClicked);
    // Queued, so a row is never changed from inside the manager's own emit; by the time the slot
    // runs the page may have changed, which is why it looks the row up by id.
    connect(PictureDownloadManager::getInstance(), &PictureDownloadManager::sendDownFinished, this,
            &AlarmDeviceEventListWidget::onDownFinished, Qt::QueuedConnection);
    clearData();
}

void AlarmDeviceEventListWidget::initView()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QFrame(this);
    header->setFixedHeight(50);
    header->setStyleSheet(QStringLiteral("QFrame{background:#5A80E5;}QLabel{background:transparent;color:#FFFFFF;}"));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(40, 0, 40, 0);
    headerLayout->setSpacing(10);
    m_allSelectBtn = new IconButton(header);
    // White in both states: the rows' grey box is lost on the blue header.
    m_allSelectBtn->setIconName(QStringLiteral("btn_unchecked_light"), QStringLiteral("btn_checked_light"));
    m_allSelectBtn->setCheckable(true);
    m_allSelectBtn->setFixedSize(20, 20);
    m_allSelectBtn->setIconSize(18, 18);
    headerLayout->addWidget(m_allSelectBtn, 0);
    // The stretch factors 2, 3, 2, 2, 2, 2, 2 repeat those of the row's columns, and the margins,
    // spacing and check box size match too. Change one side alone and the titles no longer stand
    // over their columns. QT_TR_NOOP only marks the keys for translation; tr() looks them up in
    // the loop.
    const std::pair<const char*, int> titles[] = {
        {QT_TR_NOOP("columns_title_alarm_screenshot"), 2}, {QT_TR_NOOP("columns_title_faceid"), 3},
        {QT_TR_NOOP("columns_title_device_id"), 2},        {QT_TR_NOOP("columns_title_name"), 2},
        {QT_TR_NOOP("columns_title_event_type"), 2},       {QT_TR_NOOP("columns_title_alarm_time"), 2},
        {QT_TR_NOOP("columns_title_view_delete"), 2},
    };
    for (const auto& title : titles) {
        auto* label = new QLabel(tr(title.first), header);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("font-size:16px"));
        // With the text's own width ignored, the stretch factors alone share out the room, apart
        // from the device id's minimum.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // As wide as the rows' column below it.
        if (qstrcmp(title.first, "columns_title_device_id") == 0)
            label->setMinimumWidth(AlarmDeviceEventItemWidget::deviceIdColumnWidth(label->font()));
        headerLayout->addWidget(label, title.second);
    }
    layout->addWidget(header);

    m_failureView = new FailureRetryView(QString(), tr("btn_text_retry_read"), this);
    m_failureView->hide();
    layout->addWidget(m_failureView);
    connect(m_failureView->retryButton(), &QAbstractButton::clicked, this, &AlarmDeviceEventListWidget::sendRetryRead);

    m_listWidget = new BaseListWidget(this);
    m_listWidget->setAlarmEventItemStyle();
    // The rows' texts, parsed once with the list's sheet rather than once
    // per row.
    m_listWidget->setStyleSheet(
        m_listWidget->styleSheet()
        + QStringLiteral("\tAlarmDeviceEventItemWidget QLabel{font-size:16px;color:#333333;background:transparent}"));
    layout->addWidget(m_listWidget, 1);
    layout->addStretch();

    auto* pager = new QFrame(this);
    pager->setFixedHeight(36);
    auto* pagerLayout = new QHBoxLayout(pager);
    pagerLayout->setContentsMargins(19, 0, 20, 0);
    pagerLayout->setSpacing(12);
    pagerLayout->addStretch();
    m_totalLabel = new QLabel(pager);
    pagerLayout->addWidget(m_totalLabel);
    m_pageSizeBox = new QComboBox(pager);
    m_pageSizeBox->setFixedSize(104, 36);
    m_pageSizeBox->setView(new QListView(m_pageSizeBox));
    pagerLayout->addWidget(m_pageSizeBox);
    m_preBtn = makePageButton(QStringLiteral("arrow_left"), tr("pagination_previous_page"), pager);
    pagerLayout->addWidget(m_preBtn);
    m_pageLabel = new QLabel(pager);
    m_pageLabel->setFixedSize(36, 36);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_pageLabel->setStyleSheet(QStringLiteral("QLabel{border:1px solid #5A80E5;color:#5A80E5;border-radius:4px}"));
    pagerLayout->addWidget(m_pageLabel);
    m_nextBtn = makePageButton(QStringLiteral("arrow_right"), tr("pagination_next_page"), pager);
    pagerLayout->addWidget(m_nextBtn);
    pagerLayout->addSpacing(8);
    pagerLayout->addWidget(new QLabel(tr("pagination_go_to"), pager));
    pagerLayout->addSpacing(-2);
    m_pageEdit = new SpinLineEdit(pager);
    m_pageEdit->setFixedSize(46, 36);
    pagerLayout->addWidget(m_pageEdit);
    pagerLayout->addSpacing(-2);
    pagerLayout->addWidget(new QLabel(tr("pagination_page"), pager));
    layout->addWidget(pager);
    layout->addSpacing(10);
}

void AlarmDeviceEventListWidget::initData()
{
    const QSignalBlocker block(m_pageSizeBox);
    int widest = 0;
    const QFontMetrics metrics(m_pageSizeBox->font());
    for (int size : {10, 20, 30}) {
        const QString text = tr("pagination_item_page").arg(size);
        m_pageSizeBox->addItem(text, size);
        widest = qMax(widest, metrics.horizontalAdvance(text));
    }
    // The 40 pixels leave room around the text: a widest text of 80 makes the box 120 wide, while
    // one of 60 needs 100 and keeps the 104 set before.
    if (m_pageSizeBox->width() < widest + 40)
        m_pageSizeBox->setFixedWidth(qMax(104, widest + 40));
}

void AlarmDeviceEventListWidget::setAlarmData(const QList<AlarmEventInfo*>& events)
{
    // Drops the old pointers at once, rows included; the new events appear only when the timer
    // fires, filtered by whatever type and face id are set by then.
    clearData();
    m_allEvents = events;
    QTimer::singleShot(0, this, [this] {
        // Newest first; the stable sort leaves events with the same start in the order they were
        // handed in.
        std::stable_sort(m_allEvents.begin(), m_allEvents.end(),
                         [](const AlarmEventInfo* a, const AlarmEventInfo* b) { return a->start > b->start; });
        updateDisplayData();
    });
}

void AlarmDeviceEventListWidget::setEventId(int eventType)
{
    // Only stored, as is the face id: the rows change at the next performSearch() or
    // setAlarmData(). The value -1 lets every type through.
    m_eventType = eventType;
}

void AlarmDeviceEventListWidget::setFaceId(const QString& faceId)
{
    // An empty id turns this filter off; otherwise an event's aiId must equal it exactly.
    m_faceId = faceId;
}

void AlarmDeviceEventListWidget::performSearch()
{
    updateDisplayData();
}

void AlarmDeviceEventListWidget::clearData()
{
    // clearList() leaves the page index at -1, so the setPageIndex(0) below is not skipped as a
    // repeat and resets the pager to page 1.
    clearList();
    m_allEvents.clear();
    updateTotalLabel(0);
    setPageIndex(0, false);
}

void AlarmDeviceEventListWidget::clearList()
{
    m_pageIndex = -1;
    // Emptied together with the list widget, whose items take their row widgets with them: a
    // pointer left here would dangle.
    m_rows.clear();
    m_listWidget->clear();
    m_showEvents.clear();
}

void AlarmDeviceEventListWidget::updateDisplayData()
{
    // The rows stay and take the new first page.
    m_pageIndex = -1;
    m_showEvents.clear();
    if (m_eventType == -1 && m_faceId.isEmpty()) {
        m_showEvents = m_allEvents;
    } else {
        // An event must pass both filters: with type 3 and a face id set, an event of type 3 with
        // another face id is left out.
        for (AlarmEventInfo* event : qAsConst(m_allEvents)) {
            if (m_eventType != -1 && event->eventType != m_eventType)
                continue;
            if (!m_faceId.isEmpty() && event->aiId != m_faceId)
                continue;
            m_showEvents.append(event);
        }
    }
    updateTotalLabel(m_showEvents.size());
    setPageIndex(0, false);
}

void AlarmDeviceEventListWidget::updateTotalLabel(int total)
{
    // While the account's list is unread, no device was asked; while no
    // device could be read, the events are unknown: no count. Nor while some
    // are still on their way: the count would change.
    const bool unknown = total == 0 && (m_nothingRead || DeviceListFailureView::isListUnread());
    // Loading comes before any count, even when events are already shown.
    if (m_loading)
        m_totalLabel->setText(tr("text_event_list_loading"));
    else
        m_totalLabel->setText(unknown ? QString() : tr("pagination_total_item").arg(total));
}

void AlarmDeviceEventListWidget::setLoading(bool loading)
{
    if (std::exchange(m_loading, loading) != loading)
        updateTotalLabel(m_showEvents.size());
}

void AlarmDeviceEventListWidget::setReadFailure(int failed, int shown)
{
    // With 3 devices shown, 3 failures mean nothing was read and the rows give way to the message;
    // 1 failure puts the message above the rows; 0 hides it.
    const bool nothingRead = failed > 0 && failed >= shown;
    m_failureView->setText(nothingRead ? tr("text_event_list_failed")
                                       : tr("text_event_list_failed_some").arg(failed).arg(shown));
    m_failureView->setVisible(failed > 0);
    // In place of the rows, it takes their room; above them, only its own.
    m_listWidget->setVisible(!nothingRead);
    // The cast holds because initView() gives this widget a QVBoxLayout.
    static_cast<QBoxLayout*>(layout())->setStretchFactor(m_failureView, nothingRead ? 1 : 0);
    if (std::exchange(m_nothingRead, nothingRead) != nothingRead)
        updateTotalLabel(m_showEvents.size());
}

void AlarmDeviceEventListWidget::setPageIndex(int index, bool force)
{
    // Previous on the first page asks for -1 and ends here. The page already shown is refilled
    // only with force, which deleteEvent() needs because its index stays the same while the events
    // change.
    if (index < 0 || (index == m_pageIndex && !force))
        return;
    m_pageIndex = index;
    m_allSelectBtn->setChecked(false);
    // With 45 events, 20 to a page and index 2, first is 40 and count is 5. Capping first at the
    // list's size keeps count from going below zero.
    const int first = qMin(index * m_pageSize, int(m_showEvents.size()));
    const int count = qMin(m_pageSize, int(m_showEvents.size()) - first);
    fitRows(count);
    for (int i = 0; i < count; ++i) {
        const AlarmEventInfo* event = m_showEvents.at(first + i);
        AlarmDeviceEventItemWidget* row = m_rows.at(i);
        // The id goes on the item and on the row's property, which getCheckedEvent() reads; the
        // row also keeps its own copy for onDownFinished().
        m_listWidget->item(i)->setData(Qt::UserRole, event->eventId);
        row->setProperty("eventId", event->eventId);
        row->setEventInfo(event);
        // Reused rows would otherwise carry their tick over to another event. Setting it in code
        // emits no clicked signal, so onItemChecked() does not run.
        row->setChecked(false);
    }
    m_listWidget->scrollToTop();
    updateCurPageLabel();
}

void AlarmDeviceEventListWidget::fitRows(int count)
{
    // Keeps m_rows.at(i) the widget of list item i by adding and removing at the end only. Going
    // from 20 rows to 5 drops the last 15; going back makes 15 new ones. takeItem() hands the item
    // over, so it has to be deleted here.
    while (m_rows.size() > count) {
        m_rows.takeLast();
        // The row goes with its item.
        delete m_listWidget->takeItem(m_listWidget->count() - 1);
    }
    if (m_rows.size() == count)
        return;
    // Every item first, then the widgets: the view lays out its items and
    // places its widgets once for the batch rather than once per row.
    const int have = m_rows.size();
    for (int i = have; i < count; ++i)
        m_listWidget->addItem(new QListWidgetItem());
    for (int i = have; i < count; ++i) {
        auto* row = new AlarmDeviceEventItemWidget();
        connect(row, &AlarmDeviceEventItemWidget::sendChecked, this, &AlarmDeviceEventListWidget::onItemChecked);
        // Queued: the owner asks or opens modally, and a poll in that loop
        // rebuilds the rows; the row's click must be over by then.
        connect(row, &AlarmDeviceEventItemWidget::sendDelete, this, &AlarmDeviceEventListWidget::onItemDelete,
                Qt::QueuedConnection);
        connect(row, &AlarmDeviceEventItemWidget::sendDetail, this, &AlarmDeviceEventListWidget::sendItemDetail,
                Qt::QueuedConnection);
        // The list takes ownership of the row, which is why it was made without a parent.
        m_listWidget->setItemWidget(m_listWidget->item(i), row);
        m_rows.append(row);
    }
}

void AlarmDeviceEventListWidget::updateCurPageLabel()
{
    m_pageLabel->setText(QString::number(m_pageIndex + 1));
    m_preBtn->setEnabled(m_pageIndex >= 1);
    // Rounds up: 45 events at 20 a page give (45 + 19) / 20 = 3 pages. No events give 0 pages,
    // which disables the next button, while the edit's range still needs an upper end of 1.
    const int pages = (m_showEvents.size() + m_pageSize - 1) / m_pageSize;
    m_nextBtn->setEnabled(m_pageIndex + 1 < pages);
    m_pageEdit->setRange(1, qMax(1, pages));
    m_pageEdit->setText(QString());
}

void AlarmDeviceEventListWidget::setPageSize(int size)
{
    // At least 1, since the page count divides by it; a failed toInt() in the caller would give 0.
    m_pageSize = qMax(1, size);
    // Forgets the current page so that page 0 is filled again even if it is the one shown.
    m_pageIndex = -1;
    setPageIndex(0, false);
}

void AlarmDeviceEventListWidget::deleteEvent(const QStringList& eventIds)
{
    // Takes the events off both lists without deleting them; each pointer must still be valid, as
    // the search reads its eventId. The total and the page are refreshed once after the whole
    // batch, and the refill clears all ticks.
    for (const QString& eventId : eventIds)
        removeEvent(eventId);
    updateTotalLabel(m_showEvents.size());
    setPageIndex(m_pageIndex, true);
}

void AlarmDeviceEventListWidget::removeEvent(const QString& eventId)
{
    for (int i = 0; i < m_showEvents.size(); ++i) {
        if (m_showEvents.at(i)->eventId == eventId) {
            // takeAt() removes the pointer from the shown list and returns it, so the same event
            // also leaves the full list and does not come back with the next filter change.
            m_allEvents.removeOne(m_showEvents.takeAt(i));
            return;
        }
    }
}

QList<AlarmDeviceEventItemWidget*> AlarmDeviceEventListWidget::rows() const
{
    return m_rows;
}

QStringList AlarmDeviceEventListWidget::getCheckedEvent() const
{
    // Only the current page has rows, so ticks never reach across pages.
    QStringList ids;
    for (AlarmDeviceEventItemWidget* row : rows()) {
        if (row->isChecked())
            ids << row->property("eventId").toString();
    }
    return ids;
}

bool AlarmDeviceEventListWidget::isAllChecked() const
{
    for (AlarmDeviceEventItemWidget* row : rows()) {
        if (!row->isChecked())
            return false;
    }
    // True for no rows as well; onItemChecked() asks only after a click on a row.
    return true;
}

void AlarmDeviceEventListWidget::onGroupComboBoxClicked(int index)
{
    // A combo box without a current item reports -1, which has no size to read.
    if (index < 0)
        return;
    setPageSize(m_pageSizeBox->itemData(index).toInt());
}

void AlarmDeviceEventListWidget::onPrePageBtnClicked()
{
    setPageIndex(m_pageIndex - 1, false);
}

void AlarmDeviceEventListWidget::onNextPageBtnClicked()
{
    // setPageIndex() has no upper limit; updateCurPageLabel() keeps this button disabled on the
    // last page.
    setPageIndex(m_pageIndex + 1, false);
}

void AlarmDeviceEventListWidget::onPageEditAccept(const QString& text)
{
    if (text.isEmpty())
        return;
    // The edit's validator lets a number past the range through while it is
    // typed: it takes the nearer page, as the edit does when it loses focus.
    const int pages = qMax(1, (m_showEvents.size() + m_pageSize - 1) / m_pageSize);
    // The typed number counts from 1, the index from 0: with 3 pages, 7 becomes index 2 and 0
    // becomes index 0.
    setPageIndex(qBound(1, text.toInt(), pages) - 1, false);
}

void AlarmDeviceEventListWidget::onAllSelectBtnClicked(bool checked)
{
    // Ticks this page only; the rows report clicks, not changes made in code, so this does not
    // come back through onItemChecked().
    for (AlarmDeviceEventItemWidget* row : rows())
        row->setChecked(checked);
}

void AlarmDeviceEventListWidget::onItemChecked(const QString& eventId, bool checked)
{
    // Unticking one row clears the header box, and ticking the last open one sets it. Setting it
    // here emits no clicked signal, so the other rows keep their state.
    Q_UNUSED(eventId)
    m_allSelectBtn->setChecked(checked && isAllChecked());
}

void AlarmDeviceEventListWidget::onItemDelete(const QString& eventId)
{
    // Nothing is removed yet: the row stays until deleteEvent() is called with the id.
    emit sendItemDeletes(QStringList {eventId});
}

void AlarmDeviceEventListWidget::onDownFinished(const QString& fileId)
{
    // A picture for an event on another page finds no row and is ignored here.
    for (AlarmDeviceEventItemWidget* row : qAsConst(m_rows)) {
        if (row->eventId() == fileId) {
            row->updateImageInfo();
            return;
        }
    }
}
