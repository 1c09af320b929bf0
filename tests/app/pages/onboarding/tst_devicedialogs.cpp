// The factory that runs the sharing and group dialogs, in the main window of
// the demo account: the tree's menu entries 53 to 55 and the list's add-group
// button each open their dialog for the right device or group; a refused
// share is toasted by the main window; a forced logout while a dialog runs
// (with a look-up in flight) deletes it and brings the login window back,
// twenty times over.
#include "SharingTestSupport.h"
#include "../../shell/ShellTest.h"

#include "BaseContentWindow.h"
#include "BaseListWidget.h"
#include "DeviceDialogs.h"
#include "DeviceManager.h"
#include "DeviceSharingDialog.h"
#include "DeviceTreeWidget.h"
#include "GroupDetailedDialog.h"
#include "GroupManager.h"
#include "LoginWindow.h"
#include "MainObject.h"
#include "MainWindow.h"
#include "MenuWidget.h"
#include "MsgTipDialog.h"
#include "ReviewDeviceListWidget.h"
#include "SearchLineEdit.h"
#include "TopLevelItemWidget.h"
#include "TreeReviewDeviceItemWidget.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// The live page reduced to its device list: the rows that open the dialogs
// live in the main window and go with it.
class SharingProbeLivePage : public BaseContentWindow
{
public:
    SharingProbeLivePage()
    {
        auto* layout = new QVBoxLayout(this);
        // The list is a child of the page, so deviceList() can find it from the main window with a
        // recursive search, and it is destroyed together with the page.
        list = new ReviewDeviceListWidget(this);
        layout->addWidget(list);
    }
    ReviewDeviceListWidget* list = nullptr;
};

// One MainObject serves all the test functions, so an account signed in by one data row is still
// signed in for the next; signIn() copes with both cases. Groups live on between rows too, so a
// row that adds one deletes it again, except the Yard of the logout rows, which is looked up by
// name and reused.
class tst_DeviceDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void entriesOpenTheirDialogs_data();
    void entriesOpenTheirDialogs();
    void refusedShareIsToastedByTheMainWindow();
    void rowGoesWhileItsDialogRuns_data();
    void rowGoesWhileItsDialogRuns();
    void forcedLogoutWhileADialogRuns_data();
    void forcedLogoutWhileADialogRuns();

private:
    static inline const QString kFrontDoor = QStringLiteral("WDP0000001");
    static inline const QString kBackYard = QStringLiteral("WDP0000002");

    // Signs the demo account in and waits for the main window's list.
    bool signIn();
    ReviewDeviceListWidget* deviceList() const;
    // Opens `entry` (53 on Front Door, 54 or 55 on the header of `gId`, 0
    // the add-group button); returns when the dialog has closed.
    void open(int entry, int gId);

    std::unique_ptr<ModelSession> m_session;
    std::unique_ptr<MainObject> m_object;
    // The factory is installed by its address, so it has to be uninstalled before this object is
    // destroyed; cleanupTestCase() does that.
    DeviceDialogs m_dialogs;
};

void tst_DeviceDialogs::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    // The probe page is registered before the first sign-in, because the main window that holds it
    // is built only after a login.
    MainWindow::registerPage(MainWindow::LivePage, [](QWidget*) { return new SharingProbeLivePage(); });
    DeviceTreeDialogFactory::install(&m_dialogs);
    m_object = std::make_unique<MainObject>();
}

void tst_DeviceDialogs::cleanupTestCase()
{
    // The teardown runs against the order of the setup: the main object goes first, while the
    // factory and the session it was created under still exist. Deferred deletions are then
    // flushed by hand, since no event loop is running here that would carry them out.
    m_object.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DeviceTreeDialogFactory::install(nullptr);
    for (int id = 0; id < MainWindow::PageCount; ++id)
        MainWindow::registerPage(id, nullptr);
    m_session.reset();
}

void tst_DeviceDialogs::cleanup()
{
    // The pending cloud work is drained before the toasts are taken, so that a late answer cannot
    // leave its toast to be counted by the next row.
    QVERIFY(ModelSession::drain());
    SharingTest::takeToasts();
    simcloud_reset();
}

bool tst_DeviceDialogs::signIn()
{
    // Logs in only when there is no main window. A row that follows one without a logout finds the
    // window still there and goes straight to the waits below, which then succeed at once.
    if (!m_object->mainWindow()
        && !ModelSession::login(QString::fromLatin1(ModelSession::kDemoMobile),
                                QString::fromLatin1(ModelSession::kDemoPassword)))
        return false;
    // The main window can exist before it is built, so both are waited for. The pointer is fetched
    // again on each poll because it starts out null.
    if (!QTest::qWaitFor([this] { return m_object->mainWindow() && m_object->mainWindow()->isBuilt(); }, 10000))
        return false;
    return QTest::qWaitFor(
        [this] {
            // The list may not be there yet on the first polls, hence the null check. The header
            // of the default group is taken as the sign that the tree has been filled and that
            // open() can work on it.
            ReviewDeviceListWidget* list = deviceList();
            return list && list->tree()->getGroupWidget(GroupManager::getDefaultGroupId());
        },
        10000);
}

ReviewDeviceListWidget* tst_DeviceDialogs::deviceList() const
{
    MainWindow* main = m_object->mainWindow();
    return main ? main->findChild<ReviewDeviceListWidget*>() : nullptr;
}

// Arm SharingTest::whenModal before calling this: the handlers below run the dialog in a nested
// event loop, and the armed callback is what closes it. A check that fails in here leaves only
// this function, so the caller's own checks still run.
void tst_DeviceDialogs::open(int entry, int gId)
{
    ReviewDeviceListWidget* list = deviceList();
    DeviceTreeWidget* tree = list->tree();
    if (entry == 0) {
        list->onAddGroupBtnClicked();
    } else if (entry == 53) {
        // The default group is expanded first and the device's row is then waited for, so Front
        // Door has to be in the default group whenever entry 53 is used.
        tree->onGroupExpandedChange(GroupManager::getDefaultGroupId(), true);
        QTRY_VERIFY(tree->getDeviceWidget(kFrontDoor));
        auto* row = qobject_cast<TreeReviewDeviceItemWidget*>(tree->getDeviceWidget(kFrontDoor));
        QVERIFY(row);
        // The row can be deleted while its dialog runs, by a group change or a logout, and the
        // menu may go with it. The guarded pointer turns null in that case, and deleting null does
        // nothing. The row itself must not be touched after onDeviceMenuClicked().
        QPointer<MenuWidget> menu = row->createDeviceMenu();
        QVERIFY(menu->getAction(53)->isVisible());
        QVERIFY(menu->getAction(53)->isEnabled());
        row->onDeviceMenuClicked(menu->getAction(53));
        delete menu.data();
    } else {
        auto* header = qobject_cast<TopLevelItemWidget*>(tree->getGroupWidget(gId));
        QVERIFY(header);
        // The menu is never popped up here, so its signal is emitted by hand to let the header
        // bring the entries up to date before their visibility is checked.
        emit header->groupMenu()->aboutToShow();
        QAction* action = header->groupMenu()->getAction(entry);
        QVERIFY(action->isVisible());
        // This has to stay the last use of the header: when the call returns, the group may have
        // been deleted and the header with it.
        header->onMenuClicked(action);
    }
}

void tst_DeviceDialogs::entriesOpenTheirDialogs_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("localGroup"); // on the group "Yard", else the default group
    QTest::addColumn<QString>("dialogClass");
    QTest::newRow("53 shares the device") << 53 << false << "DeviceSharingDialog";
    QTest::newRow("54 shares the default group") << 54 << false << "DeviceSharingDialog";
    QTest::newRow("54 shares a group") << 54 << true << "DeviceSharingDialog";
    QTest::newRow("55 edits a group") << 55 << true << "GroupDetailedDialog";
    QTest::newRow("add-group button creates") << 0 << false << "GroupDetailedDialog";
}

void tst_DeviceDialogs::entriesOpenTheirDialogs()
{
    QFETCH(int, entry);
    QFETCH(bool, localGroup);
    QFETCH(QString, dialogClass);
    QVERIFY(signIn());
    int gId = GroupManager::getDefaultGroupId();
    if (localGroup) {
        // The id of -1 marks a group that does not exist yet; addGroup() writes the real id into
        // the object, which is why yard.id is read only afterwards.
        GroupInfo yard(-1, QStringLiteral("Yard"));
        QVERIFY(GroupManager::getInstance()->addGroup(yard));
        gId = yard.id;
        // Of these two devices only Back Yard is the account's own, so the share of this group is
        // expected to list one device although the group holds two.
        DeviceManager::getInstance()->switchGroup(QStringList {kBackYard, QStringLiteral("WDP0000028")}, gId);
        QTRY_VERIFY(deviceList()->tree()->getGroupWidget(gId));
    }
    QString opened;
    QStringList shared;
    // Starts at -2 because -1 is a real answer, the one a dialog for a new group gives. If no
    // group dialog ever opened, the checks at the end would fail instead of passing by accident.
    int edited = -2;
    // The callback runs inside open(), so the locals it captures by reference are still alive.
    // Rejecting the dialog ends its event loop and lets open() return.
    SharingTest::whenModal<QDialog>([&](QDialog* dialog) {
        opened = QString::fromLatin1(dialog->metaObject()->className());
        if (auto* sharing = qobject_cast<DeviceSharingDialog*>(dialog))
            shared = sharing->deviceIds();
        if (auto* group = qobject_cast<GroupDetailedDialog*>(dialog))
            edited = group->groupId();
        dialog->reject();
    });
    open(entry, gId);
    QCOMPARE(opened, dialogClass);
    if (entry == 53)
        QCOMPARE(shared, QStringList {kFrontDoor});
    if (entry == 54) {
        // The dialog is compared with the manager's list of own devices, and the list must not be
        // empty as well, since two empty lists would also be equal.
        QCOMPARE(shared, DeviceManager::getInstance()->getOwnerDeviceIdList(true, gId));
        QVERIFY(!shared.isEmpty());
        if (localGroup)
            QCOMPARE(shared, QStringList {kBackYard});
    }
    if (entry == 55)
        QCOMPARE(edited, gId);
    if (entry == 0)
        QCOMPARE(edited, -1);
    // Closed and deleted: no dialog is left behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_object->mainWindow()->findChildren<BaseDialog*>().size(), 0);
    // The group is removed so that the next row can add its own Yard.
    if (localGroup)
        QVERIFY(GroupManager::getInstance()->deleteGroup(gId));
}

void tst_DeviceDialogs::refusedShareIsToastedByTheMainWindow()
{
    QVERIFY(signIn());
    // The viewer has to be found before the fault is set, as the share button is enabled only by a
    // listed account. The fault is set right before the click, so that it meets the share request.
    SharingTest::whenModal<DeviceSharingDialog>([](DeviceSharingDialog* dialog) {
        dialog->searchEdit()->setText(QString::fromLatin1(SharingTest::kViewerEmail));
        dialog->searchEdit()->onHeadIconClicked();
        QTRY_VERIFY(dialog->shareButton()->isEnabled());
        simcloud_fail_next("ZJ_AddUserToGroupByUserId", 3010);
        dialog->shareButton()->click();
    });
    open(53, 0);
    QStringList toasts;
    // The comma expression collects toasts on each poll and then tests whether there are some.
    // Taking them empties the store, so they are added up rather than overwritten; the second
    // collection after settling proves that exactly one toast came.
    QTRY_VERIFY((toasts += SharingTest::takeToasts(), !toasts.isEmpty()));
    QVERIFY(SharingTest::settle());
    toasts += SharingTest::takeToasts();
    QCOMPARE(toasts, QStringList {"Failed to share device (WDP0000001) to user (u10000002)"});
}

void tst_DeviceDialogs::rowGoesWhileItsDialogRuns_data()
{
    QTest::addColumn<int>("entry");
    QTest::newRow("sharing a device that moves to another group") << 53;
    QTest::newRow("sharing a group that is deleted") << 54;
    QTest::newRow("editing a group that is deleted") << 55;
}

void tst_DeviceDialogs::rowGoesWhileItsDialogRuns()
{
    QFETCH(int, entry);
    QVERIFY(signIn());
    GroupInfo yard(-1, QStringLiteral("Porch"));
    QVERIFY(GroupManager::getInstance()->addGroup(yard));
    QTRY_VERIFY(deviceList()->tree()->getGroupWidget(yard.id));
    QPointer<QDialog> running;
    // The group is captured by value after addGroup() has filled in its id, so the callback uses
    // the real one. Moving Front Door to Porch takes its row out of the default group; in the
    // other two cases the header goes with the deleted group.
    SharingTest::whenModal<BaseDialog>([&running, entry, yard](BaseDialog* dialog) {
        running = dialog;
        if (entry == 53)
            DeviceManager::getInstance()->switchGroup(QStringList {QStringLiteral("WDP0000001")}, yard.id);
        else
            GroupManager::getInstance()->deleteGroup(yard.id);
        // A dialog that outlives its row is closed by hand.
        QTimer::singleShot(500, dialog, [dialog] { dialog->reject(); });
    });
    // Whether the dialog went with its row or was rejected by the timer, it must be deleted by the
    // time open() returns. The timer has the dialog as its context, so it does not fire on one
    // that is already gone.
    open(entry, entry == 53 ? GroupManager::getDefaultGroupId() : yard.id);
    QVERIFY(running.isNull());
    QVERIFY(m_object->mainWindow());
    QVERIFY(ModelSession::drain());
    // The list is whole again and opens dialogs as before.
    if (entry == 53) {
        // Front Door goes back to the default group, where open() looks for it in later rows, and
        // only then is Porch deleted. In the other cases the callback has deleted Porch already.
        QTRY_VERIFY(deviceList()->tree()->getDeviceWidget(kFrontDoor));
        DeviceManager::getInstance()->switchGroup(QStringList {kFrontDoor}, GroupManager::getDefaultGroupId());
        QVERIFY(GroupManager::getInstance()->deleteGroup(yard.id));
    }
    QTRY_VERIFY(!deviceList()->tree()->getGroupWidget(yard.id));
}

void tst_DeviceDialogs::forcedLogoutWhileADialogRuns_data()
{
    QTest::addColumn<int>("entry");
    QTest::newRow("sharing a device, look-up in flight") << 53;
    QTest::newRow("sharing a group, look-up in flight") << 54;
    QTest::newRow("editing a group") << 55;
    QTest::newRow("creating a group") << 0;
}

void tst_DeviceDialogs::forcedLogoutWhileADialogRuns()
{
    QFETCH(int, entry);
    for (int round = 0; round < 20; ++round) {
        QVERIFY2(signIn(), qPrintable(QString::number(round)));
        // Guarded pointers to the window and the dialog let the round check that both were really
        // destroyed, not just hidden.
        QPointer<MainWindow> main = m_object->mainWindow();
        QPointer<QDialog> running;
        SharingTest::whenModal<BaseDialog>([&running](BaseDialog* dialog) {
            running = dialog;
            if (auto* sharing = qobject_cast<DeviceSharingDialog*>(dialog)) {
                // The answer is held back for 200 ms, so the logout below comes while the look-up
                // is still open.
                simcloud_delay_next("ZJ_GetAccountInfoByEmail", 200);
                sharing->searchEdit()->setText(QString::fromLatin1(SharingTest::kViewerEmail));
                sharing->searchEdit()->onHeadIconClicked();
            }
            // The notice of the forced logout is closed without a choice.
            SharingTest::whenModal<MsgTipDialog>([](MsgTipDialog* notice) { notice->reject(); });
            QVERIFY(simcloud_force_logout());
        });
        int gId = GroupManager::getDefaultGroupId();
        if (entry == 55) {
            // Only a group of the user's own can be edited; it is kept with
            // the account between the rounds.
            GroupInfo yard(-1, QStringLiteral("Yard"));
            // Takes over an existing group named Yard, and otherwise leaves the new one with its
            // id of -1. The first round therefore adds the group, and later rounds find it with
            // its id and add nothing.
            for (const GroupInfo& group : GroupManager::getInstance()->getGroupList())
                yard = group.name == yard.name ? group : yard;
            if (yard.id == -1)
                QVERIFY(GroupManager::getInstance()->addGroup(yard));
            gId = yard.id;
            QTRY_VERIFY(deviceList()->tree()->getGroupWidget(gId));
        }
        open(entry, gId);
        // The dialog must be gone as soon as open() returns, whereas the login window and the end
        // of the main window are allowed some time.
        QVERIFY(running.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(m_object->loginWindow(), 10000);
        QVERIFY(m_object->loginWindow()->isVisible());
        QTRY_VERIFY(main.isNull());
        // The look-up's answer (delayed answers count as pending) finds
        // nobody.
        QVERIFY(SharingTest::settle());
        SharingTest::takeToasts();
    }
}

WARDEYE_SHELL_TEST_MAIN(tst_DeviceDialogs)
#include "tst_devicedialogs.moc"
