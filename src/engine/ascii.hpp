#pragma once

namespace velkor::engine {

// Letters are A-Z and a-z only, whatever the locale: no byte above 0x7F is a letter, and case mapping
// moves between A-Z and a-z alone.
// Letters differ from their lower case in this bit alone: setting it lowers a letter, clearing it raises one.
constexpr unsigned char case_bit = 0x20;

// One range test on the folded byte tells; it takes no branch, which the converter's inner loops want.
constexpr bool is_letter(unsigned char c)
{
    return static_cast<unsigned char>((c | case_bit) - 'a') < 26;
}

constexpr char to_upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c & ~case_bit) : c;
}

}  // namespace velkor::engine
