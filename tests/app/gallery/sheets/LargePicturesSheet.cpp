#include "GallerySheet.h"
#include "IconButton.h"
#include "IconLabel.h"
#include "TranscodeFileItemWidget.h"
#include "TranscodeMainWidget.h"

#include <QHBoxLayout>

namespace {

// A row of the playback bar's 38 px buttons.
QWidget* barButtons()
{
    auto* frame = new QWidget();
    frame->setAttribute(Qt::WA_StyledBackground, true);
    frame->setStyleSheet(QStringLiteral("QWidget{background:#FFFFFF}"));
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(14);
    for (const char* name : {"bom_play", "bom_voice", "bom_speed_1", "bom_speed_2", "bom_down", "bom_full_screen"}) {
        auto* button = new IconButton(QString::fromLatin1(name), frame);
        button->setFixedSize(38, 38);
        button->setIconSize(38, 38);
        layout->addWidget(button);
    }
    return frame;
}

} // namespace

// Pictures the program shows larger than most icons, each at its place: drawn
// from a picture at least that size, they are as sharp as the text beside
// them (see the 2x sheet for a scale of 2).
WARDEYE_GALLERY_SHEET(LargePictures)
{
    sheet.addRow("Account avatars: Account Information (120 px), the title bar's user button (50 px)");
    auto* avatar = new IconLabel(QStringLiteral("user_default_avatar"));
    avatar->setFixedSize(120, 120);
    avatar->setIconSize(120, 120);
    sheet.addCell("user_default_avatar, 120", avatar);
    auto* user = new IconButton(QStringLiteral("user_avatar"));
    user->setFixedSize(140, 54);
    user->setIconSize(50, 50);
    user->setText(QStringLiteral("Demo Owner"));
    sheet.addCell("user_avatar, 50, with a name", user);

    sheet.addRow("Transcoding: the start page's add-files button (50 px), a file row's picture (47 x 56)");
    auto* start = new TranscodeMainWidget();
    start->resize(320, 140);
    sheet.addCell("start page", start);
    auto* row = new TranscodeFileItemWidget(QStringLiteral("/tmp/porch-morning.ps"));
    row->resize(520, 120);
    sheet.addCell("file row", row);

    sheet.addRow("Playback bar's buttons (38 px)");
    sheet.addCell("play, sound, 1/4x, 1/2x, download, full screen", barButtons());
}
