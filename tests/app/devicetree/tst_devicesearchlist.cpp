// The side bars' search list over the demo owner's cameras: the rows it
// shows against a plain filter of the device table, the row widgets kept
// from keystroke to keystroke, the selection, and a rename during a search.
#include "TreeWorld.h"

#include "DeviceSearchList.h"
#include "LineEditFrame.h"
#include "TreeReviewDeviceItemWidget.h"

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace TreeWorld;

namespace {

// What the search must find: every device whose id is the text or whose
// name holds it, letter case and all, in the table's order.
QStringList plainFilter(const QString& text)
{
    QStringList ids;
    for (const DeviceMainInfo* info : DeviceManager::getInstance()->getDeviceMainList()) {
        if (text.isEmpty() || info->deviceId == text || info->name.contains(text, Qt::CaseSensitive))
            ids.append(info->deviceId);
    }
    return ids;
}

std::unique_ptr<DeviceSearchList> makeList()
{
    auto list = std::make_unique<DeviceSearchList>(
        [](const QString& deviceId) { return new TreeReviewDeviceItemWidget(deviceId); });
    // Room for a few rows only: the rows below wait until they scroll in.
    list->resize(300, 120);
    return list;
}

// The rows the view shows, top to bottom, and the widget of each row in
// view: made, and for its own device.
QStringList shownRows(DeviceSearchList& list, int* inView)
{
    QStringList ids;
    *inView = 0;
    for (int row = 0; row < list.count(); ++row) {
        if (list.isRowHidden(row))
            continue;
        QListWidgetItem* item = list.item(row);
        const QString deviceId = item->data(Qt::UserRole).toString();
        ids.append(deviceId);
        if (!list.visualItemRect(item).intersects(list.viewport()->rect()))
            continue;
        ++*inView;
        auto* widget = qobject_cast<TreeDeviceItemWidget*>(list.itemWidget(item));
        if (!widget || widget->getDeviceId() != deviceId || widget->isHidden())
            return {QStringLiteral("no widget for %1").arg(deviceId)};
    }
    return ids;
}

} // namespace

class tst_DeviceSearchList : public QObject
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
        tearDown();
        m_session.reset();
    }
    void init() { build(); }
    void cleanup() { tearDown(); }

    // Typing, deleting, pasting over a selection, a text that finds
    // nothing, then every device again: after each keystroke the rows
    // shown, their order and the count are those of the plain filter, and
    // the rows in view have their widgets, which no keystroke rebuilds.
    void keystrokesShowWhatAPlainFilterFinds()
    {
        auto list = makeList();
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        QLineEdit edit;
        QObject::connect(&edit, &QLineEdit::textChanged, list.get(), &DeviceSearchList::setSearchText);

        QHash<QString, QPointer<TreeDeviceItemWidget>> made;
        const auto check = [&](const char* step) {
            // The rows in view get their widgets over a few turns of the
            // event loop.
            QTRY_VERIFY2(list->rowsInViewMade(), step);
            const QStringList expected = plainFilter(edit.text());
            int inView = 0;
            QCOMPARE(shownRows(*list, &inView), expected);
            QCOMPARE(list->matchedIds(), expected);
            QCOMPARE(list->matchCount(), expected.size());
            QVERIFY2(inView > 0 || expected.isEmpty(), step);
            for (TreeDeviceItemWidget* widget : list->madeRows()) {
                QPointer<TreeDeviceItemWidget>& first = made[widget->getDeviceId()];
                if (!first)
                    first = widget;
                QVERIFY2(first == widget, qPrintable(widget->getDeviceId()));
            }
        };

        for (const QChar letter : QStringLiteral("Warehouse A")) {
            QTest::keyClick(&edit, letter.toLatin1());
            check("typing");
            if (QTest::currentTestFailed())
                return;
        }
        for (int n = 0; n < 10; ++n) {
            QTest::keyClick(&edit, Qt::Key_Backspace);
            check("deleting");
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(edit.text(), QStringLiteral("W"));
        // A whole id pasted over the text; part of an id finds nothing, nor
        // does a name in the wrong letter case.
        for (const QString& pasted : {QStringLiteral("WDP0000003"), QStringLiteral("WDP000000"),
                                      QStringLiteral("garage"), QStringLiteral("no such camera")}) {
            edit.selectAll();
            edit.insert(pasted);
            check("pasting");
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(list->matchCount(), 0);
        edit.clear();
        check("everything again");
        QCOMPARE(list->matchCount(), DeviceManager::getInstance()->getDeviceInfoList().size());
        // Scrolled to the end, the rows there get their widgets too.
        list->scrollToBottom();
        check("scrolled");
        QVERIFY(list->madeRows().size() < list->count());
    }

    void rowHiddenByTheFilterLosesItsSelection()
    {
        auto list = makeList();
        list->setSearchText(QStringLiteral("Warehouse"));
        TreeDeviceItemWidget* aisle1 = list->rowWidget(id(11));
        TreeDeviceItemWidget* aisle2 = list->rowWidget(id(12));
        QVERIFY(aisle1 && aisle2);
        QVERIFY(!list->rowWidget(id(1)));

        // A row selects itself on a press, and the other one lets go.
        emit aisle1->sendSelectedItem(aisle1);
        emit aisle2->sendSelectedItem(aisle2);
        QCOMPARE(list->selectedRow(), aisle2);
        QVERIFY(!aisle1->isSelected());
        QVERIFY(aisle2->isSelected());

        // Still found: still selected.
        list->setSearchText(QStringLiteral("Warehouse Aisle"));
        QCOMPARE(list->selectedRow(), aisle2);
        // Not found any more: no row is selected, none shows it.
        list->setSearchText(QStringLiteral("Warehouse Aisle 1"));
        QVERIFY(!list->selectedRow());
        QVERIFY(!aisle2->isSelected());
        // Back again: the same row, not selected.
        list->setSearchText(QStringLiteral("Warehouse"));
        QCOMPARE(list->rowWidget(id(12)), aisle2);
        QVERIFY(!aisle2->isSelected());

        emit aisle1->sendSelectedItem(aisle1);
        list->endSearch();
        QVERIFY(!list->selectedRow());
        QVERIFY(!aisle1->isSelected());
    }

    // A rename during a search filters again: the device leaves the
    // results, the count follows, and a new search finds it by its new name.
    void renamedDeviceIsFilteredAgain()
    {
        auto list = makeList();
        QSignalSpy counts(list.get(), &DeviceSearchList::sendMatchCountChange);
        list->setSearchText(QStringLiteral("Back"));
        QCOMPARE(list->matchedIds(), QStringList {id(2)});
        auto* row = static_cast<TreeReviewDeviceItemWidget*>(list->rowWidget(id(2)));
        QVERIFY(row);
        row->onEditBtnClicked();
        row->renameEdit()->setText(QStringLiteral("Front Garden"));
        row->onEditFinish();

        QTRY_COMPARE(list->matchCount(), 0);
        QCOMPARE(counts.last().at(0).toInt(), 0);
        QCOMPARE(list->matchedIds(), plainFilter(QStringLiteral("Back")));
        list->setSearchText(QStringLiteral("Front"));
        QCOMPARE(list->matchedIds(), plainFilter(QStringLiteral("Front")));
        QVERIFY(list->matchedIds().contains(id(2)));
        // The row made before is the one shown, with the new name.
        QCOMPARE(list->rowWidget(id(2)), row);
        QCOMPARE(row->nameText(), QStringLiteral("Front Garden"));
    }

    // A device that leaves the account during a search leaves the rows, its
    // widget with it, though no text changed. Last: the device stays gone.
    void removedDeviceLeavesTheRows()
    {
        auto list = makeList();
        list->setSearchText(QStringLiteral("Hallway"));
        QCOMPARE(list->matchedIds(), (QStringList {id(10), id(21)}));
        QPointer<TreeDeviceItemWidget> row = list->rowWidget(id(21));
        QVERIFY(row);
        const int rows = list->count();

        DeviceManager* devices = DeviceManager::getInstance();
        QVERIFY(devices->deleteDevice(id(21)));
        QTRY_VERIFY_WITH_TIMEOUT((devices->updateDevice(), !devices->exist(id(21))), 10000);
        QTRY_COMPARE(list->count(), rows - 1);
        QCOMPARE(list->matchedIds(), QStringList {id(10)});
        QCOMPARE(list->matchCount(), 1);
        QTRY_VERIFY(!row);
        QVERIFY(!list->madeRow(id(21)));
        list->setSearchText(QStringLiteral("Hall"));
        QCOMPARE(list->matchedIds(), plainFilter(QStringLiteral("Hall")));
        QCOMPARE(list->count(), devices->getDeviceInfoList().size());
    }

private:
    std::unique_ptr<ModelSession> m_session;
};

QTEST_MAIN(tst_DeviceSearchList)
#include "tst_devicesearchlist.moc"
