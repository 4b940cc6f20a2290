/*
 * Checks kernel choice in three steps: which kernels this CPU may run, which one a setting string
 * selects, and whether names and kernels map to each other both ways. On x86-64 the expected
 * answers come from the flags in /proc/cpuinfo; elsewhere only the portable kernel may run. The
 * selection test leans on runs_here, which the first test checks against those flags.
 */
#include "engine/kernel_choice.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace velkor {
namespace {

using engine::kernel;

// The CPU's feature flags as the operating system lists them, an account independent of the CPU checks.
std::set<std::string> cpu_flags()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::set<std::string> flags;
    for (std::string line; std::getline(cpuinfo, line);) {
        // Searching from position 0 only makes this a prefix test, so a line with "flags" further
        // in is passed over.
        if (line.rfind("flags", 0) != 0)
            continue;
        std::istringstream words(line.substr(line.find(':') + 1));
        for (std::string flag; words >> flag;)
            flags.insert(flag);
        // The first flags line stands for the whole machine; without /proc/cpuinfo the set stays
        // empty and the caller skips.
        break;
    }
    return flags;
}

TEST(KernelChoice, RunsWhatTheCpuHas)
{
#if defined(__x86_64__)
    const std::set<std::string> flags = cpu_flags();
    if (flags.empty())
        GTEST_SKIP() << "no /proc/cpuinfo to check against";
    const auto has = [&](std::initializer_list<const char*> names) {
        return std::all_of(names.begin(), names.end(), [&](const char* name) { return flags.count(name) != 0; });
    };
    EXPECT_TRUE(engine::runs_here(kernel::portable));
    // SSE2 belongs to the x86-64 baseline, so no flag is consulted.
    EXPECT_TRUE(engine::runs_here(kernel::sse2));
    // One absent flag is enough to rule a kernel out: avx2 without bmi2 must give false.
    EXPECT_EQ(engine::runs_here(kernel::avx2), has({"avx2", "bmi1", "bmi2"}));
    EXPECT_EQ(engine::runs_here(kernel::avx512), has({"avx512f", "avx512bw", "bmi1", "bmi2"}));
#else
    for (const kernel k : engine::all_kernels)
        EXPECT_EQ(engine::runs_here(k), k == kernel::portable) << engine::kernel_name(k);
#endif
}

TEST(KernelChoice, TheEnvironmentChoosesAKernelThisCpuRuns)
{
    const kernel best = engine::best_kernel();
    EXPECT_TRUE(engine::runs_here(best));
    struct setting_case {
        const char* setting;
        kernel here;  // what it gives where the CPU runs every kernel
    };
    const setting_case cases[] = {
        {"portable", kernel::portable},
        {"sse2", kernel::sse2},
        {"avx2", kernel::avx2},
        {"avx512", kernel::avx512},
    };
    // With AVX2 but no AVX-512, "avx2" gives avx2 while "avx512" falls back to best.
    for (const setting_case& c : cases)
        EXPECT_EQ(engine::kernel_for_setting(c.setting), engine::runs_here(c.here) ? c.here : best) << c.setting;
    // Unset, empty, misspelt or in capitals: the best.
    for (const char* setting : {static_cast<const char*>(nullptr), "", "AVX2", "avx", "avx2 ", "neon"})
        EXPECT_EQ(engine::kernel_for_setting(setting), best) << (setting == nullptr ? "unset" : setting);
}

TEST(KernelChoice, NamesAreTheSettingsThatChooseThem)
{
    // Paired with all_kernels by position, so the order must match.
    const char* const names[] = {"portable", "sse2", "avx2", "avx512", "simd128"};
    // Fatal on mismatch, since the loop below indexes names by the size of all_kernels.
    ASSERT_EQ(std::size(names), std::size(engine::all_kernels));
    for (std::size_t k = 0; k < std::size(engine::all_kernels); ++k) {
        EXPECT_EQ(engine::kernel_name(engine::all_kernels[k]), names[k]);
        EXPECT_EQ(engine::kernel_named(names[k]), engine::all_kernels[k]);
    }
}

}  // namespace
}  // namespace velkor
