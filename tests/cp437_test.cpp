#include "platform/cp437.hpp"

#include <gtest/gtest.h>

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace velkor::platform {
namespace {

#if defined(_WIN32)
// Windows' own code page 437 is the reference for every byte of the upper half.
std::string reference_cp437_to_utf8(const std::string& in)
{
    wchar_t wide[8];
    const int n = ::MultiByteToWideChar(437, 0, in.data(), static_cast<int>(in.size()), wide, 8);
    char utf8[32];
    const int m = ::WideCharToMultiByte(CP_UTF8, 0, wide, n, utf8, sizeof utf8, nullptr, nullptr);
    return {utf8, static_cast<std::size_t>(m)};
}
#else
// The C library's own code page 437 converter is the reference for every byte of the upper half.
std::string reference_cp437_to_utf8(std::string in)
{
    const iconv_t cd = ::iconv_open("UTF-8", "CP437");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return "no converter";
    std::string out(8 * in.size(), '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t src_left = in.size();
    std::size_t dst_left = out.size();
    ::iconv(cd, &src, &src_left, &dst, &dst_left);
    ::iconv_close(cd);
    out.resize(out.size() - dst_left);
    return out;
}
#endif

TEST(Cp437, EveryByteBecomesTheCharacterItStandsFor)
{
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string in(1, static_cast<char>(byte));
        std::string out;
        append_cp437_as_utf8(in, out);
        EXPECT_EQ(out, reference_cp437_to_utf8(in)) << "byte 0x" << std::hex << byte;
    }
}

TEST(Cp437, AsciiPassesAndBoxCornersAreBoxCorners)
{
    std::string out;
    append_cp437_as_utf8("a\n\xDA\xC4\xBF\xB3\xC0\xD9z", out);
    EXPECT_EQ(out, "a\n\u250C\u2500\u2510\u2502\u2514\u2518z");
}

}  // namespace
}  // namespace velkor::platform
