/*
 * Builds the side column and turns clicks in the tree, the all-devices box and the search rows
 * into one argument-free signal. Listeners then call getCheckedDevice to read the whole choice.
 * Whether a search is on is kept in no field of its own: the result list being hidden or not is
 * the state, and both the choice of source and the layout read it. So the result list has to be
 * shown or hidden before updateListShown runs or the signal goes out.
 */
#include "AlarmSidebarView.h"

#include "DeviceInfo.h"
#include "DeviceListFailureView.h"
#include "DeviceManager.h"
#include "DeviceSearchList.h"
#include "DeviceTreeWidget.h"
#include "GroupManager.h"
#include "IconButton.h"
#include "SearchLineEdit.h"
#include "TreeAlarmDeviceItemWidget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

AlarmSidebarView::AlarmSidebarView(QWidget* parent) : QFrame(parent)
{
    // The order matters: connecting needs the widgets that initView makes, and filling the tree
    // needs them too.
    initView();
    initConnect();
    initData();
    setFixedWidth(300);
}

void AlarmSidebarView::initView()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignHCenter);
    layout->addSpacing(20);
    m_searchEdit = new SearchLineEdit(this);
    m_searchEdit->setFixedSize(260, 36);
    m_searchEdit->lineEdit()->setPlaceholderText(tr("placeholder_enter_name_or_id"));
    layout->addWidget(m_searchEdit, 0, Qt::AlignHCenter);
    layout->addSpacing(20);

    auto* checkFrame = new QFrame(this);
    checkFrame->setFixedHeight(48);
    auto* checkLayout = new QHBoxLayout(checkFrame);
    checkLayout->setContentsMargins(16, 0, 16, 0);
    checkLayout->setSpacing(10);
    m_allBtn = new IconButton(checkFrame);
    m_allBtn->setIconName(QStringLiteral("btn_unchecked"), QStringLiteral("btn_checkedBox"));
    m_allBtn->setCheckable(true);
    m_allBtn->setIconSize(16, 16);
    m_allBtn->setSpacing(10);
    m_allBtn->setMargin(0);
    m_allBtn->setAdaptiveSize(true);
    m_allBtn->setFontSize(14);
    m_allBtn->setText(tr("form_item_value_checkbox_all_equipment"));
    checkLayout->addWidget(m_allBtn);
    checkLayout->addStretch();
    layout->addWidget(checkFrame);

    // The list calls this whenever it needs a row for a device. Each row reports to the same slot
    // as the tree, so a check made during a search is announced the same way.
    m_resultList = new DeviceSearchList(
        [this](const QString& deviceId) {
            auto* row = new TreeAlarmDeviceItemWidget(deviceId);
            connect(row, &TreeDeviceItemWidget::sendChecked, this, &AlarmSidebarView::onDeviceChecked);
            return row;
        },
        this);
    // Hidden explicitly, because isHidden() is read as "no search is on" from the first
    // updateListShown onwards.
    m_resultList->hide();
    layout->addWidget(m_resultList, 1);
    m_tree = new DeviceTreeWidget(DeviceTreeWidget::AlarmList, this);
    layout->addWidget(m_tree, 1);
    // In place of the tree and its box while the account's list cannot be
    // read.
    m_failureView = new DeviceListFailureView(this);
    m_failureView->hide();
    layout->addWidget(m_failureView, 1);
}

void AlarmSidebarView::initConnect()
{
    connect(m_searchEdit, &LineEditFrame::sendTextChanged, this, &AlarmSidebarView::onSearchAccept);
    connect(m_allBtn, &QAbstractButton::clicked, this, &AlarmSidebarView::onAllCheckBoxClicked);
    connect(m_tree, &DeviceTreeWidget::sendCheckedAll, this, &AlarmSidebarView::onCheckedAll);
    connect(m_tree, &DeviceTreeWidget::sendDeviceChecked, this, &AlarmSidebarView::onDeviceChecked);
    connect(m_tree, &DeviceTreeWidget::sendGroupChecked, this, &AlarmSidebarView::onGroupChecked);
    DeviceManager* devices = DeviceManager::getInstance();
    connect(devices, &DeviceManager::sendDeviceListFailed, this, &AlarmSidebarView::updateListShown);
    connect(devices, &DeviceManager::sendDeviceNumChange, this, &AlarmSidebarView::updateListShown);
}

void AlarmSidebarView::initData()
{
    for (const GroupInfo& group : GroupManager::getInstance()->getGroupList())
        m_tree->addGroup(group);
    // Expanded only after the loop has added the groups.
    m_tree->onGroupExpandedChange(GroupManager::getDefaultGroupId(), true);
    updateListShown();
}

void AlarmSidebarView::updateListShown()
{
    // isHidden() rather than !isVisible(): it stays false for a shown list even while the page
    // itself is not on screen.
    const bool searching = !m_resultList->isHidden();
    const bool unread = DeviceListFailureView::isListUnread();
    m_tree->setVisible(!searching && !unread);
    // The parent is the 48 px strip around the box; hiding it gives the whole strip's height back
    // to the layout.
    m_allBtn->parentWidget()->setVisible(!searching && !unread);
    m_failureView->setVisible(unread);
}

bool AlarmSidebarView::isListFailureShown() const
{
    return !m_failureView->isHidden();
}

void AlarmSidebarView::resetData()
{
    QStringList completions;
    for (const DeviceMainInfo* device : DeviceManager::getInstance()->getDeviceMainList())
        completions << device->name << device->deviceId;
    m_searchEdit->setCompleter(completions);
    // setChecked() does not emit clicked, so onAllCheckBoxClicked does not run and the tree is
    // checked separately below.
    m_allBtn->setChecked(true);
    m_tree->setCheckedAll(true);
}

QStringList AlarmSidebarView::getCheckedDevice() const
{
    if (m_resultList->isHidden())
        return m_tree->getCheckedDevice();
    // Only the shown rows: a device that the text no longer finds is out.
    QStringList ids;
    for (const QString& deviceId : m_resultList->matchedIds()) {
        // A match may have no row yet, and then counts as unchecked: with matches A, B, C, where
        // only A and C have rows and only C is checked, the result is just C.
        TreeDeviceItemWidget* row = m_resultList->madeRow(deviceId);
        if (row && row->isChecked())
            ids << deviceId;
    }
    return ids;
}

void AlarmSidebarView::onSearchAccept(const QString& text)
{
    if (text.isEmpty()) {
        // The next search starts with no row checked.
        for (TreeDeviceItemWidget* row : m_resultList->madeRows()) {
            if (row->isChecked())
                row->setChecked(false);
        }
        m_resultList->endSearch();
        // Hidden before the signal goes out, so that listeners get the tree's choice again.
        m_resultList->hide();
        updateListShown();
        emit sendDeviceCheckedChange();
        return;
    }
    m_resultList->setSearchText(text);
    // Shown before updateListShown, which would otherwise leave the tree in place.
    m_resultList->show();
    updateListShown();
}

void AlarmSidebarView::onAllCheckBoxClicked(bool checked)
{
    // The tree changes first, since listeners read it during the signal.
    m_tree->setCheckedAll(checked);
    emit sendDeviceCheckedChange();
}

void AlarmSidebarView::onCheckedAll(bool checked)
{
    // Only the box follows here; as clicked is not emitted, the change does not run back into the
    // tree.
    m_allBtn->setChecked(checked);
}

void AlarmSidebarView::onDeviceChecked(const QString& deviceId, bool checked)
{
    Q_UNUSED(deviceId)
    Q_UNUSED(checked)
    emit sendDeviceCheckedChange();
}

void AlarmSidebarView::onGroupChecked(int gId, bool checked)
{
    Q_UNUSED(gId)
    Q_UNUSED(checked)
    emit sendDeviceCheckedChange();
}
