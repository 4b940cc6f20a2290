#include "support/kernels.hpp"

namespace velkor::test {

using engine::kernel;

std::vector<kernel> kernels_here()
{
    std::vector<kernel> kernels;
    for (const kernel k : {kernel::portable, kernel::sse2, kernel::avx2, kernel::simd128})
        if (engine::runs_here(k))
            kernels.push_back(k);
    return kernels;
}

std::string_view kernel_name(kernel k)
{
    switch (k) {
    case kernel::portable:
        return "portable";
    case kernel::sse2:
        return "SSE2";
    case kernel::avx2:
        return "AVX2";
    case kernel::simd128:
        return "WebAssembly SIMD";
    }
    return "unknown";
}

}  // namespace velkor::test
