#pragma once

#include <QCoreApplication>
#include <QString>

// The folder a recording download is written to: checked before anything is
// queued, and again to tell why a download failed. GUI thread only.
class DownloadFolder
{
    Q_DECLARE_TR_FUNCTIONS(DownloadFolder)

public:
    // Empty when downloads can be written to `folder` (trimmed); otherwise
    // why not, for the user: no folder, a folder that does not exist, or one
    // that takes no new file. The default download folder is created when
    // it is missing.
    static QString problem(const QString& folder);
    // The same check without creating anything: what a failed download
    // tells the user about its folder.
    static QString check(const QString& folder);
};
