/*
 * Hands out armed faults first in, first out per function name: arm() queues an entry and take()
 * uses up one count of the front entry, under one mutex.
 */
#include "Faults.h"

namespace simcloud {

Faults& Faults::instance()
{
    static Faults* const faults = new Faults;
    return *faults;
}

void Faults::arm(const std::string& function, Fault fault, int count)
{
    if (count <= 0 || fault.kind == Fault::Kind::None) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    armed_[function].push_back(Armed {fault, count});
}

Fault Faults::take(const std::string& function)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = armed_.find(function);
    if (found == armed_.end()) {
        return Fault {};
    }
    std::deque<Armed>& entries = found->second;
    const Fault fault = entries.front().fault;
    // With count 2, the first take leaves 1 and the second removes the entry.
    if (--entries.front().remaining == 0) {
        entries.pop_front();
        if (entries.empty()) {
            // A key never keeps an empty queue, so front() above is valid.
            armed_.erase(found);
        }
    }
    return fault;
}

void Faults::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    armed_.clear();
}

} // namespace simcloud
