/*
 * Checks a list whose rows are widgets found by a QVariant key: insertion order, removal, missing
 * keys and the style presets. row() makes a label to put in a row and rowName() reads it back, so
 * a test can tell which widget a key led to. The presets are run from a table of member function
 * pointers, each on a fresh list. CountingRow counts the calls that BaseListViewItemWidget makes
 * to its hooks on hover and double click.
 */
#include "BaseListViewItemWidget.h"
#include "BaseListWidget.h"
#include "KitTest.h"

#include <QLabel>

namespace {

// Lets a table row name the preset to apply.
typedef void (BaseListWidget::*Preset)();

class CountingRow : public BaseListViewItemWidget
{
public:
    int doubleClicks = 0;
    // Goes up when the pointer enters and again when it leaves.
    int styleUpdates = 0;

protected:
    void onDoubleClicked() override { ++doubleClicks; }
    void updateStyle() override { ++styleUpdates; }
};

// The label has no parent; the list takes it over in addWidget and deletes it with its row, as
// removal() checks.
QLabel *row(const QString &name)
{
    return new QLabel(name);
}

// Gives an empty string for null and for a widget that is not a label, so a failed lookup shows as
// a plain mismatch.
QString rowName(QWidget *w)
{
    auto *label = qobject_cast<QLabel *>(w);
    return label ? label->text() : QString();
}

} // namespace

// Needed before Preset can be a test column. It has to stand outside the unnamed namespace,
// because it specialises a Qt template.
Q_DECLARE_METATYPE(Preset)

class TestBaseListWidget : public QObject
{
    Q_OBJECT

private slots:
    void keysInRowOrder();
    void removal();
    void lookupsOnEmptyList();
    void presets_data();
    void presets();
    void rowWidgetHoverAndDoubleClick();
};

void TestBaseListWidget::keysInRowOrder()
{
    BaseListWidget list;
    // Position -1 appends; zero or more is the row to insert before.
    list.addWidget(row("b"), "b", -1);
    QCOMPARE(list.getAllData(), QList<QVariant>({"b"}));
    list.addWidget(row("c"), "c", -1);
    list.addWidget(row("a"), "a", 0);
    // The order grows from b to b c, then a b c, then a b 7 c. The label says "m" while the key is
    // 7, so the lookup below must go by key and not by text.
    list.addWidget(row("m"), 7, 2);
    QCOMPARE(list.getAllData(), QList<QVariant>({"a", "b", 7, "c"}));
    QCOMPARE(rowName(list.getItemWidget("a")), QStringLiteral("a"));
    QCOMPARE(rowName(list.getItemWidget(7)), QStringLiteral("m"));
    QCOMPARE(list.row(list.getItem("c")), 3);
    QVERIFY(list.hasItem("b"));
    QVERIFY(!list.hasItem("z"));
    QCOMPARE(list.getItemWidget("z"), nullptr);
}

void TestBaseListWidget::removal()
{
    BaseListWidget list;
    list.addWidget(row("first"), "dup", -1);
    list.addWidget(row("five"), 5, -1);
    list.addWidget(row("second"), "dup", -1);

    // An unknown key removes nothing.
    list.removeWidget("none");
    QCOMPARE(list.count(), 3);

    // Two rows share a key: only the first goes, and the second is found.
    QPointer<QWidget> first = list.getItemWidget("dup");
    list.removeWidget("dup");
    // The row goes at once, but its widget may be deleted later by the event loop, so the check on
    // the pointer below waits.
    QCOMPARE(list.count(), 2);
    QCOMPARE(rowName(list.getItemWidget("dup")), QStringLiteral("second"));
    QTRY_VERIFY(first.isNull());

    // The integer key 5 is found and removed through its text.
    QVERIFY(list.hasItem(QStringLiteral("5")));
    list.removeWidget(QStringLiteral("5"));
    QCOMPARE(list.getAllData(), QList<QVariant>({"dup"}));
}

void TestBaseListWidget::lookupsOnEmptyList()
{
    BaseListWidget list;
    QCOMPARE(list.getItem("x"), nullptr);
    QCOMPARE(list.getItemWidget("x"), nullptr);
    QVERIFY(list.getAllData().isEmpty());
    // Removing from an empty list must do nothing.
    list.removeWidget("x");
    QCOMPARE(list.count(), 0);
    // The plain list styles its own scroll bar; the presets test expects this part to be gone once
    // a preset is set.
    QVERIFY(list.styleSheet().contains("QScrollBar:vertical{background:transparent;width:6px;"));
    QCOMPARE(list.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
}

void TestBaseListWidget::presets_data()
{
    QTest::addColumn<Preset>("preset");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<bool>("selectable");
    QTest::addColumn<QString>("hover");

    const QString none = "QListView::item:hover{background:transparent;}";
    // Qt reads eight digits as alpha first, so 25 is the alpha: 37 of 255, about 15 percent of the
    // blue.
    const QString blue = "QListView::item:hover{background:#255A80E5;}";
    // Each row gives the setter, the row height in pixels, whether a row can be selected and the
    // hover rule, which must appear in the sheet letter for letter.
    QTest::newRow("tour list") << &BaseListWidget::setTourListStyle << 49 << true << none;
    QTest::newRow("account sharing") << &BaseListWidget::setAccountSharingStyle << 62 << true << none;
    QTest::newRow("download details") << &BaseListWidget::setDownloadDetailsStyle << 80 << false << blue;
    QTest::newRow("transcode") << &BaseListWidget::setTranscodeItemStyle << 120 << false << blue;
    QTest::newRow("alarm event") << &BaseListWidget::setAlarmEventItemStyle << 60 << false << blue;
    QTest::newRow("notice event") << &BaseListWidget::setNoticeEventItemStyle << 110 << false << none;
    QTest::newRow("voice call") << &BaseListWidget::setVoiceCallItemStyle << 274 << false << none;
    QTest::newRow("face capture") << &BaseListWidget::setFaceCaptureItemStyle << 86 << false << none;
    QTest::newRow("menu") << &BaseListWidget::setMenuItemStyle << 40 << true
                          << "QListView::item:hover{color:#5A80E5;background:#F4F7FF}";
}

void TestBaseListWidget::presets()
{
    QFETCH(Preset, preset);
    QFETCH(int, rowHeight);
    QFETCH(bool, selectable);
    QFETCH(QString, hover);

    BaseListWidget list;
    (list.*preset)();
    const QString sheet = list.styleSheet();
    QVERIFY(sheet.contains(QStringLiteral("height:%1px").arg(rowHeight)));
    QVERIFY(sheet.contains(hover));
    QVERIFY(sheet.contains("QListView::item:selected:active{background:transparent;}"));
    // A preset replaces the whole sheet, including the list's own scroll bar rules.
    QVERIFY(!sheet.contains("QScrollBar"));
    QCOMPARE(list.selectionMode(),
             selectable ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);

    // The rows take the preset's height.
    list.resize(300, 600);
    // A plain text item with no row widget, so its height can only come from the sheet.
    list.addItem(QStringLiteral("row"));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Measured once the window is exposed, when the rows have been laid out. The 16 px of slack
    // leave room for spacing around the item: the tour list's 49 may come out as 49 to 65.
    const int shown = list.visualItemRect(list.item(0)).height();
    QVERIFY2(shown >= rowHeight, qPrintable(QString::number(shown)));
    QVERIFY2(shown <= rowHeight + 16, qPrintable(QString::number(shown)));
}

void TestBaseListWidget::rowWidgetHoverAndDoubleClick()
{
    CountingRow rowWidget;
    // Sent directly, so the result does not depend on where the real pointer is, and the row need
    // not be shown.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&rowWidget, &enter);
    QVERIFY(rowWidget.isHovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&rowWidget, &leave);
    QVERIFY(!rowWidget.isHovered());
    // One style update for entering and one for leaving.
    QCOMPARE(rowWidget.styleUpdates, 2);

    // Only the left button may count as a double click.
    QTest::mouseDClick(&rowWidget, Qt::RightButton);
    QTest::mouseDClick(&rowWidget, Qt::MiddleButton);
    QCOMPARE(rowWidget.doubleClicks, 0);
    QTest::mouseDClick(&rowWidget, Qt::LeftButton);
    QCOMPARE(rowWidget.doubleClicks, 1);
}

WARDEYE_KIT_TEST_MAIN(TestBaseListWidget)
#include "tst_baselistwidget.moc"
