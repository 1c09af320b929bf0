/*
 * Keeps a plain and a checked icon and picks the picture at paint time from the button's state.
 * The setters fill a QIcon and remember its resource name; shownPixmap asks the resources by that
 * name at the drawn size, and turns to the QIcon itself only when the name is empty. paintText
 * draws the result, with the text to its right when there is one.
 */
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

void IconButton::setIconName(const QString& name, const QString& checkedName)
{
    // Starts from an empty icon, since the calls below add pictures to it and those of the
    // previous name would stay.
    m_icon = QIcon();
    m_iconName = name;
    ResUtils::addIconPictures(m_icon, name, Normal, QIcon::Normal);
    ResUtils::addIconPictures(m_icon, name, Hover, QIcon::Active);
    ResUtils::addIconPictures(m_icon, name, Disabled, QIcon::Disabled);
    setCheckedIconName(checkedName);
    update();
}

void IconButton::setCheckedIconName(const QString& name)
{
    m_checkedIcon = QIcon();
    m_checkedIconName.clear();
    if (name.isEmpty())
        return;
    ResUtils::addIconPictures(m_checkedIcon, name, Normal, QIcon::Normal);
    ResUtils::addIconPictures(m_checkedIcon, name, Hover, QIcon::Active);
    // The name is kept only when a picture was found, so a missing one leaves the plain icon in
    // use and the button's checkable state as it was.
    if (!m_checkedIcon.isNull()) {
        m_checkedIconName = name;
        setCheckable(true);
    }
}

void IconButton::setIconPixmap(const QPixmap& pixmap)
{
    m_icon = QIcon(pixmap);
    // With no name, shownPixmap draws from m_icon instead of asking the resources.
    m_iconName.clear();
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
    // An icon width of 0 counts as 20. With a text 60 wide, a margin of 8 and a spacing of 10, the
    // button asks for 20 + 60 + 16 + 10 = 106.
    const int iconWidth = iconSize().width() == 0 ? 20 : iconSize().width();
    fitWidth(iconWidth + AppLook::textWidth(fm, m_text) + 2 * m_margin + m_spacing);
    if (m_adaptiveSize && fm.height() > height())
        setFixedHeight(fm.height() + 2);
    update();
}

QSize IconButton::iconPlace() const
{
    const QSize size = iconSize();
    if (!size.isValid() || size.isEmpty())
        return QSize(width() - 2, height() - 2);
    return size;
}

QPixmap IconButton::shownPixmap(qreal ratio) const
{
    const QSize size = iconPlace();
    const bool checked = isChecked() && !m_checkedIcon.isNull();
    const QString& name = checked ? m_checkedIconName : m_iconName;
    if (!name.isEmpty()) {
        // A state the resources draw no picture of shows the normal one;
        // the checked icon has no disabled picture.
        const IconStateType state = !isEnabled() ? (checked ? Normal : Disabled) : m_hovered ? Hover : Normal;
        const QPixmap picture = ResUtils::getIconPixmap(name, state, size, ratio);
        return picture.isNull() ? ResUtils::getIconPixmap(name, Normal, size, ratio) : picture;
    }
    if (m_icon.isNull())
        return QPixmap();
    // A picture given by setIconPixmap, scaled down to the place when it is
    // larger.
    const QSize pixels = size * ratio;
    // Asks for the picture at its own size first, so that one smaller than the place is never
    // enlarged here. A 100 x 50 picture for a 20 x 20 place at ratio 2 is held to 40 x 40 pixels
    // and becomes 40 x 20.
    const QList<QSize> sizes = m_icon.availableSizes(QIcon::Normal, QIcon::Off);
    QPixmap picture = m_icon.pixmap(sizes.isEmpty() ? pixels : sizes.first(), QIcon::Normal, QIcon::Off);
    if (picture.width() > pixels.width() || picture.height() > pixels.height())
        picture = picture.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

void IconButton::paintText()
{
    const QSize size = iconPlace();
    const bool hasText = !text().isEmpty();
    const int top = (height() - size.height()) / 2;
    // Without text the icon is centred; with text it starts at the left margin and the text
    // follows after the spacing.
    const int left = hasText ? m_textMargin : (width() - size.width()) / 2;
    // At the screen's pixel density: a picture made at the logical size
    // would be scaled up, blurred, on a high-density screen.
    const QPixmap picture = shownPixmap(devicePixelRatioF());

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
