/*
 * Pictures the add device dialog: its LAN search while searching, without results and with seven
 * cards, then the code page and the other ways. The simulated LAN is emptied first, and search
 * results are fed by calling the page's own handlers. The account and its one camera must be in
 * place before the first dialog, since that camera is to be left out of the results.
 */
#include "DeviceAddDialog.h"
#include "DeviceAddManuallyWidget.h"
#include "DeviceLANAddWidget.h"
#include "DeviceManager.h"
#include "GalleryAccount.h"
#include "GallerySheet.h"
#include "LineEditFrame.h"
#include "PushTabBar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// One camera of its own, so that the LAN search has something to leave out.
const char* const kAddWorld = R"({"accounts": [{"userId": "u44000001", "mobile": "86-13700000044",
    "password": "Wardeye_2026"}], "groups": [{"id": "g1", "name": "Home", "owner": "u44000001", "members": []}],
    "devices": [{"id": "GA00000001", "owner": "u44000001", "group": "g1", "name": "Hall", "status": "online"}]})";

// Fills only the id and the address; the address travels in text4.
WSearchDeviceCallback found(const char* deviceId, const char* ip)
{
    WSearchDeviceCallback notice;
    notice.deviceId = deviceId;
    notice.text4 = ip;
    return notice;
}

} // namespace

WARDEYE_GALLERY_SHEET(DeviceAddDialog)
{
    DeviceManager::clear();
    GalleryAccount account(kAddWorld, QStringLiteral("86-13700000044"));
    // The pictures show what the page makes of the notices below, not what
    // the world's own search would find meanwhile.
    simcloud_set_lan_devices({});

    sheet.addRow("LAN search: searching, nothing found");
    sheet.addCell("searching", new DeviceAddDialog());
    auto* nothing = new DeviceAddDialog();
    // Calls the timeout handler directly instead of waiting for the search to run out.
    nothing->lanPage()->onSearchTimeout();
    sheet.addCell("nothing found", nothing);

    sheet.addRow("LAN search: seven devices found (rows of three; a long address elided)");
    auto* seven = new DeviceAddDialog();
    const char* ips[] = {
        "192.168.1.21", "192.168.1.22", "10.0.0.7", "192.168.1.24", "fe80::1234:5678:9abc:def0:1234:5678:9abc:def0",
        "192.168.1.26", "192.168.1.27"};
    // Pairs with the addresses by index. Seven cards fill two rows of three and put one in a
    // third.
    const char* ids[] = {"GA00000011", "GA00000012", "GA00000013", "GA00000014",
                         "GA00000015", "GA00000016", "GA00000017"};
    for (int i = 0; i < 7; ++i)
        seven->lanPage()->onFoundDevice(found(ids[i], ips[i]));
    // Its own camera is never listed.
    seven->lanPage()->onFoundDevice(found("GA00000001", "192.168.1.2"));
    // Eight notices went in, but the last names the account's own camera, so seven cards remain.
    sheet.addCell("seven cards", seven);

    sheet.addRow("Add by code: a code typed into a new group; the other ways");
    auto* code = new DeviceAddDialog();
    code->tabBar()->tabButton(DeviceAddDialog::CodeTab)->click();
    code->codePage()->codeEdit()->setText(QStringLiteral("CT7300000032"));
    // Choosing an entry writes its text into the box's line edit, so the new group name has to be
    // typed after it or it would be overwritten.
    code->codePage()->groupBox()->setCurrentIndex(0);
    code->codePage()->groupBox()->lineEdit()->setText(QStringLiteral("Porch"));
    sheet.addCell("code page", code);
    auto* other = new DeviceAddDialog();
    other->tabBar()->tabButton(DeviceAddDialog::OtherTab)->click();
    sheet.addCell("other ways", other);

    // Gives the LAN search back to the world's own devices and drops the device list, so later
    // sheets do not start from this sheet's state.
    simcloud_use_world_lan_devices();
    DeviceManager::clear();
}
