/*
 * Breaks a file into lines, picks the blocks between marker lines out of them, and splits a line
 * into words at white space.
 */
#include "support/documents.hpp"

#include "support/run_velkor.hpp"

#include <sstream>

namespace velkor::test {

block lines_of(const std::filesystem::path& file)
{
    block lines;
    std::istringstream in(read_file(file));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<block> blocks_between(const block& lines, std::string_view open, std::string_view close)
{
    std::vector<block> found;
    bool inside = false;
    for (const std::string& line : lines) {
        // An opening line inside a block counts as content, or closes it when both markers are the
        // same text.
        if (!inside && line == open) {
            // Added at its opening line, a block that is empty or never closed is still returned.
            found.emplace_back();
            inside = true;
        } else if (inside && line == close) {
            inside = false;
        } else if (inside) {
            found.back().push_back(line);
        }
    }
    return found;
}

std::vector<std::string> words_of(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

}  // namespace velkor::test
