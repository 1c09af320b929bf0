/*
 * Edits a group's name and membership as a draft held in the widgets, and hands both to the group
 * and device managers only when OK is pressed. The constructor builds the widgets, connects them,
 * fills them from the managers and last decides whether the device rows or the failure view is
 * shown. The select-all box and the device list keep each other in step through a pair of slots,
 * while the search box only drives the list. On OK the steps run in a fixed order: check the name,
 * read the ticks, store the group, move the devices, close.
 */
#include "GroupDetailedDialog.h"

#include "BasicPushButton.h"
#include "DeviceListFailureView.h"
#include "DeviceManager.h"
#include "DeviceSelectListWidget.h"
#include "GroupManager.h"
#include "LineFrame.h"
#include "MsgTipToast.h"
#include "NameText.h"
#include "SearchLineEdit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

GroupDetailedDialog::GroupDetailedDialog(int groupId, QWidget* parent) : BaseDialog(parent), m_groupId(groupId)
{
    // Comes first because the connections and initData below use the widgets it creates.
    initView();
    // Listens to clicked and not toggled: clicked is emitted for the user's action only. When one
    // device is unticked, onDeviceListSelectStateChange clears the box by code; with toggled that
    // would come back as setSelectAll(false) and clear every other tick as well.
    connect(m_selectAllBox, &QCheckBox::clicked, this, &GroupDetailedDialog::onSelectAllBtnClicked);
    connect(m_deviceList, &DeviceSelectListWidget::sendAllSelectStateChange, this,
            &GroupDetailedDialog::onDeviceListSelectStateChange);
    connect(m_searchEdit, &LineEditFrame::sendAccept, this, &GroupDetailedDialog::onSearchAccept);
    DeviceManager* devices = DeviceManager::getInstance();
    // A failure and a changed device count both lead to the same re-check, which asks for the
    // current state itself and so needs nothing from either signal.
    connect(devices, &DeviceManager::sendDeviceListFailed, this, &GroupDetailedDialog::updateListShown);
    connect(devices, &DeviceManager::sendDeviceNumChange, this, &GroupDetailedDialog::updateListShown);
    initData();
    // Called once by hand, since the list may have failed before the dialog opened and no signal
    // would then tell of it.
    updateListShown();
    setTitle(m_groupId == -1 ? tr("wrap_title_create_group") : tr("wrap_title_edit_group"));
    // Both flags are cleared because an auto-default button can become the default one again by
    // taking the focus, and Return would then press it.
    okBtn->setDefault(false);
    okBtn->setAutoDefault(false);
    resize(940, 640);
}

void GroupDetailedDialog::initView()
{
    auto* layout = new QHBoxLayout();
    layout->setContentsMargins(20, 40, 60, 60);
    layout->setSpacing(5);

    auto* labels = new QVBoxLayout();
    labels->setContentsMargins(0, 0, 0, 0);
    labels->setSpacing(20);
    auto* nameLabel = new QLabel(tr("form_item_label_group_name"), centralWidget);
    // The same height as the name field, and the two columns use the same spacing, so each label
    // lines up with its field without a grid.
    nameLabel->setFixedHeight(42);
    nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labels->addWidget(nameLabel);
    auto* deviceLabel = new QLabel(tr("form_item_label_select_device"), centralWidget);
    deviceLabel->setFixedHeight(42);
    deviceLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labels->addWidget(deviceLabel);
    labels->addStretch();
    layout->addLayout(labels);

    auto* fields = new QVBoxLayout();
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(20);
    fields->setAlignment(Qt::AlignLeft);
    m_nameEdit = new LineEditFrame(centralWidget);
    m_nameEdit->setObjectName(QStringLiteral("groupName"));
    m_nameEdit->setFixedSize(308, 42);
    m_nameEdit->lineEdit()->setPlaceholderText(tr("placeholder_enter_group_name"));
    fields->addWidget(m_nameEdit);

    auto* frame = new QFrame(centralWidget);
    frame->setFixedSize(740, 320);
    // A QFrame selector also matches classes derived from QFrame, QLabel among them, so children
    // of this frame inherit the border rule unless they override it as allLabel does below.
    frame->setStyleSheet(QStringLiteral("QFrame{border:1px solid #BBBBBB; border-radius:4px}"));
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(0);
    auto* header = new QHBoxLayout();
    header->setContentsMargins(20, 10, 20, 10);
    header->setSpacing(10);
    auto* allLabel = new QLabel(tr("wrap_title_all_equipment"), frame);
    allLabel->setStyleSheet(QStringLiteral("QFrame{border:none}"));
    header->addWidget(allLabel);
    header->addStretch();
    m_searchEdit = new SearchLineEdit(frame);
    m_searchEdit->setObjectName(QStringLiteral("deviceSearch"));
    m_searchEdit->setFixedSize(308, 42);
    m_searchEdit->lineEdit()->setPlaceholderText(tr("placeholder_enter_name_or_id"));
    header->addWidget(m_searchEdit);
    inside->addLayout(header);
    inside->addWidget(new LineFrame(Qt::Horizontal, frame));
    // The box sits in a widget of its own so that updateListShown can hide the whole row, margins
    // included.
    m_selectRow = new QWidget(frame);
    auto* selectRow = new QHBoxLayout(m_selectRow);
    selectRow->setContentsMargins(20, 20, 20, 20);
    m_selectAllBox = new QCheckBox(tr("btn_text_select_all_select_all"), m_selectRow);
    m_selectAllBox->setStyleSheet(QStringLiteral("QCheckBox{border:none}"));
    selectRow->addWidget(m_selectAllBox, 0, Qt::AlignLeft | Qt::AlignVCenter);
    inside->addWidget(m_selectRow);
    m_deviceList = new DeviceSelectListWidget(m_groupId, frame);
    inside->addWidget(m_deviceList, 1);
    m_failureView = new DeviceListFailureView(frame);
    // The frame's border is for the frame alone.
    m_failureView->setStyleSheet(QStringLiteral("QFrame{border:none}"));
    m_failureView->hide();
    // Has the same stretch as the device list. Only one of the two is visible at a time and a
    // hidden widget takes no room in the layout, so they occupy the same place.
    inside->addWidget(m_failureView, 1);
    fields->addWidget(frame);
    fields->addStretch();
    layout->addLayout(fields, 1);

    setCentralLayout(layout);
}

void GroupDetailedDialog::initData()
{
    // An id below the default group's skips the look-up and leaves the name field empty for the
    // user to fill.
    if (m_groupId >= GroupManager::getDefaultGroupId()) {
        const GroupInfo group = GroupManager::getInstance()->getGroupInfo(m_groupId);
        // The default group's name follows the language: it is not offered
        // for editing.
        if (group.id > GroupManager::getDefaultGroupId())
            m_nameEdit->setText(group.name);
    }
    fillDevices();
}

void GroupDetailedDialog::fillDevices()
{
    // Each device adds two suggestions, its name and its id, so three devices give six words and
    // either one can be typed.
    QStringList words;
    for (DeviceMainInfo* device : DeviceManager::getInstance()->getDeviceMainList())
        words << device->name << device->deviceId;
    m_searchEdit->setCompleter(words);
    // The second test keeps the box clear when there are no blocks, whatever isSelectAll answers
    // for an empty list.
    m_selectAllBox->setChecked(m_deviceList->isSelectAll() && !m_deviceList->blocks().isEmpty());
}

// Swaps the device rows and the failure view, and refills only on the step from unread to read. If
// the dialog opens on an unread list, m_listUnread turns true; when the list arrives the test
// below passes once; on later signals it is false again and only the visibility is set. A list
// already read at opening is not filled twice, as initData has done it.
void GroupDetailedDialog::updateListShown()
{
    const bool unread = DeviceListFailureView::isListUnread();
    m_selectRow->setVisible(!unread);
    m_deviceList->setVisible(!unread);
    m_failureView->setVisible(unread);
    // The list has arrived: the blocks and the suggestions are made again.
    if (m_listUnread && !unread) {
        m_deviceList->initData();
        fillDevices();
    }
    // Stored last, because the test above compares the new state with the one from the previous
    // call.
    m_listUnread = unread;
}

bool GroupDetailedDialog::isListFailureShown() const
{
    // Asks for the hidden flag and not isVisible, which would be false for as long as the dialog
    // itself is not on screen.
    return !m_failureView->isHidden();
}

void GroupDetailedDialog::onSelectAllBtnClicked(bool checked)
{
    m_deviceList->setSelectAll(checked);
}

void GroupDetailedDialog::onDeviceListSelectStateChange(bool allSelected)
{
    m_selectAllBox->setChecked(allSelected);
}

void GroupDetailedDialog::onSearchAccept(const QString& text)
{
    m_deviceList->findDevice(text);
}

void GroupDetailedDialog::toast(const QString& text)
{
    MsgTipToast::showMisTips(text, this);
}

// Each refusal returns before hide(), so the dialog stays open with its input.
void GroupDetailedDialog::onOkBtnClicked()
{
    GroupManager* groups = GroupManager::getInstance();
    // The cleaned name is the one measured, compared and stored, so the checks hold for exactly
    // what the group manager receives.
    const QString name = NameText::cleaned(m_nameEdit->text());
    if (name.isEmpty()) {
        toast(tr("placeholder_enter_group_name"));
        return;
    }
    // A name of exactly the maximum length passes. QString counts UTF-16 units, so a character
    // outside the basic plane, such as most emoji, counts as two.
    if (name.size() > GroupManager::getGroupNameMaxLength()) {
        toast(tr("validate_toast_group_name_cannot_exceed").arg(GroupManager::getGroupNameMaxLength()));
        return;
    }
    // The dialog's own id goes along so that a group can be saved under the name it already has.
    if (groups->isDuplicateName(name, m_groupId)) {
        toast(tr("validate_toast_group_name_already_exists"));
        return;
    }
    // The lists are read before any change: the group and device signals
    // below reach the device tree, which may delete the row that opened this
    // dialog, and the dialog with it.
    const QStringList checked = m_deviceList->getSelectedDeviceId();
    const QStringList unchecked = m_deviceList->getOldGroupUnCheckedDevice();
    // A local copy, since a new group gets its id only further down while m_groupId keeps the
    // value the dialog was opened with.
    int groupId = m_groupId;
    // Asks the manager instead of testing for -1, so a group that was removed while the dialog was
    // open also takes this branch and is added under a new id.
    if (!groups->exist(groupId)) {
        if (groups->isMaxGroupNum()) {
            toast(tr("validate_toast_failed_add_group_up").arg(GroupManager::getMaxGroupNum()));
            return;
        }
        GroupInfo info(-1, name);
        if (!groups->addGroup(info)) {
            toast(tr("validate_toast_failed_add_group"));
            return;
        }
        // Read back from info after addGroup; the -1 it was built with would not name the new
        // group in the moves below.
        groupId = info.id;
    } else {
        groups->modifyGroupInfo(GroupInfo(groupId, name));
    }
    // Turns null if the dialog is deleted during the moves, and the closing call at the end is
    // then skipped.
    QPointer<GroupDetailedDialog> self(this);
    hide();
    DeviceManager* devices = DeviceManager::getInstance();
    // From here to the test of self only local variables are used, because members such as
    // m_deviceList may be gone after either call.
    devices->switchGroup(unchecked, GroupManager::getDefaultGroupId());
    devices->switchGroup(checked, groupId);
    if (self)
        BaseDialog::onOkBtnClicked();
}

void GroupDetailedDialog::keyPressEvent(QKeyEvent* event)
{
    // Return in the name or search field reaches the dialog after the
    // field has handled it; it must not save.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Other keys, Escape among them, keep the base class's handling.
    BaseDialog::keyPressEvent(event);
}
