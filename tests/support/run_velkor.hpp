#pragma once

#include "support/temp_dir.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velkor::test {

struct run_result {
    std::string out;        // everything written to standard output
    std::string err;        // everything written to standard error, when it was captured
    int status = -1;        // the exit status, or 128 + the signal that ended the program
    long peak_rss_kib = 0;  // the most memory the process held at once, in KiB
};

// What the program's standard streams are when it starts, and what it runs under.
struct run_options {
    std::string_view input = {};  // standard input's bytes (empty: at end of file at once)
    bool stdin_closed = false;
    bool stdin_terminal = false;  // standard input is a terminal on which nobody types
    // accepts_nothing: every write to standard output returns 0, as a broken device may.
    // file, appended: the file `stdout_file` of the program's folder, emptied first or appended to, as with
    // `> file` and `>> file`; nothing is captured then.
    enum class output { captured, closed, full, accepts_nothing, file, appended } stdout_to = output::captured;
    std::string_view stdout_file = {};
    // Like `velkor ... | head -c N`: after this many bytes of standard output the pipe is closed.
    std::size_t stdout_limit = std::string::npos;
    enum class errors { left_alone, captured, closed } stderr_to = errors::left_alone;
    bool sigpipe_ignored = false;  // as some parents leave it; otherwise SIGPIPE ends the program
    // After this many seconds the program is ended by SIGALRM (status 128 + SIGALRM); 0 is no limit.
    unsigned time_limit_seconds = 0;
    std::size_t address_space_kib = 0;  // RLIMIT_AS, as `ulimit -v`; 0 is no limit
    // RLIMIT_FSIZE, as `ulimit -f`: a program writing past it is ended by SIGXFSZ; 0 is no limit.
    std::size_t file_size_kib = 0;
    bool unprivileged = false;     // run as the user and group nobody (65534); needs root
    std::string_view locale = {};  // LC_ALL for the program; empty: the test's own environment
    // A regular file's byte at this offset cannot be read (EIO), as on a bad sector; npos: every byte can.
    std::size_t read_fails_at = std::string::npos;
    std::size_t open_files = 0;  // RLIMIT_NOFILE, as `ulimit -n`; 0 is no limit
};

// The user and group `run_options::unprivileged` runs the program as.
inline constexpr unsigned nobody = 65534;

// Runs `program` in `dir` with `args`, its standard streams set up and its limits set as `options` says. While
// it runs, `on_output` is called with all of standard output captured so far each time more arrives.
run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::filesystem::path& dir, const run_options& options,
                       const std::function<void(std::string_view)>& on_output = {});

// The least address space, in KiB, in which `program args` runs with status 0; 0 when even a generous one is
// not enough, as in a sanitizer build, which reserves far more.
std::size_t least_address_space_kib(const std::string& program, const std::vector<std::string>& args,
                                    const std::filesystem::path& dir);

// The same for the built velkor.
run_result run_velkor(const std::vector<std::string>& args, const std::filesystem::path& dir,
                      const run_options& options, const std::function<void(std::string_view)>& on_output = {});

// Runs the built velkor in `dir` with `args`, standard input read from `input` and standard output captured.
// Standard error is left alone.
run_result run_velkor(const std::vector<std::string>& args, const std::filesystem::path& dir,
                      const std::string& input = {});

}  // namespace velkor::test
