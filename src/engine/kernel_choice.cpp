#include "kernel_choice.hpp"

#include <initializer_list>

namespace velkor::engine {

bool runs_here(kernel k)
{
#if defined(__x86_64__)
    // Every x86-64 CPU has SSE2.
    return k != kernel::avx2
        || (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2"));
#else
    return k == kernel::portable;
#endif
}

kernel best_kernel()
{
    for (const kernel k : {kernel::avx2, kernel::sse2})
        if (runs_here(k))
            return k;
    return kernel::portable;
}

}  // namespace velkor::engine
