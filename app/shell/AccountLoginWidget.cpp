#include "AccountLoginWidget.h"

#include "AccountLineEditFrame.h"
#include "BasicPushButton.h"
#include "ConfigManager.h"
#include "IconButton.h"
#include "MsgTipToast.h"
#include "NetworkManager.h"
#include "PwdLineEditFrame.h"
#include "SdkManager.h"
#include "UserManager.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const char* const kHintStyle = "QLabel{padding-left:10px;font-size:12px;color:#FF2C2C}";

QLabel* hintLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // 16 px: the 12 px text with room for its descenders.
    label->setFixedHeight(16);
    label->setStyleSheet(QLatin1String(kHintStyle));
    return label;
}

BasicPushButton* linkButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new BasicPushButton(parent);
    button->setObjectName(name);
    button->setText(text, Color3);
    button->setFontSize(14);
    return button;
}

} // namespace

AccountLoginWidget::AccountLoginWidget(QWidget* parent) : QWidget(parent)
{
    initView();
    initConnect();
    m_qrBtn->hide();
}

void AccountLoginWidget::initView()
{
    auto* title = new QLabel(this);
    QString titleText = tr("article_title_login_please");
    if (ConfigManager::getInstance()->isTestServer())
        titleText += QStringLiteral("(测试环境)");
    title->setText(titleText);
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(100);
    title->setStyleSheet(QStringLiteral("QLabel{font:bold;font-size:32px;color:#5A80E5}"));

    m_accountEdit = new AccountLineEditFrame(this);
    m_accountEdit->setObjectName(QStringLiteral("AccountEdit"));
    m_accountEdit->setFixedHeight(48);
    m_accountEdit->setHeadIcon(QStringLiteral("login_user"));
    m_accountEdit->setBorderType(LineEditFrame::BottomLine);
    m_accountEdit->lineEdit()->setPlaceholderText(tr("placeholder_enter_phone_number"));
    m_accountError = hintLabel(QStringLiteral("AccountError"), this);

    m_pwdEdit = new PwdLineEditFrame(this);
    m_pwdEdit->setObjectName(QStringLiteral("PwdEdit"));
    m_pwdEdit->setFixedHeight(48);
    m_pwdEdit->setHeadIcon(QStringLiteral("login_pwd"));
    m_pwdEdit->setBorderType(LineEditFrame::BottomLine);
    m_pwdEdit->lineEdit()->setPlaceholderText(tr("placeholder_enter_password"));
    m_pwdError = hintLabel(QStringLiteral("PwdError"), this);

    m_rememberBox = new QCheckBox(tr("form_item_value_checkbox_remember_password"), this);
    m_rememberBox->setObjectName(QStringLiteral("RememberBox"));
    m_rememberBox->setFixedHeight(16);
    m_forgetBtn = linkButton(QStringLiteral("ForgetBtn"), tr("btn_link_text_forget_password"), this);
    m_forgetBtn->setFixedHeight(16);
    auto* optionRow = new QHBoxLayout();
    optionRow->setContentsMargins(10, 0, 10, 0);
    optionRow->setSpacing(0);
    optionRow->addWidget(m_rememberBox);
    optionRow->addStretch();
    optionRow->addWidget(m_forgetBtn);

    m_qrBtn = new IconButton(this);
    m_qrBtn->setObjectName(QStringLiteral("QrBtn"));
    m_qrBtn->setFixedSize(30, 30);
    m_qrBtn->setIconName(QStringLiteral("login_qr"));
    m_qrBtn->setIconSize(26, 26);
    m_qrBtn->setToolTip(tr("alt_text_scan_code"));

    m_loginBtn = new BasicPushButton(this);
    m_loginBtn->setObjectName(QStringLiteral("LoginBtn"));
    m_loginBtn->setFixedSize(360, 52);
    m_loginBtn->setText(tr("btn_link_text_log_in"));
    m_loginBtn->setBackgroundColor(Color21);
    m_loginBtn->setFontSize(18);
    m_loginBtn->setShortcut(QKeySequence(Qt::Key_Return));

    auto* noAccount = new QLabel(tr("text_no_account"), this);
    noAccount->setStyleSheet(QStringLiteral("QLabel{font-size:14px}"));
    m_registerBtn = linkButton(QStringLiteral("RegisterBtn"), tr("btn_text_sign_up"), this);
    m_registerBtn->setContentsMargins(0, 0, 0, 0);
    auto* signUpRow = new QHBoxLayout();
    signUpRow->setContentsMargins(0, 0, 0, 0);
    signUpRow->setSpacing(2);
    signUpRow->addStretch();
    signUpRow->addWidget(noAccount);
    signUpRow->addWidget(m_registerBtn);
    signUpRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    // 43 px at the sides: the page beside the picture is 446 px wide, and
    // with wider margins the 360 px button would push the page (and the
    // fields' underlines) over the picture.
    layout->setContentsMargins(43, 46, 43, 46);
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(m_accountEdit);
    layout->addWidget(m_accountError);
    layout->addWidget(m_pwdEdit);
    layout->addWidget(m_pwdError);
    layout->addLayout(optionRow);
    layout->addSpacing(20);
    layout->addWidget(m_qrBtn, 0, Qt::AlignCenter);
    layout->addSpacing(20);
    layout->addWidget(m_loginBtn, 0, Qt::AlignCenter);
    layout->addSpacing(10);
    layout->addLayout(signUpRow);
}

void AccountLoginWidget::initConnect()
{
    connect(m_loginBtn, &QPushButton::clicked, this, &AccountLoginWidget::onLoginBtnClicked);
    connect(m_forgetBtn, &QPushButton::clicked, this, &AccountLoginWidget::sendRetPwd);
    connect(m_registerBtn, &QPushButton::clicked, this, &AccountLoginWidget::sendRegister);
    connect(m_qrBtn, &QPushButton::clicked, this, &AccountLoginWidget::sendQrLogin);
    connect(SdkManager::getInstance(), &SdkManager::sendLoginFailed, this, &AccountLoginWidget::onLoginFailed);
    connect(m_accountEdit, &LineEditFrame::sendTextChanged, this, &AccountLoginWidget::followAccount);
    // Typed over, the password is the user's own.
    connect(m_pwdEdit->lineEdit(), &QLineEdit::textEdited, this, [this] { m_pwdRemembered = false; });
}

void AccountLoginWidget::clearHints()
{
    m_accountError->clear();
    m_pwdError->clear();
}

bool AccountLoginWidget::isRememberedAccount(const QString& account, const QString& areaCodeChoice)
{
    ConfigManager* config = ConfigManager::getInstance();
    const QString remembered = config->getUserAccount().trimmed();
    if (remembered.isEmpty() || account.trimmed() != remembered)
        return false;
    // A phone number is another account under another area code; one
    // stored before its code was kept matches under any.
    const QString code = config->getUserAreaCode();
    return areaCodeChoice.isEmpty() || code.isEmpty() || areaCodeChoice == code;
}

bool AccountLoginWidget::showsRememberedAccount() const
{
    const QString code = m_accountEdit->getAreaCode().isEmpty() ? QString() : m_accountEdit->areaCodeChoice();
    return isRememberedAccount(m_accountEdit->text(), code);
}

bool AccountLoginWidget::dropForeignPassword()
{
    if (!m_pwdRemembered || showsRememberedAccount())
        return false;
    m_pwdRemembered = false;
    m_pwdEdit->setText(QString());
    return true;
}

void AccountLoginWidget::followAccount()
{
    if (dropForeignPassword())
        return;
    if (!m_pwdRemembered && m_pwdEdit->text().isEmpty() && showsRememberedAccount()) {
        ConfigManager* config = ConfigManager::getInstance();
        const QString remembered = config->getPwdState() ? config->getUserPwd() : QString();
        if (remembered.isEmpty())
            return;
        m_pwdEdit->setText(remembered);
        m_pwdRemembered = true;
    }
}

void AccountLoginWidget::initData()
{
    clearHints();
    ConfigManager* config = ConfigManager::getInstance();
    UserManager* user = UserManager::getInstance();
    // The account whose password was just reset comes first: it is the one
    // the user is about to sign in with.
    const QString reset = user->getTemporaryAccount();
    m_accountEdit->setText(reset.isEmpty() ? config->getUserAccount() : reset);
    // The account comes back with the area code it signed in with: under
    // the language's default code the same number is another account.
    m_accountEdit->setAreaCodeChoice(reset.isEmpty() ? config->getUserAreaCode() : user->getTemporaryAreaCode());
    m_rememberBox->setChecked(config->getPwdState());
    if (m_rememberBox->isChecked() && showsRememberedAccount()) {
        m_pwdEdit->setText(config->getUserPwd());
        m_pwdRemembered = !m_pwdEdit->text().isEmpty();
    } else if (!reset.isEmpty()) {
        m_pwdEdit->setText(user->getTemporaryPwd());
        m_pwdRemembered = false;
    } else {
        followAccount();
    }
    // The disk refused to forget the remembered password: until the retry
    // writes that, the page says it is still stored.
    if (config->isForgottenPasswordStored())
        m_pwdError->setText(tr("validate_text_forgotten_password_still_stored"));
}

void AccountLoginWidget::setWaiting(bool waiting)
{
    m_waiting = waiting;
    for (QWidget* part : std::initializer_list<QWidget*> {m_accountEdit, m_pwdEdit, m_rememberBox, m_forgetBtn, m_qrBtn,
                                                          m_loginBtn, m_registerBtn})
        part->setEnabled(!waiting);
    m_loginBtn->setText(waiting ? tr("btn_text_logging_in") : tr("btn_link_text_log_in"));
    if (waiting)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void AccountLoginWidget::onLoginBtnClicked()
{
    // The Return key of an impatient user: one sign-in at a time.
    if (m_waiting)
        return;
    clearHints();
    // Changed under a filled-in password (its area code), the account does
    // not get the remembered account's password.
    dropForeignPassword();
    if (!NetworkManager::getInstance()->isNetWorkOnline()) {
        MsgTipToast::showMisTips(tr("toast_network_failed"), this);
        return;
    }
    const QString account = m_accountEdit->text().trimmed();
    const QString password = m_pwdEdit->text().trimmed();
    if (account.isEmpty()) {
        m_accountError->setText(tr("placeholder_enter_phone_number"));
        return;
    }
    if (password.isEmpty()) {
        m_pwdError->setText(tr("placeholder_enter_password"));
        return;
    }
    setWaiting(true);
    SdkManager::getInstance()->userLogin(m_accountEdit->getAreaCode() + account, password);
}

void AccountLoginWidget::onLoginFinished()
{
    setWaiting(false);
    ConfigManager* config = ConfigManager::getInstance();
    config->setUserAccount(m_accountEdit->text().trimmed());
    // An e-mail address has no area code: the one stored stays.
    if (!m_accountEdit->getAreaCode().isEmpty())
        config->setUserAreaCode(m_accountEdit->areaCodeChoice());
    // Unticked means the user does not want the password kept: an older
    // remembered one goes too.
    config->setUserPwd(m_rememberBox->isChecked() ? m_pwdEdit->text().trimmed() : QString());
    config->setPwdState(m_rememberBox->isChecked());
}

void AccountLoginWidget::onLoginFailed(int errCode, QString msg)
{
    // An answer to no sign-in of this page (a second one, or one the
    // registration page sent) says nothing about these fields.
    if (!m_waiting)
        return;
    setWaiting(false);
    switch (errCode) {
    case 2004:
        m_accountError->setText(tr("validate_text_account_not_exist"));
        break;
    case 2005:
        m_pwdError->setText(tr("validate_text_password_incorrect"));
        break;
    default:
        MsgTipToast::showMisTips(msg.isEmpty() ? tr("toast_login_failed") : msg, this);
        break;
    }
}
