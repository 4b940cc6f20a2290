#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace velkor::platform {

// A buffer on a cache line's start. The kernel copies into and out of one about twice as fast as into one 16
// bytes past it, where a large std::vector lands, and the converter's 64-byte steps never straddle a line.
inline constexpr std::align_val_t buffer_alignment{64};

struct aligned_delete {
    void operator()(char* bytes) const { ::operator delete[](bytes, buffer_alignment); }
};

using aligned_buffer = std::unique_ptr<char[], aligned_delete>;

// Uninitialised, so that only the pages written take memory.
inline aligned_buffer make_aligned_buffer(std::size_t size)
{
    return aligned_buffer(static_cast<char*>(::operator new[](size, buffer_alignment)));
}

// The same, or null when memory is short.
inline aligned_buffer try_make_aligned_buffer(std::size_t size)
{
    return aligned_buffer(static_cast<char*>(::operator new[](size, buffer_alignment, std::nothrow)));
}

}  // namespace velkor::platform
