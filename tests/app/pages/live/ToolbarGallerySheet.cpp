// The live page's tool bar as it stands under the grid: with no card
// selected, with a card playing normally and with one in instant replay.
#include "GallerySheet.h"
#include "PageSession.h"

#include "PlayView.h"
#include "ReviewPlayCardWidget.h"
#include "ReviewToolBarsView.h"
#include "simcloud_control.h"

#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// The bar at the page's width and height on the page's white.
QWidget* pageBar(ReviewPlayCardWidget* card, int width = 1280)
{
    auto* page = new QWidget();
    page->setFixedSize(width, 56);
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor("#FFFFFF"));
    page->setPalette(palette);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new ReviewToolBarsView(page);
    layout->addWidget(bar);
    bar->setSplitMenuMode(SplitScreen_9);
    if (card) {
        bar->setPlayState(card->isPlaying());
        bar->setVoiceState(true);
        bar->setStream(true);
        bar->setTalkState(false);
    }
    bar->updateState(card);
    return page;
}

std::unique_ptr<ReviewPlayCardWidget> playingCard(const QString& deviceId)
{
    auto card = std::make_unique<ReviewPlayCardWidget>();
    card->resize(400, 300);
    card->show();
    card->setPlayDevice(deviceId);
    if (!QTest::qWaitFor([&] { return card->getPlayView() && card->getPlayView()->isVisible(); }, 15000))
        qWarning("the card shows no picture");
    return card;
}

} // namespace

WARDEYE_GALLERY_SHEET(ReviewToolBarsView)
{
    simcloud_load_demo_world();
    PageSession session;
    if (!session.start())
        return;

    sheet.addRow(QStringLiteral("no card selected: split, full screen and tour settings only"));
    sheet.addCell(QStringLiteral("1280 x 56"), pageBar(nullptr));

    auto card = playingCard(QStringLiteral("WDP0000024"));
    sheet.addRow(QStringLiteral("Parking PTZ playing: sound on, main stream"));
    sheet.addCell(QStringLiteral("1280 x 56"), pageBar(card.get()));

    // A 960 px window with the device list open leaves the bar 644 px.
    sheet.addRow(QStringLiteral("the same card beside the device list of a 960 px window: tighter gaps, the tour "
                                "settings button its icon alone"));
    sheet.addCell(QStringLiteral("644 x 56"), pageBar(card.get(), 644));
    sheet.addCell(QStringLiteral("700 x 56"), pageBar(card.get(), 700));
    sheet.addCell(QStringLiteral("760 x 56"), pageBar(card.get(), 760));

    card->setPlayType(ReviewPlayCardWidget::InstantReplay);
    sheet.addRow(QStringLiteral("the same card in instant replay"));
    sheet.addCell(QStringLiteral("1280 x 56"), pageBar(card.get()));

    card.reset();
    session.stop();
}
