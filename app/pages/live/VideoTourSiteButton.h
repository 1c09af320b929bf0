#pragma once

#include "IconButton.h"

// The live tool bar's button that opens the tour settings: its text on the
// left and its icon in a square at the right end, divided by a vertical
// line in the border colour; no wider than that square, its icon alone. GUI
// thread only.
class VideoTourSiteButton : public IconButton
{
    Q_OBJECT

public:
    using IconButton::IconButton;

protected:
    // Its owner gives it its size: its text, which it draws itself, never
    // widens it, so that it stays a square when made one.
    void updateSize() override;
    void paintText() override;
};
