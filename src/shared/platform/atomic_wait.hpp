#pragma once

#include <atomic>

namespace velkor::platform {

// A thread's wait for an atomic counter to change, and the wake-ups of the threads waiting on one: what
// std::atomic's wait() and notify_one() / notify_all() do. On Windows the system's own calls do it, because the
// C++ library that mingw-w64 builds with (GCC 12) waits there through a shared table of condition variables
// that can miss a wake-up and leave a thread waiting for good.
#if defined(_WIN32)
void wait_while_equal(const std::atomic<unsigned>& counter, unsigned old);
void wake_one(std::atomic<unsigned>& counter);
void wake_all(std::atomic<unsigned>& counter);
#else
inline void wait_while_equal(const std::atomic<unsigned>& counter, unsigned old)
{
    counter.wait(old, std::memory_order_acquire);
}
inline void wake_one(std::atomic<unsigned>& counter)
{
    counter.notify_one();
}
inline void wake_all(std::atomic<unsigned>& counter)
{
    counter.notify_all();
}
#endif

}  // namespace velkor::platform
