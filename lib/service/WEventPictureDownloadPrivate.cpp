/*
 * Requests an alarm picture and, when the file notice arrives, loads the named file and hands its
 * pictures to the owner. m_reqId holds the newest request, or 0 for none: downAlarmPicture sets
 * it, and cancelDown or that request's own notice resets it.
 */
#include "WEventPictureDownloadPrivate.h"

#include "WCallbackInterface.h"
#include "WCallbackManage.h"
#include "WEventPictureDownloadParser.h"
#include "WSdkInfoManage.h"
#include "client_sdk.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Event pictures are small; a larger file is not one.
constexpr off_t kMaxPictureFile = 64 * 1024 * 1024;

} // namespace

WEventPictureDownloadPrivate::WEventPictureDownloadPrivate(WEventPictureDownload* owner) : m_owner(owner) {}

// The mutex is recursive, so a thread that already holds it does not block itself here.
WEventPictureDownloadPrivate::~WEventPictureDownloadPrivate()
{
    // A notice running on another thread ends first; none starts afterwards.
    std::lock_guard<std::recursive_mutex> lock(m_life->mutex);
    m_life->alive = false;
}

bool WEventPictureDownloadPrivate::downAlarmPicture(const std::string& deviceId, const std::string& pictureId,
                                                    const std::string& time, bool isFace)
{
    const int reqId = ZJ_GetOneReqId();
    const WCallbackInterface<std::string> callback = guardedNotice<std::string>(
        m_life, this,
        [this, reqId, pictureId](const WCallback<std::string>& answer) { onFileNotice(reqId, pictureId, answer); });
    // Registered and held before the request goes out: the answer may come
    // before the SDK call returns, and it ends the request it finds held.
    // Both are taken back when the SDK refuses.
    WCallbackManage* hub = WCallbackManage::getInstance();
    hub->addFunc(reqId, callback);
    // A request that is still running is not cancelled, only no longer held; its own notice can
    // still reach the owner.
    const int previous = m_reqId.exchange(reqId);
    const int result = isFace ? ZJ_DownOneCloudFaceFile(static_cast<unsigned int>(reqId), deviceId.c_str(),
                                                        pictureId.c_str(), time.c_str())
                              : ZJ_DownOneCloudJpgFile(static_cast<unsigned int>(reqId), deviceId.c_str(), "",
                                                       time.c_str());
    if (result != 0) {
        int held = reqId;
        // Puts the earlier id back only if this request is still the one held.
        m_reqId.compare_exchange_strong(held, previous);
        hub->removeMediaDownloadFunc(reqId);
        return false;
    }
    return true;
}

bool WEventPictureDownloadPrivate::cancelDown()
{
    // The exchange lets just one of several concurrent callers see the id, so a request is
    // cancelled once.
    const int reqId = m_reqId.exchange(0);
    if (reqId <= 0)
        return false;
    ZJ_CancleDownCloudJpgFile(static_cast<unsigned int>(reqId));
    WCallbackManage::getInstance()->removeMediaDownloadFunc(reqId);
    return true;
}

bool WEventPictureDownloadPrivate::isDowning() const
{
    return m_reqId.load() > 0;
}

void WEventPictureDownloadPrivate::onFileNotice(int reqId, const std::string& pictureId,
                                                const WCallback<std::string>& answer)
{
    // This notice ends its own request; a newer request stays held.
    WCallbackManage::getInstance()->removeMediaDownloadFunc(reqId);
    int held = reqId;
    m_reqId.compare_exchange_strong(held, 0);
    if (answer.code != 0) {
        m_owner->onRequestFailed();
        return;
    }
    // An unreadable file gives an empty list, which still counts as finished, not failed.
    std::vector<win::ImageDataInfo> pictures = loadPictureData(answer.data);
    m_owner->onRequestFinished(pictureId, pictures);
    // The owner has to copy what it wants to keep, because the blocks end with this call.
    for (win::ImageDataInfo& picture : pictures)
        std::free(picture.data);
}

std::vector<win::ImageDataInfo> WEventPictureDownloadPrivate::loadPictureData(const std::string& path)
{
    WSdkInfoManage::getInstance()->sendLog(
        1,
        "[static std::vector<win::ImageDataInfo> WEventPictureDownloadPrivate::loadPictureData(const string&)]" + path);
    std::vector<win::ImageDataInfo> pictures;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return pictures;
    struct stat info
    {
    };
    // Anything but a regular file is refused, and the size is checked before the buffer is
    // allocated. A file of exactly 67108864 bytes still passes.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxPictureFile) {
        ::close(fd);
        return pictures;
    }
    std::vector<char> buffer(static_cast<size_t>(info.st_size));
    size_t done = 0;
    // read may deliver less than asked for, so it is repeated until the buffer is full, the file
    // ends or an error occurs.
    while (done < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // Only what was read counts, should the file have shrunk meanwhile.
    return parseEventPictures(buffer.data(), done);
}

std::vector<win::ImageDataInfo> WEventPictureDownloadPrivate::parsePic(const char* data, int size)
{
    // Must come before the cast: -1 would become the largest size_t and the parser would read far
    // past the data.
    if (size <= 0)
        return {};
    return parseEventPictures(data, static_cast<size_t>(size));
}
