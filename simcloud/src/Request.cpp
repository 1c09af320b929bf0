#include "Request.h"

#include "Dispatcher.h"
#include "RequestLog.h"

#include <utility>

namespace simcloud {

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
    const int extra = fault_.kind == Fault::Kind::Delay ? fault_.delayMs : 0;
    Dispatcher::instance().post(delayMs + extra, std::move(deliver));
    return true;
}

}  // namespace simcloud
