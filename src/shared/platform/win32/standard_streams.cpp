#include "platform/process.hpp"

#include "platform/input_file.hpp"
#include "platform/screen.hpp"
#include "platform/win32/utf16.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>
#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs

namespace velkor::platform {

void claim_standard_descriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::_get_osfhandle(fd) >= 0) {
            // Bytes pass as they are, in whatever the C library itself writes too.
            ::_setmode(fd, _O_BINARY);
            continue;
        }
        const int nul = ::_open("NUL", (fd == 0 ? _O_RDONLY : _O_WRONLY) | _O_BINARY);
        if (nul < 0 || (nul != fd && ::_dup2(nul, fd) != 0)) {
            // Without standard error there is nobody to tell; otherwise no status 1 goes without a reason.
            constexpr std::string_view streams[] = {"standard input", "standard output", "standard error"};
            report_error({streams[fd], " is closed, and NUL cannot take its place: ", std::strerror(errno)});
            std::_Exit(EXIT_FAILURE);
        }
        if (nul != fd)
            ::_close(nul);
        if (fd == 0)
            input_file::mark_standard_input_lost();
        if (fd == 1)
            screen.mark_lost();
    }
}

// Windows hands main() the arguments in the ANSI code page, where a name may have no spelling; the command
// line itself is UTF-16, and becomes UTF-8 for the program.
void take_command_line(int& argc, char**& argv)
{
    int count = 0;
    wchar_t** const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr)
        return;
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    arguments.assign(static_cast<std::size_t>(count), {});
    for (int k = 0; k < count; ++k)
        arguments[static_cast<std::size_t>(k)] = utf8_of(wide[k]);
    ::LocalFree(static_cast<HLOCAL>(wide));
    pointers.clear();
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    argc = count;
    argv = pointers.data();
}

}  // namespace velkor::platform
