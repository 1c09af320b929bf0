#include "GallerySheet.h"
#include "IconButton.h"
#include "MenuWidget.h"

#include <QApplication>
#include <QHBoxLayout>

namespace {

// A menu as it pops up, in device pixels, on the sheet's grey.
QImage opened(QMenu* menu)
{
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    const qreal ratio = menu->devicePixelRatioF();
    QImage image(menu->size() * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor("#E4E7EC"));
    menu->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    menu->hide();
    delete menu;
    return image;
}

// The six speed buttons of a tool bar, 38 x 38 as the tool bars make them,
// on the bar's ground.
QWidget* bar(const QString& icon, const QString& ground)
{
    auto* frame = new QWidget();
    frame->setAttribute(Qt::WA_StyledBackground, true);
    frame->setStyleSheet(QStringLiteral("QWidget{background:%1}").arg(ground));
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(6);
    for (int step : {1, 2, 4, 8, 16, 32}) {
        auto* button = new IconButton(icon.arg(step), frame);
        button->setFixedSize(38, 38);
        button->setIconSize(38, 38);
        layout->addWidget(button);
    }
    return frame;
}

} // namespace

WARDEYE_GALLERY_SHEET(SpeedMenu)
{
    // "1/4x" and "1/2x" are stacked fractions, their figures as high as
    // those of "1x" and "2x" allow, readable in the speed menus' 24 px icons too.
    sheet.addRow("Speed icons on the tool bars: playback, event clip");
    sheet.addCell("bom_speed_1 ... 32", bar(QStringLiteral("bom_speed_%1"), QStringLiteral("#FFFFFF")));
    sheet.addCell("event_play_speed_1 ... 32", bar(QStringLiteral("event_play_speed_%1"), QStringLiteral("#1E1E1E")));

    sheet.addRow("Speed menus of the playback and the event clip, in each language");
    galleryInLanguages([&](const QString& caption) {
        sheet.addCell(caption + ", playback", opened(MenuWidget::getSpeedTypeMenu(nullptr, false)));
        sheet.addCell(caption + ", event clip", opened(MenuWidget::getSpeedTypeMenu(nullptr, true)));
    });
}
