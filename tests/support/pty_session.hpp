#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <termios.h>
#include <vector>

namespace velkor::test {

// The built velkor running on a pseudo-terminal, as on a user's screen: standard input, output and error
// are the terminal, which is the program's controlling terminal. As under a shell with job control, the
// program is the terminal's foreground job, in a process group of its own whose parent (standing in for the
// shell) stays in the session, so that Ctrl-Z can stop it.
class pty_session {
public:
    // `locale` becomes LC_ALL for the program; `ignored` are signals it starts with ignored, as under
    // `trap '' SIG`.
    pty_session(const std::vector<std::string>& args, const std::filesystem::path& dir, const std::string& locale,
                const std::vector<int>& ignored = {});
    pty_session(const pty_session&) = delete;
    pty_session& operator=(const pty_session&) = delete;
    ~pty_session();

    // Reads until `text` has been shown at or after offset `from`; false if it was not within `timeout`.
    bool wait_for(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(20),
                  std::size_t from = 0);

    // Types on the keyboard.
    void type(const std::string& keys);

    // The terminal's settings as they are now.
    termios settings() const;

    // The terminal's settings as the program found them when it started.
    const termios& initial_settings() const { return initial_; }

    // Waits until the terminal is in key reading mode, neither echoing nor buffering lines, or until it is
    // not; false if it did not come to that within a few seconds.
    bool wait_for_key_mode(bool on) const;

    // Waits until the program is blocked reading its standard input, as it is while waiting for a key; false
    // if it did not come to that within a few seconds.
    bool wait_reading_input() const;

    // Sends `sig` to the program, as `kill` does.
    void signal(int sig) const;

    // Whether the program is stopped, as by Ctrl-Z, now.
    bool is_stopped() const;

    // Waits until the program is stopped, as by Ctrl-Z; false if it was not within a few seconds.
    bool wait_stopped() const;

    // Waits for the program to end; its exit status, or 128 + the signal that ended it.
    int wait_exit();

    // Everything shown so far.
    const std::string& shown() const { return shown_; }

private:
    bool read_some(std::chrono::milliseconds timeout);
    std::string proc_file(const char* name) const;

    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;     // the stand-in for the shell, whose exit status is the program's
    pid_t velkor_ = -1;  // the program itself
    termios initial_{};
    std::string shown_;
};

}  // namespace velkor::test
