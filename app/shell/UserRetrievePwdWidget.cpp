#include "UserRetrievePwdWidget.h"

#include "AccountLineEditFrame.h"
#include "BasicPushButton.h"
#include "CheckCodeLineEdit.h"
#include "LoginFormParts.h"
#include "MsgTipToast.h"
#include "PwdLineEditFrame.h"
#include "SdkManager.h"
#include "UserManager.h"

#include <QLabel>
#include <QVBoxLayout>

UserRetrievePwdWidget::UserRetrievePwdWidget(QWidget* parent) : QWidget(parent)
{
    initView();
    initConnect();
}

void UserRetrievePwdWidget::initView()
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->setContentsMargins(46, 46, 46, 46);
    layout->setAlignment(Qt::AlignCenter);

    layout->addWidget(LoginFormParts::makeTitle(tr("btn_link_text_forget_password"), this));
    layout->addStretch();

    m_accountEdit = new AccountLineEditFrame(this);
    m_accountHint = LoginFormParts::addField(layout, m_accountEdit, QStringLiteral("account"),
                                             QStringLiteral("login_user"), tr("placeholder_enter_phone_number"));
    m_codeEdit = new CheckCodeLineEdit(this);
    m_codeHint = LoginFormParts::addField(layout, m_codeEdit, QStringLiteral("code"), QStringLiteral("login_check_code"),
                                          tr("placeholder_enter_verification"));
    m_pwdEdit = new PwdLineEditFrame(this);
    m_pwdHint = LoginFormParts::addField(layout, m_pwdEdit, QStringLiteral("pwd"), QStringLiteral("login_pwd"),
                                         tr("placeholder_set_new_password"));
    m_confirmEdit = new PwdLineEditFrame(this);
    m_confirmHint = LoginFormParts::addField(layout, m_confirmEdit, QStringLiteral("confirm"),
                                             QStringLiteral("login_pwd"), tr("placeholder_enter_new_password"));
    layout->addSpacing(25);

    m_saveBtn = LoginFormParts::makeSubmitButton(tr("btn_text_save"), this);
    m_saveBtn->setObjectName(QStringLiteral("submitButton"));
    layout->addWidget(m_saveBtn, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addLayout(LoginFormParts::makeLinkRow(tr("text_remember_password"), tr("btn_link_text_log_in"), this,
                                                  m_loginLink));
    m_loginLink->setObjectName(QStringLiteral("loginLink"));
}

void UserRetrievePwdWidget::initConnect()
{
    connect(m_codeEdit, &CheckCodeLineEdit::sendCodeBtnClicked, this, &UserRetrievePwdWidget::onCodeBtnClicked);
    connect(m_saveBtn, &QPushButton::clicked, this, &UserRetrievePwdWidget::onSaveBtnClicked);
    connect(m_loginLink, &QPushButton::clicked, this, &UserRetrievePwdWidget::sendAccountLogin);
    SdkManager* sdk = SdkManager::getInstance();
    connect(sdk, &SdkManager::sendRetVerifyCodeFinish, this, &UserRetrievePwdWidget::onRetVerifyCodeFinish);
    connect(sdk, &SdkManager::sendRetVerifyCodeFailed, this, &UserRetrievePwdWidget::onRetVerifyCodeFailed);
    connect(sdk, &SdkManager::sendRetFinish, this, &UserRetrievePwdWidget::onRetFinish);
    connect(sdk, &SdkManager::sendRetFailed, this, &UserRetrievePwdWidget::onRetFailed);
}

void UserRetrievePwdWidget::initData()
{
    for (LineEditFrame* field : std::initializer_list<LineEditFrame*> {m_accountEdit, m_codeEdit, m_pwdEdit,
                                                                       m_confirmEdit})
        field->setText(QString());
    LoginFormParts::clearHints({m_accountHint, m_codeHint, m_pwdHint, m_confirmHint});
}

void UserRetrievePwdWidget::onCodeBtnClicked()
{
    LoginFormParts::clearHints({m_accountHint, m_codeHint, m_pwdHint});
    if (!LoginFormParts::checkAccount(m_accountEdit, m_accountHint))
        return;
    SdkManager::getInstance()->queryRetVerifyCode(LoginFormParts::accountIdentifier(m_accountEdit));
}

void UserRetrievePwdWidget::onSaveBtnClicked()
{
    LoginFormParts::clearHints({m_accountHint, m_codeHint, m_pwdHint, m_confirmHint});
    const QString code = m_codeEdit->text().trimmed();
    const QString pwd = m_pwdEdit->text().trimmed();
    const QString confirm = m_confirmEdit->text().trimmed();
    if (!LoginFormParts::checkAccount(m_accountEdit, m_accountHint))
        return;
    if (!LoginFormParts::checkCode(code, m_codeHint))
        return;
    if (!LoginFormParts::checkNewPassword(pwd, m_pwdHint))
        return;
    if (confirm.isEmpty() || confirm != pwd) {
        m_confirmEdit->setText(QString());
        m_confirmHint->setText(tr("validate_text_passwords_do_not_match"));
        return;
    }
    SdkManager::getInstance()->resetAccountPwd(LoginFormParts::accountIdentifier(m_accountEdit), pwd, code);
}

void UserRetrievePwdWidget::onRetVerifyCodeFinish()
{
    MsgTipToast::showMisTips(tr("toast_verification_request_successful"), this);
    m_codeEdit->startCountDown();
}

void UserRetrievePwdWidget::onRetVerifyCodeFailed(int code, QString msg)
{
    LoginFormParts::showCodeRefusal(code, msg, m_accountHint, this);
}

void UserRetrievePwdWidget::onRetFinish()
{
    MsgTipToast::showMisTips(tr("toast_password_reset_successful"), this);
    UserManager::getInstance()->setTemporaryAccount(m_accountEdit->text());
    UserManager::getInstance()->setTemporaryPwd(QString());
    emit sendAccountLogin();
}

void UserRetrievePwdWidget::onRetFailed(int code, QString msg)
{
    Q_UNUSED(code);
    MsgTipToast::showMisTips(LoginFormParts::refusalText(msg, tr("toast_password_reset_failed")), this);
}
