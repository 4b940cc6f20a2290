#include "support/pty_session.hpp"

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velkor::test {

pty_session::pty_session(const std::vector<std::string>& args, const std::filesystem::path& dir,
                         const std::string& locale)
{
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    std::vector<std::string> copies = args;
    std::string program = VELKOR_BINARY;
    std::vector<char*> argv{program.data()};
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::setsid();
        if (::ioctl(slave_, TIOCSCTTY, 0) != 0 || ::chdir(dir.c_str()) != 0)
            ::_exit(127);
        for (int fd = 0; fd <= 2; ++fd)
            ::dup2(slave_, fd);
        ::close(master_);
        ::close(slave_);
        ::setenv("LC_ALL", locale.c_str(), 1);
        ::signal(SIGINT, SIG_DFL);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
}

pty_session::~pty_session()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ::close(master_);
    ::close(slave_);
}

bool pty_session::read_some(std::chrono::milliseconds timeout)
{
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0)
        return false;
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    shown_.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool pty_session::wait_for(const std::string& text, std::chrono::milliseconds timeout, std::size_t from)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (shown_.find(text, from) == std::string::npos) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        read_some(left);
    }
    return true;
}

void pty_session::read_for(std::chrono::milliseconds duration)
{
    const auto deadline = std::chrono::steady_clock::now() + duration;
    for (;;) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;
        read_some(left);
    }
}

void pty_session::type(const std::string& keys)
{
    if (::write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        throw std::runtime_error("write to terminal failed");
}

termios pty_session::settings() const
{
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
}

int pty_session::wait_exit()
{
    int status = 0;
    // Keep draining the terminal so that a program with output left to show is not blocked by a full buffer.
    for (;;) {
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_)
            break;
        read_some(std::chrono::milliseconds(20));
    }
    while (read_some(std::chrono::milliseconds(50))) {
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace velkor::test
