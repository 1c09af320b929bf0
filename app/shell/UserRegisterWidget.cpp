#include "UserRegisterWidget.h"

#include "AccountLineEditFrame.h"
#include "BasicPushButton.h"
#include "CheckCodeLineEdit.h"
#include "LoginFormParts.h"
#include "MsgTipToast.h"
#include "PwdLineEditFrame.h"
#include "SdkManager.h"

#include <QLabel>
#include <QVBoxLayout>

UserRegisterWidget::UserRegisterWidget(QWidget* parent) : QWidget(parent)
{
    initView();
    initConnect();
}

void UserRegisterWidget::initView()
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->setContentsMargins(46, 46, 46, 46);
    layout->setAlignment(Qt::AlignCenter);

    layout->addWidget(LoginFormParts::makeTitle(tr("article_title_register_account"), this));
    layout->addStretch();

    m_accountEdit = new AccountLineEditFrame(this);
    m_accountHint = LoginFormParts::addField(layout, m_accountEdit, QStringLiteral("account"),
                                             QStringLiteral("login_user"), tr("placeholder_enter_phone_number"));
    m_codeEdit = new CheckCodeLineEdit(this);
    m_codeHint = LoginFormParts::addField(layout, m_codeEdit, QStringLiteral("code"), QStringLiteral("login_check_code"),
                                          tr("placeholder_enter_verification"));
    m_pwdEdit = new PwdLineEditFrame(this);
    m_pwdHint = LoginFormParts::addField(layout, m_pwdEdit, QStringLiteral("pwd"), QStringLiteral("login_pwd"),
                                         tr("placeholder_set_password"));
    layout->addSpacing(60);

    m_signUpBtn = LoginFormParts::makeSubmitButton(tr("btn_text_sign_up"), this);
    m_signUpBtn->setObjectName(QStringLiteral("submitButton"));
    layout->addWidget(m_signUpBtn, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addLayout(LoginFormParts::makeLinkRow(tr("text_remember_account"), tr("btn_link_text_log_in"), this,
                                                  m_loginLink));
    m_loginLink->setObjectName(QStringLiteral("loginLink"));
}

void UserRegisterWidget::initConnect()
{
    connect(m_codeEdit, &CheckCodeLineEdit::sendCodeBtnClicked, this, &UserRegisterWidget::onCodeBtnClicked);
    connect(m_signUpBtn, &QPushButton::clicked, this, &UserRegisterWidget::onRegBtnClicked);
    connect(m_loginLink, &QPushButton::clicked, this, &UserRegisterWidget::sendAccountLogin);
    SdkManager* sdk = SdkManager::getInstance();
    connect(sdk, &SdkManager::sendRegisterVerifyCodeFinish, this, &UserRegisterWidget::onRegisterVerifyCodeFinish);
    connect(sdk, &SdkManager::sendRegisterVerifyCodeFailed, this, &UserRegisterWidget::onRegisterVerifyCodeFailed);
    connect(sdk, &SdkManager::sendRegisterFinish, this, &UserRegisterWidget::onRegisterFinish);
    connect(sdk, &SdkManager::sendRegisterFailed, this, &UserRegisterWidget::onRegisterFailed);
}

void UserRegisterWidget::onCodeBtnClicked()
{
    LoginFormParts::clearHints({m_accountHint, m_codeHint, m_pwdHint});
    if (!LoginFormParts::checkAccount(m_accountEdit, m_accountHint))
        return;
    SdkManager::getInstance()->queryRegisterVerifyCode(LoginFormParts::accountIdentifier(m_accountEdit));
}

void UserRegisterWidget::onRegBtnClicked()
{
    LoginFormParts::clearHints({m_accountHint, m_codeHint, m_pwdHint});
    const QString code = m_codeEdit->text().trimmed();
    const QString pwd = m_pwdEdit->text().trimmed();
    if (!LoginFormParts::checkAccount(m_accountEdit, m_accountHint))
        return;
    if (!LoginFormParts::checkNewPassword(pwd, m_pwdHint))
        return;
    if (!LoginFormParts::checkCode(code, m_codeHint))
        return;
    m_registeredAccount = LoginFormParts::accountIdentifier(m_accountEdit);
    m_registeredPwd = pwd;
    SdkManager::getInstance()->registerAccount(m_registeredAccount, m_registeredPwd, code);
}

void UserRegisterWidget::onRegisterVerifyCodeFinish()
{
    MsgTipToast::showMisTips(tr("toast_verification_request_successful"), this);
    m_codeEdit->startCountDown();
}

void UserRegisterWidget::onRegisterVerifyCodeFailed(int code, QString msg)
{
    LoginFormParts::showCodeRefusal(code, msg, m_accountHint, this);
}

void UserRegisterWidget::onRegisterFinish()
{
    MsgTipToast::showMisTips(tr("toast_account_registration_successful"), this);
    if (m_registeredAccount.isEmpty())
        return;
    SdkManager::getInstance()->userLogin(m_registeredAccount, m_registeredPwd);
    m_registeredAccount.clear();
    m_registeredPwd.clear();
}

void UserRegisterWidget::onRegisterFailed(int code, QString msg)
{
    Q_UNUSED(code);
    MsgTipToast::showMisTips(LoginFormParts::refusalText(msg, tr("toast_account_registration_failed")), this);
}
