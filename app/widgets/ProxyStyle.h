#pragma once

#include <QProxyStyle>

// The application style: the platform's default style without focus
// rectangles. The application owns it once it is set as the style.
class ProxyStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ProxyStyle();
    ~ProxyStyle() override;

    void drawPrimitive(QStyle::PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};
