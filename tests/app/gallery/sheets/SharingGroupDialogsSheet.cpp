/*
 * Draws the dialog that shares a device with other accounts and the dialog that creates or edits a
 * device group. Each sheet clears the device table, sets up an account from a scripted world of
 * nine cameras and only then builds its widgets, which name devices by the ids of that world. The
 * ids are written in two places, in sharingWorld and in cam, so their format must change in both.
 * The table is cleared again at the end of each sheet.
 */
#include "AccountSharingItemWidget.h"
#include "DeviceManager.h"
#include "DeviceSelectItemWidget.h"
#include "DeviceSelectListWidget.h"
#include "DeviceSharingDialog.h"
#include "GalleryAccount.h"
#include "GallerySheet.h"
#include "GroupDetailedDialog.h"
#include "GroupManager.h"
#include "LineEditFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QVariant>

namespace {

// Nine cameras of one owner; "Yard" and "Shop" are made locally below.
QByteArray sharingWorld()
{
    const char* names[] = {"Front Door",  "Back Yard", "Garage",
                           "Living Room", "Kitchen",   "Driveway",
                           "Side Gate",   "Nursery",   "Warehouse Aisle with a long name"};
    QByteArray devices;
    // Counting from 1 makes the first id GS00000001, and names[n - 1] needs an entry for each n.
    // The comma goes before each device but the first, which keeps the JSON array valid.
    for (int n = 1; n <= 9; ++n) {
        devices += QStringLiteral(R"(%1{"id": "GS%2", "owner": "u44000001", "group": "g1", "name": "%3"})")
                       .arg(QLatin1String(n > 1 ? "," : ""))
                       .arg(n, 8, 10, QLatin1Char('0'))
                       .arg(QLatin1String(names[n - 1]))
                       .toUtf8();
    }
    return R"({"accounts": [{"userId": "u44000001", "mobile": "86-13400000001", "password": "Wardeye_2026"},
               {"userId": "u44000002", "email": "viewer@wardeye.test", "password": "Wardeye_2026",
                "nickName": "Demo Viewer"}],
               "groups": [{"id": "g1", "name": "Home", "owner": "u44000001", "members": []}], "devices": [)"
           + devices + "]}";
}

QString cam(int n)
{
    return QStringLiteral("GS%1").arg(n, 8, 10, QLatin1Char('0'));
}

// Adds a group and moves `devices` into it. The group starts with id -1, so its id is read only
// after addGroup has run.
int makeGroup(const QString& name, const QStringList& devices)
{
    GroupInfo group(-1, name);
    GroupManager::getInstance()->addGroup(group);
    DeviceManager::getInstance()->switchGroup(devices, group.id);
    return group.id;
}

} // namespace

WARDEYE_GALLERY_SHEET(DeviceSharingDialog)
{
    DeviceManager::clear();
    const QByteArray world = sharingWorld();
    // `world` is a local declared before the account, so the text behind constData() outlives it.
    GalleryAccount account(world.constData(), QStringLiteral("86-13400000001"));

    sheet.addRow("Sharing dialog: no account yet, then three accounts (the last one's name cut to its room)");
    auto* empty = new DeviceSharingDialog();
    empty->setDeviceId(cam(1));
    sheet.addCell("empty", empty);
    auto* rows = new DeviceSharingDialog();
    rows->setDeviceId(cam(1));
    rows->addAccountItem(QStringLiteral("Demo Viewer"), QStringLiteral("u44000002"));
    rows->addAccountItem(QStringLiteral("Grandma"), QStringLiteral("u44000003"));
    rows->addAccountItem(QStringLiteral("The caretaker of the holiday flat by the lake, weekends and holidays only"),
                         QStringLiteral("u44000004"));
    // value(1) gives null when there are fewer than two rows; the cast passes the null on and no
    // row is hovered.
    if (auto* hovered = qobject_cast<AccountSharingItemWidget*>(
            rows->findChildren<AccountSharingItemWidget*>().value(1)))
        hovered->setHovered(true);
    // The list places its rows once the window is up.
    rows->show();
    // Handling one event can post another, so one pass might not be enough to place the rows.
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
    sheet.addCell("three accounts, the second hovered", rows);

    sheet.addRow("Account row");
    auto* row = new AccountSharingItemWidget(QStringLiteral("Demo Viewer"), QStringLiteral("u44000002"));
    row->resize(540, 60);
    sheet.addCell("normal", row);
    auto* hoveredRow = new AccountSharingItemWidget(QStringLiteral("Demo Viewer"), QStringLiteral("u44000002"));
    hoveredRow->resize(540, 60);
    hoveredRow->setHovered(true);
    sheet.addCell("hovered", hoveredRow);
    DeviceManager::clear();
}

WARDEYE_GALLERY_SHEET(GroupDetailedDialog)
{
    DeviceManager::clear();
    const QByteArray world = sharingWorld();
    GalleryAccount account(world.constData(), QStringLiteral("86-13400000001"));
    // Cameras 2 and 3 go to Yard and 9 to Shop, which leaves 1, 4, 5, 6, 7 and 8 in Home.
    const int yard = makeGroup(QStringLiteral("Yard"), {cam(2), cam(3)});
    makeGroup(QStringLiteral("Shop"), {cam(9)});

    sheet.addRow("Group dialog: a new group with two devices checked, and editing \"Yard\"");
    auto* create = new GroupDetailedDialog(-1);
    create->nameEdit()->setText(QStringLiteral("Garden"));
    for (DeviceSelectItemWidget* block : create->deviceList()->blocks()) {
        for (QCheckBox* box : block->deviceBoxes()) {
            // click() emits the clicked signal as a user's click does; setChecked() would not.
            if (box->property("deviceId") == cam(1) || box->property("deviceId") == cam(5))
                box->click();
        }
    }
    sheet.addCell("create", create);
    sheet.addCell("edit", new GroupDetailedDialog(yard));
    DeviceManager::clear();
}
