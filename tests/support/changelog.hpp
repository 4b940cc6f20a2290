#pragma once

#include <string>

namespace velkor::test {

// The version of the newest entry of packaging/changelog, "1.2.3" of its first line `velkor (1.2.3) ...`; empty
// when that line is not of that form. The changelog is written by hand, so the built version can be held
// against it.
std::string changelog_version();

}  // namespace velkor::test
