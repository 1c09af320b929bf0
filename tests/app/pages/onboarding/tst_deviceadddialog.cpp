#include "OnboardingWorld.h"

#include "AddGroupChoice.h"
#include "BasicPushButton.h"
#include "DeviceAddDialog.h"
#include "DeviceAddItemCard.h"
#include "DeviceAddManuallyWidget.h"
#include "DeviceDialogs.h"
#include "DeviceLANAddWidget.h"
#include "FileDialogSeam.h"
#include "IconButton.h"
#include "LineEditFrame.h"
#include "PushTabBar.h"
#include "ReviewDeviceListWidget.h"

#include <QComboBox>
#include <algorithm>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

namespace {

// The toasts on screen, without closing them.
QList<MsgTipToast*> toastsOnScreen()
{
    QList<MsgTipToast*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* toast = qobject_cast<MsgTipToast*>(widget);
        if (toast && toast->isVisible())
            found.append(toast);
    }
    return found;
}

// Every toast in `texts` is on screen at once, and none covers another.
// Each call keeps the toasts on screen for another stay: on a loaded machine
// the last answer of a burst may come after the first one's toast would have
// gone, and what is checked is where they stand, not how fast the answers
// came.
bool allReadable(const QStringList& texts, QString* why)
{
    const QList<MsgTipToast*> up = toastsOnScreen();
    QStringList shown;
    for (int i = 0; i < up.size(); ++i) {
        up.at(i)->renew();
        shown << up.at(i)->text();
        for (int j = i + 1; j < up.size(); ++j) {
            if (up.at(i)->geometry().intersects(up.at(j)->geometry())) {
                *why = up.at(i)->text() + QLatin1String(" covers ") + up.at(j)->text();
                return false;
            }
        }
    }
    for (const QString& text : texts) {
        if (!shown.contains(text)) {
            *why = QLatin1String("missing ") + text + QLatin1String(" among ") + shown.join(QLatin1Char('|'));
            return false;
        }
    }
    return true;
}

} // namespace

// The add-device dialog on the real library over simcloud's demo world:
// adding by code, the LAN search and its cards, where added devices are
// filed, the template, and the factory that opens the dialog.
class TestDeviceAddDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void buildsWithThreeTabsAndSearchesAtOnce();
    void addByCode_data();
    void addByCode();
    void addWhileTheCloudIsSlow_data();
    void addWhileTheCloudIsSlow();
    void addTimeLimit_data();
    void addTimeLimit();
    void doubleClickOverClosingCardsAddsOne();
    void clickOnACardMovedByAnAddElsewhereAdds();
    void toastsOfOneBurstAreAllReadable_data();
    void toastsOfOneBurstAreAllReadable();
    void refusedNewGroupSaysWhereTheDeviceWent_data();
    void refusedNewGroupSaysWhereTheDeviceWent();
    void lanDropsADeviceAddedByCode();
    void lanAddGoesToTheGroupOfItsClick();
    void groupNameLength_data();
    void groupNameLength();
    void returnInsertsNoGroup();
    void addAllIntoTypedGroup_data();
    void addAllIntoTypedGroup();
    void addAllOfManyFilesEachAndClosesUp();
    void answersQueuedWhenThePageDiesAreDropped();
    void lanShowsEachFoundDeviceOnce();
    void lanNeverShowsOwnDevices();
    void lanLateNoticesBringResultsBack();
    void lanCardsCloseUpAfterAnAdd();
    void lanCardsFitTheWidth_data();
    void lanCardsFitTheWidth();
    void lanInvalidGroupBlocksAdds();
    void addAllChecksTheGroupAsEachRequestGoes();
    void templateSave_data();
    void templateSave();
    void codeListChoosersStartWhereTheUserChoseLast();
    void formImportDoesNothing_data();
    void formImportDoesNothing();
    void factoryOpensFromTheDeviceList();

private:
    static void chooseTypedGroup(QComboBox* box, const QString& name);
    static int requests(const char* function) { return int(simcloud_requests(function).size()); }
    // Shows the dialog; true once its LAN page's two searches listed the
    // four free cameras.
    static bool lanFound(DeviceAddDialog& dialog);
    // The LAN page's card of free camera n; null when it is not listed.
    static DeviceAddItemCard* lanCard(DeviceLANSearchShow* show, int n);

    OnboardingWorld m_world;
    QElapsedTimer m_sinceInit;
};

void TestDeviceAddDialog::initTestCase()
{
    m_world.start();
}

void TestDeviceAddDialog::init()
{
    QVERIFY(OnboardingWorld::reset());
    m_sinceInit.start();
}

void TestDeviceAddDialog::cleanup()
{
    // The model sends the second search of a pair 1.5 s after the first,
    // whether the dialog is still there or not: let it go out here rather
    // than into the next test.
    const qint64 left = 1700 - m_sinceInit.elapsed();
    if (left > 0)
        QTest::qWait(int(left));
    FileDialogSeam::reset();
    DeviceTreeDialogFactory::install(nullptr);
    QVERIFY(OnboardingWorld::settle());
    OnboardingWorld::takeToasts();
}

void TestDeviceAddDialog::cleanupTestCase()
{
    m_world.stop();
}

bool TestDeviceAddDialog::lanFound(DeviceAddDialog& dialog)
{
    dialog.show();
    return QTest::qWaitForWindowExposed(&dialog) && QTest::qWaitFor([] { return requests("ZJ_StartLanSearch") == 2; })
           && OnboardingWorld::settle() && dialog.lanPage()->resultsView()->cards().size() == 4;
}

DeviceAddItemCard* TestDeviceAddDialog::lanCard(DeviceLANSearchShow* show, int n)
{
    for (DeviceAddItemCard* card : show->cards()) {
        if (card->deviceId() == OnboardingWorld::freeCam(n))
            return card;
    }
    return nullptr;
}

void TestDeviceAddDialog::chooseTypedGroup(QComboBox* box, const QString& name)
{
    box->setCurrentIndex(0);
    QVERIFY(box->isEditable());
    box->lineEdit()->setText(name);
}

void TestDeviceAddDialog::buildsWithThreeTabsAndSearchesAtOnce()
{
    DeviceAddDialog dialog;
    QCOMPARE(requests("ZJ_StartLanSearch"), 1);
    QCOMPARE(dialog.tabBar()->getCheckedPos(), int(DeviceAddDialog::LanTab));
    QCOMPARE(dialog.currentPage(), 0);
    QCOMPARE(dialog.lanPage()->currentView(), DeviceLANAddWidget::Searching);
    QVERIFY(dialog.lanPage()->isTimerActive());
    for (int tab : {int(DeviceAddDialog::CodeTab), int(DeviceAddDialog::OtherTab), int(DeviceAddDialog::LanTab)}) {
        dialog.tabBar()->tabButton(tab)->click();
        QCOMPARE(dialog.currentPage(), tab);
    }
    // The group choice: "Add Group", then the account's groups, the first
    // real one chosen and read-only.
    QComboBox* box = dialog.codePage()->groupBox();
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QStringLiteral("Add Group"));
    QCOMPARE(box->itemData(0).toInt(), -1);
    QCOMPARE(box->itemData(1).toInt(), GroupManager::getDefaultGroupId());
    QCOMPARE(box->currentIndex(), 1);
    QVERIFY(!box->isEditable());
    QCOMPARE(box->insertPolicy(), QComboBox::NoInsert);
    // The second search of the pair follows on its own.
    QTRY_COMPARE(requests("ZJ_StartLanSearch"), 2);
}

void TestDeviceAddDialog::addByCode_data()
{
    QTest::addColumn<QString>("code");
    // "": the default group chosen; "=Name": a group of that name chosen;
    // otherwise the name typed after "Add Group".
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("filedIn");
    QTest::addColumn<int>("lookups");

    QTest::newRow("unbound, chosen group") << "CT7300000032"
                                           << "=Porch" << QString() << "Device added successfully (WDP0000032)"
                                           << "Porch" << 1;
    QTest::newRow("unbound, typed new group") << "CT7300000033"
                                              << "Front Gate" << QString() << "Device added successfully (WDP0000033)"
                                              << "Front Gate" << 1;
    QTest::newRow("unbound, typed name between spaces")
        << "CT7300000035"
        << "  Front Gate  " << QString() << "Device added successfully (WDP0000035)"
        << "Front Gate" << 1;
    QTest::newRow("unbound, typed name of a group") << "CT7300000034"
                                                    << "Porch" << QString() << "Device added successfully (WDP0000034)"
                                                    << "Porch" << 1;
    QTest::newRow("the account's own device")
        << "CT7300000001" << QString() << QString() << "The device is already in the list" << QString() << 1;
    QTest::newRow("the viewer's device") << "CT7300000027" << QString() << QString()
                                         << "The device has been bound by account (" << QString() << 1;
    QTest::newRow("unknown code") << "CT7399999999" << QString() << QString() << "No device found for this license"
                                  << QString() << 1;
    QTest::newRow("code between spaces") << " CT7300000035 " << QString() << QString()
                                         << "Device added successfully (WDP0000035)" << QString() << 1;
    QTest::newRow("refused group") << "CT7300000035" << QString() << "ZJ_CreateNewGroup"
                                   << "Failed to add device (WDP0000035)" << QString() << 1;
    QTest::newRow("refused bind") << "CT7300000035" << QString() << "ZJ_AddDeviceinGroup"
                                  << "Failed to add device (WDP0000035)" << QString() << 1;
    QTest::newRow("empty code") << QString() << QString() << QString() << "Please enter license" << QString() << 0;
}

void TestDeviceAddDialog::addByCode()
{
    QFETCH(QString, code);
    QFETCH(QString, group);
    QFETCH(QString, failing);
    QFETCH(QString, toast);
    QFETCH(QString, filedIn);
    QFETCH(int, lookups);

    GroupInfo porch(-1, QStringLiteral("Porch"));
    QVERIFY(GroupManager::getInstance()->addGroup(porch));
    DeviceAddDialog dialog;
    DeviceAddManuallyWidget* page = dialog.codePage();
    QComboBox* box = page->groupBox();
    if (group.startsWith('='))
        box->setCurrentIndex(box->findText(group.mid(1)));
    else if (!group.isEmpty())
        chooseTypedGroup(box, group);
    QVERIFY(page->addButton()->isEnabled());
    simcloud_reset();
    const size_t cloudGroups = simcloud_groups(ModelSession::kDemoUserId).size();
    if (!failing.isEmpty())
        simcloud_fail_next(failing.toStdString(), -5);
    page->codeEdit()->setText(code);
    page->addButton()->click();
    QVERIFY(OnboardingWorld::settle());

    const std::vector<SimcloudRequest> sent = simcloud_requests("ZJ_GetDeviceIdByCTEI");
    QCOMPARE(int(sent.size()), lookups);
    if (lookups) {
        // Sent trimmed.
        const std::vector<std::string>& args = sent.front().args;
        QVERIFY(std::find(args.begin(), args.end(), code.trimmed().toStdString()) != args.end());
    }
    // A failed add leaves no group of its own behind in the cloud.
    if (!failing.isEmpty())
        QTRY_COMPARE(simcloud_groups(ModelSession::kDemoUserId).size(), cloudGroups);
    QTRY_VERIFY(!page->isAdding());
    QVERIFY(page->addButton()->isEnabled());
    QStringList toasts;
    QTRY_VERIFY2((toasts += OnboardingWorld::takeToasts()).size() == 1, qPrintable(toasts.join('|')));
    QVERIFY2(toasts.constFirst().startsWith(toast), qPrintable(toasts.constFirst()));
    QCOMPARE(page->codeEdit()->text(), code);
    if (filedIn.isEmpty())
        return;
    const QString deviceId = toast.section('(', 1).chopped(1);
    const int groupId = OnboardingWorld::groupNamed(filedIn);
    QVERIFY(groupId > GroupManager::getDefaultGroupId());
    QTRY_COMPARE_WITH_TIMEOUT(OnboardingWorld::groupOf(deviceId), groupId, 5000);
    // The typed name was created once, or not at all when it was taken.
    QCOMPARE(GroupManager::getInstance()->getGroupList().size(), filedIn == QLatin1String("Porch") ? 2 : 3);
}

void TestDeviceAddDialog::addWhileTheCloudIsSlow_data()
{
    // What the user does while the add waits for the cloud.
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("clicks again") << "click";
    QTest::newRow("chooses another group") << "regroup";
    QTest::newRow("types another new group") << "retype";
    QTest::newRow("closes the dialog") << "close";
}

// An add waits for a slow cloud: the button says so and takes no click, and
// the device goes to the group chosen at the click, told once, whatever the
// user does meanwhile, also when the dialog has gone.
void TestDeviceAddDialog::addWhileTheCloudIsSlow()
{
    QFETCH(QString, meanwhile);
    GroupInfo porch(-1, QStringLiteral("Porch"));
    QVERIFY(GroupManager::getInstance()->addGroup(porch));
    auto* dialog = new DeviceAddDialog;
    QPointer<DeviceAddManuallyWidget> page = dialog->codePage();
    QComboBox* box = page->groupBox();
    box->setCurrentIndex(box->findText(QStringLiteral("Porch")));
    simcloud_reset();
    const size_t cloudGroups = simcloud_groups(ModelSession::kDemoUserId).size();
    simcloud_delay_next("ZJ_AddDeviceinGroup", 1500);
    page->codeEdit()->setText(OnboardingWorld::freeCode(1));
    page->addButton()->click();
    QVERIFY(page->isAdding());
    QVERIFY(!page->addButton()->isEnabled());
    QCOMPARE(page->addButton()->text(), QStringLiteral("Adding…"));
    QTRY_COMPARE(requests("ZJ_AddDeviceinGroup"), 1);

    if (meanwhile == QLatin1String("click")) {
        page->addButton()->click();
        page->onAddBtnClicked();
    } else if (meanwhile == QLatin1String("regroup")) {
        box->setCurrentIndex(box->findData(GroupManager::getDefaultGroupId()));
        QVERIFY(!page->addButton()->isEnabled());
    } else if (meanwhile == QLatin1String("retype")) {
        chooseTypedGroup(box, QStringLiteral("Shed"));
        QVERIFY(!page->addButton()->isEnabled());
    } else {
        delete dialog;
        dialog = nullptr;
        QVERIFY(!page);
    }
    QStringList toasts;
    const QString added = QStringLiteral("Device added successfully (%1)").arg(OnboardingWorld::freeCam(1));
    QTRY_VERIFY_WITH_TIMEOUT((toasts += OnboardingWorld::takeToasts()).contains(added), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(OnboardingWorld::groupOf(OnboardingWorld::freeCam(1)), porch.id, 5000);
    QVERIFY(OnboardingWorld::settle());
    toasts += OnboardingWorld::takeToasts();
    QCOMPARE(toasts, QStringList {added});
    // One request of each step, one group in the cloud, no group typed
    // after the click made.
    QCOMPARE(requests("ZJ_GetDeviceIdByCTEI"), 1);
    QCOMPARE(requests("ZJ_CreateNewGroup"), 1);
    QCOMPARE(requests("ZJ_AddDeviceinGroup"), 1);
    QCOMPARE(simcloud_groups(ModelSession::kDemoUserId).size(), cloudGroups + 1);
    QCOMPARE(OnboardingWorld::groupNamed(QStringLiteral("Shed")), -1);
    if (dialog) {
        QVERIFY(!page->isAdding());
        QCOMPARE(page->addButton()->text(), QStringLiteral("Add Device"));
        QVERIFY(page->addButton()->isEnabled());
        delete dialog;
    }
}

void TestDeviceAddDialog::addTimeLimit_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("added");
    QTest::newRow("look-up never answered") << "drop" << false;
    QTest::newRow("bind answered after the limit") << "delay" << true;
}

// An add the cloud does not answer in time is told as failed and frees the
// button; an answer that still comes decides: the device is filed in the
// group taken at the click and the user told.
void TestDeviceAddDialog::addTimeLimit()
{
    QFETCH(QString, fault);
    QFETCH(bool, added);
    DeviceAddManuallyWidget::setAddTimeLimit(300);
    const auto usualLimit = qScopeGuard([] { DeviceAddManuallyWidget::setAddTimeLimit(0); });
    DeviceAddDialog dialog;
    DeviceAddManuallyWidget* page = dialog.codePage();
    chooseTypedGroup(page->groupBox(), QStringLiteral("Garden"));
    simcloud_reset();
    if (fault == QLatin1String("drop"))
        simcloud_drop_next("ZJ_GetDeviceIdByCTEI");
    else
        simcloud_delay_next("ZJ_AddDeviceinGroup", 2000);
    page->codeEdit()->setText(OnboardingWorld::freeCode(2));
    page->addButton()->click();
    QVERIFY(page->isAdding());
    const QString late = QStringLiteral("Failed to add device (%1): the cloud did not answer in time")
                             .arg(OnboardingWorld::freeCode(2));
    QStringList toasts;
    QTRY_VERIFY_WITH_TIMEOUT((toasts += OnboardingWorld::takeToasts()).contains(late), 5000);
    QVERIFY(!page->isAdding());
    QVERIFY(page->addButton()->isEnabled());
    QCOMPARE(page->addButton()->text(), QStringLiteral("Add Device"));
    QVERIFY(OnboardingWorld::settle());
    toasts += OnboardingWorld::takeToasts();
    const QString device = OnboardingWorld::freeCam(2);
    if (added) {
        QVERIFY(toasts.contains(QStringLiteral("Device added successfully (%1)").arg(device)));
        const int garden = OnboardingWorld::groupNamed(QStringLiteral("Garden"));
        QVERIFY(garden > GroupManager::getDefaultGroupId());
        QTRY_COMPARE_WITH_TIMEOUT(OnboardingWorld::groupOf(device), garden, 5000);
    } else {
        QCOMPARE(toasts, QStringList {late});
        QCOMPARE(OnboardingWorld::groupOf(device), -2);
        QCOMPARE(OnboardingWorld::groupNamed(QStringLiteral("Garden")), -1);
    }
}

// The card whose Add was pressed leaves the grid, and the next one moves
// up under the pointer: the second press of a double-click lands on its
// Add, and adds nothing. A press on it after the double-click's time does.
void TestDeviceAddDialog::doubleClickOverClosingCardsAddsOne()
{
    DeviceAddDialog dialog;
    QVERIFY(lanFound(dialog));
    DeviceLANSearchShow* show = dialog.lanPage()->resultsView();
    auto card = [show](int n) { return lanCard(show, n); };
    QVERIFY(card(1) && card(2));
    // A loaded machine may take a while to move the card: the double-click's
    // time is long while the second press comes, and short once it is over.
    const int interval = QApplication::doubleClickInterval();
    auto restore = qScopeGuard([interval] { QApplication::setDoubleClickInterval(interval); });
    QApplication::setDoubleClickInterval(5000);
    const int before = requests("ZJ_AddDeviceinGroup");
    QPointer<DeviceAddItemCard> next = card(2);
    const QPoint place = next->mapTo(&dialog, QPoint(0, 0));
    card(1)->addButton()->click();
    QTRY_VERIFY(!card(1));
    // Moved up into the first card's place.
    QVERIFY(next);
    QTRY_VERIFY(next->mapTo(&dialog, QPoint(0, 0)) != place);
    next->addButton()->click();
    QVERIFY(OnboardingWorld::settle());
    QCOMPARE(requests("ZJ_AddDeviceinGroup"), before + 1);

    QApplication::setDoubleClickInterval(1);
    QTest::qWait(10);
    next->addButton()->click();
    QVERIFY(OnboardingWorld::settle());
    QCOMPARE(requests("ZJ_AddDeviceinGroup"), before + 2);
}

// A card that moved up because a device was added by its code came under
// no press of the user's: a click on it within the double-click time adds
// it. The count follows the cards.
void TestDeviceAddDialog::clickOnACardMovedByAnAddElsewhereAdds()
{
    DeviceAddDialog dialog;
    QVERIFY(lanFound(dialog));
    DeviceLANSearchShow* show = dialog.lanPage()->resultsView();
    const int interval = QApplication::doubleClickInterval();
    auto restore = qScopeGuard([interval] { QApplication::setDoubleClickInterval(interval); });
    QApplication::setDoubleClickInterval(60000);
    QCOMPARE(show->countLabel()->text(), QStringLiteral("Found 4 devices"));
    int first = 1;
    while (first < 4 && show->cards().first()->deviceId() != OnboardingWorld::freeCam(first))
        ++first;
    dialog.codePage()->codeEdit()->setText(OnboardingWorld::freeCode(first));
    dialog.codePage()->addButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(show->cards().size(), 3, 5000);
    QCOMPARE(show->countLabel()->text(), QStringLiteral("Found 3 devices"));
    QVERIFY(OnboardingWorld::settle());
    OnboardingWorld::takeToasts();
    const int before = requests("ZJ_AddDeviceinGroup");
    // The second card moved up into the first one's place.
    const QString moved = show->cards().first()->deviceId();
    show->cards().first()->addButton()->click();
    QVERIFY(OnboardingWorld::settle());
    QCOMPARE(requests("ZJ_AddDeviceinGroup"), before + 1);
    QTRY_COMPARE_WITH_TIMEOUT(show->cards().size(), 2, 5000);
    QCOMPARE(show->countLabel()->text(), QStringLiteral("Found 2 devices"));
    QCOMPARE(OnboardingWorld::takeToasts(), QStringList {QStringLiteral("Device added successfully (%1)").arg(moved)});
}

void TestDeviceAddDialog::toastsOfOneBurstAreAllReadable_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("texts");
    const QString added = QStringLiteral("Device added successfully (%1)");
    QTest::newRow("double-click on a LAN card's Add")
        << "card"
        << QStringList {added.arg(OnboardingWorld::freeCam(1)),
                        QStringLiteral("Failed to add device (%1)").arg(OnboardingWorld::freeCam(1))};
    QTest::newRow("Add All with one refusal")
        << "all"
        << QStringList {QStringLiteral("Failed to add device (%1)").arg(OnboardingWorld::freeCam(1)),
                        added.arg(OnboardingWorld::freeCam(2)), added.arg(OnboardingWorld::freeCam(3)),
                        added.arg(OnboardingWorld::freeCam(4))};
}

// The answers of quick clicks come together: every toast stands clear of
// the others, all on screen at once.
void TestDeviceAddDialog::toastsOfOneBurstAreAllReadable()
{
    QFETCH(QString, action);
    QFETCH(QStringList, texts);
    DeviceAddDialog dialog;
    QVERIFY(lanFound(dialog));
    DeviceLANSearchShow* show = dialog.lanPage()->resultsView();
    DeviceAddItemCard* first = lanCard(show, 1);
    QVERIFY(first);
    if (action == QLatin1String("card")) {
        first->addButton()->click();
        first->addButton()->click();
    } else {
        simcloud_fail_next("ZJ_CreateNewGroup", -5);
        show->addAllButton()->click();
    }
    QString why;
    QTRY_VERIFY2_WITH_TIMEOUT(allReadable(texts, &why), qPrintable(why), 20000);
}

void TestDeviceAddDialog::groupNameLength_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("error");
    const QString twenty(20, QLatin1Char('g'));
    QTest::newRow("empty") << QString() << false << "Group name cannot be empty";
    QTest::newRow("one") << "g" << true << QString();
    QTest::newRow("twenty") << twenty << true << QString();
    QTest::newRow("twenty-one") << twenty + 'g' << false << "The group name cannot exceed 20 characters";
    // Names are stored trimmed: the spaces around a name do not count.
    QTest::newRow("spaces only") << "   " << false << "Group name cannot be empty";
    QTest::newRow("twenty between spaces") << "  " + twenty + "  " << true << QString();
    // A pasted line break inside is one space.
    QTest::newRow("twenty with a line break inside") << twenty.left(10) + "\r\n" + twenty.left(9) << true << QString();
    QTest::newRow("twenty-one between spaces")
        << " " + twenty + "g " << false << "The group name cannot exceed 20 characters";
}

void TestDeviceAddDialog::groupNameLength()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QFETCH(QString, error);
    DeviceAddDialog dialog;
    DeviceAddManuallyWidget* code = dialog.codePage();
    DeviceLANSearchShow* lan = dialog.lanPage()->resultsView();
    chooseTypedGroup(code->groupBox(), name);
    chooseTypedGroup(lan->groupBox(), name);
    QCOMPARE(code->addButton()->isEnabled(), valid);
    QCOMPARE(lan->addAllButton()->isEnabled(), valid);
    QCOMPARE(lan->errorLabel()->text(), error);
    // Back to a real group: valid again, and read-only.
    code->groupBox()->setCurrentIndex(1);
    lan->groupBox()->setCurrentIndex(1);
    QVERIFY(!code->groupBox()->isEditable());
    QVERIFY(code->addButton()->isEnabled());
    QVERIFY(lan->addAllButton()->isEnabled());
    QCOMPARE(lan->errorLabel()->text(), QString());
}

void TestDeviceAddDialog::returnInsertsNoGroup()
{
    DeviceAddDialog dialog;
    dialog.show();
    for (QComboBox* box : {dialog.codePage()->groupBox(), dialog.lanPage()->resultsView()->groupBox()}) {
        chooseTypedGroup(box, QStringLiteral("Shed"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(box->currentText(), QStringLiteral("Shed"));
        const int id = AddGroupChoice::groupId(box);
        QCOMPARE(id, OnboardingWorld::groupNamed(QStringLiteral("Shed")));
        QVERIFY(id > GroupManager::getDefaultGroupId());
    }
    // The LAN page found the name the code page created.
    QCOMPARE(GroupManager::getInstance()->getGroupList().size(), 2);
}

void TestDeviceAddDialog::addAllIntoTypedGroup_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("typed");
    QTest::newRow("new group") << false << "Garden";
    QTest::newRow("new group between spaces") << false << "  Garden ";
    QTest::newRow("twenty groups already") << true << "Garden";
}

// Every device of an Add All reaches the typed group (its name trimmed),
// which the first success creates; with no room for it they go to the
// default group, the user is told so once, and no device is ever filed
// under -1.
void TestDeviceAddDialog::addAllIntoTypedGroup()
{
    QFETCH(bool, full);
    QFETCH(QString, typed);
    GroupManager* groups = GroupManager::getInstance();
    while (full && !groups->isMaxGroupNum()) {
        GroupInfo extra(-1, QStringLiteral("Extra %1").arg(groups->getGroupList().size()));
        QVERIFY(groups->addGroup(extra));
    }
    DeviceAddDialog dialog;
    DeviceLANAddWidget* lan = dialog.lanPage();
    QTRY_COMPARE(lan->resultsView()->cards().size(), 4);
    chooseTypedGroup(lan->resultsView()->groupBox(), typed);
    lan->resultsView()->addAllButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(lan->resultsView()->cards().isEmpty(), 10000);

    const int garden = OnboardingWorld::groupNamed(QStringLiteral("Garden"));
    QCOMPARE(garden == -1, full);
    const int expected = full ? GroupManager::getDefaultGroupId() : garden;
    for (int n = 1; n <= 4; ++n)
        QTRY_COMPARE_WITH_TIMEOUT(OnboardingWorld::groupOf(OnboardingWorld::freeCam(n)), expected, 5000);

    const QStringList toasts = OnboardingWorld::takeToasts();
    for (int n = 1; n <= 4; ++n)
        QVERIFY(toasts.contains(QStringLiteral("Device added successfully (%1)").arg(OnboardingWorld::freeCam(n))));
    QCOMPARE(toasts.count(QStringLiteral("Failed to add group (up to 20 groups can be created)")), full ? 1 : 0);
    const QString defaultName = groups->getGroupInfo(GroupManager::getDefaultGroupId()).name;
    QCOMPARE(toasts.count(QStringLiteral("Added to the group \"%1\" instead").arg(defaultName)), full ? 1 : 0);
    QCOMPARE(toasts.size(), full ? 6 : 4);

    // The assignment file is written a second after a change.
    QFile saved(ConfigManager::getInstance()->getDeviceDataPath());
    QTRY_VERIFY_WITH_TIMEOUT(saved.exists(), 5000);
    QTest::qWait(1200);
    QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(saved.fileName()));
    const QByteArray data = saved.readAll();
    for (int n = 1; n <= 4; ++n)
        QVERIFY(data.contains(OnboardingWorld::freeCam(n).toUtf8()));
    QVERIFY(!data.contains("-1"));
}

// An Add All of many answers in one burst, which the page handles over
// several passes of the event loop: every device added reaches the typed
// group, created once; its card goes; the refused ones keep theirs, the same
// cards, closed up in order; every answer has its own toast.
void TestDeviceAddDialog::addAllOfManyFilesEachAndClosesUp()
{
    constexpr int kCameras = 45;
    // Found devices the cloud does not know: their adds are refused. Spread
    // over the grid, the last one last.
    const QList<int> unknownAt {2, 13, 27, kCameras + 3};
    QByteArray json = R"({"accounts": [{"userId": "u30000001", "mobile": "86-13700000001",
        "password": "Wardeye_2026"}], "groups": [], "devices": [)";
    std::vector<SimcloudLanDevice> lan;
    QStringList found;
    for (int i = 0, camera = 0; i < kCameras + unknownAt.size(); ++i) {
        const bool unknown = unknownAt.contains(i);
        const QString id =
            QStringLiteral("%1%2").arg(unknown ? "BX" : "BA").arg(unknown ? i : ++camera, 8, 10, QLatin1Char('0'));
        if (!unknown)
            json += QStringLiteral(R"(%1{"id": "%2", "code": "CA%3", "name": "Cam %3"})")
                        .arg(camera > 1 ? "," : "")
                        .arg(id)
                        .arg(camera)
                        .toUtf8();
        lan.push_back({"c" + std::to_string(i), "m", id.toStdString(), "192.168.7." + std::to_string(i + 1)});
        found << id;
    }
    json += "]}";
    DeviceManager::clear();
    GroupManager::clear();
    QVERIFY(ModelSession::loginWorld(json.constData(), QStringLiteral("86-13700000001")));
    QFile::remove(ConfigManager::getInstance()->getGroupDataPath());
    QFile::remove(ConfigManager::getInstance()->getDeviceDataPath());
    simcloud_set_lan_devices(lan);
    OnboardingWorld::takeToasts();

    DeviceAddDialog dialog;
    DeviceLANSearchShow* show = dialog.lanPage()->resultsView();
    QTRY_COMPARE(requests("ZJ_StartLanSearch"), 2);
    QVERIFY(OnboardingWorld::settle());
    QCOMPARE(show->cards().size(), int(found.size()));
    QList<DeviceAddItemCard*> kept;
    QStringList expected;
    for (int i = 0; i < found.size(); ++i) {
        if (unknownAt.contains(i))
            kept << show->cards().at(i);
        expected << (unknownAt.contains(i) ? QStringLiteral("Failed to add device (%1)")
                                           : QStringLiteral("Device added successfully (%1)"))
                        .arg(found.at(i));
    }
    expected.sort();
    chooseTypedGroup(show->groupBox(), QStringLiteral("Garden"));
    show->addAllButton()->click();

    // A toast lives for a few seconds: collected as they come.
    QStringList toasts;
    const auto collect = [&toasts] {
        toasts += OnboardingWorld::takeToasts();
        return int(toasts.size());
    };
    QTRY_COMPARE_WITH_TIMEOUT(collect(), int(found.size()), 20000);
    QVERIFY(OnboardingWorld::settle());
    collect();
    toasts.sort();
    QCOMPARE(toasts, expected);

    QCOMPARE(show->cards(), kept);
    for (int i = 0; i < kept.size(); ++i) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        show->grid()->getItemPosition(show->grid()->indexOf(kept.at(i)), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(row, i / show->columns());
        QCOMPARE(column, i % show->columns());
    }
    QCOMPARE(show->grid()->count(), kept.size());
    QCOMPARE(show->countLabel()->text(), QStringLiteral("Found %1 devices").arg(kept.size()));

    const int garden = OnboardingWorld::groupNamed(QStringLiteral("Garden"));
    QVERIFY(garden > GroupManager::getDefaultGroupId());
    QCOMPARE(GroupManager::getInstance()->getGroupList().size(), 2);
    for (int i = 0; i < found.size(); ++i) {
        if (!unknownAt.contains(i))
            QTRY_COMPARE_WITH_TIMEOUT(OnboardingWorld::groupOf(found.at(i)), garden, 5000);
    }
    simcloud_use_world_lan_devices();
}

// Add All and the answers are queued and run from the page's own loop
// passes, not inside the click or the answers' delivery; when the dialog is
// closed first they die with it: nothing more is sent, nothing toasts.
void TestDeviceAddDialog::answersQueuedWhenThePageDiesAreDropped()
{
    for (const bool answered : {false, true}) {
        QVERIFY(OnboardingWorld::reset());
        auto* dialog = new DeviceAddDialog;
        DeviceLANSearchShow* show = dialog->lanPage()->resultsView();
        QTRY_COMPARE(requests("ZJ_StartLanSearch"), 2);
        QVERIFY(OnboardingWorld::settle());
        QCOMPARE(show->cards().size(), 4);
        simcloud_reset();
        if (answered) {
            // Sent one by one, answered, the answers delivered to the page.
            for (DeviceAddItemCard* card : show->cards())
                card->addButton()->click();
            QVERIFY(simcloud_wait_idle(10000));
            QCoreApplication::sendPostedEvents();
        } else {
            show->addAllButton()->click();
        }
        QCOMPARE(requests("ZJ_CreateNewGroup"), answered ? 4 : 0);
        QCOMPARE(show->cards().size(), 4);
        QCOMPARE(OnboardingWorld::takeToasts(), QStringList());
        delete dialog;
        QVERIFY(OnboardingWorld::settle());
        QTest::qWait(50);
        QVERIFY(OnboardingWorld::settle());
        QCOMPARE(OnboardingWorld::takeToasts(), QStringList());
        QCOMPARE(requests("ZJ_CreateNewGroup"), answered ? 4 : 0);
        // The cameras added are on the account all the same, where the
        // model put them.
        for (int n = 1; answered && n <= 4; ++n)
            QTRY_COMPARE_WITH_TIMEOUT(OnboardingWorld::groupOf(OnboardingWorld::freeCam(n)),
                                      GroupManager::getDefaultGroupId(), 5000);
    }
}

void TestDeviceAddDialog::lanShowsEachFoundDeviceOnce()
{
    DeviceAddDialog dialog;
    DeviceLANAddWidget* lan = dialog.lanPage();
    DeviceLANSearchShow* show = lan->resultsView();
    QTRY_COMPARE(lan->currentView(), DeviceLANAddWidget::Results);
    QVERIFY(!lan->isTimerActive());
    // Both searches answered: every device twice.
    QTRY_COMPARE(requests("ZJ_StartLanSearch"), 2);
    QVERIFY(OnboardingWorld::settle());
    QCOMPARE(show->cards().size(), 4);
    QStringList ids;
    for (int i = 0; i < 4; ++i) {
        DeviceAddItemCard* card = show->cards().at(i);
        ids << card->deviceId();
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        show->grid()->getItemPosition(show->grid()->indexOf(card), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(row, i / show->columns());
        QCOMPARE(column, i % show->columns());
        // Unbound cameras have no name the account can read: numbered.
        QCOMPARE(card->deviceName(), QStringLiteral("Device %1").arg(i + 1));
        QVERIFY(card->findChildren<QLabel*>().size() == 3);
        for (QLabel* label : card->findChildren<QLabel*>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    ids.sort();
    QCOMPARE(ids, (QStringList {OnboardingWorld::freeCam(1), OnboardingWorld::freeCam(2), OnboardingWorld::freeCam(3),
                                OnboardingWorld::freeCam(4)}));
    QCOMPARE(show->countLabel()->text(), QStringLiteral("Found 4 devices"));
}

// A device of the account is never listed, nor a notice without a device
// id; a long address is elided on its card, not cut.
void TestDeviceAddDialog::lanNeverShowsOwnDevices()
{
    const std::string longIp = "fe80::1234:5678:9abc:def0:1234:5678:9abc:def0%enp0s31f6-with-a-very-long-name";
    simcloud_set_lan_devices({{"c1", "m", "WDP0000001", "192.168.1.10"},
                              {"c2", "m", "", "192.168.1.11"},
                              {"c3", "m", OnboardingWorld::freeCam(1).toStdString(), longIp}});
    DeviceAddDialog dialog;
    DeviceLANAddWidget* lan = dialog.lanPage();
    for (int round = 0; round < 2; ++round) {
        QTRY_COMPARE(requests("ZJ_StartLanSearch"), 2 * (round + 1));
        QVERIFY(OnboardingWorld::settle());
        QCOMPARE(lan->currentView(), DeviceLANAddWidget::Results);
        QCOMPARE(lan->resultsView()->devices().size(), 1);
        QCOMPARE(lan->resultsView()->devices().at(0).deviceId, OnboardingWorld::freeCam(1));
        QCOMPARE(lan->resultsView()->devices().at(0).name, QStringLiteral("Device 1"));
        QLabel* ipLabel = lan->resultsView()->cards().at(0)->findChildren<QLabel*>().at(2);
        QVERIFY(ipLabel->text().endsWith(QChar(0x2026)));
        QCOMPARE(ipLabel->toolTip(), QStringLiteral("IP Address: ") + QString::fromStdString(longIp));
        if (round == 0) {
            lan->resultsView()->searchAgainButton()->click();
            QCOMPARE(lan->currentView(), DeviceLANAddWidget::Searching);
            QVERIFY(lan->resultsView()->cards().isEmpty());
        }
    }
    simcloud_use_world_lan_devices();
}

void TestDeviceAddDialog::lanLateNoticesBringResultsBack()
{
    simcloud_delay_next("ZJ_StartLanSearch", 7000, 2);
    QElapsedTimer searching;
    searching.start();
    DeviceAddDialog dialog;
    DeviceLANAddWidget* lan = dialog.lanPage();
    QCOMPARE(lan->currentView(), DeviceLANAddWidget::Searching);
    // The search gives up at its time-out, not before: measured rather than
    // waited for, so that a busy machine only makes it later.
    QTRY_COMPARE_WITH_TIMEOUT(lan->currentView(), DeviceLANAddWidget::NothingFound,
                              DeviceLANAddWidget::kSearchTimeoutMs + 2000);
    QVERIFY2(searching.elapsed() >= DeviceLANAddWidget::kSearchTimeoutMs - 300,
             qPrintable(QString::number(searching.elapsed())));
    QVERIFY(!lan->isTimerActive());
    QTRY_COMPARE_WITH_TIMEOUT(lan->currentView(), DeviceLANAddWidget::Results, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(lan->resultsView()->cards().size(), 4, 5000);
    QVERIFY(!lan->isTimerActive());
    // Searching again from the nothing-found view works the same way.
    lan->onSearchTimeout();
    lan->nothingFoundView()->againButton()->click();
    QCOMPARE(lan->currentView(), DeviceLANAddWidget::Searching);
    QVERIFY(lan->isTimerActive());
    QVERIFY(lan->resultsView()->cards().isEmpty());
    QTRY_COMPARE(lan->resultsView()->cards().size(), 4);
    QTRY_COMPARE(requests("ZJ_StartLanSearch"), 4);
}

void TestDeviceAddDialog::lanCardsFitTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    // The dialog's width, and a small screen's (960 px at scale 2).
    QTest::newRow("the dialog's") << 1230 << 3;
    QTest::newRow("a small screen's") << 920 << 2;
}

void TestDeviceAddDialog::lanCardsFitTheWidth()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    DeviceLANSearchShow show;
    for (int i = 0; i < 4; ++i) {
        DeviceBriefIPInfo info {QString(), QStringLiteral("lan-fit-%1").arg(i), QStringLiteral("10.0.0.%1").arg(i + 2)};
        show.addDevice(info);
    }
    // At its narrowest first (its tool row's width), so that the grid has to
    // widen again, then at the width.
    show.resize(400, 1000);
    show.show();
    QVERIFY(QTest::qWaitForWindowExposed(&show));
    show.resize(width, 1000);
    QTRY_COMPARE(show.columns(), columns);
    QWidget* viewport = show.cards().first()->parentWidget()->parentWidget();
    for (int i = 0; i < show.cards().size(); ++i) {
        DeviceAddItemCard* card = show.cards().at(i);
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        show.grid()->getItemPosition(show.grid()->indexOf(card), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(row, i / columns);
        QCOMPARE(column, i % columns);
        // Whole in the width the page shows.
        QTRY_VERIFY(card->isVisible());
        const QRect shown(card->mapTo(viewport, QPoint(0, 0)), card->size());
        QVERIFY2(viewport->rect().contains(shown), qPrintable(QStringLiteral("card %1 at %2,%3 %4 wide in %5")
                                                                  .arg(i)
                                                                  .arg(shown.x())
                                                                  .arg(shown.y())
                                                                  .arg(shown.width())
                                                                  .arg(viewport->width())));
    }
}

void TestDeviceAddDialog::lanCardsCloseUpAfterAnAdd()
{
    DeviceAddDialog dialog;
    DeviceLANSearchShow* show = dialog.lanPage()->resultsView();
    QTRY_COMPARE(requests("ZJ_StartLanSearch"), 2);
    QVERIFY(OnboardingWorld::settle());
    QCOMPARE(show->cards().size(), 4);
    QList<DeviceAddItemCard*> cards = show->cards();
    const QString added = cards.at(1)->deviceId();
    cards.at(1)->addButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(show->cards().size(), 3, 5000);
    cards.removeAt(1);
    // The same cards, moved up in order.
    QCOMPARE(show->cards(), cards);
    for (int i = 0; i < cards.size(); ++i) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        show->grid()->getItemPosition(show->grid()->indexOf(cards.at(i)), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(row, i / show->columns());
        QCOMPARE(column, i % show->columns());
    }
    QCOMPARE(show->countLabel()->text(), QStringLiteral("Found 3 devices"));
    QCOMPARE(OnboardingWorld::takeToasts(), QStringList {QStringLiteral("Device added successfully (%1)").arg(added)});
    QTRY_COMPARE_WITH_TIMEOUT(OnboardingWorld::groupOf(added), GroupManager::getDefaultGroupId(), 5000);

    // A refused add keeps its card.
    simcloud_fail_next("ZJ_CreateNewGroup", -5);
    cards.at(0)->addButton()->click();
    QVERIFY(OnboardingWorld::settle());
    QCOMPARE(show->cards(), cards);
    QCOMPARE(OnboardingWorld::takeToasts(),
             QStringList {QStringLiteral("Failed to add device (%1)").arg(cards.at(0)->deviceId())});
}

void TestDeviceAddDialog::lanInvalidGroupBlocksAdds()
{
    DeviceAddDialog dialog;
    DeviceLANSearchShow* show = dialog.lanPage()->resultsView();
    QTRY_COMPARE(show->cards().size(), 4);
    chooseTypedGroup(show->groupBox(), QString());
    simcloud_reset();
    show->cards().at(0)->addButton()->click();
    show->onAllAddBtnClicked();
    QVERIFY(OnboardingWorld::settle());
    QCOMPARE(requests("ZJ_CreateNewGroup"), 0);
    QCOMPARE(show->cards().size(), 4);
    // Five refusals, one text: one toast.
    QCOMPARE(OnboardingWorld::takeToasts(), QStringList {QStringLiteral("Please select the correct group")});
}

// Add All's requests go out after the click: a group name made invalid in
// between refuses those not sent, as a card's own click would be.
void TestDeviceAddDialog::addAllChecksTheGroupAsEachRequestGoes()
{
    DeviceAddDialog dialog;
    DeviceLANSearchShow* show = dialog.lanPage()->resultsView();
    QTRY_COMPARE(requests("ZJ_StartLanSearch"), 2);
    QVERIFY(OnboardingWorld::settle());
    QCOMPARE(show->cards().size(), 4);
    simcloud_reset();
    show->addAllButton()->click();
    chooseTypedGroup(show->groupBox(), QString());
    QTRY_COMPARE(toastsOnScreen().size(), 1);
    QTest::qWait(50);
    QVERIFY(OnboardingWorld::settle());
    QCOMPARE(requests("ZJ_CreateNewGroup"), 0);
    QCOMPARE(show->cards().size(), 4);
    // Four refusals, one text: one toast.
    QCOMPARE(OnboardingWorld::takeToasts(), QStringList {QStringLiteral("Please select the correct group")});
}

void TestDeviceAddDialog::refusedNewGroupSaysWhereTheDeviceWent_data()
{
    QTest::addColumn<bool>("byCode");
    QTest::newRow("by code") << true;
    QTest::newRow("from a LAN card") << false;
}

// A device added into a new group the account has no room for: the user
// reads that it was added, that the group was not made, and where it went.
void TestDeviceAddDialog::refusedNewGroupSaysWhereTheDeviceWent()
{
    QFETCH(bool, byCode);
    GroupManager* groups = GroupManager::getInstance();
    while (!groups->isMaxGroupNum()) {
        GroupInfo extra(-1, QStringLiteral("Extra %1").arg(groups->getGroupList().size()));
        QVERIFY(groups->addGroup(extra));
    }
    DeviceAddDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QString device = OnboardingWorld::freeCam(2);
    if (byCode) {
        dialog.tabBar()->tabButton(DeviceAddDialog::CodeTab)->click();
        chooseTypedGroup(dialog.codePage()->groupBox(), QStringLiteral("Garden"));
        dialog.codePage()->codeEdit()->setText(OnboardingWorld::freeCode(2));
        dialog.codePage()->addButton()->click();
    } else {
        DeviceLANSearchShow* show = dialog.lanPage()->resultsView();
        QTRY_COMPARE(show->cards().size(), 4);
        chooseTypedGroup(show->groupBox(), QStringLiteral("Garden"));
        for (DeviceAddItemCard* card : show->cards()) {
            if (card->deviceId() == device)
                card->addButton()->click();
        }
    }
    const QString defaultName = groups->getGroupInfo(GroupManager::getDefaultGroupId()).name;
    QString why;
    QTRY_VERIFY2_WITH_TIMEOUT(allReadable({QStringLiteral("Device added successfully (%1)").arg(device),
                                           QStringLiteral("Failed to add group (up to 20 groups can be created)"),
                                           QStringLiteral("Added to the group \"%1\" instead").arg(defaultName)},
                                          &why),
                              qPrintable(why), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(OnboardingWorld::groupOf(device), GroupManager::getDefaultGroupId(), 5000);
    QCOMPARE(OnboardingWorld::groupNamed(QStringLiteral("Garden")), -1);
}

// A LAN card's add goes to the group chosen at its click, whatever the
// choice says when the cloud answers; no group typed meanwhile is made.
void TestDeviceAddDialog::lanAddGoesToTheGroupOfItsClick()
{
    GroupInfo porch(-1, QStringLiteral("Porch"));
    QVERIFY(GroupManager::getInstance()->addGroup(porch));
    DeviceAddDialog dialog;
    DeviceLANSearchShow* show = dialog.lanPage()->resultsView();
    QTRY_COMPARE(requests("ZJ_StartLanSearch"), 2);
    QVERIFY(OnboardingWorld::settle());
    QCOMPARE(show->cards().size(), 4);
    QComboBox* box = show->groupBox();
    box->setCurrentIndex(box->findText(QStringLiteral("Porch")));
    const int before = requests("ZJ_AddDeviceinGroup");
    simcloud_delay_next("ZJ_AddDeviceinGroup", 1500);
    lanCard(show, 1)->addButton()->click();
    QTRY_COMPARE(requests("ZJ_AddDeviceinGroup"), before + 1);
    chooseTypedGroup(box, QStringLiteral("Shed"));
    QTRY_COMPARE_WITH_TIMEOUT(OnboardingWorld::groupOf(OnboardingWorld::freeCam(1)), porch.id, 10000);
    QVERIFY(OnboardingWorld::settle());
    QCOMPARE(OnboardingWorld::groupOf(OnboardingWorld::freeCam(1)), porch.id);
    QCOMPARE(OnboardingWorld::groupNamed(QStringLiteral("Shed")), -1);
}

// A device added by its code while the LAN page lists it leaves the LAN
// cards, so that Add All does not ask for it again.
void TestDeviceAddDialog::lanDropsADeviceAddedByCode()
{
    DeviceAddDialog dialog;
    DeviceLANSearchShow* show = dialog.lanPage()->resultsView();
    QTRY_COMPARE(requests("ZJ_StartLanSearch"), 2);
    QVERIFY(OnboardingWorld::settle());
    QCOMPARE(show->cards().size(), 4);
    dialog.codePage()->codeEdit()->setText(OnboardingWorld::freeCode(3));
    dialog.codePage()->addButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(show->cards().size(), 3, 5000);
    for (DeviceAddItemCard* card : show->cards())
        QVERIFY(card->deviceId() != OnboardingWorld::freeCam(3));
    OnboardingWorld::takeToasts();
    simcloud_reset();
    show->addAllButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(show->cards().isEmpty(), 10000);
    QVERIFY(OnboardingWorld::settle());
    QCOMPARE(requests("ZJ_CreateNewGroup"), 3);
    const QStringList toasts = OnboardingWorld::takeToasts();
    for (const QString& toast : toasts)
        QVERIFY2(toast.startsWith(QLatin1String("Device added successfully")), qPrintable(toast));
    QCOMPARE(toasts.size(), 3);
}

void TestDeviceAddDialog::templateSave_data()
{
    QTest::addColumn<QString>("answer"); // relative to a temporary folder
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("toast");
    QTest::newRow("proposed name") << "license_list_template.xlsx"
                                   << "license_list_template.xlsx"
                                   << "Template download complete";
    QTest::newRow("name without the suffix") << "codes"
                                             << "codes.xlsx"
                                             << "Template download complete";
    QTest::newRow("unwritable folder") << "missing/folder/codes.xlsx" << QString() << "Template download failed";
    QTest::newRow("cancelled") << QString() << QString() << QString();
}

void TestDeviceAddDialog::templateSave()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(QString, toast);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    FileDialogSeam::Request asked;
    FileDialogSeam::setHandler([&](const FileDialogSeam::Request& request) {
        asked = request;
        return answer.isEmpty() ? QStringList() : QStringList {folder.filePath(answer)};
    });
    DeviceAddDialog dialog;
    dialog.codePage()->onModuleClicked();
    QCOMPARE(asked.kind, FileDialogSeam::SaveFileName);
    QVERIFY(asked.dir.endsWith(QLatin1String("/license_list_template.xlsx")));
    QCOMPARE(asked.filter, QStringLiteral("(*.xlsx)"));
    QCOMPARE(OnboardingWorld::takeToasts(), toast.isEmpty() ? QStringList() : QStringList {toast});
    if (written.isEmpty()) {
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        return;
    }
    QFile embedded(QStringLiteral(":/File/File/license_list_template.xlsx"));
    QFile saved(folder.filePath(written));
    QVERIFY(embedded.open(QIODevice::ReadOnly));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = embedded.readAll();
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(saved.readAll(), bytes);
}

// The list to import and the template to save start on the desktop, else
// in the documents folder, else at home (never the program's working
// folder), and after a choice where the user chose.
void TestDeviceAddDialog::codeListChoosersStartWhereTheUserChoseLast()
{
    QString first = QDir::homePath();
    for (auto place : {QStandardPaths::DocumentsLocation, QStandardPaths::DesktopLocation}) {
        const QString folder = QStandardPaths::writableLocation(place);
        if (QFileInfo(folder).isDir())
            first = folder;
    }
    QTemporaryDir chosen;
    QVERIFY(chosen.isValid());
    QList<FileDialogSeam::Request> asked;
    QStringList answer;
    FileDialogSeam::setHandler([&](const FileDialogSeam::Request& request) {
        asked << request;
        return answer;
    });
    DeviceAddDialog dialog;
    DeviceAddManuallyWidget* page = dialog.codePage();
    page->onFileBtnClicked();
    page->onModuleClicked();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].kind, FileDialogSeam::OpenFileNames);
    QCOMPARE(asked[0].dir, first);
    QCOMPARE(asked[1].dir, first + "/license_list_template.xlsx");

    answer = QStringList {chosen.filePath("codes.xlsx")};
    page->onFileBtnClicked();
    answer.clear();
    page->onModuleClicked();
    QCOMPARE(asked.size(), 4);
    QCOMPARE(asked[3].dir, chosen.path() + "/license_list_template.xlsx");
    QCOMPARE(OnboardingWorld::takeToasts(), QStringList());
}

void TestDeviceAddDialog::formImportDoesNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("xlsx") << "/tmp/codes.xlsx" << true;
    QTest::newRow("xls") << "/tmp/codes.xls" << true;
    QTest::newRow("upper-case XLSX") << "/tmp/codes.XLSX" << false;
    QTest::newRow("csv") << "/tmp/codes.csv" << false;
}

// Importing a form is not offered: its buttons are hidden, a dragged form
// is taken but its drop, like the select-document button, sends nothing.
void TestDeviceAddDialog::formImportDoesNothing()
{
    QFETCH(QString, file);
    QFETCH(bool, accepted);
    FileDialogSeam::setHandler([file](const FileDialogSeam::Request&) { return QStringList {file}; });
    DeviceAddDialog dialog;
    DeviceAddManuallyWidget* page = dialog.codePage();
    QVERIFY(page->acceptDrops());
    QVERIFY(page->fileButton()->isHidden());
    QVERIFY(page->templateButton()->isHidden());
    simcloud_reset();

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QCoreApplication::sendEvent(page, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &drop);
    page->onFileBtnClicked();

    QVERIFY(OnboardingWorld::settle());
    QCOMPARE(requests("ZJ_GetDeviceIdByCTEI"), 0);
    QCOMPARE(OnboardingWorld::takeToasts(), QStringList());
    QCOMPARE(page->codeEdit()->text(), QString());
}

// The live device list's add buttons open the dialog through the installed
// factory, with the list as parent; closing it ends the call.
void TestDeviceAddDialog::factoryOpensFromTheDeviceList()
{
    DeviceDialogs dialogs;
    DeviceTreeDialogFactory::install(&dialogs);
    ReviewDeviceListWidget list;
    QStringList texts {ReviewDeviceListWidget::tr("btn_text_add"), ReviewDeviceListWidget::tr("wrap_title_add_device")};
    for (const QString& text : texts) {
        IconButton* button = nullptr;
        for (IconButton* candidate : list.findChildren<IconButton*>()) {
            if (candidate->text() == text)
                button = candidate;
        }
        QVERIFY2(button, qPrintable(text));
        QPointer<DeviceAddDialog> opened;
        QWidget* parent = nullptr;
        QTimer::singleShot(0, [&opened, &parent] {
            opened = qobject_cast<DeviceAddDialog*>(QApplication::activeModalWidget());
            if (!opened)
                return;
            parent = opened->parentWidget();
            opened->reject();
        });
        simcloud_reset();
        button->click();
        QCOMPARE(parent, &list);
        QVERIFY(opened.isNull());
        QVERIFY(list.findChildren<DeviceAddDialog*>().isEmpty());
        // The dialog searched; the pair's second search follows on its own.
        QTRY_COMPARE(requests("ZJ_StartLanSearch"), 2);
    }
}

QTEST_MAIN(TestDeviceAddDialog)
#include "tst_deviceadddialog.moc"
