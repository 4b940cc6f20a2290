#pragma once

#include <filesystem>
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

// What the program's standard streams are when it starts.
struct run_options {
    std::string_view input = {};  // standard input's bytes (empty: at end of file at once)
    bool stdin_closed = false;
    enum class output { captured, closed, full, appended } stdout_to = output::captured;
    // Like `velkor ... | head -c N`: after this many bytes of standard output the pipe is closed.
    std::size_t stdout_limit = std::string::npos;
    enum class errors { left_alone, captured, closed } stderr_to = errors::left_alone;
    bool sigpipe_ignored = false;            // as some parents leave it; otherwise SIGPIPE ends the program
    std::filesystem::path stdout_file = {};  // with output::appended: like `>> stdout_file`
};

// Runs `program` in `dir` with `args` and its standard streams set up as `options` says.
run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::filesystem::path& dir, const run_options& options);

// The same for the built velkor.
run_result run_velkor(const std::vector<std::string>& args, const std::filesystem::path& dir,
                      const run_options& options);

// Runs the built velkor in `dir` with `args`, standard input read from `input` and standard output captured.
// Standard error is left alone.
run_result run_velkor(const std::vector<std::string>& args, const std::filesystem::path& dir,
                      const std::string& input = {});

// A fresh directory, removed with everything in it at the end of the test.
class temp_dir {
public:
    temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    ~temp_dir();

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& file);
void write_file(const std::filesystem::path& file, const std::string& bytes);

}  // namespace velkor::test
