// The playback strategy dialog as the page opens it, and after a user's
// choice, in English and in Chinese.
#include "GallerySheet.h"
#include "PlaybackGallerySupport.h"

#include "PlaybackStrategyDialog.h"

namespace {

PlaybackStrategyDialog* dialog(double general, double event, bool skip)
{
    auto* shown = new PlaybackStrategyDialog();
    shown->setGeneralSpeed(general);
    shown->setEventSpeed(event);
    shown->setSkipVideoChecked(skip);
    return shown;
}

void row(GallerySheet& sheet, const QString& language)
{
    sheet.addRow(QStringLiteral("Play policy (%1)").arg(language));
    sheet.addCell(QStringLiteral("as opened: X1, X1"), dialog(1, 1, false));
    sheet.addCell(QStringLiteral("skip regular, X2, X4"), dialog(2, 4, true));
}

} // namespace

WARDEYE_GALLERY_SHEET(PlaybackStrategyDialog)
{
    row(sheet, QStringLiteral("English"));
    PlaybackGallery::inChinese([&sheet] { row(sheet, QStringLiteral("Chinese")); });
}
