#pragma once

namespace velkor::platform {

// Shows everything printed so far, then waits for one key and discards it. On a terminal the key is read
// without echo and without waiting for Enter; otherwise one byte of standard input is read, and the end of
// the input (or a read error) ends the wait at once.
void wait_for_key();

}  // namespace velkor::platform
