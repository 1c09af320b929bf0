/*
 * Public face of the picture download: each call goes to the private object it owns.
 */
#include "WEventPictureDownload.h"

#include "WEventPictureDownloadPrivate.h"

WEventPictureDownload::WEventPictureDownload() : d(new WEventPictureDownloadPrivate(this)) {}

WEventPictureDownload::~WEventPictureDownload()
{
    delete d;
}

void WEventPictureDownload::downAlarmPicture(const std::string& deviceId, const std::string& pictureId,
                                             const std::string& time, bool isFace)
{
    // A refused request reports its failure here, before this function returns; later failures
    // arrive through the private object's notice.
    if (!d->downAlarmPicture(deviceId, pictureId, time, isFace))
        onRequestFailed();
}

bool WEventPictureDownload::cancelDown()
{
    return d->cancelDown();
}

bool WEventPictureDownload::isDowning()
{
    return d->isDowning();
}
