#include "support/pty_session.hpp"

#include "support/run_velkor.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <ios>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velkor::test {

namespace {

// In the stand-in for the shell: the job's status as a shell gives it, the exit status or 128 + the signal.
[[noreturn]] void exit_as(pid_t job)
{
    int status = 0;
    while (::waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

// In the job: becomes the terminal's foreground process group, then runs velkor.
[[noreturn]] void run_job(char** argv, const std::vector<int>& ignored)
{
    ::setpgid(0, 0);
    // A process group that is not yet in the foreground may change that only with SIGTTOU ignored.
    ::signal(SIGTTOU, SIG_IGN);
    ::tcsetpgrp(STDIN_FILENO, ::getpid());
    for (const int sig : {SIGTTOU, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT})
        ::signal(sig, SIG_DFL);
    for (const int sig : ignored)
        ::signal(sig, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // No core file from SIGQUIT in the test's folder.
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::execv(argv[0], argv);
    ::_exit(127);
}

constexpr auto settle_time = std::chrono::seconds(10);

// Polls `done` until it holds or `settle_time` has passed.
template <typename Condition>
bool eventually(Condition done)
{
    const auto deadline = std::chrono::steady_clock::now() + settle_time;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

pty_session::pty_session(const std::vector<std::string>& args, const std::filesystem::path& dir,
                         const std::string& locale, const std::vector<int>& ignored)
{
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    initial_ = settings();
    std::vector<std::string> copies = args;
    std::string program = VELKOR_BINARY;
    std::vector<char*> argv{program.data()};
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int job_pipe[2];
    if (::pipe2(job_pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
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
        const pid_t job = ::fork();
        if (job == 0)
            run_job(argv.data(), ignored);
        ::setpgid(job, job);
        if (job < 0 || ::write(job_pipe[1], &job, sizeof job) != sizeof job)
            ::_exit(127);
        exit_as(job);
    }
    ::close(job_pipe[1]);
    const bool told = ::read(job_pipe[0], &velkor_, sizeof velkor_) == sizeof velkor_;
    ::close(job_pipe[0]);
    if (!told)
        throw std::runtime_error("the program did not start");
}

pty_session::~pty_session()
{
    if (pid_ > 0) {
        ::kill(velkor_, SIGKILL);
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

bool pty_session::wait_for_key_mode(bool on) const
{
    return eventually([&] { return ((settings().c_lflag & (ICANON | ECHO)) == 0) == on; });
}

bool pty_session::wait_reading_input() const
{
    // A blocked process's system call: its number, then its arguments, the descriptor first.
    const std::string reading_fd_0 = std::to_string(SYS_read) + " 0x0 ";
    return eventually([&] { return proc_file("syscall").compare(0, reading_fd_0.size(), reading_fd_0) == 0; });
}

void pty_session::signal(int sig) const
{
    ::kill(velkor_, sig);
}

bool pty_session::is_stopped() const
{
    // The state follows the command's name in parentheses: "pid (name) T ...". A process that went while its
    // file was read is not stopped.
    std::string stat;
    try {
        stat = proc_file("stat");
    } catch (const std::ios_base::failure&) {
        return false;
    }
    const std::size_t name_end = stat.rfind(')');
    return name_end != std::string::npos && stat.compare(name_end, 3, ") T") == 0;
}

bool pty_session::wait_stopped() const
{
    return eventually([&] { return is_stopped(); });
}

std::string pty_session::proc_file(const char* name) const
{
    return read_file("/proc/" + std::to_string(velkor_) + "/" + name);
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
