/*
 * Converts a list of media files to MP4 through the SDK, one request at a time. A start registers
 * a file and a progress notice under a fresh request id and then sends the request. Progress
 * notices only update the counters; the file notice decides success or failure and tells the
 * owner. The id stays held after success until stopTrans() clears it.
 */
#include "WVideoTransCodingPrivate.h"

#include "WCallbackInterface.h"
#include "WCallbackManage.h"
#include "WNoticeGuard.h"
#include "WInfoUtils.h"
#include "client_sdk.h"

WVideoTransCodingPrivate::WVideoTransCodingPrivate(WVideoTransCoding* owner) : m_owner(owner) {}

WVideoTransCodingPrivate::~WVideoTransCodingPrivate()
{
    {
        // Waits for a notice running on another thread, while the recursive mutex still lets an
        // owner callback delete the object.
        std::lock_guard<std::recursive_mutex> lock(m_life->mutex);
        m_life->alive = false;
    }
    stopTrans();
    m_owner = nullptr;
}

bool WVideoTransCodingPrivate::videoTransCodingToMap4(const std::vector<std::string>& files, const std::string& folder)
{
    if (isTransCoding())
        return false;
    const int reqId = ZJ_GetOneReqId();
    // Registered before the request goes out, so that no early answer finds
    // nobody waiting; withdrawn again when the SDK refuses.
    WCallbackManage* hub = WCallbackManage::getInstance();
    // The id is captured so that the notice withdraws its own registration, whatever m_reqId holds
    // by then.
    hub->addFunc(reqId, guardedNotice<std::string>(m_life, this, [this, reqId](const WCallback<std::string>& answer) {
                     onFileNotice(reqId, answer);
                 }));
    hub->addFunc(reqId, guardedNotice<WMediaDownloadCallback>(
                            m_life, this,
                            [this](const WCallback<WMediaDownloadCallback>& answer) { onProgressNotice(answer); }));
    // Set before the request goes out, so an early answer already finds the id in place; the
    // previous value is kept for a refusal.
    const int previous = m_reqId.exchange(reqId);
    // The SDK takes over the list and frees it.
    stru_COS_LIST* list = WInfoUtils::getFilePathCosList(files);
    // A null list skips the SDK call and is handled like a refusal.
    if (!list || ZJ_FormatTfcardMediaListToMp4(static_cast<unsigned int>(reqId), list, folder.c_str()) != 0) {
        m_reqId = previous;
        hub->removeMediaDownloadFunc(reqId);
        return false;
    }
    return true;
}

void WVideoTransCodingPrivate::stopTrans()
{
    const int reqId = m_reqId.load();
    if (reqId == 0)
        return;
    // At progress 4 of 4 the SDK is not asked to stop; the id is only cleared, which allows the
    // next start.
    if (isTransFinished()) {
        m_reqId = 0;
        return;
    }
    ZJ_StopFormat(static_cast<unsigned int>(reqId));
    removeCallback();
    m_reqId = 0;
}

bool WVideoTransCodingPrivate::isTransCoding() const
{
    // True after a success too, until stopTrans() clears the id; a failure turns it false at once.
    return !m_failed.load() && m_reqId.load() != 0;
}

bool WVideoTransCodingPrivate::isTransFailed() const
{
    return m_failed.load();
}

int WVideoTransCodingPrivate::getTransProgress() const
{
    return m_progress.load();
}

int WVideoTransCodingPrivate::getTransTotal() const
{
    return m_total.load();
}

bool WVideoTransCodingPrivate::isTransFinished() const
{
    const int progress = m_progress.load();
    // The test for progress above 0 keeps the initial 0 of 0 from counting as finished.
    return progress == m_total.load() && progress > 0;
}

std::vector<std::string> WVideoTransCodingPrivate::getFilePathList() const
{
    std::lock_guard<std::mutex> lock(m_listMutex);
    return m_fileList;
}

void WVideoTransCodingPrivate::onFileNotice(int reqId, const WCallback<std::string>& answer)
{
    // The file notice ends the conversion; its final progress came before.
    if (answer.code == 0) {
        {
            std::lock_guard<std::mutex> lock(m_listMutex);
            m_fileList.push_back(answer.data);
        }
        // onFileFinish() may delete this object; the copy outlives m_life, so the check below
        // touches no freed member.
        std::shared_ptr<Life> life = m_life;
        m_owner->onFileFinish(answer.data);
        if (!life->alive)
            return;
        WCallbackManage::getInstance()->removeMediaDownloadFunc(reqId);
        m_owner->onFinished();
    } else if (answer.code == -1) {
        // Set before the owner is told, so that inside onTransFailed() isTransFailed() is already
        // true and isTransCoding() false.
        m_failed = true;
        WCallbackManage::getInstance()->removeMediaDownloadFunc(reqId);
        m_owner->onTransFailed();
    }
}

void WVideoTransCodingPrivate::onProgressNotice(const WCallback<WMediaDownloadCallback>& answer)
{
    // Both counters are stored before the call, so the owner's getters return the new values.
    m_progress = static_cast<int>(answer.data.progress);
    m_total = static_cast<int>(answer.data.total);
    m_owner->onProgressChange();
}
