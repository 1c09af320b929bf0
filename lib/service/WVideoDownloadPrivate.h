#ifndef KORVANE_WVIDEODOWNLOADPRIVATE_H
#define KORVANE_WVIDEODOWNLOADPRIVATE_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "WCallback.h"
#include "WCallbackObject.h"
#include "WCallbackRecords.h"
#include "WVideoDownload.h"
#include "WNoticeGuard.h"

// The work behind WVideoDownload. The SDK's handle is also the request id
// (its low 32 bits) under which the file and progress notices arrive.
class WVideoDownloadPrivate : public WCallbackObject
{
public:
    WVideoDownloadPrivate(WVideoDownload* owner, const std::string& deviceId, win::PlayStreamType type);
    ~WVideoDownloadPrivate();

    bool isDownloading() const;
    bool startDownloadStreamByTime(int camera, const std::string& start, const std::string& end,
                                   const std::string& folder);
    bool startDownloadStreamByTime(const std::string& start, const std::string& end, const std::string& folder);
    bool stopDownload();
    int getDownLoadProgress() const;
    int getDownLoadTotal() const;
    bool isDownloadFinished() const;
    std::vector<std::string> getFilePathList() const;

    // Lets a notice that is running finish, then keeps every later one out.
    using Life = WNoticeLife;

private:
    void onFileNotice(const WCallback<std::string>& answer);
    void onProgressNotice(const WCallback<WMediaDownloadCallback>& answer);

    WVideoDownload* m_owner;
    std::string m_deviceId;
    win::PlayStreamType m_type;
    std::atomic<std::uint64_t> m_handle {0};
    mutable std::mutex m_listMutex;
    std::vector<std::string> m_fileList;
    std::atomic<int> m_progress {0};
    std::atomic<int> m_total {0};
    // The code of the first failed-file notice of the running download; 0:
    // none. The SDK's notices of one download never run at once.
    std::atomic<int> m_failure {0};
    std::shared_ptr<Life> m_life = std::make_shared<Life>();
};

#endif
