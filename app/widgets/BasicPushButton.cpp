/*
 * Paints a push button by hand and sizes it around its text. Setters store the look, and
 * paintEvent lays background, hover veil, text and badge over one another. Text, margin and size
 * changes go through updateSize, which measures m_text and lets fitWidth either widen the button
 * or adjust m_textMargin, the margin that the text and badge painting then read.
 */
#include "BasicPushButton.h"

#include "AppLook.h"

#include <QPainter>

BasicPushButton::BasicPushButton(QWidget* parent) : QPushButton(parent)
{
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setClickAble(true);
    setFocusPolicy(Qt::NoFocus);
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter could then
    // press it.
    setAutoDefault(false);
    setDefault(false);
    setMaskColor(QColor("#000000"), 0.06);
}

void BasicPushButton::setText(const QString& text, ColorType normal, ColorType checked)
{
    // Must be stored before updateSize, which measures m_text and not text(). The base setText is
    // not virtual, so a call through a base class pointer bypasses this step.
    m_text = text;
    QPushButton::setText(text);
    setTextColor(normal, checked);
    updateSize();
}

void BasicPushButton::setTextColor(const QColor& normal, const QColor& checked)
{
    if (normal.isValid())
        m_textColor = normal;
    if (checked.isValid())
        m_checkedTextColor = checked;
    update();
}

void BasicPushButton::setTextColor(ColorType normal, ColorType checked)
{
    setTextColor(ResUtils::getColor(normal), ResUtils::getColor(checked));
}

void BasicPushButton::setBackgroundColor(const QColor& color)
{
    // An invalid colour (ColorNone) keeps the background it had.
    if (color.isValid()) {
        // Overwrites the normal text colour, so a caller wanting another one sets it after the
        // background. The invalid second colour leaves the checked text colour alone.
        setTextColor(ResUtils::getColor(Color2), QColor());
        m_backgroundColor = color;
    }
    m_style = Filled;
    // Resets the veil too; a custom setMaskColor has to follow this call.
    setMaskColor(QColor("#000000"), 0.06);
    update();
}

void BasicPushButton::setBackgroundColor(ColorType color)
{
    setBackgroundColor(ResUtils::getColor(color));
}

// Unlike the one-colour overload, this leaves the text colours alone.
void BasicPushButton::setBackgroundColor(const QColor& normal, const QColor& checked)
{
    if (normal.isValid())
        m_backgroundColor = normal;
    if (checked.isValid())
        m_checkedBackgroundColor = checked;
    m_style = Filled;
    setMaskColor(QColor("#000000"), 0.06);
    update();
}

void BasicPushButton::setBorderColor(const QColor& color, int width)
{
    m_borderColor = color;
    if (width > 0)
        m_borderWidth = width;
}

void BasicPushButton::setBorderColor(ColorType color, int width)
{
    setBorderColor(ResUtils::getColor(color), width);
}

// An invalid colour switches the veil off, as paintMask then returns early. The default 0.06 gives
// an alpha of about 15 of 255.
void BasicPushButton::setMaskColor(const QColor& color, double alpha)
{
    m_maskColor = color;
    if (m_maskColor.isValid())
        m_maskColor.setAlphaF(qBound(0.0, alpha, 1.0));
}

void BasicPushButton::setRadius(int radius)
{
    m_radius = radius;
    update();
}

void BasicPushButton::setMargin(int margin)
{
    m_margin = margin;
    m_textMargin = margin;
    updateSize();
    update();
}

void BasicPushButton::setFontSize(int px)
{
    QFont f;
    f.setPixelSize(px);
    setFont(f);
}

void BasicPushButton::setFontBold(bool bold)
{
    QFont f;
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    setFont(f);
}

void BasicPushButton::setIconSize(int w, int h)
{
    QPushButton::setIconSize(QSize(w, h));
}

void BasicPushButton::setIconSize(const QSize& size)
{
    QPushButton::setIconSize(size);
}

void BasicPushButton::setAdaptiveSize(bool adaptive)
{
    m_adaptiveSize = adaptive;
    updateSize();
}

bool BasicPushButton::isAdaptiveSize() const
{
    return m_adaptiveSize;
}

void BasicPushButton::setStyle(StyleType style)
{
    m_style = style;
    update();
}

// Governs the cursor, the focus policy and the hover veil. Switching back to true restores the
// hand cursor but not an earlier focus policy.
void BasicPushButton::setClickAble(bool clickable)
{
    m_clickable = clickable;
    if (clickable) {
        setCursor(Qt::PointingHandCursor);
    } else {
        setCursor(Qt::ArrowCursor);
        setFocusPolicy(Qt::NoFocus);
    }
}

void BasicPushButton::setHovered(bool hovered)
{
    m_hovered = hovered;
    update();
}

bool BasicPushButton::isHovered() const
{
    return m_hovered;
}

int BasicPushButton::textMargin() const
{
    return m_textMargin;
}

void BasicPushButton::setNoticeNum(int num)
{
    m_noticeNum = num;
    update();
}

int BasicPushButton::getNoticeNum() const
{
    return m_noticeNum;
}

void BasicPushButton::addNoticeNum()
{
    setNoticeNum(m_noticeNum + 1);
}

void BasicPushButton::clearNotice()
{
    setNoticeNum(0);
}

// Example for a fixed width and a margin of 6: 5 px too many gives a text margin of 6 - 5 / 2 = 4,
// and 8 px gives 2. From 9 px on, the margin stays at 2 and the tool tip carries the text.
void BasicPushButton::fitWidth(int need)
{
    if (m_adaptiveSize) {
        // Only ever grows. The resize event that follows calls updateSize again, which ends here
        // because the need no longer exceeds the width.
        if (need > width())
            setFixedWidth(need);
        return;
    }
    const int over = need - width();
    if (over > 2 * m_margin - 4) {
        m_textMargin = 2;
        setToolTip(m_text);
    } else if (over >= 1) {
        m_textMargin = m_margin - over / 2;
    } else {
        // Fits now (a button made narrow and widened after): its own margin
        // again.
        m_textMargin = m_margin;
    }
}

void BasicPushButton::updateSize()
{
    // Measures with the font in force now, so set the font before the text.
    const QFontMetrics fm(font());
    fitWidth(AppLook::textWidth(fm, m_text) + 2 * m_margin);
    if (m_adaptiveSize && fm.height() + m_margin > height())
        setFixedHeight(fm.height() + m_margin);
    update();
}

void BasicPushButton::paintBackground()
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (m_borderWidth >= 1 && m_borderColor.isValid())
        p.setPen(QPen(m_borderColor, m_borderWidth));
    // With NoFill the painter keeps its default empty brush, and only a border, if one is set,
    // gets drawn.
    if (m_style == Filled) {
        if (!isEnabled())
            p.setBrush(ResUtils::getColor(Color25));
        else if (isChecked() && m_checkedBackgroundColor.isValid())
            p.setBrush(m_checkedBackgroundColor);
        else
            p.setBrush(m_backgroundColor.isValid() ? QBrush(m_backgroundColor) : QBrush(Qt::NoBrush));
    }
    p.drawRoundedRect(QRect(0, 0, width(), height()), m_radius, m_radius);
}

void BasicPushButton::paintMask()
{
    if (!m_maskColor.isValid() || !m_hovered || !isEnabled() || !m_clickable)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_maskColor);
    // Inset by the border on each side: a 100 by 30 button with a 2 px border gets a 96 by 26
    // veil.
    p.drawRoundedRect(QRect(m_borderWidth, m_borderWidth, width() - 2 * m_borderWidth, height() - 2 * m_borderWidth),
                      m_radius, m_radius);
}

void BasicPushButton::paintText()
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled() && m_style == NoFill)
        p.setPen(QColor("#999999"));
    else if (isChecked() && m_checkedTextColor.isValid())
        p.setPen(m_checkedTextColor);
    else
        p.setPen(m_textColor.isValid() ? m_textColor : ResUtils::getColor(Color1));
    p.drawText(rect(), Qt::AlignCenter, fittedText(width(), 2 * m_textMargin));
}

QString BasicPushButton::fittedText(int room, int margins) const
{
    // A text too long for a fixed-width button is cut with an ellipsis (its
    // tool tip holds the whole text) rather than clipped at both edges.
    // QFontMetrics::elidedText is not used: with the program's CJK font,
    // which has no ellipsis of its own, it drops the ellipsis altogether.
    const QFontMetrics fm(font());
    QString shown = text();
    // The margins count only once the text has to be cut. With room 100 and margins 4, a 98 px
    // text is drawn whole, while a 104 px one is shortened until it and the ellipsis take at most
    // 96.
    if (AppLook::textWidth(fm, shown) <= room)
        return shown;
    const QString ellipsis(QChar(0x2026));
    while (!shown.isEmpty() && AppLook::textWidth(fm, shown + ellipsis) > room - margins)
        shown.chop(1);
    // Trimming avoids a gap before the ellipsis. If not even one letter fits, the ellipsis stands
    // alone.
    return shown.trimmed() + ellipsis;
}

// Shared by measuring and drawing, so that the circle matches its number.
QFont BasicPushButton::badgeFont()
{
    QFont f;
    f.setPixelSize(12);
    return f;
}

QString BasicPushButton::cornerMarkText() const
{
    if (m_noticeNum < 1)
        return QString();
    return m_noticeNum > 99 ? QStringLiteral("99+") : QString::number(m_noticeNum);
}

QRect BasicPushButton::cornerMarkRect() const
{
    const QString mark = cornerMarkText();
    if (mark.isEmpty())
        return QRect();
    const QFontMetrics fm(badgeFont());
    // With an 8 that is 6 px wide and a font height of 15, "5" gives max(7, 15) = 15 and "99+"
    // gives max(21, 15) = 21; the diameter adds 2.
    const int d = qMax((fm.boundingRect(QStringLiteral("8")).width() + 1) * mark.length(), fm.height());
    const int diameter = d + 2;
    if (text().isEmpty())
        return QRect(width() - diameter, 0, diameter, diameter);
    // The badge sits above the centred text line, or at the top edge when the button is too low
    // for that.
    const int top = qMax(0, (height() - fm.height()) / 2 - diameter);
    return QRect(width() - qMax(m_textMargin, diameter), top, diameter, diameter);
}

void BasicPushButton::paintCornerMark()
{
    const QRect square = cornerMarkRect();
    if (square.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#E54C3D"));
    p.drawEllipse(square);
    p.setFont(badgeFont());
    p.setPen(QColor("#FFFFFF"));
    p.drawText(square, Qt::AlignCenter, cornerMarkText());
}

void BasicPushButton::enterEvent(QEvent* event)
{
    QPushButton::enterEvent(event);
    setHovered(true);
}

void BasicPushButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    setHovered(false);
}

void BasicPushButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    // Refits the text margin to the new width; an adaptive button made too narrow widens itself
    // again.
    updateSize();
}

void BasicPushButton::paintEvent(QPaintEvent* event)
{
    paintBackground();
    paintMask();
    paintText();
    paintCornerMark();
    // Skips QPushButton::paintEvent, which would draw the style's own button over everything
    // painted above.
    QWidget::paintEvent(event);
}
