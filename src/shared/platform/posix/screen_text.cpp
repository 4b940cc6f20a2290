#include "platform/screen.hpp"

#include "platform/console.hpp"
#include "platform/cp437.hpp"
#include "platform/file_system.hpp"

#include <cstring>
#include <langinfo.h>
#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale() is POSIX, and <clocale> need not declare it

namespace velkor::platform {

namespace {

// A terminal whose locale is UTF-8 would show code page 437 bytes as garbage; it gets the characters they
// stand for instead. Anything else (a file, a pipe, another locale) gets the bytes themselves.
bool terminal_wants_utf8()
{
    if (!is_terminal(standard_output))
        return false;
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return false;
    const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
    ::freelocale(locale);
    return utf8;
}

}  // namespace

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

}  // namespace velkor::platform
