#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(_WIN32)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <cstdint>
#include <sys/mman.h>
#endif

namespace velkor::engine {

// An array of bytes-like elements whose room is taken once, from malloc(), and that reports a failed
// allocation rather than throwing: the library holds no exception paths. Elements are appended up to the room.
template <class T>
class fixed_array {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    fixed_array() = default;
    fixed_array(const fixed_array&) = delete;
    fixed_array& operator=(const fixed_array&) = delete;
    fixed_array(fixed_array&& other) noexcept : items_(other.items_), size_(other.size_), room_(other.room_)
    {
        other.items_ = nullptr;
        other.size_ = other.room_ = 0;
    }
    fixed_array& operator=(fixed_array&& other) noexcept
    {
        std::swap(items_, other.items_);
        std::swap(size_, other.size_);
        std::swap(room_, other.room_);
        return *this;
    }
    ~fixed_array() { release(items_); }

    // Room for `room` elements, none of them there yet; false, with no room, when memory is short.
    bool take_room(std::size_t room)
    {
        release(items_);
        size_ = 0;
        room_ = room;
        items_ = room == 0 ? nullptr : static_cast<T*>(allocate(room * sizeof(T)));
        if (items_ == nullptr)
            room_ = 0;
        return items_ != nullptr || room == 0;
    }

    // `count` elements of value zero, in room taken for them; false when memory is short.
    bool assign_zeros(std::size_t count)
    {
        if (!take_room(count))
            return false;
        if (count > 0)
            std::memset(static_cast<void*>(items_), 0, count * sizeof(T));
        size_ = count;
        return true;
    }

    void push_back(const T& item) { items_[size_++] = item; }
    void append(const T* first, std::size_t count)
    {
        if (count > 0)
            std::memcpy(static_cast<void*>(items_ + size_), first, count * sizeof(T));
        size_ += count;
    }

    T* data() { return items_; }
    const T* data() const { return items_; }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t k) { return items_[k]; }
    const T& operator[](std::size_t k) const { return items_[k]; }
    T* begin() { return items_; }
    T* end() { return items_ + size_; }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + size_; }

private:
    static void* allocate(std::size_t bytes)
    {
#if defined(__linux__)
        // Room of a megabyte or more is taken in whole huge pages, where the system gives them when asked: a
        // large vocabulary's arrays are filled as soon as they are taken, a page fault each 2 MiB rather than
        // each 4 KiB, and read at random, with fewer misses of the TLB.
        constexpr std::size_t huge_page = std::size_t{2} << 20;
        if (bytes >= huge_page / 2 && bytes <= PTRDIFF_MAX) {
            const std::size_t whole_pages = (bytes + huge_page - 1) / huge_page * huge_page;
            void* const items = std::aligned_alloc(huge_page, whole_pages);
            if (items != nullptr)
                ::madvise(items, whole_pages, MADV_HUGEPAGE);
            return items;
        }
#endif
        // An element aligned beyond what malloc() gives, as an index entry is to its cache line's half.
        if constexpr (alignof(T) > alignof(std::max_align_t))
            return aligned_allocate(bytes);
        else
            return std::malloc(bytes);
    }

    // Windows' C library has no aligned_alloc(), and what its _aligned_malloc() gives only _aligned_free() takes.
    static void* aligned_allocate(std::size_t bytes)
    {
#if defined(_WIN32)
        return ::_aligned_malloc(bytes, alignof(T));
#else
        return std::aligned_alloc(alignof(T), bytes);
#endif
    }

    static void release(T* items)
    {
#if defined(_WIN32)
        if constexpr (alignof(T) > alignof(std::max_align_t))
            ::_aligned_free(items);
        else
            std::free(items);
#else
        std::free(items);
#endif
    }

    T* items_ = nullptr;
    std::size_t size_ = 0;
    std::size_t room_ = 0;
};

}  // namespace velkor::engine
