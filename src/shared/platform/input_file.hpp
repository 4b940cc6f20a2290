#pragma once

#include "platform/file_identity.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace velkor::platform {

// A file opened for reading, byte for byte: no byte is dropped or changed, and no byte ends the input early.
class input_file {
public:
    input_file() = default;
    input_file(const input_file&) = delete;
    input_file& operator=(const input_file&) = delete;
    ~input_file();

    // False when the file cannot be opened for reading; a directory cannot. error() then tells why.
    bool open(const char* path);

    // Reads standard input, under the name "-"; close() leaves descriptor 0 open for a later reader. False,
    // with the error EBADF, when standard input was closed as the program started.
    bool open_standard_input();

    // Standard input was closed before the program started; descriptor 0 only keeps its place.
    static void mark_standard_input_lost() { standard_input_lost = true; }

    // Reads what is available, at most `size` bytes, waiting only when nothing is, and may be called from a
    // thread of its own. Returns what read(2) returns, after any signal: 0 at the end of the input, -1 with
    // errno after an error, which it leaves to the caller, touching neither failed() nor error(); fail()
    // takes the error as the file's once the caller has come to it.
    long read_unrecorded(char* buffer, std::size_t size) const;

    // Reads at most `size` bytes from `offset` on, of a regular file, without touching failed(): threads may
    // call it at once. Returns a count, 0 at the end or -1 on error (errno tells which), after any signal. A
    // reader that goes on with read() afterwards sets the read position with move_to() first, once no read_at()
    // is running: on Windows each one moves the read position to where it stopped.
    long read_at(char* buffer, std::size_t size, std::int64_t offset) const;

    // How many of the file's bytes the text has come through, for a progress meter: what read_unrecorded()
    // has returned since the file was opened, or what a reader that reads with read_at() sets with
    // pass_through(). Any thread may ask or set.
    std::uint64_t bytes_through() const { return bytes_through_.load(std::memory_order_relaxed); }
    void pass_through(std::uint64_t bytes) const { bytes_through_.store(bytes, std::memory_order_relaxed); }

    // The size of a regular file as it was opened; -1 for anything else (a pipe, a terminal, a device).
    std::int64_t regular_size() const { return identity_.regular ? identity_.size : -1; }

    // Where read_unrecorded() goes on; 0 for a descriptor that has no position.
    std::int64_t position() const;

    // Moves the read position to `offset`, where a later reader of the same descriptor (standard input) goes
    // on after read_at() has read up to it.
    void move_to(std::int64_t offset) const;

    // Takes a read error met by read_at() or read_unrecorded() as this file's own, for failed() and error() to report.
    void fail(int error)
    {
        failed_ = true;
        error_ = error;
    }

    void close();

    bool failed() const { return failed_; }
    // The errno of a failed open(), or of the read error that fail() took.
    int error() const { return error_; }
    const std::string& name() const { return name_; }

    // Whether `identity` describes this very file, under whatever name: an output that is the input must not be
    // emptied.
    bool is_same_file(const file_identity& identity) const;

    // Whether standard output writes to this very file: what is written there would be read again.
    bool is_standard_output() const;

private:
    static inline bool standard_input_lost = false;

    // Closes what was open and forgets all of it, then names the file about to be opened: a file that fails
    // to open is then none, not the last one opened.
    void reset(const char* name);

    int fd_ = -1;
    bool owned_ = false;
    bool failed_ = false;
    int error_ = 0;
    // Counted by read_unrecorded() and set by pass_through(), which threads call on a const file.
    mutable std::atomic<std::uint64_t> bytes_through_ = 0;
    file_identity identity_;
    std::string name_;
};

}  // namespace velkor::platform
