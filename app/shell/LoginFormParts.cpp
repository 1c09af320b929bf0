/*
 * Builds the widgets of the account forms and runs their field checks, as static functions that
 * keep no state of their own. The builders hand back the pointers a page needs later: addField
 * returns the hint that the page then passes to a check. A check returns true when the input may
 * be used, or writes its reason into that hint and returns false. The checks do not clear a hint
 * on success, so a page calls clearHints before a new round.
 */
#include "LoginFormParts.h"

#include "AccountLineEditFrame.h"
#include "BasicPushButton.h"
#include "MsgTipToast.h"
#include "UserManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

namespace {
// The account layer's "account does not exist".
constexpr int kAccountNotExist = 2004;
} // namespace

QLabel* LoginFormParts::makeTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(100);
    title->setStyleSheet(QStringLiteral("QLabel{font:bold;font-size:32px;color:#5A80E5}"));
    return title;
}

// The field needs its parent before this call, since the hint is created under the same parent.
// The hint's fixed height holds its place while it is empty, so the fields below do not shift when
// a text appears.
QLabel* LoginFormParts::addField(QBoxLayout* layout, LineEditFrame* field, const QString& name, const QString& headIcon,
                                 const QString& placeholder)
{
    field->setObjectName(name + QStringLiteral("Edit"));
    field->setFixedHeight(48);
    field->setHeadIcon(headIcon);
    field->setBorderType(LineEditFrame::BottomLine);
    field->lineEdit()->setPlaceholderText(placeholder);
    QLabel* hint = makeHintLabel(field->parentWidget());
    hint->setObjectName(name + QStringLiteral("Hint"));
    hint->setFixedHeight(12);
    layout->addWidget(field);
    layout->addWidget(hint);
    return hint;
}

QLabel* LoginFormParts::makeHintLabel(QWidget* parent)
{
    auto* hint = new QLabel(parent);
    hint->setStyleSheet(QStringLiteral("QLabel{padding-left:10px;font-size:12px;color:#FF2C2C}"));
    return hint;
}

// The shortcuts are children of the button and go with it. They act through click(), which does
// nothing on a disabled button, so disabling it also stops the keys.
BasicPushButton* LoginFormParts::makeSubmitButton(const QString& text, QWidget* parent)
{
    auto* button = new BasicPushButton(parent);
    button->setText(text);
    button->setBackgroundColor(Color21);
    button->setFontSize(18);
    button->setFixedSize(360, 52);
    // A shortcut of a hidden page is not in force, so only the page shown
    // answers the key.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, button);
        QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
    return button;
}

// The row has no parent until the caller adds it to a layout, while the label and link belong to
// `parent` from the start. The stretches at both ends keep the pair centred.
QHBoxLayout* LoginFormParts::makeLinkRow(const QString& text, const QString& linkText, QWidget* parent,
                                         BasicPushButton*& link)
{
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("QLabel{font-size:14px}"));
    link = new BasicPushButton(parent);
    link->setText(linkText, Color3);
    link->setFontSize(14);
    link->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(label);
    row->addWidget(link);
    row->addStretch();
    return row;
}

// Only the typed part is trimmed: an area code of "86-" and the text " 123 " give "86-123".
QString LoginFormParts::accountIdentifier(const AccountLineEditFrame* field)
{
    return field->getAreaCode() + field->text().trimmed();
}

bool LoginFormParts::checkAccount(const AccountLineEditFrame* field, QLabel* accountHint)
{
    if (!field->text().trimmed().isEmpty())
        return true;
    accountHint->setText(tr("placeholder_enter_phone_number"));
    return false;
}

// An empty password is caught first and gets its own prompt; userPwdVerify judges the rest. The
// text is taken as given, without trimming.
bool LoginFormParts::checkNewPassword(const QString& pwd, QLabel* pwdHint)
{
    if (pwd.isEmpty()) {
        pwdHint->setText(tr("placeholder_enter_password"));
        return false;
    }
    QString message;
    if (UserManager::getInstance()->userPwdVerify(pwd, message) != 0) {
        pwdHint->setText(message);
        return false;
    }
    return true;
}

// The code is tested as it comes, so a caller that wants blanks to count as empty trims it first.
bool LoginFormParts::checkCode(const QString& code, QLabel* codeHint)
{
    if (!code.isEmpty())
        return true;
    codeHint->setText(tr("placeholder_enter_verification"));
    return false;
}

// The account case returns early, so it shows in the hint alone and its msg is dropped.
void LoginFormParts::showCodeRefusal(int code, const QString& msg, QLabel* accountHint, QWidget* page)
{
    if (code == kAccountNotExist) {
        accountHint->setText(tr("validate_text_account_not_exist"));
        return;
    }
    MsgTipToast::showMisTips(refusalText(msg, tr("toast_captcha_request_failed")), page);
}

QString LoginFormParts::refusalText(const QString& msg, const QString& fallback)
{
    return msg.isEmpty() ? fallback : msg;
}

// The pointers are used unchecked, so the list must hold no null.
void LoginFormParts::clearHints(std::initializer_list<QLabel*> hints)
{
    for (QLabel* hint : hints)
        hint->clear();
}
