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

// The signals a wait handles, which are blocked while any of their handlers runs, so that no handler can
// cut into another between its change of the terminal and what follows it.
sigset_t handled_set();

// Sets `handler` for `sig`; a handler that acts `once` finds the default action back in place when it runs.
// Safe in a signal handler.
bool install(int sig, signal_handler handler, bool once)
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = once ? static_cast<int>(SA_RESETHAND) : 0;
    action.sa_mask = handled_set();
    return ::sigaction(sig, &action, nullptr) == 0;
}

// Puts `settings` in place, `when` as tcsetattr() takes it, again when a signal cuts in. Safe in a signal handler.
bool set_terminal(const struct termios& settings, int when = TCSANOW)
{
    for (;;) {
        if (::tcsetattr(STDIN_FILENO, when, &settings) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// Restores the terminal, then dies of the signal as the program would have without the handler: SA_RESETHAND
// has put the default action back, and the raised signal, blocked while the handler runs, is taken on return.
extern "C" void restore_and_reraise(int sig)
{
    // Keys typed ahead are dropped rather than left for the shell to run. A handler has no one to tell of a
    // failure, and the signal ends the program either way.
    static_cast<void>(set_terminal(saved_settings, TCSAFLUSH));
    static_cast<void>(::raise(sig));
}

// Ctrl-Z: the shell gets the terminal back as it was for as long as the program is stopped. SA_RESETHAND has
// put the default action (stop) back, so the raised signal stops the program here.
extern "C" void restore_and_stop(int sig)
{
    const int saved_errno = errno;
    static_cast<void>(set_terminal(saved_settings));
    sigset_t stop;
    ::sigemptyset(&stop);
    ::sigaddset(&stop, sig);
    // The signal is blocked while its handler runs; unblocked, the raised one takes effect at once.
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    static_cast<void>(::raise(sig));
    // Going on: the next Ctrl-Z of the same wait must find the handler again.
    static_cast<void>(install(sig, restore_and_stop, true));
    errno = saved_errno;
}

// Going on after a stop: the wait takes its key reading mode up again.
extern "C" void take_up_raw_mode(int /*sig*/)
{
    const int saved_errno = errno;
    static_cast<void>(set_terminal(raw_settings));
    errno = saved_errno;
}

struct handled_signal {
    signal_handler handler;
    int number;
    bool once;
};

// The signals that end or stop the program act once each; a program may be continued any number of times.
constexpr handled_signal handled_signals[] = {
    {restore_and_reraise, SIGINT, true}, {restore_and_reraise, SIGQUIT, true}, {restore_and_reraise, SIGTERM, true},
    {restore_and_reraise, SIGHUP, true}, {restore_and_stop, SIGTSTP, true},    {take_up_raw_mode, SIGCONT, false},
};

sigset_t handled_set()
{
    sigset_t set;
    ::sigemptyset(&set);
    for (const handled_signal& s : handled_signals)
        ::sigaddset(&set, s.number);
    return set;
}

// Key reading mode for the length of one wait: no echo, no line buffering, every key delivered at once. When
// the terminal refuses it, everything is put back at once and the key is read as the terminal stands.
class raw_terminal {
public:
    raw_terminal()
    {
        raw_settings = saved_settings;
        raw_settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw_settings.c_cc[VMIN] = 1;
        raw_settings.c_cc[VTIME] = 0;
        for (std::size_t k = 0; k < std::size(handled_signals); ++k) {
            const handled_signal& s = handled_signals[k];
            // A signal ignored when the program started stays ignored: whoever started it chose so.
            caught_[k] = ::sigaction(s.number, nullptr, &previous_[k]) == 0 && previous_[k].sa_handler != SIG_IGN
                && install(s.number, s.handler, s.once);
        }
        if (!set_terminal(raw_settings))
            leave();
    }
    raw_terminal(const raw_terminal&) = delete;
    raw_terminal& operator=(const raw_terminal&) = delete;

    ~raw_terminal() { leave(); }

private:
    // A refused change may still have taken in part, so the settings from before are put back regardless.
    // They are put back last, with the signals held off until the handlers are gone: a handler run after them
    // (a SIGCONT's, which takes key mode up again) would undo them.
    void leave()
    {
        const sigset_t handled = handled_set();
        sigset_t before;
        ::sigprocmask(SIG_BLOCK, &handled, &before);
        for (std::size_t k = 0; k < std::size(handled_signals); ++k) {
            if (caught_[k])
                ::sigaction(handled_signals[k].number, &previous_[k], nullptr);
            caught_[k] = false;
        }
        static_cast<void>(set_terminal(saved_settings));
        // A signal that came meanwhile now takes its own course, as if no wait had been.
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
    }

    struct sigaction previous_[std::size(handled_signals)] = {};
    bool caught_[std::size(handled_signals)] = {};
};

void read_one_byte()
{
    char key = 0;
    read_some(STDIN_FILENO, &key, 1);
}

}  // namespace

bool is_terminal(int fd)
{
    return ::isatty(fd) != 0;
}

void wait_for_key()
{
    screen.flush();
    if (::tcgetattr(STDIN_FILENO, &saved_settings) != 0) {
        read_one_byte();
        return;
    }
    // A prompt that does not reach the terminal is seen by nobody, and nobody would press the key.
    if (!is_terminal(STDOUT_FILENO))
        return;
    const raw_terminal raw;
    read_one_byte();
}

}  // namespace velkor::platform
