#pragma once

#include "LoginFormPage.h"

// Page 3 of the login window: a new password for an existing account, set
// with a verification code. A reset that succeeds hands the account (and an
// empty password) to the account page through UserManager and asks for that
// page. The remembered password of that account is replaced by the new one
// (or forgotten when the password is not to be remembered). From Save until
// the answer the form is locked. The mismatch hint under the confirmation
// goes once the two passwords match. GUI thread only.
class UserRetrievePwdWidget : public LoginFormPage
{
    Q_OBJECT

public:
    explicit UserRetrievePwdWidget(QWidget* parent = nullptr);

    // Empties the four fields and their hints and chooses the area code of
    // the last sign-in; called before the page is shown.
    void initData();

public slots:
    void onCodeBtnClicked();
    void onSaveBtnClicked();
    void onRetVerifyCodeFinish();
    void onRetVerifyCodeFailed(int code, QString msg);
    void onRetFinish();
    void onRetFailed(int code, QString msg);

protected:
    void onSubmit() override { onSaveBtnClicked(); }
    void onRequestCode() override { onCodeBtnClicked(); }

private:
    // Clears the mismatch hint once the confirmation matches.
    void followConfirmation();

    PwdLineEditFrame* m_pwdEdit = nullptr;
    QLabel* m_pwdHint = nullptr;
    PwdLineEditFrame* m_confirmEdit = nullptr;
    QLabel* m_confirmHint = nullptr;
    // The new password sent with the reset.
    QString m_sentPwd;
};
