#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

// Shows a local folder in the desktop's file manager, through UrlSeam. Where
// nothing opens folders, a toast over `toastOver` says so and names the
// folder, rather than a click that does nothing. GUI thread only.
class FolderOpener
{
    Q_DECLARE_TR_FUNCTIONS(FolderOpener)

public:
    // True when the folder was handed to something that opens it.
    static bool open(const QString& folder, QWidget* toastOver);
};
