#pragma once

#include <cstddef>
#include <string_view>

namespace velkor::platform {

// Writes all of `bytes` to `fd`, resuming after short writes and signals. False on any error (errno tells
// which), a write that takes nothing (EIO) included.
bool write_all(int fd, std::string_view bytes);

// Reads at most `size` bytes, retrying after signals. Returns what read(2) returns: a count, 0 at end, -1 on error.
long read_some(int fd, char* buffer, std::size_t size);

}  // namespace velkor::platform
