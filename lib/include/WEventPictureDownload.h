#ifndef KORVANE_WEVENTPICTUREDOWNLOAD_H
#define KORVANE_WEVENTPICTUREDOWNLOAD_H

#include <string>
#include <vector>

namespace win {

// One picture in memory (a JPEG in practice). The library allocates `data`
// with malloc and frees it when the notice that carries it returns.
struct ImageDataInfo
{
    char* data = nullptr;
    int size = 0;
};

} // namespace win

class WEventPictureDownloadPrivate;

// Fetches the picture of one cloud event: its snapshot, or the face pictures
// of a face-recognition event. One request at a time; wait for a notice or
// cancel before asking again.
//
// The notices run on an SDK thread, except onRequestFailed for a request the
// SDK refused, which runs on the caller's thread inside downAlarmPicture.
// Destroying the object leaves the SDK's download alone but no notice
// reaches the object afterwards. A derived class that may be destroyed while
// a request is pending calls cancelDown() in its own destructor.
class WEventPictureDownload
{
public:
    WEventPictureDownload();
    ~WEventPictureDownload();
    WEventPictureDownload(const WEventPictureDownload&) = delete;
    WEventPictureDownload& operator=(const WEventPictureDownload&) = delete;

    // The request failed (refused, or the SDK reported an error).
    virtual void onRequestFailed() {}
    // The event's pictures, in the file's order (possibly none). The blocks
    // are freed when this returns: copy the bytes during the call.
    virtual void onRequestFinished(const std::string& pictureId, std::vector<win::ImageDataInfo> pictures) = 0;

    // `pictureId` is the caller's key, and for a face picture also the
    // SDK's face file id; `time` is the event's "yyyy-MM-dd HH:mm:ss".
    void downAlarmPicture(const std::string& deviceId, const std::string& pictureId, const std::string& time,
                          bool isFace);
    // True when a pending request was cancelled; no notice of it follows.
    bool cancelDown();
    bool isDowning();

private:
    WEventPictureDownloadPrivate* d;
};

#endif
