// The playback tool bar disabled (no device), enabled while playing, and
// with two queued downloads on its badge, in English and in Chinese.
#include "GallerySheet.h"
#include "PlaybackGallerySupport.h"

#include "IconButton.h"
#include "RecordToolBarsView.h"

using namespace Playback;

namespace {

RecordToolBarsView* bar(bool enabled, int downloads)
{
    auto* view = new RecordToolBarsView();
    view->setStyleSheet(QStringLiteral("RecordToolBarsView{background:#FFFFFF}"));
    view->setAttribute(Qt::WA_StyledBackground);
    // The page's width in a 1280 px window beside the side bar.
    view->resize(964, 72);
    if (enabled) {
        view->setBtnEnable(true);
        view->setCurDeviceId(kCardCam);
        view->setPlayState(win::PlayPlaying);
        view->setVoiceState(true);
        view->setCurrentSpeed(2.0);
    }
    if (downloads > 0)
        view->button(RecordToolBarsView::Download)->setNoticeNum(downloads);
    return view;
}

void rows(GallerySheet& sheet, const QString& language)
{
    sheet.addRow(QStringLiteral("Tool bar (%1)").arg(language));
    sheet.addCell(QStringLiteral("disabled: no device"), bar(false, 0));
    sheet.addCell(QStringLiteral("enabled: playing, sound on, 2x"), bar(true, 0));
    sheet.addCell(QStringLiteral("two downloads queued"), bar(true, 2));
}

} // namespace

WARDEYE_GALLERY_SHEET(RecordToolBars)
{
    const auto session = PlaybackGallery::account();
    rows(sheet, QStringLiteral("English"));
    PlaybackGallery::inChinese([&sheet] { rows(sheet, QStringLiteral("Chinese")); });
}
