/*
 * Drives the kit's dialogs with made-up clicks, keys and mouse events, and checks their result
 * codes, texts, sizes and the widgets they borrow. exec() blocks in its own event loop, so a modal
 * case first queues its input with a zero timer, which fires once that loop is running and has to
 * end the dialog. GuardedDialog opens BaseDialog's buttons to the tests and lets them choose
 * whether confirm goes through. The last slots compare sizes and grabbed pixels and need no input
 * from a user.
 */
#include "BaseContentWindow.h"
#include "BaseDialog.h"
#include "BasicPushButton.h"
#include "FullDialog.h"
#include "IconButton.h"
#include "ImageShowDialog.h"
#include "KitTest.h"
#include "MsgTipDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

// A dialog whose confirm refuses until it is told to accept.
class GuardedDialog : public BaseDialog
{
public:
    using BaseDialog::BaseDialog;
    // While false, confirm is counted and dropped; a test sets it to true to let the dialog
    // finish.
    bool allow = false;
    // Counts refused confirms only; an accepted one leaves it as it is.
    int refusals = 0;
    BasicPushButton *ok() const { return okBtn; }
    BasicPushButton *cancel() const { return cancelBtn; }
    IconButton *close() const { return closeBtn; }

protected:
    // The base handler is what accepts the dialog, so returning without calling it keeps exec()
    // running.
    void onOkBtnClicked() override
    {
        if (!allow) {
            ++refusals;
            return;
        }
        BaseDialog::onOkBtnClicked();
    }
};

} // namespace

class TestBaseDialog : public QObject
{
    Q_OBJECT

private slots:
    void refusingConfirmKeepsExecRunning();
    void keysAndButtons_data();
    void keysAndButtons();
    void dragOnlyWithLeftButton();
    void texts();
    void fullDialogHostsBorrowedWidget();
    void imageNoLargerThanScreen();
    void contentWindowBackground();
};

void TestBaseDialog::refusingConfirmKeepsExecRunning()
{
    GuardedDialog dialog(QStringLiteral("Edit"));
    // The dialog is the timer's context object, so the call is dropped if the dialog is gone
    // before it fires.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.ok()->click();
        // Return has to reach the same handler as the click, which makes two refusals in all.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.refusals, 2);
        dialog.allow = true;
        dialog.ok()->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // Still 2: the third confirm was let through and not counted.
    QCOMPARE(dialog.refusals, 2);
}

void TestBaseDialog::keysAndButtons_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");

    QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
    QTest::newRow("Enter") << "enter" << int(QDialog::Accepted);
    QTest::newRow("Return") << "return" << int(QDialog::Accepted);
    // The "left button" is the cancel button at the left of the dialog, not a mouse button.
    QTest::newRow("left button") << "cancel" << int(QDialog::Rejected);
    QTest::newRow("title bar close") << "close" << int(QDialog::Rejected);
    QTest::newRow("confirm") << "ok" << int(QDialog::Accepted);
}

void TestBaseDialog::keysAndButtons()
{
    QFETCH(QString, action);
    QFETCH(int, result);

    // Each row runs twice, first on the BaseDialog subclass and then on MsgTipDialog, so both must
    // answer the same input with the same result.
    for (bool tip : {false, true}) {
        GuardedDialog base;
        // Without this, the confirm rows would be refused and exec() would not return.
        base.allow = true;
        MsgTipDialog message(QStringLiteral("Delete the group?"));
        // The cast gives both branches of the conditional the common type QDialog *.
        QDialog *dialog = tip ? static_cast<QDialog *>(&message) : &base;
        // Finds a button by its place among the child buttons, because MsgTipDialog is used here
        // without accessors: 0 is close, 1 is cancel and other names give 2, confirm. A change in
        // the order the buttons are created in breaks this lookup.
        auto button = [&](const char *which) {
            return dialog->findChildren<QPushButton *>().value(
                QString(which) == "close" ? 0 : QString(which) == "cancel" ? 1 : 2);
        };
        QTimer::singleShot(0, dialog, [&] {
            if (action == "escape")
                QTest::keyClick(dialog, Qt::Key_Escape);
            else if (action == "enter")
                QTest::keyClick(dialog, Qt::Key_Enter);
            else if (action == "return")
                QTest::keyClick(dialog, Qt::Key_Return);
            else
                button(qPrintable(action))->click();
        });
        QCOMPARE(dialog->exec(), result);
    }
}

void TestBaseDialog::dragOnlyWithLeftButton()
{
    BaseDialog dialog(QStringLiteral("Drag"));
    dialog.move(100, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Read after the window is exposed, since a window system may place it somewhere other than at
    // 100, 100.
    const QPoint start = dialog.pos();
    const QPoint grip(200, 150);

    // Builds the event by hand to control both button fields: a move carries NoButton as its cause
    // and the held buttons in the mask. mapToGlobal runs for each event, so the global position
    // follows the dialog after it has moved.
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint local) {
        QMouseEvent event(type, local, dialog.mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &event);
    };

    // A whole press, move and release with the right button must leave the dialog where it was.
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, grip);
    send(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, grip + QPoint(30, 20));
    send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, grip + QPoint(30, 20));
    QCOMPARE(dialog.pos(), start);

    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, grip);
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, grip + QPoint(30, 20));
    // The dialog follows the pointer one to one: a move of 30, 20 shifts it by 30, 20.
    QCOMPARE(dialog.pos(), start + QPoint(30, 20));
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, grip);
    // No button is held any more, so this move must not continue the drag.
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, grip + QPoint(50, 50));
    QCOMPARE(dialog.pos(), start + QPoint(30, 20));
}

void TestBaseDialog::texts()
{
    GuardedDialog base(QStringLiteral("Title"));
    QCOMPARE(base.cancel()->text(), QStringLiteral("Closure"));
    QCOMPARE(base.ok()->text(), QStringLiteral("Confirm"));
    QCOMPARE(base.close()->toolTip(), QStringLiteral("Closure"));
    // The constructor's text does not become the window title, which stays the program's name.
    QCOMPARE(base.windowTitle(), QStringLiteral("WardEye Pro"));
    QVERIFY(base.ok()->isDefault());
    QCOMPARE(base.size(), QSize(590, 280));

    MsgTipDialog message(QStringLiteral("Stop the recording first?"));
    // The same child order as in keysAndButtons: close, cancel, confirm.
    const QList<QPushButton *> buttons = message.findChildren<QPushButton *>();
    QCOMPARE(buttons.value(1)->text(), QStringLiteral("Cancel"));
    QCOMPARE(buttons.value(2)->text(), QStringLiteral("Confirm"));
    // Label 0 is the title and label 1 the message. setTipContent must change the existing label,
    // because the list is not fetched again.
    const QList<QLabel *> labels = message.findChildren<QLabel *>();
    QCOMPARE(labels.value(0)->text(), QStringLiteral("Warning"));
    message.setTipContent(QStringLiteral("Other"));
    QCOMPARE(labels.value(1)->text(), QStringLiteral("Other"));
    // Equal minimum and maximum sizes mean that the dialog cannot be resized.
    QCOMPARE(message.minimumSize(), QSize(590, 280));
    QCOMPARE(message.maximumSize(), QSize(590, 280));
}

void TestBaseDialog::fullDialogHostsBorrowedWidget()
{
    QWidget page;
    auto *pageLayout = new QHBoxLayout(&page);
    auto *picture = new QLabel(QStringLiteral("picture"));
    pageLayout->addWidget(picture);

    // Keeps the picture's slot in the page's layout while the picture is away. replaceWidget hands
    // back the old layout item, which the caller owns, hence the delete; the picture itself lives
    // on.
    auto *placeholder = new QWidget;
    delete pageLayout->replaceWidget(picture, placeholder);
    {
        FullDialog full;
        full.setWidget(picture);
        QCOMPARE(picture->parentWidget(), &full);
        full.setWidget(nullptr);
        QCOMPARE(full.widget(), nullptr);
        QCOMPARE(full.layout()->count(), 1);

        const QString tip = QStringLiteral("Press Esc\nto leave");
        full.setTipsText(tip);
        // The picture is a QLabel too, so this lookup among direct children also shows that
        // setWidget(nullptr) let go of it.
        QLabel *tipLabel = full.findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(tipLabel != picture);
        const QFontMetrics fm(full.font());
        // boundingRect takes no notice of the line break, so the width is that of the whole tip on
        // one line, while the height counts two lines. A text 120 wide with a font height of 18
        // gives 150 x 56.
        QCOMPARE(tipLabel->size(), QSize(qMax(fm.boundingRect(tip).width(), 10) + 30, 2 * fm.height() + 4 + 16));
        full.resize(800, 600);
        full.show();
        QTRY_VERIFY(tipLabel->isVisible());
        // Centred across the dialog and 50 px from its top: a tip 150 wide starts at x 325.
        QCOMPARE(tipLabel->pos(), QPoint((800 - tipLabel->width()) / 2, 50));

        QTimer::singleShot(0, &full, [&] { QTest::keyClick(&full, Qt::Key_Escape); });
        QCOMPARE(full.exec(), int(QDialog::Rejected));
        // A widget deletes its children, so the picture must have no parent in the dialog when the
        // block ends. The swap is then undone, and the placeholder, out of the layout by now, is
        // deleted by hand.
        picture->setParent(nullptr);
        delete pageLayout->replaceWidget(placeholder, picture);
        delete placeholder;
    }
    QCOMPARE(picture->parentWidget(), &page);
}

void TestBaseDialog::imageNoLargerThanScreen()
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Larger than the screen in both directions, so width and height both have to be limited.
    QPixmap huge(screen + QSize(500, 300));
    huge.fill(Qt::red);
    ImageShowDialog dialog;
    dialog.setImage(huge);
    QCOMPARE(dialog.size(), screen);

    QPixmap small(120, 80);
    small.fill(Qt::blue);
    ImageShowDialog other;
    other.setImage(small);
    QCOMPARE(other.size(), QSize(120, 80));
    // Closing the dialog counts as a rejection, which ends exec().
    QTimer::singleShot(0, &other, [&] { other.close(); });
    QCOMPARE(other.exec(), int(QDialog::Rejected));
}

void TestBaseDialog::contentWindowBackground()
{
    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, QColor("#123456"));
    parent.setPalette(pal);
    parent.resize(40, 40);
    BaseContentWindow page(&parent);
    page.resize(40, 40);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // With no colour set the page paints nothing of its own, so the parent's colour must show
    // through exactly.
    QVERIFY(nearColor(grabImage(&parent).pixel(20, 20), QColor("#123456"), 0));
    page.setBackgroundColor(QColor("#F2F2F2"));
    QVERIFY(nearColor(grabImage(&parent).pixel(20, 20), QColor("#F2F2F2"), 0));
}

WARDEYE_KIT_TEST_MAIN(TestBaseDialog)
#include "tst_basedialog.moc"
