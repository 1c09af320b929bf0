#include "AccountInfoDialog.h"

#include "BasicPushButton.h"
#include "IconButton.h"
#include "IconLabel.h"
#include "LineEditFrame.h"
#include "LoginFormPage.h"
#include "MsgTipToast.h"
#include "ResUtils.h"
#include "UserManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

AccountInfoDialog::AccountInfoDialog(QWidget* parent) : BaseDialog(parent)
{
    setTitle(tr("wrap_title_account_information"));
    okBtn->setDefault(false);
    okBtn->setAutoDefault(false);
    setFixedSize(590, 405);
    initView();
    connect(m_editBtn, &QPushButton::clicked, this, &AccountInfoDialog::onEditBtnClicked);
    connect(m_nameEdit, &LineEditFrame::sendEditingFinished, this, [this] {
        if (m_finishQueued)
            return;
        m_finishQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Confirm or a closing of the dialog may have settled the
                // edit since.
                if (!m_finishQueued)
                    return;
                m_finishQueued = false;
                onEditFinished();
            },
            Qt::QueuedConnection);
    });
}

AccountInfoDialog::~AccountInfoDialog()
{
    // The entry loses its focus while the base destroys the children, and
    // reports the end of editing to a dialog that is no longer one.
    disconnect(m_nameEdit, nullptr, this, nullptr);
}

void AccountInfoDialog::initView()
{
    // A click beside the entry takes the focus from it and so ends editing.
    centralWidget->setFocusPolicy(Qt::ClickFocus);
    UserManager* user = UserManager::getInstance();

    auto* layout = new QHBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    layout->setAlignment(Qt::AlignCenter);
    auto* avatar = new IconLabel(QStringLiteral("user_default_avatar"), centralWidget);
    avatar->setObjectName(QStringLiteral("avatar"));
    avatar->setFixedSize(120, 120);
    avatar->setIconSize(120, 120);

    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->setAlignment(Qt::AlignCenter);
    auto* accountLabel = new QLabel(tr("form_item_label_login_account") + user->getUserAccount(), centralWidget);
    accountLabel->setObjectName(QStringLiteral("accountLabel"));
    column->addWidget(accountLabel);

    auto* nameRow = new QHBoxLayout();
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(10);
    nameRow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* nameTitle = new QLabel(tr("form_item_label_username"), centralWidget);
    nameTitle->setFixedHeight(30);
    m_nameEdit = new LineEditFrame(centralWidget);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    // As wide as the dialog leaves room for: a name is read whole while typed.
    m_nameEdit->setFixedSize(260, 30);
    m_nameEdit->hide();
    m_nameLabel = new QLabel(user->getUserDisplayName(), centralWidget);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_editBtn = new IconButton(centralWidget);
    m_editBtn->setObjectName(QStringLiteral("editButton"));
    m_editBtn->setFixedSize(18, 18);
    m_editBtn->setIconName(QStringLiteral("btn_edit"));
    m_editBtn->setIconSize(16, 16);
    nameRow->addWidget(nameTitle);
    nameRow->addWidget(m_nameEdit);
    nameRow->addWidget(m_nameLabel);
    nameRow->addWidget(m_editBtn);
    nameRow->addStretch();
    column->addLayout(nameRow);

    column->addSpacing(-15);
    m_errorLabel = LoginFormPage::makeHintLabel(centralWidget);
    m_errorLabel->setObjectName(QStringLiteral("errorLabel"));
    m_errorLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(m_errorLabel);

    layout->addStretch();
    layout->addWidget(avatar);
    layout->addLayout(column);
    layout->addStretch();
    setCentralLayout(layout);
}

void AccountInfoDialog::onEditBtnClicked()
{
    m_editing = true;
    m_editBtn->hide();
    m_nameLabel->hide();
    m_nameEdit->setText(m_nameLabel->text());
    m_nameEdit->show();
    m_nameEdit->lineEdit()->selectAll();
    m_nameEdit->lineEdit()->setFocus();
}

void AccountInfoDialog::onEditFinished()
{
    applyEdit();
}

void AccountInfoDialog::onOkBtnClicked()
{
    // The buttons take no focus, so the entry keeps it until the dialog
    // hides, and the end of editing that the hiding reports comes too late.
    // Confirm applies an open edit itself, and the dialog closes only when
    // it was stored: a refused name or store leaves the dialog up, saying so.
    if (m_editing) {
        m_finishQueued = false;
        if (!applyEdit())
            return;
    }
    BaseDialog::onOkBtnClicked();
}

void AccountInfoDialog::done(int result)
{
    // Cancel, the close button and Escape drop an open edit: the entry's loss
    // of focus as the dialog hides is no end of an edit.
    if (result != QDialog::Accepted && m_editing) {
        m_editing = false;
        m_finishQueued = false;
        closeEntry();
    }
    BaseDialog::done(result);
}

void AccountInfoDialog::showError(const QString& message)
{
    m_errorLabel->setText(message);
    m_errorLabel->show();
}

void AccountInfoDialog::closeEntry()
{
    m_nameEdit->hide();
    m_nameLabel->show();
    m_editBtn->show();
}

bool AccountInfoDialog::applyEdit()
{
    if (!m_editing)
        return true;
    m_errorLabel->clear();
    const QString name = m_nameEdit->text().trimmed();
    // The name the account has is not judged again: the cloud may hold one
    // that today's rules would refuse, and keeping it must not be refused.
    QString message;
    if (name != m_nameLabel->text() && UserManager::getInstance()->userNameVerify(name, message) != 0) {
        MsgTipToast::showMisTips(message, this);
        showError(message);
        m_nameEdit->lineEdit()->setFocus();
        return false;
    }
    if (!UserManager::getInstance()->setUserName(name)) {
        // The entry stays open with what was typed, to be sent again.
        const QString failed = tr("toast_failed_modify_nickname");
        MsgTipToast::showMisTips(failed, this);
        showError(failed);
        m_nameEdit->lineEdit()->setFocus();
        return false;
    }
    m_editing = false;
    m_nameLabel->setText(name);
    MsgTipToast::showMisTips(tr("toast_nickname_changed_successfully"), this);
    closeEntry();
    return true;
}
