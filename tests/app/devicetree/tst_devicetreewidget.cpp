/*
 * Drives the device tree in its live, record and alarm forms over the groups and cameras that
 * build() saves. Each test starts from fresh managers, usually fills a tree with makeTree(), and
 * then acts on rows, headers, managers or the simulated cloud. Many changes reach the tree through
 * the event loop, so their results are awaited with the QTRY macros, while plain comparisons pin
 * what must hold at once. Dialogs, menus and drags that would block are answered by a timer, a
 * recording factory or a row with overridden hooks. The cloud session is shared by the tests, so
 * what a test changes there can outlast it.
 */
#include "TreeWorld.h"

#include "AlarmLevelItemWidget.h"
#include "DeviceTreeDialogFactory.h"
#include "DeviceTreeWidget.h"
#include "AppLook.h"
#include "BasicLabel.h"
#include "IconButton.h"
#include "LineEditFrame.h"
#include "MenuWidget.h"
#include "MsgTipToast.h"
#include "ReviewPlayerManager.h"
#include "TopLevelItemWidget.h"
#include "TreeAlarmDeviceItemWidget.h"
#include "TreeRecordDeviceItemWidget.h"
#include "TreeReviewDeviceItemWidget.h"

#include <QApplication>
#include <QDataStream>
#include <QDialog>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QCursor>
#include <QScrollBar>
#include <QTimer>

#include <memory>

using namespace TreeWorld;

// Lets the list type travel in a QVariant, which the QTest data columns need.
Q_DECLARE_METATYPE(DeviceTreeWidget::DeviceListType)

namespace {

// The tree as a page fills it: every group in order, the default one open.
std::unique_ptr<DeviceTreeWidget> makeTree(DeviceTreeWidget::DeviceListType type)
{
    auto tree = std::make_unique<DeviceTreeWidget>(type);
    for (const GroupInfo& group : GroupManager::getInstance()->getGroupList())
        tree->addGroup(group);
    // The other groups stay closed, and several tests rely on that: a row in a closed group has no
    // place on screen.
    tree->onGroupExpandedChange(GroupManager::getDefaultGroupId(), true);
    return tree;
}

// Gives the ids in row order. A group without an item yields an empty list too, so an empty result
// does not prove that the group is there.
QStringList childIds(DeviceTreeWidget& tree, int gId)
{
    QStringList ids;
    QTreeWidgetItem* group = tree.getGroupItem(gId);
    for (int i = 0; group && i < group->childCount(); ++i)
        ids.append(group->child(i)->data(0, Qt::UserRole).toString());
    return ids;
}

// The cast holds for live and record trees only; an alarm tree has headers of another class, so do
// not call this for one.
QString countOf(DeviceTreeWidget& tree, int gId)
{
    return static_cast<TopLevelItemWidget*>(tree.getGroupWidget(gId))->countText();
}

// Answers the modal question that opens next.
void answerNextQuestion(bool accept)
{
    // The timer fires once an event loop runs, which is the dialog's own loop while the caller is
    // blocked in it. Call this before the action that opens the question; if no dialog is up when
    // it fires, the answer is lost.
    QTimer::singleShot(0, [accept] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            accept ? dialog->accept() : dialog->reject();
    });
}

// Records which dialog the menus asked for.
class RecordingFactory : public DeviceTreeDialogFactory
{
public:
    // Each request is kept as one line of text, such as "shareGroup 1001", so a test can compare
    // kind, id and number of calls at once.
    void shareDevice(const QString& deviceId, QWidget*) override { calls.append("shareDevice " + deviceId); }
    void shareGroup(int groupId, QWidget*) override { calls.append(QStringLiteral("shareGroup %1").arg(groupId)); }
    void editGroup(int groupId, QWidget*) override { calls.append(QStringLiteral("editGroup %1").arg(groupId)); }
    void createGroup(QWidget*) override { calls.append(QStringLiteral("createGroup")); }
    void addDevice(QWidget*) override { calls.append(QStringLiteral("addDevice")); }
    QStringList calls;
};

// A live row whose drag and menu are seen instead of run.
class ProbedReviewItem : public TreeReviewDeviceItemWidget
{
public:
    using TreeReviewDeviceItemWidget::TreeReviewDeviceItemWidget;
    QStringList dragged;
    // The id of the entry execMenu() reports as picked; set it before the right click.
    int menuEntry = -1;
    // Whether entries 50 (rename) and 53 (share) were enabled, in that order, when the menu was
    // last run.
    QList<bool> menuEnabled;

protected:
    // Takes the place of the blocking drag loop. The id is read first, because deleting the drag
    // deletes its mime data as well.
    void execDrag(QDrag* drag) override
    {
        dragged.append(DeviceTreeWidget::readDragDeviceId(drag->mimeData()));
        delete drag;
    }
    // Answers without showing the menu. It returns the entry even if that is disabled, which lets
    // a test see whether the row itself turns such a choice down.
    QAction* execMenu(MenuWidget* menu, const QPoint&) override
    {
        menuEnabled = {menu->getAction(50)->isEnabled(), menu->getAction(53)->isEnabled()};
        return menu->getAction(menuEntry);
    }
};

} // namespace

// The order of the tests matters little for the managers, which are rebuilt around each one, but
// the simulated cloud keeps renames from one test to the next.
class tst_DeviceTreeWidget : public QObject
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
        DeviceTreeDialogFactory::install(nullptr);
        // Draining the session is part of tearDown(), so the session has to be still there.
        tearDown();
        m_session.reset();
    }
    void init() { build(); }
    void cleanup()
    {
        // Tests install a factory that lives on their own stack. Taking it out here also covers a
        // test that returned early on a failed check, so that no later menu calls a destroyed
        // object.
        DeviceTreeDialogFactory::install(nullptr);
        tearDown();
    }

    void listsGroupsAndDevicesInOrder_data()
    {
        QTest::addColumn<DeviceTreeWidget::DeviceListType>("type");
        QTest::addColumn<QString>("headerClass");
        QTest::addColumn<QString>("deviceClass");
        QTest::newRow("live") << DeviceTreeWidget::ReviewList << "TopLevelItemWidget"
                              << "TreeReviewDeviceItemWidget";
        QTest::newRow("record") << DeviceTreeWidget::RecordList << "TopLevelItemWidget"
                                << "TreeRecordDeviceItemWidget";
        QTest::newRow("alarm") << DeviceTreeWidget::AlarmList << "AlarmLevelItemWidget"
                               << "TreeAlarmDeviceItemWidget";
    }
    void listsGroupsAndDevicesInOrder()
    {
        QFETCH(DeviceTreeWidget::DeviceListType, type);
        QFETCH(QString, headerClass);
        QFETCH(QString, deviceClass);
        auto tree = makeTree(type);

        QCOMPARE(tree->topLevelItemCount(), 4);
        const QList<int> groups {kDefault, kYard, kShop, kEmpty};
        for (int i = 0; i < groups.size(); ++i) {
            QCOMPARE(tree->topLevelItem(i)->data(0, Qt::UserRole).toInt(), groups[i]);
            // The class name tells the header kinds apart without a cast, so one test body serves
            // the three list types.
            QCOMPARE(tree->getGroupWidget(groups[i])->metaObject()->className(), headerClass.toLatin1());
            QCOMPARE(childIds(*tree, groups[i]), DeviceManager::getInstance()->getDeviceIdList(groups[i]));
        }
        // The ids are also spelled out once, since the loop above only shows that tree and manager
        // agree, not that both are right.
        QCOMPARE(childIds(*tree, kYard), (QStringList {id(1), id(2), id(3), id(4), id(5), id(6)}));
        QVERIFY(childIds(*tree, kDefault).contains(kSharedCam));
        QCOMPARE(tree->getDeviceWidget(kShopCam)->metaObject()->className(), deviceClass.toLatin1());
        QCOMPARE(tree->getDeviceWidget(kShopCam)->nameText(), QStringLiteral("Side Gate"));
        QVERIFY(tree->getGroupItem(kDefault)->isExpanded());
        QVERIFY(!tree->getGroupItem(kYard)->isExpanded());
        // Announces the warning that the group already exists. QTest fails the test if the message
        // does not come, so this checks the refusal as well as hiding its output.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("已存在该分组"));
        tree->addGroup(GroupInfo(kYard, QStringLiteral("Yard")));
        QCOMPARE(tree->topLevelItemCount(), 4);
        // The alarm header is not a TopLevelItemWidget, so the casts below must not be reached for
        // it.
        if (type != DeviceTreeWidget::AlarmList) {
            QCOMPARE(countOf(*tree, kYard), QStringLiteral("6"));
            QCOMPARE(countOf(*tree, kEmpty), QStringLiteral("0"));
            // The menu button belongs to the live tree; the record tree has the same header class
            // without it.
            QCOMPARE(static_cast<TopLevelItemWidget*>(tree->getGroupWidget(kYard))->isMenuButtonShown(),
                     type == DeviceTreeWidget::ReviewList);
        }
    }

    // The group menu's three dots are drawn whole: squeezed into a narrow
    // box they shrink to a faint grey line.
    void groupMenuButtonShowsItsDots()
    {
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        tree->resize(320, 600);
        tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(tree.get()));
        auto* header = static_cast<TopLevelItemWidget*>(tree->getGroupWidget(kYard));
        // The menu is a child of its button, which is how the test gets at the button; the check
        // below guards that assumption.
        QWidget* button = header->groupMenu()->parentWidget();
        QVERIFY(qobject_cast<IconButton*>(button));
        const QImage shot = button->grab().toImage();
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y) {
            // Lightness runs from 0 for black to 255 for white, so pale, blurred dots fall outside
            // the count.
            for (int x = 0; x < shot.width(); ++x)
                dark += QColor(shot.pixel(x, y)).lightness() < 140 ? 1 : 0;
        }
        QVERIFY2(dark >= 9, qPrintable(QStringLiteral("%1 dark pixels").arg(dark)));
    }

    void followsGroupChanges()
    {
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        // A named variable rather than a temporary, because its id is read after addGroup(): the
        // tree's new row and the deletion at the end both go by it.
        GroupInfo porch(-1, QStringLiteral("Porch"));
        QVERIFY(GroupManager::getInstance()->addGroup(porch));
        QTRY_COMPARE(tree->topLevelItemCount(), 5);
        // Index 4 is the fifth and last place, so a new group is appended after the saved ones.
        QCOMPARE(tree->topLevelItem(4)->data(0, Qt::UserRole).toInt(), porch.id);

        QVERIFY(GroupManager::getInstance()->modifyGroupInfo(GroupInfo(kShop, QStringLiteral("Shop 2"))));
        auto* shop = static_cast<TopLevelItemWidget*>(tree->getGroupWidget(kShop));
        // The header is fetched once before the wait, so the new name has to arrive in that same
        // widget and not in a replacement.
        QTRY_COMPARE(shop->nameText(), QStringLiteral("Shop 2"));

        QVERIFY(GroupManager::getInstance()->deleteGroup(porch.id));
        QTRY_VERIFY(!tree->getGroupItem(porch.id));
    }

    // A device moved into a group made a moment ago (the group dialog's
    // create mode) waits for the group's row, which lists it; nothing is
    // reported missing meanwhile.
    void deviceMovedIntoAFreshGroupIsListedOnce()
    {
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        // A message handler is a plain function pointer, so the lambda cannot capture; a static
        // list is how the texts get out. It outlives the test, hence the clear().
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type == QtWarningMsg)
                    warnings.append(text);
            });
        GroupInfo porch(-1, QStringLiteral("Porch"));
        QVERIFY(GroupManager::getInstance()->addGroup(porch));
        // No event has been processed since addGroup(), so the move can be announced before the
        // tree has a row for the group.
        DeviceManager::getInstance()->switchGroup(kShopCam, porch.id);
        QTRY_VERIFY(tree->getGroupItem(porch.id));
        // Leaves time for a late warning, which the wait for the row alone would miss.
        QTest::qWait(50);
        // The usual handler goes back before the comparisons, because a failing one returns at
        // once and its message should be printed normally.
        qInstallMessageHandler(previous);
        QCOMPARE(childIds(*tree, porch.id), QStringList {kShopCam});
        QVERIFY(!childIds(*tree, kShop).contains(kShopCam));
        QCOMPARE(warnings, QStringList());
        // The camera leaves the group before the group is deleted, so the deletion has no device
        // to hand back.
        DeviceManager::getInstance()->switchGroup(kShopCam, kShop);
        QVERIFY(GroupManager::getInstance()->deleteGroup(porch.id));
    }

    void cardLayoutGivesRowsTheirNewHeight()
    {
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        tree->resize(320, 800);
        tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(tree.get()));
        // Camera 9 is in the default group, which is open, so its row has a rectangle to measure.
        QTreeWidgetItem* row = tree->getDeviceItem(id(9));
        const int listHeight = tree->visualItemRect(row).height();
        tree->setLayMode(true);
        // The view lays its rows out again later, so both height changes are awaited. Going back
        // must give exactly the height measured before.
        QTRY_VERIFY(tree->visualItemRect(row).height() > 160);
        QVERIFY(tree->getDeviceWidget(id(9))->isCardMode());
        tree->setLayMode(false);
        QTRY_COMPARE(tree->visualItemRect(row).height(), listHeight);
    }

    void headerArrowAndDoubleClickExpandAlike()
    {
        auto tree = makeTree(DeviceTreeWidget::AlarmList);
        auto* header = static_cast<AlarmLevelItemWidget*>(tree->getGroupWidget(kYard));
        // Calls the header's handler directly, without mouse events. The group starts closed, so
        // the first call opens it and the second closes it.
        header->onDoubleClicked();
        QVERIFY(tree->getGroupItem(kYard)->isExpanded());
        header->onDoubleClicked();
        QVERIFY(!tree->getGroupItem(kYard)->isExpanded());
    }

    void refusedDeviceAdditionsChangeNothing_data()
    {
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<int>("gId");
        QTest::addColumn<QString>("warning");
        // This warning says that the device already exists: a second row is refused even though
        // the group asked for is a different one. Moving a camera goes through switchGroup()
        // instead.
        QTest::newRow("stands in another group") << QString(kShopCam) << kYard << "已存在该设备";
        // Neither the device nor group 1777 exists, and the warning expected is the one about the
        // group.
        QTest::newRow("unknown group") << QString("WDP0000099") << 1777 << "未找到该分组";
        // The group exists here, so the refusal can come only from the device id.
        QTest::newRow("unknown device") << QString("WDP0000099") << kYard << "未找到该设备";
    }
    void refusedDeviceAdditionsChangeNothing()
    {
        QFETCH(QString, deviceId);
        QFETCH(int, gId);
        QFETCH(QString, warning);
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        const QStringList yard = childIds(*tree, kYard);
        const QStringList shop = childIds(*tree, kShop);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        tree->addDevice(deviceId, gId);
        QCOMPARE(childIds(*tree, kYard), yard);
        QCOMPARE(childIds(*tree, kShop), shop);
        // The count is compared too, since it could be raised by a refused addition while the rows
        // stay right.
        QCOMPARE(countOf(*tree, kYard), QStringLiteral("6"));
    }

    void groupSwitchMovesRowToEndOfNewGroup()
    {
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        QVERIFY(DeviceManager::getInstance()->switchGroup(id(1), kShop));
        // The moved row goes to the end and is not sorted in by id: 7, 8, then 1. The counts
        // follow, Yard from 6 to 5 and Shop from 2 to 3.
        QTRY_COMPARE(childIds(*tree, kShop), (QStringList {id(7), id(8), id(1)}));
        QVERIFY(!childIds(*tree, kYard).contains(id(1)));
        QCOMPARE(countOf(*tree, kYard), QStringLiteral("5"));
        QCOMPARE(countOf(*tree, kShop), QStringLiteral("3"));
        // The row in the new group must still carry the camera's name.
        QCOMPARE(tree->getDeviceWidget(id(1))->nameText(), QStringLiteral("Front Door"));
    }

    void groupMenuDeletesAfterConfirmation()
    {
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        auto* header = static_cast<TopLevelItemWidget*>(tree->getGroupWidget(kShop));
        QAction* remove = header->groupMenu()->getAction(56);
        // Queued first, because onMenuClicked() does not return until the question is answered.
        answerNextQuestion(false);
        header->onMenuClicked(remove);
        // Turning the question down must leave the group in place.
        QVERIFY(GroupManager::getInstance()->exist(kShop));

        answerNextQuestion(true);
        header->onMenuClicked(remove);
        // The manager has dropped the group by the time the click handler returns; the tree's item
        // goes later, so it is awaited.
        QVERIFY(!GroupManager::getInstance()->exist(kShop));
        QTRY_VERIFY(!tree->getGroupItem(kShop));
        // Its devices went back to the default group, and so did their rows.
        QTRY_VERIFY(childIds(*tree, kDefault).contains(kShopCam));
    }

    void removingSelectedDeviceClearsSelection()
    {
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        // Selecting a camera from outside also opens its group, which was closed until now.
        tree->onDeviceViewSelected(kShopCam);
        TreeDeviceItemWidget* selected = tree->selectedItem();
        QVERIFY(selected);
        QCOMPARE(selected->getDeviceId(), QString(kShopCam));
        QVERIFY(static_cast<TreeReviewDeviceItemWidget*>(selected)->isSelected());
        QVERIFY(tree->getGroupItem(kShop)->isExpanded());

        // Emits the manager's signal by hand: the camera stays in the table and the account, and
        // only the tree's reaction is tested.
        emit DeviceManager::getInstance()->sendRemovedDevice(kShopCam);
        QTRY_VERIFY(!tree->getDeviceItem(kShopCam));
        QVERIFY(!tree->selectedItem());

        tree->onDeviceViewSelected(id(8));
        QVERIFY(tree->selectedItem());
        // The camera has no row any more. Asking for it must also let go of camera 8, or the tree
        // would go on marking a camera that is not the one chosen.
        tree->onDeviceViewSelected(kShopCam);
        QVERIFY(!tree->selectedItem());
    }

    void doubleClickedHeaderKeepsItsArrowInStep()
    {
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        tree->resize(260, 400);
        tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(tree.get()));
        QTreeWidgetItem* group = tree->getGroupItem(kYard);
        auto* header = static_cast<TopLevelItemWidget*>(tree->getGroupWidget(kYard));
        const QPoint at(header->width() / 2, header->height() / 2);
        // The expected state after each round. Yard starts closed, and a click followed by a
        // double click must come to one net change: open, closed, open.
        for (bool expanded : {true, false, true}) {
            // As the window system delivers it: press, release, press, double
            // click, release.
            QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, at);
            QTest::mousePress(header, Qt::LeftButton, Qt::NoModifier, at);
            // The double click is built by hand and sent between the press and release around it,
            // so the header gets the full series of events, including the second press.
            QMouseEvent twice(QEvent::MouseButtonDblClick, at, header->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(header, &twice);
            QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, at);
            QCOMPARE(group->isExpanded(), expanded);
            // Item and arrow are compared separately, because each could be toggled a different
            // number of times by the same series and end up opposite to the other.
            QCOMPARE(header->isExpandChecked(), expanded);
        }
        // Opened by the view itself (the keyboard, a search): the arrow follows.
        group->setExpanded(false);
        QVERIFY(!header->isExpandChecked());
    }

    void keepsStillUnderThePointer()
    {
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        // Small enough that the Shop header lies below the visible part; the check on its
        // rectangle confirms this, since without it no scrolling would be needed.
        tree->resize(240, 130);
        tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(tree.get()));
        QScrollBar* bar = tree->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        const QRect shopRow = tree->visualItemRect(tree->getGroupItem(kShop));
        QVERIFY(!tree->viewport()->rect().contains(shopRow));

        // A pane clicked while the pointer rests on the tree: the row is
        // selected, but nothing moves under the pointer.
        QCursor::setPos(tree->mapToGlobal(tree->rect().center()));
        // Stops the test here if the platform did not move the pointer, as the checks after it
        // would mean nothing.
        QCOMPARE(QCursor::pos(), tree->mapToGlobal(tree->rect().center()));
        tree->onDeviceViewSelected(kShopCam);
        QCOMPARE(tree->selectedItem()->getDeviceId(), QString(kShopCam));
        QCOMPARE(bar->value(), 0);
        QVERIFY(!tree->getGroupItem(kShop)->isExpanded());

        // Once the pointer leaves, the tree opens the group and shows the row.
        QCursor::setPos(tree->mapToGlobal(QPoint(tree->width() + 50, 0)));
        // Moving the pointer does not guarantee that the window system delivers a leave event in
        // time, so one is sent. The pointer is moved first, so that its position and the event
        // agree.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(tree.get(), &leave);
        QVERIFY(tree->getGroupItem(kShop)->isExpanded());
        // Shown: within the viewport, give or take the view's pixel of rounding.
        const auto shown = [&tree](const QString& deviceId) {
            const QRect row = tree->visualItemRect(tree->getDeviceItem(deviceId));
            return tree->viewport()->rect().adjusted(0, -1, 0, 1).contains(row);
        };
        // Scrolling may wait for the layout of the newly opened group, while the expansion itself
        // is checked at once.
        QTRY_VERIFY(shown(kShopCam));
        QVERIFY(bar->value() > 0);

        // With the pointer elsewhere the tree scrolls at once.
        tree->onDeviceViewSelected(id(1));
        QTRY_VERIFY(shown(id(1)));
        // A later leave does not bring back an earlier row.
        QEvent again(QEvent::Leave);
        QApplication::sendEvent(tree.get(), &again);
        QVERIFY(shown(id(1)));
    }

    void emptyTreeIsAllChecked_data()
    {
        QTest::addColumn<DeviceTreeWidget::DeviceListType>("type");
        QTest::newRow("live") << DeviceTreeWidget::ReviewList;
        QTest::newRow("record") << DeviceTreeWidget::RecordList;
        QTest::newRow("alarm") << DeviceTreeWidget::AlarmList;
    }
    void emptyTreeIsAllChecked()
    {
        QFETCH(DeviceTreeWidget::DeviceListType, type);
        DeviceTreeWidget empty(type);
        // With no header there is none left unchecked, so an empty tree counts as all checked.
        QVERIFY(empty.isCheckedAll());
        // The live and record headers have no box: never all checked.
        auto tree = makeTree(type);
        tree->setCheckable(true);
        tree->setCheckedAll(true);
        QCOMPARE(tree->isCheckedAll(), type == DeviceTreeWidget::AlarmList);
        // The devices are checked in each list type, even where the headers have no box and
        // isCheckedAll() stays false.
        QCOMPARE(tree->getCheckedDevice().size(), DeviceManager::getInstance()->getDeviceInfoList().size());
    }

    void alarmChecksFollowDevicesAndGroups()
    {
        auto tree = makeTree(DeviceTreeWidget::AlarmList);
        QSignalSpy hasChecked(tree.get(), &DeviceTreeWidget::sendHasCheckedDevice);
        QSignalSpy checkedAll(tree.get(), &DeviceTreeWidget::sendCheckedAll);
        QSignalSpy deviceChecked(tree.get(), &DeviceTreeWidget::sendDeviceChecked);
        QSignalSpy groupChecked(tree.get(), &DeviceTreeWidget::sendGroupChecked);

        tree->getDeviceWidget(id(7))->checkBox()->click();
        QCOMPARE(hasChecked.takeFirst(), QVariantList {true});
        // One of Shop's two cameras is checked, which is not enough for the header; the second one
        // below completes it.
        QVERIFY(!tree->getGroupWidget(kShop)->isChecked());
        tree->getDeviceWidget(id(8))->checkBox()->click();
        // Each newly checked camera reports true again, not just the first.
        QCOMPARE(hasChecked.takeFirst(), QVariantList {true});
        QVERIFY(tree->getGroupWidget(kShop)->isChecked());
        // Only the latest report is compared, so the test does not depend on how many were sent.
        // Shop is complete, but the other groups are not.
        QCOMPARE(checkedAll.last(), QVariantList {false});
        QCOMPARE(deviceChecked.size(), 2);

        // Unchecking one of several says nothing of "any checked"; the last does.
        tree->getDeviceWidget(id(7))->checkBox()->click();
        QVERIFY(hasChecked.isEmpty());
        QVERIFY(!tree->getGroupWidget(kShop)->isChecked());
        tree->getDeviceWidget(id(8))->checkBox()->click();
        QCOMPARE(hasChecked.takeFirst(), QVariantList {false});

        // A group's box checks its devices without a per-device report.
        deviceChecked.clear();
        // One click on the header stands for six cameras. The report names the group, so a
        // listener must not count on hearing of each device.
        static_cast<AlarmLevelItemWidget*>(tree->getGroupWidget(kYard))->checkBox()->click();
        QCOMPARE(groupChecked.takeFirst(), (QVariantList {kYard, true}));
        QVERIFY(deviceChecked.isEmpty());
        QCOMPARE(tree->getCheckedDevice(), (QStringList {id(1), id(2), id(3), id(4), id(5), id(6)}));

        // All checked only once every header is.
        for (int gId : {kDefault, kShop})
            static_cast<AlarmLevelItemWidget*>(tree->getGroupWidget(gId))->checkBox()->click();
        // Default, Yard and Shop are checked now. Empty has no devices, yet its header still has
        // to be checked before the whole tree counts as checked.
        QCOMPARE(checkedAll.last(), QVariantList {false});
        static_cast<AlarmLevelItemWidget*>(tree->getGroupWidget(kEmpty))->checkBox()->click();
        QCOMPARE(checkedAll.last(), QVariantList {true});
        QVERIFY(tree->isCheckedAll());

        // In the alarm tree a double click flips the row's box. Front Door was checked through its
        // group, so it becomes unchecked and the tree is no longer all checked.
        tree->getDeviceWidget(kFrontDoor)->onDoubleClicked();
        QVERIFY(!tree->getDeviceWidget(kFrontDoor)->isChecked());
        QCOMPARE(checkedAll.last(), QVariantList {false});
    }

    void liveDoubleClickPlaysOnlyPlayableDevice_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("asked");
        QTest::newRow("idle") << "idle" << true;
        // Being offline does not stop the request: the row leaves it to whoever listens to deal
        // with the lost connection.
        QTest::newRow("offline still asked") << "offline" << true;
        QTest::newRow("playing") << "playing" << false;
        QTest::newRow("touring") << "touring" << false;
        // Check boxes are shown in this mode, so a press means checking, not playing or selecting.
        QTest::newRow("delete mode") << "checkable" << false;
    }
    void liveDoubleClickPlaysOnlyPlayableDevice()
    {
        QFETCH(QString, state);
        QFETCH(bool, asked);
        const QString deviceId = state == "offline" ? kKitchen : kFrontDoor;
        // State and query are set before the tree is made, so the rows start out with them.
        if (state == "playing")
            DeviceManager::getInstance()->setPlayState(deviceId, true);
        // The id is captured by value because the query outlives this statement; tearDown() takes
        // it out again.
        if (state == "touring")
            DeviceManager::setTouringQuery([deviceId](const QString& id) { return id == deviceId; });
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        tree->setCheckable(state == "checkable");
        QSignalSpy play(ReviewPlayerManager::getInstance(), &ReviewPlayerManager::sendAddPlayDevice);
        QSignalSpy pressed(ReviewPlayerManager::getInstance(), &ReviewPlayerManager::sendDeviceItemSelected);

        // Includes the presses that come before a real double click, so it covers selection as
        // well as playing.
        QTest::mouseDClick(tree->getDeviceWidget(deviceId), Qt::LeftButton);
        QCOMPARE(play.size(), asked ? 1 : 0);
        // A press selects the row unless the boxes are shown.
        QCOMPARE(pressed.isEmpty(), state == "checkable");
        if (asked)
            QCOMPARE(play.first().first().toString(), deviceId);
        // The press before it selects any row; the double-click itself only
        // a playable one.
        tree->setSelectedItem(nullptr);
        // Calls the handler alone, without a press, to see what the double click does to the
        // selection by itself.
        tree->getDeviceWidget(deviceId)->onDoubleClicked();
        QCOMPARE(tree->selectedItem() == tree->getDeviceWidget(deviceId), asked);
    }

    void recordRowPlaysAndDragsOnlyWhenNotPlaying()
    {
        // Here the tree's own signal asks for playback, unlike the live tree, which goes through
        // ReviewPlayerManager.
        auto tree = makeTree(DeviceTreeWidget::RecordList);
        QSignalSpy play(tree.get(), &DeviceTreeWidget::sendPlay);
        auto* row = static_cast<TreeRecordDeviceItemWidget*>(tree->getDeviceWidget(kFrontDoor));
        row->onDoubleClicked();
        QCOMPARE(play.size(), 1);
        QCOMPARE(tree->selectedItem(), row);

        // Tells the tree directly that the camera is playing, without starting a player.
        tree->onDevicePlayStateChange(kFrontDoor, true);
        QVERIFY(row->isPlayingMarkShown());
        row->onDoubleClicked();
        // Still 1: the second double click asked for nothing, as the camera is already playing.
        QCOMPARE(play.size(), 1);
    }

    void dragDataCarriesTheIdInADataStream()
    {
        // The mime data belongs to the caller until it is given to a drag, so the test has to free
        // it.
        std::unique_ptr<QMimeData> data(DeviceTreeWidget::createDragData(kFrontDoor));
        QCOMPARE(data->formats(), QStringList {"application/x-itemdata"});
        QByteArray bytes = data->data("application/x-itemdata");
        // QDataStream writes a length before the text, so the id must be read back with a stream
        // and not taken from the raw bytes.
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        QString deviceId;
        stream >> deviceId;
        QCOMPARE(deviceId, QString(kFrontDoor));
        // Nothing may follow the id: the format is one string and no more.
        QVERIFY(stream.atEnd());

        QMimeData other;
        // A drag that carries the id as plain text lacks the private format, so it gives an empty
        // id and is not taken for a camera.
        other.setText(kFrontDoor);
        QVERIFY(DeviceTreeWidget::readDragDeviceId(&other).isEmpty());
    }

    void liveDragStartsBeyondTheDistanceFromAPlayableRow_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("extra");
        QTest::addColumn<bool>("dragged");
        // Exactly the start distance is not enough; the pointer has to go at least one pixel
        // further.
        QTest::newRow("at the distance") << "idle" << 0 << false;
        QTest::newRow("beyond it") << "idle" << 1 << true;
        QTest::newRow("playing") << "playing" << 1 << false;
        QTest::newRow("touring") << "touring" << 1 << false;
        QTest::newRow("delete mode") << "checkable" << 1 << false;
    }
    void liveDragStartsBeyondTheDistanceFromAPlayableRow()
    {
        QFETCH(QString, state);
        QFETCH(int, extra);
        QFETCH(bool, dragged);
        if (state == "playing")
            DeviceManager::getInstance()->setPlayState(kFrontDoor, true);
        if (state == "touring")
            DeviceManager::setTouringQuery([](const QString& id) { return id == kFrontDoor; });
        // The row stands alone, without a tree, so the drag rests on the row and the managers
        // only.
        ProbedReviewItem row(kFrontDoor);
        row.setCheckable(state == "checkable");
        row.resize(300, 45);
        const QPoint press(20, 20);
        QTest::mousePress(&row, Qt::LeftButton, {}, press);
        const int distance = QApplication::startDragDistance();
        // The distance is split over both axes and adds up to distance + extra. With a start
        // distance of 10 the move is 5 across and 5 + extra down: 10 in total does not drag, 11
        // does. An odd distance of 11 gives 5 and 6, so nothing is lost in the halving.
        QMouseEvent move(QEvent::MouseMove, press + QPoint(distance / 2, distance - distance / 2 + extra), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&row, &move);
        QCOMPARE(row.dragged, dragged ? QStringList {kFrontDoor} : QStringList());
    }

    void sharedAndOfflineRowsOfferNoRename_data()
    {
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<bool>("renameButton");
        QTest::addColumn<bool>("renameEntry");
        QTest::addColumn<bool>("shareEntry");
        // The three columns differ on purpose. The rename button needs an own camera, the rename
        // entry an own camera that is online, and the share entry an own camera in either state.
        QTest::newRow("own, online") << QString(kFrontDoor) << true << true << true;
        QTest::newRow("own, offline") << QString(kKitchen) << true << false << true;
        QTest::newRow("shared") << QString(kSharedCam) << false << false << false;
    }
    void sharedAndOfflineRowsOfferNoRename()
    {
        QFETCH(QString, deviceId);
        QFETCH(bool, renameButton);
        QFETCH(bool, renameEntry);
        QFETCH(bool, shareEntry);
        RecordingFactory factory;
        DeviceTreeDialogFactory::install(&factory);
        ProbedReviewItem row(deviceId);
        // In the list layout the button is hidden even for an own camera; the card layout set next
        // shows it.
        QVERIFY(!row.isRenameButtonShown());
        row.setLayMode(true);
        QCOMPARE(row.isRenameButtonShown(), renameButton);
        QCOMPARE(row.isSharedMarkShown(), deviceId == kSharedCam);

        row.menuEntry = 53;
        // The right press runs the overridden execMenu(), which notes the enabled entries and
        // picks "share".
        QTest::mousePress(&row, Qt::RightButton, {}, QPoint(20, 170));
        QCOMPARE(row.menuEnabled, (QList<bool> {renameEntry, shareEntry}));
        // For the shared camera the disabled entry is returned all the same, and still no dialog
        // is asked for. The row must not rely on the menu alone to keep a disabled choice out.
        QCOMPARE(factory.calls, shareEntry ? QStringList {"shareDevice " + deviceId} : QStringList());
        row.onEditBtnClicked();
        // The edit handler is called directly, past the hidden button, and must refuse the shared
        // camera by itself. An own camera that is offline can start a rename this way, although
        // its menu entry is disabled.
        QCOMPARE(row.isRenaming(), renameButton);
    }

    void sharedMarkNamesTheOwner()
    {
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        TreeDeviceItemWidget* row = tree->getDeviceWidget(kSharedCam);
        // The owner's name reaches the device table some time after the table is built. The tree
        // is told of the change only once the name is there, so the tool tip has something to
        // show.
        QTRY_COMPARE(DeviceManager::getInstance()->getDeviceMainInfo(kSharedCam)->ownerName,
                     QStringLiteral("Demo Viewer"));
        tree->onDeviceDataChange(kSharedCam);
        QTRY_COMPARE(row->sharedMarkToolTip(), QStringLiteral("From a device shared by Demo Viewer"));
        QVERIFY(tree->getDeviceWidget(kFrontDoor)->sharedMarkToolTip().isEmpty());
    }

    void offlineRowShowsDefaultPictureAtOnce_data()
    {
        QTest::addColumn<DeviceTreeWidget::DeviceListType>("type");
        QTest::newRow("live") << DeviceTreeWidget::ReviewList;
        QTest::newRow("record") << DeviceTreeWidget::RecordList;
    }
    void offlineRowShowsDefaultPictureAtOnce()
    {
        QFETCH(DeviceTreeWidget::DeviceListType, type);
        auto tree = makeTree(type);
        tree->setLayMode(true);
        TreeDeviceItemWidget* row = tree->getDeviceWidget(kShopCam);
        // A plain red picture is easy to recognise in the row, whatever scaling it goes through.
        QPixmap red(320, 180);
        red.fill(Qt::red);
        DeviceManager::getInstance()->setAliveImage(kShopCam, red);
        // The red picture must be showing first; otherwise the default picture could be there from
        // the start and the next step would prove nothing.
        QTRY_COMPARE(row->alivePixmap().toImage().pixelColor(130, 80), QColor(Qt::red));

        QVERIFY(simcloud_set_device_offline(kShopCam));
        // The whole image is compared, so no part of the last live picture may remain.
        QTRY_COMPARE(row->alivePixmap().toImage(), TreeDeviceItemWidget::defaultAlivePixmap().toImage());
        // The simulated cloud outlasts this test, and later ones expect the camera online.
        QVERIFY(simcloud_set_device_online(kShopCam));
    }

    void tourMarkStandsInForThePlayingMark()
    {
        bool touring = true;
        // The flag is captured by reference so that the answer can change halfway. It is declared
        // before the tree and so outlives it, and tearDown() drops the query before it clears the
        // managers.
        DeviceManager::setTouringQuery([&touring](const QString& id) { return touring && id == kFrontDoor; });
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        auto* row = static_cast<TreeReviewDeviceItemWidget*>(tree->getDeviceWidget(kFrontDoor));
        tree->onDevicePlayStateChange(kFrontDoor, true);
        // The camera is both playing and on tour; the tour mark wins and the playing mark is held
        // back.
        QVERIFY(row->isTourMarkShown());
        QVERIFY(!row->isPlayingMarkShown());

        touring = false;
        // The flag is lowered before the signal is sent, so a row that asks the query again and
        // one that reads the signal's value come to the same answer.
        emit ReviewPlayerManager::getInstance()->sendDeviceTourState(kFrontDoor, false);
        QVERIFY(!row->isTourMarkShown());
        QVERIFY(row->isPlayingMarkShown());
        // The signal goes to every listening row, so a row has to ignore a tour that starts on
        // another camera.
        emit ReviewPlayerManager::getInstance()->sendDeviceTourState(id(2), true);
        QVERIFY(!row->isTourMarkShown());
    }

    void longNamesKeepTheirTail_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sent");
        // 26 letters and 4 digits: exactly the 30 characters a name may keep.
        const QString thirty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
        // This character lies beyond U+FFFF and takes two QChars, a surrogate pair, which a cut by
        // length can split.
        const QString smile = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("short") << "Porch"
                               << "Porch";
        QTest::newRow("thirty") << thirty << thirty;
        // 31 characters lose the first one: the end of a name is kept, not its beginning.
        QTest::newRow("thirty-one") << "X" + thirty << thirty;
        // 2 + 2 + 29 = 33 units, so the last 30 begin at index 3, the second half of the pair.
        // Half a character cannot be shown, so it is dropped as well and 29 remain.
        QTest::newRow("pair on the cut") << "ab" + smile + thirty.left(29) << thirty.left(29);
        // 3 + 2 + 28 = 33 units, and the last 30 begin at index 3 again, but now that is the first
        // half of the pair, so it stays whole.
        QTest::newRow("pair inside") << "abc" + smile + thirty.left(28) << smile + thirty.left(28);
    }
    void longNamesKeepTheirTail()
    {
        QFETCH(QString, name);
        QFETCH(QString, sent);
        QCOMPARE(TreeReviewDeviceItemWidget::cutDeviceName(name), sent);
    }

    void renameReachesTheDeviceAndTheRow()
    {
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        auto* row = static_cast<TreeReviewDeviceItemWidget*>(tree->getDeviceWidget(id(2)));
        // 34 characters; the last 30 drop "The " and leave "camera over the back yard gate".
        const QString longName = QStringLiteral("The camera over the back yard gate");
        row->onEditBtnClicked();
        QVERIFY(row->isRenaming());
        row->renameEdit()->setText(longName);
        row->onEditFinish();
        QVERIFY(!row->isRenaming());
        // The row keeps the old name until the cloud has answered; the new one is not shown in
        // advance.
        QCOMPARE(row->nameText(), QStringLiteral("Back Yard"));
        QTRY_COMPARE(row->nameText(), longName.right(30));
        QCOMPARE(DeviceManager::getInstance()->getDeviceName(id(2)), longName.right(30));
    }

    // A pasted name is stored and drawn on one line, trimmed; the cut to 30
    // characters comes after the trimming.
    void renamedNameIsOneLineAndTrimmed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const QString thirty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
        // The spaces at both ends go, and the line break inside becomes a single space.
        QTest::newRow("pasted with a line break and spaces") << "  Porch\nCam  "
                                                             << "Porch Cam";
        // A run of a tab and a line break of two characters becomes one space, not three.
        QTest::newRow("a tab and a Windows line break inside") << "Porch\t\r\nCam"
                                                               << "Porch Cam";
        // Trimmed first, this is exactly 30 characters and nothing is cut; cutting first would
        // lose letters to the line break at the end.
        QTest::newRow("thirty between breaks") << "\n " + thirty + " \r\n" << thirty;
        // "Porch", a space and 29 letters make 35 characters. The last 30 start with that space,
        // which is dropped too, so 29 are stored.
        QTest::newRow("cut at a break") << "Porch\n" + thirty.left(29) << thirty.left(29);
    }
    void renamedNameIsOneLineAndTrimmed()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        auto* row = static_cast<TreeReviewDeviceItemWidget*>(tree->getDeviceWidget(id(2)));
        row->onEditBtnClicked();
        row->renameEdit()->setText(typed);
        row->onEditFinish();
        QTRY_COMPARE(row->nameText(), stored);
        QCOMPARE(DeviceManager::getInstance()->getDeviceName(id(2)), stored);
    }

    // Escape ends a rename and keeps the name: nothing is sent, the loss of
    // focus that follows saves nothing, and the next rename starts from the
    // name.
    void escapeCancelsARename()
    {
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        // The row has to be visible to take the keyboard focus, and Yard is closed at first.
        tree->onGroupExpandedChange(kYard, true);
        tree->show();
        // Waits for an active window, not just an exposed one, since the line edit gets no focus
        // without it.
        QVERIFY(QTest::qWaitForWindowActive(tree.get()));
        auto* row = static_cast<TreeReviewDeviceItemWidget*>(tree->getDeviceWidget(id(3)));
        const QString name = row->nameText();
        row->onEditBtnClicked();
        QLineEdit* line = row->renameEdit()->lineEdit();
        QTRY_VERIFY(line->hasFocus());
        QTest::keyClicks(line, QStringLiteral("Garage"));
        QTest::keyClick(line, Qt::Key_Escape);
        QVERIFY(!row->isRenaming());
        // Takes the focus off the row, as a click elsewhere would, to set off the saving that
        // normally follows.
        tree->setFocus();
        // Gives a rename sent by mistake the time to reach the cloud and come back, so that the
        // comparisons after it would notice.
        QVERIFY(ModelSession::drain());
        QCoreApplication::processEvents();
        QCOMPARE(row->nameText(), name);
        QCOMPARE(DeviceManager::getInstance()->getDeviceName(id(3)), name);
        row->onEditBtnClicked();
        QCOMPARE(row->renameEdit()->text(), name);
    }

    // A name the cloud refuses leaves the old one and says so, once.
    void aRefusedRenameIsTold()
    {
        // Toasts are windows of their own, so they are looked up among the application's top-level
        // widgets and not inside the tree.
        const auto toasts = [] {
            QStringList texts;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* toast = qobject_cast<MsgTipToast*>(widget))
                    texts << toast->text();
            return texts;
        };
        // Runs on an early return too, so a toast left here is not counted by the next test.
        auto dropToasts = qScopeGuard([] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (qobject_cast<MsgTipToast*>(widget))
                    delete widget;
        });
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        auto* row = static_cast<TreeReviewDeviceItemWidget*>(tree->getDeviceWidget(id(4)));
        const QString name = row->nameText();
        // Set before the edit ends, because onEditFinish() sends the request. The second rename
        // below meets no fault.
        simcloud_fail_next("ZJ_SetPeerDevName", -7);
        row->onEditBtnClicked();
        row->renameEdit()->setText(QStringLiteral("Garage"));
        row->onEditFinish();
        QTRY_COMPARE(toasts(), QStringList {TreeReviewDeviceItemWidget::tr("toast_failed_rename_device")});
        // The comparison above goes through the translation key; this one fixes the words, so it
        // fails if the translation was not loaded.
        QCOMPARE(toasts().first(), QStringLiteral("Failed to rename the device"));
        QCOMPARE(row->nameText(), name);
        QCOMPARE(DeviceManager::getInstance()->getDeviceName(id(4)), name);

        // One that works is not taken for a refusal.
        row->onEditBtnClicked();
        row->renameEdit()->setText(QStringLiteral("Garage"));
        row->onEditFinish();
        QTRY_COMPARE(row->nameText(), QStringLiteral("Garage"));
        QCOMPARE(toasts().size(), 1);
    }

    // A rename shows that it waits; one the cloud does not answer in time
    // is told as failed and keeps the old name, while an answer that comes
    // after the limit still decides the name. An empty name is refused with
    // its reason and nothing is sent.
    void aRenameWaitsWithinATimeLimit_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("renamed");
        const QString failed = QStringLiteral("Failed to rename the device");
        // The fault column names what the cloud does to the request. It is empty in the last case,
        // where no request goes out.
        QTest::newRow("never answered") << "drop"
                                        << "Shed Corner" << failed << false;
        // The toast comes at the limit and the new name still arrives afterwards, so a rename told
        // as failed may succeed in the end.
        QTest::newRow("answered after the limit") << "delay"
                                                  << "Shed Corner" << failed << true;
        QTest::newRow("empty name") << QString() << "   "
                                    << "Device name cannot be empty: the name was not changed" << false;
    }
    void aRenameWaitsWithinATimeLimit()
    {
        QFETCH(QString, fault);
        QFETCH(QString, typed);
        QFETCH(QString, toast);
        QFETCH(bool, renamed);
        // Deletes each toast as it reads it, so repeated calls collect each one once.
        const auto takeToasts = [] {
            QStringList texts;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* shown = qobject_cast<MsgTipToast*>(widget)) {
                    texts << shown->text();
                    delete shown;
                }
            }
            return texts;
        };
        // The limit is shared by the whole program, so the guard below sets it back however the
        // test ends. 300 ms is far below the 1500 ms delay used for the late answer.
        DeviceManager::setRenameTimeLimit(300);
        auto restore = qScopeGuard([] { DeviceManager::setRenameTimeLimit(0); });
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        auto* row = static_cast<TreeReviewDeviceItemWidget*>(tree->getDeviceWidget(id(4)));
        // Read from the row and not written out, because an earlier test may have renamed this
        // camera.
        const QString name = row->nameText();
        // The simulated cloud's list also holds requests of earlier tests, so only the growth from
        // here on counts.
        const int sent = int(simcloud_requests("ZJ_SetPeerDevName").size());
        if (fault == QLatin1String("drop"))
            simcloud_drop_next("ZJ_SetPeerDevName");
        else if (fault == QLatin1String("delay"))
            simcloud_delay_next("ZJ_SetPeerDevName", 1500);
        row->onEditBtnClicked();
        row->renameEdit()->setText(typed);
        row->onEditFinish();
        // The waiting mark shows at once, but only if a request went out: an empty name has
        // nothing to wait for.
        QCOMPARE(row->isRenamePendingShown(), !fault.isEmpty());
        QCOMPARE(DeviceManager::getInstance()->isRenamePending(id(4)), !fault.isEmpty());
        QCOMPARE(int(simcloud_requests("ZJ_SetPeerDevName").size()), sent + (fault.isEmpty() ? 0 : 1));
        QStringList toasts;
        // Each poll adds the toasts found to the list, so none is lost between polls and the total
        // can be checked at the end.
        QTRY_VERIFY_WITH_TIMEOUT((toasts += takeToasts()).contains(toast), 5000);
        QVERIFY(!row->isRenamePendingShown());
        QVERIFY(!DeviceManager::getInstance()->isRenamePending(id(4)));
        // For the late answer this falls between the limit at 300 ms and the reply at 1500 ms, so
        // the old name must still be there.
        QCOMPARE(row->nameText(), name);
        if (renamed) {
            QTRY_COMPARE_WITH_TIMEOUT(row->nameText(), typed, 5000);
            QCOMPARE(DeviceManager::getInstance()->getDeviceName(id(4)), typed);
        }
        QVERIFY(ModelSession::drain());
        toasts += takeToasts();
        // Exactly one toast in the whole test: the late answer brings neither a second failure nor
        // a success message.
        QCOMPARE(toasts, QStringList {toast});
        if (renamed) {
            // The cloud keeps the new name when the managers are rebuilt, so the old one is put
            // back for the tests that follow.
            QVERIFY(DeviceManager::getInstance()->modifyDeviceName(id(4), name));
            QTRY_COMPARE(DeviceManager::getInstance()->getDeviceName(id(4)), name);
        }
    }

    // A name too long for its row ends in an ellipsis within the row, in
    // every tree and in the group's header, where the count stays whole
    // beside it; text() keeps the whole name.
    void longNamesEndInAnEllipsis_data()
    {
        QTest::addColumn<DeviceTreeWidget::DeviceListType>("type");
        QTest::newRow("live") << DeviceTreeWidget::ReviewList;
        QTest::newRow("record") << DeviceTreeWidget::RecordList;
        QTest::newRow("alarm") << DeviceTreeWidget::AlarmList;
    }
    void longNamesEndInAnEllipsis()
    {
        QFETCH(DeviceTreeWidget::DeviceListType, type);
        const QString groupName = QStringLiteral("Warehouse North Gate");
        QCOMPARE(groupName.size(), 20);
        QVERIFY(GroupManager::getInstance()->modifyGroupInfo(GroupInfo(kYard, groupName)));
        const QString deviceName = QStringLiteral("Loading Dock Camera Over Door");
        QVERIFY(DeviceManager::getInstance()->modifyDeviceName(id(9), deviceName));
        // The new name must be in the device table before the tree is made, so that the rows are
        // built with it.
        QTRY_COMPARE(DeviceManager::getInstance()->getDeviceName(id(9)), deviceName);
        auto tree = makeTree(type);
        // Narrow enough that neither name fits; at a larger width no ellipsis would appear.
        tree->resize(260, 600);
        tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(tree.get()));
        tree->setLayMode(false);
        tree->onGroupExpandedChange(kDefault, true);

        // Finds the label by its whole name. That works only because text() keeps the full name
        // while shownText() holds the cut one.
        const auto nameLabel = [](QWidget* row, const QString& whole) -> BasicLabel* {
            for (auto* label : row->findChildren<BasicLabel*>())
                if (label->text() == whole)
                    return label;
            return nullptr;
        };
        QWidget* device = tree->getDeviceWidget(id(9));
        QWidget* header = tree->getGroupWidget(kYard);
        QVERIFY(device && header);
        QCOMPARE(static_cast<TreeDeviceItemWidget*>(device)->nameText(), deviceName);
        BasicLabel* groupLabel = nameLabel(header, groupName);
        for (const auto& [row, whole] : {std::pair {device, deviceName}, std::pair {header, groupName}}) {
            BasicLabel* name = nameLabel(row, whole);
            QVERIFY(name);
            // 0x2026 is the single ellipsis character, not three dots. The text is cut again when
            // the layout settles, hence the wait.
            QTRY_VERIFY2(name->shownText().endsWith(QChar(0x2026)), qPrintable(name->shownText()));
            // A label squeezed to almost nothing would also end in an ellipsis, so some of the
            // name has to remain.
            QVERIFY(name->shownText().size() > 3);
            // The label may be nested deeper, so its corner is mapped into the row before the two
            // rectangles are compared.
            const QRect inRow(name->mapTo(row, QPoint(0, 0)), name->size());
            QVERIFY2(QRect(QPoint(0, 0), row->size()).contains(inRow), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5")
                                                                                      .arg(inRow.x())
                                                                                      .arg(inRow.y())
                                                                                      .arg(inRow.width())
                                                                                      .arg(inRow.height())
                                                                                      .arg(row->width())));
            // A row wider than the view would pass the check above while its end is out of sight.
            QVERIFY(row->width() <= tree->viewport()->width());
        }
        if (type != DeviceTreeWidget::AlarmList) {
            for (auto* label : header->findChildren<BasicLabel*>()) {
                if (label == groupLabel)
                    continue;
                // Apart from the name, any label in the header has to be the count, and Yard holds
                // six cameras.
                QCOMPARE(label->text(), QStringLiteral("6"));
                // The count starts where the name ends or later, so a long name cannot run under
                // it.
                QVERIFY(label->x() >= groupLabel->geometry().right());
                // Wide enough for its text, so the count itself is not shortened.
                QVERIFY(label->width() >= AppLook::textWidth(label->fontMetrics(), label->text()));
            }
        }
    }

    void checkingDevicesMakesNoPlayer()
    {
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        tree->setCheckable(true);
        QSignalSpy hasChecked(tree.get(), &DeviceTreeWidget::sendHasCheckedDevice);
        QStringList checked;
        for (int n = 1; n <= 25; ++n) {
            // With the boxes shown, a press on the row is enough to check it; no release or click
            // on the box is needed.
            QTest::mousePress(tree->getDeviceWidget(id(n)), Qt::LeftButton);
            checked.append(id(n));
        }
        // One report for each camera, although the answer "something is checked" was already true
        // after the first.
        QCOMPARE(hasChecked.size(), 25);
        QCOMPARE(tree->getCheckedDevice().size(), 25);
        for (const QString& deviceId : checked)
            QVERIFY2(!ReviewPlayerManager::getInstance()->getPlayer(deviceId), qPrintable(deviceId));
        QVERIFY(!tree->isCheckedAll());
    }

    void menusAskTheFactoryForTheirDialogs_data()
    {
        QTest::addColumn<int>("gId");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("call");
        QTest::newRow("share group") << kYard << 54 << "shareGroup 1001";
        QTest::newRow("edit group") << kYard << 55 << "editGroup 1001";
        // The default group can be shared like the others.
        QTest::newRow("share default group") << kDefault << 54 << "shareGroup 1000";
    }
    void menusAskTheFactoryForTheirDialogs()
    {
        QFETCH(int, gId);
        QFETCH(int, entry);
        QFETCH(QString, call);
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        auto* header = static_cast<TopLevelItemWidget*>(tree->getGroupWidget(gId));
        MenuWidget* menu = header->groupMenu();
        // The menu decides which entries to show when it is about to open, so the signal is sent
        // by hand instead of opening it.
        emit menu->aboutToShow();
        // No factory is installed yet, so there is nothing to open the dialog and the entry is
        // hidden.
        QVERIFY(!menu->getAction(entry)->isVisible());

        RecordingFactory factory;
        DeviceTreeDialogFactory::install(&factory);
        // Sent again after the install: the entries keep their state until the menu is next about
        // to show.
        emit menu->aboutToShow();
        QVERIFY(menu->getAction(entry)->isVisible());
        header->onMenuClicked(menu->getAction(entry));
        // One call and no other, with the id of the group whose header was used.
        QCOMPARE(factory.calls, QStringList {call});
    }

    void deviceMenuMovesAndOpensPlayback()
    {
        auto tree = makeTree(DeviceTreeWidget::ReviewList);
        auto* row = static_cast<TreeReviewDeviceItemWidget*>(tree->getDeviceWidget(kFrontDoor));
        // The caller owns the menu, so the test frees it; the actions used below live as long as
        // the menu does.
        std::unique_ptr<MenuWidget> menu(row->createDeviceMenu());
        // Sharing needs a factory, and none is installed in this test.
        QVERIFY(!menu->getAction(53)->isVisible());
        QSignalSpy playback(tree.get(), &DeviceTreeWidget::sendRecordVideo);
        // Entry 52 asks for the recordings; the row passes the wish on and the tree reports it
        // with the camera's id.
        row->onDeviceMenuClicked(menu->getAction(52));
        QCOMPARE(playback.size(), 1);
        QCOMPARE(playback.first().first().toString(), QString(kFrontDoor));

        // Entry 0 opens a submenu of groups, where the id of each entry is the group's own id.
        auto* groups = static_cast<MenuWidget*>(menu->getAction(0)->menu());
        row->onDeviceMenuClicked(groups->getAction(kEmpty));
        // The target group had no cameras, so after the move it lists exactly this one.
        QTRY_COMPARE(childIds(*tree, kEmpty), QStringList {kFrontDoor});
    }

private:
    std::unique_ptr<ModelSession> m_session;
};

// Supplies main() with a QApplication. The test class is declared in this source file, so the
// generated moc code has to be included after it.
QTEST_MAIN(tst_DeviceTreeWidget)
#include "tst_devicetreewidget.moc"
