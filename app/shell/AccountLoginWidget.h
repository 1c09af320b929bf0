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

    // Clears the hints and fills the fields from the stored account and its
    // area code, or from the account (and area code) the retrieval page left
    // in memory. The remembered password is filled in only beside the
    // account it belongs to.
    void initData();

    // True when `account` (trimmed) under `areaCodeChoice` ("+86"; empty
    // for an e-mail address) is the account whose password is remembered.
    static bool isRememberedAccount(const QString& account, const QString& areaCodeChoice);

    // True from a sent sign-in until its answer: the form is locked and
    // the button says it works.
    bool isWaiting() const { return m_waiting; }

signals:
    void sendQrLogin();
    void sendRegister();
    void sendRetPwd();

public slots:
    // Sends the sign-in and locks the form until it is answered; nothing
    // while one is pending.
    void onLoginBtnClicked();
    // Stores the account, its area code (for a phone number) and the
    // remember choice; the password is stored when the box is ticked and
    // forgotten when it is not.
    void onLoginFinished();
    // The refusal of the page's own sign-in; ignored when none is pending.
    void onLoginFailed(int errCode, QString msg);

private:
    void initView();
    void initConnect();
    void clearHints();
    // The account field holds the account the remembered password belongs to.
    bool showsRememberedAccount() const;
    // Empties the field of a remembered password that is not the account's;
    // true when it did.
    bool dropForeignPassword();
    // The account changed: a remembered password in the field goes when it
    // is no longer the account's, and comes back when it is again.
    void followAccount();
    void setWaiting(bool waiting);

    AccountLineEditFrame* m_accountEdit = nullptr;
    QLabel* m_accountError = nullptr;
    PwdLineEditFrame* m_pwdEdit = nullptr;
    QLabel* m_pwdError = nullptr;
    QCheckBox* m_rememberBox = nullptr;
    BasicPushButton* m_forgetBtn = nullptr;
    IconButton* m_qrBtn = nullptr;
    BasicPushButton* m_loginBtn = nullptr;
    BasicPushButton* m_registerBtn = nullptr;
    // The password field holds the remembered password as it was filled in.
    bool m_pwdRemembered = false;
    bool m_waiting = false;
};

#endif // WARDEYE_ACCOUNTLOGINWIDGET_H
