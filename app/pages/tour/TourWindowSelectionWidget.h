#pragma once

#include "ConfigManager.h"

#include <QFrame>
#include <QList>

class QButtonGroup;
class QGridLayout;

// A miniature of the live grid's layout in which the windows of a video
// tour are picked: one checkable cell per window, any number checked, the
// first one checked when a layout is shown. GUI thread only.
class TourWindowSelectionWidget : public QFrame
{
    Q_OBJECT

public:
    explicit TourWindowSelectionWidget(QWidget* parent = nullptr);

    // Rebuilds the cells for the mode, arranged as the live grid arranges
    // its windows.
    void setSplitMode(SplitScreenMode mode);
    int splitMode() const { return m_splitMode; }
    // The "index" of each checked cell, in cell order.
    QList<int> getCardList() const;
    // Deletes every cell and the button group.
    void clear();

private:
    QGridLayout* m_layout = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;
    int m_splitMode = 0;
};
