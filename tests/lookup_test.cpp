/*
 * Looks up single words with find_translation() in both directions and compares each answer with a
 * table of expected strings, where a miss is an ordinary row with an empty answer.
 */
#include "support/lookup.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velkor {
namespace {

struct lookup_case {
    // Looked up whole and whatever its case: "MaD" gives "bezoomny", while "madl" finds nothing.
    std::string word;
    // Part of the question, since a word can stand on both sides: "fist" gives "rooker" to velkor
    // but "punch" to english.
    direction from;
    std::string expected;  // empty: not found
};

// The first matching row wins, in either direction.
const lookup_case lookup_cases[] = {
    {"mumble", direction::english_to_velkor, "chumble"},
    {"wonk", direction::velkor_to_english, "mumble"},
    {"bezoomny", direction::velkor_to_english, "mad"},
    {"crap", direction::english_to_velkor, "cal"},
    {"dung", direction::velkor_to_english, "crap"},
    {"cup", direction::english_to_velkor, "chasha"},
    {"tass", direction::velkor_to_english, "cup"},
    {"hair", direction::english_to_velkor, "luscious glory"},
    {"voloss", direction::velkor_to_english, "hair"},
    {"punch", direction::english_to_velkor, "fist"},
    {"fist", direction::velkor_to_english, "punch"},
    {"rooker", direction::velkor_to_english, "fist"},
    {"fist", direction::english_to_velkor, "rooker"},
    {"with", direction::english_to_velkor, "with like"},
    {"money", direction::english_to_velkor, "cutter"},
    {"smelt", direction::english_to_velkor, "nuked"},
    {"vonnied", direction::velkor_to_english, "smelt"},
    {"MaD", direction::english_to_velkor, "bezoomny"},
    {"", direction::english_to_velkor, ""},
    {"madl", direction::english_to_velkor, ""},
};

// Row order decides between synonyms: "dung" gives "crap", yet "crap" gives "cal".
TEST(Lookup, TakesTheFirstMatchingRow)
{
    // EXPECT_EQ lets the rows after a mismatch still run.
    for (const lookup_case& c : lookup_cases)
        EXPECT_EQ(find_translation(c.word, c.from), c.expected) << "word: \"" << c.word << '"';
}

}  // namespace
}  // namespace velkor
