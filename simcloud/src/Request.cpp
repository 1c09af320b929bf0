#include "Request.h"

#include "Dispatcher.h"
#include "RequestLog.h"

#include <future>
#include <memory>
#include <thread>
#include <utility>

namespace simcloud {

void deliverBeforeReturn(std::function<void()> deliver) {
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

Request::Request(const char* function, std::vector<std::string> args) {
    const std::string name = function != nullptr ? function : "";
    RequestLog::instance().record(name, std::move(args));
    fault_ = Faults::instance().take(name);
}

int Request::refusal() const {
    return fault_.kind == Fault::Kind::Fail ? fault_.result : 0;
}

bool Request::answer(int delayMs, std::function<void()> deliver) const {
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

}  // namespace simcloud
