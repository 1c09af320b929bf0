/*
 * Paints a coloured square with the text beside it once a valid colour is set, and otherwise
 * leaves the drawing to QLabel. Each resize measures the text and enlarges the label when it does
 * not fit.
 */
#include "RecordTypeLabel.h"

#include "AppLook.h"

#include <QFontMetrics>
#include <QPainter>

RecordTypeLabel::RecordTypeLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void RecordTypeLabel::setIconColor(const QColor& color, const QSize& size)
{
    m_iconColor = color;
    if (!size.isNull())
        m_iconSize = size;
    update();
}

void RecordTypeLabel::paintEvent(QPaintEvent* event)
{
    if (!m_iconColor.isValid()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setRenderHint(QPainter::Antialiasing);
    const bool hasText = !text().isEmpty();
    // Without text the square is centred: in a width of 40, a square 14 wide starts at 13.
    const int x = hasText ? m_margin : (width() - m_iconSize.width()) / 2;
    const QRect square(x, (height() - m_iconSize.height()) / 2, m_iconSize.width(), m_iconSize.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_iconColor);
    painter.drawRoundedRect(square, 2, 2);
    if (hasText) {
        painter.setPen(QColor("#333333"));
        const int left = m_margin + m_iconSize.width() + m_spacing;
        painter.drawText(QRect(left, 0, width() - left, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}

void RecordTypeLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    const QFontMetrics metrics(font());
    const int iconWidth = m_iconSize.width() == 0 ? 20 : m_iconSize.width();
    const int need = iconWidth + AppLook::textWidth(metrics, text()) + 2 * m_margin + m_spacing;
    // An icon of 14 and a text of 50 need 14 + 50 + 0 + 6 = 70. The resize this causes finds need
    // equal to width(), so the growth ends there.
    if (need > width())
        setFixedWidth(need);
    if (metrics.height() > height())
        setFixedHeight(metrics.height() + 2);
}
