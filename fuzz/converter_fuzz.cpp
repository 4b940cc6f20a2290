// libFuzzer target: the word converter, fed in pieces, against the plain reference converter. Any difference
// aborts, and so does any sanitizer report.
//
// An input is read as one control byte, whose bit 0 picks the direction (1: Velkor to English), bits 1-4 tell
// how many of the next bytes are piece lengths, bit 5 picks the pipeline rules over the classic ones and
// bits 6-7 the way in (the engine, the C API, the C++ API into a string, and the engine again); those
// lengths; then the text. The engine is run with every kernel this CPU has. Under the pipeline rules the last
// way in is a vocabulary of the input's own: the text up to its first NUL byte is a vocabulary file's, and the
// engine and the C API translate the rest over it, against the reference's walk over its pairs.

#include "engine/vocabulary.hpp"
#include "support/convert_in_pieces.hpp"
#include "support/kernels.hpp"
#include "support/reference_converter.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using velkor::direction;
    if (size == 0)
        return 0;
    const direction from = (data[0] & 1) != 0 ? direction::velkor_to_english : direction::english_to_velkor;
    const std::size_t count = std::min<std::size_t>((data[0] >> 1) & 0x0F, size - 1);
    const velkor::rules rules = (data[0] & 0x20) != 0 ? velkor::rules::pipeline : velkor::rules::classic;
    constexpr velkor::test::converter_api apis[]
        = {velkor::test::converter_api::engine, velkor::test::converter_api::c_api,
           velkor::test::converter_api::cpp_string, velkor::test::converter_api::engine};
    const velkor::test::converter_api api = apis[data[0] >> 6];
    const std::vector<std::size_t> lengths(data + 1, data + 1 + count);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1 + count, size - 1 - count);

    const bool own_vocabulary = rules == velkor::rules::pipeline && (data[0] >> 6) == 3;
    std::string_view vocabulary_text;
    std::string_view rest = text;
    std::vector<velkor::test::reference_pair> pairs;
    if (own_vocabulary) {
        const std::size_t end = std::min(text.find('\0'), text.size());
        vocabulary_text = text.substr(0, end);
        rest = text.substr(std::min(end + 1, text.size()));
        const auto parsed = velkor::engine::vocabulary::parse(vocabulary_text).words;
        if (parsed == nullptr)
            return 0;
        for (std::size_t row = 0; row < parsed->size(); ++row)
            pairs.push_back({std::string(parsed->from(row)), std::string(parsed->to(row))});
    }
    const std::string expected = own_vocabulary ? velkor::test::reference_convert(rest, pairs, from)
                                                : velkor::test::reference_convert(text, from, rules);
    static const std::vector<velkor::engine::kernel> kernels = velkor::test::kernels_here();
    for (const velkor::engine::kernel blocks : kernels) {
        const std::string actual = own_vocabulary
            ? velkor::test::convert_in_pieces(rest, vocabulary_text, from, lengths, api, blocks)
            : velkor::test::convert_in_pieces(text, from, rules, lengths, api, blocks);
        if (actual != expected) {
            const auto [at, ignored] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
            std::fprintf(stderr,
                         "converter (%s kernel) and reference differ at output byte %zu (converter %zu bytes, "
                         "reference %zu)\n",
                         velkor::test::kernel_name(blocks).data(), static_cast<std::size_t>(at - actual.begin()),
                         actual.size(), expected.size());
            std::abort();
        }
        if (api != velkor::test::converter_api::engine)
            break;
    }
    if (own_vocabulary
        && velkor::test::convert_in_pieces(rest, vocabulary_text, from, lengths, velkor::test::converter_api::c_api)
            != expected) {
        std::fprintf(stderr, "the C API over the vocabulary and the reference differ\n");
        std::abort();
    }
    return 0;
}
