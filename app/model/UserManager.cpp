/*
 * Answers questions about the logged-in account by asking the library anew on each call, so a
 * login or logout shows at once and there is no copy to refresh. The user id, the first text of
 * the owner's account record, decides isLogin() and also feeds ConfigManager through a callback.
 * The two verify functions touch no account state: they run their rules in a fixed order and stop
 * at the first failure.
 */
#include "UserManager.h"

#include "ConfigManager.h"
#include "ResUtils.h"
#include "StdText.h"
#include "win_user.h"

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int kNameMaxLength = 30;
constexpr int kPwdMinLength = 6;
constexpr int kPwdMaxLength = 30;

// The search is unanchored: one hit anywhere in the text counts, so a negated class finds a single
// forbidden character.
bool matches(const QString& pattern, const QString& text)
{
    return QRegularExpression(pattern).match(text).hasMatch();
}

} // namespace

UserManager* UserManager::getInstance()
{
    static UserManager* const instance = new UserManager();
    return instance;
}

UserManager::UserManager(QObject* parent) : QObject(parent)
{
    // The lambda keeps this pointer for later calls, which holds because the instance is never
    // deleted.
    ConfigManager::getInstance()->setUserIdProvider([this] { return getUserId(); });
}

bool UserManager::isLogin()
{
    // The record is read only once the library reports a login; a login without a user id still
    // counts as logged out.
    if (!win_isLogin() || win_getOwnerAccountInfo().text1.empty()) {
        qInfo().noquote() << QStringLiteral("token为空");
        return false;
    }
    return true;
}

QString UserManager::getUserId()
{
    return fromUtf8(win_getOwnerAccountInfo().text1);
}

QString UserManager::accountFallback()
{
    const win::UserInfo info = win_getOwnerAccountInfo();
    // The user id comes last, so it is shown only when the other three texts are empty.
    for (const std::string* text : {&info.text3, &info.text2, &info.text4, &info.text1}) {
        if (!text->empty())
            return fromUtf8(*text);
    }
    return QString();
}

QString UserManager::getUserAccount()
{
    return accountFallback();
}

QString UserManager::getUserDisplayName()
{
    const std::string name = win_getOwnerVCardInfo().text9;
    return name.empty() ? accountFallback() : fromUtf8(name);
}

bool UserManager::setUserName(const QString& name)
{
    // The whole card is read, changed in one field and written back, so the other fields keep
    // their values.
    win::UserVcardInfo card = win_getOwnerVCardInfo();
    card.text9 = name.toUtf8().toStdString();
    const bool saved = win_setOwnerVCardInfo(card);
    if (saved)
        emit sendUserInfoChange();
    return saved;
}

int UserManager::userNameVerify(const QString& name, QString& msg)
{
    if (name.isEmpty()) {
        msg = tr("validate_toast_username_empty");
        return 1;
    }
    if (name.size() > kNameMaxLength) {
        msg = tr("validate_text_username_length").arg(kNameMaxLength);
        return 2;
    }
    if (matches(QStringLiteral("\\s+"), name)) {
        msg = tr("validate_text_username_spaces");
        return 3;
    }
    static const QString special = QStringLiteral(
        "[`~!#$%^&*()+=|{}':;',\\[\\].<>/?~！#￥%……&*（）——+|{}【】‘；：”“’。，、？｛｝]+");
    // Control characters (NUL among them) are no part of a name either.
    const bool control = std::any_of(name.begin(), name.end(),
                                     [](QChar c) { return c.category() == QChar::Other_Control; });
    // Tabs and line breaks have already failed with 3; this catches controls that are not white
    // space, such as NUL.
    if (control || matches(special, name)) {
        msg = tr("validate_text_username_special_characters");
        return 4;
    }
    if (ResUtils::containsEmoji(name)) {
        msg = tr("validate_text_username_emoji");
        return 5;
    }
    return 0;
}

int UserManager::userPwdVerify(const QString& pwd, QString& msg)
{
    if (pwd.isEmpty()) {
        msg = tr("toast_password_blank");
        return 1;
    }
    if (pwd.size() < kPwdMinLength || pwd.size() > kPwdMaxLength) {
        msg = tr("validate_text_password_length").arg(kPwdMinLength).arg(kPwdMaxLength);
        return 2;
    }
    if (matches(QStringLiteral("\\s+"), pwd)) {
        msg = tr("validate_text_password_spaces");
        return 3;
    }
    if (matches(QStringLiteral("[^0-9a-zA-Z_]"), pwd)) {
        msg = tr("validate_text_password_alphanumeric_underscore");
        return 4;
    }
    // Only letters, digits and underscores get this far: "abc_12" passes, while "abcdef" and
    // "123_456" return 6.
    if (!matches(QStringLiteral("([0-9]+)"), pwd) || !matches(QStringLiteral("([a-zA-Z])"), pwd)) {
        msg = tr("validate_text_password_numbers_letters");
        return 6;
    }
    return 0;
}
