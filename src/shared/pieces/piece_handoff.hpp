#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace velkor {

// Hands items from one thread to another in the order they were put, each to one taker. Once closed, take()
// returns nothing, and what is put is dropped: a thread that has stopped waits for nothing more.
template <class Item>
class piece_handoff {
public:
    void put(Item item)
    {
        {
            const std::lock_guard lock(mutex_);
            if (closed_)
                return;
            items_.push_back(item);
        }
        ready_.notify_one();
    }

    // The next item, waiting for it; nothing once closed.
    std::optional<Item> take()
    {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return closed_ || !items_.empty(); });
        if (closed_)
            return std::nullopt;
        const Item item = items_.front();
        items_.pop_front();
        return item;
    }

    void close()
    {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Item> items_;
    bool closed_ = false;
};

}  // namespace velkor
