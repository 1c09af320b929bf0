#pragma once

#include "BasicLabel.h"

#include <QPixmap>

// A label that draws one picture, scaled to its icon size centred in the
// label, or over the whole label while no icon size is set. GUI thread only.
class IconLabel : public BasicLabel
{
    Q_OBJECT

public:
    explicit IconLabel(const QString& iconName = QString(), QWidget* parent = nullptr);

    // A null pixmap is ignored; clearPixmap removes the picture.
    void setPixmap(const QPixmap& pixmap);
    void setIcon(const QString& iconName, QSize size = QSize());
    void setImagePixmap(const QString& imageName);
    void setIconSize(const QSize& size);
    void setIconSize(int w, int h);
    void clearPixmap();
    bool isNull() const;
    // The picture the label draws on a screen of pixel ratio `ratio`, the
    // size of its place in device-independent pixels. An icon given by name
    // is drawn from a picture at least that large where the resources hold
    // one; a pixmap given by setPixmap is scaled to the place.
    QPixmap shownPixmap(qreal ratio) const;

protected:
    void paintText() override;

    QRect iconPlace() const;

    QPixmap m_pixmap;
    // The resource icon behind m_pixmap; empty for a pixmap given as such.
    QString m_iconName;
    QSize m_iconSize = QSize(-1, -1);
};
