/*
 * Pictures the alarm message page loaded, filtered, empty and refused, in several sizes and
 * languages. The JSON world supplies the account and cameras, scriptDays files events on a fixed
 * day and the clock is started on that day, all before the first page is made, so the events do
 * not depend on the date of the run. loadedPage shows a page and runs the event loop until rows
 * and pictures have arrived or time is up. The last part makes the group list fail, and the
 * closing resets undo that for later sheets.
 */
#include "AlarmDeviceEventItemWidget.h"
#include "AlarmDeviceEventListWidget.h"
#include "AlarmSidebarView.h"
#include "AlarmWindow.h"
#include "Clock.h"
#include "DateTimeLineEditFrame.h"
#include "DeviceManager.h"
#include "GalleryAccount.h"
#include "GallerySheet.h"
#include "IconButton.h"
#include "LineEditFrame.h"
#include "SearchLineEdit.h"
#include "simcloud_control.h"
#include "simcloud_media_control.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>

namespace {

// An owner with four cameras; two of them (face recognition and a doorbell
// among their event types) filed events on the sheet's day.
const char* const kMessagesWorld = R"json({
  "accounts": [{"userId": "u42000001", "mobile": "86-13500000011", "password": "Wardeye_2026"}],
  "groups": [{"id": "g1", "name": "Home", "owner": "u42000001", "members": []}],
  "devices": [
    {"id": "MS00000001", "owner": "u42000001", "group": "g1", "name": "Front Door", "faceAi": true,
     "events": [100000, 100001, 100002, 100100]},
    {"id": "MS00000002", "owner": "u42000001", "group": "g1", "name": "Roof Terrace", "faceAi": true,
     "events": [100000, 100001, 100002, 100100]},
    {"id": "MS00000003", "owner": "u42000001", "group": "g1", "name": "Garage"},
    {"id": "MS00000004", "owner": "u42000001", "group": "g1", "name": "Back Garden"}
  ]})json";

// Scripts, clock and date filter all derive from this day; the clock starts at 18:00, after the
// last scripted event.
const QDate kDay(2026, 3, 10);

// Runs the event loop in slices of up to 20 ms until done() holds or the limit passes. A timeout
// is not reported: the caller goes on and draws what is there. A condition that is never true
// turns this into a fixed pause.
void waitFor(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

long long at(const QDate& date, const QTime& time)
{
    // The time is taken in the local zone, so the event falls on the same local day the script is
    // filed under.
    return QDateTime(date, time).toMSecsSinceEpoch();
}

void scriptDays()
{
    const std::string day = kDay.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    const std::string before = kDay.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    const int types[] = {100000, 100001, 100002, 100100};
    for (int d = 0; d < 4; ++d) {
        const std::string id = QStringLiteral("MS0000000%1").arg(d + 1).toStdString();
        SimcloudDay script;
        // Only the first two cameras get events: 9 from 08:00 and 14 from 09:00, each 437 seconds
        // apart. The last ones fall at 08:58:16 and 10:34:41. The other two cameras get an empty
        // script.
        for (int i = 0; d < 2 && i < 9 + d * 5; ++i) {
            SimcloudDayEvent event;
            // The four types take turns, so type 100001 comes twice for the first camera (i = 1,
            // 5) and four times for the second (i = 1, 5, 9, 13).
            event.type = types[i % 4];
            event.timeMs = at(kDay, QTime(8 + d, 0).addSecs(i * 437));
            script.events.push_back(event);
        }
        simcloud_media_script_day(id, day, script);
        // The day before is scripted as empty for every camera; the "an empty day" picture relies
        // on it.
        simcloud_media_script_day(id, before, SimcloudDay());
    }
}

// Every row of the page with its picture (rows made anew ask for theirs
// from the event loop, cached ones too).
void waitPictures(AlarmWindow* page)
{
    waitFor(
        [page] {
            const auto rows = page->eventList()->rows();
            // all_of is true for an empty list, so without this test the wait would end before the
            // first row exists.
            return !rows.isEmpty()
                   && std::all_of(rows.begin(), rows.end(), [](auto* row) { return row->hasPicture(); });
        },
        8000);
}

AlarmWindow* loadedPage()
{
    // The page has no parent and belongs to the caller, who hands it to addCell or deletes it.
    auto* page = new AlarmWindow();
    page->resize(1600, 860);
    page->show();
    page->onEnter();
    // Rows first, pictures second, each wait with its own limit of 8 seconds.
    waitFor([page] { return page->eventList()->shownCount() > 0; }, 8000);
    waitPictures(page);
    return page;
}

} // namespace

WARDEYE_GALLERY_SHEET(AlarmWindow)
{
    GalleryAccount account(kMessagesWorld, QStringLiteral("13500000011"));
    Clock::startAt(QDateTime(kDay, QTime(18, 0)));
    scriptDays();

    sheet.addRow("Message page");
    AlarmWindow* loaded = loadedPage();
    // Index 1 needs two loaded rows; the two cameras have 23 scripted events between them.
    loaded->eventList()->rows().at(1)->setChecked(true);
    sheet.addCell("loaded, one row checked", loaded);

    AlarmWindow* filtered = loadedPage();
    // Looked up by the type number stored with the entry, so neither the order of the box nor its
    // language matters.
    filtered->typeBox()->setCurrentIndex(filtered->typeBox()->findData(100001));
    filtered->searchButton()->click();
    waitPictures(filtered);
    sheet.addCell("filtered by type", filtered);

    AlarmWindow* empty = loadedPage();
    empty->dateEdit()->setDateTime(QDateTime(kDay.addDays(-1), QTime(12, 0)));
    empty->searchButton()->click();
    // No row is expected, so there is nothing to wait for but time.
    waitFor([] { return false; }, 1200);
    sheet.addCell("an empty day", empty);

    // The filter bar as the page has it in a main window on a 1366x768
    // screen, and narrower: the gaps, then the fields give way.
    galleryInLanguages([&](const QString& lang) {
        sheet.addRow("Filter bar in " + lang + " at the page's width on a 1366 px screen, and at 1280 px");
        for (const int width : {1366, 1280}) {
            AlarmWindow* narrow = loadedPage();
            narrow->resize(width, 768);
            QCoreApplication::processEvents();
            // The button's parent is the filter bar. Grabbing it to an image leaves it with the
            // page, which is why the page is deleted by hand below.
            sheet.addCell(lang + QStringLiteral(", %1 px").arg(width),
                          narrow->searchButton()->parentWidget()->grab().toImage());
            // The side bar's "All Equipment" box, whole.
            if (width == 1366)
                sheet.addCell(lang + ", side bar top", narrow->sidebar()->grab(QRect(0, 0, 300, 160)).toImage());
            delete narrow;
        }
    });

    // The whole page in the narrowest main window (2560x1600 at scale 2):
    // the Device ID column's ids whole or cut in the middle with "…".
    sheet.addRow(
        "The page at 1280 x 713 (the main window on 2560x1600 at scale 2): every column's text whole (type names in "
        "the language the library started in)");
    galleryInLanguages([&](const QString& lang) {
        AlarmWindow* narrow = loadedPage();
        narrow->resize(1280, 713);
        QCoreApplication::processEvents();
        waitPictures(narrow);
        sheet.addCell(lang, narrow);
    });

    sheet.addRow("Side bar");
    AlarmWindow* searching = loadedPage();
    searching->sidebar()->searchBox()->setText(QStringLiteral("Ga"));
    auto* sidebar = searching->sidebar();
    // Without a parent the side bar is a window that addCell shows at the size set here and then
    // deletes. The page, deleted afterwards, no longer has it as a child.
    sidebar->setParent(nullptr);
    sidebar->resize(300, 600);
    sheet.addCell("searching \"Ga\"", sidebar);
    delete searching;
    AlarmWindow* plain = loadedPage();
    auto* tree = plain->sidebar();
    tree->setParent(nullptr);
    tree->resize(300, 600);
    sheet.addCell("every device checked", tree);
    delete plain;

    // Every reading of this part is refused: the retries change nothing.
    DeviceManager::clear();
    // Armed between clear() and getInstance(), so the fresh reading is refused from the start; the
    // count of 100 covers the retries as well.
    simcloud_fail_next("ZJ_GetGroupInfoList", -1, 100);
    DeviceManager::getInstance();
    sheet.addRow("The device list refused at sign-in");
    auto* refused = new AlarmWindow();
    refused->resize(1600, 860);
    refused->show();
    refused->onEnter();
    waitFor([] { return false; }, 1200);
    sheet.addCell("the page", refused);
    galleryInLanguages([&](const QString& lang) {
        auto* page = new AlarmWindow();
        page->resize(1366, 768);
        page->show();
        page->onEnter();
        auto* bar = page->sidebar();
        // Taken out of the page before the page is deleted, as in the side bar row above.
        bar->setParent(nullptr);
        bar->resize(300, 600);
        sheet.addCell(lang + ", side bar", bar);
        delete page;
    });
    // Refusals still armed, the device list and the set clock would otherwise carry over into
    // sheets drawn later in the same process.
    simcloud_reset();
    DeviceManager::clear();
    Clock::reset();
}
