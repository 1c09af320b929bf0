/*
 * Builds the miniature grid from a split mode and reads the choice back from it. Each rebuild
 * deletes the old cells, creates one per window in a fresh non-exclusive button group, and places
 * them. The group's order is the window order, which both the placement and getCardList() rely on.
 */
#include "TourWindowSelectionWidget.h"

#include "TourWindowCardWidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QtMath>

TourWindowSelectionWidget::TourWindowSelectionWidget(QWidget* parent) : QFrame(parent)
{
    m_layout = new QGridLayout(this);
    m_layout->setSpacing(1);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setStyleSheet(QStringLiteral("QFrame{background:#BBBBBB;border:2px solid #BBBBBB; border-radius:4px}"));
}

void TourWindowSelectionWidget::setSplitMode(SplitScreenMode mode)
{
    clear();
    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setExclusive(false);
    // The enum's numeric value serves as the number of windows.
    const int count = static_cast<int>(mode);
    for (int i = 0; i < count; ++i) {
        auto* cell = new TourWindowCardWidget(i, this);
        m_buttonGroup->addButton(cell);
    }
    const QList<QAbstractButton*> cells = m_buttonGroup->buttons();
    if (mode == SplitScreen_8) {
        // The live grid's eight-window layout: one large window, then the
        // right column from the top and the bottom row from the right.
        static const int places[7][2] = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 2}, {3, 1}, {3, 0}};
        m_layout->addWidget(cells.at(0), 0, 0, 3, 3);
        for (int i = 1; i < cells.size(); ++i)
            m_layout->addWidget(cells.at(i), places[i - 1][0], places[i - 1][1]);
    } else {
        // As many columns as the whole part of the square root: 9 cells give 3 columns, so cell 5
        // lands in row 1, column 2.
        const int columns = qMax(1, static_cast<int>(qSqrt(count)));
        for (int i = 0; i < cells.size(); ++i)
            m_layout->addWidget(cells.at(i), i / columns, i % columns);
    }
    // New cells start unchecked, so a rebuild drops the earlier choice and selects index 0.
    if (!cells.isEmpty() && getCardList().isEmpty())
        cells.first()->setChecked(true);
    m_splitMode = count;
}

QList<int> TourWindowSelectionWidget::getCardList() const
{
    QList<int> indexes;
    if (!m_buttonGroup)
        return indexes;
    for (QAbstractButton* cell : m_buttonGroup->buttons()) {
        if (cell->isChecked())
            indexes.append(cell->property("index").toInt());
    }
    return indexes;
}

void TourWindowSelectionWidget::clear()
{
    if (m_buttonGroup) {
        // A deleted cell leaves the layout by itself, so the layout can be filled again.
        qDeleteAll(m_buttonGroup->buttons());
        delete m_buttonGroup;
        m_buttonGroup = nullptr;
    }
}
