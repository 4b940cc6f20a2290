#pragma once

#include <string>
#include <string_view>

namespace velkor::platform {

class input_file;

// A file opened for writing, created or emptied, written byte for byte.
class output_file {
public:
    output_file() = default;
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    ~output_file();

    // Creates or empties the file. False when it cannot be opened for writing, when it is `source` itself
    // under any name (emptying it would lose the text before it is read), and when it is the regular file
    // standard output writes to.
    bool open(const char* path, const input_file& source);

    // Writes everything or, after the first error, nothing more; failed() then reports it.
    void write(std::string_view bytes);

    // Closes the file; a failing close counts as a write error.
    void close();

    bool is_open() const { return fd_ >= 0; }
    bool failed() const { return failed_; }
    const std::string& name() const { return name_; }

private:
    int fd_ = -1;
    bool failed_ = false;
    std::string name_;
};

}  // namespace velkor::platform
