#pragma once

#include <QCoreApplication>
#include <QString>

#include <initializer_list>

class AccountLineEditFrame;
class BasicPushButton;
class LineEditFrame;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QWidget;

// The pieces the registration and password pages share: the page title, the
// 48 px fields, the red hint labels, the wide submit button and the link row
// back to the account page. GUI thread only.
class LoginFormParts
{
    Q_DECLARE_TR_FUNCTIONS(LoginFormParts)

public:
    static QLabel* makeTitle(const QString& text, QWidget* parent);
    // Sets `field` up (fixed height 48, the head icon, a bottom line, the
    // placeholder, object name "<name>Edit"), adds it and a 12 px hint label
    // ("<name>Hint") under it to `layout`, and returns the hint.
    static QLabel* addField(QBoxLayout* layout, LineEditFrame* field, const QString& name, const QString& headIcon,
                            const QString& placeholder);
    // The red hint under a field (and in the account dialogs); empty.
    static QLabel* makeHintLabel(QWidget* parent);
    // 360 x 52, filled, answering Return and Enter while it is visible.
    static BasicPushButton* makeSubmitButton(const QString& text, QWidget* parent);
    // "<text> <link>" centred; the link is returned through `link`.
    static QHBoxLayout* makeLinkRow(const QString& text, const QString& linkText, QWidget* parent,
                                    BasicPushButton*& link);
    // The area code (with its dash) directly followed by the trimmed account.
    static QString accountIdentifier(const AccountLineEditFrame* field);
    // False, with the account hint set, when the trimmed account is empty.
    static bool checkAccount(const AccountLineEditFrame* field, QLabel* accountHint);
    // False, with the hint set, for an empty password ("Please enter
    // password") or one that breaks UserManager's password rule (its text).
    static bool checkNewPassword(const QString& pwd, QLabel* pwdHint);
    // False, with the hint set, for an empty verification code.
    static bool checkCode(const QString& code, QLabel* codeHint);
    // A refused verification code: 2004 goes to the account hint, anything
    // else is toasted over `page` (the message, or a generic failure text).
    static void showCodeRefusal(int code, const QString& msg, QLabel* accountHint, QWidget* page);
    // What a refusal toasts: the library's message, or the page's own text
    // when the message is empty.
    static QString refusalText(const QString& msg, const QString& fallback);
    static void clearHints(std::initializer_list<QLabel*> hints);
};
