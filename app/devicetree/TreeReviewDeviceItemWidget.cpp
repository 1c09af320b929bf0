/*
 * Fills the shared card view for live viewing and adds renaming, a context menu and the tour mark.
 * Device data enters through initData() and the setters, while tour and rename signals reach every
 * row and are filtered by device id. Renaming goes from onEditBtnClicked() to onEditFinish() and
 * on to DeviceManager; the edit, the pending label and the rename button exclude one another
 * through updateEditEnable(). The menu and the recording question run nested event loops in which
 * the row may be deleted, so a QPointer is tested after them.
 */
#include "TreeReviewDeviceItemWidget.h"

#include "BasicLabel.h"
#include "DeviceManager.h"
#include "DeviceTreeDialogFactory.h"
#include "IconButton.h"
#include "IconLabel.h"
#include "LineEditFrame.h"
#include "MenuWidget.h"
#include "MsgTipToast.h"
#include "NameText.h"
#include "ReviewPlayerManager.h"
#include "TreeItemParts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include <memory>

namespace {
constexpr int kMaxNameLength = 30;
}

TreeReviewDeviceItemWidget::TreeReviewDeviceItemWidget(const QString& deviceId, QWidget* parent)
    : TreeDeviceItemWidget(deviceId, parent)
{
    // The widgets come first because the later calls use them, and initData() comes last so that
    // it overwrites the default look.
    initCardView();
    updateLayMode();
    initConnect();
    updateAlivePixmap(QPixmap());
    initData();
}

void TreeReviewDeviceItemWidget::initConnect()
{
    connect(ReviewPlayerManager::getInstance(), &ReviewPlayerManager::sendDeviceTourState, this,
            &TreeReviewDeviceItemWidget::onDeviceTourState);
    connect(DeviceManager::getInstance(), &DeviceManager::sendDeviceRenameFailed, this,
            &TreeReviewDeviceItemWidget::onRenameFailed);
    connect(DeviceManager::getInstance(), &DeviceManager::sendDeviceRenamePending, this,
            &TreeReviewDeviceItemWidget::onRenamePending);
}

void TreeReviewDeviceItemWidget::initData()
{
    const DeviceMainInfo* info = DeviceManager::getInstance()->getDeviceMainInfo(m_deviceId);
    if (!info)
        return;
    // Copied first because setShareState() reads the owner's name from m_info.
    m_info = *info;
    setShareState(!m_info.isOwner);
    setOnlineState(static_cast<EN_ZJ_DEVICE_STATUS>(m_info.status));
    setPlayState(m_info.isPlaying);
    m_nameLabel->setText(m_info.name);
    // Picks up a rename already under way when the row is built or refreshed, as its
    // sendDeviceRenamePending may have been emitted before this row was connected.
    onRenamePending(m_deviceId, DeviceManager::getInstance()->isRenamePending(m_deviceId));
}

void TreeReviewDeviceItemWidget::onDoubleClicked()
{
    if (isCheckBoxShown() || !DeviceManager::getInstance()->isCanPlay(m_deviceId))
        return;
    emit ReviewPlayerManager::getInstance()->sendAddPlayDevice(m_deviceId);
    emit sendSelectedItem(this);
}

void TreeReviewDeviceItemWidget::updateStyle()
{
    showNameColor(m_selected);
}

void TreeReviewDeviceItemWidget::setOnlineState(EN_ZJ_DEVICE_STATUS state)
{
    m_status = state;
    showOnlineLook(state);
    updateEditEnable();
}

void TreeReviewDeviceItemWidget::setPlayState(bool playing)
{
    m_playing = playing;
    showTourOrPlaying();
}

void TreeReviewDeviceItemWidget::showTourOrPlaying()
{
    // A running tour takes precedence: its mark replaces the playing mark, and m_playing is kept
    // so that the playing mark can return when the tour ends.
    const bool touring = DeviceManager::isTouring(m_deviceId);
    showTourMark(touring);
    showPlayingMark(!touring && m_playing);
}

void TreeReviewDeviceItemWidget::onDeviceTourState(const QString& deviceId, bool state)
{
    if (deviceId != m_deviceId)
        return;
    // Uses the state the signal carries instead of asking isTouring() again.
    showTourMark(state);
    showPlayingMark(!state && m_playing);
}

void TreeReviewDeviceItemWidget::setShareState(bool shared)
{
    m_shared = shared;
    setSharedMark(shared, m_info.ownerName);
    updateEditEnable();
}

void TreeReviewDeviceItemWidget::updateEditEnable()
{
    // Whatever changes one of these inputs has to call this function afterwards, as the setters,
    // setLayMode(), closeRenameEdit() and onRenamePending() do; otherwise the button keeps its old
    // visibility.
    const bool shown = m_cardMode && !m_shared && m_status != 0 && !isRenaming() && !isRenamePendingShown();
    if (!shown && !m_renameButton)
        return;
    if (!m_renameButton) {
        // Made when first shown, as the rename edit: a list-layout row never
        // shows it.
        m_renameButton = new IconButton(m_rowWidget);
        m_renameButton->setFixedSize(16, 16);
        m_renameButton->setIconSize(12, 12);
        m_renameButton->setIconName(QStringLiteral("device_edit"));
        m_renameButton->setToolTip(tr("menu_item_rename"));
        // Placed by looking up the name label, since a check box or rename edit made earlier
        // shifts the fixed positions.
        m_rowLayout->insertWidget(m_rowLayout->indexOf(m_nameLabel) + 1, m_renameButton);
        connect(m_renameButton, &IconButton::clicked, this, &TreeReviewDeviceItemWidget::onEditBtnClicked);
    }
    m_renameButton->setVisible(shown);
}

bool TreeReviewDeviceItemWidget::isTourMarkShown() const
{
    return m_tourMark && !m_tourMark->isHidden();
}

bool TreeReviewDeviceItemWidget::isRenameButtonShown() const
{
    return m_renameButton && !m_renameButton->isHidden();
}

bool TreeReviewDeviceItemWidget::isRenaming() const
{
    return m_nameEdit && !m_nameEdit->isHidden();
}

bool TreeReviewDeviceItemWidget::isRenamePendingShown() const
{
    return m_pendingLabel && !m_pendingLabel->isHidden();
}

void TreeReviewDeviceItemWidget::onRenamePending(const QString& deviceId, bool pending)
{
    // Rows of other devices ignore the signal, and a repeated state changes nothing.
    if (deviceId != m_deviceId || pending == isRenamePendingShown())
        return;
    if (pending && !m_pendingLabel) {
        m_pendingLabel = new BasicLabel(m_rowWidget);
        m_pendingLabel->setTextColor(QColor(QStringLiteral("#999999")));
        m_pendingLabel->setText(tr("text_renaming"));
        m_rowLayout->insertWidget(m_rowLayout->indexOf(m_nameLabel) + 1, m_pendingLabel);
    }
    if (m_pendingLabel)
        m_pendingLabel->setVisible(pending);
    updateEditEnable();
}

// The caller owns the returned menu. Entry 50 needs an owned device with an odd status: 3 % 2 is 1
// and enables it, 2 % 2 is 0 and does not. Entry 53 is disabled for a shared device and hidden
// altogether without a dialog factory.
MenuWidget* TreeReviewDeviceItemWidget::createDeviceMenu()
{
    MenuWidget* menu = MenuWidget::getDeviceMenu(nullptr);
    menu->setActionEnable(50, !m_shared && m_status % 2 == 1);
    menu->setActionEnable(53, !m_shared);
    if (QAction* share = menu->getAction(53))
        share->setVisible(DeviceTreeDialogFactory::installed() != nullptr);
    return menu;
}

QString TreeReviewDeviceItemWidget::cutDeviceName(const QString& name)
{
    if (name.size() <= kMaxNameLength)
        return name;
    // Keeps the end of the name: of 32 UTF-16 units the first 2 go. If the cut splits a surrogate
    // pair, the tail begins with its low half, which is dropped as well, leaving 29 units instead
    // of a broken character.
    QString tail = name.right(kMaxNameLength);
    if (tail.at(0).isLowSurrogate())
        tail.remove(0, 1);
    return tail;
}

void TreeReviewDeviceItemWidget::onDeviceMenuClicked(QAction* action)
{
    if (!action)
        return;
    const int id = action->data().toInt();
    if (id == 50) {
        onEditBtnClicked();
    } else if (id == 52) {
        emit sendRecordVideo(m_deviceId);
    } else if (id == 53) {
        DeviceTreeDialogFactory* dialogs = DeviceTreeDialogFactory::installed();
        // Tested again although the entry was disabled for shared devices, because the share state
        // can change while the menu is open.
        if (dialogs && !m_shared)
            dialogs->shareDevice(m_deviceId, this);
    } else if (id > 999) {
        // Ids from 1000 upwards are passed on as the target group itself: 1001 moves the device to
        // group 1001.
        DeviceManager::getInstance()->switchGroup(m_deviceId, id);
    }
}

void TreeReviewDeviceItemWidget::onEditBtnClicked()
{
    // Both the rename button and menu entry 50 lead here, and the status may have changed since
    // either was offered.
    if (m_status == 0 || m_shared)
        return;
    if (!m_nameEdit) {
        m_nameEdit = new LineEditFrame(m_rowWidget);
        m_nameEdit->setFixedHeight(22);
        m_nameEdit->setMaximumWidth(150);
        m_rowLayout->insertWidget(m_rowLayout->indexOf(m_nameLabel), m_nameEdit);
        connect(m_nameEdit, &LineEditFrame::sendEditingFinished, this, &TreeReviewDeviceItemWidget::onEditFinish);
        // Lets eventFilter() see Escape before the line edit does.
        m_nameEdit->lineEdit()->installEventFilter(this);
    }
    m_nameLabel->hide();
    // Hidden by hand because updateEditEnable() is not called here; once the edit is shown,
    // isRenaming() keeps the button away on later calls.
    if (m_renameButton)
        m_renameButton->hide();
    m_nameEdit->setText(m_nameLabel->text());
    m_nameEdit->show();
    m_nameEdit->lineEdit()->setFocus();
    m_nameEdit->lineEdit()->selectAll();
}

void TreeReviewDeviceItemWidget::onEditFinish()
{
    // Once the edit is hidden, a further sendEditingFinished has no effect, so one edit is not
    // sent twice.
    if (!isRenaming())
        return;
    // A pasted name arrives with its line breaks and spaces: the name is one
    // line, trimmed, and cut to its tail after that (a tail that begins at a
    // space is trimmed again).
    const QString name = cutDeviceName(NameText::cleaned(m_nameEdit->text())).trimmed();
    closeRenameEdit();
    if (name.isEmpty()) {
        MsgTipToast::showMisTips(tr("toast_device_name_empty"), this);
        return;
    }
    // An unchanged name is not sent. Cancelling relies on this too, as eventFilter() puts the old
    // name back into the edit.
    if (name == m_nameLabel->text())
        return;
    // The label keeps the old name until the device's data change arrives;
    // a refusal keeps it and says so.
    m_renameAsked = true;
    // m_renameAsked has to be set before this call, or onRenameFailed() would return without
    // showing the toast.
    if (!DeviceManager::getInstance()->modifyDeviceName(m_deviceId, name))
        onRenameFailed(m_deviceId);
}

void TreeReviewDeviceItemWidget::closeRenameEdit()
{
    // Hidden before updateEditEnable(), which would otherwise still find isRenaming() true and
    // leave the button out. Callers make sure that the edit exists.
    m_nameEdit->hide();
    m_nameLabel->show();
    updateEditEnable();
}

void TreeReviewDeviceItemWidget::onRenameFailed(const QString& deviceId)
{
    // The failure signal reaches every row of the device, but only the one that asked shows the
    // toast. Clearing the flag also keeps a second report of the same failure quiet.
    if (deviceId != m_deviceId || !m_renameAsked)
        return;
    m_renameAsked = false;
    MsgTipToast::showMisTips(tr("toast_failed_rename_device"), this);
}

bool TreeReviewDeviceItemWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (m_nameEdit && watched == m_nameEdit->lineEdit() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && isRenaming()) {
        // The edit's loss of focus as it hides is no end of an edit: the
        // typed text goes first.
        m_nameEdit->setText(m_nameLabel->text());
        closeRenameEdit();
        // Consumed, so that Escape cancels the edit and goes no further.
        return true;
    }
    return TreeDeviceItemWidget::eventFilter(watched, event);
}

void TreeReviewDeviceItemWidget::onCardCheckBoxClicked(bool checked)
{
    // The check is reported at once and withdrawn later if the question is answered with no, so
    // receivers can get true followed by false for one click.
    emit sendChecked(m_deviceId, checked);
    if (!checked)
        return;
    // Only a player that exists can be recording: asking getPlayPlayer here
    // would make a live player for every checked device.
    PlayController* player = ReviewPlayerManager::getInstance()->getPlayer(m_deviceId);
    if (!player || !player->isRecording())
        return;
    QPointer<TreeReviewDeviceItemWidget> self(this);
    const QString deviceId = m_deviceId;
    // Yes keeps the check. After a no, self tells whether the row outlived the question; the
    // members below may be used only then.
    if (TreeItemParts::ask(tr("toast_device_recording"), this) || !self)
        return;
    m_checkBox->setChecked(false);
    // Takes back the true sent above, since the box was cleared by code and not by the user.
    emit sendChecked(deviceId, false);
}

void TreeReviewDeviceItemWidget::mousePressEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    if (isCheckBoxShown()) {
        // With the box shown, a press with either button toggles it and neither selects the row
        // nor prepares a drag.
        m_checkBox->click();
    } else {
        emit sendSelectedItem(this);
        emit ReviewPlayerManager::getInstance()->sendDeviceItemSelected(m_deviceId);
        // Remembered for a right press too; mouseMoveEvent() starts a drag only while the left
        // button is held.
        rememberPress(event->pos());
    }
    if (button == Qt::RightButton)
        openDeviceMenu(event->globalPos());
}

void TreeReviewDeviceItemWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton) || isCheckBoxShown() || !isDragDistance(event->pos()))
        return;
    // Asked last, so DeviceManager is consulted only once the pointer has moved far enough and not
    // for each small move.
    if (!DeviceManager::getInstance()->isCanPlay(m_deviceId))
        return;
    startDeviceDrag();
}

void TreeReviewDeviceItemWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintCard(m_selected);
}

QAction* TreeReviewDeviceItemWidget::execMenu(MenuWidget* menu, const QPoint& globalPos)
{
    return menu->exec(globalPos);
}

void TreeReviewDeviceItemWidget::openDeviceMenu(const QPoint& globalPos)
{
    // The menu may stay open while the row's device or group goes away, hence the test of self
    // before the choice is handled. The menu lives until the end of this function because the
    // chosen action is still read in onDeviceMenuClicked().
    QPointer<TreeReviewDeviceItemWidget> self(this);
    std::unique_ptr<MenuWidget> menu(createDeviceMenu());
    QAction* chosen = execMenu(menu.get(), globalPos);
    if (self && chosen)
        onDeviceMenuClicked(chosen);
}
