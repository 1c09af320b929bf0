/*
 * A borderless checkable button, painted white or grey by its own style sheet, that carries its
 * position as a dynamic property for TourWindowSelectionWidget to read.
 */
#include "TourWindowCardWidget.h"

#include <QVariant>

TourWindowCardWidget::TourWindowCardWidget(int index, QWidget* parent) : QPushButton(parent)
{
    setCheckable(true);
    setAutoDefault(false);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setStyleSheet(
        QStringLiteral("QPushButton{border:none;background:#FFFFFF;}\t\tQPushButton:checked{background:#D9D9D9;}"));
    setProperty("index", index);
}
