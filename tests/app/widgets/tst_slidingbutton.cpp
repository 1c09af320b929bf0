/*
 * Checks a SlidingButton by its painted pixels, by knobX() and by its toggled signal. The state
 * changes in two ways: setToggled() moves the knob without emitting, while click() and a left
 * mouse click also emit the new state.
 */
#include "KitTest.h"
#include "SlidingButton.h"

#include <QSignalSpy>

class TestSlidingButton : public QObject
{
    Q_OBJECT

private slots:
    void knobEndsAfterAnimation();
    void setToggledSameStateDoesNothing();
    void clicksAndMouse();
};

void TestSlidingButton::knobEndsAfterAnimation()
{
    SlidingButton button;
    button.resize(50, 24);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QCOMPARE(button.knobX(), 0);
    QImage img = grabImage(&button);
    // Read at half the 24 px height, with no colour tolerance: white inside the knob, the track's
    // colour beside it.
    QVERIFY(nearColor(img.pixel(12, 12), Qt::white, 0));
    QVERIFY(nearColor(img.pixel(40, 12), QColor("#999999"), 0));

    button.setToggled(true);
    QVERIFY(button.isAnimating());
    QTRY_VERIFY(!button.isAnimating());
    QCOMPARE(button.knobX(), 26);
    img = grabImage(&button);
    // 38 is 12 px in from the knob's left edge at 26, the same spot of the knob as x = 12 was at
    // the start.
    QVERIFY(nearColor(img.pixel(38, 12), Qt::white, 0));
    QVERIFY(nearColor(img.pixel(10, 12), QColor("#2F65F4"), 0));

    // Switched back half-way, the knob starts again from the far end.
    button.setToggled(false);
    // Waits only until the knob has left 26, so that the next call lands in mid-animation.
    QTRY_VERIFY(button.knobX() < 26);
    button.setToggled(true);
    QCOMPARE(button.knobX(), 0);
    button.setToggled(false);
    QCOMPARE(button.knobX(), 26);
    QTRY_VERIFY(!button.isAnimating());
    QCOMPARE(button.knobX(), 0);
}

void TestSlidingButton::setToggledSameStateDoesNothing()
{
    SlidingButton button;
    QSignalSpy spy(&button, &SlidingButton::toggled);
    button.setToggled(false);
    QVERIFY(!button.isAnimating());
    button.setToggled(true);
    QVERIFY(button.isToggled());
    // Covers both calls: neither the repeated state nor the real change may emit.
    QCOMPARE(spy.count(), 0);
}

void TestSlidingButton::clicksAndMouse()
{
    SlidingButton button;
    button.resize(50, 24);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy spy(&button, &SlidingButton::toggled);

    button.click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);

    QTest::mouseClick(&button, Qt::RightButton);
    QCOMPARE(spy.count(), 1);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
    QVERIFY(!button.isToggled());

    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
}

WARDEYE_KIT_TEST_MAIN(TestSlidingButton)
#include "tst_slidingbutton.moc"
