#ifndef KORVANE_WVIDEODOWNLOAD_H
#define KORVANE_WVIDEODOWNLOAD_H

#include <string>

#include "win_media_types.h"

class WVideoDownloadPrivate;

// Downloads one period of a device's recordings, from the cloud (type 2) or
// from its storage card (any other type), into a folder. The SDK names and
// writes the files; the notices below report them.
//
// The notices run on SDK threads, never two at a time for one object, and
// no lock of the library is held while they run: an override may call
// stopDownload. An override that touches user-interface objects must pass
// the event on to its own thread.
//
// One download at a time. Once the finish (or failed) notice came, the
// object must be stopped (stopDownload) before it takes a new start.
// Destroying it stops a running download; no notice reaches it afterwards.
// A derived class that may be destroyed while a download runs calls
// stopDownload() in its own destructor, so that no notice runs while it is
// half destroyed.
class WVideoDownload
{
public:
    WVideoDownload(const std::string& deviceId, win::PlayStreamType type);
    ~WVideoDownload();
    WVideoDownload(const WVideoDownload&) = delete;
    WVideoDownload& operator=(const WVideoDownload&) = delete;

    // True from an accepted start until stopDownload (also after the finish
    // notice).
    virtual bool isDownloading();
    // Times "yyyy-MM-dd HH:mm:ss" (local), the folder as UTF-8; passed to the
    // SDK as given. False when a download is held or the SDK refused it.
    virtual bool startDownloadStreamByTime(int camera, const std::string& start, const std::string& end,
                                           const std::string& folder);
    // Camera 0.
    virtual bool startDownloadStreamByTime(const std::string& start, const std::string& end, const std::string& folder);
    // Stops and releases the SDK download; true with nothing held. Files,
    // progress and total stay.
    virtual bool stopDownload();
    // The last progress and total the SDK reported.
    virtual int getDownLoadProgress();
    virtual int getDownLoadTotal();
    // Progress equals total and is above 0.
    virtual bool isDownloadFinished();

    // After each progress notice of the SDK.
    virtual void onDownloadProgressChange() {}
    // A file of the download is complete at `path`.
    virtual void onDownloadFileFinish(std::string path) {}
    // Progress reached total and every file was written: no further notice
    // comes.
    virtual void onDownloadFinish() {}
    // Progress reached total, but the SDK failed a file of the download with
    // `code` (its first failure): no further notice comes, and
    // onDownloadFinish is not called. The files reported before stay.
    virtual void onDownloadFailed(int code) {}

private:
    WVideoDownloadPrivate* d;
};

#endif
