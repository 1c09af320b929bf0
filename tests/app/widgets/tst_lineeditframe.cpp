/*
 * Exercises the line edit frames: the plain frame and the account, password, check code, search,
 * spin and date-time fields built around it. Tests that depend on focus, pop-ups or fitted text
 * show a window and wait for it, while the others call setters and slots on frames that are never
 * shown. The outcome is read from the inner edit, the frame's buttons and its signals. Focus tests
 * must have an active window before they set the focus, because an edit in an inactive window does
 * not report having it.
 */
#include "../core/TestHome.h"
#include "AccountLineEditFrame.h"
#include "BasicPushButton.h"
#include "CheckCodeLineEdit.h"
#include "DateTimeLineEditFrame.h"
#include "IconButton.h"
#include "KitTest.h"
#include "MenuButton.h"
#include "MenuWidget.h"
#include "PwdLineEditFrame.h"
#include "SearchLineEdit.h"
#include "SpinLineEdit.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHBoxLayout>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>

namespace {

// Selects the row of the area-code list whose code is `code`.
bool chooseAreaCode(AccountLineEditFrame& frame, const QString& code)
{
    // The code is chosen through the button's own menu list, so the test depends on each row
    // keeping its code, plus sign included, under Qt::UserRole.
    QListWidget* list = frame.areaCodeButton()->menu()->listWidget();
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole).toString() == code) {
            list->setCurrentRow(row);
            return true;
        }
    }
    // Callers check this result, so a code missing from the list fails the test instead of leaving
    // the previous choice to be compared.
    return false;
}

} // namespace

// The home member is built with the test object, before any test or data function creates an
// account field. It is shared by all the tests here, whereas the widgets are made anew in each.
class TestLineEditFrame : public QObject
{
    Q_OBJECT

private slots:
    void acceptKeys_data();
    void acceptKeys();
    void destroyedWhileFocused();
    void editDisabled();
    void accountAreaCode();
    void storedAreaCodeChosen_data();
    void storedAreaCodeChosen();
    void passwordEye();
    void countDown();
    void pathShownWholeAtBothEnds_data();
    void pathShownWholeAtBothEnds();
    void searchBox();
    void searchKeepsTypingThroughTheSuggestions();
    void aClickWhileSuggestionsShowReachesItsTarget_data();
    void aClickWhileSuggestionsShowReachesItsTarget();
    void spinEditFinished_data();
    void spinEditFinished();
    void spinTyping();
    void dateTimeSheet();

private:
    // The account field reads the language setting.
    TestHome m_home;
};

void TestLineEditFrame::acceptKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("accepts");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
    // Only a key without modifiers accepts, so Enter marked as coming from the keypad is refused
    // like Shift or Ctrl with Return.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
    QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << false;
}

void TestLineEditFrame::acceptKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, accepts);
    QWidget window;
    auto* frame = new LineEditFrame(&window);
    // The second edit gives the window another widget that can take the focus, so the frame's edit
    // is not the only candidate.
    new QLineEdit(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    frame->setText(QStringLiteral("camera 7"));
    frame->lineEdit()->setFocus();
    QTRY_VERIFY(frame->lineEdit()->hasFocus());
    QSignalSpy accepted(frame, &LineEditFrame::sendAccept);
    QTest::keyClick(frame->lineEdit(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(accepted.count(), accepts ? 1 : 0);
    if (accepts)
        QCOMPARE(accepted.at(0).at(0).toString(), QStringLiteral("camera 7"));
    // Accepting also takes the focus out of the edit; a refused key leaves it there.
    QCOMPARE(frame->lineEdit()->hasFocus(), !accepts);
}

// A frame shown as a window of its own loses its focused edit while it is
// torn down; what the edit reports then must not reach the frame, which is
// no longer one.
void TestLineEditFrame::destroyedWhileFocused()
{
    auto* frame = new SpinLineEdit();
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QApplication::setActiveWindow(frame);
    frame->lineEdit()->setFocus();
    QTRY_VERIFY(frame->lineEdit()->hasFocus());
    int finished = 0;
    // The counter is a separate context object that outlives the frame, so the connection is still
    // live during the delete and would count a signal sent while the frame is torn down.
    QObject counter;
    connect(frame, &LineEditFrame::sendEditingFinished, &counter, [&finished] { ++finished; });
    delete frame;
    QCOMPARE(finished, 0);
}

void TestLineEditFrame::editDisabled()
{
    LineEditFrame frame;
    frame.setIcon(QStringLiteral("search_btn"));
    // The frame is never shown, so isVisible would be false for every child. isHidden tells
    // whether the button itself was hidden.
    QVERIFY(!frame.iconButton()->isHidden());
    frame.setEditEnabled(false);
    QVERIFY(frame.iconButton()->isHidden());
    QVERIFY(frame.lineEdit()->isReadOnly());
    frame.setEditEnabled(true);
    QVERIFY(!frame.iconButton()->isHidden());
    QVERIFY(!frame.lineEdit()->isReadOnly());
}

void TestLineEditFrame::accountAreaCode()
{
    AccountLineEditFrame frame;
    MenuButton* button = frame.areaCodeButton();
    QSignalSpy changes(button, &MenuButton::sendCheckedActionChange);
    // The code button belongs to phone numbers only, so an empty field hides it and getAreaCode
    // gives an empty string.
    QVERIFY(button->isHidden());
    QCOMPARE(frame.getAreaCode(), QString());

    frame.setText(QStringLiteral("13800000001"));
    QVERIFY(!button->isHidden());
    QVERIFY(chooseAreaCode(frame, QStringLiteral("+86")));
    // The list and the button show the code as "+86", while getAreaCode gives it as a prefix,
    // without the plus and with a dash: "86-".
    QCOMPARE(frame.getAreaCode(), QStringLiteral("86-"));
    QVERIFY(chooseAreaCode(frame, QStringLiteral("+44")));
    QCOMPARE(button->text(), QStringLiteral("+44"));
    QCOMPARE(frame.getAreaCode(), QStringLiteral("44-"));
    // Choosing a row from code, as chooseAreaCode does, must not send the button's change signal.
    QCOMPARE(changes.count(), 0);

    // One letter, or even a leading plus, is enough to make the text something other than a phone
    // number, and so is an empty text. Each hides the button and drops the prefix.
    for (const QString& notPhone : {QStringLiteral("user@example.com"), QStringLiteral("1380000000a"),
                                    QStringLiteral("+4413800000001"), QString()}) {
        frame.setText(notPhone);
        QVERIFY2(button->isHidden(), qPrintable(notPhone));
        QCOMPARE(frame.getAreaCode(), QString());
    }
    frame.setText(QStringLiteral("7700900123"));
    // The choice outlives the texts that hid the button: +44 is still in force when a number made
    // of digits alone comes back.
    QCOMPARE(frame.getAreaCode(), QStringLiteral("44-"));
}

void TestLineEditFrame::storedAreaCodeChosen_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("choice");
    // The frame starts at its language's code; a refused code leaves it.
    const QString start = AccountLineEditFrame().areaCodeChoice();
    QTest::newRow("with plus") << "+86" << true << "+86";
    QTest::newRow("digits only") << "86" << true << "+86";
    QTest::newRow("as sent, with dash") << "86-" << true << "+86";
    QTest::newRow("three digits") << "+355" << true << "+355";
    QTest::newRow("blanks around") << " +886 " << true << "+886";
    QTest::newRow("not in the list") << "+999" << false << start;
    // The whole code must match: "+35" is refused although "+355" is in the list.
    QTest::newRow("prefix of a listed code") << "+35" << false << start;
    QTest::newRow("empty") << "" << false << start;
    QTest::newRow("letters") << "+8a6" << false << start;
    QTest::newRow("two pluses") << "++86" << false << start;
}

void TestLineEditFrame::storedAreaCodeChosen()
{
    QFETCH(QString, code);
    QFETCH(QString, choice);
    AccountLineEditFrame frame;
    // QTEST compares the result of the call with the "accepted" column of the row.
    QTEST(frame.setAreaCodeChoice(code), "accepted");
    QCOMPARE(frame.areaCodeChoice(), choice);
    QCOMPARE(frame.areaCodeButton()->text(), choice);
    frame.setText(QStringLiteral("13800000001"));
    // A refused code still leaves a usable prefix, built from the starting choice. For "+886" the
    // expression gives "886-".
    QCOMPARE(frame.getAreaCode(), choice.mid(1) + QLatin1Char('-'));
}

void TestLineEditFrame::passwordEye()
{
    PwdLineEditFrame frame;
    IconButton* eye = frame.iconButton();
    QCOMPARE(frame.lineEdit()->echoMode(), QLineEdit::Password);
    QVERIFY(eye->isCheckable());
    QVERIFY(!eye->isChecked());
    // The tool tip names what the next click will do, not the present state, so it changes
    // together with the echo mode.
    QCOMPARE(eye->toolTip(), QStringLiteral("Show Password"));
    eye->click();
    QCOMPARE(frame.lineEdit()->echoMode(), QLineEdit::Normal);
    QCOMPARE(eye->toolTip(), QStringLiteral("Hide Password"));
    eye->click();
    QCOMPARE(frame.lineEdit()->echoMode(), QLineEdit::Password);
}

// A folder field elides a long path in the middle: both ends whole, no
// glyph cut at an edge (the edit does not scroll), the whole path in the
// tool tip and from text(). It scrolled to the path's end and sliced the
// first glyph at its left edge.
void TestLineEditFrame::pathShownWholeAtBothEnds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("elided");
    QTest::newRow("short") << QStringLiteral("/home/user/Videos") << false;
    QTest::newRow("long") << QStringLiteral("/home/user/Videos/WardeyePro/Downloads/Recordings/Front door camera/"
                                            "2026-12-15 evening")
                          << true;
    // This path has wide glyphs and no blanks, so fitting by the number of characters instead of
    // by measured width would fail here.
    QTest::newRow("long, Chinese") << QStringLiteral(
        "/home/用户/视频/监控录像/前门摄像机/二零二六年十二月/下载的录像文件夹")
                                   << true;
}

void TestLineEditFrame::pathShownWholeAtBothEnds()
{
    QFETCH(QString, path);
    QFETCH(bool, elided);
    QWidget host;
    auto* field = new LineEditFrame(&host);
    field->setFixedSize(260, 36);
    field->setPathDisplay(true);
    field->setIcon(QStringLiteral("file_open"));
    field->setIconSize(24, 19);
    field->setText(path);
    QVERIFY(showHost(host, QSize(300, 60)));

    // The field keeps the full path apart from the text in its edit; only the edit holds the
    // shortened form.
    QCOMPARE(field->text(), path);
    QCOMPARE(field->toolTip(), path);
    QVERIFY(field->lineEdit()->isReadOnly());
    const QString shown = field->shownText();
    QCOMPARE(field->lineEdit()->text(), shown);
    const QLineEdit* edit = field->lineEdit();
    // The shown text must leave at least 5 pixels of the edit's width free, or the edit could
    // scroll and cut a glyph.
    QVERIFY2(AppLook::textWidth(QFontMetrics(edit->font()), shown) <= edit->width() - 5, qPrintable(shown));
    if (!elided) {
        QCOMPARE(shown, path);
        return;
    }
    // The text is split at the single ellipsis character. A text "/home…ening" has its cut at 5:
    // "/home" must begin the path, "ening" must end it, and 11 - 5 - 1 leaves 5 characters after
    // the cut. More than three are required on each side.
    const int cut = shown.indexOf(QChar(0x2026));
    QVERIFY2(cut > 3, qPrintable(shown));
    QVERIFY(path.startsWith(shown.left(cut)));
    QVERIFY(path.endsWith(shown.mid(cut + 1)));
    QVERIFY(shown.size() - cut - 1 > 3);

    // Narrower: fitted again, still whole at both ends.
    field->setFixedWidth(200);
    // Lets events posted by the resize run before the refitted text is read.
    QCoreApplication::processEvents();
    QVERIFY(field->shownText().size() < shown.size());
    QVERIFY2(AppLook::textWidth(QFontMetrics(edit->font()), field->shownText()) <= edit->width() - 5,
             qPrintable(field->shownText()));
    QCOMPARE(field->text(), path);
}

void TestLineEditFrame::countDown()
{
    CheckCodeLineEdit frame;
    QSignalSpy requested(&frame, &CheckCodeLineEdit::sendCodeBtnClicked);
    // The click only asks for a code. The count starts when startCountDown is called, so the
    // button keeps its text here.
    frame.codeButton()->click();
    QCOMPARE(requested.count(), 1);
    QCOMPARE(frame.codeButton()->text(), QStringLiteral("Get Code"));

    frame.startCountDown();
    QVERIFY(frame.codeButton()->isHidden());
    QVERIFY(!frame.countLabel()->isHidden());
    QVERIFY(frame.isCounting());
    QCOMPARE(frame.countLabel()->text(), QStringLiteral("Get Code(60)"));
    // The ticks of seconds 1 to 58 count down to 2.
    for (int second = 1; second <= 58; ++second) {
        // The slot is called directly, so the test does not wait for real seconds. At second 1 the
        // label shows 59, and at second 58 it shows 2.
        frame.onTimeOut();
        QCOMPARE(frame.countLabel()->text(), QStringLiteral("Get Code(%1)").arg(60 - second));
        QVERIFY(frame.codeButton()->isHidden());
    }
    // The 59th tick ends the count and brings the button back, so 1 is not shown.
    frame.onTimeOut();
    QVERIFY(!frame.codeButton()->isHidden());
    QVERIFY(frame.countLabel()->isHidden());
    QVERIFY(!frame.isCounting());

    // Starting again while counting restarts at 60.
    frame.startCountDown();
    frame.onTimeOut();
    frame.startCountDown();
    QCOMPARE(frame.countLabel()->text(), QStringLiteral("Get Code(60)"));
}

void TestLineEditFrame::searchBox()
{
    SearchLineEdit frame;
    QSignalSpy accepted(&frame, &LineEditFrame::sendAccept);
    // The head icon accepts whatever the field holds, an empty text included.
    frame.headIcon()->click();
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(accepted.at(0).at(0).toString(), QString());
    frame.setText(QStringLiteral("porch"));
    frame.headIcon()->click();
    QCOMPARE(accepted.at(1).at(0).toString(), QStringLiteral("porch"));
    QCOMPARE(frame.iconButton()->toolTip(), QStringLiteral("Clear Content"));
    frame.iconButton()->click();
    QCOMPARE(frame.text(), QString());
    // Clearing by the button is not an accept, so the count stays at the two clicks on the head
    // icon.
    QCOMPARE(accepted.count(), 2);
}

// Select-all, then typing while the suggestions are open: the pop-up that
// closes on the first key gives the focus back, and the text is not
// selected again for the next key to replace. Focus from elsewhere still
// selects it.
void TestLineEditFrame::searchKeepsTypingThroughTheSuggestions()
{
    SearchLineEdit frame;
    frame.setCompleter({QStringLiteral("BT00000123"), QStringLiteral("BT00000124"), QStringLiteral("Porch")});
    frame.resize(300, 36);
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QLineEdit* line = frame.lineEdit();
    line->setFocus();
    QTRY_VERIFY(line->hasFocus());
    QTest::keyClicks(line, QStringLiteral("BT00000123"));
    QWidget* popup = line->completer()->popup();
    QTRY_VERIFY(popup->isVisible());
    // Keys go to the pop-up while it is open, which hands them to the field.
    QTest::keyClick(popup, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(line->selectedText(), QStringLiteral("BT00000123"));
    for (const char key : {'1', '2'}) {
        // The first key may close the pop-up, so the receiver is chosen again for each key: the
        // pop-up while it is open, otherwise the edit.
        QWidget* target = popup->isVisible() ? popup : static_cast<QWidget*>(line);
        QTest::keyClick(target, key);
        QCoreApplication::processEvents();
    }
    // The 1 replaces the selected text and the 2 must follow it. If the returning focus selected
    // the text again, the 2 would replace the 1 and leave "2".
    QCOMPARE(frame.text(), QStringLiteral("12"));

    // The focus is dropped first so that the Tab focus below is a real change of focus, which
    // selects the whole text.
    line->clearFocus();
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    line->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(line->selectedText(), QStringLiteral("12"));
}

// With the suggestions open, a click on one of them chooses it; a click
// beside them closes them and reaches what it was aimed at, once.
void TestLineEditFrame::aClickWhileSuggestionsShowReachesItsTarget_data()
{
    QTest::addColumn<bool>("onSuggestion");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("clicks");
    QTest::newRow("a suggestion") << true << "Porch Left" << 0;
    QTest::newRow("the button beside") << false << "Po" << 1;
}

void TestLineEditFrame::aClickWhileSuggestionsShowReachesItsTarget()
{
    QFETCH(bool, onSuggestion);
    QFETCH(QString, text);
    QFETCH(int, clicks);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* frame = new LineEditFrame(&window);
    frame->setCompleter({QStringLiteral("Porch Left"), QStringLiteral("Porch Right")});
    auto* button = new BasicPushButton(&window);
    button->setText(QStringLiteral("Search"));
    layout->addWidget(frame);
    layout->addWidget(button);
    QSignalSpy clicked(button, &BasicPushButton::clicked);
    window.resize(400, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    frame->lineEdit()->setFocus();
    QTest::keyClicks(frame->lineEdit(), QStringLiteral("Po"));
    auto* popup = qobject_cast<QAbstractItemView*>(frame->lineEdit()->completer()->popup());
    QTRY_VERIFY(popup && popup->isVisible());

    // Through the windows, as the pointer's clicks come.
    if (onSuggestion) {
        // visualRect is in viewport coordinates, while a click sent to a window handle takes
        // window coordinates, so the centre is mapped to the pop-up first.
        const QRect first = popup->visualRect(popup->model()->index(0, 0));
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          popup->viewport()->mapTo(popup, first.center()));
    } else {
        // The click goes to the main window, not straight to the button, so it passes through Qt's
        // handling of an open pop-up. The button must get it exactly once.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          button->mapTo(&window, button->rect().center()));
    }
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(frame->text(), text);
    QCOMPARE(clicked.size(), clicks);
}

void TestLineEditFrame::spinEditFinished_data()
{
    QTest::addColumn<int>("defaultValue");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("finished");
    // In the last column -1 means that no signal is expected, and as a default it means there is
    // none. Neither use can clash with a real value, since the range set in the test is 5 to 1800.
    QTest::newRow("empty takes the default") << 15 << ""
                                             << "15" << -1;
    QTest::newRow("blank takes the default") << 15 << "  "
                                             << "15" << -1;
    // A value outside the range is moved to the nearer limit and shown, but the finish signal is
    // not sent: "3" becomes 5 in silence.
    QTest::newRow("below the range") << 15 << "3"
                                     << "5" << -1;
    QTest::newRow("above the range") << 15 << "2000"
                                     << "1800" << -1;
    QTest::newRow("in the range") << 15 << "600"
                                  << "600" << 600;
    QTest::newRow("no default stays empty") << -1 << ""
                                            << "" << -1;
}

void TestLineEditFrame::spinEditFinished()
{
    QFETCH(int, defaultValue);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, finished);
    SpinLineEdit spin;
    spin.setRange(5, 1800);
    spin.setDefaultValue(defaultValue);
    QSignalSpy done(&spin, &SpinLineEdit::sendEditFinished);
    spin.lineEdit()->setText(typed);
    // Called directly, so this test needs no window or focus; spinTyping covers leaving the field.
    spin.onEditFinished();
    QCOMPARE(spin.text(), shown);
    QCOMPARE(done.count(), finished == -1 ? 0 : 1);
    if (finished != -1)
        QCOMPARE(done.at(0).at(0).toInt(), finished);
}

void TestLineEditFrame::spinTyping()
{
    SpinLineEdit spin;
    spin.setRange(5, 1800);
    spin.setValue(4000);
    QCOMPARE(spin.getValue(), 1800);
    spin.setValue(-3);
    QCOMPARE(spin.getValue(), 5);
    spin.setStep(10);
    spin.plus();
    // The range holds for steps as well: 5 + 10 gives 15, the minus button goes back to 5, and
    // from 1795 the plus button would reach 1805 but stops at 1800.
    QCOMPARE(spin.getValue(), 15);
    spin.onMinsBtnClicked();
    QCOMPARE(spin.getValue(), 5);
    spin.setValue(1795);
    spin.onPlusBtnClicked();
    QCOMPARE(spin.getValue(), 1800);

    // The spy is made after the steps above, so it counts typed changes alone.
    QSignalSpy values(&spin, &SpinLineEdit::sendValueChange);
    spin.lineEdit()->setText(QStringLiteral("0"));
    // Leading zeros are removed while typing, so a lone "0" leaves an empty field and sends no
    // value, while "0042" becomes "42" and sends 42 once.
    QCOMPARE(spin.text(), QString());
    spin.lineEdit()->setText(QStringLiteral("0042"));
    QCOMPARE(spin.text(), QStringLiteral("42"));
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.at(0).at(0).toInt(), 42);

    // Leaving the field finishes the edit.
    QWidget window;
    auto* field = new SpinLineEdit(&window);
    field->setRange(5, 1800);
    field->setDefaultValue(15);
    auto* other = new QLineEdit(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    field->lineEdit()->setFocus();
    QTRY_VERIFY(field->lineEdit()->hasFocus());
    field->lineEdit()->clear();
    // Moving the focus to the second edit ends the edit of the emptied field, which then takes its
    // default of 15.
    other->setFocus();
    QTRY_COMPARE(field->text(), QStringLiteral("15"));
}

void TestLineEditFrame::dateTimeSheet()
{
    DateTimeLineEditFrame frame;
    QDateTimeEdit* edit = frame.getDateTimeEdit();
    // The style sheet is put together from pieces joined by tabs, and the test counts them: seven
    // without the calendar pop-up, twelve with it. A tab added inside a rule would upset the
    // count.
    QCOMPARE(edit->styleSheet().split(QLatin1Char('\t')).size(), 7);
    frame.setCalendarPopup(true);
    QVERIFY(edit->calendarPopup());
    const QStringList rules = edit->styleSheet().split(QLatin1Char('\t'));
    QCOMPARE(rules.size(), 12);
    // Index 11 is the last of the twelve pieces, so the rule with the right arrow's icon has to
    // stay at the end.
    QVERIFY(rules.at(11).contains(ResUtils::getIconPath(QStringLiteral("calender_arrow_right"), Normal)));
    frame.setMinDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    frame.setDateTime(QDateTime(QDate(2023, 1, 1), QTime(0, 0)));
    // A time before the minimum is raised to it: 1 January 2023 reads back as 1 March 2024.
    QCOMPARE(frame.getDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
}

WARDEYE_KIT_TEST_MAIN(TestLineEditFrame)
#include "tst_lineeditframe.moc"
