/*
 * Builds a scrolling column of group blocks and answers questions about the check state by asking
 * the blocks in turn. Construction creates the layouts first and then fills them from
 * GroupManager's group list. The blocks hold the check marks themselves, while m_blocks keeps them
 * in display order for later queries. A block's change of state comes back through
 * onAllSelectStateChange, which folds it into one signal for the whole list.
 */
#include "DeviceSelectListWidget.h"

#include "DeviceSelectItemWidget.h"
#include "GroupManager.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

DeviceSelectListWidget::DeviceSelectListWidget(int gId, QWidget* parent) : QWidget(parent), m_groupId(gId)
{
    initView();
    initData();
}

void DeviceSelectListWidget::initView()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setStyleSheet(QStringLiteral("QScrollArea{border:none}"));
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    auto* content = new QWidget(m_scrollArea);
    m_blockLayout = new QVBoxLayout(content);
    m_blockLayout->setContentsMargins(0, 0, 0, 0);
    m_blockLayout->setSpacing(20);
    m_blockLayout->setAlignment(Qt::AlignTop);
    m_scrollArea->setWidget(content);
    layout->addWidget(m_scrollArea);
}

void DeviceSelectListWidget::initData()
{
    clear();
    for (const GroupInfo& group : GroupManager::getInstance()->getGroupList())
        addGroup(group.id);
}

void DeviceSelectListWidget::clear()
{
    // The pointers go before the widgets are deleted, so m_blocks does not hold a dangling block.
    m_blocks.clear();
    // takeAt hands over the layout item but leaves its widget alive under the content widget, so
    // both are deleted.
    while (QLayoutItem* item = m_blockLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void DeviceSelectListWidget::addGroup(int gId)
{
    auto* block = new DeviceSelectItemWidget(gId);
    connect(block, &DeviceSelectItemWidget::sendAllSelectStateChange, this,
            &DeviceSelectListWidget::onAllSelectStateChange);
    m_blocks.append(block);
    m_blockLayout->addWidget(block);
    if (gId == m_groupId)
        block->setSelectAll(true);
}

void DeviceSelectListWidget::setSelectAll(bool checked)
{
    for (DeviceSelectItemWidget* block : m_blocks)
        block->setSelectAll(checked);
}

bool DeviceSelectListWidget::isSelectAll() const
{
    for (DeviceSelectItemWidget* block : m_blocks) {
        if (!block->isSelectAll())
            return false;
    }
    return true;
}

QStringList DeviceSelectListWidget::getSelectedDeviceId() const
{
    QStringList ids;
    for (DeviceSelectItemWidget* block : m_blocks)
        ids += block->getCheckedDevice(true);
    return ids;
}

QStringList DeviceSelectListWidget::getOldGroupUnCheckedDevice() const
{
    if (m_groupId == -1)
        return QStringList();
    for (DeviceSelectItemWidget* block : m_blocks) {
        if (block->getGroupId() == m_groupId)
            return block->getCheckedDevice(false);
    }
    return QStringList();
}

void DeviceSelectListWidget::findDevice(const QString& text)
{
    if (text.isEmpty())
        return;
    for (DeviceSelectItemWidget* block : m_blocks) {
        if (block->findDevice(text)) {
            // y() is relative to the scrolled content, so it serves directly as the scroll value;
            // the bar clamps it for blocks near the end.
            m_scrollArea->verticalScrollBar()->setValue(block->y());
            return;
        }
    }
}

void DeviceSelectListWidget::onAllSelectStateChange(int gId, bool checked)
{
    // One unchecked block makes the whole list unchecked, but a checked one counts only when the
    // others are checked too. With three blocks, checking the second sends nothing and checking
    // the third sends true.
    Q_UNUSED(gId)
    if (!checked)
        emit sendAllSelectStateChange(false);
    else if (isSelectAll())
        emit sendAllSelectStateChange(true);
}
