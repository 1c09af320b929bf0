#pragma once

#include "LoginFormPage.h"

// Page 2 of the login window: a new account with a verification code and a
// password. A registration that succeeds logs the new account in at once;
// the login is completed, like any other, by SdkManager's
// sendThirdLoginFinished. From Sign Up until the registration is refused,
// or its sign-in refused or complete, the form is locked: a second press
// sends nothing, and an answer the page did not wait for is ignored. The page
// keeps its fields when left. GUI thread only.
class UserRegisterWidget : public LoginFormPage
{
    Q_OBJECT

public:
    explicit UserRegisterWidget(QWidget* parent = nullptr);

public slots:
    void onCodeBtnClicked();
    void onRegBtnClicked();
    void onRegisterVerifyCodeFinish();
    void onRegisterVerifyCodeFailed(int code, QString msg);
    void onRegisterFinish();
    void onRegisterFailed(int code, QString msg);
    // The refusal of the sign-in that follows a registration.
    void onLoginFailed(int code, QString msg);

protected:
    void onSubmit() override { onRegBtnClicked(); }
    void onRequestCode() override { onCodeBtnClicked(); }

private:
    PwdLineEditFrame* m_pwdEdit = nullptr;
    QLabel* m_pwdHint = nullptr;
    // What was sent for registration: the login that follows uses exactly
    // this, whatever the fields hold when the answer comes.
    QString m_registeredAccount;
    QString m_registeredPwd;
    // The registration succeeded and its sign-in is on its way.
    bool m_signingIn = false;
};
