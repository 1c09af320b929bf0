#ifndef TESTS_WAITCOUNT_H
#define TESTS_WAITCOUNT_H

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// A counter that tests wait on with a bound, remembering the thread of each
// increment. Share it through a shared_ptr with anything that may run on a
// detached tick thread after the test body ends.
class WaitCount
{
public:
    void hit(int value = 0)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_count;
        m_values.push_back(value);
        m_threads.push_back(std::this_thread::get_id());
        m_changed.notify_all();
    }
    bool waitFor(int n, std::chrono::milliseconds bound = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, bound, [&] { return m_count >= n; });
    }
    int count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_count;
    }
    std::vector<int> values()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_values;
    }
    std::vector<std::thread::id> threads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
    std::vector<int> m_values;
    std::vector<std::thread::id> m_threads;
};

#endif
