#ifndef SIMCLOUD_FAULT_H
#define SIMCLOUD_FAULT_H

namespace simcloud {

// What to do with one request of an SDK function.
struct Fault
{
    // Early: the answer is delivered, on another thread, before the request
    // returns. Refuse: the request is accepted (returns 0) and answered as
    // usual, but its answer carries `result` and changes nothing.
    enum class Kind { None, Fail, Drop, Delay, Early, Refuse };
    Kind kind = Kind::None;
    int result = 0;  // Fail: the non-zero value the request returns; Refuse: the answer's code
    int delayMs = 0; // Delay: added to the answer's usual delay
};

} // namespace simcloud

#endif // SIMCLOUD_FAULT_H
