/*
 * Draws the video tour's tool bar button, its settings dialog and its device selection dialog. The
 * button and the settings are drawn before this sheet sets up an account. The selection dialogs
 * come after it, since they list the cameras of the scripted world. Their states are reached
 * through the widgets' own slots and setters, without user input.
 */
#include "DeviceManager.h"
#include "GalleryAccount.h"
#include "GallerySheet.h"
#include "SlidingButton.h"
#include "TourDeviceSelectionItemWidget.h"
#include "TourDeviceSelectionListWidget.h"
#include "VideoTourDeviceSelectionDialog.h"
#include "VideoTourSiteButton.h"
#include "VideoTourSiteDialog.h"

namespace {

// Twelve cameras, one offline and one asleep, so the table has two pages.
QByteArray tourWorld()
{
    QByteArray devices;
    // Camera 3 is offline; camera 5 is sleeping and is also the only one marked as low power. The
    // others are online. Ids run from GV00000001 to GV00000012.
    for (int n = 1; n <= 12; ++n) {
        const char* status = n == 3 ? "offline" : n == 5 ? "sleeping" : "online";
        devices += QStringLiteral(
                       R"(%1{"id": "GV%2", "owner": "u43000001", "group": "g1", "name": "Camera %3", "status": "%4",
            "lowPower": %5})")
                       .arg(QLatin1String(n > 1 ? "," : ""))
                       .arg(n, 8, 10, QLatin1Char('0'))
                       .arg(n)
                       .arg(QLatin1String(status), QLatin1String(n == 5 ? "true" : "false"))
                       .toUtf8();
    }
    return R"({"accounts": [{"userId": "u43000001", "mobile": "86-13700000001", "password": "Wardeye_2026"}],
               "groups": [{"id": "g1", "name": "Shop", "owner": "u43000001", "members": []}], "devices": [)"
           + devices + "]}";
}

} // namespace

WARDEYE_GALLERY_SHEET(VideoTourSiteDialog)
{
    sheet.addRow("Tour button of the live tool bar");
    auto* button = new VideoTourSiteButton(QStringLiteral("site_video_tour"));
    button->setAdaptiveSize(false);
    button->setText(QStringLiteral("Video Tour"));
    button->setIconSize(18, 18);
    button->setBorderColor(Color13, 1);
    button->setSpacing(1);
    button->setFixedSize(120, 36);
    sheet.addCell("normal", button);

    sheet.addRow("Tour settings: four windows, eight windows with the switch on");
    auto* four = new VideoTourSiteDialog();
    four->setSplitMode(SplitScreen_4);
    sheet.addCell("four windows", four);
    auto* eight = new VideoTourSiteDialog();
    eight->setSplitMode(SplitScreen_8);
    // The dialog must contain a SlidingButton, as the result is used without a test for null.
    auto* tourSwitch = eight->findChild<SlidingButton*>();
    tourSwitch->setToggled(true);
    // Steps the animation to its end by hand, since the cell should show the switch at rest and
    // not on its way.
    while (tourSwitch->isAnimating())
        tourSwitch->onTimeout();
    sheet.addCell("eight windows, switched on", eight);
    sheet.addRow("Tour settings in each language: labels whole and clear of their fields");
    galleryInLanguages([&](const QString& lang) {
        auto* dialog = new VideoTourSiteDialog();
        dialog->setSplitMode(SplitScreen_4);
        sheet.addCell(lang, dialog);
    });

    sheet.addRow("Device selection: first page with two checked, the last page all checked");
    // A device table left by an earlier sheet would stand for this account.
    DeviceManager::clear();
    const QByteArray world = tourWorld();
    GalleryAccount account(world.constData(), QStringLiteral("86-13700000001"));
    auto* first = new VideoTourDeviceSelectionDialog();
    // These ids must match those made in tourWorld. The second is the sleeping camera, so the page
    // shows a checked row for an online device and for a sleeping one.
    first->setCheckedDevice({QStringLiteral("GV00000002"), QStringLiteral("GV00000005")});
    sheet.addCell("first page", first);
    auto* last = new VideoTourDeviceSelectionDialog();
    // The page is turned before everything is selected, so that the selection is made with the
    // last page in view. With twelve cameras on two pages, one step forward reaches it.
    last->table()->onNextPageBtnClicked();
    last->table()->onAllSelectBtnClicked(true);
    sheet.addCell("last page, all checked", last);
    // Leaves no tour cameras in the shared table for a later sheet.
    DeviceManager::clear();
}
