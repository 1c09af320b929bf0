#ifndef SIMCLOUD_REQUEST_H
#define SIMCLOUD_REQUEST_H

#include "Faults.h"

#include <functional>
#include <string>
#include <vector>

namespace simcloud {

// Runs deliver on another thread and returns once it has run: on the
// dispatcher thread, or on a thread of its own when called from the
// dispatcher thread (which would wait for itself).
void deliverBeforeReturn(std::function<void()> deliver);

// The common start of every SDK request: constructing it records the call in
// the request log and takes the function's next armed fault. The request
// then returns refusal() when that is non-zero, and queues its answer with
// answer(), which honours a dropped, delayed or early answer.
class Request
{
public:
    Request(const char* function, std::vector<std::string> args);

    // The injected result when the request must fail, else 0.
    int refusal() const;

    // Queues deliver on the dispatcher thread after delayMs, plus an injected
    // delay; an early answer is delivered before this returns instead.
    // Queues nothing for a refused or dropped request. True when queued or
    // delivered.
    bool answer(int delayMs, std::function<void()> deliver) const;

    const Fault& fault() const { return fault_; }
    bool answersBeforeReturn() const { return fault_.kind == Fault::Kind::Early; }
    // The code an accepted request must answer with instead of its own
    // outcome (changing nothing), else 0.
    int answerRefusal() const { return fault_.kind == Fault::Kind::Refuse ? fault_.result : 0; }

private:
    Fault fault_;
};

} // namespace simcloud

#endif // SIMCLOUD_REQUEST_H
