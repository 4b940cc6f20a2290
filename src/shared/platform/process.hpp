#pragma once

#include <initializer_list>
#include <string_view>

namespace velkor::platform {

// Call first thing: makes sure descriptors 0, 1 and 2 are open (on /dev/null, or NUL on Windows, where they were
// closed) and pass bytes untouched, so that no file the program opens can take one of their places and receive its
// messages.
void claim_standard_descriptors();

// Call next: puts the command line in `argc` and `argv` as the program reads it, names in UTF-8 where the
// system's own calls take names in another form (Windows passes main() its arguments in the ANSI code page).
void take_command_line(int& argc, char**& argv);

// Flushes and closes standard output and returns the exit status to end with: `status`, or 1 when standard
// output failed, which is then reported on standard error.
int finish_process(int status);

// The name that report_error signs with. Another program than velkor sets its own before it reports anything.
inline std::string_view program_name = "velkor";

// Writes program_name and ": ", then `parts`, then a line end to standard error. It allocates nothing, so it
// works when memory has run out.
void report_error(std::initializer_list<std::string_view> parts);

// A line that a program keeps drawn on standard error, such as a progress meter on a terminal, which messages
// must not run into.
class standard_error_line {
public:
    // Ends the line drawn, if there is one, so that a message starts on a line of its own.
    virtual void end_line() noexcept = 0;
    // Draws the line that end_line() ended again, below the message.
    virtual void draw_again() noexcept = 0;

protected:
    ~standard_error_line() = default;
};

// While it lives, report_error writes each message between `line`'s end_line() and draw_again().
class messages_around {
public:
    explicit messages_around(standard_error_line& line);
    messages_around(const messages_around&) = delete;
    messages_around& operator=(const messages_around&) = delete;
    ~messages_around();
};

// The whole of a main(): claims the standard descriptors, takes the command line, runs `run`, and finishes the
// process with the status it returns, or with 1 after reporting "out of memory" when it throws std::bad_alloc,
// or when there is not even the memory to start.
int run_process(int (*run)(int argc, char** argv), int argc, char** argv);

// Takes back the memory run_process holds for reporting that memory ran out, after an allocation failure that
// the program went on from; false when there is none to take.
bool restore_memory_reserve();

// For options that end the program at once: standard output is checked on the way out as when main returns,
// so that no way out loses a write error.
[[noreturn]] void exit_process(int status);

}  // namespace velkor::platform
