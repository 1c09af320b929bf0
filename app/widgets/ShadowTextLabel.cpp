#include "ShadowTextLabel.h"

#include <QPainter>

ShadowTextLabel::ShadowTextLabel(QWidget* parent) : QLabel(parent) {}

void ShadowTextLabel::setShadowColor(const QColor& color)
{
    m_shadowColor = color;
    update();
}

void ShadowTextLabel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const QRect area = contentsRect().adjusted(1, 0, -1, 0);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    if (shown.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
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
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(area, flags, shown);
}
