// The playback card in each of its masks, in English and in Chinese, and
// playing a scripted slice of a camera with a storage card.
#include "GallerySheet.h"
#include "PlaybackGallerySupport.h"

#include "PlayMask.h"
#include "RecordPlayCardWidget.h"
#include "RecordPlayVideoManager.h"
#include "RecordPlayerManager.h"

using namespace Playback;

namespace {

// Builds a fixed-size card with no parent, to be passed to addCell. The requested mask is set
// after the device, so it is the last state applied here.
RecordPlayCardWidget* cardIn(const QString& deviceId, PlayMask::MaskState mask)
{
    auto* card = new RecordPlayCardWidget();
    card->resize(400, 225);
    card->setPlayDevice(deviceId);
    card->setMaskState(mask);
    // Only this mask gets a button. Its label is translated at the time of the call, so it comes
    // out in Chinese only while inChinese has its catalogue installed.
    if (mask == PlayMask::TrafficReminder)
        card->getMask()->showBtn(QCoreApplication::translate("RecordPlayCardWidget", "btn_text_tooltip_keep_playing"));
    return card;
}

void maskRow(GallerySheet& sheet, const QString& caption)
{
    sheet.addRow(caption);
    sheet.addCell(QStringLiteral("0 empty"), cardIn(QString(), PlayMask::NoDevice));
    sheet.addCell(QStringLiteral("1 loading"), cardIn(kCardCam, PlayMask::LoadingLive));
    sheet.addCell(QStringLiteral("6 no recording"), cardIn(kCardCam, PlayMask::NoRecording));
    sheet.addCell(QStringLiteral("7 Hallway: no card, no cloud"), cardIn(kHallway, PlayMask::NoTfCard));
    sheet.addCell(QStringLiteral("10 ended: Keep Playing"), cardIn(kCardCam, PlayMask::TrafficReminder));
}

} // namespace

WARDEYE_GALLERY_SHEET(RecordPlayCard)
{
    // Never read again, but the local keeps the account object alive until the sheet is done.
    const auto session = PlaybackGallery::account();
    maskRow(sheet, QStringLiteral("Masks (English)"));
    PlaybackGallery::inChinese([&sheet] { maskRow(sheet, QStringLiteral("Masks (Chinese)")); });

    sheet.addRow(QStringLiteral("Playing a recording"));
    // Yesterday's date, or an invalid one if scripting or loading the slice failed.
    const QDate day = scriptSlice(kCardCam, "10:00:00", "10:30:00");
    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    pool->setPlayDeviceId(kCardCam);
    auto* card = new RecordPlayCardWidget();
    card->resize(640, 360);
    card->show();
    card->setPlayDevice(kCardCam);
    // 10:05 lies five minutes into the 10:00 to 10:30 slice. With an invalid day startPlay is
    // skipped, and the cell is still added without video.
    if (day.isValid() && pool->startPlay(kCardCam, QDateTime(day, QTime(10, 5, 0))))
        QTest::qWaitFor([card] { return card->showsVideo(); }, 15000);
    // A few pictures in, so that the view shows one.
    QTest::qWait(800);
    sheet.addCell(QStringLiteral("Card Cam, storage card"), card);
    // Undoes the shared state set above, once the cell has been added.
    pool->setPlayDeviceId(QString());
    simcloud_media_clear_days();
    RecordPlayVideoManager::clear();
}
