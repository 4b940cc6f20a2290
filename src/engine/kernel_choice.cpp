#include "kernel_choice.hpp"

#include <initializer_list>

namespace velkor::engine {

bool runs_here(kernel k)
{
#if defined(__x86_64__)
    if (k == kernel::avx2)
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    // Every x86-64 CPU has SSE2.
    return k == kernel::portable || k == kernel::sse2;
#elif defined(__wasm_simd128__)
    // A module compiled for SIMD loads only in an engine that has it.
    return k == kernel::portable || k == kernel::simd128;
#else
    return k == kernel::portable;
#endif
}

kernel best_kernel()
{
    for (const kernel k : {kernel::avx2, kernel::sse2, kernel::simd128})
        if (runs_here(k))
            return k;
    return kernel::portable;
}

}  // namespace velkor::engine
