// The index the converter searches must find, for every word, exactly the row a walk from row 0 finds.

#include "engine/ascii.hpp"
#include "engine/keywords.hpp"
#include "support/linear_walk.hpp"
#include "support/lookup.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace velkor {
namespace {

// The runs of letters in a vocabulary value: a value with a space or hyphen is only ever met piece by piece.
std::vector<std::string> letter_runs(std::string_view value)
{
    std::vector<std::string> runs(1);
    for (const char c : value) {
        if (engine::is_letter(static_cast<unsigned char>(c)))
            runs.back() += c;
        else if (!runs.back().empty())
            runs.emplace_back();
    }
    if (runs.back().empty())
        runs.pop_back();
    return runs;
}

// Every value of both columns, its capitalised and upper-case forms, and every prefix and suffix of it.
std::set<std::string> words_near_the_vocabulary()
{
    std::set<std::string> words;
    for (const engine::keyword_entry& row : engine::keywords) {
        for (const char* value : {row.english, row.velkor}) {
            for (const std::string& run : letter_runs(value)) {
                for (std::size_t n = 1; n <= run.size(); ++n) {
                    words.insert(run.substr(0, n));
                    words.insert(run.substr(run.size() - n));
                }
                std::string capitalised = run;
                capitalised[0] = engine::to_upper(capitalised[0]);
                words.insert(capitalised);
                std::string upper = run;
                for (char& c : upper)
                    c = engine::to_upper(c);
                words.insert(upper);
                words.insert(run + run);
            }
        }
    }
    return words;
}

void expect_same_as_walk(const std::string& word)
{
    for (const direction from : {direction::english_to_velkor, direction::velkor_to_english}) {
        ASSERT_EQ(find_translation(word, from), test::linear_walk(test::lowercase(word), from))
            << "word \"" << word << "\", " << (from == direction::english_to_velkor ? "from English" : "from Velkor");
    }
}

TEST(IndexEquality, EveryWordNearTheVocabulary)
{
    for (const std::string& word : words_near_the_vocabulary())
        expect_same_as_walk(word);
}

TEST(IndexEquality, RandomLetterRuns)
{
    // Letters weighted towards those the vocabulary uses most, so that some runs hit a key.
    const std::string alphabet = "aaabcdeeeefghiiijklmnoooprrsssttuuvwyzAEIOSTZ";
    std::mt19937 random(20261222);
    std::uniform_int_distribution<std::size_t> length(1, 30);
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    for (int k = 0; k < 200000; ++k) {
        std::string word(length(random), ' ');
        for (char& c : word)
            c = alphabet[letter(random)];
        expect_same_as_walk(word);
    }
}

}  // namespace
}  // namespace velkor
