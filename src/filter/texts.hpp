#pragma once

namespace velkor::filter {

// --help: the usage, the options and the rules.
void print_help();

// --version: the name and the library's version, the copyright, the licence and the author.
void print_version();

// --list: every vocabulary pair as "english<TAB>velkor", in table order.
void print_list();

}  // namespace velkor::filter
