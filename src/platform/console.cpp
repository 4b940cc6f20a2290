#include "platform/console.hpp"

#include "platform/fd_io.hpp"
#include "platform/screen.hpp"

#include <cerrno>
#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace velkor::platform {

namespace {

// The terminal's settings from before the wait, and those of the wait, for the signal handlers to put in place.
struct termios saved_settings;
struct termios raw_settings;

using signal_handler = void (*)(int);

// Sets `handler` for `sig`. Safe in a signal handler.
void install(int sig, signal_handler handler)
{
    struct sigaction action {};
    action.sa_handler = handler;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
}

// Restores the terminal, then dies of the signal as the program would have without the handler.
extern "C" void restore_and_reraise(int sig)
{
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_settings);
    // Neither call can fail for a signal that has just been delivered, and a handler has no one to tell.
    static_cast<void>(::signal(sig, SIG_DFL));
    static_cast<void>(::raise(sig));
}

// Ctrl-Z: the shell gets the terminal back as it was for as long as the program is stopped.
extern "C" void restore_and_stop(int sig)
{
    const int saved_errno = errno;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
    install(sig, SIG_DFL);
    sigset_t stop;
    ::sigemptyset(&stop);
    ::sigaddset(&stop, sig);
    // The signal is blocked while its handler runs; unblocked, the raised one stops the program here.
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    static_cast<void>(::raise(sig));
    install(sig, restore_and_stop);
    errno = saved_errno;
}

// Going on after a stop: the wait takes its key reading mode up again.
extern "C" void take_up_raw_mode(int /*sig*/)
{
    const int saved_errno = errno;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw_settings);
    errno = saved_errno;
}

struct handled_signal {
    int number;
    signal_handler handler;
};

constexpr handled_signal handled_signals[] = {
    {SIGINT, restore_and_reraise}, {SIGQUIT, restore_and_reraise}, {SIGTERM, restore_and_reraise},
    {SIGHUP, restore_and_reraise}, {SIGTSTP, restore_and_stop},    {SIGCONT, take_up_raw_mode},
};

// Key reading mode for the length of one wait: no echo, no line buffering, every key delivered at once.
class raw_terminal {
public:
    raw_terminal()
    {
        raw_settings = saved_settings;
        raw_settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw_settings.c_cc[VMIN] = 1;
        raw_settings.c_cc[VTIME] = 0;
        for (std::size_t k = 0; k < std::size(handled_signals); ++k) {
            ::sigaction(handled_signals[k].number, nullptr, &previous_[k]);
            // A signal ignored when the program started stays ignored: whoever started it chose so.
            if (previous_[k].sa_handler != SIG_IGN)
                install(handled_signals[k].number, handled_signals[k].handler);
        }
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw_settings);
    }
    raw_terminal(const raw_terminal&) = delete;
    raw_terminal& operator=(const raw_terminal&) = delete;

    ~raw_terminal()
    {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
        for (std::size_t k = 0; k < std::size(handled_signals); ++k)
            ::sigaction(handled_signals[k].number, &previous_[k], nullptr);
    }

private:
    struct sigaction previous_[std::size(handled_signals)] = {};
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
    // A prompt that does not reach the terminal is seen by nobody, and nobody would press the key.
    if (::isatty(STDOUT_FILENO) == 0)
        return;
    const raw_terminal raw;
    read_one_byte();
}

}  // namespace velkor::platform
