/*
 * Passes each call of the public download object on to the private object it owns, which holds the
 * SDK handle, the counters and the file list. Progress and results travel the other way, as calls
 * from the private object to its owner.
 */
#include "WVideoDownload.h"

#include "WVideoDownloadPrivate.h"

WVideoDownload::WVideoDownload(const std::string& deviceId, win::PlayStreamType type)
    : d(new WVideoDownloadPrivate(this, deviceId, type))
{
}

WVideoDownload::~WVideoDownload()
{
    // Stops a download still running and keeps later notices away from this object.
    delete d;
}

bool WVideoDownload::isDownloading()
{
    return d->isDownloading();
}

bool WVideoDownload::startDownloadStreamByTime(int camera, const std::string& start, const std::string& end,
                                               const std::string& folder)
{
    return d->startDownloadStreamByTime(camera, start, end, folder);
}

bool WVideoDownload::startDownloadStreamByTime(const std::string& start, const std::string& end,
                                               const std::string& folder)
{
    return d->startDownloadStreamByTime(start, end, folder);
}

bool WVideoDownload::stopDownload()
{
    return d->stopDownload();
}

int WVideoDownload::getDownLoadProgress()
{
    return d->getDownLoadProgress();
}

int WVideoDownload::getDownLoadTotal()
{
    return d->getDownLoadTotal();
}

bool WVideoDownload::isDownloadFinished()
{
    return d->isDownloadFinished();
}
