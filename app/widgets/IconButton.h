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

protected:
    void updateSize() override;
    void paintText() override;
    // The text's colour while the button is disabled.
    virtual QColor disabledTextColor() const { return QColor(0x99, 0x99, 0x99); }

    QIcon m_icon;
    QIcon m_checkedIcon;
    int m_spacing = 10;
};
