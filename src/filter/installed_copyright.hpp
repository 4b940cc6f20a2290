#pragma once

#include <string>

namespace velkor::filter {

// The copyright file that the install of this program put in its documentation folder, found from where the
// program itself is, so that an installed tree that moved still finds its own; empty when there is none there,
// as for the program in the build tree.
std::string installed_copyright();

}  // namespace velkor::filter
