#ifndef KORVANE_WCALLBACKTIMERGROUP_H
#define KORVANE_WCALLBACKTIMERGROUP_H

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>

class WTimer;

// The time-outs of one callback table: at most one timer per key. A
// single-shot group drops a timer when it fires and then calls the group
// callback with the key, outside the group mutex.
//
// Lock order: a table takes its own mutex before this group's mutex; the tick
// path takes the group mutex, releases it, and only then calls the callback.
class WCallbackTimerGroup
{
public:
    explicit WCallbackTimerGroup(bool singleShot);
    // Stops every timer without calling the callback, and waits for ticks that
    // are already under way, so none of them outlives the group.
    ~WCallbackTimerGroup();

    WCallbackTimerGroup(const WCallbackTimerGroup&) = delete;
    WCallbackTimerGroup& operator=(const WCallbackTimerGroup&) = delete;

    // Set once, before any timer exists.
    void setCallbackFunc(std::function<void(int)> callback);
    // Ignored for a time-out below 1 and for a key that already has a timer
    // (the earlier deadline stands).
    void addTimer(int key, int timeout);
    // Stops and joins the key's timer; its callback is not called.
    void removeTimer(int key);
    bool existTimer(int key);
    void clear();
    // What a tick does: in a single-shot group, drop the key's timer first,
    // then call the callback with the key.
    void onTimeout(int key);

private:
    struct Timer;
    struct TickGuard;

    void onTimerFired(int key, unsigned long long serial);

    std::map<int, std::unique_ptr<Timer>> m_timers;
    std::mutex m_mutex;
    std::function<void(int)> m_callback;
    bool m_singleShot;
    // Ticks reach the group through this guard, never through a bare pointer:
    // a tick that starts while its timer is being removed, or while the group
    // is being destroyed, must not touch a dead group.
    std::shared_ptr<TickGuard> m_guard;
    unsigned long long m_nextSerial = 0;
};

#endif
