/*
 * Shows the account's devices as a tree or as search results, with one counter and one bulk-delete
 * mode serving both. The constructor builds the widgets, connects them and then fills them, in
 * that order. Which view is current, whether bulk delete is on and whether the list failed are not
 * kept in fields: they are read from the hidden state of the search list, the check bar and the
 * failure view. So each handler first shows or hides its widgets and then calls onDeviceNumChange
 * or onHasCheckedDevice, which derive the counter and the delete button from what is shown.
 */
#include "ReviewDeviceListWidget.h"

#include "BasicLabel.h"
#include "DeviceListFailureView.h"
#include "DeviceManager.h"
#include "DeviceSearchList.h"
#include "DeviceTreeDialogFactory.h"
#include "DeviceTreeWidget.h"
#include "GlobalMessage.h"
#include "GroupManager.h"
#include "IconButton.h"
#include "MsgTipDialog.h"
#include "ReviewPlayerManager.h"
#include "SearchLineEdit.h"
#include "TreeReviewDeviceItemWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The leading dot limits the rule to plain QFrame objects; without it subclasses of QFrame inside
// the bar would take the background too.
const char* const kBarStyle = ".QFrame{background:#F2F2F2}";

IconButton* barButton(const QString& icon, const QString& text, QWidget* parent)
{
    auto* button = new IconButton(icon, parent);
    button->setIconSize(18, 18);
    button->setText(text);
    button->setFixedHeight(36);
    return button;
}

BasicPushButton* textButton(const QString& text, QWidget* parent)
{
    auto* button = new BasicPushButton(parent);
    button->setText(text);
    button->setFixedHeight(36);
    return button;
}

} // namespace

// initConnect needs the widgets that initView creates, and initData comes last because it fills
// them and sets the first counter and button states.
ReviewDeviceListWidget::ReviewDeviceListWidget(QWidget* parent) : QWidget(parent)
{
    initView();
    initConnect();
    initData();
}

void ReviewDeviceListWidget::initView()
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
    m_layoutBtn = new IconButton(QStringLiteral("device_card"), this);
    // The icon and the tooltip name the layout that a click will bring, not the one in use;
    // onCardBtnClicked keeps the tooltip in step.
    m_layoutBtn->setCheckedIconName(QStringLiteral("device_list"));
    m_layoutBtn->setCheckable(true);
    m_layoutBtn->setFixedSize(24, 24);
    m_layoutBtn->setIconSize(24, 24);
    m_layoutBtn->setToolTip(tr("btn_text_tooltip_card_layout"));
    searchRow->addWidget(m_layoutBtn);

    auto* titleRow = new QHBoxLayout();
    titleRow->setContentsMargins(20, 0, 10, 0);
    titleRow->setSpacing(6);
    auto* title = new BasicLabel(tr("wrap_title_device_list"), this);
    title->setFontSize(20, true);
    titleRow->addWidget(title);
    auto* tip = new QLabel(this);
    tip->setFixedSize(16, 16);
    tip->setPixmap(ResUtils::getIconPixmap(QStringLiteral("device_list_tip"), Normal)
                       .scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // All three texts go in with one arg call, so a percent sign followed by a digit in a
    // translation is not taken for a placeholder of the next text.
    tip->setToolTip(QStringLiteral("<p style='line-height:20px;width:100%;'>%1<br>%2<br>%3</p>")
                        .arg(tr("tooltip_click_device_a"), tr("tooltip_click_device_b"), tr("tooltip_click_device_c")));
    titleRow->addWidget(tip);
    titleRow->addStretch();
    m_counter = new BasicLabel(this);
    m_counter->setFontSize(14);
    m_counter->setTextColor(QColor("#666666"));
    titleRow->addWidget(m_counter);
    m_addGroupBtn = new IconButton(QStringLiteral("group_add"), this);
    m_addGroupBtn->setFixedSize(24, 24);
    m_addGroupBtn->setToolTip(tr("wrap_title_create_group"));
    titleRow->addWidget(m_addGroupBtn);

    layout->addSpacing(20);
    layout->addLayout(searchRow);
    layout->addSpacing(20);
    layout->addLayout(titleRow);
    layout->addSpacing(10);

    // The list builds its rows through this function, so the search results use the review row
    // widget without the list knowing its type.
    m_searchList = new DeviceSearchList(
        [](const QString& deviceId) {
            auto* row = new TreeReviewDeviceItemWidget(deviceId);
            // The found rows have the tree's menu, and its playback entry.
            connect(row, &TreeDeviceItemWidget::sendRecordVideo, GlobalMessage::getInstance(),
                    &GlobalMessage::sendRecordVideo);
            return row;
        },
        this);
    m_searchList->hide();
    layout->addWidget(m_searchList, 1);
    m_tree = new DeviceTreeWidget(DeviceTreeWidget::ReviewList, this);
    // The tree stays visible above the invitation of an empty account; the stretch of 1 against 10
    // leaves most of the height to the invitation.
    layout->addWidget(m_tree, 1);

    m_emptyFrame = new QWidget(this);
    auto* emptyLayout = new QVBoxLayout(m_emptyFrame);
    emptyLayout->setSpacing(20);
    emptyLayout->addStretch();
    m_emptyText = new BasicLabel(tr("text_no_device"), m_emptyFrame);
    m_emptyText->setFontSize(14);
    m_emptyText->setTextColor(QColor("#666666"));
    m_emptyText->setWordWrap(true);
    m_emptyText->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(m_emptyText, 0, Qt::AlignHCenter);
    m_emptyAddBtn = new IconButton(QStringLiteral("enlarge"), m_emptyFrame);
    m_emptyAddBtn->setFixedSize(96, 26);
    m_emptyAddBtn->setIconSize(10, 10);
    m_emptyAddBtn->setText(tr("wrap_title_add_device"));
    m_emptyAddBtn->setBackgroundColor(QColor("#3FB4EC"));
    m_emptyAddBtn->setTextColor(QColor(Qt::white));
    emptyLayout->addWidget(m_emptyAddBtn, 0, Qt::AlignHCenter);
    emptyLayout->addStretch();
    // Both replacement views start hidden, and onDeviceNumChange alone decides between them, never
    // showing the two together.
    m_emptyFrame->hide();
    layout->addWidget(m_emptyFrame, 10);
    // In place of the empty account's invitation while the account's list
    // cannot be read.
    m_failureView = new DeviceListFailureView(this);
    m_failureView->hide();
    layout->addWidget(m_failureView, 10);

    m_normalBar = new QFrame(this);
    m_normalBar->setFixedHeight(56);
    m_normalBar->setStyleSheet(kBarStyle);
    auto* normalLayout = new QHBoxLayout(m_normalBar);
    normalLayout->setContentsMargins(10, 0, 10, 0);
    normalLayout->setSpacing(10);
    m_removeBtn = barButton(QStringLiteral("device_delete"), tr("btn_text_remove_device_remove_device"), m_normalBar);
    m_addBtn = barButton(QStringLiteral("device_add"), tr("btn_text_add"), m_normalBar);
    normalLayout->addWidget(m_removeBtn, 1);
    normalLayout->addWidget(m_addBtn, 1);
    layout->addWidget(m_normalBar);

    m_checkBar = new QFrame(this);
    m_checkBar->setFixedHeight(56);
    m_checkBar->setStyleSheet(kBarStyle);
    auto* checkLayout = new QHBoxLayout(m_checkBar);
    checkLayout->setContentsMargins(10, 0, 10, 0);
    checkLayout->setSpacing(6);
    m_closeBtn = textButton(tr("btn_text_closure_closure"), m_checkBar);
    m_selectAllBtn = textButton(tr("btn_text_select_all_select_all"), m_checkBar);
    // Being checkable, the button hands its new state to the click handler, which uses it to tell
    // select from unselect.
    m_selectAllBtn->setCheckable(true);
    m_deleteBtn = textButton(tr("menu_item_delete"), m_checkBar);
    checkLayout->addWidget(m_closeBtn, 1);
    checkLayout->addWidget(m_selectAllBtn, 1);
    checkLayout->addWidget(m_deleteBtn, 1);
    // Hidden here means that bulk delete is off, as isBulkDeleteMode reads just this.
    m_checkBar->hide();
    layout->addWidget(m_checkBar);
}

void ReviewDeviceListWidget::initConnect()
{
    connect(m_layoutBtn, &IconButton::clicked, this, &ReviewDeviceListWidget::onCardBtnClicked);
    connect(m_addGroupBtn, &IconButton::clicked, this, &ReviewDeviceListWidget::onAddGroupBtnClicked);
    connect(m_addBtn, &IconButton::clicked, this, &ReviewDeviceListWidget::onAddDeviceBtnClicked);
    connect(m_emptyAddBtn, &IconButton::clicked, this, &ReviewDeviceListWidget::onAddDeviceBtnClicked);
    connect(m_removeBtn, &IconButton::clicked, this, &ReviewDeviceListWidget::onDeleteDeviceBtnClicked);
    connect(m_closeBtn, &BasicPushButton::clicked, this, &ReviewDeviceListWidget::onCloseCheckableBtnClicked);
    connect(m_selectAllBtn, &BasicPushButton::clicked, this, &ReviewDeviceListWidget::onAllSelectCheckableBtnClicked);
    connect(m_deleteBtn, &BasicPushButton::clicked, this, &ReviewDeviceListWidget::onDeleteCheckableBtnClicked);
    connect(m_searchEdit, &SearchLineEdit::sendTextChanged, this, &ReviewDeviceListWidget::onSearchAccept);
    connect(m_searchList, &DeviceSearchList::sendMatchCountChange, this, &ReviewDeviceListWidget::onDeviceNumChange);
    connect(m_tree, &DeviceTreeWidget::sendHasCheckedDevice, this, &ReviewDeviceListWidget::onHasCheckedDevice);
    // The search list reports a number and the tree a yes or no; both end in the same handler,
    // which counts again for itself.
    connect(m_searchList, &DeviceSearchList::sendCheckedCountChange, this,
            [this](int count) { onHasCheckedDevice(count > 0); });
    connect(m_tree, &DeviceTreeWidget::sendRecordVideo, GlobalMessage::getInstance(), &GlobalMessage::sendRecordVideo);
    DeviceManager* devices = DeviceManager::getInstance();
    // The manager signals are queued: their handlers run from the event loop after the emitting
    // call has returned, and read the managers' state as it is then.
    connect(devices, &DeviceManager::sendDevicePlayStateChange, this, &ReviewDeviceListWidget::onDevicePlayStateChange,
            Qt::QueuedConnection);
    connect(devices, &DeviceManager::sendDeviceNumChange, this, &ReviewDeviceListWidget::onDeviceNumChange,
            Qt::QueuedConnection);
    connect(devices, &DeviceManager::sendDeviceListFailed, this, &ReviewDeviceListWidget::onDeviceListFailed,
            Qt::QueuedConnection);
    connect(ReviewPlayerManager::getInstance(), &ReviewPlayerManager::sendDeviceViewSelected, this,
            &ReviewDeviceListWidget::onDeviceViewSelected, Qt::QueuedConnection);
}

void ReviewDeviceListWidget::initData()
{
    // The groups have to be in the tree before the default one can be expanded.
    for (const GroupInfo& group : GroupManager::getInstance()->getGroupList())
        m_tree->onAddedGroup(group);
    m_tree->onGroupExpandedChange(GroupManager::getDefaultGroupId(), true);
    updateCompleter();
    updateFactoryButtons();
    onDeviceNumChange();
}

// Each device gives two suggestions, its name and its id, matching what the search field's
// placeholder offers. A device named Door with id A1 adds both Door and A1.
void ReviewDeviceListWidget::updateCompleter()
{
    QStringList completion;
    for (DeviceMainInfo* device : DeviceManager::getInstance()->getDeviceMainList())
        completion << device->name << device->deviceId;
    m_searchEdit->setCompleter(completion);
}

// The add buttons open dialogs of the pages above; without an installed
// factory there is nothing to open.
void ReviewDeviceListWidget::updateFactoryButtons()
{
    const bool canOpen = DeviceTreeDialogFactory::installed() != nullptr;
    m_addGroupBtn->setVisible(canOpen);
    m_addBtn->setVisible(canOpen);
    // This button sits in a frame that is still hidden. Setting it visible only records the wish,
    // and it appears together with the frame.
    m_emptyAddBtn->setVisible(canOpen);
}

QString ReviewDeviceListWidget::counterText() const
{
    return m_counter->text();
}

bool ReviewDeviceListWidget::isEmptyShown() const
{
    // isHidden tells whether the widget itself was hidden, while isVisible would also be false
    // whenever the whole page is not on screen. The answer therefore holds while another page is
    // in front. It is true for the failure view as well as for the empty account.
    return !m_emptyFrame->isHidden() || !m_failureView->isHidden();
}

bool ReviewDeviceListWidget::isBulkDeleteMode() const
{
    return !m_checkBar->isHidden();
}

void ReviewDeviceListWidget::onCardBtnClicked(bool checked)
{
    m_tree->setLayMode(checked);
    m_layoutBtn->setToolTip(checked ? tr("btn_text_tooltip_list_layout") : tr("btn_text_tooltip_card_layout"));
}

void ReviewDeviceListWidget::onAddGroupBtnClicked()
{
    // Asked again at each click instead of keeping a pointer from construction, so a factory that
    // is gone by then is not called.
    if (DeviceTreeDialogFactory* factory = DeviceTreeDialogFactory::installed())
        factory->createGroup(this);
}

void ReviewDeviceListWidget::onAddDeviceBtnClicked()
{
    if (DeviceTreeDialogFactory* factory = DeviceTreeDialogFactory::installed())
        factory->addDevice(this);
}

void ReviewDeviceListWidget::onDeleteDeviceBtnClicked()
{
    m_normalBar->hide();
    m_checkBar->show();
    // Both views become checkable, not only the one shown, because a search may start or end while
    // the mode is on.
    m_tree->setCheckable(true);
    m_searchList->setCheckable(true);
    // Set after the two views have changed, so a report they send while changing cannot leave the
    // button enabled. It is enabled once onHasCheckedDevice finds a checked row.
    m_deleteBtn->setEnabled(false);
}

void ReviewDeviceListWidget::onCloseCheckableBtnClicked()
{
    m_normalBar->show();
    m_checkBar->hide();
    m_tree->setCheckable(false);
    m_searchList->setCheckable(false);
    // Without this the next bulk delete would open with the button still offering to unselect.
    resetSelectAll();
}

void ReviewDeviceListWidget::resetSelectAll()
{
    // setChecked does not emit clicked, so resetting the button does not run the Select All
    // handler.
    m_selectAllBtn->setText(tr("btn_text_select_all_select_all"));
    m_selectAllBtn->setChecked(false);
}

bool ReviewDeviceListWidget::isSearchShown() const
{
    return !m_searchList->isHidden();
}

// Outside bulk delete the result is empty whatever the views hold. Inside it only the view on
// screen counts, so the ids returned belong to the list the user is looking at.
QStringList ReviewDeviceListWidget::checkedDevices() const
{
    if (!isBulkDeleteMode())
        return {};
    return isSearchShown() ? m_searchList->checkedIds() : m_tree->getCheckedDevice();
}

// Select All acts on the rows shown: the search's results while a search is
// shown, else the tree.
void ReviewDeviceListWidget::onAllSelectCheckableBtnClicked(bool checked)
{
    if (isSearchShown())
        m_searchList->setCheckedAll(checked);
    else
        m_tree->setCheckedAll(checked);
    m_selectAllBtn->setText(checked ? tr("btn_text_unselect_all_unselect_all") : tr("btn_text_select_all_select_all"));
    // The handler counts the checks itself, so Select All on a search without results leaves the
    // delete button disabled.
    onHasCheckedDevice(checked);
}

// One device has its own sentence, and any other count is put into the general one: 3 gives the
// text with 3 in it. The caller has already turned away an empty selection.
QString ReviewDeviceListWidget::deleteQuestion(int count)
{
    if (count == 1)
        return tr("modal_text_sure_delete_one_device");
    return tr("modal_text_sure_delete_count_devices").arg(count);
}

void ReviewDeviceListWidget::onDeleteCheckableBtnClicked()
{
    // The ids are taken before the dialog opens. The dialog runs its own event loop, in which
    // queued device signals still arrive, and the deletion must cover exactly the devices that the
    // question counted.
    const QStringList deviceIds = checkedDevices();
    if (deviceIds.isEmpty()) {
        m_deleteBtn->setEnabled(false);
        return;
    }
    MsgTipDialog dialog(deleteQuestion(deviceIds.size()), this);
    // Declining leaves the mode and the checks as they were, so the selection can be corrected.
    if (dialog.exec() != QDialog::Accepted)
        return;
    DeviceManager::getInstance()->deleteDevice(deviceIds);
    m_deleteBtn->setEnabled(false);
    onCloseCheckableBtnClicked();
}

// The checks do not outlive the rows they were made on: a search that starts,
// changes or ends clears the checks of the view it leaves (the search list
// itself drops the checks of the rows its filter hides), so no check that the
// user cannot see goes into a delete.
void ReviewDeviceListWidget::onSearchAccept(const QString& text)
{
    // Only the tree's checks and the Select All button need resetting at this point; outside the
    // mode there is nothing to reset.
    if (isBulkDeleteMode()) {
        m_tree->setCheckedAll(false);
        resetSelectAll();
    }
    if (text.isEmpty()) {
        m_searchList->endSearch();
        m_searchList->setCheckedAll(false);
        // The views are swapped before the two calls below, since both look at whether the search
        // list is hidden. In the other order the counter would still show the number of matches.
        m_searchList->hide();
        m_tree->show();
        onDeviceNumChange();
        onHasCheckedDevice(false);
        return;
    }
    m_searchList->setSearchText(text);
    // The selected device stays selected when the search finds it.
    TreeDeviceItemWidget* selected = m_tree->selectedItem();
    // The search text goes in first, so the selection is made among the new results. With no
    // device selected in the tree an empty id is passed.
    m_searchList->selectDevice(selected ? selected->getDeviceId() : QString());
    m_tree->hide();
    m_searchList->show();
    // With the search list now shown, this call puts the number of matches in the counter.
    onDeviceNumChange();
    onHasCheckedDevice(false);
}

// The delete button follows the checks of the view shown, whichever view
// reported.
void ReviewDeviceListWidget::onHasCheckedDevice(bool checked)
{
    // The report only says that something changed. If the tree reports false while two search
    // results are checked, the button stays enabled.
    Q_UNUSED(checked)
    m_deleteBtn->setEnabled(!checkedDevices().isEmpty());
}

void ReviewDeviceListWidget::onDevicePlayStateChange(QString deviceId, bool state)
{
    // The hidden view is told as well, so its rows are up to date when a search starts or ends.
    m_tree->onDevicePlayStateChange(deviceId, state);
    m_searchList->onDevicePlayStateChange(deviceId, state);
}

void ReviewDeviceListWidget::onDeviceNumChange()
{
    // During a search the counter shows matches, for example 2 of 40 devices. The rest of the page
    // is left alone until the search ends, when onSearchAccept calls this again.
    if (!m_searchList->isHidden()) {
        m_counter->setText(QString::number(m_searchList->matchCount()));
        return;
    }
    const int count = DeviceManager::getInstance()->getDeviceInfoList().size();
    // An empty table after a failed reading is not an account without
    // devices: no count, no empty groups, and no invitation to add one.
    const bool unread = count == 0 && DeviceListFailureView::isListUnread();
    // An empty table that was not read gives a blank counter and the failure view. One that was
    // read gives 0 and the invitation. With 5 devices in the table the counter shows 5 and the
    // tree stays, even if the latest reading failed.
    m_counter->setText(unread ? QString() : QString::number(count));
    m_tree->setVisible(!unread);
    m_failureView->setVisible(unread);
    m_emptyFrame->setVisible(count == 0 && !unread);
    // Without devices there is nothing to remove, and adding is offered by the button of the empty
    // frame, so the whole bar is disabled.
    m_removeBtn->setEnabled(count > 0);
    m_addBtn->setEnabled(count > 0);
}

// After a failed reading the search field keeps its earlier suggestions. The counter and the views
// are updated in both cases, because the failure view has to go away as well as appear.
void ReviewDeviceListWidget::onDeviceListFailed(bool failed)
{
    if (!failed)
        updateCompleter();
    onDeviceNumChange();
}

// Tells the failed reading apart from an empty account, which isEmptyShown does not.
bool ReviewDeviceListWidget::isListFailureShown() const
{
    return !m_failureView->isHidden();
}

void ReviewDeviceListWidget::onDeviceViewSelected(QString deviceId)
{
    // The tree follows the selection even while hidden, because onSearchAccept takes the selected
    // device from it when the search text changes. The search list needs it only while shown.
    m_tree->onDeviceViewSelected(deviceId);
    if (!m_searchList->isHidden())
        m_searchList->selectDevice(deviceId);
}
