#include "platform/atomic_wait.hpp"

#include <windows.h>

namespace velkor::platform {

static_assert(sizeof(std::atomic<unsigned>) == sizeof(unsigned) && std::atomic<unsigned>::is_always_lock_free,
              "the system waits on the counter's own bytes");

// WaitOnAddress may return before the value changes; every caller loops until it sees the change it waits for.
void wait_while_equal(const std::atomic<unsigned>& counter, unsigned old)
{
    ::WaitOnAddress(const_cast<std::atomic<unsigned>*>(&counter), &old, sizeof old, INFINITE);
}

void wake_one(std::atomic<unsigned>& counter)
{
    ::WakeByAddressSingle(&counter);
}

void wake_all(std::atomic<unsigned>& counter)
{
    ::WakeByAddressAll(&counter);
}

}  // namespace velkor::platform
