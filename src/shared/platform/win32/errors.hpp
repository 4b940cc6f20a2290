#pragma once

namespace velkor::platform {

// The errno value that stands for the Win32 error `code`, so that messages read as on POSIX.
int errno_of(unsigned long code);

}  // namespace velkor::platform
