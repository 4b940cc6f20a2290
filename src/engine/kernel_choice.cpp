#include "kernel_choice.hpp"

#include <cstdlib>

// The C library's header is C: its _Bool is a type of GCC's C++, not of clang's.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#endif

// What the CPU has and the system lets a program use, by the C library's name and the compiler's. The C library
// has asked the CPU already, as it started; asking again, as the compiler's check does from a constructor of
// its runtime, cost every start about 2 % of an empty run, each question a trap to the hypervisor in a virtual
// machine.
#if defined(CPU_FEATURE_ACTIVE)
#define VELKOR_HAS_FEATURE(library_name, compiler_name) CPU_FEATURE_ACTIVE(library_name)
#else
#define VELKOR_HAS_FEATURE(library_name, compiler_name) __builtin_cpu_supports(compiler_name)
#endif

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
    const bool bit_instructions = VELKOR_HAS_FEATURE(BMI1, "bmi") && VELKOR_HAS_FEATURE(BMI2, "bmi2");
    switch (k) {
    case kernel::portable:
    case kernel::sse2:
        // Every x86-64 CPU has SSE2.
        return true;
    case kernel::avx2:
        return VELKOR_HAS_FEATURE(AVX2, "avx2") && bit_instructions;
    case kernel::avx512:
        return VELKOR_HAS_FEATURE(AVX512F, "avx512f") && VELKOR_HAS_FEATURE(AVX512BW, "avx512bw") && bit_instructions;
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
