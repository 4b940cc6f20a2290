#pragma once

#include "progress_meter.hpp"

#include <velkor/velkor.hpp>

#include <vector>

namespace velkor::filter {

// Translates each of `files` in turn onto standard output, each a text of its own; "-" stands for standard
// input. A file that cannot be read, or that is the very file standard output writes into, is reported and
// skipped. Stops at the first failure of standard output, which the caller reports.
// A regular file is read by `jobs` threads at once, or when `jobs` is 0 by as many as help with its size.
// Each delivery is counted on `meter` when there is one. With `words` the pipeline rules translate over that
// vocabulary. Returns the exit status: 0, or 1 when a file was reported.
int translate_files(const std::vector<const char*>& files, direction from, velkor::rules rules, unsigned jobs,
                    const vocabulary* words, progress_meter* meter = nullptr);

}  // namespace velkor::filter
