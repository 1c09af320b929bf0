#include "WCallbackTimerGroup.h"

#include "WTimer.h"

#include <utility>

struct WCallbackTimerGroup::Timer
{
    // Tells a tick of this timer from a late tick of an earlier timer of the
    // same key, which must not end the newer timer.
    unsigned long long serial;
    WTimer timer;

    Timer(unsigned long long s, std::function<void()> callback) : serial(s), timer(std::move(callback)) {}
};

struct WCallbackTimerGroup::TickGuard
{
    std::shared_mutex mutex;
    WCallbackTimerGroup* group;
};

WCallbackTimerGroup::WCallbackTimerGroup(bool singleShot)
    : m_singleShot(singleShot), m_guard(std::make_shared<TickGuard>())
{
    m_guard->group = this;
}

WCallbackTimerGroup::~WCallbackTimerGroup()
{
    clear();
    // Waits for every tick that is inside the group; later ticks find null.
    std::unique_lock<std::shared_mutex> lock(m_guard->mutex);
    m_guard->group = nullptr;
}

void WCallbackTimerGroup::setCallbackFunc(std::function<void(int)> callback)
{
    m_callback = std::move(callback);
}

void WCallbackTimerGroup::addTimer(int key, int timeout)
{
    if (timeout < 1)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_timers.count(key))
        return;
    const unsigned long long serial = ++m_nextSerial;
    std::weak_ptr<TickGuard> weakGuard = m_guard;
    auto timer = std::make_unique<Timer>(serial, [weakGuard, key, serial] {
        std::shared_ptr<TickGuard> guard = weakGuard.lock();
        if (!guard)
            return;
        std::shared_lock<std::shared_mutex> alive(guard->mutex);
        if (guard->group)
            guard->group->onTimerFired(key, serial);
    });
    // Started before it is stored: a thread that can't be created leaves no
    // timer behind.
    timer->timer.start(static_cast<unsigned int>(timeout), false);
    m_timers.emplace(key, std::move(timer));
}

void WCallbackTimerGroup::removeTimer(int key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_timers.find(key);
    if (it == m_timers.end())
        return;
    it->second->timer.stop();
    m_timers.erase(it);
}

bool WCallbackTimerGroup::existTimer(int key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_timers.count(key) != 0;
}

void WCallbackTimerGroup::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    while (!m_timers.empty()) {
        auto it = m_timers.begin();
        it->second->timer.stop();
        m_timers.erase(it);
    }
}

void WCallbackTimerGroup::onTimeout(int key)
{
    if (!m_callback)
        return;
    if (m_singleShot)
        removeTimer(key);
    m_callback(key);
}

void WCallbackTimerGroup::onTimerFired(int key, unsigned long long serial)
{
    if (!m_callback)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_timers.find(key);
        if (it == m_timers.end() || it->second->serial != serial)
            return;
        if (m_singleShot) {
            // The timer thread is not this tick's thread, so joining it here is allowed.
            it->second->timer.stop();
            m_timers.erase(it);
        }
    }
    m_callback(key);
}
