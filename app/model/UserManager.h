#ifndef WARDEYE_USERMANAGER_H
#define WARDEYE_USERMANAGER_H

#include <QObject>
#include <QString>

// The program's view of the logged-in account. Everything it reports is read
// from libkorvane at the moment of the call; it keeps nothing on disk.
//
// Creating it makes the per-account data folder (ConfigManager) follow
// getUserId(): "temp" while nobody is logged in.
//
// GUI thread only. A singleton created on the first getInstance() and never
// deleted.
class UserManager : public QObject
{
    Q_OBJECT
public:
    static UserManager* getInstance();

    // True when the library holds a login and the owner's user id is known.
    // One half of the login state: the program asks MainObject::isLogin,
    // which needs this and SdkManager::isLogin.
    bool isLogin();
    // Empty when nobody is logged in.
    QString getUserId();
    // The first non-empty of the account record's third, second, fourth and
    // first texts.
    QString getUserAccount();
    // The card's display name, else the same fallback as getUserAccount().
    QString getUserDisplayName();
    // Writes the display name into the owner's card; emits
    // sendUserInfoChange() and returns true when the library accepted it.
    // Check the name with userNameVerify() first.
    bool setUserName(const QString& name);

    // Carried in memory from the registration and password pages to the
    // account login page; never stored.
    QString getTemporaryAccount() const { return m_temporaryAccount; }
    void setTemporaryAccount(const QString& account) { m_temporaryAccount = account; }
    QString getTemporaryPwd() const { return m_temporaryPwd; }
    void setTemporaryPwd(const QString& password) { m_temporaryPwd = password; }
    // The area code chosen with the temporary account ("+86").
    QString getTemporaryAreaCode() const { return m_temporaryAreaCode; }
    void setTemporaryAreaCode(const QString& code) { m_temporaryAreaCode = code; }

    // Input rules. 0 when the text passes (msg untouched); otherwise the code
    // of the first rule that fails, with msg set to its translated text.
    // Names: 1 empty, 2 longer than 30, 3 white space, 4 a special
    // character, 5 an emoji. Passwords: 1 empty, 2 length outside 6 to 30,
    // 3 white space, 4 not only letters, digits and underscores, 6 lacks a
    // digit or a letter. Lengths count UTF-16 code units.
    int userNameVerify(const QString& name, QString& msg);
    int userPwdVerify(const QString& pwd, QString& msg);

signals:
    void sendUserInfoChange();

private:
    explicit UserManager(QObject* parent = nullptr);

    QString accountFallback();

    QString m_temporaryAccount;
    QString m_temporaryPwd;
    QString m_temporaryAreaCode;
};

#endif // WARDEYE_USERMANAGER_H
