// The account dialog against simcloud's demo account: what it shows, the
// nickname rules, storing (and a refused store), and Return handled once.

#include "ShellTest.h"

#include "AccountInfoDialog.h"
#include "IconButton.h"

#include <QLineEdit>

using namespace ShellTest;

class tst_AccountInfoDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_session = std::make_unique<ModelSession>();
        QVERIFY(ModelSession::loginDemo());
    }
    void cleanupTestCase()
    {
        SdkManager::getInstance()->logout();
        clearToasts();
        m_session.reset();
    }
    void init()
    {
        clearToasts();
        QVERIFY(UserManager::getInstance()->setUserName(QStringLiteral("Front_desk")));
    }

    void showsTheAccount()
    {
        AccountInfoDialog dialog;
        QCOMPARE(dialog.size(), QSize(590, 405));
        QCOMPARE(hint(&dialog, "accountLabel"),
                 QStringLiteral("Login Account: ") + UserManager::getInstance()->getUserAccount());
        QCOMPARE(hint(&dialog, "nameLabel"), QStringLiteral("Front_desk"));
        QVERIFY(!dialog.isEditing());
    }

    void nameRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("stored");
        QTest::newRow("unchanged is stored again") << "Front_desk"
                                                   << ""
                                                   << "Front_desk";
        QTest::newRow("trimmed first") << "  Porch_cam-2  "
                                       << ""
                                       << "Porch_cam-2";
        QTest::newRow("30 characters") << QString(30, 'a') << "" << QString(30, 'a');
        QTest::newRow("31 characters") << QString(31, 'a') << "Username length cannot exceed 30 characters"
                                       << "";
        QTest::newRow("space inside") << "Back door"
                                      << "Username cannot have spaces"
                                      << "";
        QTest::newRow("only spaces") << "   "
                                     << "Username can not be empty"
                                     << "";
        QTest::newRow("number sign") << "cam#1"
                                     << "Username cannot have special characters"
                                     << "";
        QTest::newRow("emoji") << QString::fromUtf8("cam\xF0\x9F\x98\x80") << "Username cannot have emoji symbols"
                               << "";
    }
    void nameRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(QString, stored);
        AccountInfoDialog dialog;
        dialog.onEditBtnClicked();
        auto* edit = part<LineEditFrame>(&dialog, "nameEdit");
        QVERIFY(dialog.isEditing());
        QVERIFY(!edit->isHidden());
        QVERIFY(part<QLabel>(&dialog, "nameLabel")->isHidden());
        QCOMPARE(edit->text(), QStringLiteral("Front_desk"));
        QCOMPARE(edit->lineEdit()->selectedText(), QStringLiteral("Front_desk"));
        edit->setText(typed);
        dialog.onEditFinished();
        QCOMPARE(hint(&dialog, "errorLabel"), error);
        if (error.isEmpty()) {
            QVERIFY(!dialog.isEditing());
            QVERIFY(edit->isHidden());
            QCOMPARE(hint(&dialog, "nameLabel"), stored);
            QCOMPARE(UserManager::getInstance()->getUserDisplayName(), stored);
            QCOMPARE(toastTexts(), QStringList {"Nickname changed successfully"});
        } else {
            // Nothing stored; the entry stays open.
            QVERIFY(dialog.isEditing());
            QVERIFY(!edit->isHidden());
            QCOMPARE(UserManager::getInstance()->getUserDisplayName(), QStringLiteral("Front_desk"));
            QCOMPARE(toastTexts(), QStringList {error});
        }
    }

    void refusedStoreKeepsTheOldName()
    {
        AccountInfoDialog dialog;
        dialog.onEditBtnClicked();
        part<LineEditFrame>(&dialog, "nameEdit")->setText(QStringLiteral("Garage"));
        simcloud_fail_next("ZJ_SetOwnerVCardInfo", -7);
        dialog.onEditFinished();
        QVERIFY(!dialog.isEditing());
        QCOMPARE(hint(&dialog, "nameLabel"), QStringLiteral("Front_desk"));
        QVERIFY(!part<IconButton>(&dialog, "editButton")->isHidden());
        QCOMPARE(toastTexts(), QStringList {"Failed to modify nickname"});
        QCOMPARE(UserManager::getInstance()->getUserDisplayName(), QStringLiteral("Front_desk"));
        // A finish with the entry closed changes nothing.
        dialog.onEditFinished();
        QCOMPARE(toastTexts().size(), 1);
    }

    // Return both finishes the line edit and drops its focus: one store, one
    // toast. Return does not close the dialog either.
    void returnIsHandledOnce()
    {
        AccountInfoDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QSignalSpy changed(UserManager::getInstance(), &UserManager::sendUserInfoChange);
        dialog.onEditBtnClicked();
        auto* line = part<LineEditFrame>(&dialog, "nameEdit")->lineEdit();
        QTRY_VERIFY(line->hasFocus());
        line->setText(QStringLiteral("Garage"));
        QTest::keyClick(line, Qt::Key_Return);
        QTRY_VERIFY(!dialog.isEditing());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(toastTexts(), QStringList {"Nickname changed successfully"});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
    }

private:
    std::unique_ptr<ModelSession> m_session;
};

QTEST_MAIN(tst_AccountInfoDialog)
#include "tst_accountinfodialog.moc"
