#pragma once

#include <optional>
#include <string_view>

namespace velkor::engine {

// The ways the converter can read a text in blocks: the portable one on any CPU, the others where the CPU has
// their instructions (avx2 and avx512 also take BMI1 and BMI2, which every CPU with AVX2 has; avx512 takes
// AVX-512F and AVX-512BW), and simd128 in WebAssembly built for SIMD, which cannot ask its engine at run time.
// All give the same output.
enum class kernel { portable, sse2, avx2, avx512, simd128 };

// Every kernel, in the order of the enum.
inline constexpr kernel all_kernels[] = {kernel::portable, kernel::sse2, kernel::avx2, kernel::avx512, kernel::simd128};

// The kernel's name, as VELKOR_KERNEL gives it.
std::string_view kernel_name(kernel k);

// The kernel of that name, if there is one.
std::optional<kernel> kernel_named(std::string_view name);

// Whether this CPU can run `k`.
bool runs_here(kernel k);

// The kernel taken unless VELKOR_KERNEL asks for another: AVX2 where the CPU runs it, else SSE2 on x86-64,
// simd128 in WebAssembly built for SIMD, else the portable one. AVX-512 is never taken unasked, though it
// runs on some CPUs: it measured slower than AVX2 on dense text and no faster on prose.
kernel best_kernel();

// The kernel that a setting of VELKOR_KERNEL (null when it is not set) asks for, if this CPU runs it;
// otherwise, and for a name that is no kernel's, best_kernel().
kernel kernel_for_setting(const char* setting);

// The kernel the converter uses unless told otherwise: the one the environment's VELKOR_KERNEL asks for, read
// once, so that every kernel can be tried on any program.
kernel chosen_kernel();

}  // namespace velkor::engine
