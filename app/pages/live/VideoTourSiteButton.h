#pragma once

#include "IconButton.h"

// The live tool bar's button that opens the tour settings: its text on the
// left and its icon in a square at the right end, divided by a vertical
// line in the border colour. GUI thread only.
class VideoTourSiteButton : public IconButton
{
    Q_OBJECT

public:
    using IconButton::IconButton;

protected:
    void paintText() override;
};
