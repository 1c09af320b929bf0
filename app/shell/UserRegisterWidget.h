#pragma once

#include <QWidget>

class AccountLineEditFrame;
class BasicPushButton;
class CheckCodeLineEdit;
class PwdLineEditFrame;
class QLabel;

// Page 2 of the login window: a new account with a verification code and a
// password. A registration that succeeds logs the new account in at once;
// the login is completed, like any other, by SdkManager's
// sendThirdLoginFinished. The page keeps its fields when left. GUI thread
// only.
class UserRegisterWidget : public QWidget
{
    Q_OBJECT

public:
    explicit UserRegisterWidget(QWidget* parent = nullptr);

signals:
    void sendAccountLogin();

public slots:
    void onCodeBtnClicked();
    void onRegBtnClicked();
    void onRegisterVerifyCodeFinish();
    void onRegisterVerifyCodeFailed(int code, QString msg);
    void onRegisterFinish();
    void onRegisterFailed(int code, QString msg);

private:
    void initView();
    void initConnect();

    AccountLineEditFrame* m_accountEdit = nullptr;
    QLabel* m_accountHint = nullptr;
    CheckCodeLineEdit* m_codeEdit = nullptr;
    QLabel* m_codeHint = nullptr;
    PwdLineEditFrame* m_pwdEdit = nullptr;
    QLabel* m_pwdHint = nullptr;
    BasicPushButton* m_signUpBtn = nullptr;
    BasicPushButton* m_loginLink = nullptr;
    // What was sent for registration: the login that follows uses exactly
    // this, whatever the fields hold when the answer comes.
    QString m_registeredAccount;
    QString m_registeredPwd;
};
