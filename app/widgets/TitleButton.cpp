#include "TitleButton.h"

#include <QPainter>

TitleButton::TitleButton(const QString& text, QWidget* parent) : IconButton(parent)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setCheckable(true);
    setText(text);
    setIconSize(24, 24);
    setTextColor(QColor("#666666"), QColor("#FFFFFF"));
    setAdaptiveSize(false);
    setMargin(20);
    setFixedWidth(140);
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
