#pragma once

#include "engine/kernel_choice.hpp"

#include <vector>

namespace velkor::test {

using engine::kernel_name;

// Every kernel this CPU runs, the portable one first: each must give what the others give.
std::vector<engine::kernel> kernels_here();

}  // namespace velkor::test
