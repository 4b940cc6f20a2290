#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velkor::test {

struct run_result {
    std::string out;      // everything written to standard output
    int status = -1;      // the exit status, or 128 + the signal that ended the program
};

// Runs the built velkor in `dir` with `args`, standard input read from `input` (empty: at end of file at once)
// and standard output captured. Standard error is left alone.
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
