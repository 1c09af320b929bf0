#include "LoginFormPage.h"

#include "AccountLineEditFrame.h"
#include "BasicPushButton.h"
#include "CheckCodeLineEdit.h"
#include "MsgTipToast.h"
#include "PwdLineEditFrame.h"
#include "SdkManager.h"
#include "UserManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// The account layer's "account does not exist".
constexpr int kAccountNotExist = 2004;
// The least room between the title and the first field.
constexpr int kTitleGap = 20;
} // namespace

QLabel* LoginFormPage::makeHintLabel(QWidget* parent)
{
    auto* hint = new QLabel(parent);
    hint->setStyleSheet(QStringLiteral("QLabel{padding-left:10px;font-size:12px;color:#FF2C2C}"));
    return hint;
}

void LoginFormPage::clearHints(std::initializer_list<QLabel*> hints)
{
    for (QLabel* hint : hints)
        hint->clear();
}

LoginFormPage::LoginFormPage(const QString& title, QWidget* parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(8);
    // 43 px at the sides: the page beside the picture is 446 px wide, and
    // with wider margins the 360 px button would push the page (and the
    // fields' underlines) over the picture.
    // 30 px above and 20 below: the page with four fields fills the 597 px
    // that the login window gives a page, with the title clear of them.
    m_layout->setContentsMargins(43, 30, 43, 20);
    m_layout->setAlignment(Qt::AlignCenter);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setAlignment(Qt::AlignCenter);
    // Wrapped rather than widening the page over the login picture; as tall
    // as its lines.
    titleLabel->setWordWrap(true);
    titleLabel->setStyleSheet(QStringLiteral("QLabel{font:bold;font-size:32px;color:#5A80E5}"));
    m_layout->addWidget(titleLabel);
    // At least this much between the title and the first field, however
    // many fields the page has.
    m_layout->addSpacing(kTitleGap);
    m_layout->addStretch();

    m_accountEdit = new AccountLineEditFrame(this);
    m_accountHint = addField(m_accountEdit, QStringLiteral("account"), QStringLiteral("login_user"),
                             tr("placeholder_enter_phone_number"));
    m_codeEdit = new CheckCodeLineEdit(this);
    m_codeHint = addField(m_codeEdit, QStringLiteral("code"), QStringLiteral("login_check_code"),
                          tr("placeholder_enter_verification"));
}

QLabel* LoginFormPage::addField(LineEditFrame* field, const QString& name, const QString& headIcon,
                                const QString& placeholder)
{
    field->setObjectName(name + QStringLiteral("Edit"));
    field->setFixedHeight(48);
    field->setHeadIcon(headIcon);
    field->setBorderType(LineEditFrame::BottomLine);
    field->lineEdit()->setPlaceholderText(placeholder);
    QLabel* hint = makeHintLabel(this);
    hint->setObjectName(name + QStringLiteral("Hint"));
    // 16 px: the 12 px text with room for its descenders.
    hint->setFixedHeight(16);
    m_layout->addWidget(field);
    m_layout->addWidget(hint);
    m_hints.append(hint);
    m_fields.append(field);
    return hint;
}

QLabel* LoginFormPage::addPasswordField(PwdLineEditFrame*& field, const QString& name, const QString& placeholder)
{
    field = new PwdLineEditFrame(this);
    return addField(field, name, QStringLiteral("login_pwd"), placeholder);
}

void LoginFormPage::finishLayout(int spacing, const QString& submitText, const QString& linkLead)
{
    m_layout->addSpacing(spacing);
    m_submitBtn = new BasicPushButton(this);
    m_submitBtn->setObjectName(QStringLiteral("submitButton"));
    m_submitText = submitText;
    m_submitBtn->setText(submitText);
    m_submitBtn->setBackgroundColor(Color21);
    m_submitBtn->setFontSize(18);
    m_submitBtn->setFixedSize(360, 52);
    // A shortcut of a hidden page is not in force, so only the page shown
    // answers the key.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, m_submitBtn);
        connect(shortcut, &QShortcut::activated, m_submitBtn, &QPushButton::click);
    }
    m_layout->addWidget(m_submitBtn, 0, Qt::AlignHCenter);
    m_layout->addSpacing(10);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto* lead = new QLabel(linkLead, this);
    lead->setStyleSheet(QStringLiteral("QLabel{font-size:14px}"));
    m_loginLink = new BasicPushButton(this);
    m_loginLink->setObjectName(QStringLiteral("loginLink"));
    m_loginLink->setText(tr("btn_link_text_log_in"), Color3);
    m_loginLink->setFontSize(14);
    m_loginLink->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(lead);
    row->addWidget(m_loginLink);
    row->addStretch();
    m_layout->addLayout(row);

    connect(m_codeEdit, &CheckCodeLineEdit::sendCodeBtnClicked, this, [this] { onRequestCode(); });
    connect(m_submitBtn, &QPushButton::clicked, this, [this] { onSubmit(); });
    connect(m_loginLink, &QPushButton::clicked, this, &LoginFormPage::sendAccountLogin);
}

QString LoginFormPage::accountIdentifier() const
{
    return m_accountEdit->getAreaCode() + trimmed(m_accountEdit);
}

QString LoginFormPage::trimmed(const LineEditFrame* field) const
{
    return field->text().trimmed();
}

void LoginFormPage::clearAllHints()
{
    for (QLabel* hint : qAsConst(m_hints))
        hint->clear();
}

bool LoginFormPage::checkAccount()
{
    if (!trimmed(m_accountEdit).isEmpty())
        return true;
    m_accountHint->setText(tr("placeholder_enter_phone_number"));
    return false;
}

bool LoginFormPage::checkCode()
{
    if (!trimmed(m_codeEdit).isEmpty())
        return true;
    m_codeHint->setText(tr("placeholder_enter_verification"));
    return false;
}

bool LoginFormPage::checkNewPassword(const QString& pwd, QLabel* pwdHint)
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

void LoginFormPage::requestCode(void (SdkManager::*query)(const QString&))
{
    // The confirmation hint of the password page is left as it is.
    clearHints({m_accountHint, m_codeHint, m_hints.value(2)});
    if (checkAccount())
        (SdkManager::getInstance()->*query)(accountIdentifier());
}

void LoginFormPage::showCodeSent()
{
    MsgTipToast::showMisTips(tr("toast_verification_request_successful"), this);
    m_codeEdit->startCountDown();
}

void LoginFormPage::showCodeRefusal(int code, const QString& msg)
{
    if (code == kAccountNotExist)
        m_accountHint->setText(tr("validate_text_account_not_exist"));
    else
        toastRefusal(msg, tr("toast_captcha_request_failed"));
}

void LoginFormPage::setWaiting(bool waiting, const QString& busyText)
{
    m_waiting = waiting;
    for (LineEditFrame* field : qAsConst(m_fields))
        field->setEnabled(!waiting);
    m_submitBtn->setEnabled(!waiting);
    m_loginLink->setEnabled(!waiting);
    m_submitBtn->setText(waiting && !busyText.isEmpty() ? busyText : m_submitText);
    if (waiting)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void LoginFormPage::toastRefusal(const QString& msg, const QString& fallback)
{
    MsgTipToast::showMisTips(msg.isEmpty() ? fallback : msg, this);
}
