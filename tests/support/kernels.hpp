#pragma once

#include "translate/kernel_choice.hpp"

#include <string_view>
#include <vector>

namespace velkor::test {

// Every kernel this CPU runs, the portable one first: each must give what the others give.
std::vector<kernel> kernels_here();

std::string_view kernel_name(kernel k);

}  // namespace velkor::test
