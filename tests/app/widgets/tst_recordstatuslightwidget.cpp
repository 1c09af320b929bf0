/*
 * Checks a small light that blinks between full and zero opacity, with a timer that runs only
 * while it is visible. Tests call the timer's slot directly to turn it dark at once, then poll for
 * the timer to light it again.
 */
#include "KitTest.h"
#include "RecordStatusLightWidget.h"

class TestRecordStatusLightWidget : public QObject
{
    Q_OBJECT

private slots:
    void blinksWhileShown();
    void hiddenWhileDarkComesBackDark();
};

void TestRecordStatusLightWidget::blinksWhileShown()
{
    QWidget back;
    back.setStyleSheet(QStringLiteral("background:#000000"));
    back.resize(40, 40);
    auto* light = new RecordStatusLightWidget(&back);
    light->setGeometry(10, 10, 20, 20);
    QVERIFY(!light->isBlinking());
    back.show();
    QVERIFY(QTest::qWaitForWindowExposed(&back));
    QVERIFY(light->isBlinking());
    // The light covers 10 to 29 both ways, so (20, 20) is in its middle; when dark, the black
    // parent shows through there.
    QVERIFY(nearColor(grabImage(&back).pixelColor(20, 20), QColor("#00FF29")));

    light->onTimeout();
    QCOMPARE(light->alpha(), 0.0);
    QVERIFY(nearColor(grabImage(&back).pixelColor(20, 20), QColor("#000000")));
    // The timer turns it on again within a bounded wait.
    QTRY_COMPARE_WITH_TIMEOUT(light->alpha(), 1.0, 2000);
    QVERIFY(nearColor(grabImage(&back).pixelColor(20, 20), QColor("#00FF29")));
}

void TestRecordStatusLightWidget::hiddenWhileDarkComesBackDark()
{
    RecordStatusLightWidget light;
    light.resize(12, 12);
    light.show();
    light.onTimeout();
    light.hide();
    QVERIFY(!light.isBlinking());
    // Deliberately a fixed time, longer than a blink: a hidden light stays
    // dark.
    QTest::qWait(600);
    QCOMPARE(light.alpha(), 0.0);
    light.show();
    // Showing restarts the timer but leaves the opacity alone, so the light returns with the next
    // blink.
    QCOMPARE(light.alpha(), 0.0);
    QVERIFY(light.isBlinking());
    QTRY_COMPARE_WITH_TIMEOUT(light.alpha(), 1.0, 2000);
}

WARDEYE_KIT_TEST_MAIN(TestRecordStatusLightWidget)
#include "tst_recordstatuslightwidget.moc"
