/*
 * Keeps those of the engine's kernels that runs_here() accepts, in the order of all_kernels.
 */
#include "support/kernels.hpp"

namespace velkor::test {

std::vector<engine::kernel> kernels_here()
{
    std::vector<engine::kernel> kernels;
    for (const engine::kernel k : engine::all_kernels)
        if (engine::runs_here(k))
            kernels.push_back(k);
    return kernels;
}

}  // namespace velkor::test
