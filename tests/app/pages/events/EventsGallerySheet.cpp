// The event detail dialog and its clip player on the demo account, as a new
// user meets them from the message page: a motion event without recognition
// results, a named face and a stranger at the front door, a bird on the roof
// terrace with its cut-outs, and the clip playing in the dialog and alone.
#include "GallerySheet.h"

#include "AlarmEventDetailDialog.h"
#include "AlarmEventManager.h"
#include "AlarmEventRecordPlayWidget.h"
#include "AlarmEventRecordToolbarWidget.h"
#include "DeviceInfo.h"
#include "DeviceManager.h"
#include "IconButton.h"
#include "MetaTypes.h"
#include "PictureDownloadManager.h"
#include "PlayController.h"
#include "RecordPlayVideoManager.h"
#include "SdkManager.h"
#include "simcloud_control.h"
#include "simcloud_media_control.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

#include <cstdio>

namespace {

// Both ids stay plain C strings because the simcloud calls take them as they are; the Qt side
// converts them with fromLatin1.
constexpr const char* kFrontDoor = "WDP0000001";
constexpr const char* kRoofTerrace = "WDP0000019";
// A fixed day, so the dates and times on the sheets are the same whenever they are made.
const QDate kDay(2026, 3, 10);

// Waits for `done`; a state not reached is told on stderr, and the sheet
// shows what there is.
template <typename Done>
void waitFor(const char* what, Done done, int limitMs)
{
    // qWaitFor keeps the event loop running between checks, so answers queued for this thread
    // arrive while it waits. The caller gets no result back and must cope with a state that was
    // not reached.
    if (!QTest::qWaitFor(done, limitMs))
        std::fprintf(stderr, "events gallery: %s: not reached in %d ms\n", what, limitMs);
}

// The signed-in account for the length of one sheet. As a local of each sheet it undoes the login
// and the scripted day at the end, so the next sheet starts from nothing.
class DemoAccount
{
public:
    DemoAccount()
    {
        // Qt needs a type registered before a queued signal can carry it, so this precedes the
        // SDK's start.
        MetaTypes::registerAll();
        simcloud_set_live_events(false);
        simcloud_load_demo_world();
        SdkManager* sdk = SdkManager::getInstance();
        sdk->initSdk();
        QEventLoop loop;
        // Connected before the login is sent, so the signal cannot be missed. The loop ends at the
        // signal or after 10 s, whichever comes first.
        QObject::connect(sdk, &SdkManager::sendThirdLoginFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        sdk->userLogin(QStringLiteral("13800000001"), QStringLiteral("Wardeye_2026"));
        loop.exec();
        // The day's recordings are asked for once the cameras' storage is known.
        waitFor(
            "storage known",
            [] {
                // A camera not yet in the table counts as not ready, like one whose cloud package
                // and card are still unanswered; both cameras must pass.
                for (const char* id : {kFrontDoor, kRoofTerrace}) {
                    DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(QString::fromLatin1(id));
                    if (!device || device->isNoCloudAndCard())
                        return false;
                }
                return true;
            },
            15000);
    }

    ~DemoAccount()
    {
        // The stores and the device table are emptied while the SDK still runs. After it stops,
        // the wait lets simcloud finish its work, and the last line delivers what was still queued
        // for this thread.
        AlarmEventManager::getInstance()->clearData();
        simcloud_media_clear_days();
        RecordPlayVideoManager::clear();
        DeviceManager::clear();
        SdkManager::getInstance()->destroySdk();
        simcloud_wait_idle(5000);
        QCoreApplication::sendPostedEvents();
    }
};

// QDateTime reads the time as local time, so an event given as 09:12:04 shows as 09:12:04 in every
// time zone.
long long at(const QTime& time)
{
    return QDateTime(kDay, time).toMSecsSinceEpoch();
}

// The index is the picture the result belongs to, counted from 0. The box is left, top, width and
// height as fractions of that picture: 0.2 wide on a 640-pixel picture is 128 pixels. An empty
// name on a face makes it a stranger, and birds carry no picture id, since their cut-outs are
// named after the event.
SimcloudEventResult result(int index, double x, double y, double w, double h, const std::string& pictureId,
                           const std::string& name = std::string(),
                           std::vector<std::pair<double, std::string>> identifications = {})
{
    SimcloudEventResult r;
    r.index = index;
    r.box[0] = x;
    r.box[1] = y;
    r.box[2] = w;
    r.box[3] = h;
    r.pictureId = pictureId;
    r.name = name;
    r.identifications = std::move(identifications);
    return r;
}

SimcloudDayEvent event(const char* id, int type, const QTime& time, int pictures,
                       std::vector<SimcloudEventResult> results = {})
{
    SimcloudDayEvent e;
    e.id = id;
    e.type = type;
    e.timeMs = at(time);
    e.pictures = pictures;
    e.results = std::move(results);
    return e;
}

// The sheet's day: events at the front door and on the roof terrace, each
// with a cloud recording from a minute before to a minute after.
void scriptDay()
{
    const std::string day = kDay.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    SimcloudDay door;
    door.events = {
        event("GMOTION", 100000, QTime(9, 12, 4), 1),
        event("GNAMED", 100002, QTime(10, 31, 40), 1, {result(0, 0.4, 0.2, 0.15, 0.35, "GFACE-ERIN", "Erin Walsh")}),
        event("GSTRANGER", 100002, QTime(11, 2, 15), 1, {result(0, 0.35, 0.25, 0.15, 0.3, "GFACE-0007")})};
    // Clips are derived from the event times, so an event added above gets its recording too.
    // GMOTION at 09:12:04 is covered from 09:11:04 to 09:13:04, well clear of the next clip.
    for (const SimcloudDayEvent& e : door.events)
        door.cloud.push_back({e.timeMs - 60000, e.timeMs + 60000});
    simcloud_media_script_day(kFrontDoor, day, door);

    // Scores run from 0 to 1, best first. The dialog's line shows the robin at 93%, the chaffinch
    // at 41% and the wren at 22%; the fourth entry does not appear.
    const std::vector<std::pair<double, std::string>> robin = {{0.93, "European robin"},
                                                               {0.41, "Common chaffinch"},
                                                               {0.22, "Eurasian wren"},
                                                               {0.08, "House sparrow"}};
    const std::vector<std::pair<double, std::string>> magpie = {{0.88, "Eurasian magpie"},
                                                                {0.35, "Carrion crow"},
                                                                {0.12, "Eurasian jay"},
                                                                {0.05, "Jackdaw"}};
    SimcloudDay roof;
    roof.events = {
        event("GBIRD", 200002, QTime(14, 45, 0), 3,
              {result(0, 0.0, 0.3, 0.2, 0.3, "", "", robin), result(2, 0.55, 0.4, 0.25, 0.35, "", "", magpie)})};
    // front() needs the event list filled first. The clip runs from 14:44:00 to 14:46:00, which
    // holds the stretch the lone players ask for.
    roof.cloud.push_back({roof.events.front().timeMs - 60000, roof.events.front().timeMs + 60000});
    simcloud_media_script_day(kRoofTerrace, day, roof);
}

// Needs the login and the scripted day. The request returns before the events are in, and a dialog
// opened on an id the store does not hold stays empty, so all four are awaited.
void loadDay()
{
    AlarmEventManager* store = AlarmEventManager::getInstance();
    store->updateAllDeviceEvent(kDay);
    waitFor(
        "day loaded",
        [store] {
            for (const char* id : {"GMOTION", "GNAMED", "GSTRANGER", "GBIRD"}) {
                if (!store->getEventInfo(QString::fromLatin1(id)))
                    return false;
            }
            return true;
        },
        10000);
}

// The dialog on one event, once its pictures, cut-outs and play button are
// in.
AlarmEventDetailDialog* dialogOn(const char* eventId, int pictures, int thumbnails)
{
    // Pictures and cut-outs arrive separately, so both counts must match exactly. The play button
    // is looked at last, after the counts have matched. If the time runs out, the dialog is
    // returned as it stands.
    auto* dialog = new AlarmEventDetailDialog(QString::fromLatin1(eventId));
    dialog->show();
    waitFor(
        eventId,
        [dialog, pictures, thumbnails] {
            return dialog->pictureCount() == pictures && dialog->thumbnails().size() == thumbnails
                   && dialog->playButton()->isVisibleTo(dialog);
        },
        10000);
    return dialog;
}

// A player may have no controller yet, so that is checked first. The play button is checked while
// the clip runs and unchecked when paused.
bool playing(AlarmEventRecordPlayWidget* player)
{
    return player->controller() && player->toolbar()->playButton()->isChecked();
}

} // namespace

WARDEYE_GALLERY_SHEET(AlarmEventDetailDialog)
{
    DemoAccount account;
    // Scripted before the store asks for the day, or the four events would not be in its answer.
    scriptDay();
    loadDay();

    sheet.addRow(QStringLiteral("Without recognition results"));
    sheet.addCell(QStringLiteral("motion at the front door: picture and play button (1300x848)"),
                  dialogOn("GMOTION", 1, 0));

    sheet.addRow(QStringLiteral("Face recognition"));
    sheet.addCell(QStringLiteral("a named face"), dialogOn("GNAMED", 1, 1));
    sheet.addCell(QStringLiteral("a stranger"), dialogOn("GSTRANGER", 1, 1));

    sheet.addRow(QStringLiteral("Bird recognition, three pictures"));
    sheet.addCell(QStringLiteral("first cut-out (a box at the left edge)"), dialogOn("GBIRD", 3, 2));
    // A fresh dialog on the same event, so the clicks below leave the previous cell's dialog
    // alone.
    AlarmEventDetailDialog* second = dialogOn("GBIRD", 3, 2);
    // The wait may have run out with fewer cut-outs, and at(1) would then be out of range.
    if (second->thumbnails().size() == 2)
        second->thumbnails().at(1)->click();
    second->nextButton()->click();
    sheet.addCell(QStringLiteral("second cut-out, second picture"), second);
}

WARDEYE_GALLERY_SHEET(AlarmEventRecordPlayWidget)
{
    DemoAccount account;
    scriptDay();
    loadDay();

    sheet.addRow(QStringLiteral("The clip in the dialog"));
    AlarmEventDetailDialog* dialog = dialogOn("GNAMED", 1, 1);
    dialog->playButton()->click();
    // The player exists from the click on, so there is none to wait for if the click made none.
    if (AlarmEventRecordPlayWidget* player = dialog->playWidget()) {
        waitFor(
            "clip in the dialog", [player] { return playing(player); }, 15000);
        // A few pictures in, so that the view shows one; the bar shows as
        // on a mouse move.
        QTest::qWait(1500);
        player->toolbar()->showTool();
    }
    // The event is at 10:31:40, so the clip starts at 10:31:35.
    sheet.addCell(QStringLiteral("face event playing from 5 s before, bar shown"), dialog);

    sheet.addRow(QStringLiteral("The player alone"));
    // The day's recordings, as the dialog has them fetched before its clip.
    const QDateTime time(kDay, QTime(14, 45, 0));
    RecordPlayVideoManager* days = RecordPlayVideoManager::getInstance();
    // This call starts the fetch and its result is ignored; the wait below repeats it until the
    // list has entries.
    days->getRecordList(QString::fromLatin1(kRoofTerrace), kDay);
    waitFor(
        "roof terrace day", [days] { return !days->getRecordList(QString::fromLatin1(kRoofTerrace), kDay).isEmpty(); },
        10000);
    auto* player = new AlarmEventRecordPlayWidget(QString::fromLatin1(kRoofTerrace));
    player->resize(1260, 700);
    player->show();
    // From 14:44:55 to 14:45:30, 35 s within the recording.
    player->startPlay(time.addSecs(-5), time.addSecs(30));
    waitFor(
        "bird clip", [player] { return playing(player); }, 15000);
    player->toolbar()->setPlaySpeed(2.0);
    QTest::qWait(1500);
    player->toolbar()->showTool();
    sheet.addCell(QStringLiteral("bird clip at 2x, bar shown"), player);

    // A second player, so the one at 2x keeps its state.
    auto* paused = new AlarmEventRecordPlayWidget(QString::fromLatin1(kRoofTerrace));
    paused->resize(960, 540);
    paused->show();
    paused->startPlay(time.addSecs(-5), time.addSecs(30));
    waitFor(
        "paused clip", [paused] { return playing(paused); }, 15000);
    QTest::qWait(1500);
    // The button toggles, so the click has to follow the wait for a running clip.
    paused->toolbar()->playButton()->click();
    waitFor(
        "paused", [paused] { return !paused->toolbar()->playButton()->isChecked(); }, 5000);
    paused->toolbar()->showTool();
    sheet.addCell(QStringLiteral("paused, 960x540"), paused);
}
