/*
 * Drives a small frameless window with synthetic mouse events and checks what moves, what resizes
 * and what stays put. A probe subclass opens up the base window's inner widgets and its border and
 * resize methods, and a helper sends each event straight to a chosen widget, from where Qt passes
 * ignored events up to the window. A hover or a direct border query leaves an area number in the
 * window, and later presses and resizes act on it, so the order of calls matters. A fresh window
 * of known geometry is built for each data row, because the coordinates in the tables are worked
 * out from it.
 */
#include "AppLook.h"
#include "BaseWindow.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// The accessors and using-declarations widen access for the tests and add no behaviour, so what is
// measured is the base class itself.
class ProbeWindow : public BaseWindow
{
public:
    ProbeWindow()
    {
        // The resize rows count on this minimum: a width under 200 or a height under 150 has to be
        // refused.
        setMinimumSize(200, 150);
        // A page button, a gap and the user button, as the main window's.
        auto* buttons = new QHBoxLayout();
        // Without margins the buttons fill their layout, so offsets taken from a button's geometry
        // land where the drag rows expect.
        buttons->setContentsMargins(0, 0, 0, 0);
        m_pageButton = new QPushButton(QStringLiteral("pages"));
        m_pageButton->setFixedSize(100, 40);
        buttons->addWidget(m_pageButton);
        // Wide enough that a point 30 px right of the page button still falls between the two
        // buttons.
        buttons->addSpacing(60);
        auto* user = new QPushButton(QStringLiteral("user"));
        user->setFixedSize(60, 40);
        buttons->addWidget(user);
        setCentralBtnLayout(buttons);
        // A page as the program's are: no mouse tracking, presses ignored.
        m_page = new QWidget();
        setCentralWidget(m_page);
    }
    using BaseWindow::calculateBorder;
    using BaseWindow::resizeWindow;

    QWidget* titleWidget() const { return m_titleWidget; }
    QWidget* titleLabel() const { return m_titleLabel; }
    QWidget* buttonArea() const { return m_btnArea; }
    QWidget* overlay() const { return m_overlay; }
    // Reads the left margin alone; the border tests take it as the width of the border.
    int margin() const { return m_backgroundWidget->layout()->contentsMargins().left(); }

    QPushButton* m_pageButton = nullptr;
    QWidget* m_page = nullptr;
};

// Takes a point in the target's own coordinates and works out the window and screen positions from
// where the window stands at that moment. The target is addressed directly, with no hit test, so
// callers check with childAt() that the point really belongs to it.
void sendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button = Qt::NoButton)
{
    // Qt reports the buttons still down after the event, so a release carries none. A move with
    // LeftButton has button() NoButton and buttons() LeftButton, which is a drag; a move with the
    // default argument holds nothing and is a hover.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, target->mapTo(target->window(), local), target->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    // Delivery is synchronous, so the geometry can be compared on the next line. Qt drops a
    // buttonless move for a widget without mouse tracking, and hands an ignored press or drag on
    // to the parent.
    QApplication::sendEvent(target, &event);
}

} // namespace

// The frameless window base: what the pointer drags where, the border in
// each window state, and the dimming under a modal window.
class tst_BaseWindow : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this pair around each data row, so a window moved or resized by one row never
    // reaches the next.
    void init();
    void cleanup() { m_window.reset(); }

    void borderAreas_data();
    void borderAreas();
    void dragMovesOnlyFromTheTitle_data();
    void dragMovesOnlyFromTheTitle();
    void aDragFromAPageMovesNothing_data();
    void aDragFromAPageMovesNothing();
    void edgeStopsAtMinimumSize_data();
    void edgeStopsAtMinimumSize();
    void maximisedHasNoBorder();
    void titleDoubleClickToggles();
    void modalWindowDims();

private:
    std::unique_ptr<ProbeWindow> m_window;
};

void tst_BaseWindow::init()
{
    m_window = std::make_unique<ProbeWindow>();
    // The tables are computed from this rectangle: the right edge is at screen x 700 and the
    // bottom edge at y 400. Changing it means reworking the rows.
    m_window->setGeometry(100, 100, 600, 300);
    m_window->show();
    // Layouts have been applied once the window is exposed; before that, childAt() and the button
    // positions would not be dependable.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_BaseWindow::borderAreas_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("cursor");
    // 600 x 300, border 4: corners are 6 px squares, edges 4 px strips;
    // the title bar, inside the border, wins over a corner square.
    QTest::newRow("top-left corner") << QPoint(5, 3) << 1 << int(Qt::SizeFDiagCursor);
    // x 6 is the first column past the corner square (0 to 5), and y 3 is the last row of the 4 px
    // strip.
    QTest::newRow("top edge") << QPoint(6, 3) << 2 << int(Qt::SizeVerCursor);
    // The right-hand square begins at 600 - 6 = 594.
    QTest::newRow("top-right corner") << QPoint(594, 0) << 3 << int(Qt::SizeBDiagCursor);
    // The right strip begins at 600 - 4 = 596, which makes 595 in the last row a point of the
    // body.
    QTest::newRow("right edge") << QPoint(596, 150) << 4 << int(Qt::SizeHorCursor);
    QTest::newRow("bottom-right corner") << QPoint(599, 299) << 5 << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom edge") << QPoint(300, 296) << 6 << int(Qt::SizeVerCursor);
    // The lower square begins at 300 - 6 = 294.
    QTest::newRow("bottom-left corner") << QPoint(0, 294) << 7 << int(Qt::SizeBDiagCursor);
    QTest::newRow("left edge") << QPoint(3, 150) << 8 << int(Qt::SizeHorCursor);
    // Lies within the 6 px square but past the 4 px border, so the title bar claims it and the
    // area is 9, the one that moves the window.
    QTest::newRow("corner square over the title") << QPoint(5, 5) << 9 << int(Qt::SizeAllCursor);
    QTest::newRow("inside the body") << QPoint(300, 200) << 0 << int(Qt::ArrowCursor);
    QTest::newRow("just inside the right edge") << QPoint(595, 150) << 0 << int(Qt::ArrowCursor);
}

void tst_BaseWindow::borderAreas()
{
    QFETCH(QPoint, point);
    // The query also sets the window's cursor, which is why the shape is read after it and not
    // before.
    QTEST(m_window->calculateBorder(point), "area");
    QTEST(int(m_window->cursor().shape()), "cursor");
}

void tst_BaseWindow::dragMovesOnlyFromTheTitle_data()
{
    // Data functions run before init(), when no window exists yet, so a row holds a number and the
    // test body turns it into a widget and a point.
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("moves");
    QTest::newRow("empty title bar") << 0 << true;
    QTest::newRow("title label") << 1 << true;
    QTest::newRow("page button") << 2 << false;
    QTest::newRow("gap before the user button") << 3 << true;
}

void tst_BaseWindow::dragMovesOnlyFromTheTitle()
{
    QFETCH(int, start);
    QFETCH(bool, moves);
    m_window->setTitle(QStringLiteral("Title"));
    QWidget* target = nullptr;
    QPoint local;
    switch (start) {
    case 0:
        target = m_window->titleWidget();
        // 20 px left of the button area, where nothing but the title bar lies.
        local = QPoint(m_window->buttonArea()->x() - 20, 40);
        break;
    case 1:
        target = m_window->titleLabel();
        local = QPoint(5, target->height() / 2);
        break;
    case 2:
        target = m_window->m_pageButton;
        local = QPoint(50, 20);
        break;
    default:
        target = m_window->buttonArea();
        // Measured from the button's right edge, so the point is about in the middle of the 60 px
        // gap whatever the button's position.
        local = QPoint(m_window->m_pageButton->geometry().right() + 30, 20);
        break;
    }
    // Guards the row itself: if another widget covered the point, the events sent below would
    // describe a click no pointer could make.
    QCOMPARE(m_window->childAt(target->mapTo(m_window.get(), local)), target);
    const QRect before = m_window->geometry();
    // A real pointer hovers before it presses, and the hover gives the window its chance to note
    // the area under it.
    sendMouse(target, QEvent::MouseMove, local);
    sendMouse(target, QEvent::MouseButtonPress, local, Qt::LeftButton);
    sendMouse(target, QEvent::MouseMove, local + QPoint(30, 20), Qt::LeftButton);
    // By now a dragged window has moved, so the same local point maps to a screen position another
    // (30, 20) further on. The expected shift of just (30, 20) therefore also shows that a release
    // does not move the window.
    sendMouse(target, QEvent::MouseButtonRelease, local + QPoint(30, 20), Qt::LeftButton);
    QCOMPARE(m_window->geometry(), moves ? before.translated(30, 20) : before);
    // The release clears the area, so that a later press does not start from an old one.
    QCOMPARE(m_window->borderArea(), 0);
}

void tst_BaseWindow::aDragFromAPageMovesNothing_data()
{
    QTest::addColumn<QPoint>("hover");
    QTest::addColumn<int>("area");
    // Window coordinates of the last hover that reached the window before
    // the pointer went over the page.
    QTest::newRow("after the title bar") << QPoint(200, 40) << 9;
    QTest::newRow("after the bottom border") << QPoint(300, 297) << 6;
    QTest::newRow("after the bottom-right corner") << QPoint(599, 299) << 5;
    QTest::newRow("after the left border") << QPoint(1, 150) << 8;
}

// An area left over from the last hover must not turn a drag that begins on the page into a move
// or a resize.
void tst_BaseWindow::aDragFromAPageMovesNothing()
{
    QFETCH(QPoint, hover);
    QFETCH(int, area);
    ProbeWindow& window = *m_window;
    const QRect before = window.geometry();
    sendMouse(&window, QEvent::MouseMove, hover);
    // Without this check the test could pass for the wrong reason, with no leftover area to be
    // misused.
    QCOMPARE(window.borderArea(), area);
    // Moves over the page never reach the window (no mouse tracking there);
    // the press and the drag do, as the page ignores them.
    QWidget* page = window.m_page;
    const QPoint inside(page->width() / 2, page->height() / 2);
    QCOMPARE(window.childAt(page->mapTo(&window, inside)), page);
    sendMouse(page, QEvent::MouseButtonPress, inside, Qt::LeftButton);
    // Several steps in different directions, so that a drag acting only after some distance, or
    // only one way, would show as well.
    for (const QPoint step : {QPoint(15, 10), QPoint(40, 30), QPoint(-60, 70)})
        sendMouse(page, QEvent::MouseMove, inside + step, Qt::LeftButton);
    sendMouse(page, QEvent::MouseButtonRelease, inside + QPoint(-60, 70), Qt::LeftButton);
    QCOMPARE(window.geometry(), before);
}

void tst_BaseWindow::edgeStopsAtMinimumSize_data()
{
    // The grip is in window coordinates and picks the edge; the target is the pointer's position
    // on the screen.
    QTest::addColumn<QPoint>("grip");
    QTest::addColumn<QPoint>("target");
    QTest::addColumn<QRect>("geometry");
    // The window is at (100, 100), 600 x 300, at least 200 x 150.
    QTest::newRow("left edge out") << QPoint(2, 150) << QPoint(50, 250) << QRect(50, 100, 650, 300);
    // The width would be 700 - 650 = 50, under 200. The move is refused as a whole: the edge stays
    // at 100 and is not pushed on to 500, where the width would be exactly 200.
    QTest::newRow("left edge past the minimum") << QPoint(2, 150) << QPoint(650, 250) << QRect(100, 100, 600, 300);
    // The bottom stays at 400, so a top at 200 leaves a height of 200, still above 150. The
    // target's x does not count for this edge.
    QTest::newRow("top edge in") << QPoint(300, 1) << QPoint(400, 200) << QRect(100, 200, 600, 200);
    // The height would be 400 - 330 = 70, under 150.
    QTest::newRow("top edge past the minimum") << QPoint(300, 1) << QPoint(400, 330) << QRect(100, 100, 600, 300);
    QTest::newRow("top-left past both") << QPoint(1, 1) << QPoint(650, 330) << QRect(100, 100, 600, 300);
    // The top-left corner stays, so the size becomes 800 - 100 = 700 by 500 - 100 = 400.
    QTest::newRow("bottom-right out") << QPoint(599, 299) << QPoint(800, 500) << QRect(100, 100, 700, 400);
}

void tst_BaseWindow::edgeStopsAtMinimumSize()
{
    QFETCH(QPoint, grip);
    QFETCH(QPoint, target);
    // This call chooses the edge that resizeWindow() then moves, so it has to come first; 0 would
    // mean that the grip missed the border.
    QVERIFY(m_window->calculateBorder(grip) != 0);
    m_window->resizeWindow(target);
    QTEST(m_window->geometry(), "geometry");
}

void tst_BaseWindow::maximisedHasNoBorder()
{
    QCOMPARE(m_window->margin(), 4);
    m_window->showMaximized();
    // The window system may answer a state change later, hence the retrying check before the
    // margin is read.
    QTRY_VERIFY(m_window->isMaximized());
    QCOMPARE(m_window->margin(), 0);
    // No move or resize while maximised.
    const QRect maximised = m_window->geometry();
    // The same kind of title bar drag that moves a normal window.
    sendMouse(m_window->titleWidget(), QEvent::MouseButtonPress, QPoint(300, 40), Qt::LeftButton);
    sendMouse(m_window->titleWidget(), QEvent::MouseMove, QPoint(340, 60), Qt::LeftButton);
    sendMouse(m_window->titleWidget(), QEvent::MouseButtonRelease, QPoint(340, 60), Qt::LeftButton);
    QCOMPARE(m_window->geometry(), maximised);
    m_window->showNormal();
    QTRY_VERIFY(!m_window->isMaximized());
    // The border has to return with the normal state, or the window could no longer be resized by
    // its edges.
    QCOMPARE(m_window->margin(), 4);
}

void tst_BaseWindow::titleDoubleClickToggles()
{
    sendMouse(m_window->titleWidget(), QEvent::MouseButtonDblClick, QPoint(300, 40), Qt::LeftButton);
    QTRY_VERIFY(m_window->isMaximized());
    // Sent only after the first change is confirmed, as the second double click has to find the
    // window maximised to undo it.
    sendMouse(m_window->titleWidget(), QEvent::MouseButtonDblClick, QPoint(300, 40), Qt::LeftButton);
    QTRY_VERIFY(!m_window->isMaximized());
}

void tst_BaseWindow::modalWindowDims()
{
    QVERIFY(!m_window->overlay()->isVisible());
    QDialog dialog;
    // Set before show(), because Qt applies a new modality only when the window is next shown.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QTRY_VERIFY(m_window->overlay()->isVisible());
    // The overlay covers its parent less the 4 px border on each side, so the border itself is not
    // dimmed.
    QCOMPARE(m_window->overlay()->geometry(), m_window->overlay()->parentWidget()->rect().adjusted(4, 4, -4, -4));
    dialog.hide();
    QTRY_VERIFY(!m_window->overlay()->isVisible());
}

WARDEYE_QTEST_ENTRY(tst_BaseWindow)(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Style and style sheet need the application object and are in place before init() builds the
    // first window, so sizes and margins are those of the styled widgets.
    AppLook::installStyle();
    AppLook::initStyleSheet();
    tst_BaseWindow tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_basewindow.moc"
