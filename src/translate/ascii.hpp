#pragma once

namespace velkor {

// Letters are A-Z and a-z only, whatever the locale: no byte above 0x7F is a letter, and case mapping
// moves between A-Z and a-z alone.
constexpr bool is_letter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool is_upper(unsigned char c)
{
    return c >= 'A' && c <= 'Z';
}

constexpr char to_lower(char c)
{
    return is_upper(static_cast<unsigned char>(c)) ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char to_upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace velkor
