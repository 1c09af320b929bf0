/*
 * Keeps the process-wide factory pointer, null until the first install call.
 */
#include "TourDialogFactory.h"

namespace {
TourDialogFactory* s_factory = nullptr;
}

void TourDialogFactory::install(TourDialogFactory* factory)
{
    s_factory = factory;
}

TourDialogFactory* TourDialogFactory::installed()
{
    return s_factory;
}
