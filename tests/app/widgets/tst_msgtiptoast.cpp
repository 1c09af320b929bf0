/*
 * Checks the short messages that appear over a window or above a point and fade away by
 * themselves. Toasts are top-level widgets without a parent, so the tests find them through
 * QApplication, often by comparing the list before and after a showMisTips call. onTimeout makes
 * one fade step; tests either call it directly or let time pass. Toasts for the same window affect
 * each other: a new one moves the others, waits hidden when there is no room, or renews one with
 * the same text. cleanup therefore removes what a test leaves behind.
 */
#include "KitTest.h"
#include "MsgTipToast.h"

#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace {

// Finds hidden toasts as well as visible ones, which is how the tests see those still waiting for
// room. The order of the list means nothing.
QList<MsgTipToast*> toasts()
{
    QList<MsgTipToast*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* toast = qobject_cast<MsgTipToast*>(w))
            found.append(toast);
    return found;
}

// The toasts on screen, top to bottom, and those made but not shown.
QList<MsgTipToast*> visibleToasts(bool visible = true)
{
    QList<MsgTipToast*> found;
    for (MsgTipToast* toast : toasts())
        if (toast->isVisible() == visible)
            found.append(toast);
    // Sorted by position because topLevelWidgets promises no order; callers rely on the first
    // being the topmost.
    std::sort(found.begin(), found.end(), [](MsgTipToast* a, MsgTipToast* b) { return a->y() < b->y(); });
    return found;
}

// The toast the last showMisTips call made.
MsgTipToast* newestToast(const QList<MsgTipToast*>& before)
{
    for (MsgTipToast* toast : toasts())
        if (!before.contains(toast))
            return toast;
    return nullptr;
}

// The size of a toast that did not have to wrap. Three lines in a font 15 px high give 3 * 15 + 2
// * 4 + 16 = 69 px. This boundingRect does not break at newlines, so the width is that of the
// whole text laid out as one line. A text narrower than 10 px counts as 10, and 30 px are added.
QSize expectedSize(const QString& text)
{
    const QFontMetrics fm(QApplication::font());
    const int lines = text.count('\n') + 1;
    return QSize(qMax(fm.boundingRect(text).width(), 10) + 30, lines * fm.height() + (lines - 1) * 4 + 16);
}

} // namespace

class TestMsgTipToast : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void sizedFromFont_data();
    void sizedFromFont();
    void centredOnWidget();
    void aHiddenWindowsToastGoesToTheWindowShown();
    void staysWithinTheWindow_data();
    void staysWithinTheWindow();
    void placedAbovePoint_data();
    void placedAbovePoint();
    void fadesAndDeletesItself();
    void tenFadeStepsClose();
    void toastsShownTogetherStayReadable_data();
    void toastsShownTogetherStayReadable();
    void theNewestToastStandsNearest();
    void aRepeatRenewsTheToastOnScreen();
};

// Runs after each test function and each data row, also when a check failed halfway. Toasts on a
// test's stack are already gone by then, so only those made by showMisTips or new are deleted.
void TestMsgTipToast::cleanup()
{
    qDeleteAll(toasts());
}

// The empty text shows the least width, 10 + 30 = 40 px. The empty middle line must still take its
// full height, so "a\n\nb" counts as three lines.
void TestMsgTipToast::sizedFromFont_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("one line") << "Saved";
    QTest::newRow("two lines") << "Network failure\nTry again later";
    QTest::newRow("empty middle line") << "a\n\nb";
    QTest::newRow("Chinese") << QStringLiteral("網路連線失敗");
}

void TestMsgTipToast::sizedFromFont()
{
    QFETCH(QString, text);
    MsgTipToast toast(text);
    QCOMPARE(toast.size(), expectedSize(text));
    if (text.isEmpty())
        QCOMPARE(toast.width(), 40);
    QVERIFY(toast.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(toast.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(toast.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(toast.parentWidget(), nullptr);
}

// The toast is centred on the widget passed in, even when that is a child and not the window. For
// a toast of 130 x 31 over the 400 x 300 window the offset is (135, 134).
void TestMsgTipToast::centredOnWidget()
{
    const QString text = QStringLiteral("Settings saved");
    const QSize size = expectedSize(text);

    QWidget window;
    window.setGeometry(100, 80, 400, 300);
    QWidget child(&window);
    child.setGeometry(30, 40, 200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QList<MsgTipToast*> before = toasts();
    MsgTipToast::showMisTips(text, &window);
    MsgTipToast* onWindow = newestToast(before);
    QVERIFY(onWindow);
    QVERIFY(onWindow->isVisible());
    // A click where a toast stands reaches the widget below it.
    QVERIFY(onWindow->windowFlags().testFlag(Qt::WindowTransparentForInput));
    QCOMPARE(onWindow->pos(), window.pos() + QPoint((400 - size.width()) / 2, (300 - size.height()) / 2));

    // Gone before the same text is shown again, which would only renew it.
    delete onWindow;
    // The list is taken again because the new toast may be created at the address of the deleted
    // one. Compared with the old list it would then look like a toast that was there before.
    before = toasts();
    MsgTipToast::showMisTips(text, &child);
    MsgTipToast* onChild = newestToast(before);
    QVERIFY(onChild);
    QCOMPARE(onChild->pos(),
             child.mapToGlobal(QPoint(0, 0)) + QPoint((200 - size.width()) / 2, (100 - size.height()) / 2));

    // Without a widget the toast stays where it was made.
    MsgTipToast fresh(text);
    const QPoint made = fresh.pos();
    fresh.centerDisplay(nullptr);
    QCOMPARE(fresh.pos(), made);
}

// A widget of a window that is gone from the screen (the main window after
// sign-out) has its toast over the window shown instead, centred on it.
void TestMsgTipToast::aHiddenWindowsToastGoesToTheWindowShown()
{
    const QString text = QStringLiteral("Recording saved");
    const QSize size = expectedSize(text);
    // This window is never shown. It stands far from the other one, so a toast placed by the
    // hidden pane could not be mistaken for one centred on the visible window.
    QWidget gone;
    gone.setGeometry(600, 500, 400, 300);
    QWidget pane(&gone);
    pane.setGeometry(10, 10, 100, 80);
    QWidget shown;
    shown.setGeometry(100, 80, 400, 300);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));

    const QList<MsgTipToast*> before = toasts();
    MsgTipToast::showMisTips(text, &pane);
    MsgTipToast* toast = newestToast(before);
    QVERIFY(toast);
    QCOMPARE(toast->owner(), &shown);
    QCOMPARE(toast->pos(), shown.pos() + QPoint((400 - size.width()) / 2, (300 - size.height()) / 2));
}

// The path has no spaces, so breaking at spaces alone could not make it fit. The last row has a
// newline of its own and still needs wrapping in its second paragraph.
void TestMsgTipToast::staysWithinTheWindow_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("long path") << QStringLiteral(
        "Saved to /home/someone/Pictures/WardeyePro/Screenshots/Front_Door_WDP0000001_20261213_235959.png");
    QTest::newRow("long sentence") << QStringLiteral(
        "The picture could not be saved because the folder chosen for screenshots is not writable");
    QTest::newRow("two paragraphs") << QStringLiteral(
        "Snapshot saved\n/home/someone/Pictures/WardeyePro/Screenshots/Front_Door_WDP0000001.png");
}

void TestMsgTipToast::staysWithinTheWindow()
{
    QFETCH(QString, text);
    QWidget window;
    window.setGeometry(100, 80, 300, 240);
    // A pane at the window's right edge, as the last column of a grid.
    QWidget pane(&window);
    // The pane ends at 220 + 80 = 300, the window's width. A toast centred on it would stick out
    // on the right unless it is moved back in.
    pane.setGeometry(220, 20, 80, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QList<MsgTipToast*> before = toasts();
    MsgTipToast::showMisTips(text, &pane);
    MsgTipToast* toast = newestToast(before);
    QVERIFY(toast);
    const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());
    QVERIFY2(
        inside.contains(toast->geometry()),
        qPrintable(
            QStringLiteral("%1,%2 %3x%4").arg(toast->x()).arg(toast->y()).arg(toast->width()).arg(toast->height())));
    // Wrapped rather than cut: more lines, every word kept.
    QVERIFY(toast->height() > expectedSize(text).height());
    QCOMPARE(toast->text(), text);
    // Horizontally as near the pane as the window allows.
    QCOMPARE(toast->geometry().right(), inside.right() - 16);
}

void TestMsgTipToast::placedAbovePoint_data()
{
    QTest::addColumn<bool>("center");
    QTest::newRow("centred") << true;
    QTest::newRow("left edge at the point") << false;
}

// Centred, the toast stands half its height clear of the point: for a size of 80 x 30 its corner
// is at (460, 355) and its last row is 384. Otherwise its left edge is at x = 500 and its last row
// is 399, directly above the point.
void TestMsgTipToast::placedAbovePoint()
{
    QFETCH(bool, center);
    const QString text = QStringLiteral("Talking");
    const QSize size = expectedSize(text);
    const QPoint point(500, 400);

    const QList<MsgTipToast*> before = toasts();
    MsgTipToast::showMisTips(text, point, center);
    MsgTipToast* toast = newestToast(before);
    QVERIFY(toast);
    if (center)
        QCOMPARE(toast->geometry(),
                 QRect(QPoint(500 - size.width() / 2, 400 - size.height() / 2 - size.height()), size));
    else
        QCOMPARE(toast->geometry(), QRect(QPoint(500, 400 - size.height()), size));
    QVERIFY(toast->geometry().bottom() < point.y());
    QVERIFY(toast->windowFlags().testFlag(Qt::WindowTransparentForInput));
}

void TestMsgTipToast::fadesAndDeletesItself()
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QList<MsgTipToast*> before = toasts();
    MsgTipToast::showMisTips(QStringLiteral("Gone soon"), &window);
    // A QPointer, because the toast deletes itself while the test waits.
    QPointer<MsgTipToast> toast = newestToast(before);
    QVERIFY(toast);
    QCOMPARE(toast->windowOpacity(), 1.0);

    // The picture: translucent black behind white text, transparent corners.
    const QImage img = grabImage(toast);
    QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
    // Three pixels in from the left edge at half height lies in the padding beside the text, so
    // only the background is measured. An alpha of 153 is 60 % of 255.
    const QRgb inside = img.pixel(3, img.height() / 2);
    QVERIFY2(qAbs(qAlpha(inside) - 153) <= 2, qPrintable(QString::number(qAlpha(inside))));

    // The toast may already be gone when the condition is checked, so isNull comes first and keeps
    // windowOpacity from being called on a null pointer.
    QTRY_VERIFY_WITH_TIMEOUT(toast.isNull() || toast->windowOpacity() < 0.95, 4000);
    QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), 4000);
}

void TestMsgTipToast::tenFadeStepsClose()
{
    QPointer<MsgTipToast> toast = new MsgTipToast(QStringLiteral("Steps"));
    toast->show();
    // The steps are called directly with no event loop in between, so the toast's own timing
    // cannot add any. After nine it is faint but still up, and the tenth hides it.
    for (int i = 0; i < 9; ++i)
        toast->onTimeout();
    QVERIFY(toast->isVisible());
    QVERIFY(toast->windowOpacity() > 0.05);
    toast->onTimeout();
    QVERIFY(!toast->isVisible());
    // Hiding happens within the call, but the object may go only once the event loop runs again,
    // so the deletion is waited for.
    QTRY_VERIFY(toast.isNull());
}

// The second column lists the texts that must appear, each once, however often they were asked
// for. The numbers 41 to 52 in the last row keep its twelve texts different; equal ones would be
// merged into one toast.
void TestMsgTipToast::toastsShownTogetherStayReadable_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("shown");
    const QString added = QStringLiteral("Device added successfully (WDP0000032)");
    const QString inList = QStringLiteral("The device is already in the list");
    QTest::newRow("two texts") << QStringList {added, inList} << QStringList {added, inList};
    QTest::newRow("one text twice") << QStringList {inList, inList} << QStringList {inList};
    QTest::newRow("a text again between others")
        << QStringList {added, inList, added, added} << QStringList {added, inList};
    QStringList many;
    for (int i = 1; i <= 12; ++i)
        many << QStringLiteral("Failed to add device (WDP00000%1)").arg(40 + i);
    QTest::newRow("more than the window holds") << many << many;
}

// Toasts shown at once each stand clear of the others within their window;
// those the window has no room for wait and show, in order, as others go.
// A text already up is not shown twice.
void TestMsgTipToast::toastsShownTogetherStayReadable()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, shown);
    QWidget window;
    window.setGeometry(100, 80, 360, 240);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const QString& text : texts)
        MsgTipToast::showMisTips(text, &window);
    // With toasts 31 px high, twelve would need at least 372 px, more than the 240 of this window,
    // so some of the last row's have to wait.
    const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());

    QStringList seen;
    // At least one toast is up in every round and is then removed, so there can be no more rounds
    // than texts. The limit also ends the loop if toasts kept coming.
    for (int round = 0; round < texts.size(); ++round) {
        const QList<MsgTipToast*> up = visibleToasts();
        QVERIFY(!up.isEmpty());
        for (int i = 0; i < up.size(); ++i) {
            QVERIFY(up.at(i)->isVisible());
            QVERIFY2(inside.contains(up.at(i)->geometry()), qPrintable(up.at(i)->text()));
            // Each pair is compared once, by starting from the toast after the current one.
            for (int j = i + 1; j < up.size(); ++j)
                QVERIFY2(!up.at(i)->geometry().intersects(up.at(j)->geometry()),
                         qPrintable(up.at(i)->text() + QLatin1String(" | ") + up.at(j)->text()));
            seen << up.at(i)->text();
        }
        // One stands where a toast alone would.
        QVERIFY(std::any_of(up.cbegin(), up.cend(), [&window](MsgTipToast* t) {
            return t->pos() == window.pos() + QPoint((360 - t->width()) / 2, (240 - t->height()) / 2);
        }));
        // Those up go, as when they fade; the waiting ones take their room.
        qDeleteAll(up);
        // With no hidden toast left, nothing more will appear and waiting would only run into the
        // timeout. Otherwise the next ones are given time to come up.
        if (visibleToasts(false).isEmpty())
            break;
        QTRY_VERIFY(!visibleToasts().isEmpty());
    }
    // Toasts are collected from top to bottom, which is not the order they were asked for. Sorting
    // both lists leaves only which texts were seen and how often, so a text shown twice makes them
    // differ.
    seen.sort();
    shown.sort();
    QCOMPARE(seen, shown);
    QCOMPARE(toasts(), QList<MsgTipToast*>());
}

// The newest toast stands where a toast alone would, and the others follow
// below it, newest first, also when an older one has gone in between.
void TestMsgTipToast::theNewestToastStandsNearest()
{
    QWidget window;
    window.setGeometry(100, 80, 360, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Reads the column anew at each call, since every further toast or deletion moves the others.
    const auto texts = [] {
        QStringList shown;
        for (MsgTipToast* toast : visibleToasts())
            shown << toast->text();
        return shown;
    };
    // Uses the toast's own size, because texts of different length are centred at different x
    // positions.
    const auto alonePlace = [&window](MsgTipToast* toast) {
        return window.pos() + QPoint((360 - toast->width()) / 2, (300 - toast->height()) / 2);
    };
    MsgTipToast::showMisTips(QStringLiteral("Snapshot 1 saved"), &window);
    MsgTipToast::showMisTips(QStringLiteral("Snapshot 2 saved"), &window);
    QCOMPARE(texts(), (QStringList {"Snapshot 2 saved", "Snapshot 1 saved"}));
    MsgTipToast::showMisTips(QStringLiteral("Failed to take a snapshot"), &window);
    QCOMPARE(texts(), (QStringList {"Failed to take a snapshot", "Snapshot 2 saved", "Snapshot 1 saved"}));
    QCOMPARE(visibleToasts().constFirst()->pos(), alonePlace(visibleToasts().constFirst()));

    // The one where a toast alone stands goes first, as when it fades.
    delete visibleToasts().constFirst();
    MsgTipToast::showMisTips(QStringLiteral("Snapshot 3 saved"), &window);
    QCOMPARE(texts(), (QStringList {"Snapshot 3 saved", "Snapshot 2 saved", "Snapshot 1 saved"}));
    const QList<MsgTipToast*> up = visibleToasts();
    QCOMPARE(up.constFirst()->pos(), alonePlace(up.constFirst()));
    for (int i = 1; i < up.size(); ++i) {
        QCOMPARE(up.at(i)->x(), alonePlace(up.at(i)).x());
        // QRect::bottom is the last row inside the rectangle, so the next toast's top must be
        // greater and not equal.
        QVERIFY(up.at(i)->geometry().top() > up.at(i - 1)->geometry().bottom());
    }
    // The screen must be empty before the next part, as visibleToasts does not tell toasts of a
    // window from those above a point.
    qDeleteAll(up);

    // Above a point at the screen's foot there is no room below: the column
    // grows upwards from the newest.
    const QPoint foot = QGuiApplication::primaryScreen()->availableGeometry().bottomLeft() + QPoint(200, 0);
    for (const QString& text : {"Talk started", "Talk ended", "Talk failed"})
        MsgTipToast::showMisTips(text, foot, true);
    QCOMPARE(texts(), (QStringList {"Talk started", "Talk ended", "Talk failed"}));
    // The newest keeps the place it would have alone, half its height above the point. For a point
    // at y = 799 and a height of 31 its last row is 799 - 15 - 1 = 783, and the older two stand
    // above it.
    QCOMPARE(visibleToasts().constLast()->geometry().bottom(),
             foot.y() - visibleToasts().constLast()->height() / 2 - 1);
}

void TestMsgTipToast::aRepeatRenewsTheToastOnScreen()
{
    QWidget window;
    window.setGeometry(100, 80, 360, 240);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MsgTipToast::showMisTips(QStringLiteral("Saved"), &window);
    QCOMPARE(toasts().size(), 1);
    QPointer<MsgTipToast> toast = toasts().constFirst();
    // Five of the ten steps bring the toast halfway through its fade, so a renewal has something
    // to restore.
    for (int i = 0; i < 5; ++i)
        toast->onTimeout();
    QVERIFY(toast->windowOpacity() < 0.6);
    MsgTipToast::showMisTips(QStringLiteral("Saved"), &window);
    // The same object must still be the only toast: a repeat makes no second one and does not
    // replace the first.
    QCOMPARE(toasts(), QList<MsgTipToast*> {toast});
    QCOMPARE(toast->windowOpacity(), 1.0);
    // It stays, then fades and goes as a toast shown afresh.
    QTest::qWait(300);
    QCOMPARE(toast->windowOpacity(), 1.0);
    QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), 5000);
}

WARDEYE_KIT_TEST_MAIN(TestMsgTipToast)
#include "tst_msgtiptoast.moc"
