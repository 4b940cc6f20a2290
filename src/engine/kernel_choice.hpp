#pragma once

namespace velkor::engine {

// The ways the converter can read a text in blocks: the portable one on any CPU, the others where the CPU has
// their instructions (avx2 also takes BMI1 and BMI2, which every CPU with AVX2 has), and simd128 in WebAssembly
// built for SIMD, which cannot ask its engine at run time. All give the same output.
enum class kernel { portable, sse2, avx2, simd128 };

// Whether this CPU can run `k`.
bool runs_here(kernel k);

// The fastest kernel this CPU runs.
kernel best_kernel();

}  // namespace velkor::engine
