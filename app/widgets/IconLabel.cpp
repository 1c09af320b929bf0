/*
 * Holds one picture, with its resource name when it came from the icon set. The name decides how
 * it is drawn: a named icon is fetched again at the size and density of its place, while any other
 * pixmap is kept as given and stretched by the painter. Each setter replaces picture and name
 * together, so the two never disagree.
 */
#include "IconLabel.h"

#include <QPainter>

IconLabel::IconLabel(const QString& iconName, QWidget* parent) : BasicLabel(parent)
{
    setIcon(iconName);
    setAlignment(Qt::AlignCenter);
}

void IconLabel::setPixmap(const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return;
    m_pixmap = pixmap;
    m_iconName.clear();
    update();
}

void IconLabel::setIcon(const QString& iconName, QSize size)
{
    if (size.width() > 0 && size.height() > 0)
        setIconSize(size);
    // A name without a picture leaves the current one in place, though a size given with it has
    // already been taken.
    const QPixmap pixmap = ResUtils::getIconPixmap(iconName, Normal);
    if (pixmap.isNull())
        return;
    m_pixmap = pixmap;
    m_iconName = iconName;
    update();
}

void IconLabel::setImagePixmap(const QString& imageName)
{
    setPixmap(ResUtils::getImagePixmap(imageName));
}

void IconLabel::setIconSize(const QSize& size)
{
    m_iconSize = size;
    update();
}

void IconLabel::setIconSize(int w, int h)
{
    setIconSize(QSize(w, h));
}

void IconLabel::clearPixmap()
{
    m_pixmap = QPixmap();
    m_iconName.clear();
    update();
}

bool IconLabel::isNull() const
{
    return m_pixmap.isNull();
}

QRect IconLabel::iconPlace() const
{
    // A 20 x 20 icon in a 100 x 40 label is placed at 40, 10; it is not held to the label's own
    // size.
    if (m_iconSize.width() > 0 && m_iconSize.height() > 0)
        return QRect((width() - m_iconSize.width()) / 2, (height() - m_iconSize.height()) / 2, m_iconSize.width(),
                     m_iconSize.height());
    return rect();
}

QPixmap IconLabel::shownPixmap(qreal ratio) const
{
    const QSize size = iconPlace().size();
    if (!m_iconName.isEmpty())
        return ResUtils::getIconPixmap(m_iconName, Normal, size, ratio);
    if (m_pixmap.isNull() || size.isEmpty())
        return m_pixmap;
    // Fills the place exactly, whatever the picture's proportions, as paintText does when it draws
    // into the same rectangle.
    QPixmap picture = m_pixmap.scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

void IconLabel::paintText()
{
    if (m_pixmap.isNull())
        return;
    const QRect target = iconPlace();
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // An icon at the screen's density, from a picture at least as large;
    // any other pixmap as it was given, scaled as it is drawn.
    p.drawPixmap(target, m_iconName.isEmpty() ? m_pixmap : shownPixmap(devicePixelRatioF()));
}
