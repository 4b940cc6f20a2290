#pragma once

#include <sys/stat.h>

namespace velkor::platform {

// Whether `a` and `b` describe the same file: the same device and inode, whatever the names.
bool same_file(const struct stat& a, const struct stat& b);

// Whether standard output is a regular file and the very file `st` describes. A pipe or terminal is never.
bool is_standard_output(const struct stat& st);

}  // namespace velkor::platform
