#pragma once

#include <QWidget>

#include <initializer_list>

class AccountLineEditFrame;
class BasicPushButton;
class CheckCodeLineEdit;
class LineEditFrame;
class PwdLineEditFrame;
class QLabel;
class QVBoxLayout;
class SdkManager;

// The form that the registration and password pages share: a title, the
// account and verification-code fields with a red hint under each, the
// page's password fields, a wide submit button (Return and Enter while the
// page shows) and the link back to the account page.
//
// Validation runs on the button, in the page's order, stopping at the first
// fault: the trimmed texts are read, every hint is cleared first, a fault is
// written into the hint under its field. Fields and hints carry the object
// names "<name>Edit" and "<name>Hint"; the button is "submitButton" and the
// link "loginLink". GUI thread only.
class LoginFormPage : public QWidget
{
    Q_OBJECT

public:
    // The red hint label of the forms and the account dialogs; empty.
    static QLabel* makeHintLabel(QWidget* parent);
    static void clearHints(std::initializer_list<QLabel*> hints);

    // True from a sent form until its answer: the fields, the button and
    // the link are locked and the button says the form works.
    bool isWaiting() const { return m_waiting; }

signals:
    void sendAccountLogin();

protected:
    // Builds the layout down to the code field.
    LoginFormPage(const QString& title, QWidget* parent);

    // A password field of the page under the fields so far; returns its hint.
    QLabel* addPasswordField(PwdLineEditFrame*& field, const QString& name, const QString& placeholder);
    // The button and the link row below `spacing` pixels; the button is
    // connected to `submit`, the code button to `requestCode`.
    void finishLayout(int spacing, const QString& submitText, const QString& linkLead);

    // The area code (with its dash) directly followed by the trimmed account.
    QString accountIdentifier() const;
    // The fields' trimmed texts.
    QString trimmed(const LineEditFrame* field) const;
    void clearAllHints();

    // False, with the hint set, for an empty account, code or password, or a
    // password that breaks UserManager's rule (its message).
    bool checkAccount();
    bool checkCode();
    bool checkNewPassword(const QString& pwd, QLabel* pwdHint);

    // Asks for a code for the account, through `query`, when there is one.
    void requestCode(void (SdkManager::*query)(const QString&));
    // The code is on its way: a toast, and the field counts down.
    void showCodeSent();
    // 2004 goes under the account; anything else is toasted (the message, or
    // a text of the form's own when it is empty).
    void showCodeRefusal(int code, const QString& msg);
    // A refusal toasted over the page: the message, or `fallback`.
    void toastRefusal(const QString& msg, const QString& fallback);
    // Locks the form, the button showing `busyText`, or unlocks it.
    void setWaiting(bool waiting, const QString& busyText = QString());

    virtual void onSubmit() = 0;
    virtual void onRequestCode() = 0;

    AccountLineEditFrame* m_accountEdit = nullptr;
    QLabel* m_accountHint = nullptr;
    CheckCodeLineEdit* m_codeEdit = nullptr;
    QLabel* m_codeHint = nullptr;
    BasicPushButton* m_submitBtn = nullptr;
    BasicPushButton* m_loginLink = nullptr;

private:
    QLabel* addField(LineEditFrame* field, const QString& name, const QString& headIcon, const QString& placeholder);

    QVBoxLayout* m_layout = nullptr;
    QList<QLabel*> m_hints;
    QList<LineEditFrame*> m_fields;
    QString m_submitText;
    bool m_waiting = false;
};
