#pragma once

#include <cstdint>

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

// Eight bytes at a time: `b` repeated in each byte of a word.
constexpr std::uint64_t each_byte(unsigned char b)
{
    return 0x0101010101010101u * b;
}

// Bit 7 of each byte of the result is set where that byte of `b` is a letter.
constexpr std::uint64_t letter_bits(std::uint64_t b)
{
    const std::uint64_t folded = b | each_byte(case_bit);  // upper case onto lower case
    const std::uint64_t low7 = folded & each_byte(0x7F);   // so that no sum below carries into the next byte
    const std::uint64_t from_a = low7 + each_byte(0x80 - 'a');
    const std::uint64_t past_z = low7 + each_byte(0x80 - 'z' - 1);
    return from_a & ~past_z & ~folded & each_byte(0x80);
}

// The eight bytes of `b` with every letter raised.
constexpr std::uint64_t to_upper(std::uint64_t b)
{
    return b & ~(letter_bits(b) >> 2);
}

constexpr char to_upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c & ~case_bit) : c;
}

}  // namespace velkor::engine
