/*
 * Joins a search field and a group filter to the device table, which holds the filters in force
 * and the checked ids. User input reaches the table through the slots here, and the table does its
 * own reloading. Two device manager signals lead to updateListShown(), which swaps the table with
 * the failure view and refills everything once an unread list has arrived.
 */
#include "VideoTourDeviceSelectionDialog.h"

#include "DeviceListFailureView.h"
#include "DeviceManager.h"
#include "GroupManager.h"
#include "IconButton.h"
#include "LineEditFrame.h"
#include "TourDeviceSelectionListWidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

VideoTourDeviceSelectionDialog::VideoTourDeviceSelectionDialog(QWidget* parent)
    : BaseDialog(tr("dlg_title_tour_device_selection"), parent)
{
    initView();
    // Connected after initView(), which creates the widgets, and before initData(), which
    // therefore has to block the combo box's signals.
    connect(m_groupBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &VideoTourDeviceSelectionDialog::onGroupComboBoxClicked);
    connect(m_searchEdit, &LineEditFrame::sendAccept, this, &VideoTourDeviceSelectionDialog::onSearchEditAccept);
    connect(m_resetBtn, &QPushButton::clicked, this, &VideoTourDeviceSelectionDialog::onResetBtnClicked);
    connect(m_searchBtn, &QPushButton::clicked, this, &VideoTourDeviceSelectionDialog::onSearchBtnClicked);
    DeviceManager* devices = DeviceManager::getInstance();
    connect(devices, &DeviceManager::sendDeviceListFailed, this, &VideoTourDeviceSelectionDialog::updateListShown);
    connect(devices, &DeviceManager::sendDeviceNumChange, this, &VideoTourDeviceSelectionDialog::updateListShown);
    initData();
    // m_listUnread is still false here, so this first call sets what is visible and records the
    // state without loading a second time.
    updateListShown();
    resize(1230, 860);
    // Keeps Return, pressed to accept a search text, from also pressing OK and closing the dialog.
    okBtn->setDefault(false);
    okBtn->setAutoDefault(false);
}

void VideoTourDeviceSelectionDialog::initView()
{
    auto* layout = new QVBoxLayout();
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);
    auto* top = new QHBoxLayout();
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(2);
    top->addWidget(new QLabel(tr("form_item_label_device_search"), centralWidget));
    m_searchEdit = new LineEditFrame(centralWidget);
    m_searchEdit->setFixedSize(200, 36);
    m_searchEdit->lineEdit()->setPlaceholderText(tr("placeholder_enter_name_or_id"));
    top->addWidget(m_searchEdit);
    top->addSpacing(40);
    top->addWidget(new QLabel(tr("form_item_label_device_grouping"), centralWidget));
    m_groupBox = new QComboBox(centralWidget);
    m_groupBox->setFixedSize(200, 36);
    m_groupBox->setView(new QListView(m_groupBox));
    top->addWidget(m_groupBox);
    top->addSpacing(40);
    const auto makeButton = [this](const QString& icon, const QString& text) {
        auto* button = new IconButton(icon, centralWidget);
        button->setFixedSize(76, 36);
        button->setIconSize(16, 16);
        button->setText(text);
        button->setAutoDefault(false);
        return button;
    };
    m_resetBtn = makeButton(QStringLiteral("reset_btn"), tr("btn_text_reset"));
    m_resetBtn->setBackgroundColor(QColor("#27ABEB"));
    m_resetBtn->setTextColor(Color2);
    top->addWidget(m_resetBtn);
    top->addSpacing(10);
    m_searchBtn = makeButton(QStringLiteral("search_btn"), tr("btn_text_search"));
    m_searchBtn->setBackgroundColor(Color21);
    m_searchBtn->setTextColor(QColor("#FFFFFF"));
    top->addWidget(m_searchBtn);
    top->addStretch();
    layout->addLayout(top);
    m_table = new TourDeviceSelectionListWidget(centralWidget);
    layout->addWidget(m_table, 1);
    m_failureView = new DeviceListFailureView(centralWidget);
    m_failureView->hide();
    layout->addWidget(m_failureView, 1);
    setCentralLayout(layout);
}

// Runs at construction and again when an unread list arrives. It puts the group filter back to all
// groups but leaves the search text alone.
void VideoTourDeviceSelectionDialog::initData()
{
    {
        // Filling the filter must not reach the table before it is asked to
        // load below.
        const QSignalBlocker blocker(m_groupBox);
        m_groupBox->clear();
        // The item data is the group id that onGroupComboBoxClicked() hands to the table; 0 stands
        // for all groups.
        m_groupBox->addItem(tr("form_item_value_select_group_all"), 0);
        for (const GroupInfo& group : GroupManager::getInstance()->getGroupList())
            m_groupBox->addItem(group.name, group.id);
        m_groupBox->setCurrentIndex(0);
    }
    QStringList words;
    for (DeviceMainInfo* device : DeviceManager::getInstance()->getDeviceMainList()) {
        // Prepending the name and then the id puts each id before its name and the last device
        // first: devices A and B give id B, name B, id A, name A.
        words.prepend(device->name);
        words.prepend(device->deviceId);
    }
    m_searchEdit->setCompleter(words);
    // The blocked combo box has told the table nothing, so the group is passed on directly. The
    // table starts at group -1, which makes the first call a change that loads it.
    m_table->setGroupId(0);
}

void VideoTourDeviceSelectionDialog::updateListShown()
{
    const bool unread = DeviceListFailureView::isListUnread();
    m_table->setVisible(!unread);
    m_failureView->setVisible(unread);
    // The list has arrived: the groups, the suggestions and the table are
    // read again, the choice kept.
    if (m_listUnread && !unread) {
        initData();
        // Needed because setGroupId(0) does nothing when the table already shows group 0, and
        // would leave it without the devices that have just arrived.
        m_table->reload();
    }
    m_listUnread = unread;
}

bool VideoTourDeviceSelectionDialog::isListFailureShown() const
{
    // Asks for the view's own hidden flag, since isVisible() would also be false while the dialog
    // itself is not on screen.
    return !m_failureView->isHidden();
}

void VideoTourDeviceSelectionDialog::setCheckedDevice(const QStringList& deviceIds)
{
    m_table->setCheckedDevice(deviceIds);
}

QStringList VideoTourDeviceSelectionDialog::getCheckedDevice() const
{
    return m_table->getCheckedDevice();
}

void VideoTourDeviceSelectionDialog::onGroupComboBoxClicked(int index)
{
    // A combo box reports -1 when it has no current item, and then there is no group id to read.
    if (index < 0)
        return;
    m_table->setGroupId(m_groupBox->currentData().toInt());
}

void VideoTourDeviceSelectionDialog::onSearchEditAccept(const QString& text)
{
    // Accepting an empty field leaves the previous search in force; the search and reset buttons
    // are the ways to lift it.
    if (!text.isEmpty())
        m_table->setSearchText(text);
}

void VideoTourDeviceSelectionDialog::onResetBtnClicked()
{
    m_searchEdit->setText(QString());
    // The table is told directly and does not depend on the field reporting its new text. The
    // group follows through the combo box's signal, which comes only if the index really changes.
    m_table->setSearchText(QString());
    m_groupBox->setCurrentIndex(0);
}

void VideoTourDeviceSelectionDialog::onSearchBtnClicked()
{
    m_table->setSearchText(m_searchEdit->text());
}
