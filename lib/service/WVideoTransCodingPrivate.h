/*
 * Declares the state and notices of an MP4 conversion. Callers use the public methods while SDK
 * threads run the two notice handlers, so the simple values are atomic and the path list is
 * guarded by a mutex.
 */
#ifndef KORVANE_WVIDEOTRANSCODINGPRIVATE_H
#define KORVANE_WVIDEOTRANSCODINGPRIVATE_H

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "WCallback.h"
#include "WCallbackObject.h"
#include "WCallbackRecords.h"
#include "WVideoTransCoding.h"
#include "WNoticeGuard.h"

// The work behind WVideoTransCoding: one conversion at a time under a
// request id of its own.
class WVideoTransCodingPrivate : public WCallbackObject
{
public:
    explicit WVideoTransCodingPrivate(WVideoTransCoding* owner);
    ~WVideoTransCodingPrivate();

    bool videoTransCodingToMap4(const std::vector<std::string>& files, const std::string& folder);
    void stopTrans();
    bool isTransCoding() const;
    bool isTransFailed() const;
    int getTransProgress() const;
    int getTransTotal() const;
    bool isTransFinished() const;
    std::vector<std::string> getFilePathList() const;

    using Life = WNoticeLife;

private:
    void onFileNotice(int reqId, const WCallback<std::string>& answer);
    void onProgressNotice(const WCallback<WMediaDownloadCallback>& answer);

    WVideoTransCoding* m_owner;
    // 0 when no request is held; a new start is refused while it is non-zero, unless the last
    // conversion failed.
    std::atomic<int> m_reqId {0};
    std::atomic<bool> m_failed {false};
    std::atomic<int> m_progress {0};
    std::atomic<int> m_total {0};
    mutable std::mutex m_listMutex;
    std::vector<std::string> m_fileList;
    // Its alive flag is cleared in the destructor; a handler that copies the pointer can still
    // read it after the object is gone.
    std::shared_ptr<Life> m_life = std::make_shared<Life>();
};

#endif
