#ifndef KORVANE_WCALLBACKMAP_H
#define KORVANE_WCALLBACKMAP_H

#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "WCallback.h"
#include "WCallbackDelivery.h"
#include "WCallbackInterface.h"
#include "WCallbackMapBase.h"
#include "WCallbackTimerGroup.h"

// Which optional delivery forms a payload type has. `payloadOnly`: answers
// that carry only data, delivered with code 0 (execFunc with a T). `deliverAll`:
// one report for every waiting entry (execFuncAll).
template <typename T>
struct WCallbackMapTraits
{
    static constexpr bool payloadOnly = false;
    static constexpr bool deliverAll = false;
};

// The waiting functions for one payload type, each under an int key (a
// request id, or a fixed negative monitor key). Every function is called from
// a copy taken under the table mutex, after the mutex is released, so it may
// register, deliver or remove in this same table. Taking the copy marks the
// delivery to the entry's owner as in flight until the function has returned
// (WCallbackDelivery), and whatever the function throws is caught and logged
// there: nothing unwinds into the delivering thread.
//
// Lock order: table mutex, then the timer group's mutex. The owner release
// (see WCallbackMapBase) runs with neither held.
template <typename T>
class WCallbackMap : public WCallbackMapBase
{
public:
    WCallbackMap();
    // Stops every pending time-out and drops all functions uncalled.
    ~WCallbackMap();

    WCallbackMap(const WCallbackMap&) = delete;
    WCallbackMap& operator=(const WCallbackMap&) = delete;

    // False for an empty function (nothing stored). Replaces, uncalled, any
    // function under the same key. A positive key with a positive time-out gets
    // a timer, unless it already has one (the first deadline stands).
    bool addFunc(int key, WCallbackInterface<T> interface);
    // Calls the key's function with the result; with `remove` the entry and
    // its time-out end before the call. An absent key calls nothing.
    void execFunc(int key, const WCallback<T>& result, bool remove);

    template <typename U = T, typename = std::enable_if_t<WCallbackMapTraits<U>::payloadOnly>>
    void execFunc(int key, const U& data, bool remove)
    {
        WCallback<T> result;
        result.data = data;
        execFunc(key, result, remove);
    }

    // Calls every function, in ascending key order; nothing is removed.
    template <typename U = T, typename = std::enable_if_t<WCallbackMapTraits<U>::deliverAll>>
    void execFuncAll(const WCallback<U>& result)
    {
        struct Call
        {
            int key;
            std::function<void(WCallback<T>)> func;
            WCallbackDelivery::Scope inFlight;
        };
        // A list: a Scope does not move.
        std::list<Call> calls;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (const auto& entry : m_funcMap) {
                calls.emplace_back();
                calls.back().key = entry.first;
                calls.back().func = entry.second.func;
                calls.back().inFlight.begin(entry.second.owner);
            }
        }
        for (Call& call : calls) {
            if (call.func)
                WCallbackDelivery::call(call.func, result, typeid(T).name(), call.key);
            call.inFlight.end();
        }
    }

    bool existKey(int key) override;
    void remove(int key) override;
    void timeout(int key) override;

private:
    struct Entry
    {
        std::function<void(WCallback<T>)> func;
        WCallbackObject* owner = nullptr;
    };

    std::map<int, Entry> m_funcMap;
    std::mutex m_mutex;
    WCallbackTimerGroup* m_timerGroup;
};

template <typename T>
WCallbackMap<T>::WCallbackMap() : m_timerGroup(new WCallbackTimerGroup(true))
{
    m_timerGroup->setCallbackFunc([this](int key) { timeout(key); });
}

template <typename T>
WCallbackMap<T>::~WCallbackMap()
{
    delete m_timerGroup;
}

template <typename T>
bool WCallbackMap<T>::addFunc(int key, WCallbackInterface<T> interface)
{
    if (!interface.func)
        return false;
    WCallbackObject* againOwner = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Entry& entry = m_funcMap[key];
        // The same owner registering its key again holds it once. Another
        // owner's registration leaves the first owner holding the key, so
        // that owner's withdrawal still takes the key (by key, not function).
        if (entry.func && entry.owner == interface.owner)
            againOwner = entry.owner;
        entry.func = std::move(interface.func);
        entry.owner = interface.owner;
        if (key > 0 && interface.timeout > 0)
            m_timerGroup->addTimer(key, interface.timeout);
    }
    releaseOwner(againOwner, key);
    return true;
}

template <typename T>
void WCallbackMap<T>::execFunc(int key, const WCallback<T>& result, bool remove)
{
    std::function<void(WCallback<T>)> function;
    WCallbackObject* owner = nullptr;
    // Ends after the owner's release below.
    WCallbackDelivery::Scope inFlight;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_funcMap.find(key);
        if (it == m_funcMap.end())
            return;
        inFlight.begin(it->second.owner);
        if (remove) {
            function = std::move(it->second.func);
            owner = it->second.owner;
            m_funcMap.erase(it);
            m_timerGroup->removeTimer(key);
        } else {
            function = it->second.func;
        }
    }
    // The owner holds the key until the function has returned: a second
    // step that the function registers for the owner still finds it linked.
    const ReleaseAfterCall release {this, owner, key};
    if (function)
        WCallbackDelivery::call(function, result, typeid(T).name(), key);
}

template <typename T>
bool WCallbackMap<T>::existKey(int key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_funcMap.count(key) != 0;
}

template <typename T>
void WCallbackMap<T>::remove(int key)
{
    WCallbackObject* owner = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_funcMap.find(key);
        if (it == m_funcMap.end())
            return;
        owner = it->second.owner;
        m_funcMap.erase(it);
        m_timerGroup->removeTimer(key);
    }
    releaseOwner(owner, key);
}

template <typename T>
void WCallbackMap<T>::timeout(int key)
{
    WCallback<T> result;
    result.code = -1001;
    execFunc(key, result, true);
}

// The int table is instantiated once, in the library.
extern template class WCallbackMap<int>;

#endif
