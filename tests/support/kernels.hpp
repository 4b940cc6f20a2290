#pragma once

#include "engine/kernel_choice.hpp"

#include <string_view>
#include <vector>

namespace velkor::test {

// Every kernel this CPU runs, the portable one first: each must give what the others give.
std::vector<engine::kernel> kernels_here();

std::string_view kernel_name(engine::kernel k);

}  // namespace velkor::test
