#ifndef WARDEYE_ACCOUNTLOGINWIDGET_H
#define WARDEYE_ACCOUNTLOGINWIDGET_H

#include <QWidget>

class AccountLineEditFrame;
class BasicPushButton;
class IconButton;
class PwdLineEditFrame;
class QCheckBox;
class QLabel;

// Page 0 of the login window: account and password, the remember-password
// box, and the links to registration, password retrieval and (hidden) QR
// login. It checks the fields, hands the login to SdkManager and shows the
// refusals; the login window calls onLoginFinished() once the account layer
// reports the login complete. GUI thread only.
//
// Children carry object names for tests and style: "AccountEdit",
// "AccountError", "PwdEdit", "PwdError", "RememberBox", "ForgetBtn",
// "QrBtn", "LoginBtn", "RegisterBtn".
class AccountLoginWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AccountLoginWidget(QWidget* parent = nullptr);

    // Clears the hints and fills the fields from the stored account, its
    // area code and password, or from the account (and area code) the
    // retrieval page left in memory.
    void initData();

signals:
    void sendQrLogin();
    void sendRegister();
    void sendRetPwd();

public slots:
    void onLoginBtnClicked();
    // Stores the account, its area code (for a phone number) and the
    // remember choice; the password is stored when the box is ticked and
    // forgotten when it is not.
    void onLoginFinished();
    void onLoginFailed(int errCode, QString msg);

private:
    void initView();
    void initConnect();
    void clearHints();

    AccountLineEditFrame* m_accountEdit = nullptr;
    QLabel* m_accountError = nullptr;
    PwdLineEditFrame* m_pwdEdit = nullptr;
    QLabel* m_pwdError = nullptr;
    QCheckBox* m_rememberBox = nullptr;
    BasicPushButton* m_forgetBtn = nullptr;
    IconButton* m_qrBtn = nullptr;
    BasicPushButton* m_loginBtn = nullptr;
    BasicPushButton* m_registerBtn = nullptr;
};

#endif // WARDEYE_ACCOUNTLOGINWIDGET_H
