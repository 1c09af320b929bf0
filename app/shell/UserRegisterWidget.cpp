/*
 * Carries one registration from the filled form to the signed-in account. Sign Up checks the
 * fields, locks the form and sends them through SdkManager, whose answers come back as signals.
 * Two states sort the answers to the registration and its sign-in: isWaiting() says that one is
 * expected, m_signingIn which of the two it is. An answer that does not fit the current state is
 * dropped.
 */
#include "UserRegisterWidget.h"

#include "CheckCodeLineEdit.h"
#include "MsgTipToast.h"
#include "PwdLineEditFrame.h"
#include "SdkManager.h"

UserRegisterWidget::UserRegisterWidget(QWidget* parent) : LoginFormPage(tr("article_title_register_account"), parent)
{
    m_pwdHint = addPasswordField(m_pwdEdit, QStringLiteral("pwd"), tr("placeholder_set_password"));
    finishLayout(60, tr("btn_text_sign_up"), tr("text_remember_account"));

    SdkManager* sdk = SdkManager::getInstance();
    connect(sdk, &SdkManager::sendRegisterVerifyCodeFinish, this, &UserRegisterWidget::onRegisterVerifyCodeFinish);
    connect(sdk, &SdkManager::sendRegisterVerifyCodeFailed, this, &UserRegisterWidget::onRegisterVerifyCodeFailed);
    connect(sdk, &SdkManager::sendRegisterFinish, this, &UserRegisterWidget::onRegisterFinish);
    connect(sdk, &SdkManager::sendRegisterFailed, this, &UserRegisterWidget::onRegisterFailed);
    connect(sdk, &SdkManager::sendLoginFailed, this, &UserRegisterWidget::onLoginFailed);
}

void UserRegisterWidget::onCodeBtnClicked()
{
    requestCode(&SdkManager::queryRegisterVerifyCode);
}

// The password is checked before the code.
void UserRegisterWidget::onRegBtnClicked()
{
    if (isWaiting())
        return;
    clearAllHints();
    const QString pwd = trimmed(m_pwdEdit);
    // The checks stop at the first failure, so nothing is stored or sent unless all three pass.
    if (!checkAccount() || !checkNewPassword(pwd, m_pwdHint) || !checkCode())
        return;
    m_registeredAccount = accountIdentifier();
    m_registeredPwd = pwd;
    m_signingIn = false;
    setWaiting(true, tr("btn_text_signing_up"));
    SdkManager::getInstance()->registerAccount(m_registeredAccount, m_registeredPwd, trimmed(m_codeEdit));
}

void UserRegisterWidget::onRegisterVerifyCodeFinish()
{
    showCodeSent();
}

void UserRegisterWidget::onRegisterVerifyCodeFailed(int code, QString msg)
{
    showCodeRefusal(code, msg);
}

void UserRegisterWidget::onRegisterFinish()
{
    // A repeated success would find m_signingIn set. Without that test it would send a second
    // sign-in, with the account and password already cleared below.
    if (!isWaiting() || m_signingIn)
        return;
    MsgTipToast::showMisTips(tr("toast_account_registration_successful"), this);
    // Locked until the sign-in is answered: the login window closes on its
    // success.
    m_signingIn = true;
    SdkManager::getInstance()->userLogin(m_registeredAccount, m_registeredPwd);
    // Nothing reads these copies after the sign-in is sent; the next Sign Up fills them again.
    m_registeredAccount.clear();
    m_registeredPwd.clear();
}

void UserRegisterWidget::onRegisterFailed(int code, QString msg)
{
    Q_UNUSED(code);
    if (!isWaiting() || m_signingIn)
        return;
    setWaiting(false);
    toastRefusal(msg, tr("toast_account_registration_failed"));
}

void UserRegisterWidget::onLoginFailed(int code, QString msg)
{
    Q_UNUSED(code);
    // A sign-in refused while this page is idle, or still waiting for its registration, is not its
    // own and must not unlock the form.
    if (!isWaiting() || !m_signingIn)
        return;
    m_signingIn = false;
    setWaiting(false);
    // Registered all the same: the account page can sign it in.
    toastRefusal(msg, tr("toast_login_failed"));
}
