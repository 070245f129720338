#pragma once

// Ends the test process when a stretch of a test does not finish in time:
// for a fault that hangs the GUI thread for good (a widget opening a FIFO),
// where no check after it would ever run. Prints why, then exits with 3.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace vornexa::test {

class Watchdog
{
public:
    Watchdog(int timeoutMs, std::string what)
        : m_what(std::move(what))
        , m_thread([this, timeoutMs] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_released.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_done; })) {
                std::fprintf(stderr, "FAIL!  : watchdog: %s did not finish within %d ms\n", m_what.c_str(), timeoutMs);
                std::fflush(stderr);
                std::_Exit(3);
            }
        })
    { }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_released.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace vornexa::test
