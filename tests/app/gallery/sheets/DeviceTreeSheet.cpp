/*
 * Pictures the device tree for three list types, each in list and card layout, and then the device
 * selection list. The data comes first: a logged-in account on a JSON world, a second group, play
 * and touring states and camera pictures all go into shared managers. Only then does tree() build
 * a widget from the managers' groups and devices, and push the row states into it. The managers
 * and the touring query outlive the function, so the sheet resets them at its end.
 */
#include "AlarmLevelItemWidget.h"
#include "DeviceManager.h"
#include "DeviceSelectListWidget.h"
#include "DeviceTreeWidget.h"
#include "GalleryAccount.h"
#include "GallerySheet.h"
#include "GroupManager.h"
#include "IconButton.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

namespace {

// An owner with cameras online, offline, playing, touring and selected, and
// a camera another account shares with the owner.
const char* const kTreeWorld = R"json({
  "accounts": [{"userId": "u41000001", "mobile": "86-13500000001", "password": "Wardeye_2026"},
               {"userId": "u41000002", "mobile": "86-13500000002", "password": "Wardeye_2026",
                "nickName": "Neighbour"}],
  "groups": [{"id": "g1", "name": "Home", "owner": "u41000001", "members": []},
             {"id": "g2", "name": "Next door", "owner": "u41000002", "members": ["u41000001"]}],
  "devices": [
    {"id": "GT00000001", "owner": "u41000001", "group": "g1", "name": "Front Gate"},
    {"id": "GT00000002", "owner": "u41000001", "group": "g1", "name": "Garage", "status": "offline"},
    {"id": "GT00000003", "owner": "u41000001", "group": "g1", "name": "Porch (playing)"},
    {"id": "GT00000004", "owner": "u41000001", "group": "g1", "name": "Hall (touring)"},
    {"id": "GT00000005", "owner": "u41000001", "group": "g1", "name": "Yard (selected)"},
    {"id": "GT00000006", "owner": "u41000002", "group": "g2", "name": "Shared Drive"},
    {"id": "GT00000007", "owner": "u41000001", "group": "g1", "name": "Loading Dock Camera Over the Door"}
  ]})json";

// These ids must match the devices in kTreeWorld, where the names shown to the viewer carry the
// same states in brackets.
const QString kPlaying = QStringLiteral("GT00000003");
const QString kTouring = QStringLiteral("GT00000004");
const QString kSelected = QStringLiteral("GT00000005");
const QString kOffline = QStringLiteral("GT00000002");

// Hue is the only input, so cameras given different hues can be told apart in the card layout.
QPixmap alivePicture(int hue)
{
    QPixmap picture(320, 180);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 320, 180);
    gradient.setColorAt(0, QColor::fromHsv(hue, 90, 230));
    gradient.setColorAt(1, QColor::fromHsv(hue, 160, 120));
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

// The groups go in before the group is expanded and the devices change state. The change handlers
// are called directly, so the widget has been told every state by the time it is returned.
QWidget* tree(DeviceTreeWidget::DeviceListType type, bool card)
{
    auto* widget = new DeviceTreeWidget(type);
    widget->resize(300, card ? 900 : 420);
    for (const GroupInfo& group : GroupManager::getInstance()->getGroupList())
        widget->addGroup(group);
    widget->onGroupExpandedChange(GroupManager::getDefaultGroupId(), true);
    widget->setLayMode(card);
    widget->onDevicePlayStateChange(kPlaying, true);
    widget->onDevicePlayStateChange(kTouring, true);
    widget->onDeviceViewSelected(kSelected);
    // The cast has no run-time check: it holds only while this list type makes an
    // AlarmLevelItemWidget for group 1001. The other two types must not reach it.
    if (type == DeviceTreeWidget::AlarmList)
        static_cast<AlarmLevelItemWidget*>(widget->getGroupWidget(1001))->checkBox()->click();
    // The pictures were stored before this widget existed, so it is told of each device here. The
    // offline camera is included although the sheet stores no picture for it.
    for (DeviceInfo* device : DeviceManager::getInstance()->getDeviceInfoList())
        widget->onDevicePixmapChange(device->getDeviceId());
    return widget;
}

} // namespace

WARDEYE_GALLERY_SHEET(DeviceTree)
{
    GalleryAccount account(kTreeWorld, QStringLiteral("86-13500000001"));
    // Twenty characters: the longest name a group takes.
    GroupInfo yard(-1, QStringLiteral("Yard and Garden Side"));
    // The group starts with id -1. The uses of yard.id below rely on addGroup writing the real id
    // back into this object.
    GroupManager::getInstance()->addGroup(yard);
    DeviceManager* devices = DeviceManager::getInstance();
    devices->switchGroup(QStringList {QStringLiteral("GT00000005")}, yard.id);
    devices->setPlayState(kPlaying, true);
    // Touring is answered by a callback that compares ids, while the play state above is stored
    // for the device.
    DeviceManager::setTouringQuery([](const QString& deviceId) { return deviceId == kTouring; });
    int hue = 0;
    for (DeviceInfo* device : devices->getDeviceInfoList()) {
        // The offline camera is skipped and does not use up a hue. The six others in kTreeWorld
        // get 50, 100 and so on up to 300, which stays inside the 0 to 359 that fromHsv accepts.
        if (device->getDeviceId() != kOffline)
            devices->setAliveImage(device->getDeviceId(), alivePicture(hue += 50));
    }
    QApplication::processEvents();

    const QList<QPair<QString, DeviceTreeWidget::DeviceListType>> types {
        {QStringLiteral("Live list"), DeviceTreeWidget::ReviewList},
        {QStringLiteral("Playback list"), DeviceTreeWidget::RecordList},
        {QStringLiteral("Message list (Yard checked)"), DeviceTreeWidget::AlarmList}};
    for (const auto& type : types) {
        sheet.addRow(type.first
                     + QStringLiteral(": online, offline, playing, touring, shared, selected and long-named rows"));
        sheet.addCell(QStringLiteral("list layout"), tree(type.second, false));
        sheet.addCell(QStringLiteral("card layout"), tree(type.second, true));
    }

    sheet.addRow(QStringLiteral("Device selection list, editing Yard"));
    auto* select = new DeviceSelectListWidget(yard.id);
    select->resize(640, 240);
    sheet.addCell(QStringLiteral("DeviceSelectListWidget"), select);

    // The query is static, so without this reset a sheet drawn later would still see GT00000004 as
    // touring.
    DeviceManager::setTouringQuery({});
    DeviceManager::clear();
}
