#pragma once

namespace velkor::platform {

// Whether `fd` is a terminal, on Windows a console; the device NUL is none.
bool is_terminal(int fd);

// Shows everything printed so far, then waits for one key and discards it. On a terminal (a console) the key is read
// without echo and without waiting for Enter; otherwise one byte of standard input is read, and the end of
// the input (or a read error) ends the wait at once.
void wait_for_key();

}  // namespace velkor::platform
