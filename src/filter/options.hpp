#pragma once

#include <velkor/velkor.hpp>

#include <vector>

namespace velkor::filter {

enum class action { translate, list, help, version, usage_error };

struct options {
    action act = action::translate;
    direction from = direction::english_to_velkor;
    velkor::rules rules = velkor::rules::pipeline;
    std::vector<const char*> files;  // empty: standard input
};

// Scans the command line with getopt_long, which reports an unknown option on standard error itself (then
// the action is usage_error). -h and -V end the scan; -l lists whatever else is given.
options scan_options(int argc, char** argv);

}  // namespace velkor::filter
