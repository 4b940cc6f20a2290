#include "platform/console.hpp"

#include "platform/fd_io.hpp"
#include "platform/file_system.hpp"
#include "platform/screen.hpp"
#include "platform/win32/handles.hpp"

#include <windows.h>

namespace velkor::platform {

namespace {

HANDLE input_handle()
{
    return handle_of(standard_input);
}

// The console's input mode from before the wait, for the Ctrl+C handler to put back.
DWORD saved_mode = 0;

// Ctrl+C, Ctrl+Break or the console closing: the mode is put back, and the next handler, in the end the
// system's own, ends the program as it would have without this one.
BOOL WINAPI restore_and_pass_on(DWORD /*event*/)
{
    ::SetConsoleMode(input_handle(), saved_mode);
    return FALSE;
}

// Key reading mode for the length of one wait: no echo, no line editing, every key delivered at once; Ctrl+C
// stays a signal. When the console refuses it, the key is read as the console stands.
class key_mode {
public:
    key_mode()
    {
        handled_ = ::SetConsoleCtrlHandler(restore_and_pass_on, TRUE) != 0;
        ::SetConsoleMode(input_handle(), saved_mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
    }
    key_mode(const key_mode&) = delete;
    key_mode& operator=(const key_mode&) = delete;

    // The mode goes back last, after the handler, which could otherwise run after it and find it put back.
    ~key_mode()
    {
        if (handled_)
            ::SetConsoleCtrlHandler(restore_and_pass_on, FALSE);
        ::SetConsoleMode(input_handle(), saved_mode);
    }

private:
    bool handled_ = false;
};

void read_one_byte()
{
    char key = 0;
    read_some(standard_input, &key, 1);
}

void read_one_key()
{
    wchar_t key = 0;
    DWORD got = 0;
    ::ReadConsoleW(input_handle(), &key, 1, &got, nullptr);
}

}  // namespace

bool is_terminal(int fd)
{
    DWORD mode = 0;
    return ::GetConsoleMode(handle_of(fd), &mode) != 0;
}

void wait_for_key()
{
    screen.flush();
    if (::GetConsoleMode(input_handle(), &saved_mode) == 0) {
        read_one_byte();
        return;
    }
    // A prompt that does not reach the console is seen by nobody, and nobody would press the key.
    if (!is_terminal(standard_output))
        return;
    const key_mode keys;
    read_one_key();
}

}  // namespace velkor::platform
