// The live page's device list on the demo account: the account's cameras,
// and the list refused by the cloud at sign-in, which says that it could not
// be loaded and offers Retry in place of the invitation to add a device, in
// the program's three languages.
#include "GallerySheet.h"
#include "GalleryDemoAccount.h"

#include "DeviceTreeDialogFactory.h"
#include "ReviewDeviceListWidget.h"

namespace {

// Opens nothing: the sheet only needs the add buttons shown.
class NoDialogs : public DeviceTreeDialogFactory
{
public:
    void shareDevice(const QString&, QWidget*) override {}
    void shareGroup(int, QWidget*) override {}
    void editGroup(int, QWidget*) override {}
    void createGroup(QWidget*) override {}
    void addDevice(QWidget*) override {}
};

ReviewDeviceListWidget* deviceList()
{
    auto* list = new ReviewDeviceListWidget();
    list->resize(300, 560);
    return list;
}

} // namespace

WARDEYE_GALLERY_SHEET(ReviewDeviceListWidget)
{
    DemoAccount account;
    NoDialogs dialogs;
    DeviceTreeDialogFactory::install(&dialogs);

    sheet.addRow(QStringLiteral("the account's cameras"));
    sheet.addCell(QStringLiteral("loaded"), deviceList());

    // Every reading of this sheet is refused: the retries change nothing.
    DeviceManager::clear();
    simcloud_fail_next("ZJ_GetGroupInfoList", -1, 100);
    sheet.addRow(QStringLiteral("the list refused at sign-in"));
    galleryInLanguages([&](const QString& lang) { sheet.addCell(lang, deviceList()); });
    simcloud_reset();

    DeviceTreeDialogFactory::install(nullptr);
}
