#include "IconButton.h"

#include "AppLook.h"

#include <QPainter>

IconButton::IconButton(QWidget* parent) : BasicPushButton(parent)
{
    setMaskColor(QColor(), 0);
}

IconButton::IconButton(const QString& iconName, QWidget* parent) : IconButton(parent)
{
    setIconName(iconName, QString());
}

namespace {

void addPixmap(QIcon& icon, const QString& name, IconStateType state, QIcon::Mode mode)
{
    const QPixmap pixmap = ResUtils::getIconPixmap(name, state);
    if (!pixmap.isNull())
        icon.addPixmap(pixmap, mode);
}

} // namespace

void IconButton::setIconName(const QString& name, const QString& checkedName)
{
    m_icon = QIcon();
    addPixmap(m_icon, name, Normal, QIcon::Normal);
    addPixmap(m_icon, name, Hover, QIcon::Active);
    addPixmap(m_icon, name, Disabled, QIcon::Disabled);
    setCheckedIconName(checkedName);
    update();
}

void IconButton::setCheckedIconName(const QString& name)
{
    m_checkedIcon = QIcon();
    if (name.isEmpty())
        return;
    addPixmap(m_checkedIcon, name, Normal, QIcon::Normal);
    addPixmap(m_checkedIcon, name, Hover, QIcon::Active);
    if (!m_checkedIcon.isNull())
        setCheckable(true);
}

void IconButton::setIconPixmap(const QPixmap& pixmap)
{
    m_icon = QIcon(pixmap);
    update();
}

void IconButton::setSpacing(int spacing)
{
    m_spacing = spacing;
}

void IconButton::updateSize()
{
    if (m_text.isEmpty()) {
        update();
        return;
    }
    const QFontMetrics fm(font());
    const int iconWidth = iconSize().width() == 0 ? 20 : iconSize().width();
    fitWidth(iconWidth + AppLook::textWidth(fm, m_text) + 2 * m_margin + m_spacing);
    if (m_adaptiveSize && fm.height() > height())
        setFixedHeight(fm.height() + 2);
    update();
}

void IconButton::paintText()
{
    QSize size = iconSize();
    if (!size.isValid() || size.isEmpty())
        size = QSize(width() - 2, height() - 2);
    const bool hasText = !text().isEmpty();
    const int top = (height() - size.height()) / 2;
    const int left = hasText ? m_textMargin : (width() - size.width()) / 2;
    const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled : (m_hovered ? QIcon::Active : QIcon::Normal);

    // QIcon would make a greyed or plain stand-in for a mode it has no
    // picture of; the resources decide instead, falling back to the normal
    // picture only.
    // At the screen's pixel density: a picture made at the logical size
    // would be scaled up, blurred, on a high-density screen.
    const QSize pixels = size * devicePixelRatioF();
    auto pictureOf = [&](const QIcon& icon) {
        const bool has = !icon.availableSizes(mode, QIcon::Off).isEmpty();
        return icon.pixmap(pixels, has ? mode : QIcon::Normal, QIcon::Off);
    };
    QPixmap picture;
    if (isChecked() && !m_checkedIcon.isNull())
        picture = pictureOf(m_checkedIcon);
    else if (!m_icon.isNull())
        picture = pictureOf(m_icon);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!picture.isNull())
        p.drawPixmap(QRect(left, top, size.width(), size.height()), picture);
    if (!hasText)
        return;
    if (!isEnabled())
        p.setPen(disabledTextColor());
    else if (isChecked() && m_checkedTextColor.isValid())
        p.setPen(m_checkedTextColor);
    else if (m_textColor.isValid())
        p.setPen(m_textColor);
    const int textLeft = m_textMargin + size.width() + m_spacing;
    p.drawText(QRect(textLeft, 0, width() - textLeft, height()), Qt::AlignLeft | Qt::AlignVCenter,
               fittedText(width() - textLeft, m_textMargin));
}
