/*
 * Turns a local path into a file URL for UrlSeam and shows the toast only when that fails.
 */
#include "FolderOpener.h"

#include "MsgTipToast.h"
#include "UrlSeam.h"

#include <QDir>
#include <QUrl>

bool FolderOpener::open(const QString& folder, QWidget* toastOver)
{
    if (UrlSeam::openUrl(QUrl::fromLocalFile(folder)))
        return true;
    MsgTipToast::showMisTips(tr("toast_folder_not_opened").arg(QDir::toNativeSeparators(folder)), toastOver);
    return false;
}
