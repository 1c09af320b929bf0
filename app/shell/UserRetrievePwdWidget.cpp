/*
 * Resets a forgotten password and leaves the program's stored sign-in data in step with it. Save
 * checks the fields, keeps the password sent in m_sentPwd and locks the form until SdkManager
 * answers. A success updates the remembered password, hands the account over through UserManager
 * and only then asks for the account page; a refusal unlocks the form for another try.
 */
#include "UserRetrievePwdWidget.h"

#include "AccountLineEditFrame.h"
#include "AccountLoginWidget.h"
#include "CheckCodeLineEdit.h"
#include "ConfigManager.h"
#include "MsgTipToast.h"
#include "PwdLineEditFrame.h"
#include "SdkManager.h"
#include "UserManager.h"

#include <QLabel>

#include <utility>

UserRetrievePwdWidget::UserRetrievePwdWidget(QWidget* parent)
    : LoginFormPage(tr("btn_link_text_forget_password"), parent)
{
    m_pwdHint = addPasswordField(m_pwdEdit, QStringLiteral("pwd"), tr("placeholder_set_new_password"));
    m_confirmHint = addPasswordField(m_confirmEdit, QStringLiteral("confirm"), tr("placeholder_enter_new_password"));
    finishLayout(25, tr("btn_text_save"), tr("text_remember_password"));

    SdkManager* sdk = SdkManager::getInstance();
    connect(sdk, &SdkManager::sendRetVerifyCodeFinish, this, &UserRetrievePwdWidget::onRetVerifyCodeFinish);
    connect(sdk, &SdkManager::sendRetVerifyCodeFailed, this, &UserRetrievePwdWidget::onRetVerifyCodeFailed);
    connect(sdk, &SdkManager::sendRetFinish, this, &UserRetrievePwdWidget::onRetFinish);
    connect(sdk, &SdkManager::sendRetFailed, this, &UserRetrievePwdWidget::onRetFailed);
    connect(m_pwdEdit, &LineEditFrame::sendTextChanged, this, &UserRetrievePwdWidget::followConfirmation);
    connect(m_confirmEdit, &LineEditFrame::sendTextChanged, this, &UserRetrievePwdWidget::followConfirmation);
}

void UserRetrievePwdWidget::followConfirmation()
{
    // An empty confirmation never counts as a match: a failed Save empties that field itself, and
    // emptying the password too would otherwise clear the hint. The hint is compared by its text,
    // so a different message would stay. With "abc123" as the password, "abc12" keeps the hint and
    // the final "3" removes it.
    const QString confirm = trimmed(m_confirmEdit);
    if (!confirm.isEmpty() && confirm == trimmed(m_pwdEdit)
        && m_confirmHint->text() == tr("validate_text_passwords_do_not_match"))
        m_confirmHint->clear();
}

void UserRetrievePwdWidget::initData()
{
    for (LineEditFrame* field :
         std::initializer_list<LineEditFrame*> {m_accountEdit, m_codeEdit, m_pwdEdit, m_confirmEdit})
        field->setText(QString());
    clearAllHints();
    // The area code of the last sign-in: a user who forgot the password of
    // that account need not look for the code again.
    m_accountEdit->setAreaCodeChoice(ConfigManager::getInstance()->getUserAreaCode());
}

void UserRetrievePwdWidget::onCodeBtnClicked()
{
    requestCode(&SdkManager::queryRetVerifyCode);
}

// Unlike registration, the code is checked before the passwords.
void UserRetrievePwdWidget::onSaveBtnClicked()
{
    if (isWaiting())
        return;
    clearAllHints();
    const QString pwd = trimmed(m_pwdEdit);
    if (!checkAccount() || !checkCode() || !checkNewPassword(pwd, m_pwdHint))
        return;
    const QString confirm = trimmed(m_confirmEdit);
    // The confirmation is emptied so that it is typed afresh; the new password stays as entered.
    if (confirm.isEmpty() || confirm != pwd) {
        m_confirmEdit->setText(QString());
        m_confirmHint->setText(tr("validate_text_passwords_do_not_match"));
        return;
    }
    m_sentPwd = pwd;
    setWaiting(true, tr("btn_text_saving"));
    SdkManager::getInstance()->resetAccountPwd(accountIdentifier(), pwd, trimmed(m_codeEdit));
}

void UserRetrievePwdWidget::onRetVerifyCodeFinish()
{
    showCodeSent();
}

void UserRetrievePwdWidget::onRetVerifyCodeFailed(int code, QString msg)
{
    showCodeRefusal(code, msg);
}

void UserRetrievePwdWidget::onRetFinish()
{
    setWaiting(false);
    // Reads the sent password and empties m_sentPwd in one step, so the member does not hold it
    // after the success.
    const QString newPwd = std::exchange(m_sentPwd, QString());
    MsgTipToast::showMisTips(tr("toast_password_reset_successful"), this);
    // The remembered password of this account is the old one now: the new
    // one takes its place where the password is remembered, else it goes.
    const QString areaCode = m_accountEdit->getAreaCode().isEmpty() ? QString() : m_accountEdit->areaCodeChoice();
    // The chooser has a choice even while hidden, so the code is passed only when getAreaCode() is
    // not empty. A phone number with "86-" is looked up with "+86", an e-mail address with an
    // empty code.
    if (AccountLoginWidget::isRememberedAccount(m_accountEdit->text(), areaCode)) {
        ConfigManager* config = ConfigManager::getInstance();
        config->setUserPwd(config->getPwdState() ? newPwd : QString());
    }
    // These are stored before the signal, because a directly connected slot runs inside the emit
    // and would otherwise find the values of an earlier account.
    UserManager::getInstance()->setTemporaryAccount(m_accountEdit->text());
    UserManager::getInstance()->setTemporaryAreaCode(m_accountEdit->areaCodeChoice());
    UserManager::getInstance()->setTemporaryPwd(QString());
    emit sendAccountLogin();
}

void UserRetrievePwdWidget::onRetFailed(int code, QString msg)
{
    Q_UNUSED(code);
    if (!isWaiting())
        return;
    setWaiting(false);
    toastRefusal(msg, tr("toast_password_reset_failed"));
}
