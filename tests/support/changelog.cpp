/*
 * Takes the changelog's version from the first capture group of a regular expression, which leaves
 * out the parentheses around it.
 */
#include "support/changelog.hpp"

#include "support/run_velkor.hpp"

#include <regex>

namespace velkor::test {

std::string changelog_version()
{
    const std::string text = read_file(VELKOR_CHANGELOG);
    std::smatch entry;
    if (!std::regex_search(text, entry, std::regex(R"(^velkor \(([0-9]+\.[0-9]+\.[0-9]+)\) )")))
        return {};
    return entry[1].str();
}

}  // namespace velkor::test
