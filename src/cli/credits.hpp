#pragma once

#include "credits/authorship.hpp"

#include <array>
#include <cstddef>
#include <string_view>

namespace velkor {

// Where the translator comes from; the banner, the version line and the about screen all take their names
// from here and from authorship.hpp.
inline constexpr std::string_view release_date = "June 2026";
inline constexpr std::string_view novelist = "Ilse Varnick";
inline constexpr std::string_view novel_title = "A Lantern Full of Teeth";

namespace detail {

// "v1.2" is part of what velkor shows, byte for byte as it always has; it is not the package's version, which
// project(VERSION) gives the library, the packages and velkor-filter -V.
inline constexpr std::string_view version_parts[] = {"VELKOR translator v1.2  ", author_name, ", ", release_date};

constexpr std::size_t joined_length()
{
    std::size_t n = 0;
    for (const std::string_view part : version_parts)
        n += part.size();
    return n;
}

// Joined at compile time and NUL-terminated, so that versionstring is a C string that costs nothing to make.
constexpr auto join_version()
{
    std::array<char, joined_length() + 1> text{};
    std::size_t n = 0;
    for (const std::string_view part : version_parts)
        for (const char c : part)
            text[n++] = c;
    return text;
}

inline constexpr auto version_text = join_version();

}  // namespace detail

}  // namespace velkor

// The version line at the head of the usage, help and info screens.
inline constexpr const char* versionstring = velkor::detail::version_text.data();
