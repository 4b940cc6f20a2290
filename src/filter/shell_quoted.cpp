#include "shell_quoted.hpp"

#include <cwchar>
#include <cwctype>

namespace velkor::filter {

namespace {

// One character of the name, or one byte that is none in the locale.
struct character {
    std::string_view bytes;
    bool printable;
};

character character_at(std::string_view name, std::size_t at, std::mbstate_t& state)
{
    const auto byte = static_cast<unsigned char>(name[at]);
    if (byte < 0x80)
        return {name.substr(at, 1), byte >= 0x20 && byte < 0x7F};
    wchar_t wide = 0;
    const std::size_t length = std::mbrtowc(&wide, name.data() + at, name.size() - at, &state);
    if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2) || length == 0) {
        state = {};
        return {name.substr(at, 1), false};
    }
    return {name.substr(at, length), std::iswprint(static_cast<std::wint_t>(wide)) != 0};
}

// Whether `c`, at `at` in a name of `size` bytes, means something to a shell (or is the colon after a name).
bool is_special(char c, std::size_t at, std::size_t size)
{
    switch (c) {
    case '#':
    case '~':
        return at == 0;
    case '{':
    case '}':
        return size == 1;
    default:
        return std::string_view(" !\"$&'()*;<=>?[\\^`|:").find(c) != std::string_view::npos;
    }
}

// Whether `c` means the same inside double quotes as outside: then a name whose only special byte is a
// single quote is shown in double quotes.
bool same_in_double_quotes(char c, std::size_t at, std::size_t size)
{
    const std::string_view plain = "%+,-./:@]_ '";
    return plain.find(c) != std::string_view::npos || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')
        || (c >= 'a' && c <= 'z') || ((c == '#' || c == '~') && at == 0) || ((c == '{' || c == '}') && size == 1);
}

void append_escape(std::string& out, unsigned char byte)
{
    const std::string_view named = "\aa\bb\ff\nn\rr\tt\vv";
    for (std::size_t k = 0; k < named.size(); k += 2) {
        if (static_cast<unsigned char>(named[k]) == byte) {
            out += '\\';
            out += named[k + 1];
            return;
        }
    }
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

// The name in single quotes, with $'...' escapes for the bytes that are no printable character. `in_escape`
// says whether a $'...' is taken to be open at the start; it is left as it is at the end.
std::string single_quoted(std::string_view name, bool& in_escape)
{
    std::string out = "'";
    std::mbstate_t state{};
    for (std::size_t at = 0; at < name.size();) {
        const character c = character_at(name, at, state);
        at += c.bytes.size();
        if (!c.printable) {
            for (const char byte : c.bytes) {
                if (!in_escape)
                    out += "'$'";
                in_escape = true;
                append_escape(out, static_cast<unsigned char>(byte));
            }
        } else if (c.bytes == "'") {
            out += "'\\''";
            in_escape = false;
        } else {
            if (in_escape)
                out += "''";
            in_escape = false;
            out += c.bytes;
        }
    }
    out += '\'';
    return out;
}

}  // namespace

std::string shell_quoted(std::string_view name)
{
    bool special = name.empty();
    bool single_quote = false;
    bool double_quotes_do = true;
    std::mbstate_t state{};
    for (std::size_t at = 0; at < name.size();) {
        const character c = character_at(name, at, state);
        if (c.bytes.size() == 1) {
            special = special || !c.printable || is_special(c.bytes[0], at, name.size());
            single_quote = single_quote || c.bytes[0] == '\'';
            double_quotes_do = double_quotes_do && c.printable && same_in_double_quotes(c.bytes[0], at, name.size());
        } else {
            special = special || !c.printable;
            double_quotes_do = double_quotes_do && c.printable;
        }
        at += c.bytes.size();
    }
    if (!special)
        return std::string(name);
    if (single_quote && double_quotes_do)
        return '"' + std::string(name) + '"';
    // As coreutils' quoting does, a name with a single quote is quoted twice, the second time from where the
    // first left off: an escape that ends the name is taken to be still open where the second one starts.
    bool in_escape = false;
    if (single_quote)
        single_quoted(name, in_escape);
    return single_quoted(name, in_escape);
}

}  // namespace velkor::filter
