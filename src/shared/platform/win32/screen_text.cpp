#include "platform/screen.hpp"

#include "platform/console.hpp"
#include "platform/cp437.hpp"
#include "platform/file_system.hpp"
#include "platform/win32/errors.hpp"
#include "platform/win32/handles.hpp"
#include "platform/win32/utf16.hpp"

#include <windows.h>

namespace velkor::platform {

namespace {

bool output_is_console()
{
    static const bool console = is_terminal(standard_output);
    return console;
}

// Written as UTF-16, the characters of code page 437 show as themselves whatever the console's code page.
bool write_to_console(std::string_view cp437)
{
    std::string utf8;
    append_cp437_as_utf8(cp437, utf8);
    const std::wstring wide = utf16_of(utf8);
    std::wstring_view wide_left = wide;
    HANDLE console = handle_of(standard_output);
    while (!wide_left.empty()) {
        DWORD written = 0;
        if (::WriteConsoleW(console, wide_left.data(), static_cast<DWORD>(wide_left.size()), &written, nullptr) == 0
            || written == 0)
            return false;
        wide_left.remove_prefix(written);
    }
    return true;
}

}  // namespace

// Redirected, the program's own text is the same bytes as on POSIX; on a console it goes out in UTF-16, after
// everything before it.
void screen_writer::text(std::string_view own_text)
{
    if (output_is_console()) {
        flush();
        if (!failed() && !write_to_console(own_text))
            error_ = errno_of(::GetLastError());
        return;
    }
    buffer_.append(own_text);
    if (buffer_.size() >= flush_threshold)
        flush();
}

}  // namespace velkor::platform
