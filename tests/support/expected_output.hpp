#pragma once

#include <array>
#include <string>
#include <string_view>

namespace velkor::test {

// velkor's version line, at the head of its usage, help and info screens.
inline const std::string version_line = "VELKOR translator v1.2  Oswin Pellgrave, June 2026";

// The ten lines of the box that velkor shows before a conversion, in code page 437.
extern const std::array<std::string, 10> banner;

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

// What `program` says on standard error when standard output fails with `error`.
std::string stdout_failure(std::string_view program, int error);

// Printed before a conversion whose output goes to the screen only.
inline const std::string no_outfile = "\nNo outfile specified - outputting to screen.\n";

}  // namespace velkor::test
