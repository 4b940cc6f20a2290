#include "support/fifo_writer.hpp"

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace velkor::test {

fifo_writer::fifo_writer(std::filesystem::path fifo, std::function<void(int fd)> write)
    : fifo_(std::move(fifo)), thread_([this, write = std::move(write)] {
          sigset_t pipe_signal;
          sigemptyset(&pipe_signal);
          sigaddset(&pipe_signal, SIGPIPE);
          ::pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
          const int fd = ::open(fifo_.c_str(), O_WRONLY | O_CLOEXEC);
          if (fd < 0)
              return;
          write(fd);
          ::close(fd);
      })
{}

fifo_writer::~fifo_writer()
{
    // Opening the other end lets the thread end even if the program never opened the FIFO.
    const int reader = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader >= 0)
        ::close(reader);
    thread_.join();
}

}  // namespace velkor::test
