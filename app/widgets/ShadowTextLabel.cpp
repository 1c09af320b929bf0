#include "ShadowTextLabel.h"

#include "AppLook.h"

#include <QPainter>

namespace {

// The text's box stays this far inside the label at the sides, for the halo.
constexpr int kHaloMargin = 1;

} // namespace

ShadowTextLabel::ShadowTextLabel(QWidget* parent) : QLabel(parent) {}

void ShadowTextLabel::setShadowColor(const QColor& color)
{
    m_shadowColor = color;
    update();
}

void ShadowTextLabel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const QRect area = contentsRect().adjusted(kHaloMargin, 0, -kHaloMargin, 0);
    if (area.isEmpty() || text().isEmpty())
        return;
    // Over live video the label is painted again many times a second: the
    // ten passes of text are drawn once into a picture, kept until something
    // they depend on changes.
    const TextKey key {text(),
                       font().key(),
                       area.size(),
                       devicePixelRatioF(),
                       int(alignment()),
                       palette().color(foregroundRole()).rgba(),
                       m_shadowColor.rgba()};
    if (!(key == m_cachedKey)) {
        m_cachedKey = key;
        m_cached = drawText(key);
    }
    if (m_cached.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(area.topLeft() - QPoint(kHaloMargin, 0), m_cached);
}

QPixmap ShadowTextLabel::drawText(const TextKey& key) const
{
    const QString shown = AppLook::elidedText(fontMetrics(), key.text, Qt::ElideRight, key.size.width());
    if (shown.isEmpty())
        return QPixmap();
    // The halo may reach a pixel beyond the text's box at the sides, where
    // the label keeps a margin for it.
    QPixmap picture((key.size + QSize(2 * kHaloMargin, 0)) * key.ratio);
    picture.setDevicePixelRatio(key.ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    const QRect area(QPoint(kHaloMargin, 0), key.size);
    const int flags = int(alignment()) | Qt::TextSingleLine;
    // A one-pixel halo all round, then a firmer shadow below and to the
    // right: a bright picture still leaves the letters' edges dark.
    QColor halo = m_shadowColor;
    halo.setAlphaF(m_shadowColor.alphaF() * 0.7);
    painter.setPen(halo);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0)
                painter.drawText(area.translated(dx, dy), flags, shown);
    painter.setPen(m_shadowColor);
    painter.drawText(area.translated(1, 1), flags, shown);
    painter.setPen(QColor::fromRgba(key.pen));
    painter.drawText(area, flags, shown);
    return picture;
}
