#pragma once

#include <string_view>

namespace velkor::platform {

// Call first thing: makes sure descriptors 0, 1 and 2 are open (on /dev/null where they were closed), so that
// no file the program opens can take one of their places and receive its messages.
void claim_standard_descriptors();

// Flushes and closes standard output and returns the exit status to end with: `status`, or 1 when standard
// output failed, which is then reported on standard error in the name of `program`.
int finish_process(int status, std::string_view program = "velkor");

// Ends the process through finish_process.
[[noreturn]] void exit_process(int status);

}  // namespace velkor::platform
