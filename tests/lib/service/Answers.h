#ifndef TESTS_ANSWERS_H
#define TESTS_ANSWERS_H

#include "WCallbackInterface.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

// Collects what the library delivers to one descriptor, for tests to wait on
// with a bound. Hand out descriptors through a shared_ptr: a late delivery
// (a time-out thread, an SDK thread) may run after the test body ended.
template <typename T>
class Answers : public std::enable_shared_from_this<Answers<T>>
{
public:
    static std::shared_ptr<Answers> create() { return std::shared_ptr<Answers>(new Answers()); }

    WCallbackInterface<T> interface(int timeout = -1)
    {
        std::weak_ptr<Answers> self = this->shared_from_this();
        WCallbackInterface<T> callback([self](WCallback<T> answer) {
            if (auto answers = self.lock())
                answers->add(std::move(answer));
        });
        callback.timeout = timeout;
        return callback;
    }

    void add(WCallback<T> answer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers.push_back(std::move(answer));
        m_changed.notify_all();
    }

    bool waitFor(size_t count, std::chrono::milliseconds bound = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, bound, [&] { return m_answers.size() >= count; });
    }

    std::vector<WCallback<T>> all()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_answers;
    }

    size_t count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_answers.size();
    }

    // The first answer; waits for it. A default answer with code 12345 when
    // none came within the bound.
    WCallback<T> first(std::chrono::milliseconds bound = std::chrono::seconds(10))
    {
        if (!waitFor(1, bound)) {
            WCallback<T> none;
            none.code = 12345;
            return none;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_answers.front();
    }

private:
    Answers() = default;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<WCallback<T>> m_answers;
};

#endif
