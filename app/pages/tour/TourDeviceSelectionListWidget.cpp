/*
 * Shows devices one page at a time, with check marks that outlive the row widgets. initDeviceData
 * reads the devices for the current group and search text into m_devices, and setPageIndex builds
 * rows for one slice of it. The marks live in m_checkedIds, which paging and filtering do not
 * clear, so it can hold ids that are not on view. Row changes return through onDeviceChecked,
 * which updates that set and the header box. A page index of -1 means that no page is shown, so
 * the next setPageIndex(0) builds one.
 */
#include "TourDeviceSelectionListWidget.h"

#include "BaseListWidget.h"
#include "DeviceManager.h"
#include "IconButton.h"
#include "SpinLineEdit.h"
#include "TourDeviceSelectionItemWidget.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

namespace {

IconButton* makePageButton(const QString& icon, QWidget* parent)
{
    auto* button = new IconButton(icon, parent);
    button->setFixedSize(36, 36);
    button->setIconSize(14, 14);
    button->setBorderColor(Color13, 1);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TourDeviceSelectionListWidget::TourDeviceSelectionListWidget(QWidget* parent) : QWidget(parent)
{
    initView();
    connect(m_pageSizeBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TourDeviceSelectionListWidget::onGroupComboBoxClicked);
    connect(m_preBtn, &QPushButton::clicked, this, &TourDeviceSelectionListWidget::onPrePageBtnClicked);
    connect(m_nextBtn, &QPushButton::clicked, this, &TourDeviceSelectionListWidget::onNextPageBtnClicked);
    connect(m_pageEdit, &LineEditFrame::sendAccept, this, &TourDeviceSelectionListWidget::onPageEditAccept);
    connect(m_allSelectBtn, &QPushButton::clicked, this, &TourDeviceSelectionListWidget::onAllSelectBtnClicked);
    // Queued, so the list is read again from the event loop, after the code that emitted the
    // signal has returned, and rows are not destroyed in the middle of it.
    connect(DeviceManager::getInstance(), &DeviceManager::sendRemovedDevice, this,
            &TourDeviceSelectionListWidget::onRemovedDevice, Qt::QueuedConnection);
    // Filled after the connect on purpose: the first item added becomes current and emits index 0,
    // which sets the page size to 10 and prepares the pager. Filling the box earlier would lose
    // that signal.
    for (int size : {10, 20, 30, 50})
        m_pageSizeBox->addItem(tr("pagination_item_page").arg(size), size);
    // Fits the box to its longest translated text plus 40 px, but never below 104: a text of 80 px
    // gives 120, one of 50 px gives 104.
    int widest = 0;
    for (int i = 0; i < m_pageSizeBox->count(); ++i)
        widest = qMax(widest, m_pageSizeBox->fontMetrics().horizontalAdvance(m_pageSizeBox->itemText(i)));
    m_pageSizeBox->setFixedWidth(qMax(104, widest + 40));
}

void TourDeviceSelectionListWidget::initView()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QFrame(this);
    header->setFixedHeight(50);
    header->setStyleSheet(QStringLiteral("QFrame{background:#5A80E5;}QLabel{background:transparent;color:#FFFFFF;}"));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(19, 0, 20, 0);
    headerLayout->setSpacing(10);
    m_allSelectBtn = new IconButton(header);
    m_allSelectBtn->setObjectName(QStringLiteral("allSelectBtn"));
    m_allSelectBtn->setFixedSize(20, 20);
    m_allSelectBtn->setIconSize(18, 18);
    // White in both states: the rows' grey box is lost on the blue header.
    m_allSelectBtn->setIconName(QStringLiteral("btn_unchecked_light"), QStringLiteral("btn_checked_light"));
    m_allSelectBtn->setCheckable(true);
    m_allSelectBtn->setAutoDefault(false);
    headerLayout->addWidget(m_allSelectBtn);
    // The titles share the rows' spacing, box size and equal stretches, which keeps them above
    // their columns. Change the header and the row widget together.
    for (const QString& title : {tr("columns_title_device_id"), tr("columns_title_name"),
                                 tr("btn_text_tooltip_device_status"), tr("article_title_device_grouping")}) {
        auto* label = new QLabel(title, header);
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setPixelSize(14);
        label->setFont(font);
        headerLayout->addWidget(label, 1);
    }
    layout->addWidget(header);

    m_listWidget = new BaseListWidget(this);
    m_listWidget->setTourListStyle();
    // 502 px where the screen has the room; on a laptop's the list gives
    // up height (it scrolls), so the dialog's buttons stay on the screen.
    m_listWidget->setMinimumHeight(200);
    m_listWidget->setMaximumHeight(502);
    layout->addWidget(m_listWidget, 1);
    // The list takes spare height first, through its stretch of 1. Once it reaches its maximum,
    // this spacer takes the rest and the pager stays at the bottom.
    layout->addStretch();

    auto* pager = new QFrame(this);
    pager->setFixedHeight(36);
    auto* pagerLayout = new QHBoxLayout(pager);
    pagerLayout->setContentsMargins(19, 0, 20, 0);
    pagerLayout->setSpacing(12);
    pagerLayout->addStretch();
    m_totalLabel = new QLabel(pager);
    m_totalLabel->setObjectName(QStringLiteral("totalLabel"));
    pagerLayout->addWidget(m_totalLabel);
    m_pageSizeBox = new QComboBox(pager);
    m_pageSizeBox->setObjectName(QStringLiteral("pageSizeBox"));
    m_pageSizeBox->setFixedSize(104, 36);
    m_pageSizeBox->setView(new QListView(m_pageSizeBox));
    pagerLayout->addWidget(m_pageSizeBox);
    m_preBtn = makePageButton(QStringLiteral("arrow_left"), pager);
    m_preBtn->setObjectName(QStringLiteral("preBtn"));
    pagerLayout->addWidget(m_preBtn);
    m_pageLabel = new QLabel(pager);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setFixedSize(36, 36);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_pageLabel->setStyleSheet(QStringLiteral("QLabel{border:1px solid #5A80E5;color:#5A80E5;border-radius:4px}"));
    pagerLayout->addWidget(m_pageLabel);
    m_nextBtn = makePageButton(QStringLiteral("arrow_right"), pager);
    m_nextBtn->setObjectName(QStringLiteral("nextBtn"));
    pagerLayout->addWidget(m_nextBtn);
    pagerLayout->addSpacing(8);
    pagerLayout->addWidget(new QLabel(tr("pagination_go_to"), pager));
    pagerLayout->addSpacing(-2);
    m_pageEdit = new SpinLineEdit(pager);
    m_pageEdit->setObjectName(QStringLiteral("pageEdit"));
    m_pageEdit->setFixedSize(46, 36);
    pagerLayout->addWidget(m_pageEdit);
    pagerLayout->addSpacing(-2);
    pagerLayout->addWidget(new QLabel(tr("pagination_page"), pager));
    layout->addWidget(pager);
    layout->addSpacing(10);
}

// Group 0 stands for all devices. Setting the group already in use loads nothing; reload() reads
// the devices again regardless.
void TourDeviceSelectionListWidget::setGroupId(int gId)
{
    if (gId == m_groupId)
        return;
    m_groupId = gId;
    initDeviceData();
}

void TourDeviceSelectionListWidget::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    initDeviceData();
}

void TourDeviceSelectionListWidget::reload()
{
    initDeviceData();
}

// The lower limit of 1 keeps pageCount() from dividing by zero. Resetting the index to -1 matters
// when page 0 is already shown, as setPageIndex(0) would otherwise return early and keep rows of
// the old size.
void TourDeviceSelectionListWidget::setPageSize(int size)
{
    m_pageSize = qMax(1, size);
    m_pageIndex = -1;
    setPageIndex(0);
}

// Rebuilds the rows for one zero-based page. With 25 devices and a page size of 10, index 2 covers
// positions 20 to 24 and gives five rows. A negative index or the current one is ignored; the
// upper end is not checked here, so callers keep the index below pageCount().
void TourDeviceSelectionListWidget::setPageIndex(int index)
{
    if (index < 0 || index == m_pageIndex)
        return;
    m_pageIndex = index;
    m_listWidget->clear();
    // setChecked() emits no clicked signal, so changing the header box here does not run
    // onAllSelectBtnClicked.
    m_allSelectBtn->setChecked(false);
    for (int k = index * m_pageSize; k < m_devices.size() && k < (index + 1) * m_pageSize; ++k) {
        DeviceInfo* device = m_devices.at(k);
        // A null entry is left out, so a page can hold fewer rows than its size.
        if (!device)
            continue;
        auto* row = new TourDeviceSelectionItemWidget();
        row->setDeviceInfo(device);
        row->setProperty("deviceId", row->deviceId());
        // Connected before the mark is restored below. That click reports back to onDeviceChecked,
        // which inserts an id the set already holds and so leaves the set as it was.
        connect(row, &TourDeviceSelectionItemWidget::sendChecked, this,
                &TourDeviceSelectionListWidget::onDeviceChecked);
        m_listWidget->addWidget(row, row->deviceId());
        if (m_checkedIds.contains(row->deviceId()))
            row->setChecked(true);
    }
    // Checking rows while they are added judged the box by the rows added so
    // far; the whole page decides.
    m_allSelectBtn->setChecked(m_listWidget->count() > 0 && isAllChecked());
    updatePager();
}

void TourDeviceSelectionListWidget::updatePager()
{
    m_pageLabel->setText(QString::number(m_pageIndex + 1));
    m_preBtn->setEnabled(m_pageIndex > 0);
    const int pages = pageCount();
    m_nextBtn->setEnabled(m_pageIndex + 1 < pages);
    // An empty list has 0 pages; the range then stays 1 to 1 instead of running backwards.
    m_pageEdit->setRange(1, qMax(1, pages));
    m_pageEdit->setText(QString());
}

// Rounds up: 21 devices at 10 a page give (21 + 9) / 10 = 3, and no devices give 9 / 10 = 0.
int TourDeviceSelectionListWidget::pageCount() const
{
    return (m_devices.size() + m_pageSize - 1) / m_pageSize;
}

// Covers the rows of the current page, not the whole device list. Items whose widget is missing or
// of another class are skipped.
QList<TourDeviceSelectionItemWidget*> TourDeviceSelectionListWidget::rows() const
{
    QList<TourDeviceSelectionItemWidget*> result;
    for (int i = 0; i < m_listWidget->count(); ++i) {
        if (auto* row = qobject_cast<TourDeviceSelectionItemWidget*>(m_listWidget->itemWidget(m_listWidget->item(i))))
            result.append(row);
    }
    return result;
}

// Replaces the whole set before touching the rows, so the sendChecked signals from rows that
// change agree with what the set already says. Ids not on this page are kept and shown as checked
// when their page is built.
void TourDeviceSelectionListWidget::setCheckedDevice(const QStringList& deviceIds)
{
    m_checkedIds = QSet<QString>(deviceIds.begin(), deviceIds.end());
    for (TourDeviceSelectionItemWidget* row : rows())
        row->setChecked(m_checkedIds.contains(row->property("deviceId").toString()));
}

// Includes ids checked on other pages or hidden by the current group or search.
QStringList TourDeviceSelectionListWidget::getCheckedDevice() const
{
    QStringList ids(m_checkedIds.begin(), m_checkedIds.end());
    // In the device model's order, so a tour cycles in a stable order.
    ids.sort();
    return ids;
}

// Also true for a page without rows, which is why setPageIndex tests the row count first.
bool TourDeviceSelectionListWidget::isAllChecked() const
{
    for (TourDeviceSelectionItemWidget* row : rows()) {
        if (!row->isChecked())
            return false;
    }
    return true;
}

// Drops the rows and the device list but keeps the checked ids, the group and the search text, so
// a reload can restore the marks.
void TourDeviceSelectionListWidget::clear()
{
    m_pageIndex = -1;
    m_listWidget->clear();
    m_devices.clear();
}

// Loads from the start and returns to page 0. clear() has to come first, because its index of -1
// is what lets the final setPageIndex(0) rebuild the rows.
void TourDeviceSelectionListWidget::initDeviceData()
{
    clear();
    DeviceManager* devices = DeviceManager::getInstance();
    QList<DeviceInfo*> found;
    if (m_searchText.isEmpty())
        found = m_groupId == 0 ? devices->getDeviceInfoList() : devices->getDeviceInfoList(m_groupId);
    else
        found = devices->findDeviceList(m_searchText, m_groupId);
    for (DeviceInfo* device : found)
        m_devices.append(device);
    m_totalLabel->setText(tr("pagination_total_item").arg(m_devices.size()));
    setPageIndex(0);
}

// Serves the page size box. The index is -1 when the box has no current item, and there is no size
// to read then.
void TourDeviceSelectionListWidget::onGroupComboBoxClicked(int index)
{
    if (index < 0)
        return;
    setPageSize(m_pageSizeBox->itemData(index).toInt());
}

// On page 0 this passes -1, which setPageIndex ignores.
void TourDeviceSelectionListWidget::onPrePageBtnClicked()
{
    setPageIndex(m_pageIndex - 1);
}

void TourDeviceSelectionListWidget::onNextPageBtnClicked()
{
    if (m_pageIndex + 1 < pageCount())
        setPageIndex(m_pageIndex + 1);
}

void TourDeviceSelectionListWidget::onPageEditAccept(const QString& text)
{
    if (text.isEmpty())
        return;
    // Turns the typed one-based page into an index. With 3 pages, 7 is held to 3 and gives index
    // 2; text that is not a number reads as 0, is raised to 1 and gives index 0.
    const int index = qBound(1, text.toInt(), qMax(1, pageCount())) - 1;
    qInfo().noquote() << QStringLiteral("跳转页") << index;
    setPageIndex(index);
}

// Acts on the current page alone, so marks on other pages stay. Each row that changes reports to
// onDeviceChecked, which updates the set.
void TourDeviceSelectionListWidget::onAllSelectBtnClicked(bool checked)
{
    for (TourDeviceSelectionItemWidget* row : rows())
        row->setChecked(checked);
}

// One unchecked row is enough to clear the header box, but setting it takes a look at all rows of
// the page. Neither change clicks the header box, so nothing loops back to the rows.
void TourDeviceSelectionListWidget::onDeviceChecked(const QString& deviceId, bool checked)
{
    if (!checked) {
        m_checkedIds.remove(deviceId);
        m_allSelectBtn->setChecked(false);
        return;
    }
    m_checkedIds.insert(deviceId);
    if (isAllChecked())
        m_allSelectBtn->setChecked(true);
}

// The arguments are not needed because the whole list is read again, which also takes the view
// back to page 0.
void TourDeviceSelectionListWidget::onRemovedDevice(const QString& deviceId, int gId)
{
    Q_UNUSED(deviceId);
    Q_UNUSED(gId);
    initDeviceData();
}
