#include "BasicLabel.h"

#include "AppLook.h"

#include <QPainter>

BasicLabel::BasicLabel(QWidget* parent) : QLabel(parent) {}

BasicLabel::BasicLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void BasicLabel::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void BasicLabel::setTextColor(const QColor& color)
{
    m_textColor = color;
    update();
}

void BasicLabel::setRadius(int radius)
{
    m_radius = radius;
    update();
}

void BasicLabel::setFontSize(int px)
{
    QFont f;
    f.setPixelSize(px);
    setFont(f);
}

void BasicLabel::setFontSize(int px, bool bold)
{
    QFont f;
    f.setPixelSize(px);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    setFont(f);
}

void BasicLabel::setElideMode(Qt::TextElideMode mode)
{
    if (mode == m_elideMode)
        return;
    m_elideMode = mode;
    updateGeometry();
    update();
}

QString BasicLabel::shownText() const
{
    if (m_elideMode == Qt::ElideNone || wordWrap())
        return text();
    return AppLook::elidedText(fontMetrics(), text(), m_elideMode, width());
}

QSize BasicLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    // Measured as it is elided: a label given the toolkit's width, which for
    // some glyphs is narrower than their ink, would elide its own text.
    if (m_elideMode != Qt::ElideNone && !wordWrap())
        hint.setWidth(qMax(hint.width(), AppLook::textWidth(fontMetrics(), text())));
    return hint;
}

QSize BasicLabel::minimumSizeHint() const
{
    const QSize whole = QLabel::minimumSizeHint();
    if (m_elideMode == Qt::ElideNone || wordWrap())
        return whole;
    // Room for the ellipsis and a letter before it.
    const QFontMetrics metrics = fontMetrics();
    const int least = AppLook::textWidth(metrics, text().left(1) + QChar(0x2026));
    return QSize(qMin(whole.width(), least), whole.height());
}

void BasicLabel::paintBackground()
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (!isEnabled())
        p.setBrush(ResUtils::getColor(Color25));
    else if (m_backgroundColor.isValid())
        p.setBrush(m_backgroundColor);
    else
        return;
    if (m_radius < 0)
        p.drawEllipse(QRect(0, 0, width(), height()));
    else
        p.drawRoundedRect(QRect(0, 0, width(), height()), m_radius, m_radius);
}

void BasicLabel::paintText()
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A disabled label lies on a "#999999" background, so its text keeps its
    // colour there, as on a disabled filled button; grey text would vanish.
    p.setPen(m_textColor.isValid() ? m_textColor : ResUtils::getColor(Color1));
    QTextOption option(alignment());
    option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    p.drawText(QRectF(rect()), shownText(), option);
}

void BasicLabel::paintEvent(QPaintEvent*)
{
    paintBackground();
    paintText();
}
