#include "kernel_choice.hpp"

#include <cstdlib>

namespace velkor::engine {

std::string_view kernel_name(kernel k)
{
    switch (k) {
    case kernel::portable:
        return "portable";
    case kernel::sse2:
        return "sse2";
    case kernel::avx2:
        return "avx2";
    case kernel::avx512:
        return "avx512";
    case kernel::simd128:
        return "simd128";
    }
    return "unknown";
}

std::optional<kernel> kernel_named(std::string_view name)
{
    for (const kernel k : all_kernels)
        if (kernel_name(k) == name)
            return k;
    return std::nullopt;
}

bool runs_here(kernel k)
{
#if defined(__x86_64__)
    const bool bit_instructions = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    switch (k) {
    case kernel::portable:
    case kernel::sse2:
        // Every x86-64 CPU has SSE2.
        return true;
    case kernel::avx2:
        return __builtin_cpu_supports("avx2") && bit_instructions;
    case kernel::avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && bit_instructions;
    case kernel::simd128:
        return false;
    }
    return false;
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

kernel kernel_for_setting(const char* setting)
{
    const std::optional<kernel> asked = setting == nullptr ? std::nullopt : kernel_named(setting);
    return asked && runs_here(*asked) ? *asked : best_kernel();
}

kernel chosen_kernel()
{
    static const kernel chosen = kernel_for_setting(std::getenv("VELKOR_KERNEL"));
    return chosen;
}

}  // namespace velkor::engine
