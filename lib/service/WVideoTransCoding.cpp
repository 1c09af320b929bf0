/*
 * Passes each call of the public conversion object on to the private object it owns, which talks
 * to the SDK and calls back into this one with progress, finished files and failure.
 */
#include "WVideoTransCoding.h"

#include "WVideoTransCodingPrivate.h"

WVideoTransCoding::WVideoTransCoding() : d(new WVideoTransCodingPrivate(this)) {}

WVideoTransCoding::~WVideoTransCoding()
{
    // Also stops a conversion still held and shuts out later notices.
    delete d;
}

bool WVideoTransCoding::videoTransCodingToMap4(const std::vector<std::string>& files, const std::string& folder)
{
    return d->videoTransCodingToMap4(files, folder);
}

void WVideoTransCoding::stopTrans()
{
    d->stopTrans();
}

bool WVideoTransCoding::isTransCoding()
{
    return d->isTransCoding();
}

bool WVideoTransCoding::isTransFailed()
{
    return d->isTransFailed();
}

int WVideoTransCoding::getTransProgress()
{
    return d->getTransProgress();
}

int WVideoTransCoding::getTransTotal()
{
    return d->getTransTotal();
}

bool WVideoTransCoding::isTransFinished()
{
    return d->isTransFinished();
}

std::vector<std::string> WVideoTransCoding::getFilePathList()
{
    return d->getFilePathList();
}
