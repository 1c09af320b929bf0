/*
 * Shows the play card's toolbar in four modes and several sizes. Each mode has a helper that
 * builds a bar, switches it with setPlayType() where needed and sets the values on the bar or its
 * page directly, without a camera or a player. All of them pass through onCard(), which places the
 * bar on a dark card, and the card is what the sheet receives.
 */
#include "GallerySheet.h"
#include "ReviewPlayToolbarWidget.h"
#include "ReviewPlaybackToolbarWidget.h"
#include "ReviewRecordToolbarWidget.h"
#include "ReviewScaleToolbarWidget.h"

#include <QLabel>
#include <QSlider>

namespace {

// The bar at a card's size over a dark picture, with room around it for
// the zoom label that floats above the slider.
QWidget* onCard(ReviewPlayToolbarWidget* bar, const QSize& size)
{
    auto* card = new QWidget();
    // A palette, not a style sheet: a sheet would reach the bar's pages.
    QPalette palette = card->palette();
    palette.setColor(QPalette::Window, QColor("#3A4A5A"));
    card->setPalette(palette);
    card->setAutoFillBackground(true);
    // Leaves 12 px on every side: a 180x32 bar gets a 204x56 card.
    card->resize(size.width() + 24, size.height() + 24);
    bar->setParent(card);
    bar->setGeometry(12, 12, size.width(), size.height());
    // setParent() hides a widget, so showing the tool has to come after it.
    bar->showTool();
    return card;
}

QWidget* normal(const QSize& size, bool playing, bool voice, bool mainStream)
{
    auto* bar = new ReviewPlayToolbarWidget();
    bar->setPlayState(playing);
    bar->setVoiceState(voice);
    bar->setStream(mainStream);
    return onCard(bar, size);
}

QWidget* zoom(const QSize& size, int value)
{
    auto* bar = new ReviewPlayToolbarWidget();
    bar->setPlayType(ReviewPlayToolbarWidget::Scale);
    QWidget* card = onCard(bar, size);
    // Shown before the value is set, so the page has its real geometry when updateValuePos()
    // places the label.
    card->show();
    bar->scalePage()->slider()->setValue(value);
    // What the deferred placement does 200 ms after the resize.
    bar->scalePage()->updateValuePos();
    return card;
}

QWidget* recording(const QSize& size, int ticks)
{
    auto* bar = new ReviewPlayToolbarWidget();
    bar->setPlayType(ReviewPlayToolbarWidget::LocalRecord);
    bar->stopRecord();
    // Advances the recorded time by hand, two steps to a second: 130 steps are 65 s, captioned
    // 01:05, and 1508 steps are 754 s, captioned 12:34.
    for (int i = 0; i < ticks; ++i)
        bar->recordPage()->onTimeout();
    return onCard(bar, size);
}

QWidget* replay(const QSize& size, int position)
{
    auto* bar = new ReviewPlayToolbarWidget();
    bar->setPlayType(ReviewPlayToolbarWidget::InstantReplay);
    ReviewPlaybackToolbarWidget* page = bar->playbackPage();
    page->startLabel()->setText(QStringLiteral("14:25"));
    page->endLabel()->setText(QStringLiteral("14:30"));
    // The range is the five minutes from 14:25 to 14:30 in seconds, so position 200 is 3:20.
    page->slider()->setRange(0, 300);
    page->slider()->setValue(position);
    return onCard(bar, size);
}

} // namespace

WARDEYE_GALLERY_SHEET(ReviewPlayToolbarWidget)
{
    sheet.addRow("normal");
    sheet.addCell("180x32 playing, muted, HD", normal(QSize(180, 32), true, false, false));
    sheet.addCell("300x40 paused, sound, FHD", normal(QSize(300, 40), false, true, true));
    sheet.addRow("zoom");
    sheet.addCell("400x55 at 1x", zoom(QSize(400, 55), 1));
    sheet.addCell("444x80 at 5x", zoom(QSize(444, 80), 5));
    sheet.addRow("recording");
    sheet.addCell("600x26 after 01:05", recording(QSize(600, 26), 130));
    sheet.addCell("600x48 after 12:34", recording(QSize(600, 48), 1508));
    sheet.addRow("instant replay");
    sheet.addCell("600x48 start", replay(QSize(600, 48), 0));
    sheet.addCell("600x48 at 3:20", replay(QSize(600, 48), 200));
}
