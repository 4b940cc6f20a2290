// The word converter against the plain reference converter, on the fuzzing seed corpus and on random texts
// made of vocabulary words, in both directions and cut into pieces in many ways.

#include "support/convert_in_pieces.hpp"
#include "support/reference_converter.hpp"
#include "vocabulary/keywords.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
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

// The first difference between the converter, through each of its ways in, and the reference on `text`.
::testing::AssertionResult same_as_reference(const std::string& text)
{
    for (const rules rules : {rules::classic, rules::pipeline}) {
        for (const direction from : both_directions) {
            const std::string expected = reference_convert(text, from, rules);
            for (const converter_api api : {converter_api::engine, converter_api::c_api, converter_api::cpp_string}) {
                for (const std::vector<std::size_t>& lengths : cuttings) {
                    const std::string actual = convert_in_pieces(text, from, rules, lengths, api);
                    if (actual != expected)
                        return ::testing::AssertionFailure()
                            << (rules == rules::classic ? "classic" : "pipeline") << " rules, "
                            << (from == direction::english_to_velkor ? "to Velkor" : "to English") << ", through "
                            << api_names[static_cast<int>(api)] << ", pieces " << ::testing::PrintToString(lengths)
                            << ":\n converter " << ::testing::PrintToString(actual) << "\n reference "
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
    std::uniform_int_distribution<std::size_t> row(0, std::size(keywords) - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> run(1, 45);
    std::string text;
    const int tokens = percent(random);
    for (int k = 0; k < tokens; ++k) {
        std::string word;
        const int kind = percent(random);
        if (kind < 60)
            word = percent(random) < 50 ? keywords[row(random)].english : keywords[row(random)].velkor;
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

}  // namespace
}  // namespace velkor::test
