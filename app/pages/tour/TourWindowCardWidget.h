#pragma once

#include <QPushButton>

// One window of the live grid in the tour window picker: a checkable blank
// cell, grey while checked. Its int property "index" is the window's index
// in the live grid. GUI thread only.
class TourWindowCardWidget : public QPushButton
{
    Q_OBJECT

public:
    explicit TourWindowCardWidget(int index, QWidget* parent = nullptr);
};
