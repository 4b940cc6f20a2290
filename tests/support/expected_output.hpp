#pragma once

#include <string>

namespace velkor::test {

// What a conversion prints around the screen copy of the translation: the banner and the starting line,
// then `shown`, then `before_end` (a file error), then the closing line.
std::string conversion(const std::string& shown = "", const std::string& before_end = "");

// Printed for an option that does not exist, with its character.
std::string no_such_option(char c);

// Printed before a conversion whose output goes to the screen only.
inline const std::string no_outfile = "\nNo outfile specified - outputting to screen.\n";

}  // namespace velkor::test
