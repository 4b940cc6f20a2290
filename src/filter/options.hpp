#pragma once

#include <velkor/velkor.hpp>

#include <vector>

namespace velkor::filter {

enum class action { translate, list, help, version, usage_error };

struct options {
    action act = action::translate;
    direction from = direction::english_to_velkor;
    velkor::rules rules = velkor::rules::pipeline;
    unsigned jobs = 0;                 // threads for a large file; 0: chosen by the file
    bool progress = false;             // --progress
    const char* vocabulary = nullptr;  // -f FILE, a vocabulary file
    std::vector<const char*> files;    // "-": standard input, as when none is named
};

// The most threads -j takes.
inline constexpr unsigned max_jobs = 64;

// Scans the command line with getopt_long and reports an unknown option, or one without its argument, on
// standard error in GNU's words (then the action is usage_error), as it does a count of jobs that is not a
// number from 1 to max_jobs, and -c with -f, whose vocabulary the classic rules do not take. -h and -V end the
// scan; -l lists whatever else is given.
options scan_options(int argc, char** argv);

}  // namespace velkor::filter
