#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velkor::test {

using block = std::vector<std::string>;

// The lines of a text file, without their line ends.
block lines_of(const std::filesystem::path& file);

// The lines between each line equal to `open` and the next line equal to `close`.
std::vector<block> blocks_between(const block& lines, std::string_view open, std::string_view close);

// The words of a line of commands, as the shell splits it when nothing is quoted.
std::vector<std::string> words_of(const std::string& line);

}  // namespace velkor::test
