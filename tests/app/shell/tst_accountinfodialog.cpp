// The account dialog against simcloud's demo account: what it shows, the
// nickname rules, storing (and a refused store), Return handled once, and
// the edit that the dialog's buttons end or drop.

#include "ShellTest.h"

#include "AccountInfoDialog.h"
#include "BasicPushButton.h"
#include "IconButton.h"
#include "MainWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QStyleOptionFrame>

using namespace ShellTest;

// Drives AccountInfoDialog through nickname edits and compares what the user sees with what was
// stored. One signed-in demo session serves the whole run, and the account's name is put back
// before each test function and data row, so the rows don't depend on each other. Some tests call
// the dialog's edit handlers directly, others send real key and mouse events or open the dialog
// from the main window's user menu. An outcome is read from the dialog's labels, from the display
// name in UserManager and from the toasts. Toasts are top-level widgets that outlive the dialog,
// so they must be cleared wherever an exact list is compared.
class tst_AccountInfoDialog : public QObject
{
    Q_OBJECT

private slots:
    // The session has to exist before loginDemo can sign in. A failed QVERIFY here makes QtTest
    // skip all the test functions.
    void initTestCase()
    {
        m_session = std::make_unique<ModelSession>();
        QVERIFY(ModelSession::loginDemo());
    }
    void cleanupTestCase()
    {
        // Signing out comes first, while the session that serves the library is still there;
        // m_session goes last.
        SdkManager::getInstance()->logout();
        clearToasts();
        m_session.reset();
    }
    // QtTest runs this before each data row too, so a name stored by one row, such as
    // "Porch_cam-2", is "Front_desk" again for the next.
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

    // An empty error means the name is accepted. Only then does nameRules read "stored", which is
    // why the refused rows leave it empty.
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
        // The two sides of the limit: 30 characters pass, 31 are refused.
        QTest::newRow("30 characters") << QString(30, 'a') << "" << QString(30, 'a');
        QTest::newRow("31 characters") << QString(31, 'a') << "Username length cannot exceed 30 characters"
                                       << "";
        QTest::newRow("space inside") << "Back door"
                                      << "Username cannot have spaces"
                                      << "";
        // Trimming turns the three blanks into an empty text before the rules apply, so the
        // message is the one for an empty name, not the one for spaces.
        QTest::newRow("only spaces") << "   "
                                     << "Username can not be empty"
                                     << "";
        QTest::newRow("number sign") << "cam#1"
                                     << "Username cannot have special characters"
                                     << "";
        QTest::newRow("emoji") << QString::fromUtf8("cam\xF0\x9F\x98\x80") << "Username cannot have emoji symbols"
                               << "";
    }
    // The entry leaves its text whole, its first glyph too, within the
    // dialog: it was a 120 px box where a name scrolled.
    void typedNameShowsWhole_data()
    {
        // "Demo Owner" has a space, which the rules refuse, but typedNameShowsWhole never finishes
        // the edit, so only its width counts here.
        QTest::addColumn<QString>("typed");
        QTest::newRow("two words") << QStringLiteral("Demo Owner");
        QTest::newRow("long") << QStringLiteral("Warehouse_night_shift_2");
        QTest::newRow("Chinese") << QStringLiteral("仓库夜班值守人员一号");
    }
    void typedNameShowsWhole()
    {
        QFETCH(QString, typed);
        AccountInfoDialog dialog;
        dialog.show();
        // The sizes below are read only after the dialog is on screen, when its layout has been
        // applied.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.onEditBtnClicked();
        auto* edit = part<LineEditFrame>(&dialog, "nameEdit");
        edit->setText(typed);
        QLineEdit* line = edit->lineEdit();
        // A line edit scrolls to keep its cursor in view. With the cursor at the end, a box that
        // is too narrow would push the first glyph out.
        line->setCursorPosition(typed.size());
        // mapTo gives the entry's corner in the dialog's coordinates, so both rectangles share one
        // origin even if the entry sits inside other widgets.
        QVERIFY(QRect(QPoint(0, 0), dialog.size()).contains(QRect(edit->mapTo(&dialog, QPoint(0, 0)), edit->size())));
        // The whole text fits where the line edit draws it, so it never scrolls.
        QStyleOptionFrame option;
        option.initFrom(line);
        const QRect room = line->style()->subElementRect(QStyle::SE_LineEditContents, &option, line);
        // The message shows the bare text width, without the 4 added in the check: a failure can
        // read "98 in 100", since 98 + 4 = 102 is more than 100.
        QVERIFY2(
            line->fontMetrics().horizontalAdvance(typed) + 4 <= room.width(),
            qPrintable(QStringLiteral("%1 in %2").arg(line->fontMetrics().horizontalAdvance(typed)).arg(room.width())));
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
        // The dialog is never shown in this test, so isVisible() would be false for all its parts.
        // isHidden() tells whether the part itself is hidden.
        QVERIFY(!edit->isHidden());
        QVERIFY(part<QLabel>(&dialog, "nameLabel")->isHidden());
        QCOMPARE(edit->text(), QStringLiteral("Front_desk"));
        // The old name is selected when the edit opens, so typing replaces it.
        // buttonsEndOrDropTheEdit depends on this when it sends keys.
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
            // A refusal is reported twice, in the error label and as a toast with the same text.
            QCOMPARE(toastTexts(), QStringList {error});
        }
    }

    // A refused store keeps the old name shown and the entry open with what
    // was typed; finishing again sends it again.
    void refusedStoreKeepsTheTypedName()
    {
        AccountInfoDialog dialog;
        dialog.onEditBtnClicked();
        auto* edit = part<LineEditFrame>(&dialog, "nameEdit");
        edit->setText(QStringLiteral("Garage"));
        // Makes only the next store call fail, so it is set right before the finish that should
        // meet it; the second finish below goes through.
        simcloud_fail_next("ZJ_SetOwnerVCardInfo", -7);
        dialog.onEditFinished();
        QVERIFY(dialog.isEditing());
        QVERIFY(!edit->isHidden());
        QCOMPARE(edit->text(), QStringLiteral("Garage"));
        QCOMPARE(hint(&dialog, "errorLabel"), QStringLiteral("Failed to modify nickname"));
        QCOMPARE(hint(&dialog, "nameLabel"), QStringLiteral("Front_desk"));
        QCOMPARE(toastTexts(), QStringList {"Failed to modify nickname"});
        QCOMPARE(UserManager::getInstance()->getUserDisplayName(), QStringLiteral("Front_desk"));

        // Without this the failure's toast would still be in the exact list compared after the
        // second finish.
        clearToasts();
        dialog.onEditFinished();
        QVERIFY(!dialog.isEditing());
        QCOMPARE(hint(&dialog, "nameLabel"), QStringLiteral("Garage"));
        QCOMPARE(toastTexts(), QStringList {"Nickname changed successfully"});
        // A finish with the entry closed changes nothing.
        dialog.onEditFinished();
        // The toasts were not cleared since the successful store, so its toast is the one counted;
        // another store would make it two.
        QCOMPARE(toastTexts().size(), 1);
    }

    // A name the account has that the rules would refuse (set elsewhere) is
    // kept by an edit that leaves it as it is, and stored again; a changed
    // one is judged.
    void anUnchangedNameIsNotJudgedAgain()
    {
        // Set through UserManager directly, which takes the name with its space although the
        // dialog's rules would refuse it.
        QVERIFY(UserManager::getInstance()->setUserName(QStringLiteral("Demo Owner")));
        AccountInfoDialog dialog;
        dialog.onEditBtnClicked();
        auto* edit = part<LineEditFrame>(&dialog, "nameEdit");
        // The outer blanks show that the comparison with the current name is made after trimming.
        edit->setText(QStringLiteral(" Demo Owner "));
        dialog.onEditFinished();
        QVERIFY(!dialog.isEditing());
        QCOMPARE(hint(&dialog, "errorLabel"), QString());
        QCOMPARE(toastTexts(), QStringList {"Nickname changed successfully"});
        QCOMPARE(UserManager::getInstance()->getUserDisplayName(), QStringLiteral("Demo Owner"));

        clearToasts();
        dialog.onEditBtnClicked();
        edit->setText(QStringLiteral("Demo Owner 2"));
        dialog.onEditFinished();
        QVERIFY(dialog.isEditing());
        QCOMPARE(toastTexts(), QStringList {"Username cannot have spaces"});
    }

    // Return both finishes the line edit and drops its focus: one store, one
    // toast. Return does not close the dialog either.
    void returnIsHandledOnce()
    {
        AccountInfoDialog dialog;
        dialog.show();
        // The line edit can only get the keyboard focus in an active window, and losing that focus
        // is half of what is tested.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QSignalSpy changed(UserManager::getInstance(), &UserManager::sendUserInfoChange);
        dialog.onEditBtnClicked();
        auto* line = part<LineEditFrame>(&dialog, "nameEdit")->lineEdit();
        QTRY_VERIFY(line->hasFocus());
        line->setText(QStringLiteral("Garage"));
        QTest::keyClick(line, Qt::Key_Return);
        QTRY_VERIFY(!dialog.isEditing());
        // Two rounds, so that work queued by the first also runs. A second store or a late close
        // would then show in the checks below.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(toastTexts(), QStringList {"Nickname changed successfully"});
        QVERIFY(dialog.isVisible());
        // A rejected dialog has the result 0 as well, so this check rules out only an accept;
        // isVisible() above rules out both.
        QCOMPARE(dialog.result(), 0);
    }

    // Typed without Return, the new name is kept by Confirm and dropped by
    // Cancel, the close button and Escape. The dialog runs as the user menu
    // runs it: on the stack, gone once it closes.
    void buttonsEndOrDropTheEdit_data()
    {
        // "Escape" and "title" are handled by name in the test. Other values are the text of the
        // push button to click, so the Cancel row looks for "Closure".
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("refusal"); // of the store, 0 for none
        QTest::addColumn<bool>("stays");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Confirm") << "Confirm"
                                 << "Garage" << 0 << false << "" << QStringList {"Nickname changed successfully"}
                                 << "Garage";
        QTest::newRow("Confirm, the store refused") << "Confirm"
                                                    << "Garage" << -7 << true << "Failed to modify nickname"
                                                    << QStringList {"Failed to modify nickname"} << "Front_desk";
        QTest::newRow("Confirm, an invalid name") << "Confirm"
                                                  << "Back door" << 0 << true << "Username cannot have spaces"
                                                  << QStringList {"Username cannot have spaces"} << "Front_desk";
        QTest::newRow("Cancel") << "Closure"
                                << "Garage" << 0 << false << "" << QStringList() << "Front_desk";
        QTest::newRow("close button") << "title"
                                      << "Garage" << 0 << false << "" << QStringList() << "Front_desk";
        QTest::newRow("Escape") << "Escape"
                                << "Garage" << 0 << false << "" << QStringList() << "Front_desk";
    }
    void buttonsEndOrDropTheEdit()
    {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(int, refusal);
        QFETCH(bool, stays);
        QFETCH(QString, error);
        QFETCH(QStringList, toasts);
        QFETCH(QString, shown);
        MainWindow window;
        window.show();
        QTRY_VERIFY(window.isBuilt());
        auto* user = part<IconButton>(&window, "UserBtn");
        // The button must show the old name first, or the last check could not tell a followed
        // change from a late first fill.
        QTRY_COMPARE(user->text(), QStringLiteral("Front_desk"));

        int answered = 0;
        bool stayed = false;
        QString errorShown;
        QTimer driver;
        driver.setInterval(10);
        // onUserMenuClicked returns only when the modal dialog has closed, so the steps inside it
        // run from a timer in the dialog's own event loop.
        connect(&driver, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<AccountInfoDialog*>(QApplication::activeModalWidget());
            // The increment is reached only once the dialog is visible: the first such tick sees 0
            // and goes on, leaving 1 for the check at the end.
            if (!dialog || !dialog->isVisible() || answered++)
                return;
            driver.stop();
            QTest::mouseClick(part<IconButton>(dialog, "editButton"), Qt::LeftButton);
            QLineEdit* line = part<LineEditFrame>(dialog, "nameEdit")->lineEdit();
            QTest::keyClicks(line, typed);
            if (refusal != 0)
                simcloud_fail_next("ZJ_SetOwnerVCardInfo", refusal);
            if (button == QLatin1String("Escape")) {
                QTest::keyClick(line, Qt::Key_Escape);
            } else if (button == QLatin1String("title")) {
                for (auto* close : dialog->findChildren<IconButton*>())
                    if (close->toolTip() == QLatin1String("Closure"))
                        QTest::mouseClick(close, Qt::LeftButton);
            } else {
                for (auto* bar : dialog->findChildren<BasicPushButton*>())
                    if (bar->text() == button)
                        QTest::mouseClick(bar, Qt::LeftButton);
            }
            // Closing only hides the dialog. It lives until this slot returns and the menu call
            // unwinds, so its label can still be read here.
            stayed = dialog->isVisible();
            errorShown = hint(dialog, "errorLabel");
            // A dialog that stayed open has to be closed here, or onUserMenuClicked would never
            // return. Rejecting also drops the open edit, so the name remains "Front_desk".
            if (stayed)
                dialog->reject();
        });
        driver.start();
        QAction action;
        // The action's data picks the menu entry; 1 opens the account dialog.
        action.setData(1);
        window.onUserMenuClicked(&action);
        // What the closing left queued has run.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(answered, 1);
        QCOMPARE(stayed, stays);
        QCOMPARE(errorShown, error);
        QCOMPARE(toastTexts(), toasts);
        QCOMPARE(UserManager::getInstance()->getUserDisplayName(), shown);
        QCOMPARE(user->text(), shown);
    }

private:
    // Held by pointer so that the session begins in initTestCase and ends in cleanupTestCase, not
    // with the test object's own lifetime.
    std::unique_ptr<ModelSession> m_session;
};

// QtTestEntry.h redefines this macro, so it registers the run as "tst_accountinfodialog" and
// defines no main(). Unlike WARDEYE_SHELL_TEST_MAIN, it makes no AppLook calls before the tests.
QTEST_MAIN(tst_AccountInfoDialog)
#include "tst_accountinfodialog.moc"
