// The live card's name over the pictures that hide plain white text: a white
// one, a black one and a busy one, with the name as the card places it.
#include "GallerySheet.h"
#include "ShadowTextLabel.h"

#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>

namespace {

const QSize kPane(240, 90);

QPixmap busyPicture(const QSize& size)
{
    QPixmap picture(size);
    picture.fill(QColor("#808080"));
    QPainter p(&picture);
    // Stripes of light and dark with bright blobs: some letters fall on white,
    // some on black, some on the edge between.
    for (int x = -size.height(); x < size.width(); x += 14) {
        p.setPen(QPen(x % 28 == 0 ? Qt::white : QColor("#202020"), 6));
        p.drawLine(x, 0, x + size.height(), size.height());
    }
    QRandomGenerator random(7);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor::fromHsv(random.bounded(360), random.bounded(255), 155 + random.bounded(100)));
        p.drawEllipse(QPoint(random.bounded(size.width()), random.bounded(size.height())), 4 + random.bounded(10),
                      4 + random.bounded(10));
    }
    return picture;
}

QWidget* pane(const QPixmap& picture, const QString& name)
{
    auto* frame = new QLabel();
    frame->setFixedSize(kPane);
    frame->setPixmap(picture);
    auto* label = new ShadowTextLabel(frame);
    // As the live card sets it up.
    label->setFixedHeight(16);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel{color:#FFFFFF;font-size:12px;background:transparent}"));
    label->setText(name);
    label->ensurePolished();
    label->setFixedWidth(qMin(label->fontMetrics().horizontalAdvance(name) + 6, kPane.width() - 42));
    label->move(kPane.width() - label->width() - 32, 10);
    return frame;
}

QPixmap plain(const QColor& color)
{
    QPixmap picture(kPane);
    picture.fill(color);
    return picture;
}

} // namespace

WARDEYE_GALLERY_SHEET(ShadowTextLabel)
{
    const QPixmap pictures[] = {plain(Qt::white), plain(Qt::black), plain(QColor("#E8E8E8")), busyPicture(kPane)};
    const char* captions[] = {"white", "black", "light grey", "busy"};
    sheet.addRow(QStringLiteral("Card name \"Front Door\""));
    for (int i = 0; i < 4; ++i)
        sheet.addCell(QString::fromLatin1(captions[i]), pane(pictures[i], QStringLiteral("Front Door")));
    sheet.addRow(QStringLiteral("A long name in a small pane, elided"));
    for (int i = 0; i < 4; ++i)
        sheet.addCell(QString::fromLatin1(captions[i]),
                      pane(pictures[i], QStringLiteral("Garden camera by the back gate of the house")));
}
