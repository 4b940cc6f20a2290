// The word converter against the plain reference converter, on the fuzzing seed corpus and on random texts
// made of vocabulary words, in both directions and cut into pieces in many ways; and velkor-filter's threads,
// which cut a file into chunks, against it too.

#include "engine/keywords.hpp"
#include "filter/translate_chunks.hpp"
#include "platform/input_file.hpp"
#include "support/convert_in_pieces.hpp"
#include "support/dense_text.hpp"
#include "support/kernels.hpp"
#include "support/reference_converter.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

constexpr direction both_directions[] = {direction::english_to_velkor, direction::velkor_to_english};

// Whole, byte by byte, around the word buffer's size, and uneven cuts with empty pieces among them.
const std::vector<std::vector<std::size_t>> cuttings = {
    {}, {1}, {2, 0, 3}, {39}, {40}, {41}, {7, 64, 1, 0}, {4096},
};

constexpr const char* api_names[] = {"the engine", "the C API", "the C++ API into a string"};

// One way into the converter: an API, and for the engine one of the kernels.
struct way_in {
    converter_api api;
    engine::kernel blocks;
};

// The engine with every kernel this CPU runs, then the C and C++ APIs with the library's own choice.
std::vector<way_in> ways_in()
{
    std::vector<way_in> ways;
    for (const engine::kernel k : kernels_here())
        ways.push_back({converter_api::engine, k});
    ways.push_back({converter_api::c_api, engine::chosen_kernel()});
    ways.push_back({converter_api::cpp_string, engine::chosen_kernel()});
    return ways;
}

// The first difference between the converter, through each of its ways in, and the reference on `text`.
::testing::AssertionResult same_as_reference(const std::string& text)
{
    static const std::vector<way_in> ways = ways_in();
    for (const rules rules : {rules::classic, rules::pipeline}) {
        for (const direction from : both_directions) {
            const std::string expected = reference_convert(text, from, rules);
            for (const way_in& way : ways) {
                for (const std::vector<std::size_t>& lengths : cuttings) {
                    const std::string actual = convert_in_pieces(text, from, rules, lengths, way.api, way.blocks);
                    if (actual != expected)
                        return ::testing::AssertionFailure()
                            << (rules == rules::classic ? "classic" : "pipeline") << " rules, "
                            << (from == direction::english_to_velkor ? "to Velkor" : "to English") << ", through "
                            << api_names[static_cast<int>(way.api)] << " (" << kernel_name(way.blocks) << " kernel)"
                            << ", pieces " << ::testing::PrintToString(lengths) << ":\n converter "
                            << ::testing::PrintToString(actual) << "\n reference "
                            << ::testing::PrintToString(expected);
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(Differential, SeedCorpus)
{
    std::size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VELKOR_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(same_as_reference(text)) << entry.path().filename().string();
        ++seeds;
    }
    EXPECT_GE(seeds, 10u) << "the seed corpus is missing";
}

// Random texts that hit the vocabulary often, which random bytes alone hardly ever do: values of either
// column in random case or all in capitals, runs of letters around the word buffer's size, and any byte between
// them.
std::string random_text(std::mt19937& random)
{
    std::uniform_int_distribution<std::size_t> row(0, std::size(engine::keywords) - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> run(1, 45);
    std::string text;
    const int tokens = percent(random);
    for (int k = 0; k < tokens; ++k) {
        std::string word;
        const int kind = percent(random);
        if (kind < 60)
            word = percent(random) < 50 ? engine::keywords[row(random)].english : engine::keywords[row(random)].velkor;
        else
            word.assign(run(random), static_cast<char>('a' + percent(random) % 26));
        const int capitals = percent(random) < 10 ? 100 : 15;
        for (char& c : word)
            if (c >= 'a' && c <= 'z' && percent(random) < capitals)
                c = static_cast<char>(c - 'a' + 'A');
        if (percent(random) < 40 && !word.empty() && word[0] >= 'a' && word[0] <= 'z')
            word[0] = static_cast<char>(word[0] - 'a' + 'A');
        text += word;
        text += percent(random) < 70 ? ' ' : static_cast<char>(byte(random));
    }
    return text;
}

TEST(Differential, RandomTextsOfVocabularyWords)
{
    std::mt19937 random(20260622);  // fixed, so that a failure can be replayed
    for (int n = 0; n < 500; ++n)
        ASSERT_TRUE(same_as_reference(random_text(random))) << "random text " << n;
}

// The random texts again, as files that velkor-filter's workers translate in chunks small enough that every
// text is cut in many places: inside words, inside runs longer than any key, next to bytes above 0x7F.
TEST(Differential, RandomTextsInChunks)
{
    // A folder of this run's own: two builds testing at once must not share the file.
    const temp_dir dir;
    const std::filesystem::path path = dir / "chunks.txt";
    std::mt19937 random(20261222);
    for (int n = 0; n < 200; ++n) {
        const std::string text = random_text(random);
        std::ofstream(path, std::ios::binary) << text;
        for (const rules rules : {rules::classic, rules::pipeline}) {
            for (const direction from : both_directions) {
                const std::string expected = reference_convert(text, from, rules);
                for (const unsigned workers : {1u, 3u}) {
                    for (const std::size_t chunk : {17u, 18u, 29u, 64u}) {
                        platform::input_file input;
                        ASSERT_TRUE(input.open(path.string().c_str()));
                        std::string actual;
                        ASSERT_TRUE(filter::translate_chunks(
                            input, [&] { return translator(from, rules); }, workers,
                            [&](std::span<const std::string_view> translated) {
                                for (const std::string_view piece : translated)
                                    actual += piece;
                                return true;
                            },
                            chunk));
                        ASSERT_EQ(actual, expected) << "random text " << n << ", " << workers << " workers, chunks of "
                                                    << chunk << (rules == rules::classic ? ", classic" : ", pipeline");
                    }
                }
            }
        }
    }
}

TEST(Differential, TextsWhereEveryWordIsInTheVocabulary)
{
    std::mt19937 random(20261223);
    for (int n = 0; n < 40; ++n)
        ASSERT_TRUE(same_as_reference(dense_text(random))) << "dense text " << n;
}

}  // namespace
}  // namespace velkor::test
