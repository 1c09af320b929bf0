// The change-password form: its three checks in order, and OK with a valid
// form leaves the dialog open and sends nothing.

#include "ShellTest.h"

#include "BasicPushButton.h"
#include "ChangePawDialog.h"

using namespace ShellTest;

// The dialog is built anew inside each test, while one model session serves them all. Fields,
// hints and the button are reached by object name or visible text, so renaming one in the dialog
// breaks these tests.
class tst_ChangePawDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_session = std::make_unique<ModelSession>(); }
    void cleanupTestCase()
    {
        clearToasts();
        m_session.reset();
    }

    void okChecksInOrder_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("hintName");
        QTest::addColumn<QString>("text");
        // The confirmation differs from the new password here too, yet only the first failing
        // check may speak.
        QTest::newRow("no old password") << QStringList {"", "", "x"} << "oldPwdHint"
                                         << "Please enter original password";
        QTest::newRow("empty new password") << QStringList {"old", "", ""} << "newPwdHint"
                                            << "Password can not be blank";
        // 31 letters and a digit make 32 characters, over the limit of 30. The empty confirmation
        // is a mismatch as well, so the row also shows that length is checked first.
        QTest::newRow("new password too long") << QStringList {"old", QString(31, 'a') + "1", ""} << "newPwdHint"
                                               << "The password length range is limited to 6~30 characters";
        QTest::newRow("mismatch") << QStringList {"old", "abc123", "abc12"} << "confirmHint"
                                  << "The two entered passwords do not match";
        // An empty hint name equals none of the three names, so each hint is expected to be empty.
        QTest::newRow("all valid") << QStringList {"old", "abc123", "abc123"} << ""
                                   << "";
    }
    void okChecksInOrder()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, hintName);
        QFETCH(QString, text);
        ChangePawDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const char* const edits[] = {"oldPwdEdit", "newPwdEdit", "confirmEdit"};
        for (int i = 0; i < 3; ++i)
            setField(&dialog, edits[i], fields[i]);
        QVERIFY(clickOk(dialog));
        // Checks all three hints and not just the expected one, so a second message shown at the
        // same time fails the row.
        for (const char* name : {"oldPwdHint", "newPwdHint", "confirmHint"})
            QCOMPARE(hint(&dialog, name), name == hintName ? text : QString());
        QVERIFY(dialog.isVisible());
        // 0 is the result a QDialog starts with; accept() would have made it 1.
        QCOMPARE(dialog.result(), 0);
    }

    // The mismatch hint goes as soon as the two new passwords match,
    // whichever of them is corrected, and stays while they differ.
    void mismatchHintGoesOnceTheyMatch_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hintStays");
        QTest::newRow("confirmation corrected") << "confirmEdit"
                                                << "abc123" << false;
        // Here the new password is shortened to the confirmation, so the match comes about from
        // the other field.
        QTest::newRow("new password corrected") << "newPwdEdit"
                                                << "abc12" << false;
        QTest::newRow("still different") << "confirmEdit"
                                         << "abc1234" << true;
    }
    void mismatchHintGoesOnceTheyMatch()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(bool, hintStays);
        ChangePawDialog dialog;
        setField(&dialog, "oldPwdEdit", QStringLiteral("old"));
        setField(&dialog, "newPwdEdit", QStringLiteral("abc123"));
        setField(&dialog, "confirmEdit", QStringLiteral("abc12"));
        QVERIFY(clickOk(dialog));
        const QString mismatch = QStringLiteral("The two entered passwords do not match");
        QCOMPARE(hint(&dialog, "confirmHint"), mismatch);
        // Confirm is not pressed again: the edit alone has to clear the hint or leave it.
        setField(&dialog, qPrintable(edit), text);
        QCOMPARE(hint(&dialog, "confirmHint"), hintStays ? mismatch : QString());
    }

private:
    // Finds the button by its visible text, so it depends on the language the dialog is built in.
    static bool clickOk(ChangePawDialog& dialog)
    {
        const QList<BasicPushButton*> buttons = dialog.findChildren<BasicPushButton*>();
        auto ok = std::find_if(buttons.begin(), buttons.end(),
                               [](BasicPushButton* b) { return b->text() == QStringLiteral("Confirm"); });
        // Reports a missing button to the caller's QVERIFY instead of dereferencing end().
        if (ok == buttons.end())
            return false;
        (*ok)->click();
        return true;
    }

    std::unique_ptr<ModelSession> m_session;
};

QTEST_MAIN(tst_ChangePawDialog)
#include "tst_changepawdialog.moc"
