#pragma once

#include <filesystem>
#include <functional>
#include <thread>

namespace velkor::test {

// Writes into a FIFO from a thread of its own, so that the program reading it sees the bytes as they arrive.
class fifo_writer {
public:
    // Opens `fifo` for writing, which waits for a reader, hands the descriptor to `write`, then closes it. A
    // reader that goes away early fails the writes instead of ending the test process.
    fifo_writer(std::filesystem::path fifo, std::function<void(int fd)> write);
    fifo_writer(const fifo_writer&) = delete;
    fifo_writer& operator=(const fifo_writer&) = delete;
    ~fifo_writer();

private:
    std::filesystem::path fifo_;
    std::thread thread_;
};

}  // namespace velkor::test
