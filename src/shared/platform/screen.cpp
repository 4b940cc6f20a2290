#include "platform/screen.hpp"

#include "platform/cp437.hpp"
#include "platform/fd_io.hpp"

#include <cerrno>
#include <cstring>
#include <langinfo.h>
#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale() is POSIX, and <clocale> need not declare it
#include <unistd.h>

namespace velkor::platform {

namespace {
// Large enough that a screenful costs one write, small enough to keep memory flat.
constexpr std::size_t flush_threshold = 1 << 16;

bool is_terminal()
{
    static const bool terminal = ::isatty(STDOUT_FILENO) != 0;
    return terminal;
}

// A terminal whose locale is UTF-8 would show code page 437 bytes as garbage; it gets the characters they
// stand for instead. Anything else (a file, a pipe, another locale) gets the bytes themselves.
bool terminal_wants_utf8()
{
    if (!is_terminal())
        return false;
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return false;
    const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
    ::freelocale(locale);
    return utf8;
}

}  // namespace

screen_writer screen;

void screen_writer::text(std::string_view own_text)
{
    static const bool as_utf8 = terminal_wants_utf8();
    if (as_utf8)
        append_cp437_as_utf8(own_text, buffer_);
    else
        buffer_.append(own_text);
    if (buffer_.size() >= flush_threshold)
        flush();
}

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
    if (!is_terminal()) {
        data(bytes);
        return;
    }
    std::string shown;
    for (const char c : bytes) {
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
    if (buffer_.empty())
        return;
    const std::string_view buffered = buffer_;
    write_out(std::span(&buffered, 1));
    buffer_.clear();
}

void screen_writer::close()
{
    flush();
    if (::close(STDOUT_FILENO) != 0 && !failed())
        error_ = errno;
}

void screen_writer::write_out(std::span<const std::string_view> pieces)
{
    if (failed())
        return;
    if (lost_)
        error_ = EBADF;
    else if (!write_all(STDOUT_FILENO, pieces))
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
