#include "platform/console.hpp"

#include "platform/fd_io.hpp"
#include "platform/screen.hpp"

#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace velkor::platform {

namespace {

constexpr int restoring_signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// The terminal's settings from before the wait, for the signal handler to put back.
struct termios saved_settings;

// Restores the terminal, then dies of the signal as the program would have without the handler.
extern "C" void restore_and_reraise(int sig)
{
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_settings);
    // Neither call can fail for a signal that has just been delivered, and a handler has no one to tell.
    static_cast<void>(::signal(sig, SIG_DFL));
    static_cast<void>(::raise(sig));
}

// Key reading mode for the length of one wait: no echo, no line buffering, every key delivered at once.
class raw_terminal {
public:
    raw_terminal()
    {
        struct sigaction action {};
        action.sa_handler = restore_and_reraise;
        ::sigemptyset(&action.sa_mask);
        for (std::size_t k = 0; k < std::size(restoring_signals); ++k)
            ::sigaction(restoring_signals[k], &action, &previous_[k]);

        struct termios raw = saved_settings;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    raw_terminal(const raw_terminal&) = delete;
    raw_terminal& operator=(const raw_terminal&) = delete;

    ~raw_terminal()
    {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
        for (std::size_t k = 0; k < std::size(restoring_signals); ++k)
            ::sigaction(restoring_signals[k], &previous_[k], nullptr);
    }

private:
    struct sigaction previous_[std::size(restoring_signals)] = {};
};

void read_one_byte()
{
    char key = 0;
    read_some(STDIN_FILENO, &key, 1);
}

}  // namespace

void wait_for_key()
{
    screen.flush();
    if (::tcgetattr(STDIN_FILENO, &saved_settings) != 0) {
        read_one_byte();
        return;
    }
    const raw_terminal raw;
    read_one_byte();
}

}  // namespace velkor::platform
