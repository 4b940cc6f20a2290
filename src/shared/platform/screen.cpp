/*
 * Collects output in buffer_ and hands it to standard output in large writes, in the order the
 * calls were made. data() and flush() both end in write_out(), which stops writing after the first
 * error and keeps its errno in error_. close() comes last, since it flushes what is still buffered
 * before it closes the descriptor.
 */
#include "platform/screen.hpp"

#include "platform/console.hpp"
#include "platform/fd_io.hpp"
#include "platform/file_system.hpp"

#include <cerrno>

namespace velkor::platform {

namespace {

bool output_is_terminal()
{
    static const bool terminal = is_terminal(standard_output);
    return terminal;
}

}  // namespace

screen_writer screen;

void screen_writer::data(std::string_view bytes)
{
    if (buffer_.size() + bytes.size() < flush_threshold) {
        buffer_.append(bytes);
        return;
    }
    // A large piece, such as a page of translation, goes out as it is rather than through the buffer.
    data(std::span(&bytes, 1));
}

void screen_writer::data(std::span<const std::string_view> pieces)
{
    flush();
    write_out(pieces);
}

void screen_writer::name(std::string_view bytes)
{
    if (!output_is_terminal()) {
        data(bytes);
        return;
    }
    std::string shown;
    for (const char c : bytes) {
        // Unsigned, because a byte above 0x7F in a signed char would be negative and pass for a
        // control byte. Flipping 0x40 turns 0x0A into 0x4A, shown as ^J.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += '^';
            shown += static_cast<char>(byte ^ 0x40);
        } else {
            shown += c;
        }
    }
    data(shown);
}

void screen_writer::mark_lost()
{
    lost_ = true;
}

void screen_writer::flush()
{
    // Returning here keeps a lost output from failing when nothing was written: write_out() would
    // set EBADF even for an empty piece.
    if (buffer_.empty())
        return;
    const std::string_view buffered = buffer_;
    write_out(std::span(&buffered, 1));
    buffer_.clear();
}

void screen_writer::close()
{
    flush();
    if (!close_file(standard_output) && !failed())
        error_ = errno;
}

void screen_writer::write_out(std::span<const std::string_view> pieces)
{
    if (failed())
        return;
    if (lost_)
        error_ = EBADF;
    else if (!write_all(standard_output, pieces))
        error_ = errno;
}

void report_on_screen(std::string_view before, std::string_view name, std::string_view after)
{
    screen.text("\n");
    screen.text(before);
    screen.name(name);
    screen.text(after);
    screen.text("\n");
}

}  // namespace velkor::platform
