#include "Request.h"

#include "Dispatcher.h"
#include "RequestLog.h"
#include "SdkResult.h"
#include "Settings.h"

#include <future>
#include <memory>
#include <set>
#include <thread>
#include <utility>

namespace simcloud {

void deliverBeforeReturn(std::function<void()> deliver)
{
    if (Dispatcher::isDispatcherThread()) {
        std::thread(std::move(deliver)).join();
        return;
    }
    // A stop of the dispatcher drops the item uncalled; the promise then
    // breaks and the wait ends all the same.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> delivered = done->get_future();
    Dispatcher::instance().post(0, [deliver = std::move(deliver), done] {
        deliver();
        done->set_value();
    });
    done.reset();
    delivered.wait();
}

namespace {

// Calls that the SDK serves on the computer itself, so that they work while
// the client is off the cloud. Every stop is one: a job whose files or end
// wait for the client is stopped all the same. So is the MP4 conversion of
// files on the computer.
bool localCall(const std::string& name)
{
    static const std::set<std::string> local {"ZJ_Init",
                                              "ZJ_SetAuthInfo",
                                              "ZJ_SetAppVersion",
                                              "ZJ_SetNetStatus",
                                              "ZJ_SetLocalLanguage",
                                              "ZJ_SetLocalSignAddr",
                                              "ZJ_SetLocalProduceUsrToken",
                                              "ZJ_SetMaxSessionCount",
                                              "ZJ_Start",
                                              "ZJ_Stop",
                                              "ZJ_Destroy",
                                              "ZJ_LogOut",
                                              "ZJ_GetUserToken",
                                              "ZJ_GetOwnerAccountInfo",
                                              "ZJ_GetOwnerVCardInfo",
                                              "ZJ_StopStream",
                                              "ZJ_StopRecordLiveStream",
                                              "ZJ_StopPushAudioStream",
                                              "ZJ_FormatTfcardMediaListToMp4",
                                              "ZJ_StopFormat",
                                              "ZJ_CancleDownCloudJpgFile"};
    return local.count(name) != 0;
}

} // namespace

Request::Request(const char* function, std::vector<std::string> args)
{
    const std::string name = function != nullptr ? function : "";
    RequestLog::instance().record(name, std::move(args));
    if (!Settings::instance().online() && !localCall(name)) {
        // Refused before any armed fault is used up.
        fault_.kind = Fault::Kind::Fail;
        fault_.result = kSdkNoNetwork;
        return;
    }
    fault_ = Faults::instance().take(name);
}

int Request::refusal() const
{
    return fault_.kind == Fault::Kind::Fail ? fault_.result : 0;
}

bool Request::answer(int delayMs, std::function<void()> deliver) const
{
    if (fault_.kind == Fault::Kind::Fail || fault_.kind == Fault::Kind::Drop) {
        return false;
    }
    if (answersBeforeReturn()) {
        deliverBeforeReturn(std::move(deliver));
        return true;
    }
    const int extra = fault_.kind == Fault::Kind::Delay ? fault_.delayMs : 0;
    Dispatcher::instance().post(delayMs + extra, std::move(deliver));
    return true;
}

} // namespace simcloud
