/*
 * Tells which kernels this build and CPU can run, and picks the first usable one in a fixed order.
 */
#include "translate/kernel_choice.hpp"

#include <initializer_list>

namespace velkor {

bool runs_here(kernel k)
{
    switch (k) {
    case kernel::portable:
        return true;
#if defined(__x86_64__)
    case kernel::sse2:
        // Every x86-64 CPU has SSE2.
        return true;
    case kernel::avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
#endif
#if defined(__wasm_simd128__)
    case kernel::simd128:
        return true;
#endif
    // A kernel whose case is compiled out lands here, so best_kernel can ask about any on every
    // target.
    default:
        return false;
    }
}

kernel best_kernel()
{
    for (const kernel k : {kernel::avx2, kernel::sse2, kernel::simd128})
        if (runs_here(k))
            return k;
    return kernel::portable;
}

}  // namespace velkor
