#include "IconLabel.h"

#include <QPainter>

IconLabel::IconLabel(const QString &iconName, QWidget *parent)
    : BasicLabel(parent)
{
    setPixmap(ResUtils::getIconPixmap(iconName, Normal));
    setAlignment(Qt::AlignCenter);
}

void IconLabel::setPixmap(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return;
    m_pixmap = pixmap;
    update();
}

void IconLabel::setIcon(const QString &iconName, QSize size)
{
    if (size.width() > 0 && size.height() > 0)
        setIconSize(size);
    setPixmap(ResUtils::getIconPixmap(iconName, Normal));
}

void IconLabel::setImagePixmap(const QString &imageName)
{
    setPixmap(ResUtils::getImagePixmap(imageName));
}

void IconLabel::setIconSize(const QSize &size)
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
    update();
}

bool IconLabel::isNull() const
{
    return m_pixmap.isNull();
}

void IconLabel::paintText()
{
    if (m_pixmap.isNull())
        return;
    QRect target = rect();
    if (m_iconSize.width() > 0 && m_iconSize.height() > 0)
        target = QRect((width() - m_iconSize.width()) / 2, (height() - m_iconSize.height()) / 2,
                       m_iconSize.width(), m_iconSize.height());
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(target, m_pixmap);
}
