#include "engine/word_converter.hpp"

#include "api/modes.hpp"
#include "support/convert_in_pieces.hpp"
#include "support/dense_text.hpp"
#include "support/kernels.hpp"
#include "support/reference_converter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace velkor {
namespace {

using namespace std::string_literals;

std::string convert_all(std::string_view input, direction from, rules rules = rules::classic,
                        engine::kernel blocks = engine::best_kernel())
{
    return test::convert_in_pieces(input, from, rules, {}, test::converter_api::engine, blocks);
}

struct conversion_case {
    std::string input;
    direction from;
    std::string expected;
};

constexpr auto to_velkor = direction::english_to_velkor;
constexpr auto to_english = direction::velkor_to_english;

// Words whose translation is given by the vocabulary's fixed rows, so the expectations need no lookup.
const conversion_case conversion_cases[] = {
    {"", to_velkor, ""},
    {"mad", to_velkor, "bezoomny"},                            // a last word with nothing after it
    {"Mad MAD mAD", to_velkor, "Bezoomny Bezoomny bezoomny"},  // only the first letter's case counts
    {"HELLO eBay", to_velkor, "Hello ebay"},                   // unknown words come out lowercased
    {"Heaven.", to_velkor, "Bog and all his angels."},         // a phrase gets only its first letter raised
    {"with you", to_velkor, "with like you"},
    {"punch", to_velkor, "fist"},  // the value is not looked up again
    {"mumble cup crap hair money", to_velkor, "chumble chasha cal luscious glory cutter"},
    {"Mad's mad-mad", to_velkor, "Bezoomny's bezoomny-bezoomny"},  // apostrophes and hyphens split words
    {"r2d2", to_velkor, "r2d2"},
    {"mad\xE9mad\x82Mad", to_velkor,
     "bezoomny\xE9"
     "bezoomny\x82"
     "Bezoomny"},
    {"mad\r\nmad\x1Amad\xFFmad\0mad"s, to_velkor,
     "bezoomny\r\nbezoomny\x1A"
     "bezoomny\xFF"
     "bezoomny\0bezoomny"s},
    {"fist rooker bezoomny wonk", to_english, "punch fist mad mumble"},
    {"Tass voloss crack dung", to_english, "Cup hair break crap"},
    {"Chumble, chumble!", to_english, "Mumble, mumble!"},
    {"mad", to_english, "mad"},
    // Values with a space or a hyphen are never matched in their own direction.
    {"in-out in-out, pretty polly", to_english, "in-out in-out, pretty polly"},
    {std::string(39, 'M'), to_velkor, "M" + std::string(38, 'm')},
    {"X" + std::string(40, 'Y') + " mad", to_velkor, "X" + std::string(40, 'y') + " bezoomny"},
    {std::string(1000, 'q') + "\n", to_velkor, std::string(1000, 'q') + "\n"},
};

// The pipeline rules: unknown words and words holding a byte above 0x7F pass as they are, and a word in
// capitals gives capitals.
const conversion_case pipeline_cases[] = {
    {"mad Mad MAD mAD MaD", to_velkor, "bezoomny Bezoomny BEZOOMNY bezoomny Bezoomny"},
    {"HEAVEN Heaven", to_velkor, "BOG AND ALL HIS ANGELS Bog and all his angels"},
    {"NASA eBay Xyzzy qqq", to_velkor, "NASA eBay Xyzzy qqq"},
    {"a I b X", to_velkor, "a I b X"},
    {"café émad madé maéd manœuvre MADÉ", to_velkor, "café émad madé maéd manœuvre MADÉ"},  // UTF-8
    {"mad\xE9 \xFFmad mad", to_velkor, "mad\xE9 \xFFmad bezoomny"},  // Latin-1 is left whole the same way
    {"mad's mad-MAD r2d2 mad\r\n", to_velkor, "bezoomny's bezoomny-BEZOOMNY r2d2 bezoomny\r\n"},
    {std::string(40, 'Q') + " Girl", to_velkor, std::string(40, 'Q') + " Dizzika"},
    // Capitals are told over the whole word, past its first eight letters too.
    {"UNDERSTANDING UNDERSTANDINg HANDKERCHIEF HANDKERChief", to_velkor, "POMZELING Pomzeling TABBENKA Tabbenka"},
    {"FIST Rooker bezoomny WONK Wonk", to_english, "PUNCH Fist mad MUMBLE Mumble"},
    {"Dizzika DIZZIKA dIzZiKa", to_english, "Girl GIRL girl"},
    {"in-out, CAFÉ", to_english, "in-out, CAFÉ"},
};

TEST(WordConverter, TranslatesWordsAndPassesEverythingElse)
{
    for (const engine::kernel blocks : test::kernels_here()) {
        SCOPED_TRACE(test::kernel_name(blocks));
        for (const conversion_case& c : conversion_cases)
            EXPECT_EQ(convert_all(c.input, c.from, rules::classic, blocks), c.expected) << "input: " << c.input;
        for (const conversion_case& c : pipeline_cases)
            EXPECT_EQ(convert_all(c.input, c.from, rules::pipeline, blocks), c.expected) << "input: " << c.input;
    }
}

TEST(WordConverter, TranslatesTheSameWithinALongText)
{
    // The cases joined by line feeds, repeated at every alignment, make a text long enough for the 64-byte
    // path; it must give the same as each case alone.
    const auto joined = [](std::span<const conversion_case> cases, direction from, rules rules, engine::kernel blocks) {
        std::string input;
        std::string expected;
        for (std::size_t shift = 0; shift < 64; ++shift) {
            input += std::string(shift, '.');
            expected += std::string(shift, '.');
            for (const conversion_case& c : cases) {
                if (c.from == from) {
                    input += c.input + "\n";
                    expected += c.expected + "\n";
                }
            }
        }
        EXPECT_EQ(convert_all(input, from, rules, blocks), expected) << test::kernel_name(blocks);
    };
    for (const engine::kernel blocks : test::kernels_here()) {
        for (const direction from : {to_velkor, to_english}) {
            joined(conversion_cases, from, rules::classic, blocks);
            joined(pipeline_cases, from, rules::pipeline, blocks);
        }
    }
}

TEST(WordConverter, OutputDoesNotDependOnWhereThePiecesEnd)
{
    // Long enough to be read in 64-byte spans, with words across span borders, translations longer and
    // shorter than their words, a word longer than a span and one just longer than any key.
    const std::string text = "The girl's Mad friends laughed; HEAVEN with punch\r\n" + std::string(70, 'z')
        + " bezoomny\xFF"
          "end fist rooker\tTass-voloss "
        + std::string(25, 'Q') + " with,with;with.mad "
        + "chumble Wonk cutter\x1A"
          "crack dung heaven money";
    for (const direction from : {to_velkor, to_english}) {
        const std::string whole = convert_all(text, from);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            for (std::size_t second = cut; second <= text.size(); second += 5) {
                const std::size_t lengths[] = {cut, second - cut, text.size()};
                for (const engine::kernel blocks : test::kernels_here())
                    ASSERT_EQ(test::convert_in_pieces(text, from, rules::classic, lengths, test::converter_api::engine,
                                                      blocks),
                              whole)
                        << "cuts at " << cut << " and " << second << ", " << test::kernel_name(blocks) << " kernel";
                ASSERT_EQ(test::convert_in_pieces(text, from, rules::classic, lengths, test::converter_api::c_api),
                          whole)
                    << "cuts at " << cut << " and " << second << ", through the C API";
            }
        }
    }
}

TEST(WordConverter, WritesNoFurtherPastItsOutputThanTheBoundAllows)
{
    // Dense text, in both directions, so that the last block ends in translations longer and shorter than
    // their words, and a text that ends in the word that shrinks most, so that the kernel's last copies reach
    // furthest past the output; each cut at every place over the last three blocks' width, so that the
    // kernels stop at every alignment. What a feed returns is the reference's translation of the text before
    // the word or phrase it holds, which the finish then writes; past the feed's end only write_ahead bytes
    // may change, the canary after them never.
    constexpr char canary = '\x5A';
    constexpr std::size_t canary_size = 256;
    std::mt19937 random(20261224);
    const std::string dense = test::dense_text(random).substr(0, 600);
    std::string shrinking = dense.substr(0, 300);
    for (int k = 0; k < 40; ++k)
        shrinking += "bezoomny ";
    for (const std::string& text : {dense, shrinking})
        for (const rules rules : {rules::classic, rules::pipeline})
            for (const direction from : {to_velkor, to_english})
                for (std::size_t n = text.size() - 192; n <= text.size(); ++n) {
                    const std::string_view piece(text.data(), n);
                    const std::string expected = test::reference_convert(piece, from, rules);
                    for (const engine::kernel blocks : test::kernels_here()) {
                        engine::word_converter converter(api::engine_direction(static_cast<velkor_direction>(from)),
                                                         api::engine_rules(static_cast<velkor_rules>(rules)), blocks);
                        std::vector<char> out(expected.size() + engine::word_converter::write_ahead + canary_size,
                                              canary);
                        char* const end = converter.feed(piece, out.data());
                        const std::string fed(out.data(), end);
                        ASSERT_EQ(
                            std::count(end + engine::word_converter::write_ahead, out.data() + out.size(), canary),
                            out.data() + out.size() - (end + engine::word_converter::write_ahead))
                            << test::kernel_name(blocks) << " kernel, " << n << " bytes of input: it wrote past "
                            << engine::word_converter::write_ahead << " bytes ahead";
                        std::vector<char> rest(converter.output_bound(0));
                        ASSERT_EQ(fed + std::string(rest.data(), converter.finish(rest.data())), expected)
                            << test::kernel_name(blocks) << ", " << n;
                    }
                }
}

TEST(WordConverter, TranslatesPhrasesWordByWord)
{
    // "skeleton-key" has a pair of its own, but the hyphen splits it into two words.
    EXPECT_EQ(convert_all("Skeleton-key", to_velkor), "Skeleton-klavvit");
    EXPECT_EQ(convert_all("old man", to_velkor), "old moozhel");
}

TEST(WordConverter, HoldsAnOpenWordUntilItEnds)
{
    translator converter(to_velkor, rules::classic);
    std::string output;
    converter.feed("so mad", output);
    EXPECT_EQ(output, "so ");
    converter.feed("ly", output);
    EXPECT_EQ(output, "so ");
    converter.finish(output);
    EXPECT_EQ(output, "so bezoomny");
}

}  // namespace
}  // namespace velkor
