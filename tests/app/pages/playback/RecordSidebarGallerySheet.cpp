// The playback page's side bar on the playback account: its cameras, and the
// list refused by the cloud at sign-in, which says that it could not be
// loaded and offers Retry where the tree's groups and the count would stand,
// in the program's three languages; and the whole page in that state, whose
// empty card invites to add no device.
#include "GallerySheet.h"
#include "PlaybackGallerySupport.h"

#include "Clock.h"
#include "RecordSidebarView.h"
#include "RecordWindow.h"

namespace {

// The calendar shows the sheet's month, whatever the date is.
const QDateTime kSheetTime(QDate(2025, 6, 16), QTime(12, 0));

RecordSidebarView* sidebar()
{
    auto* bar = new RecordSidebarView();
    bar->resize(RecordSidebarView::kWidth, 700);
    bar->resetData();
    return bar;
}

} // namespace

WARDEYE_GALLERY_SHEET(RecordSidebarView)
{
    const auto session = PlaybackGallery::account();
    Clock::startAt(kSheetTime);
    sheet.addRow(QStringLiteral("Playback side bar"));
    sheet.addCell(QStringLiteral("the account's cameras"), sidebar());

    // Every reading of this part is refused: the retries change nothing.
    DeviceManager::clear();
    simcloud_fail_next("ZJ_GetGroupInfoList", -1, 100);
    DeviceManager::getInstance();
    sheet.addRow(QStringLiteral("the list refused at sign-in"));
    galleryInLanguages([&](const QString& lang) { sheet.addCell(lang, sidebar()); });
    auto* page = new RecordWindow();
    page->resize(1280, 760);
    page->onEnter();
    sheet.addCell(QStringLiteral("the page"), page);
    simcloud_reset();
    DeviceManager::clear();
    Clock::reset();
}
