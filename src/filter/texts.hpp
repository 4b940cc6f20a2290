#pragma once

#include <velkor/velkor.hpp>

namespace velkor::filter {

// --help: the usage, the options and the rules.
void print_help();

// --version: the name and the library's version, the copyright, the licence and the author.
void print_version();

// --list: every pair of `words`, or of the built-in table when that is null, as "from<TAB>to", in their order.
void print_list(const vocabulary* words);

}  // namespace velkor::filter
