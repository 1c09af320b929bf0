#pragma once

#include "ConfigManager.h"

class QWidget;

// The tour settings dialog sits in a family of pages beside the live page
// whose tool bar opens it; the shell installs a factory that runs it. While
// none is installed, the tool bar's tour button does nothing. GUI thread
// only.
class TourDialogFactory
{
public:
    virtual ~TourDialogFactory() = default;

    // Runs the tour settings modally with `parent` as parent, its window
    // picker laid out for the grid's `mode`; returns when it is closed (the
    // dialog applies its changes itself). `parent` may be deleted during the
    // run.
    virtual void editTour(SplitScreenMode mode, QWidget* parent) = 0;

    // Not owned; null removes the installed one.
    static void install(TourDialogFactory* factory);
    static TourDialogFactory* installed();
};
