/*
 * Pictures the separator line in both directions, each between two labels so that its length and
 * spacing can be judged. A horizontal line sits in a vertical layout, and a vertical line in a
 * horizontal one.
 */
#include "GallerySheet.h"
#include "LineFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

WARDEYE_GALLERY_SHEET(LineFrame)
{
    sheet.addRow("Separators");
    auto *column = new QWidget();
    column->resize(200, 80);
    auto *v = new QVBoxLayout(column);
    v->addWidget(new QLabel(QStringLiteral("Above")));
    v->addWidget(new LineFrame(Qt::Horizontal));
    v->addWidget(new QLabel(QStringLiteral("Below")));
    sheet.addCell("horizontal", column);

    auto *row = new QWidget();
    row->resize(200, 50);
    auto *h = new QHBoxLayout(row);
    h->addWidget(new QLabel(QStringLiteral("Left")));
    h->addWidget(new LineFrame(Qt::Vertical));
    h->addWidget(new QLabel(QStringLiteral("Right")));
    sheet.addCell("vertical", row);
}
