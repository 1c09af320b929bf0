/*
 * Paints the button entirely from its current size: updateSize() requests only a repaint, and
 * paintText() places icon, divider and text from width() and height().
 */
#include "VideoTourSiteButton.h"

#include <QPainter>

void VideoTourSiteButton::updateSize()
{
    update();
}

void VideoTourSiteButton::paintText()
{
    const int side = height();
    QSize size = iconSize();
    if (!size.isValid() || size.isEmpty())
        size = QSize(side, side);
    // A checked button without a checked icon keeps the plain one.
    const QIcon& icon = isChecked() && !m_checkedIcon.isNull() ? m_checkedIcon : m_icon;
    const QIcon::Mode mode = m_hovered ? QIcon::Active : QIcon::Normal;

    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!icon.isNull()) {
        // At 120 by 30 the square covers x 90 to 119 and the divider stands at x 89, just left of
        // it.
        const QRect square(width() - side, 0, side, side);
        QRect place(QPoint(), size);
        place.moveCenter(square.center());
        p.drawPixmap(place, icon.pixmap(size, mode, QIcon::Off));
    }
    // No wider than the icon's square: the icon alone.
    if (width() <= side)
        return;
    p.setPen(m_borderColor);
    p.drawLine(width() - side - 1, 0, width() - side - 1, height());

    if (isChecked() && m_checkedTextColor.isValid())
        p.setPen(m_checkedTextColor);
    else if (m_textColor.isValid())
        p.setPen(m_textColor);
    else
        p.setPen(ResUtils::getColor(Color1));
    p.drawText(QRect(m_margin, 0, width() - side - m_spacing, height()), Qt::AlignCenter, text());
}
