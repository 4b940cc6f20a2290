/*
 * Builds the ten-line box shown before a conversion and writes it to the screen. banner_lines()
 * fills eight interiors of equal width, from literals and from the names in credits.hpp, and puts
 * borders round them; print_banner() only sends the result out. The static_asserts stop the build
 * when a credit grows too long for its line.
 */
#include "banner.hpp"

#include "credits.hpp"
#include "platform/screen.hpp"

#include <string_view>

namespace velkor {

namespace {

// With a border byte on either side this gives the 36 bytes of a box line.
constexpr std::size_t interior_width = 34;

// Code page 437 box-drawing characters.
constexpr char top_left = '\xDA';
constexpr char top_right = '\xBF';
constexpr char bottom_left = '\xC0';
constexpr char bottom_right = '\xD9';
constexpr char horizontal = '\xC4';
constexpr char vertical = '\xB3';

std::string centred(std::string_view text)
{
    // An odd remainder goes to the right: 23 characters leave 11, so 5 spaces before and 6 after.
    // Text wider than the interior would wrap this unsigned subtraction, so callers must keep
    // within it.
    const std::size_t left = (interior_width - text.size()) / 2;
    std::string line(left, ' ');
    line += text;
    line.resize(interior_width, ' ');
    return line;
}

std::string left_aligned(std::string_view text)
{
    std::string line(text);
    // resize() pads a short text but would cut a long one.
    line.resize(interior_width, ' ');
    return line;
}

std::string box_line(char left, std::string_view interior, char right)
{
    std::string line = "\n ";
    line += left;
    line += interior;
    line += right;
    line += "  ";
    return line;
}

}  // namespace

std::array<std::string, 10> banner_lines()
{
    // The 2 counts the ", " between name and date.
    static_assert(std::string_view("By ").size() + author_name.size() + 2 + release_date.size() <= interior_width);
    static_assert(std::string_view("From 's Book").size() + novelist.size() <= interior_width);
    static_assert(novel_title.size() + 2 <= interior_width);
    static_assert(std::string_view(" to:     ").size() + author_email.size() <= interior_width);

    const std::string blank(interior_width, ' ');
    // The box is velkor's own screen, kept byte for byte, "v1.2" included: the program's text, not the version
    // of the package it comes in.
    const std::string interiors[] = {
        "  VELKOR Language Translator v1.2 ",
        centred(std::string("By ").append(author_name).append(", ").append(release_date)),
        blank,
        centred(std::string("From ").append(novelist).append("'s Book")),
        centred(std::string("`").append(novel_title).append("'")),
        blank,
        " Please report any bugs, or ideas ",
        left_aligned(std::string(" to:     ").append(author_email)),
    };
    // Eight interiors and two borders make the ten; the k + 1 below leaves the front line to the
    // top border. Interiors given as plain literals are not padded, so they must be exactly 34
    // characters long.
    std::array<std::string, 10> lines;
    lines.front() = box_line(top_left, std::string(interior_width, horizontal), top_right);
    for (std::size_t k = 0; k < std::size(interiors); ++k)
        lines[k + 1] = box_line(vertical, interiors[k], vertical);
    lines.back() = box_line(bottom_left, std::string(interior_width, horizontal), bottom_right);
    return lines;
}

void print_banner()
{
    for (const std::string& line : banner_lines())
        platform::screen.text(line);
}

}  // namespace velkor
