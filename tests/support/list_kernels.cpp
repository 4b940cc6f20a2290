// Lists the kernels this CPU runs, by the names VELKOR_KERNEL takes, one a line, for CI to run the tests
// once with each.

#include "support/kernels.hpp"

#include <iostream>

int main()
{
    for (const velkor::engine::kernel k : velkor::test::kernels_here())
        std::cout << velkor::engine::kernel_name(k) << '\n';
    return std::cout.good() ? 0 : 1;
}
