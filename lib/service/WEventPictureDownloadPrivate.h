#ifndef KORVANE_WEVENTPICTUREDOWNLOADPRIVATE_H
#define KORVANE_WEVENTPICTUREDOWNLOADPRIVATE_H

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "WCallback.h"
#include "WCallbackObject.h"
#include "WEventPictureDownload.h"
#include "WNoticeGuard.h"

// The work behind WEventPictureDownload.
class WEventPictureDownloadPrivate : public WCallbackObject
{
public:
    explicit WEventPictureDownloadPrivate(WEventPictureDownload* owner);
    ~WEventPictureDownloadPrivate();

    // True when the SDK accepted the request.
    bool downAlarmPicture(const std::string& deviceId, const std::string& pictureId, const std::string& time,
                          bool isFace);
    bool cancelDown();
    bool isDowning() const;

    // The pictures of the file at `path` (none when it cannot be read). The
    // path is opened as bytes, whatever the locale.
    static std::vector<win::ImageDataInfo> loadPictureData(const std::string& path);
    static std::vector<win::ImageDataInfo> parsePic(const char* data, int size);

    using Life = WNoticeLife;

private:
    void onFileNotice(int reqId, const std::string& pictureId, const WCallback<std::string>& answer);

    std::atomic<int> m_reqId {0};
    WEventPictureDownload* m_owner;
    std::shared_ptr<Life> m_life = std::make_shared<Life>();
};

#endif
