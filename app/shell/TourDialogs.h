#pragma once

#include "TourDialogFactory.h"

// Runs the tour settings dialog for the live page's tool bar; the program
// installs one at start (Application::registerPages). GUI thread only.
class TourDialogs : public TourDialogFactory
{
public:
    void editTour(SplitScreenMode mode, QWidget* parent) override;
};
