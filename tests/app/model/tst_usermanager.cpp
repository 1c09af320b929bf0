/*
 * Checks the user name and password rules, the account getters and the temporary login pair of
 * UserManager within one shared session. Each rule test is a table of text, code and message; the
 * test fetches its text and checkRule compares the other two columns. The account tests depend on
 * their order: nobodyLoggedIn needs a session without a login, and gettersFollowTheAccount, which
 * comes after it, logs in and out again. Nothing is reset between tests, so whatever one of them
 * leaves in the singleton is seen by the next.
 */
#include "ModelSession.h"

#include "ConfigManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

UserManager* users()
{
    return UserManager::getInstance();
}

// Runs one row of a rule's table: the code, and the message (untouched when
// the text passes).
void checkRule(int (UserManager::*rule)(const QString&, QString&), const QString& text)
{
    // The marker tells a message that was left alone from one that was cleared; an empty start
    // value could not show the difference.
    QString msg = QStringLiteral("untouched");
    QTEST((users()->*rule)(text, msg), "code");
    QFETCH(QString, message);
    // An empty message column stands for "not written". The row "30 characters" expects code 0 and
    // the marker still in place.
    QCOMPARE(msg, message.isEmpty() ? QStringLiteral("untouched") : message);
}

} // namespace

class tst_UserManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_session = std::make_unique<ModelSession>(); }
    void cleanupTestCase() { m_session.reset(); }

    // Rows that break two rules at once fix which code wins, so reordering the checks in
    // userNameVerify can fail here even if each check still works.
    void userNameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString special = QStringLiteral("Username cannot have special characters");
        QTest::newRow("empty") << QString() << 1 << QStringLiteral("Username can not be empty");
        QTest::newRow("30 characters") << QString(30, QLatin1Char('a')) << 0 << QString();
        QTest::newRow("31 characters") << QString(31, QLatin1Char('a')) << 2
                                       << QStringLiteral("Username length cannot exceed 30 characters");
        // 30 letters and a space make 31 characters, which breaks both the length and the space
        // rule. Code 2 shows that length is decided first.
        QTest::newRow("31 with a space") << QString(30, QLatin1Char('a')) + QLatin1Char(' ') << 2
                                         << QStringLiteral("Username length cannot exceed 30 characters");
        QTest::newRow("space inside") << QStringLiteral("ab cd") << 3 << QStringLiteral("Username cannot have spaces");
        QTest::newRow("tab") << QStringLiteral("ab\tcd") << 3 << QStringLiteral("Username cannot have spaces");
        // Has a space and a special character; the space wins with code 3.
        QTest::newRow("space and #") << QStringLiteral("a #b") << 3 << QStringLiteral("Username cannot have spaces");
        QTest::newRow("number sign") << QStringLiteral("ab#cd") << 4 << special;
        QTest::newRow("grave accent") << QStringLiteral("ab`cd") << 4 << special;
        QTest::newRow("bracket") << QStringLiteral("ab[cd") << 4 << special;
        QTest::newRow("full-width comma") << QStringLiteral("ab，cd") << 4 << special;
        QTest::newRow("yen sign") << QStringLiteral("ab￥cd") << 4 << special;
        QTest::newRow("curly quote") << QStringLiteral("ab“cd") << 4 << special;
        QTest::newRow("special before emoji") << QStringLiteral("a!\U0001F600") << 4 << special;
        const QString emoji = QStringLiteral("Username cannot have emoji symbols");
        QTest::newRow("emoji") << QStringLiteral("ab\U0001F600") << 5 << emoji;
        // U+1FA70 lies far from the U+1F600 block, so testing for the classic smileys alone would
        // not catch it.
        QTest::newRow("emoji of a later block") << QStringLiteral("ab\U0001FA70") << 5 << emoji;
        // A flag is a pair of regional indicator code points, here C and N.
        QTest::newRow("flag") << QStringLiteral("ab\U0001F1E8\U0001F1F3") << 5 << emoji;
        // The digit 1 is harmless; U+20E3 turns it into a keycap. That code point is a single
        // UTF-16 unit, so looking for surrogate pairs would miss it.
        QTest::newRow("keycap") << QStringLiteral("ab1\u20E3") << 5 << emoji;
        // The length is given because fromUtf16 would otherwise stop at the NUL and test only
        // "ab". Two letters, the NUL and two letters make 5.
        QTest::newRow("nul") << QString::fromUtf16(u"ab\u0000cd", 5) << 4 << special;
        QTest::newRow("hiragana") << QStringLiteral("さくら") << 0 << QString();
        QTest::newRow("hangul and kanji") << QStringLiteral("김민준山田") << 0 << QString();
        QTest::newRow("accented latin") << QStringLiteral("Zoë-Çelik") << 0 << QString();
        QTest::newRow("underscore") << QStringLiteral("ab_cd") << 0 << QString();
        // These four marks are accepted, so the special characters are a chosen set and not all
        // ASCII punctuation.
        QTest::newRow("hyphen, at, quote, backslash") << QStringLiteral("a-b@c\"d\\e") << 0 << QString();
        QTest::newRow("other scripts") << QStringLiteral("张三Ünal") << 0 << QString();
    }
    void userNameRule()
    {
        QFETCH(QString, name);
        checkRule(&UserManager::userNameVerify, name);
    }

    // Both length limits are tested from each side: 5 and 31 characters fail, 6 and 30 pass. The
    // long texts begin with "a1" so that they already hold a letter and a digit, and length alone
    // decides.
    void passwordRule_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString length = QStringLiteral("The password length range is limited to 6~30 characters");
        const QString mixed = QStringLiteral("Password must contain numbers and letters");
        QTest::newRow("empty") << QString() << 1 << QStringLiteral("Password can not be blank");
        QTest::newRow("5 characters") << QStringLiteral("abc12") << 2 << length;
        QTest::newRow("31 characters") << QStringLiteral("a1") + QString(29, QLatin1Char('b')) << 2 << length;
        QTest::newRow("6 characters") << QStringLiteral("abc123") << 0 << QString();
        QTest::newRow("30 characters") << QStringLiteral("a1") + QString(28, QLatin1Char('b')) << 0 << QString();
        // Seven characters, so the length is fine. A space has its own code 3 and is not reported
        // as a forbidden character with code 4.
        QTest::newRow("space between") << QStringLiteral("abc 123") << 3
                                       << QStringLiteral("Password cannot contain spaces");
        QTest::newRow("hyphen") << QStringLiteral("abc-123") << 4
                                << QStringLiteral("Password can only be alphanumeric and underscore");
        // Letters outside ASCII are refused, although the user name rule accepts them.
        QTest::newRow("non-ASCII letter")
            << QStringLiteral("abcé123") << 4 << QStringLiteral("Password can only be alphanumeric and underscore");
        QTest::newRow("only letters") << QStringLiteral("abcdef") << 6 << mixed;
        QTest::newRow("only digits") << QStringLiteral("123456") << 6 << mixed;
        // An underscore is allowed but does not count as a letter, so this text still lacks one.
        QTest::newRow("underscores and digits") << QStringLiteral("___123") << 6 << mixed;
        QTest::newRow("letters, underscore, digits") << QStringLiteral("abc_123") << 0 << QString();
    }
    void passwordRule()
    {
        QFETCH(QString, password);
        checkRule(&UserManager::userPwdVerify, password);
    }

    // A password of the demo world that the program's own rule refuses
    // could sign in but never be typed again on the reset page.
    void demoWorldPasswordsPassTheRule()
    {
        // WARDEYE_DEMO_WORLD must expand to a string literal, since QStringLiteral accepts nothing
        // else.
        QFile file(QStringLiteral(WARDEYE_DEMO_WORLD));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray accounts = QJsonDocument::fromJson(file.readAll()).object().value("accounts").toArray();
        // Broken JSON or a missing "accounts" key gives an empty array. Without this check the
        // loop would run zero times and the test would pass.
        QVERIFY(!accounts.isEmpty());
        for (const QJsonValue& account : accounts) {
            const QString password = account.toObject().value("password").toString();
            QString msg;
            // An account without a password yields an empty string, which the rule refuses with
            // code 1, so it fails here too.
            QVERIFY2(users()->userPwdVerify(password, msg) == 0, qPrintable(password + QStringLiteral(": ") + msg));
        }
        QString msg;
        // This constant is compiled into the tests and not read from the file, so it is checked
        // separately.
        QCOMPARE(users()->userPwdVerify(QString::fromLatin1(ModelSession::kDemoPassword), msg), 0);
    }

    void nobodyLoggedIn()
    {
        QVERIFY(!win_isLogin());
        QVERIFY(!users()->isLogin());
        QCOMPARE(users()->getUserId(), QString());
        QCOMPARE(users()->getUserAccount(), QString());
        QCOMPARE(users()->getUserDisplayName(), QString());
        // Without a user the data folder is data/temp; with one, the user id takes the place of
        // "temp".
        QVERIFY(ConfigManager::getInstance()->getAccountDataPath().endsWith(QStringLiteral("/data/temp/")));
        QSignalSpy changed(users(), &UserManager::sendUserInfoChange);
        // With nobody logged in there is no card to change: the call returns false and emits
        // nothing.
        QVERIFY(!users()->setUserName(QStringLiteral("nobody")));
        QCOMPARE(changed.count(), 0);
    }

    // The getters read the library live: the account folder, the account
    // text and the display name follow the logged-in account and its card.
    void gettersFollowTheAccount()
    {
        QVERIFY(ModelSession::loginDemo());
        QVERIFY(users()->isLogin());
        QCOMPARE(users()->getUserId(), QString::fromLatin1(ModelSession::kDemoUserId));
        QVERIFY(ConfigManager::getInstance()->getAccountDataPath().endsWith(
            QStringLiteral("/data/%1/").arg(QString::fromLatin1(ModelSession::kDemoUserId))));
        // Kept from before the first rename, to compare with the display name once the card name
        // is emptied.
        const QString account = users()->getUserAccount();
        QVERIFY(!account.isEmpty());

        QSignalSpy changed(users(), &UserManager::sendUserInfoChange);
        QVERIFY(users()->setUserName(QStringLiteral("门口 Cam")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(users()->getUserDisplayName(), QStringLiteral("门口 Cam"));
        // Read after the first rename, so that the comparison below spans the second one. text9 is
        // the field that holds the display name.
        const win::UserVcardInfo before = win_getOwnerVCardInfo();
        QCOMPARE(QString::fromStdString(before.text9), QStringLiteral("门口 Cam"));

        // An empty card name falls back to the account texts.
        QVERIFY(users()->setUserName(QString()));
        QCOMPARE(users()->getUserDisplayName(), account);

        // Every other field of the card is kept.
        const win::UserVcardInfo after = win_getOwnerVCardInfo();
        // Setting a name must write the card back with its other fields intact; text9 is left out
        // because it was just emptied.
        QCOMPARE(after.text1, before.text1);
        QCOMPARE(after.text5, before.text5);
        QCOMPARE(after.text10, before.text10);

        simcloud_fail_next("ZJ_SetOwnerVCardInfo", -7);
        QVERIFY(!users()->setUserName(QStringLiteral("refused")));
        // Still 2, for the two accepted changes; the refused one must not announce anything.
        QCOMPARE(changed.count(), 2);

        QVERIFY(win_logout());
        QVERIFY(!users()->isLogin());
        QVERIFY(ConfigManager::getInstance()->getAccountDataPath().endsWith(QStringLiteral("/data/temp/")));
    }

    void temporaryAccountAndPassword()
    {
        // Expects that nothing earlier in this process has set the pair, since UserManager is a
        // singleton shared by all tests.
        QCOMPARE(users()->getTemporaryAccount(), QString());
        QCOMPARE(users()->getTemporaryPwd(), QString());
        users()->setTemporaryAccount(QStringLiteral("13900000042"));
        users()->setTemporaryPwd(QStringLiteral("abc123"));
        QCOMPARE(users()->getTemporaryAccount(), QStringLiteral("13900000042"));
        QCOMPARE(users()->getTemporaryPwd(), QStringLiteral("abc123"));
    }

private:
    std::unique_ptr<ModelSession> m_session;
};

QTEST_GUILESS_MAIN(tst_UserManager)
#include "tst_usermanager.moc"
