/*
 * Checks a bar of exclusive text tabs, each known by an id, and the one-pixel separator line used
 * beside it. Adding the first tab chooses it and emits its id; after that a click changes the
 * choice. Widths, gaps and underlines are compared on shown bars, with polling where the layout
 * follows a change later.
 */
#include "KitTest.h"
#include "LineFrame.h"
#include "PushTabBar.h"

#include <QPushButton>
#include <QSignalSpy>

class TestPushTabBar : public QObject
{
    Q_OBJECT

private slots:
    void firstTabChosenAtOnce();
    void clicksReportIds();
    void tabWidths();
    void gaps();
    void lineFrame();
};

void TestPushTabBar::firstTabChosenAtOnce()
{
    PushTabBar bar;
    // The spy has to exist before the first addTab(), since the signal is emitted inside that
    // call.
    QSignalSpy spy(&bar, &PushTabBar::sendTabClicked);
    QCOMPARE(bar.getCheckedPos(), -1);
    // An id of -1 asks the bar to number the tab itself, giving 0, 1 and 2 here; other ids are
    // kept as given.
    bar.addTab(QStringLiteral("By code"), -1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    bar.addTab(QStringLiteral("LAN search"), -1);
    bar.addTab(QStringLiteral("Scan"), -1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(bar.getCheckedPos(), 0);
    for (int id = 0; id < 3; ++id)
        QVERIFY(bar.tabButton(id));
    QCOMPARE(bar.tabButton(2)->text(), QStringLiteral("Scan"));

    PushTabBar numbered;
    QSignalSpy numberedSpy(&numbered, &PushTabBar::sendTabClicked);
    numbered.addTab(QStringLiteral("Seven"), 7);
    QCOMPARE(numberedSpy.value(0).value(0).toInt(), 7);
    QCOMPARE(numbered.getCheckedPos(), 7);
}

void TestPushTabBar::clicksReportIds()
{
    PushTabBar bar;
    bar.addTab(QStringLiteral("One"), 10);
    bar.addTab(QStringLiteral("Two"), 20);
    bar.resize(400, 50);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Created after the tabs, so the signal for the first tab's automatic choice is not counted.
    QSignalSpy spy(&bar, &PushTabBar::sendTabClicked);
    QTest::mouseClick(bar.tabButton(20), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 20);
    QCOMPARE(bar.getCheckedPos(), 20);
    QVERIFY(!bar.tabButton(10)->isChecked());
}

// Tabs are as wide as the widest label, never wider than an equal share of
// the bar: three labels of 60, 80 and 100 px get 80 px each on a 240 px bar
// and 100 px each on a 600 px bar. The widths here come from the font.
void TestPushTabBar::tabWidths()
{
    // A child bar, so that its size is the one given, not its layout's
    // minimum.
    QWidget host;
    host.resize(1200, 60);
    PushTabBar bar(&host);
    const QStringList texts = {"Add", "By device code", "Search the local network"};
    for (const QString& text : texts)
        bar.addTab(text, -1);
    bar.resize(900, 50);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    const QFontMetrics fm(bar.tabButton(0)->font());
    QCOMPARE(bar.tabButton(0)->font().pixelSize(), 18);
    const int middle = AppLook::textWidth(fm, texts[1]);
    const int widest = AppLook::textWidth(fm, texts[2]);
    // If both labels were equally wide, the narrow and the wide bar below would expect the same
    // width and prove nothing.
    QVERIFY(middle < widest);

    // The share is a whole number and the gaps are not taken off it: with a middle label of 120 px
    // the bar is 362 px wide, and 362 / 3 gives 120. The widest label has to give way.
    bar.resize(3 * middle + 2, 50);
    QTRY_COMPARE(bar.width(), 3 * middle + 2);
    for (int id = 0; id < 3; ++id)
        QCOMPARE(bar.tabButton(id)->width(), middle);

    // Each share is now 66 px more than the widest label needs, and the tabs must not grow into
    // it.
    bar.resize(3 * widest + 200, 50);
    QTRY_COMPARE(bar.width(), 3 * widest + 200);
    for (int id = 0; id < 3; ++id)
        QCOMPARE(bar.tabButton(id)->width(), widest);
}

void TestPushTabBar::gaps()
{
    PushTabBar bar;
    bar.addTab(QStringLiteral("One"), -1);
    bar.addTab(QStringLiteral("Two"), -1);
    bar.resize(600, 50);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QPushButton* one = bar.tabButton(0);
    const QPushButton* two = bar.tabButton(1);
    QCOMPARE(one->x(), 0);
    // right() is the last pixel inside the button, hence the extra 1: a tab at 0 that is 50 px
    // wide has right() 49, and with the next at 90 the gap is 90 - 49 - 1 = 40.
    QCOMPARE(two->x() - one->geometry().right() - 1, 40);

    // A thin underline along the whole bar, a thick one under the chosen tab.
    const QImage img = grabImage(&bar);
    const int bottom = img.height() - 1;
    // Two rows above the bottom only the thick line can be hit, which shows that it is at least 3
    // px high.
    QVERIFY(nearColor(img.pixel(one->geometry().center().x(), bottom - 2), QColor("#2F65F4"), 0));
    for (int x : {two->geometry().center().x(), two->geometry().right() + 20, 590})
        QVERIFY2(nearColor(img.pixel(x, bottom), QColor("#BBBBBB"), 0), qPrintable(QString::number(x)));

    bar.setHeadSpacing(20);
    bar.setSpacing(12);
    QTRY_COMPARE(one->x(), 20);
    QTRY_COMPARE(two->x() - one->geometry().right() - 1, 12);
    bar.setHeadSpacing(0);
    QTRY_COMPARE(one->x(), 0);
}

void TestPushTabBar::lineFrame()
{
    LineFrame horizontal(Qt::Horizontal);
    horizontal.resize(200, 30);
    // The line keeps its thickness of 1 against the 30 asked for, even before it is shown.
    QCOMPARE(horizontal.height(), 1);
    LineFrame vertical(Qt::Vertical);
    vertical.resize(30, 200);
    QCOMPARE(vertical.width(), 1);
    horizontal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&horizontal));
    QVERIFY(nearColor(grabImage(&horizontal).pixel(100, 0), QColor("#BBBBBB"), 0));
}

WARDEYE_KIT_TEST_MAIN(TestPushTabBar)
#include "tst_pushtabbar.moc"
