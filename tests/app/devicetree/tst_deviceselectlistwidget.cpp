/*
 * Checks the list in which devices are picked group by group: one block per group, a box for the
 * group and a box for each device. Each test builds a fresh device table, makes a list either for
 * a new group (-1) or for an existing one, and clicks boxes or searches. It then compares the
 * blocks' layout, the selected ids and the select-all signal with the saved assignment. The cloud
 * session is opened once and shared by the tests.
 */
#include "TreeWorld.h"

#include "DeviceSelectItemWidget.h"
#include "DeviceSelectListWidget.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

using namespace TreeWorld;

namespace {

// Gives null for a group without a block; the callers use the result unchecked, so pass a group
// that build() saved.
DeviceSelectItemWidget* blockOf(DeviceSelectListWidget& list, int gId)
{
    for (DeviceSelectItemWidget* block : list.blocks()) {
        if (block->getGroupId() == gId)
            return block;
    }
    return nullptr;
}

// Matches on the deviceId property the box carries, so the text it shows plays no part.
QCheckBox* boxOf(DeviceSelectItemWidget* block, const QString& deviceId)
{
    for (QCheckBox* box : block->deviceBoxes()) {
        if (box->property("deviceId").toString() == deviceId)
            return box;
    }
    return nullptr;
}

} // namespace

class tst_DeviceSelectListWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_session = std::make_unique<ModelSession>();
        QVERIFY(login());
    }
    void cleanupTestCase()
    {
        // tearDown() ends by draining the session, so it comes before the session is released.
        tearDown();
        m_session.reset();
    }
    void init() { build(); }
    void cleanup() { tearDown(); }

    void blocksFollowTheGroupsInRowsOfFive()
    {
        DeviceSelectListWidget list(-1);
        list.resize(700, 600);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QList<int> order;
        for (DeviceSelectItemWidget* block : list.blocks())
            order.append(block->getGroupId());
        QCOMPARE(order, (QList<int> {kDefault, kYard, kShop, kEmpty}));

        // Six devices: a sixth box starts a second row even though it fits.
        DeviceSelectItemWidget* yard = blockOf(list, kYard);
        QCOMPARE(yard->rowCount(), 2);
        // A block is 26 px for its header plus 32 px per row: 26 + 2 * 32 = 90. A group without
        // devices keeps the bare 26.
        QCOMPARE(yard->height(), 90);
        QCOMPARE(blockOf(list, kEmpty)->height(), 26);
        QCOMPARE(blockOf(list, kEmpty)->groupBox()->text(), QStringLiteral("Empty"));

        // The default group's long names break rows by width as well: no
        // row is wider than a parentless widget (640 px) or holds more
        // than five boxes.
        DeviceSelectItemWidget* all = blockOf(list, kDefault);
        QMap<int, int> rowWidth;
        QMap<int, int> rowBoxes;
        for (QCheckBox* box : all->deviceBoxes()) {
            QCOMPARE(box->size(), DeviceSelectItemWidget::textSize(all, box->text()));
            // Each box adds its width and a 20 px gap, so a row's sum holds one gap too many,
            // which the check below takes off: three boxes of 100 px sum to 360 and span 340.
            rowWidth[box->y()] += box->width() + 20;
            ++rowBoxes[box->y()];
        }
        QCOMPARE(rowWidth.size(), all->rowCount());
        QCOMPARE(all->height(), 26 + 32 * all->rowCount());
        for (int y : rowWidth.keys()) {
            QVERIFY(rowWidth[y] - 20 <= 640);
            QVERIFY(rowBoxes[y] <= 5);
        }
    }

    void editedGroupStartsCheckedAndReportsLeavers()
    {
        DeviceSelectListWidget list(kYard);
        QSignalSpy allSelected(&list, &DeviceSelectListWidget::sendAllSelectStateChange);
        DeviceSelectItemWidget* yard = blockOf(list, kYard);
        QVERIFY(yard->isSelectAll());
        QCOMPARE(list.getSelectedDeviceId(), (QStringList {id(1), id(2), id(3), id(4), id(5), id(6)}));
        QVERIFY(list.getOldGroupUnCheckedDevice().isEmpty());

        boxOf(yard, id(3))->click();
        QVERIFY(!yard->isSelectAll());
        // takeFirst() empties the spy, so the later isEmpty() shows that checking the box again
        // reported nothing.
        QCOMPARE(allSelected.takeFirst(), QVariantList {false});
        QCOMPARE(list.getOldGroupUnCheckedDevice(), QStringList {id(3)});

        // Checking the last unchecked box checks the group again; the list
        // is not all selected while other blocks are not.
        boxOf(yard, id(3))->click();
        QVERIFY(yard->isSelectAll());
        QVERIFY(allSelected.isEmpty());

        boxOf(blockOf(list, kShop), kShopCam)->click();
        QCOMPARE(list.getSelectedDeviceId().last(), QString(kShopCam));
        QVERIFY(!blockOf(list, kShop)->isSelectAll());
    }

    void selectAllTurnsOnOnlyWhenEveryBlockIsChecked()
    {
        DeviceSelectListWidget list(-1);
        QSignalSpy allSelected(&list, &DeviceSelectListWidget::sendAllSelectStateChange);
        QVERIFY(list.getOldGroupUnCheckedDevice().isEmpty());
        for (int gId : {kDefault, kYard, kShop})
            blockOf(list, gId)->groupBox()->click();
        // Three of the four blocks are checked; the empty one still counts as unchecked and holds
        // the report back.
        QVERIFY(allSelected.isEmpty());
        QCOMPARE(boxOf(blockOf(list, kShop), id(8))->isChecked(), true);
        blockOf(list, kEmpty)->groupBox()->click();
        QCOMPARE(allSelected.takeFirst(), QVariantList {true});
        QVERIFY(list.isSelectAll());
        QCOMPARE(list.getSelectedDeviceId().size(), DeviceManager::getInstance()->getDeviceInfoList().size());

        blockOf(list, kEmpty)->groupBox()->click();
        QCOMPARE(allSelected.takeFirst(), QVariantList {false});

        list.setSelectAll(false);
        // The state was already "not all selected", so clearing the rest is no change to report.
        QVERIFY(allSelected.isEmpty());
        QVERIFY(list.getSelectedDeviceId().isEmpty());
        QVERIFY(!blockOf(list, kYard)->isSelectAll());
        // A new group leaves nothing behind.
        QVERIFY(list.getOldGroupUnCheckedDevice().isEmpty());
    }

    void findDeviceScrollsToItsBlock_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("gId");
        QTest::newRow("part of a name") << "Side G" << kShop;
        // A group of -1 means that nothing is found and the list must stay where it is.
        QTest::newRow("other letter case") << "side g" << -1;
        QTest::newRow("whole id") << id(8) << kShop;
        QTest::newRow("part of an id") << id(8).left(9) << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void findDeviceScrollsToItsBlock()
    {
        QFETCH(QString, text);
        QFETCH(int, gId);
        DeviceSelectListWidget list(-1);
        list.resize(640, 120);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QScrollBar* bar = list.scrollArea()->verticalScrollBar();
        // Starting from the end makes a jump to an earlier block visible.
        bar->setValue(bar->maximum());
        const int before = bar->value();
        QVERIFY(before > 0);
        list.findDevice(text);
        // A block near the end cannot reach the top of the view, hence the cap at the bar's
        // maximum.
        QCOMPARE(bar->value(), gId == -1 ? before : qMin(blockOf(list, gId)->y(), bar->maximum()));
        QVERIFY(list.getSelectedDeviceId().isEmpty());
    }

private:
    std::unique_ptr<ModelSession> m_session;
};

QTEST_MAIN(tst_DeviceSelectListWidget)
#include "tst_deviceselectlistwidget.moc"
