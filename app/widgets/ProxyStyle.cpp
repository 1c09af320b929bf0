/*
 * Drops the focus rectangle primitive and passes other primitives on to the platform style that
 * QProxyStyle wraps when given null.
 */
#include "ProxyStyle.h"

ProxyStyle::ProxyStyle()
    : QProxyStyle(nullptr)
{
}

ProxyStyle::~ProxyStyle() = default;

void ProxyStyle::drawPrimitive(QStyle::PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    if (element == QStyle::PE_FrameFocusRect)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
