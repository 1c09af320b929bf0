#include "TourDialogs.h"

#include "VideoTourSiteDialog.h"

#include <QPointer>

void TourDialogs::editTour(SplitScreenMode mode, QWidget* parent)
{
    // Guarded: closing the page during the modal run deletes the dialog
    // with its parent.
    QPointer<VideoTourSiteDialog> dialog = new VideoTourSiteDialog(parent);
    dialog->setSplitMode(mode);
    dialog->exec();
    delete dialog.data();
}
