/*
 * Checks the vocabulary table as data, without running a conversion: its size, which values
 * repeat, what selected rows say, which characters occur and how the rows are ordered. The helpers
 * at the top either judge one string or gather one column into a set, and the tests combine them
 * with loops over row numbers. Rows are named by their index throughout, so inserting, removing or
 * moving one shifts the expectations of several tests at once.
 */
#include "engine/keywords.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using rows = std::vector<std::size_t>;

// A plain range test, so the answer does not change with the locale, and bytes above 0x7F are
// refused whether char is signed or not.
bool is_lower_letter(char c)
{
    return c >= 'a' && c <= 'z';
}

bool is_letters_only(std::string_view s)
{
    // all_of() is true for an empty range, so emptiness has to be ruled out separately.
    return !s.empty() && std::all_of(s.begin(), s.end(), is_lower_letter);
}

bool has_separator(std::string_view s)
{
    return s.find_first_of(" -") != std::string_view::npos;
}

// Lower-case words, joined by single spaces or hyphens.
bool is_velkor_phrase(std::string_view s)
{
    // Checking both ends first rules out a leading or trailing separator, and lets the loop start
    // at 1, where s[i - 1] exists.
    if (s.empty() || !is_lower_letter(s.front()) || !is_lower_letter(s.back())) {
        return false;
    }
    for (std::size_t i = 1; i < s.size(); ++i) {
        const bool sep = s[i] == ' ' || s[i] == '-';
        if (!is_lower_letter(s[i]) && !sep) {
            return false;
        }
        // Two separators in a row fail here: "in-out in-out" passes, but "in--out" stops at the
        // second hyphen.
        if (sep && !is_lower_letter(s[i - 1])) {
            return false;
        }
    }
    return true;
}

// The column is chosen by a pointer to member, so one function serves both. Equal texts collapse
// in the set, and its size is the number of different values; the views refer to the table's text
// and copy none of it.
template <typename Field>
std::set<std::string_view> distinct(Field field)
{
    std::set<std::string_view> out;
    for (const auto& k : velkor::engine::keywords) {
        out.insert(k.*field);
    }
    return out;
}

// Every distinct value of the greatest length in one column.
template <typename Field>
std::set<std::string_view> longest(Field field)
{
    std::set<std::string_view> best;
    std::size_t size = 0;
    for (const auto& k : velkor::engine::keywords) {
        const std::string_view s = k.*field;
        // A longer value drops the shorter ones and then also meets the equality test below, which
        // inserts it. Lengths 3, 5, 5 thus leave the two values of length 5, or one if they are
        // equal.
        if (s.size() > size) {
            best.clear();
            size = s.size();
        }
        if (s.size() == size) {
            best.insert(s);
        }
    }
    return best;
}

}  // namespace

TEST(Vocabulary, SizeAndDistinctValues)
{
    EXPECT_EQ(velkor::engine::keyword_count, 563u);
    EXPECT_EQ(distinct(&velkor::engine::keyword_entry::english).size(), 553u);
    // 563 rows less 492 values leaves 71 rows that repeat an earlier Velkor value, which is what
    // the groups in the next test add up to: 124 rows in 53 groups.
    EXPECT_EQ(distinct(&velkor::engine::keyword_entry::velkor).size(), 492u);
}

TEST(Vocabulary, RowsThatShareAVelkorValue)
{
    // Row numbers rise within a group, and groups are listed by their first row. Members need not
    // be neighbours: {23, 25} and {24, 27} interleave.
    const std::vector<rows> shared_groups = {
        {0, 1},          {7, 8, 9, 10, 11},
        {15, 16},        {23, 25},
        {24, 27},        {30, 31},
        {36, 37},        {38, 39, 40},
        {48, 49},        {63, 64, 65},
        {72, 73, 74},    {75, 76},
        {81, 82, 85},    {86, 87},
        {88, 91},        {99, 100, 101, 102},
        {103, 104, 105}, {106, 107, 108},
        {113, 114},      {115, 116},
        {121, 122, 123}, {132, 133},
        {183, 184},      {195, 196},
        {198, 199},      {203, 204},
        {211, 212},      {223, 227},
        {236, 237},      {265, 267},
        {272, 273},      {278, 279},
        {296, 297, 298}, {355, 356},
        {364, 365},      {371, 374, 375},
        {373, 376},      {390, 391, 392},
        {399, 400},      {404, 405},
        {407, 408},      {411, 412},
        {430, 431},      {444, 446},
        {471, 474},      {479, 480},
        {485, 486},      {498, 499},
        {503, 504},      {512, 514, 515, 516, 517},
        {519, 522},      {521, 523},
        {548, 549},
    };
    ASSERT_EQ(shared_groups.size(), 53u);

    // Every Velkor value with the rows that carry it; only values on more
    // than one row form a group, every other row keeps a value of its own.
    std::map<std::string_view, rows> rows_of;
    // Going through the rows in order leaves each list of row numbers already sorted.
    for (std::size_t i = 0; i < velkor::engine::keyword_count; ++i) {
        rows_of[velkor::engine::keywords[i].velkor].push_back(i);
    }
    std::vector<rows> found;
    for (const auto& [value, r] : rows_of) {
        if (r.size() > 1) {
            found.push_back(r);
        }
    }
    // The map yields groups in alphabetical order of their value. Vectors compare element by
    // element and no row is in two groups, so sorting puts them in order of first row, as in the
    // expected list.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, shared_groups);
}

// Row 135 turns "punch" into "fist", and row 380 has "fist" as the English for "rooker".
// Translating a text twice would therefore carry "punch" on to "rooker"; another row found here
// would add a second such chain.
TEST(Vocabulary, OnlyFistStandsInBothColumns)
{
    const auto english = distinct(&velkor::engine::keyword_entry::english);
    rows in_both;
    for (std::size_t i = 0; i < velkor::engine::keyword_count; ++i) {
        if (english.count(velkor::engine::keywords[i].velkor) != 0) {
            in_both.push_back(i);
        }
    }
    // Braces make this a list holding the number 135; parentheses would make 135 zeros.
    EXPECT_EQ(in_both, rows{135});
}

TEST(Vocabulary, TellingRows)
{
    struct telling_row {
        std::size_t row;
        std::string_view english;
        std::string_view velkor;
    };
    // Ten English words stand here twice, such as "cup" in rows 51 and 489, and they account for
    // all ten repeats among the 563 rows (553 distinct). Their order matters: the converter's
    // tests expect the earlier row to win, "cup" giving "chasha" and not "tass".
    const telling_row cases[] = {
        {0, "apology", "appy polly loggy"},
        {1, "apologies", "appy polly loggy"},
        {7, "mad", "bezoomny"},
        {8, "madly", "bezoomny"},
        {9, "insane", "bezoomny"},
        {10, "crazy", "bezoomny"},
        {11, "insanely", "bezoomny"},
        {20, "heaven", "bog and all his angels"},
        {39, "crap", "cal"},
        {51, "cup", "chasha"},
        {69, "mumble", "chumble"},
        {72, "break", "cluve"},
        {78, "break", "crack"},
        {92, "money", "cutter"},
        {95, "old man", "ded"},
        {118, "crap", "dung"},
        {135, "punch", "fist"},
        {153, "lipstick", "goober-muck"},
        {178, "peanuts", "hen-korm"},
        {183, "sex", "in-out in-out"},
        {184, "fuck", "in-out in-out"},
        {233, "hair", "luscious glory"},
        {275, "tonight", "this nochy"},
        {282, "smelt", "nuked"},
        {283, "lonesome", "oddy-knocky"},
        {307, "erection", "pan-handle"},
        {310, "parents", "pee and em"},
        {326, "splash", "plosh"},
        {327, "splashing", "ploshing"},
        {328, "splashed", "ploshed"},
        {334, "skeleton-key", "polyclef"},
        {347, "money", "pretty polly"},
        {380, "fist", "rooker"},
        {462, "die", "snuff it"},
        {463, "died", "snuffed it"},
        {464, "pick up", "sobirat"},
        {475, "splash", "splodge"},
        {476, "splashed", "splodged"},
        {477, "splashing", "splodging"},
        {489, "cup", "tass"},
        {511, "hair", "voloss"},
        {513, "smelt", "vonnied"},
        {552, "cd ", "pop-disk"},
        {556, "shiny", "silver-like"},
        {558, "with", "with like"},
        {559, "microwave", "nuke-a-tron"},
        {560, "mumble", "wonk"},
        {562, "violence", "ultra-violence"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        // An assertion, not an expectation, so that a table that is too short ends the test before
        // the lines below index past its end.
        ASSERT_LT(c.row, velkor::engine::keyword_count);
        EXPECT_EQ(velkor::engine::keywords[c.row].english, c.english);
        EXPECT_EQ(velkor::engine::keywords[c.row].velkor, c.velkor);
    }
}

TEST(Vocabulary, CharactersAndLengths)
{
    rows english_with_other_characters;
    std::size_t velkor_with_separator = 0;
    for (std::size_t i = 0; i < velkor::engine::keyword_count; ++i) {
        const std::string_view e = velkor::engine::keywords[i].english;
        const std::string_view v = velkor::engine::keywords[i].velkor;
        SCOPED_TRACE("row " + std::to_string(i));
        if (!is_letters_only(e)) {
            english_with_other_characters.push_back(i);
        }
        EXPECT_TRUE(is_velkor_phrase(v)) << v;
        // 22 is the length of "bog and all his angels", which the last check of this test requires
        // to be the one longest value.
        EXPECT_LE(v.size(), 22u) << v;
        if (has_separator(v)) {
            ++velkor_with_separator;
        }
    }
    // These are "old man", "skeleton-key", "pick up" and "cd ", the last because of its trailing
    // space. The extra parentheses keep the macro from taking the commas in the braces as argument
    // separators.
    EXPECT_EQ(english_with_other_characters, (rows{95, 334, 464, 552}));
    EXPECT_EQ(velkor_with_separator, 20u);

    EXPECT_EQ(longest(&velkor::engine::keyword_entry::english), std::set<std::string_view>{"understanding"});
    EXPECT_EQ(longest(&velkor::engine::keyword_entry::velkor), std::set<std::string_view>{"bog and all his angels"});
}

// Rows 0 to 551 run in alphabetical order of their Velkor word, a leading
// "this " aside. The inflected forms of one word stay together but their
// endings are not sorted ("dung", "dunging", "dunged"), so only the first
// four letters, the shortest stem that carries endings, must never go back.
TEST(Vocabulary, BroadAlphabeticalOrderOfVelkorWords)
{
    // The rows after these follow no such order: "with like" in row 558 comes before "nuke-a-tron"
    // in row 559.
    constexpr std::size_t ordered_rows = 552;
    constexpr std::size_t prefix = 4;
    // The view is passed by value, so cutting its front leaves the table alone. "this nochy" gives
    // "noch", and a word shorter than four letters, such as "cal", is its own key because substr()
    // stops at the end.
    const auto key = [](std::string_view v) {
        constexpr std::string_view lead = "this ";
        if (v.substr(0, lead.size()) == lead) {
            v.remove_prefix(lead.size());
        }
        return v.substr(0, prefix);
    };
    ASSERT_LE(ordered_rows, velkor::engine::keyword_count);
    for (std::size_t i = 1; i < ordered_rows; ++i) {
        // Equal keys pass, so "plosh", "ploshing" and "ploshed" in rows 326 to 328 may stand in
        // that order, all having the key "plos". Comparing neighbours is enough, since the order
        // then holds across the whole range.
        EXPECT_LE(key(velkor::engine::keywords[i - 1].velkor), key(velkor::engine::keywords[i].velkor))
            << "row " << i << ": \"" << velkor::engine::keywords[i].velkor << "\" after \""
            << velkor::engine::keywords[i - 1].velkor << "\"";
    }
}
