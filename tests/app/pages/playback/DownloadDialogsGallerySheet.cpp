// The three download dialogs on scripted days: the range dialog as it opens
// (English and Chinese), the event grid with three events checked and one
// without a recording, and the download list with a waiting row, a row with
// its total and one whose total is not known yet.
#include "GallerySheet.h"
#include "PlaybackGallerySupport.h"

#include "BaseListWidget.h"
#include "ConfigManager.h"
#include "DownloadDetailsDialog.h"
#include "DownloadDetailsItemWidget.h"
#include "EventVideoDownItemWidget.h"
#include "EventVideoDownloadDialog.h"
#include "GeneralVideoDownloadDialog.h"
#include "MediaVideoDownloadManager.h"
#include "RecordPlayVideoManager.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>

using namespace Playback;

namespace {

const QDate kGalleryDay(2025, 6, 17);

bool loadGalleryDay(const QString& deviceId, const SimcloudDay& script)
{
    const std::string day = kGalleryDay.toString(Qt::ISODate).toStdString();
    if (!simcloud_media_script_day(deviceId.toStdString(), day, script))
        return false;
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    QSignalSpy records(store, &RecordPlayVideoManager::sendRecordVideoUpdate);
    QSignalSpy events(store, &RecordPlayVideoManager::sendEventVideoUpdate);
    store->updateRecordList(deviceId, kGalleryDay.startOfDay(), true);
    store->updateEventRecordList(deviceId, kGalleryDay.startOfDay(), true);
    return QTest::qWaitFor([&] { return !records.isEmpty() && !events.isEmpty(); }, 10000);
}

SimcloudRecordSpan galleryspan(const char* from, const char* to)
{
    const std::string day = kGalleryDay.toString(Qt::ISODate).toStdString();
    return {scripted::at(day, from), scripted::at(day, to)};
}

void rangeRow(GallerySheet& sheet, const QString& language)
{
    sheet.addRow(QStringLiteral("Time period download (%1)").arg(language));
    sheet.addCell(QStringLiteral("as opened on a day of three slices"),
                  new GeneralVideoDownloadDialog(QString::fromLatin1(kCardCam), kGalleryDay));
}

// Waits up to 10 s for every card that has a recording to show its picture.
bool picturesLoaded(const QList<EventVideoDownItemWidget*>& items)
{
    return QTest::qWaitFor(
        [&items] {
            for (EventVideoDownItemWidget* item : items)
                if (item->isEnabled() && !item->hasPicture())
                    return false;
            return true;
        },
        10000);
}

} // namespace

WARDEYE_GALLERY_SHEET(DownloadDialogs)
{
    const auto session = PlaybackGallery::account();
    ConfigManager::getInstance()->setRecordDownloadPath(QDir::tempPath());
    const QString card = QString::fromLatin1(kCardCam);
    const QString cloud = QString::fromLatin1(kCloudCam);
    // The store asks the cloud only for a camera known to have a package.
    QTest::qWaitFor(
        [] {
            DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(kCloudCam);
            return device && device->hasCloudPackage();
        },
        10000);

    SimcloudDay slices;
    slices.card = {galleryspan("06:00:00", "07:00:00"), galleryspan("08:00:00", "10:30:00"),
                   galleryspan("14:00:00", "14:20:00")};
    loadGalleryDay(card, slices);
    rangeRow(sheet, QStringLiteral("English"));
    PlaybackGallery::inChinese([&sheet] { rangeRow(sheet, QStringLiteral("Chinese")); });
    // A folder too long for its field: elided in the middle, whole at both
    // ends, the whole path in the tool tip.
    ConfigManager::getInstance()->setRecordDownloadPath(
        QDir::tempPath() + QStringLiteral("/WardeyePro downloads/Front door camera/2025 June/evening recordings"));
    galleryInLanguages([&](const QString& lang) {
        sheet.addRow(QStringLiteral("Time period download, a long folder (%1)").arg(lang));
        auto* dialog = new GeneralVideoDownloadDialog(card, kGalleryDay);
        sheet.addCell(lang + QStringLiteral(", long folder"), dialog);
        auto* eventDialog = new EventVideoDownloadDialog(card, kGalleryDay);
        eventDialog->show();
        QApplication::processEvents();
        const QImage whole = eventDialog->grab().toImage();
        // The dialog's bottom row, where the folder is.
        const int rowHeight = qRound(90 * whole.devicePixelRatio());
        sheet.addCell(lang + QStringLiteral(", event download's folder row"),
                      whole.copy(0, whole.height() - rowHeight, whole.width(), rowHeight));
        delete eventDialog;
    });
    ConfigManager::getInstance()->setRecordDownloadPath(QDir::tempPath());

    // Eight events; the last lies after every recording.
    SimcloudDay events;
    events.cloud = {galleryspan("06:00:00", "09:00:00")};
    const std::string day = kGalleryDay.toString(Qt::ISODate).toStdString();
    for (int i = 0; i < 7; ++i) {
        SimcloudDayEvent event;
        event.timeMs = scripted::at(day, "06:10:00") + i * 20 * 60 * 1000LL;
        events.events.push_back(event);
    }
    SimcloudDayEvent late;
    late.timeMs = scripted::at(day, "11:00:00");
    events.events.push_back(late);
    loadGalleryDay(cloud, events);
    sheet.addRow(QStringLiteral("Event download"));
    {
        auto* dialog = new EventVideoDownloadDialog(cloud, kGalleryDay);
        dialog->show();
        const QList<EventVideoDownItemWidget*> items = dialog->items();
        for (int i : {3, 0, 5})
            if (i < items.size())
                items.at(i)->click();
        picturesLoaded(items);
        sheet.addCell(QStringLiteral("checked 4th, 1st, 6th; the 8th has no recording"), dialog);
    }

    // At the 1280 x 800 that a 2560 x 1600 screen leaves at a scale of 2:
    // each card's time whole with its seconds (the date goes to the tip).
    sheet.addRow(QStringLiteral("Event download at 1280 x 800: the cards' times whole"));
    galleryInLanguages([&](const QString& lang) {
        auto* dialog = new EventVideoDownloadDialog(cloud, kGalleryDay);
        dialog->show();
        dialog->resize(1280, 800);
        const QList<EventVideoDownItemWidget*> items = dialog->items();
        const bool pictured = picturesLoaded(items);
        sheet.addCell(pictured ? lang : lang + QStringLiteral(" (pictures still loading)"), dialog);
    });

    sheet.addRow(QStringLiteral("Download list"));
    {
        MediaVideoDownloadManager* queue = MediaVideoDownloadManager::getInstance();
        simcloud_media_set_download_pace(30);
        const QDateTime from(kGalleryDay, QTime(8, 0));
        for (int i = 0; i < 5; ++i)
            queue->addDownloadItem(card, from.addSecs(i * 600), from.addSecs(i * 600 + 600), win::PlayStreamTfCard,
                                   QDir::tempPath());
        auto* dialog = new DownloadDetailsDialog();
        dialog->show();
        BaseListWidget* list = dialog->listWidget();
        auto row = [list](int i) { return qobject_cast<DownloadDetailsItemWidget*>(list->itemWidget(list->item(i))); };
        QTest::qWaitFor([&] { return list->count() == 5 && row(0)->statusLabel()->text().contains('/'); }, 10000);
        QTest::qWaitFor([&] { return !row(0)->statusLabel()->text().contains(QStringLiteral("unknown")); }, 10000);
        // Held as they are: the second row as before its first progress.
        QObject::disconnect(queue, nullptr, dialog, nullptr);
        row(1)->showState(true, 4000, 0);
        // The two failures a user meets most: the folder gone, the disk full.
        row(3)->showFailed(
            QStringLiteral("The folder %1 does not exist").arg(QStringLiteral("/home/user/Downloads/Front door")));
        row(4)->showFailed(QStringLiteral("The recording could not be written to %1; the disk may be full")
                               .arg(QStringLiteral("/media/user/USB DISK/Recordings")));
        sheet.addCell(QStringLiteral("running with its total, running with none yet, waiting, two failed"), dialog);
        for (MediaDownloadInfo* job : queue->getDownInfoList())
            queue->stopDownload(job->getDownId());
        simcloud_media_set_download_pace(0);
    }
    simcloud_media_clear_days();
    RecordPlayVideoManager::clear();
}
