// The playback page playing a scripted day of the card camera: the side bar
// with the calendar marking the month's days of recordings (orange with
// events), the axis with its slices and events, and two queued downloads on
// the tool bar's badge.
#include "GallerySheet.h"
#include "PlaybackGallerySupport.h"

#include "IconButton.h"
#include "RecordPlayCardWidget.h"
#include "RecordPlayView.h"
#include "RecordPlayVideoManager.h"
#include "RecordToolBarsView.h"
#include "RecordWindow.h"

using namespace Playback;

namespace {

const QDate kSheetDay(2025, 6, 16);

// The shown day and two more of the month: one with events, one without.
bool scriptSheetDays()
{
    auto at = [](const QDate& date, const char* clock) {
        return scripted::at(date.toString(Qt::ISODate).toStdString(), clock);
    };
    auto event = [&at](const QDate& date, int type, const char* clock) {
        SimcloudDayEvent e;
        e.cloud = false;
        e.type = type;
        e.timeMs = at(date, clock);
        return e;
    };
    SimcloudDay shown;
    shown.card = {{at(kSheetDay, "06:00:00"), at(kSheetDay, "09:30:00")},
                  {at(kSheetDay, "12:00:00"), at(kSheetDay, "13:00:00")},
                  {at(kSheetDay, "18:00:00"), at(kSheetDay, "21:00:00")}};
    shown.events = {event(kSheetDay, 100000, "07:10:00"), event(kSheetDay, 100001, "12:20:00"),
                    event(kSheetDay, 100000, "19:45:00")};
    const QDate withEvents = kSheetDay.addDays(-6);
    SimcloudDay busy;
    busy.card = {{at(withEvents, "08:00:00"), at(withEvents, "10:00:00")}};
    busy.events = {event(withEvents, 100000, "08:30:00")};
    const QDate plain = kSheetDay.addDays(-3);
    SimcloudDay quiet;
    quiet.card = {{at(plain, "14:00:00"), at(plain, "15:00:00")}};
    auto script = [](const QDate& date, const SimcloudDay& day) {
        return simcloud_media_script_day(kCardCam, date.toString(Qt::ISODate).toStdString(), day);
    };
    return script(kSheetDay, shown) && script(withEvents, busy) && script(plain, quiet);
}

} // namespace

WARDEYE_GALLERY_SHEET(RecordWindow)
{
    const auto session = PlaybackGallery::account();
    scriptSheetDays();
    sheet.addRow(QStringLiteral("Playback page"));
    auto* page = new RecordWindow();
    page->resize(1280, 760);
    page->show();
    page->recordVideo(kCardCam, kSheetDay);
    QTest::qWaitFor([page] { return page->playView()->card()->showsVideo(); }, 20000);
    page->toolBars()->button(RecordToolBarsView::Download)->setNoticeNum(2);
    // A few pictures in, and the calendar's marks answered.
    QTest::qWait(1500);
    sheet.addCell(QStringLiteral("Card Cam playing 2025-06-16, two downloads queued"), page);
    simcloud_media_clear_days();
}
