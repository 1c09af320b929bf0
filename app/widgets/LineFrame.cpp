/*
 * Draws a separator as a style-sheet background, fixing only the thickness and leaving the length
 * to layouts.
 */
#include "LineFrame.h"

#include "ResUtils.h"

LineFrame::LineFrame(Qt::Orientation orientation, QWidget *parent)
    : QFrame(parent)
{
    setStyleSheet(QStringLiteral("QFrame{background:%1}").arg(ResUtils::getColor(Color13).name()));
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
}
