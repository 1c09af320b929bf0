/*
 * Checks a round pad of ten touch cells: nine in a 3 x 3 grid, numbered row by row from 0, and
 * number 9 in the centre on top of cell 4. The tests send pointer events to a 100 x 100 pad and
 * compare the hovered and pressed ids, the signals and the painted colours. Hover and press are
 * separate states, with -1 for none, and a press outlives the hover that led to it.
 */
#include "KitTest.h"
#include "PTZButton.h"

#include <QSignalSpy>

namespace {

// Sends the move straight to the widget with no button held. The event is handled before the call
// returns, so hoverId() can be read at once, and the real cursor stays where it is.
void moveTo(QWidget* widget, QPoint pos)
{
    QMouseEvent event(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class TestPTZButton : public QObject
{
    Q_OBJECT

private slots:
    void cellsOfAHundredPixelPad();
    void hoverFollowsThePointerInsideTheCircle_data();
    void hoverFollowsThePointerInsideTheCircle();
    void pressAndReleaseReportTheCell();
    void leavingClearsHoverButKeepsThePress();
    void hoveredAndPressedCellsAreLit();
};

void TestPTZButton::cellsOfAHundredPixelPad()
{
    PTZButton pad;
    QVERIFY(pad.buttonRects().isEmpty());
    pad.resize(100, 100);
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    const auto cells = pad.buttonRects();
    QCOMPARE(cells.size(), 10);
    for (int id = 0; id < 10; ++id)
        QCOMPARE(cells.at(id).id, id);
    // The grid leaves 2 px at each edge: 2 + 3 * 32 + 2 = 100. Cell 4 therefore starts at 2 + 32 =
    // 34 and cell 8 at 2 + 64 = 66.
    QCOMPARE(cells.at(0).rect, QRect(2, 2, 32, 32));
    QCOMPARE(cells.at(4).rect, QRect(34, 34, 32, 32));
    QCOMPARE(cells.at(8).rect, QRect(66, 66, 32, 32));
    QCOMPARE(cells.at(9).rect, QRect(27, 27, 45, 45));
    pad.resize(130, 130);
    // A resize lays the cells out anew: (130 - 4) / 3 = 42 px each, so cell 4 starts at 2 + 42 =
    // 44.
    QCOMPARE(pad.buttonRects().at(4).rect, QRect(44, 44, 42, 42));
}

void TestPTZButton::hoverFollowsThePointerInsideTheCircle_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("hover");
    QTest::newRow("up") << QPoint(50, 18) << 1;
    QTest::newRow("left") << QPoint(18, 50) << 3;
    QTest::newRow("right") << QPoint(82, 50) << 5;
    QTest::newRow("down") << QPoint(50, 82) << 7;
    QTest::newRow("centre wins over cell 4") << QPoint(50, 50) << 9;
    // This point is inside the square of cell 9, which spans 27 to 71, and still belongs to cell
    // 4: the centre is hit as a circle, not by its rectangle.
    QTest::newRow("cell 4 outside the centre circle") << QPoint(34, 34) << 4;
    QTest::newRow("upper left inside the circle") << QPoint(28, 26) << 0;
    // The point is inside the rectangle of cell 0, but about 64 px from the middle of a pad with a
    // radius of 50, so the outer circle rules it out.
    QTest::newRow("corner outside the circle") << QPoint(5, 5) << -1;
}

void TestPTZButton::hoverFollowsThePointerInsideTheCircle()
{
    QFETCH(QPoint, pos);
    QFETCH(int, hover);
    PTZButton pad;
    pad.resize(100, 100);
    pad.show();
    moveTo(&pad, pos);
    QCOMPARE(pad.hoverId(), hover);
}

void TestPTZButton::pressAndReleaseReportTheCell()
{
    PTZButton pad;
    pad.resize(100, 100);
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    QSignalSpy pressed(&pad, &PTZButton::sendPressed);
    QSignalSpy released(&pad, &PTZButton::sendReleased);

    moveTo(&pad, QPoint(50, 18));
    QTest::mousePress(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(50, 18));
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.last().at(0).toInt(), 1);
    QCOMPARE(pad.pressedId(), 1);
    QTest::mouseRelease(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(50, 18));
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.last().at(0).toInt(), 1);
    QCOMPARE(pad.pressedId(), -1);

    // In a corner outside the circle: nothing pressed, the release says -1.
    moveTo(&pad, QPoint(3, 3));
    QTest::mousePress(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(pressed.count(), 1);
    QTest::mouseRelease(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(released.count(), 2);
    QCOMPARE(released.last().at(0).toInt(), -1);
}

void TestPTZButton::leavingClearsHoverButKeepsThePress()
{
    PTZButton pad;
    pad.resize(100, 100);
    pad.show();
    QSignalSpy released(&pad, &PTZButton::sendReleased);
    moveTo(&pad, QPoint(82, 50));
    QTest::mousePress(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(82, 50));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&pad, &leave);
    QCOMPARE(pad.hoverId(), -1);
    QCOMPARE(pad.pressedId(), 5);
    // The release lands at x = 150, outside the pad, and must still name cell 5, so that whoever
    // acted on the press gets the end of that same press.
    QTest::mouseRelease(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(150, 50));
    QCOMPARE(released.last().at(0).toInt(), 5);
}

void TestPTZButton::hoveredAndPressedCellsAreLit()
{
    PTZButton pad;
    pad.resize(100, 100);
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    // Sample points inside cells, away from the marks and the centre.
    const QPoint inUp(36, 10), inLeft(27, 36), inRight(70, 64);
    // Both side samples lie just outside the centre circle, and inLeft serves as the unlit cell to
    // compare with. Each image is a snapshot, so it has to be grabbed again after every input.
    moveTo(&pad, QPoint(50, 18));
    QImage image = grabImage(&pad);
    QVERIFY(nearColor(image.pixelColor(inUp), QColor("#38445D")));
    QVERIFY(nearColor(image.pixelColor(inLeft), QColor("#505C75")));
    QTest::mousePress(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(50, 18));
    image = grabImage(&pad);
    QVERIFY(nearColor(image.pixelColor(inUp), QColor("#28344D")));
    QTest::mouseRelease(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(50, 18));
    image = grabImage(&pad);
    // The pointer has not moved, so the cell falls back to its hover colour and not to the unlit
    // one.
    QVERIFY(nearColor(image.pixelColor(inUp), QColor("#38445D")));
    QVERIFY(nearColor(image.pixelColor(inRight), QColor("#505C75")));
    QVERIFY(nearColor(image.pixelColor(1, 1), QColor("#333333")));
}

WARDEYE_KIT_TEST_MAIN(TestPTZButton)
#include "tst_ptzbutton.moc"
