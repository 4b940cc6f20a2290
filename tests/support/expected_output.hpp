#pragma once

#include <string>

namespace velkor::test {

// What a conversion prints around the screen copy of the translation: the banner and the starting line,
// then `shown`, then `before_end` (a file error), then the closing line.
std::string conversion(const std::string& shown = "", const std::string& before_end = "");

// Printed for an option that does not exist, with its character.
std::string no_such_option(char c);

// Printed for an input that cannot be opened, and before the conversion for an output that cannot be.
std::string cannot_read(const std::string& name);
std::string cannot_write(const std::string& name);

// Printed after the conversion when reading the input or writing the output failed.
std::string error_reading(const std::string& name);
std::string error_writing(const std::string& name);

// Printed before a conversion whose output goes to the screen only.
inline const std::string no_outfile = "\nNo outfile specified - outputting to screen.\n";

}  // namespace velkor::test
