/*
 * Runs one SDK download at a time, from the cloud or from a device's recording. A start obtains a
 * handle and registers two notices under it: file notices collect finished paths or the first
 * error, and the progress notice that reaches the total reports the outcome to the owner. Notices
 * arrive on SDK threads, so the counters are atomic and the file list has its own mutex.
 */
#include "WVideoDownloadPrivate.h"

#include "WCallbackInterface.h"
#include "WCallbackManage.h"
#include "WNoticeGuard.h"
#include "client_sdk.h"

WVideoDownloadPrivate::WVideoDownloadPrivate(WVideoDownload* owner, const std::string& deviceId,
                                             win::PlayStreamType type)
    : m_owner(owner), m_deviceId(deviceId), m_type(type)
{
}

WVideoDownloadPrivate::~WVideoDownloadPrivate()
{
    {
        // Waits for a notice running on another thread; the mutex is recursive, so an owner
        // callback may delete the object on the notice's own thread.
        std::lock_guard<std::recursive_mutex> lock(m_life->mutex);
        m_life->alive = false;
    }
    // Runs after the lock is released: the SDK's stop waits for running notices, and one blocked
    // on this mutex would never end.
    stopDownload();
}

bool WVideoDownloadPrivate::isDownloading() const
{
    // Stays true after the last progress notice, so a new start is refused until stopDownload()
    // clears the handle.
    return m_handle.load() != 0;
}

bool WVideoDownloadPrivate::startDownloadStreamByTime(int camera, const std::string& start, const std::string& end,
                                                      const std::string& folder)
{
    if (m_handle.load() != 0)
        return false;
    const uint64_t handle = m_type == win::PlayStreamCloud
                                ? ZJ_DownCloudStreamByTime(m_deviceId.c_str(), camera, start.c_str(), end.c_str(),
                                                           folder.c_str())
                                : ZJ_DownRecordStreamByTime(m_deviceId.c_str(), camera, start.c_str(), end.c_str(),
                                                            folder.c_str());
    if (handle == 0)
        return false;
    m_failure = 0;
    m_handle = handle;
    // The handle is the request id: it exists only once the SDK accepted, so
    // the SDK holds back its first notice until the call has returned.
    const int id = static_cast<int>(static_cast<uint32_t>(handle));
    WCallbackManage* hub = WCallbackManage::getInstance();
    // Handle 0x100000007 gives id 7; file and progress notices share that id and differ by payload
    // type.
    hub->addFunc(id, guardedNotice<std::string>(
                         m_life, this, [this](const WCallback<std::string>& answer) { onFileNotice(answer); }));
    hub->addFunc(
        id, guardedNotice<WMediaDownloadCallback>(
                m_life, this, [this](const WCallback<WMediaDownloadCallback>& answer) { onProgressNotice(answer); }));
    return true;
}

bool WVideoDownloadPrivate::startDownloadStreamByTime(const std::string& start, const std::string& end,
                                                      const std::string& folder)
{
    return startDownloadStreamByTime(0, start, end, folder);
}

bool WVideoDownloadPrivate::stopDownload()
{
    // The exchange gives the handle to one caller only, so a second stop, or the destructor after
    // a stop, returns true without asking the SDK again.
    const uint64_t handle = m_handle.exchange(0);
    if (handle == 0)
        return true;
    // The SDK returns from the stop once no notice of the handle runs (other
    // than one on this very thread).
    const int result = ZJ_StopStream(handle);
    removeCallback();
    return result == 0;
}

int WVideoDownloadPrivate::getDownLoadProgress() const
{
    return m_progress.load();
}

int WVideoDownloadPrivate::getDownLoadTotal() const
{
    return m_total.load();
}

bool WVideoDownloadPrivate::isDownloadFinished() const
{
    const int progress = m_progress.load();
    return progress == m_total.load() && progress > 0;
}

std::vector<std::string> WVideoDownloadPrivate::getFilePathList() const
{
    std::lock_guard<std::mutex> lock(m_listMutex);
    return m_fileList;
}

void WVideoDownloadPrivate::onFileNotice(const WCallback<std::string>& answer)
{
    if (answer.code != 0) {
        // Ends the download as failed once its progress reaches the total.
        int none = 0;
        // Only the first code is kept: after -3, a later -7 finds m_failure no longer 0 and leaves
        // it.
        m_failure.compare_exchange_strong(none, answer.code);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_listMutex);
        m_fileList.push_back(answer.data);
    }
    m_owner->onDownloadFileFinish(answer.data);
}

void WVideoDownloadPrivate::onProgressNotice(const WCallback<WMediaDownloadCallback>& answer)
{
    const int progress = static_cast<int>(answer.data.progress);
    const int total = static_cast<int>(answer.data.total);
    m_progress = progress;
    m_total = total;
    // The owner may delete this object in its callback; the local copy keeps the alive flag
    // readable once m_life is gone.
    std::shared_ptr<Life> life = m_life;
    m_owner->onDownloadProgressChange();
    // Progress 3 of 5 returns here, 5 of 5 goes on to report the outcome.
    if (!life->alive || progress < total)
        return;
    const int failure = m_failure.load();
    if (failure != 0)
        m_owner->onDownloadFailed(failure);
    else
        m_owner->onDownloadFinish();
    if (!life->alive)
        return;
    // Finished: no further notice, but the handle stays held until stopped.
    removeCallback();
}
