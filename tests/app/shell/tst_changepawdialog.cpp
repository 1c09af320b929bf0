// The change-password form: its three checks in order, and OK with a valid
// form leaves the dialog open and sends nothing.

#include "ShellTest.h"

#include "BasicPushButton.h"
#include "ChangePawDialog.h"

using namespace ShellTest;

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
        QTest::newRow("no old password") << QStringList {"", "", "x"} << "oldPwdHint"
                                         << "Please enter original password";
        QTest::newRow("empty new password") << QStringList {"old", "", ""} << "newPwdHint"
                                            << "Password can not be blank";
        QTest::newRow("new password too long") << QStringList {"old", QString(31, 'a') + "1", ""} << "newPwdHint"
                                               << "The password length range is limited to 6~30 characters";
        QTest::newRow("mismatch") << QStringList {"old", "abc123", "abc12"} << "confirmHint"
                                  << "The two entered passwords do not match";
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
        const QList<BasicPushButton*> buttons = dialog.findChildren<BasicPushButton*>();
        auto ok = std::find_if(buttons.begin(), buttons.end(),
                               [](BasicPushButton* b) { return b->text() == QStringLiteral("Confirm"); });
        QVERIFY(ok != buttons.end());
        (*ok)->click();
        for (const char* name : {"oldPwdHint", "newPwdHint", "confirmHint"})
            QCOMPARE(hint(&dialog, name), name == hintName ? text : QString());
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
    }

private:
    std::unique_ptr<ModelSession> m_session;
};

QTEST_MAIN(tst_ChangePawDialog)
#include "tst_changepawdialog.moc"
