#include "TitleButton.h"

#include "AppLook.h"

#include <QPainter>

TitleButton::TitleButton(const QString& text, QWidget* parent) : IconButton(parent)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setCheckable(true);
    setText(text);
    setIconSize(24, 24);
    setTextColor(QColor("#666666"), QColor("#FFFFFF"));
    setAdaptiveSize(false);
    // 140 px, or wider for a longer text: its margins, icon, spacing and
    // text whole, so the icon keeps its margin and the text its gap to the
    // next tab. The margin is set once the width is: set before, it was
    // fitted to the button's first, narrower width and kept.
    const int need = 2 * 20 + 24 + 10 + AppLook::textWidth(QFontMetrics(font()), text);
    m_fullText = text;
    m_fullWidth = qMax(140, need);
    setFixedWidth(m_fullWidth);
    setMargin(20);
    // The text is whole: no tool tip repeats it.
    setToolTip(QString());
}

int TitleButton::compactWidth()
{
    // The 24 px icon with 16 px on either side.
    return 56;
}

void TitleButton::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    setText(compact ? QString() : m_fullText);
    setFixedWidth(compact ? compactWidth() : m_fullWidth);
    setToolTip(compact ? m_fullText : QString());
    update();
}

void TitleButton::paintEvent(QPaintEvent* event)
{
    IconButton::paintEvent(event);
}

void TitleButton::paintBackground()
{
    QColor fill;
    if (isChecked())
        fill = ResUtils::getColor(Color21);
    else if (isHovered())
        fill = QColor("#E7E8EC");
    if (!fill.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect(), fill);
}
