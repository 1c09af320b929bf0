// The group dialog on the demo account: each refusal of the name and of the
// group count toasts and keeps the dialog with its input; names are saved
// trimmed; a new group takes the checked devices under the id the group
// manager gave it; membership moves both ways in edit mode; an empty new
// group; Return in a field never saves.
#include "PageSession.h"
#include "SharingTestSupport.h"

#include "BasicPushButton.h"
#include "ConfigManager.h"
#include "DeviceListFailureView.h"
#include "DeviceSelectItemWidget.h"
#include "DeviceSelectListWidget.h"
#include "GroupDetailedDialog.h"
#include "GroupManager.h"
#include "LineEditFrame.h"
#include "SearchLineEdit.h"

#include <QCheckBox>
#include <QCompleter>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>

// Drives the dialog against the live group and device managers of one session and judges outcomes
// by what those managers hold afterwards as well as by the dialog itself. A test opens the dialog
// with a group's id, or -1 for a new group, types a name, ticks devices through deviceBox() and
// calls the OK or Cancel slot by name. The managers outlive a test, so init() builds the same
// starting groups before each test and data row, and cleanup() deletes them again. The expected
// ids, counts and member lists depend on that fixed start.
class tst_GroupDetailedDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // QtTest runs the slots in the order they are declared here. A slot ending in _data fills the
    // table for the slot of the same name, which then runs once per row with init() and cleanup()
    // around every row.
    void opensInItsMode_data();
    void opensInItsMode();
    void refusalsToastAndKeepTheInput_data();
    void refusalsToastAndKeepTheInput();
    void namesAreSavedTrimmed_data();
    void namesAreSavedTrimmed();
    void newGroupTakesTheCheckedDevicesUnderItsNewId();
    void emptyNewGroup();
    void editMovesMembersBothWays();
    void cancelChangesNothing();
    void returnInAFieldNeverSaves();
    void selectAllFollowsTheBlocks();
    void searchScrollsToTheDevicesBlock_data();
    void searchScrollsToTheDevicesBlock();
    void anUnreadListShowsItsFailureUntilItArrives();

private:
    // Member lists are compared in ascending order of these ids, whatever the order in which the
    // boxes were clicked.
    static inline const QString kFrontDoor = QStringLiteral("WDP0000001");
    static inline const QString kBackYard = QStringLiteral("WDP0000002");
    static inline const QString kGarage = QStringLiteral("WDP0000003");
    static inline const QString kLivingRoom = QStringLiteral("WDP0000004");
    static inline const QString kViewerPorch = QStringLiteral("WDP0000027");

    // "Yard" with Back Yard and Garage, "Shop" with Living Room, then empty
    // groups "G3".. up to `count` groups in all (the default group counts).
    void makeGroups(int count = 3);
    int groupId(const QString& name) const;
    QStringList groupNames() const;
    static QStringList members(int gId);
    static QCheckBox* deviceBox(GroupDetailedDialog& dialog, const QString& deviceId);

    // One session serves the whole run, so whatever a test changes in it stays until cleanup()
    // puts it back.
    PageSession m_session;
};

// A failed start fails initTestCase(), and QtTest then skips the test functions instead of running
// them without a session.
void tst_GroupDetailedDialog::initTestCase()
{
    QVERIFY(m_session.start());
}

void tst_GroupDetailedDialog::cleanupTestCase()
{
    GroupManager::clear();
    m_session.stop();
}

// A failed check inside makeGroups() makes QtTest skip the test body when it is called from here.
void tst_GroupDetailedDialog::init()
{
    makeGroups();
}

// Runs after failed tests too, so a check that returns early from a test body leaves no groups
// behind for the next one.
void tst_GroupDetailedDialog::cleanup()
{
    GroupManager* groups = GroupManager::getInstance();
    for (const GroupInfo& group : groups->getGroupList()) {
        // The default group is there before makeGroups() adds anything, and it is the one group
        // that must survive.
        if (group.id != GroupManager::getDefaultGroupId())
            groups->deleteGroup(group.id);
    }
    QVERIFY(ModelSession::drain());
    // Toasts are compared as exact lists, so one left over here could show up in the next test's
    // list.
    SharingTest::takeToasts();
}

// Tops the groups up to `count` and adds nothing when there are enough, so a test may call it
// again after init(). On a fresh start the default group is number 1, so n runs over 2 and 3. A
// later makeGroups(20) starts at n = 4 and adds G4 to G20. A failed check returns from this helper
// only, so a test body calling it goes on with the failure recorded.
void tst_GroupDetailedDialog::makeGroups(int count)
{
    GroupManager* groups = GroupManager::getInstance();
    for (int n = groups->getGroupList().size() + 1; n <= count; ++n) {
        const QString name = n == 2   ? QStringLiteral("Yard")
                             : n == 3 ? QStringLiteral("Shop")
                                      : QStringLiteral("G%1").arg(n);
        // The -1 is a placeholder: addGroup() writes the real id into `group`, and the
        // switchGroup() calls below rely on that, so they must come after it.
        GroupInfo group(-1, name);
        QVERIFY(groups->addGroup(group));
        if (n == 2)
            DeviceManager::getInstance()->switchGroup(QStringList {kBackYard, kGarage}, group.id);
        if (n == 3)
            DeviceManager::getInstance()->switchGroup(QStringList {kLivingRoom}, group.id);
    }
    // init() has already made three groups, so a smaller count still finds three.
    QCOMPARE(groups->getGroupList().size(), qMax(count, 3));
}

// Matches the name exactly, letter case included, and gives -1 when no group has it. Tests use
// that -1 to show that a group was not created.
int tst_GroupDetailedDialog::groupId(const QString& name) const
{
    for (const GroupInfo& group : GroupManager::getInstance()->getGroupList()) {
        if (group.name == name)
            return group.id;
    }
    return -1;
}

QStringList tst_GroupDetailedDialog::groupNames() const
{
    QStringList names;
    for (const GroupInfo& group : GroupManager::getInstance()->getGroupList())
        names << group.name;
    return names;
}

QStringList tst_GroupDetailedDialog::members(int gId)
{
    return DeviceManager::getInstance()->getDeviceIdList(gId);
}

// Finds the box by the device id in its "deviceId" property, looking through the blocks of all
// groups. The result is null when no block has the device; most callers click it at once, so they
// must name a device that is in the list.
QCheckBox* tst_GroupDetailedDialog::deviceBox(GroupDetailedDialog& dialog, const QString& deviceId)
{
    for (DeviceSelectItemWidget* block : dialog.deviceList()->blocks()) {
        for (QCheckBox* box : block->deviceBoxes()) {
            if (box->property("deviceId").toString() == deviceId)
                return box;
        }
    }
    return nullptr;
}

void tst_GroupDetailedDialog::opensInItsMode_data()
{
    QTest::addColumn<QString>("group"); // empty: a new group
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("checked");
    QTest::newRow("create") << ""
                            << "Create Group"
                            << "" << QStringList();
    QTest::newRow("edit Yard") << "Yard"
                               << "Edit Group"
                               << "Yard" << QStringList {kBackYard, kGarage};
    QTest::newRow("edit Shop") << "Shop"
                               << "Edit Group"
                               << "Shop" << QStringList {kLivingRoom};
}

void tst_GroupDetailedDialog::opensInItsMode()
{
    QFETCH(QString, group);
    QFETCH(QString, title);
    QFETCH(QString, name);
    QFETCH(QStringList, checked);
    // -1 is how the dialog is told to create a group; groupId() would also give -1 for a misspelt
    // name and quietly turn an edit row into a create row.
    const int gId = group.isEmpty() ? -1 : groupId(group);
    GroupDetailedDialog dialog(gId);
    QCOMPARE(dialog.groupId(), gId);
    // The title is looked for among all labels by its text, so the test does not depend on the
    // name or place of the title label.
    bool titled = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        titled = titled || label->text() == title;
    QVERIFY(titled);
    QCOMPARE(dialog.nameEdit()->text(), name);
    QCOMPARE(dialog.deviceList()->getSelectedDeviceId(), checked);
    // Each row leaves some device unchecked, Front Door among them, so "select all" must start
    // off.
    QVERIFY(!dialog.selectAllBox()->isChecked());
}

void tst_GroupDetailedDialog::refusalsToastAndKeepTheInput_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<QString>("group"); // empty: a new group
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("toast");
    const QString empty = QStringLiteral("Please enter group name");
    const QString tooLong = QStringLiteral("The group name cannot exceed 20 characters");
    const QString taken = QStringLiteral("The group name already exists");
    const QString full = QStringLiteral("Failed to add group (up to 20 groups can be created)");
    QTest::newRow("create, empty") << 3 << ""
                                   << "" << empty;
    QTest::newRow("create, spaces only") << 3 << ""
                                         << "    " << empty;
    QTest::newRow("create, 21 characters") << 3 << "" << QString(21, QLatin1Char('n')) << tooLong;
    // The spaces make this 23 characters as typed and 21 once trimmed, which is still one too
    // many.
    QTest::newRow("create, 21 characters with spaces around") << 3 << ""
                                                              << " " + QString(21, 'n') + " " << tooLong;
    QTest::newRow("create, another group's name") << 3 << ""
                                                  << "Shop" << taken;
    // Only the trimmed text equals "Yard", so this shows that the comparison with other names is
    // made after trimming.
    QTest::newRow("create, another group's name with spaces") << 3 << ""
                                                              << "  Yard " << taken;
    // The limit counts the default group: makeGroups(20) gives 20 groups in all, and a free, valid
    // name is then refused for the count alone.
    QTest::newRow("create, 20 groups") << 20 << ""
                                       << "Garden" << full;
    // Both refusals apply here. The expected toast fixes their order: the name is checked before
    // the count.
    QTest::newRow("create, 20 groups, a taken name first") << 20 << ""
                                                           << "Yard" << taken;
    QTest::newRow("edit, empty") << 3 << "Yard"
                                 << " " << empty;
    QTest::newRow("edit, 21 characters") << 3 << "Yard" << QString(21, QLatin1Char('y')) << tooLong;
    QTest::newRow("edit, another group's name") << 3 << "Yard"
                                                << "Shop" << taken;
}

void tst_GroupDetailedDialog::refusalsToastAndKeepTheInput()
{
    QFETCH(int, groups);
    QFETCH(QString, group);
    QFETCH(QString, name);
    QFETCH(QString, toast);
    // Must come before the snapshots below, since it may add groups that would otherwise look like
    // changes made by the dialog.
    makeGroups(groups);
    const QStringList namesBefore = groupNames();
    const QStringList yardBefore = members(groupId("Yard"));
    const int gId = group.isEmpty() ? -1 : groupId(group);
    GroupDetailedDialog dialog(gId);
    dialog.show();
    dialog.nameEdit()->setText(name);
    // Front Door belongs to the default group, so its box starts unchecked in both modes and one
    // click is a change that a refusal must keep in the dialog but not store.
    QCheckBox* box = deviceBox(dialog, kFrontDoor);
    box->click();
    QVERIFY(box->isChecked());
    // The slot is called through the meta-object by its name, so renaming it breaks this call at
    // run time and not when compiling. The dialog lives in this thread, so the slot has finished
    // when the call returns.
    QMetaObject::invokeMethod(&dialog, "onOkBtnClicked");
    // The whole list is compared, so a second toast fails the test as much as a wrong one.
    QCOMPARE(SharingTest::takeToasts(), QStringList {toast});
    QVERIFY(dialog.isVisible());
    // 0 is also the value of QDialog::Rejected, so it is the visibility check above that tells an
    // open dialog from a cancelled one.
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(dialog.nameEdit()->text(), name);
    QVERIFY(box->isChecked());
    QCOMPARE(groupNames(), namesBefore);
    QCOMPARE(members(groupId("Yard")), yardBefore);
    // The box is still checked in the dialog, yet the device has not left its group.
    QVERIFY(members(GroupManager::getDefaultGroupId()).contains(kFrontDoor));
}

void tst_GroupDetailedDialog::namesAreSavedTrimmed_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<QString>("group"); // empty: a new group
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("saved");
    const QString twenty(20, QLatin1Char('t'));
    QTest::newRow("create, spaces around") << 3 << ""
                                           << "  Garden\t"
                                           << "Garden";
    QTest::newRow("create, 20 characters") << 3 << "" << twenty << twenty;
    QTest::newRow("create, pasted with a line break") << 3 << ""
                                                      << "  Porch\nCam  "
                                                      << "Porch Cam";
    // Typed, this is 10 + 2 + 9 = 21 characters. The "\r\n" pair is saved as one space, which
    // makes 20 and just fits, so the length must be taken after line breaks are replaced.
    QTest::newRow("create, 20 characters with a line break inside")
        << 3 << "" << twenty.left(10) + "\r\n" + twenty.left(9) << twenty.left(10) + " " + twenty.left(9);
    QTest::newRow("create, one character") << 3 << ""
                                           << "G"
                                           << "G";
    // The counterpart of the refusal at 20 groups: with 19 there is room for exactly one more.
    QTest::newRow("create the 20th group") << 19 << ""
                                           << "Garden"
                                           << "Garden";
    // Names that differ only in case are different names, so "yard" is added beside "Yard" and the
    // count goes up by one.
    QTest::newRow("create, a name differing in case") << 3 << ""
                                                      << "yard"
                                                      << "yard";
    // A group keeping its own name must not be refused as a name already taken.
    QTest::newRow("edit, its own name") << 3 << "Yard"
                                        << "Yard"
                                        << "Yard";
    QTest::newRow("edit, its own name with spaces") << 3 << "Yard"
                                                    << " Yard "
                                                    << "Yard";
    QTest::newRow("edit, renamed") << 3 << "Yard"
                                   << "Back Garden"
                                   << "Back Garden";
    QTest::newRow("edit, a tab inside") << 3 << "Yard"
                                        << "Back\tGarden"
                                        << "Back Garden";
    // The limit applies to adding a group only; a rename at 20 groups still goes through.
    QTest::newRow("edit at 20 groups") << 20 << "Shop"
                                       << "Shop Two"
                                       << "Shop Two";
}

void tst_GroupDetailedDialog::namesAreSavedTrimmed()
{
    QFETCH(int, groups);
    QFETCH(QString, group);
    QFETCH(QString, name);
    QFETCH(QString, saved);
    makeGroups(groups);
    const int count = GroupManager::getInstance()->getGroupList().size();
    const int gId = group.isEmpty() ? -1 : groupId(group);
    GroupDetailedDialog dialog(gId);
    dialog.show();
    dialog.nameEdit()->setText(name);
    QMetaObject::invokeMethod(&dialog, "onOkBtnClicked");
    QCOMPARE(SharingTest::takeToasts(), QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    // Creating adds one group and editing adds none: the 20th group row goes from 19 to 20, while
    // the rename at 20 groups stays at 20.
    QCOMPARE(GroupManager::getInstance()->getGroupList().size(), count + (group.isEmpty() ? 1 : 0));
    const int savedId = groupId(saved);
    // Added groups get ids above the default group's, so this also fails when groupId() gives -1
    // because the name was not saved.
    QVERIFY(savedId > GroupManager::getDefaultGroupId());
    // A rename must keep the id, as members are looked up by it.
    if (!group.isEmpty())
        QCOMPARE(savedId, gId);
}

void tst_GroupDetailedDialog::newGroupTakesTheCheckedDevicesUnderItsNewId()
{
    const int yard = groupId("Yard");
    GroupDetailedDialog dialog(-1);
    dialog.show();
    dialog.nameEdit()->setText(QStringLiteral("Garden"));
    // Two of the default group, one of Yard's and a device shared with the
    // account.
    for (const QString& deviceId : {kFrontDoor, kGarage, kViewerPorch, QStringLiteral("WDP0000009")})
        deviceBox(dialog, deviceId)->click();
    QMetaObject::invokeMethod(&dialog, "onOkBtnClicked");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const int garden = groupId("Garden");
    QVERIFY(garden > yard);
    // Viewer Porch was clicked before WDP0000009 but comes last: the members are listed by id and
    // not by the order of the clicks.
    QCOMPARE(members(garden), (QStringList {kFrontDoor, kGarage, QStringLiteral("WDP0000009"), kViewerPorch}));
    // A device is in one group at a time, so Garage leaves Yard when the new group takes it.
    QCOMPARE(members(yard), QStringList {kBackYard});
    // A new group has the id -1 until it is added; devices moved before that would be found here.
    QCOMPARE(members(-1), QStringList());
    // What is stored names the new id, never -1.
    DeviceManager::getInstance()->saveData();
    QFile stored(ConfigManager::getInstance()->getDeviceDataPath());
    QVERIFY(stored.open(QIODevice::ReadOnly));
    const QByteArray data = stored.readAll();
    QVERIFY(data.contains(QByteArray::number(garden)));
    // This searches the raw bytes of the whole file, so "-1" in any stored field fails it, not
    // just in a group id. The data is printed on failure to show where it is.
    QVERIFY2(!data.contains("-1"), data.constData());
}

void tst_GroupDetailedDialog::emptyNewGroup()
{
    const QStringList defaultBefore = members(GroupManager::getDefaultGroupId());
    GroupDetailedDialog dialog(-1);
    dialog.show();
    dialog.nameEdit()->setText(QStringLiteral("Later"));
    QMetaObject::invokeMethod(&dialog, "onOkBtnClicked");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const int later = groupId("Later");
    // If the group had not been saved, `later` would be -1.
    QVERIFY(GroupManager::getInstance()->exist(later));
    QCOMPARE(members(later), QStringList());
    QCOMPARE(members(GroupManager::getDefaultGroupId()), defaultBefore);
}

void tst_GroupDetailedDialog::editMovesMembersBothWays()
{
    const int yard = groupId("Yard");
    const int shop = groupId("Shop");
    GroupDetailedDialog dialog(yard);
    dialog.show();
    deviceBox(dialog, kBackYard)->click();   // out of Yard
    deviceBox(dialog, kLivingRoom)->click(); // from Shop
    deviceBox(dialog, kFrontDoor)->click();  // from the default group
    // Only members of the edited group that are now unchecked are listed. Garage is still checked,
    // and the two newly checked devices were never in Yard, so Back Yard stands alone.
    QCOMPARE(dialog.deviceList()->getOldGroupUnCheckedDevice(), QStringList {kBackYard});
    QMetaObject::invokeMethod(&dialog, "onOkBtnClicked");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(members(yard), (QStringList {kFrontDoor, kGarage, kLivingRoom}));
    QCOMPARE(members(shop), QStringList());
    // An unchecked member is not left without a group: saving hands it to the default group.
    QVERIFY(members(GroupManager::getDefaultGroupId()).contains(kBackYard));
    QVERIFY(!members(GroupManager::getDefaultGroupId()).contains(kFrontDoor));
    // Shop has lost its only member but stays in the list, and the order of the groups is
    // unchanged.
    QCOMPARE(groupNames(), (QStringList {GroupManager::getInstance()->getGroupInfo(1000).name, "Yard", "Shop"}));
}

void tst_GroupDetailedDialog::cancelChangesNothing()
{
    const int yard = groupId("Yard");
    GroupDetailedDialog dialog(yard);
    dialog.show();
    // Name and membership are both changed first, so that a Cancel that stored either one would be
    // noticed below.
    dialog.nameEdit()->setText(QStringLiteral("Renamed"));
    deviceBox(dialog, kBackYard)->click();
    deviceBox(dialog, kFrontDoor)->click();
    QMetaObject::invokeMethod(&dialog, "onCancelBtnClicked");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(GroupManager::getInstance()->getGroupInfo(yard).name, QStringLiteral("Yard"));
    QCOMPARE(members(yard), (QStringList {kBackYard, kGarage}));
}

void tst_GroupDetailedDialog::returnInAFieldNeverSaves()
{
    GroupDetailedDialog dialog(-1);
    dialog.show();
    // The key presses need a window that is active, or setFocus() does not give the field the
    // keyboard focus.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The cast gives both entries of the braced list the same type, which the loop needs to deduce
    // it.
    for (LineEditFrame* field : {dialog.nameEdit(), static_cast<LineEditFrame*>(dialog.searchEdit())}) {
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), QStringLiteral("Garage"));
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        // QDialog answers Return and Enter by clicking its default button, so the key is also sent
        // to the dialog itself, past the fields.
        QTest::keyClick(&dialog, Qt::Key_Enter);
    }
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    // The name field now holds "Garage", a valid name no group has, with only three groups
    // present. A save would therefore have succeeded and left this group behind.
    QCOMPARE(groupId("Garage"), -1);
    QCOMPARE(SharingTest::takeToasts(), QStringList());
}

void tst_GroupDetailedDialog::selectAllFollowsTheBlocks()
{
    GroupDetailedDialog dialog(groupId("Shop"));
    dialog.show();
    dialog.selectAllBox()->click();
    QVERIFY(dialog.selectAllBox()->isChecked());
    QCOMPARE(dialog.deviceList()->getSelectedDeviceId().size(),
             DeviceManager::getInstance()->getDeviceInfoList().size());
    // One unchecked device is enough to clear "select all", and checking it again sets it, without
    // a click on that box itself.
    deviceBox(dialog, kGarage)->click();
    QVERIFY(!dialog.selectAllBox()->isChecked());
    deviceBox(dialog, kGarage)->click();
    QVERIFY(dialog.selectAllBox()->isChecked());
    dialog.selectAllBox()->click();
    QCOMPARE(dialog.deviceList()->getSelectedDeviceId(), QStringList());
    // All devices are unchecked now, but only Living Room was in Shop when the dialog opened, so
    // it alone counts as removed.
    QCOMPARE(dialog.deviceList()->getOldGroupUnCheckedDevice(), QStringList {kLivingRoom});
}

void tst_GroupDetailedDialog::searchScrollsToTheDevicesBlock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("block"); // the group scrolled to; empty: no scrolling
    // The rows fix what matches: part of a name does, in the same letter case, while an id must be
    // typed whole. Without a match the list stays at the top.
    QTest::newRow("part of a name") << "Living R"
                                    << "Shop";
    QTest::newRow("a whole id") << kLivingRoom << "Shop";
    QTest::newRow("a name in another letter case") << "living room"
                                                   << "";
    QTest::newRow("part of an id") << "WDP000000"
                                   << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_GroupDetailedDialog::searchScrollsToTheDevicesBlock()
{
    QFETCH(QString, text);
    QFETCH(QString, block);
    GroupDetailedDialog dialog(-1);
    dialog.show();
    // The positions of the blocks and the range of the scroll bar are read below, so the window
    // has to be shown and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QScrollBar* bar = dialog.deviceList()->scrollArea()->verticalScrollBar();
    // With everything in view nothing could scroll, and the rows that expect a jump would prove
    // nothing.
    QVERIFY(bar->maximum() > 0);
    dialog.searchEdit()->setText(text);
    dialog.searchEdit()->onHeadIconClicked();
    int expected = 0;
    for (DeviceSelectItemWidget* shown : dialog.deviceList()->blocks()) {
        if (!block.isEmpty() && shown->getGroupId() == groupId(block))
            expected = qMin(shown->y(), bar->maximum());
    }
    // An expected value of 0 would match a list that never moved, so a row naming a block must
    // have one below the top.
    QVERIFY(block.isEmpty() || expected > 0);
    QCOMPARE(bar->value(), expected);
}

// The account's list refused: the dialog says so with Retry where the devices
// would be, rather than an empty list to choose from; the devices and their
// suggestions fill in when the list arrives.
void tst_GroupDetailedDialog::anUnreadListShowsItsFailureUntilItArrives()
{
    DeviceManager::clear();
    QVERIFY(ModelSession::drain());
    // The failure has to be set up before the next getInstance(), because the manager made after
    // clear() must already report its list as failed on the line below.
    simcloud_fail_next("ZJ_GetGroupInfoList", -1);
    QVERIFY(DeviceManager::getInstance()->isListFailed());
    GroupDetailedDialog dialog(-1);
    dialog.show();
    QVERIFY(dialog.isListFailureShown());
    // isVisibleTo() asks whether the widget would show along with the dialog, so it tells a hidden
    // list apart from a window that is not on screen yet.
    QVERIFY(!dialog.deviceList()->isVisibleTo(&dialog));
    QVERIFY(!dialog.selectAllBox()->isVisibleTo(&dialog));
    auto* retry = dialog.findChild<DeviceListFailureView*>()->retryButton();
    QVERIFY(retry->isVisibleTo(&dialog));

    retry->click();
    // The answer to the retry may come later, so this polls while events are processed. The
    // failure was set for the next call only, so this request gets through.
    QTRY_VERIFY(!dialog.isListFailureShown());
    QVERIFY(dialog.deviceList()->isVisibleTo(&dialog));
    QVERIFY(dialog.selectAllBox()->isVisibleTo(&dialog));
    dialog.selectAllBox()->click();
    // Guards the comparison below, which would also hold with no devices at all, 0 against 0.
    QVERIFY(DeviceManager::getInstance()->getDeviceInfoList().size() > 3);
    QCOMPARE(dialog.deviceList()->getSelectedDeviceId().size(),
             DeviceManager::getInstance()->getDeviceInfoList().size());
    QVERIFY(deviceBox(dialog, kLivingRoom));
    QVERIFY(dialog.searchEdit()->lineEdit()->completer());
    // A completer can exist with nothing to suggest, so its rows are checked too; the dialog was
    // built before any device was known.
    QVERIFY(dialog.searchEdit()->lineEdit()->completer()->model()->rowCount() > 0);
}

// Makes the QApplication that the dialogs need and runs the slots. The class is declared in this
// .cpp, so the .moc include after it has to stay for Q_OBJECT to link.
QTEST_MAIN(tst_GroupDetailedDialog)
#include "tst_groupdetaileddialog.moc"
