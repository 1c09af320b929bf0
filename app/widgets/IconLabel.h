#pragma once

#include "BasicLabel.h"

#include <QPixmap>

// A label that draws one picture, scaled to its icon size centred in the
// label, or over the whole label while no icon size is set. GUI thread only.
class IconLabel : public BasicLabel
{
    Q_OBJECT

public:
    explicit IconLabel(const QString &iconName = QString(), QWidget *parent = nullptr);

    // A null pixmap is ignored; clearPixmap removes the picture.
    void setPixmap(const QPixmap &pixmap);
    void setIcon(const QString &iconName, QSize size = QSize());
    void setImagePixmap(const QString &imageName);
    void setIconSize(const QSize &size);
    void setIconSize(int w, int h);
    void clearPixmap();
    bool isNull() const;

protected:
    void paintText() override;

    QPixmap m_pixmap;
    QSize m_iconSize = QSize(-1, -1);
};
