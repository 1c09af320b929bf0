#pragma once

#include "BasicPushButton.h"

#include <QIcon>

// A painted button with an icon from the resource icon sets (normal, hover
// and disabled pictures) and an optional checked icon. It draws no hover
// veil until a mask or background colour is given. GUI thread only.
class IconButton : public BasicPushButton
{
    Q_OBJECT

public:
    explicit IconButton(QWidget* parent = nullptr);
    explicit IconButton(const QString& iconName, QWidget* parent = nullptr);

    // A non-empty checked name whose picture exists makes the button
    // checkable.
    void setIconName(const QString& name, const QString& checkedName = QString());
    void setCheckedIconName(const QString& name);
    void setIconPixmap(const QPixmap& pixmap);
    void setSpacing(int spacing);
    // The picture the button draws in its state now (checked, hovered,
    // disabled) on a screen of pixel ratio `ratio`: its icon size, in
    // device-independent pixels, drawn from a picture at least that large
    // where the resources hold one.
    QPixmap shownPixmap(qreal ratio) const;

protected:
    void updateSize() override;
    void paintText() override;
    // The text's colour while the button is disabled.
    virtual QColor disabledTextColor() const { return QColor(0x99, 0x99, 0x99); }

    // The icon size, or the button less a pixel on each side without one.
    QSize iconPlace() const;

    QIcon m_icon;
    QIcon m_checkedIcon;
    // The resource names behind m_icon and m_checkedIcon; m_iconName is
    // empty for a picture given by setIconPixmap.
    QString m_iconName;
    QString m_checkedIconName;
    int m_spacing = 10;
};
