#pragma once

#include <cstdint>

namespace velkor::platform {

// What the system says of an open file or a name: which file it is, whatever the names, and its kind and size.
// On POSIX the device and the inode; on Windows the volume's serial number and the file index.
struct file_identity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    bool regular = false;
    bool directory = false;
    std::int64_t size = 0;
};

// Whether `a` and `b` describe the same file: the same device and index, whatever the names.
bool same_file(const file_identity& a, const file_identity& b);

// Whether standard output is a regular file and the very file `identity` describes. A pipe or terminal is never.
bool is_standard_output(const file_identity& identity);

}  // namespace velkor::platform
