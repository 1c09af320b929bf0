/*
 * Pictures the program's popup menus and the button that opens them. opened() pops a menu up,
 * draws it into an image and hides it again, so a cell holds a picture and the menu can be deleted
 * at once. Menus that ask about groups or cameras are built while a gallery account is logged in.
 * Submenus are pictured through the action of their parent menu, so the parent is deleted last.
 */
#include "GalleryAccount.h"
#include "GallerySheet.h"
#include "GroupManager.h"
#include "MenuButton.h"
#include "MenuWidget.h"

#include <QApplication>
#include <QListWidget>

namespace {

// A menu as it pops up, on the sheet's grey so that the shadow ring shows.
QImage opened(QMenu* menu)
{
    // popup returns at once, where exec would wait for a choice. Processing events then lets the
    // menu settle its size before the image is made from it.
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    QImage image(menu->size(), QImage::Format_ARGB32);
    image.fill(QColor("#E4E7EC"));
    // Drawn over the filled image instead of grabbed, so the grey stays wherever the menu is
    // transparent. The menu is only hidden afterwards and still belongs to the caller.
    menu->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    menu->hide();
    return image;
}

// Takes over the menu and deletes it once its picture is in the sheet. Menus with a submenu to
// picture do not go through here.
void addMenu(GallerySheet& sheet, const QString& caption, MenuWidget* menu)
{
    sheet.addCell(caption, opened(menu));
    delete menu;
}

// The menu becomes a child of the button and is deleted with it. The window flags are passed on
// because setParent without them would turn the popup into a plain child widget. The value is
// chosen after setMenu, as it names an entry of that menu.
MenuButton* button(MenuWidget* menu, const QVariant& value, bool hovered)
{
    auto* b = new MenuButton();
    b->setAdaptiveSize(false);
    b->setFixedSize(90, 36);
    b->setMenu(menu);
    menu->setParent(b, menu->windowFlags());
    b->setCheckedAction(value);
    b->setHovered(hovered);
    return b;
}

// The menus that ask the model need a logged-in account: a camera of each
// light kind, and a second local group.
const char* const kLightWorld = R"({
  "accounts": [{"userId": "u40000001", "mobile": "86-13600000001", "password": "Wardeye_2026"}],
  "groups": [{"id": "g1", "name": "Home", "owner": "u40000001", "members": []}],
  "devices": [
    {"id": "GA00000001", "owner": "u40000001", "group": "g1", "name": "Lamp", "lamp": true},
    {"id": "GA00000002", "owner": "u40000001", "group": "g1", "name": "IR", "lamp": false, "irLed": true}
  ]})";

} // namespace

WARDEYE_GALLERY_SHEET(MenuWidget)
{
    sheet.addRow("Account, downloads, events of a device without event types");
    addMenu(sheet, "getUserMenu", MenuWidget::getUserMenu(nullptr));
    addMenu(sheet, "getRecordDownloadTypeMenu", MenuWidget::getRecordDownloadTypeMenu(nullptr));
    // No device has this id, which gives the menu for a device without event types.
    addMenu(sheet, "getEventTypeMenu", MenuWidget::getEventTypeMenu(QStringLiteral("nosuchdevice"), nullptr));
    addMenu(sheet, "getTimeAxisTypeMenu", MenuWidget::getTimeAxisTypeMenu(nullptr));

    sheet.addRow("Device tree and light button (asking the model)");
    {
        // The account lives only for this block, so the menus in it must be built and pictured
        // before the brace closes.
        GalleryAccount account(kLightWorld, QStringLiteral("86-13600000001"));
        GroupInfo yard(-1, QStringLiteral("Yard"));
        GroupManager::getInstance()->addGroup(yard);
        addMenu(sheet, "getGroupMenu(1000)", MenuWidget::getGroupMenu(1000, nullptr));
        addMenu(sheet, "getGroupMenu(1001)", MenuWidget::getGroupMenu(1001, nullptr));
        MenuWidget* device = MenuWidget::getDeviceMenu(nullptr);
        sheet.addCell("getDeviceMenu", opened(device));
        // This submenu hangs on an action of the device menu, so it is pictured before that menu
        // is deleted.
        sheet.addCell("its group list", opened(device->getAction(0)->menu()));
        delete device;
        addMenu(sheet, "getLightModeMenu, lamp", MenuWidget::getLightModeMenu(QStringLiteral("GA00000001"), nullptr));
        addMenu(sheet, "getLightModeMenu, infrared LED",
                MenuWidget::getLightModeMenu(QStringLiteral("GA00000002"), nullptr));
    }

    sheet.addRow("Play card: split screens, context menu with its submenu, speeds");
    addMenu(sheet, "getSplitScreenMenu(0)", MenuWidget::getSplitScreenMenu(nullptr, 0));
    MenuWidget* review = MenuWidget::getReviewViewMenu(nullptr);
    // getAction goes by the value of an entry, not by its position: 18 is the flip entry.
    review->getAction(18)->setEnabled(false);
    sheet.addCell("getReviewViewMenu, flip disabled", opened(review));
    sheet.addCell("its split submenu (57 +)", opened(review->getAction(0)->menu()));
    delete review;
    // The card's menu in each language: each entry whole, the split entry
    // clear of its arrow.
    galleryInLanguages([&](const QString& lang) {
        // A new menu for each language, as the entries get their texts when the menu is built.
        MenuWidget* card = MenuWidget::getReviewViewMenu(nullptr);
        sheet.addCell("getReviewViewMenu, " + lang, opened(card));
        delete card;
    });
    addMenu(sheet, "getSpeedTypeMenu(false)", MenuWidget::getSpeedTypeMenu(nullptr, false));
    addMenu(sheet, "getSpeedTypeMenu(true)", MenuWidget::getSpeedTypeMenu(nullptr, true));

    sheet.addRow("Area codes, a long entry");
    // The offscreen screen is 600 px high, too short for the 600 px list in
    // its menu (the menu would wrap it into a second column): the list is
    // pictured on its own.
    MenuWidget* codes = MenuWidget::getAreaCodeMenu(nullptr);
    // Rows count from 0, so 3 is the fourth.
    codes->listWidget()->setCurrentRow(3);
    codes->popup(QPoint(0, 0));
    QApplication::processEvents();
    // The list is shortened only after the popup has been laid out, and the grab then takes just
    // these 300 px.
    codes->listWidget()->setFixedHeight(300);
    sheet.addCell("getAreaCodeMenu's list, 300 px of it, fourth row chosen", codes->listWidget()->grab().toImage());
    delete codes;
    MenuWidget* wide = new MenuWidget();
    wide->addActionItem(QStringLiteral("An entry long enough to widen the menu"), 1);
    wide->addActionItem(QStringLiteral("Short"), 2)->setCheckable(true);
    // 2 is the value given to the entry "Short" above, so the tick lands on the second row.
    wide->getAction(2)->setChecked(true);
    addMenu(sheet, "widened, second checked", wide);

    sheet.addRow("MenuButton");
    // The value 60 picks the entry for one hour.
    sheet.addCell("time axis 1h", button(MenuWidget::getTimeAxisTypeMenu(nullptr), 60, false));
    sheet.addCell("hovered", button(MenuWidget::getTimeAxisTypeMenu(nullptr), 720, true));
    auto* area = new MenuButton();
    area->setFixedSize(58, 36);
    // Set directly as text, with no menu attached, to see the longest code in a button 58 px wide.
    area->setStrData(QStringLiteral("+886"));
    sheet.addCell("area code +886", area);
}
