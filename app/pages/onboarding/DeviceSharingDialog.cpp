/*
 * Collects accounts by look-up and shares one device, or the devices of a group, with all of them
 * on confirmation. An accepted search is noted in m_lookUps and sent; its answer, failure or time
 * limit takes a note out again, and a user found gets a row unless it is the current user or
 * already listed. updateAccountState derives the view and the share button from the rows and the
 * waiting look-ups, so it must follow a change to either. setDeviceId or setGroupId has to come
 * before confirmation: with no device set, nothing is shared.
 */
#include "DeviceSharingDialog.h"

#include "AccountSharingItemWidget.h"
#include "BaseListWidget.h"
#include "BasicPushButton.h"
#include "DeviceManager.h"
#include "LineFrame.h"
#include "MsgTipToast.h"
#include "SdkManager.h"
#include "SearchLineEdit.h"
#include "UserManager.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kToastTextWidth = 320;

} // namespace

DeviceSharingDialog::DeviceSharingDialog(QWidget* parent) : BaseDialog(tr("title_share_device"), parent)
{
    okBtn->setText(tr("btn_share_device"));
    okBtn->setEnabled(false);
    // QDialog presses its default button on Return, and an auto-default button can become that by
    // taking focus. Both are off so that Return in the search box does not share.
    okBtn->setDefault(false);
    okBtn->setAutoDefault(false);
    initView();
    resize(900, 626);

    connect(m_searchEdit, &LineEditFrame::sendAccept, this, &DeviceSharingDialog::onSearchAccept);
    SdkManager* sdk = SdkManager::getInstance();
    // Queued, so an answer given inside getUserInfo is still handled later, from the event loop.
    connect(sdk, &SdkManager::sendFindUserInfo, this, &DeviceSharingDialog::addAccountItem, Qt::QueuedConnection);
    connect(sdk, &SdkManager::sendFindUserInfoFailed, this, &DeviceSharingDialog::sendFindUserInfoFailed,
            Qt::QueuedConnection);
}

void DeviceSharingDialog::initView()
{
    auto* frame = new QFrame(centralWidget);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* left = new QVBoxLayout();
    left->setContentsMargins(20, 10, 20, 10);
    left->setSpacing(0);
    m_searchEdit = new SearchLineEdit(frame);
    m_searchEdit->setObjectName(QStringLiteral("accountSearch"));
    m_searchEdit->setFixedSize(256, 36);
    m_searchEdit->lineEdit()->setPlaceholderText(tr("placeholder_enter_account"));
    left->addWidget(m_searchEdit);
    auto* summary = new QLabel(tr("summary_device_supports_share"), frame);
    summary->setAlignment(Qt::AlignCenter);
    summary->setWordWrap(true);
    summary->setFixedWidth(256);
    left->addWidget(summary, 1);
    layout->addLayout(left);

    layout->addWidget(new LineFrame(Qt::Vertical, frame));

    auto* right = new QVBoxLayout();
    right->setContentsMargins(20, 10, 20, 10);
    right->setSpacing(0);
    m_accountList = new BaseListWidget(frame);
    m_accountList->setAccountSharingStyle();
    // The list and the empty text share this column; the list starts hidden, as updateAccountState
    // would leave it with no rows.
    m_accountList->hide();
    right->addWidget(m_accountList, 1);
    m_emptyLabel = new QLabel(tr("res_text_no_account_information"), frame);
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setWordWrap(true);
    right->addWidget(m_emptyLabel, 1);
    layout->addLayout(right, 1);

    setCentralWidget(frame);
}

QPushButton* DeviceSharingDialog::shareButton() const
{
    return okBtn;
}

namespace {

// One value shared by all dialogs of this class. A change applies to look-ups started afterwards;
// timers already running keep their time.
int& lookUpTimeLimitMs()
{
    static int limit = DeviceSharingDialog::kLookUpTimeLimitMs;
    return limit;
}

} // namespace

void DeviceSharingDialog::setDeviceId(const QString& deviceId)
{
    m_deviceIds = {deviceId};
}

void DeviceSharingDialog::setGroupId(int groupId)
{
    // The devices are read once, at this call; a device that joins the group while the dialog is
    // open is not shared.
    m_deviceIds = DeviceManager::getInstance()->getOwnerDeviceIdList(true, groupId);
}

void DeviceSharingDialog::setLookUpTimeLimit(int ms)
{
    lookUpTimeLimitMs() = ms > 0 ? ms : kLookUpTimeLimitMs;
}

void DeviceSharingDialog::onSearchAccept(const QString& account)
{
    const QString trimmed = account.trimmed();
    if (trimmed.isEmpty())
        return;
    // The number tells two look-ups of the same account apart. If it is entered twice, the entries
    // carry 1 and 2; once the first is answered its timer finds no entry and stays silent, while
    // the second keeps its own full time.
    const quint64 number = ++m_lastLookUp;
    m_lookUps.append({trimmed, number});
    updateAccountState();
    // With `this` as context the timer's function is not called once the dialog has been
    // destroyed.
    QTimer::singleShot(lookUpTimeLimitMs(), this, [this, trimmed, number] {
        const int at = m_lookUps.indexOf({trimmed, number});
        if (at < 0)
            return;
        m_lookUps.removeAt(at);
        updateAccountState();
        refuseLookUp(tr("toast_look_up_no_answer").arg(elided(trimmed)));
    });
    SdkManager::getInstance()->getUserInfo(trimmed);
}

// A null account matches the first entry, which is the oldest as entries are appended. An empty
// but non-null one matches nothing, because onSearchAccept stores no empty text. Returns false
// when no entry was taken out.
bool DeviceSharingDialog::endLookUp(const QString& account)
{
    // The model names the account of a failure; a card found names the
    // user, so the oldest look-up is taken for it.
    int at = -1;
    for (int i = 0; i < m_lookUps.size() && at < 0; ++i) {
        if (account.isNull() || m_lookUps.at(i).first == account)
            at = i;
    }
    if (at < 0)
        return false;
    m_lookUps.removeAt(at);
    updateAccountState();
    return true;
}

void DeviceSharingDialog::addAccountItem(const QString& accountName, const QString& userId)
{
    // Ended before the checks below, so a refused account also stops the waiting text.
    endLookUp(QString());
    if (userId == UserManager::getInstance()->getUserId()) {
        refuseLookUp(tr("toast_cannot_shared_myself"));
        return;
    }
    // Rows are keyed by user id, so a user reached through two different account names is still
    // listed once.
    if (m_accountList->hasItem(userId)) {
        refuseLookUp(tr("toast_duplicate_lookup").arg(elided(accountName)));
        return;
    }
    auto* row = new AccountSharingItemWidget(accountName, userId);
    connect(row, &AccountSharingItemWidget::sendClosed, this, &DeviceSharingDialog::onAccountClosed);
    m_accountList->addWidget(row, userId);
    updateAccountState();
}

void DeviceSharingDialog::sendFindUserInfoFailed(int code, const QString& account)
{
    Q_UNUSED(code)
    if (!endLookUp(account))
        endLookUp(QString());
    // If the failure names an account that matches no entry, the oldest look-up has been ended in
    // its place above.
    refuseLookUp(tr("toast_not_found_account").arg(elided(account)));
}

void DeviceSharingDialog::onAccountClosed(const QString& userId)
{
    m_accountList->removeWidget(userId);
    updateAccountState();
}

void DeviceSharingDialog::onOkBtnClicked()
{
    // Each device is shared with each listed account: three devices and two accounts make six
    // requests. They are sent before the base class handles the confirmation, while the rows still
    // hold the user ids.
    for (const QString& deviceId : qAsConst(m_deviceIds))
        shearDevice(deviceId);
    BaseDialog::onOkBtnClicked();
}

void DeviceSharingDialog::shearDevice(const QString& deviceId)
{
    SdkManager* sdk = SdkManager::getInstance();
    for (const QVariant& userId : m_accountList->getAllData())
        sdk->shearDeviceToUser(deviceId, userId.toString());
}

void DeviceSharingDialog::keyPressEvent(QKeyEvent* event)
{
    // Return in the search box reaches the dialog after the look-up; it
    // must not share.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepted and not passed on, unlike other keys such as Escape, which keep their usual
        // effect in the base class.
        event->accept();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

void DeviceSharingDialog::updateAccountState()
{
    const bool any = m_accountList->count() > 0;
    const bool waiting = !m_lookUps.isEmpty();
    m_accountList->setVisible(any);
    m_emptyLabel->setText(waiting ? tr("text_looking_up_account") : tr("res_text_no_account_information"));
    // With rows listed and a look-up running, list and text show together; with rows and nothing
    // waiting, the text goes.
    m_emptyLabel->setVisible(!any || waiting);
    okBtn->setEnabled(any);
}

void DeviceSharingDialog::refuseLookUp(const QString& text)
{
    MsgTipToast::showMisTips(text, this);
    QLineEdit* edit = m_searchEdit->lineEdit();
    // Focus and selection return to the search box so that the next typing replaces the refused
    // account.
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

QString DeviceSharingDialog::elided(const QString& text) const
{
    // Measured with this dialog's font, so that a long account name does not stretch the toast.
    return AccountSharingItemWidget::elided(text, fontMetrics(), kToastTextWidth);
}
