#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace velkor::platform {

// Writes all of `bytes` to `fd`, resuming after short writes and signals. False on any error (errno tells
// which), a write that takes nothing (EIO) included.
bool write_all(int fd, std::string_view bytes);

// The same for several pieces, one after another, written with as few calls as writev(2) allows.
bool write_all(int fd, std::span<const std::string_view> pieces);

// Reads at most `size` bytes, retrying after signals. Returns what read(2) returns: a count, 0 at end, -1 on error.
long read_some(int fd, char* buffer, std::size_t size);

}  // namespace velkor::platform
