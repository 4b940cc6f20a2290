#pragma once

#include <string>
#include <string_view>

namespace velkor::filter {

// `name` as a diagnostic shows a file name: as it is when a shell would take it so, otherwise quoted the way
// a shell would need it typed, with every byte that is not a printable character of the locale's character
// set (a control byte above all, which could drive the terminal) written as a $'\ooo' escape. A colon is
// quoted too, since the message puts one after the name.
std::string shell_quoted(std::string_view name);

}  // namespace velkor::filter
