#ifndef SIMCLOUD_FAULTS_H
#define SIMCLOUD_FAULTS_H

#include "Fault.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace simcloud {

// Faults armed by tests, per SDK function name. Each armed entry covers its
// next `count` requests; entries of one function are used up in the order
// they were armed. One mutex; any thread.
class Faults
{
public:
    static Faults& instance();

    void arm(const std::string& function, Fault fault, int count);
    // The fault for this request of `function` (Kind::None when none is
    // armed), used up by the call.
    Fault take(const std::string& function);
    void clear();

private:
    Faults() = default;

    struct Armed
    {
        Fault fault;
        int remaining;
    };

    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Armed>> armed_;
};

} // namespace simcloud

#endif // SIMCLOUD_FAULTS_H
