#include "support/expected_output.hpp"

#include "cli/banner.hpp"

namespace velkor::test {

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

std::string conversion(const std::string& shown, const std::string& before_end)
{
    std::string text;
    for (const std::string& line : banner_lines())
        text += line;
    return text + "\n Starting conversion....\n" + shown + before_end + "\n Conversion complete! \n";
}

}  // namespace velkor::test
