/*
 * Spells out the messages that a program's output is compared with. conversion() joins the banner,
 * the starting line, the caller's two texts and the closing line in the order of printing; the
 * other functions put a name, a character or an error's text into a fixed sentence.
 */
#include "support/expected_output.hpp"

#include <cstring>

namespace velkor::test {

namespace {
// Code page 437's box drawing: corners \xDA \xBF \xC0 \xD9, the lines \xC4 across and \xB3 down.
const std::string across(34, '\xC4');
}  // namespace

// Each row begins with its line end, so the joined box has none after it and the next text must
// bring its own. The rows are built at start-up, after across because that stands earlier in the
// same file.
const std::array<std::string, 10> banner = {
    "\n \xDA" + across + "\xBF  ",
    "\n \xB3  VELKOR Language Translator v1.2 \xB3  ",
    "\n \xB3  By Oswin Pellgrave, June 2026   \xB3  ",
    "\n \xB3                                  \xB3  ",
    "\n \xB3     From Ilse Varnick's Book     \xB3  ",
    "\n \xB3    `A Lantern Full of Teeth'     \xB3  ",
    "\n \xB3                                  \xB3  ",
    "\n \xB3 Please report any bugs, or ideas \xB3  ",
    "\n \xB3 to:     oswin@velkor.example.org \xB3  ",
    "\n \xC0" + across + "\xD9  ",
};

std::string no_such_option(char c)
{
    return "\n Very appy polly loggy, o droog, but option -" + std::string(1, c) + " does not exist!";
}

std::string cannot_read(const std::string& name)
{
    return "\nCan't open file " + name + " for input\n";
}

std::string cannot_write(const std::string& name)
{
    return "\nError opening file " + name + " for output\n";
}

std::string error_reading(const std::string& name)
{
    return "\nError reading file " + name + "\n";
}

std::string error_writing(const std::string& name)
{
    return "\nError writing file " + name + "\n";
}

std::string stdout_failure(std::string_view program, int error)
{
    // The error's wording comes from strerror in the calling process, so a program running under
    // another message language would not match.
    return std::string(program) + ": error writing standard output: " + std::strerror(error) + "\n";
}

std::string conversion(const std::string& shown, const std::string& before_end)
{
    std::string text;
    for (const std::string& line : banner)
        text += line;
    return text + "\n Starting conversion....\n" + shown + before_end + "\n Conversion complete! \n";
}

}  // namespace velkor::test
