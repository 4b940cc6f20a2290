#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <termios.h>
#include <vector>

namespace velkor::test {

// The built velkor running on a pseudo-terminal, as on a user's screen: standard input, output and error
// are the terminal, which is the program's controlling terminal.
class pty_session {
public:
    // `locale` becomes LC_ALL for the program.
    pty_session(const std::vector<std::string>& args, const std::filesystem::path& dir, const std::string& locale);
    pty_session(const pty_session&) = delete;
    pty_session& operator=(const pty_session&) = delete;
    ~pty_session();

    // Reads until `text` has been shown at or after offset `from`; false if it was not within `timeout`.
    bool wait_for(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(20),
                  std::size_t from = 0);

    // Reads whatever is shown within `duration`.
    void read_for(std::chrono::milliseconds duration);

    // Types on the keyboard.
    void type(const std::string& keys);

    // The terminal's settings as they are now.
    termios settings() const;

    // Waits for the program to end; its exit status, or 128 + the signal that ended it.
    int wait_exit();

    // Everything shown so far.
    const std::string& shown() const { return shown_; }

private:
    bool read_some(std::chrono::milliseconds timeout);

    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    std::string shown_;
};

}  // namespace velkor::test
