#pragma once

#include "platform/file_identity.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace velkor::platform {

// The system's calls on files that the platform layer is built on, one implementation for each system. Files
// are the C library's descriptors; names are UTF-8; a failing call leaves its reason in errno.

inline constexpr int standard_input = 0;
inline constexpr int standard_output = 1;
inline constexpr int standard_error = 2;

// Opens `path` for reading, byte for byte. -1 when it cannot.
int open_to_read(const char* path);

// Opens `path` for writing, byte for byte, and creates it when it is missing; what it holds is left. -1 when
// it cannot.
int open_to_write(const char* path);

// Closes a descriptor that open_to_read() or open_to_write() returned. False when the close reports an error.
bool close_file(int fd);

bool identify(int fd, file_identity& identity);
bool identify(const char* path, file_identity& identity);

// Empties the regular file `fd` writes to.
bool empty_file(int fd);

// Reads at most `size` bytes from `offset` on, after any signal; threads may read one file at once. A count,
// 0 at the end, -1 on error. Where the read position is left differs between systems: a reader that goes on
// with read() sets it with move_to() first.
long read_at(int fd, char* buffer, std::size_t size, std::int64_t offset);

// The read position of `fd`, or -1 where it has none.
std::int64_t position_of(int fd);
void move_to(int fd, std::int64_t offset);

// The running program's own file; empty when the system does not tell.
std::filesystem::path program_file();

}  // namespace velkor::platform
