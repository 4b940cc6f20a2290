// Vocabularies of one's own: the rules over a table of cases, the errors of a vocabulary's text and pairs,
// and random vocabularies through the engine, the C API and velkor-filter's threads against the reference.

#include "engine/vocabulary.hpp"
#include "engine/word_converter.hpp"
#include "filter/translate_chunks.hpp"
#include "pieces/piece_translation.hpp"
#include "platform/input_file.hpp"
#include "support/kernels.hpp"
#include "support/random_vocabulary.hpp"
#include "support/reference_converter.hpp"
#include "support/run_velkor.hpp"

#include <velkor/velkor.h>
#include <velkor/velkor.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace velkor::test {
namespace {

constexpr direction to_velkor = direction::english_to_velkor;
constexpr direction to_english = direction::velkor_to_english;

std::vector<reference_pair> pairs_of(const vocabulary& words)
{
    std::vector<reference_pair> pairs;
    for (std::size_t row = 0; row < words.size(); ++row)
        pairs.push_back({std::string(words.pair(row).english), std::string(words.pair(row).velkor)});
    return pairs;
}

TEST(OwnVocabulary, FollowsThePipelineRules)
{
    const struct {
        const char* vocabulary;
        direction from;
        const char* text;
        const char* expected;
    } cases[] = {
        // A phrase against the shorter key it begins with, and a key that would end inside a word.
        {"pick\tgrab\npick up\tlift\n", to_velkor, "Pick up the pick, pick upon.", "Lift the grab, grab upon."},
        // Overlapping keys: the one that starts first, then the longest there.
        {"old man\tgeezer\nman of war\tfrigate\nof\tfrom\n", to_velkor, "old man of war, man of war",
         "geezer from war, frigate"},
        // Equal keys in other case: the first pair; the case of the text, not of the key.
        {"dog\tmutt\nDOG\tcanine\n", to_velkor, "dog Dog DOG dOg", "mutt Mutt MUTT mutt"},
        // Case: capitals need two letters; a capital first raises the value's first byte; otherwise as written.
        {"dick\tDick\ni\tme\nok\tfine\n", to_velkor, "dick I i OK Ok oK", "Dick Me me FINE Fine fine"},
        {"soon\t\xC3\xA9t\xC3\xA9\n", to_velkor, "Soon SOON", "\xC3\xA9t\xC3\xA9 \xC3\xA9T\xC3\xA9"},
        // Bytes above 0x7F are compared as they are, and belong to words.
        {"caf\xC3\xA9\tcoffee\nStra\xC3\x9F"
         "e\tstreet\n",
         to_velkor,
         "caf\xC3\xA9 CAF\xC3\x89 Caf\xC3\xA9 caf\xC3\xA9s STRA\xC3\x9F"
         "E stra\xC3\x9F"
         "e",
         "coffee CAF\xC3\x89 Coffee caf\xC3\xA9s STREET street"},
        // An empty value deletes its key; a key holding an apostrophe or a hyphen; capitals through a phrase.
        {"teapot\t\ndon't\tdo not\nself-abuser\twanker\n", to_velkor, "a teapot, DON'T Self-abuser",
         "a , DO NOT Wanker"},
        // Keys that do not begin and end with a word byte load but never match.
        {"cd \tdisk\n-x\ty\nab\tcd\n", to_velkor, "cd -x ab", "cd -x cd"},
        // A phrase's bytes between its words are matched exactly.
        {"new york\tgotham\n", to_velkor, "new york, new  york, new-york", "gotham, new  york, new-york"},
        // The way back: the pairs reversed, the first pair winning.
        {"girl\tdizzika\nlass\tdizzika\nfriends\tbog and all\n", to_english, "DIZZIKA, Bog and all", "GIRL, Friends"},
        // A key longer than the fast compare, and one that shares its first sixteen bytes.
        {"abcdefghijklmnopq\tlong\nabcdefghijklmnopqr\tlonger\n", to_velkor,
         "abcdefghijklmnopq Abcdefghijklmnopqr abcdefghijklmnopqrs", "long Longer abcdefghijklmnopqrs"},
        // Comments, empty lines and CRLF line ends.
        {"# pets\r\n\r\ncat\tdog\r\n", to_velkor, "cat Cat", "dog Dog"},
        // A key that begins phrases, in each case, where the text goes on as a phrase does and where it does not.
        {"to\tzo\nto be\tzobi\nto bed\tzobedro\n", to_velkor, "To be, TO BE, to bed, tO, to, To to: TO, to bee, to box",
         "Zobi, ZOBI, zobedro, zo, zo, Zo zo: ZO, zo bee, zo box"},
        // A phrase begun but not matched between translations, long enough a text for the kernels' blocks.
        {"cat\tdog\npick up\tlift\n", to_velkor,
         "cat pick upon Cat cat pick upon Cat "
         "cat pick upon Cat cat pick upon Cat "
         "cat pick upon Cat cat pick upon Cat "
         "cat pick upon Cat cat pick upon Cat ",
         "dog pick upon Dog dog pick upon Dog "
         "dog pick upon Dog dog pick upon Dog "
         "dog pick upon Dog dog pick upon Dog "
         "dog pick upon Dog dog pick upon Dog "},
    };
    for (const auto& c : cases) {
        const vocabulary words = vocabulary::parse(c.vocabulary);
        EXPECT_EQ(translate(c.text, words, c.from), c.expected) << c.vocabulary;
        EXPECT_EQ(reference_convert(c.text, pairs_of(words), c.from), c.expected) << c.vocabulary;
        // Lines of the text, long enough for the blocks, which look words up on a path of their own.
        std::string text;
        std::string expected;
        for (int line = 0; line < 40; ++line) {
            text.append(c.text).push_back('\n');
            expected.append(c.expected).push_back('\n');
        }
        EXPECT_EQ(translate(text, words, c.from), expected) << c.vocabulary;
    }
}

TEST(OwnVocabulary, TheBuiltInTableMatchesItsPhrases)
{
    EXPECT_EQ(
        translate("The OLD MAN will pick up the skeleton-key, old manner, pick upon.", to_velkor, rules::pipeline),
        "The DED will sobirat the polyclef, old manner, pick upon.");
    EXPECT_EQ(translate("Appy polly loggy for the goober-muck and IN-OUT IN-OUT, bog and all his angels!", to_english,
                        rules::pipeline),
              "Apology for the lipstick and SEX, heaven!");
    // Under the classic rules no phrase matches, as before.
    EXPECT_EQ(translate("old man", to_velkor, rules::classic), "old moozhel");
}

TEST(OwnVocabulary, BadTextsGiveTheirLineAndReason)
{
    const std::string long_key(256, 'k');
    const struct {
        std::string text;
        std::size_t line;
        const char* reason;
    } cases[] = {
        {"a\tb\nbad\n", 2, "no tab"},
        {"a\tb\tc\n", 1, "more than one tab"},
        {"\tb\n", 1, "empty key"},
        {"# skipped\n\n\r\nx\ty\n" + long_key + "\tv", 5, "key longer than 255 bytes"},
        {"a\tb\r\nno tab at the end", 2, "no tab"},
    };
    for (const auto& c : cases) {
        // Set, so that the call must clear it.
        char placeholder = 0;
        auto* made = reinterpret_cast<velkor_vocabulary*>(&placeholder);
        velkor_vocabulary_error error{};
        EXPECT_EQ(velkor_vocabulary_parse(c.text.data(), c.text.size(), &made, &error), VELKOR_ERROR_VOCABULARY);
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_STREQ(error.reason, c.reason) << c.text;
        try {
            vocabulary::parse(c.text);
            ADD_FAILURE() << "no vocabulary_error for " << c.text;
        } catch (const vocabulary_error& bad) {
            EXPECT_EQ(bad.line(), c.line);
            EXPECT_STREQ(bad.what(), c.reason);
        }
    }
    // A key of 255 bytes and an empty value are well formed; so is an empty text.
    EXPECT_EQ(vocabulary::parse(std::string(255, 'k') + "\t\n").size(), 1u);
    EXPECT_EQ(vocabulary::parse("").size(), 0u);
}

TEST(OwnVocabulary, BadPairsGiveTheirNumberAndReason)
{
    const struct {
        std::string from;
        std::string to;
        const char* reason;
    } cases[] = {
        {"", "x", "empty key"},           {std::string(256, 'k'), "x", "key longer than 255 bytes"},
        {"a\tb", "x", "tab in key"},      {"a", "x\ty", "tab in value"},
        {"a\nb", "x", "line end in key"}, {"a", "x\r", "line end in value"},
    };
    for (const auto& c : cases) {
        const std::vector<std::pair<std::string, std::string>> pairs = {{"fine", "good"}, {c.from, c.to}};
        try {
            vocabulary::from_pairs(pairs);
            ADD_FAILURE() << "no vocabulary_error for " << c.reason;
        } catch (const vocabulary_error& bad) {
            EXPECT_EQ(bad.line(), 2u);
            EXPECT_STREQ(bad.what(), c.reason);
        }
    }
    const std::vector<std::pair<std::string, std::string>> good = {{"old man", "ded"}, {"x", ""}};
    const vocabulary words = vocabulary::from_pairs(good);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words.pair(1).english, "x");
    EXPECT_EQ(words.pair(1).velkor, "");
    EXPECT_EQ(translate("Old man x", words, to_velkor), "Ded ");
}

TEST(OwnVocabulary, TheCApiRefusesBadArguments)
{
    velkor_vocabulary* made = nullptr;
    EXPECT_EQ(velkor_vocabulary_parse(nullptr, 1, &made, nullptr), VELKOR_ERROR_ARGUMENT);
    EXPECT_EQ(velkor_vocabulary_parse("a\tb", 3, nullptr, nullptr), VELKOR_ERROR_ARGUMENT);
    EXPECT_EQ(velkor_vocabulary_parse("bad", 3, &made, nullptr), VELKOR_ERROR_VOCABULARY);
    EXPECT_EQ(velkor_vocabulary_from_pairs(1, nullptr, nullptr, nullptr, nullptr, &made, nullptr),
              VELKOR_ERROR_ARGUMENT);
    ASSERT_EQ(velkor_vocabulary_parse("a\tb\n", 4, &made, nullptr), VELKOR_OK);
    const char* from = nullptr;
    const char* to = nullptr;
    std::size_t from_size = 0;
    std::size_t to_size = 0;
    EXPECT_EQ(velkor_vocabulary_entry(made, 1, &from, &from_size, &to, &to_size), VELKOR_ERROR_ARGUMENT);
    EXPECT_EQ(velkor_translator_new_with_vocabulary(made, static_cast<velkor_direction>(2)), nullptr);
    EXPECT_EQ(velkor_translator_new_with_vocabulary(nullptr, VELKOR_ENGLISH_TO_VELKOR), nullptr);
    // The translator keeps the vocabulary it was made from.
    velkor_translator* const translator = velkor_translator_new_with_vocabulary(made, VELKOR_ENGLISH_TO_VELKOR);
    velkor_vocabulary_free(made);
    ASSERT_NE(translator, nullptr);
    std::vector<char> out(velkor_output_bound(translator, 3) + velkor_output_bound(translator, 0));
    std::size_t fed = 0;
    std::size_t finished = 0;
    EXPECT_EQ(velkor_feed(translator, "a a", 3, out.data(), out.size(), &fed), VELKOR_OK);
    EXPECT_EQ(velkor_finish(translator, out.data() + fed, out.size() - fed, &finished), VELKOR_OK);
    EXPECT_EQ(std::string(out.data(), fed + finished), "b b");
    velkor_translator_free(translator);
    EXPECT_EQ(velkor_vocabulary_pair_count(nullptr), 0u);
    EXPECT_EQ(velkor_translator_cut_window(nullptr), 0u);
}

// The engine over `words`, fed in pieces of the lengths given in turn, with the kernel asked for.
std::string engine_in_pieces(const engine::vocabulary_hold& words, direction from, engine::kernel blocks,
                             std::string_view text, std::span<const std::size_t> lengths)
{
    engine::word_converter converter(
        words, from == to_velkor ? engine::direction::english_to_velkor : engine::direction::velkor_to_english, blocks);
    std::string out;
    for (std::size_t k = 0; !text.empty(); ++k) {
        const std::string piece(text.substr(0, lengths.empty() ? text.size() : lengths[k % lengths.size()]));
        text.remove_prefix(piece.size());
        const std::unique_ptr<char[]> room(new char[converter.output_bound(piece.size())]);
        out.append(room.get(), converter.feed(piece, room.get()));
    }
    const std::unique_ptr<char[]> room(new char[converter.output_bound(0)]);
    out.append(room.get(), converter.finish(room.get()));
    return out;
}

// The C API over `words`, the text cut once at `at` with velkor_translator_cut() and translated by two
// translators; the cut's own output when the bytes hold no place to cut.
::testing::AssertionResult cut_translation_is(const vocabulary& words, direction from, const std::string& text,
                                              std::size_t wanted, const std::string& expected)
{
    translator before(words, from);
    translator after(words, from);
    const std::optional<text_cut> cut = before.cut(std::string_view(text).substr(wanted, before.cut_window()));
    if (!cut)
        return ::testing::AssertionSuccess();
    const std::size_t at = wanted + cut->at;
    std::string out;
    before.feed(std::string_view(text).substr(0, at), out);
    before.finish(out);
    if (cut->inside_word)
        after.go_on_inside_word();
    after.feed(std::string_view(text).substr(at), out);
    after.finish(out);
    if (out == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cut at " << at << ": " << out;
}

TEST(OwnVocabulary, AValueTooLongForAKeyIsNoKeyOnTheWayBack)
{
    // On the way back the values are the keys, and a value may be longer than a file's key: such a value is no
    // key, however the text is cut, which once overran the text held back between pieces.
    const std::string long_value = "w" + std::string(298, 'o') + "w";
    const std::string file = "pick\t" + long_value + "\nup\tdown\n";
    const vocabulary words = vocabulary::parse(file);
    const engine::vocabulary_hold engine_words = engine::vocabulary::parse(file).words;
    const std::string text = "down " + long_value + " DOWN " + long_value + ".";
    const std::string expected = "up " + long_value + " UP " + long_value + ".";
    EXPECT_EQ(reference_convert(text, pairs_of(words), to_english), expected);
    EXPECT_EQ(translate(text, words, to_english), expected);
    for (const engine::kernel blocks : kernels_here())
        for (std::size_t piece = 1; piece < text.size(); piece += 13) {
            const std::vector<std::size_t> lengths = {piece};
            EXPECT_EQ(engine_in_pieces(engine_words, to_english, blocks, text, lengths), expected)
                << kernel_name(blocks) << " kernel, pieces of " << piece;
        }
}

TEST(OwnVocabulary, RandomVocabulariesGiveTheReferencesTranslation)
{
    std::mt19937 random(20261225);
    const std::vector<std::vector<std::size_t>> cuttings = {{}, {1}, {2, 0, 3}, {17}, {7, 64, 1, 0}, {300}};
    for (int n = 0; n < 300; ++n) {
        const random_vocabulary drawn = draw_vocabulary(random);
        const engine::vocabulary_hold engine_words = engine::vocabulary::parse(drawn.file).words;
        ASSERT_FALSE(engine_words == nullptr) << drawn.file;
        const vocabulary words = vocabulary::parse(drawn.file);
        for (int t = 0; t < 4; ++t) {
            const std::string text = draw_text(random, drawn);
            for (const direction from : {to_velkor, to_english}) {
                const std::string expected = reference_convert(text, drawn.pairs, from);
                ASSERT_EQ(translate(text, words, from), expected) << "vocabulary " << n << ":\n" << drawn.file;
                for (const engine::kernel blocks : kernels_here())
                    for (const std::vector<std::size_t>& lengths : cuttings)
                        ASSERT_EQ(engine_in_pieces(engine_words, from, blocks, text, lengths), expected)
                            << kernel_name(blocks) << " kernel, vocabulary " << n << ":\n"
                            << drawn.file;
                for (std::size_t wanted = 0; wanted <= text.size(); wanted += 1 + text.size() / 16)
                    ASSERT_TRUE(cut_translation_is(words, from, text, wanted, expected))
                        << "vocabulary " << n << ":\n"
                        << drawn.file << "text: " << text;
            }
        }
    }
}

// The letters for a number, as a sheet's columns are named: a, ..., z, aa, ab, ...
std::string letters_of(std::size_t n)
{
    std::string letters;
    for (++n; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('a' + (n - 1) % 26));
    return letters;
}

std::string in_capitals(std::string text)
{
    for (char& c : text)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return text;
}

TEST(OwnVocabulary, TensOfThousandsOfKeysThatBeginWithOneWord)
{
    // Phrases that begin with "the", keys of every run of up to three letters after it among them, so that each
    // is the start of longer ones; words that begin with "w" up to a digit; and the keys again in capitals,
    // which the first pairs win.
    constexpr std::size_t keys = 50'000;
    std::string file;
    for (std::size_t k = 0; k < keys; ++k)
        file += "the " + letters_of(k) + "\tv" + letters_of(k) + "\nw" + std::to_string(k) + "x\tw" + letters_of(k)
            + "\n";
    for (std::size_t k = 0; k < keys; k += 10)
        file += "THE " + in_capitals(letters_of(k)) + "\tlater\nW" + std::to_string(k) + "X\tlater\n";
    const vocabulary words = vocabulary::parse(file);
    const engine::vocabulary_hold engine_words = engine::vocabulary::parse(file).words;
    ASSERT_FALSE(engine_words == nullptr);

    std::mt19937 random(20261228);
    std::string text;
    std::string expected;
    for (int n = 0; n < 20'000; ++n) {
        const std::size_t k = std::uniform_int_distribution<std::size_t>(0, keys - 1)(random);
        const std::string letters = letters_of(k);
        const std::string capitals = in_capitals(letters);
        const std::string number = std::to_string(k);
        switch (n % 6) {
        case 0:
            text += "the " + letters;
            expected += "v" + letters;
            break;
        case 1:
            text += "THE " + capitals;
            expected += "V" + capitals;
            break;
        case 2:
            // The key ends where the word does, before a digit.
            text += "The " + letters + "7";
            expected += "V" + letters + "7";
            break;
        case 3:
            // Longer than every key that begins so: no key, and none inside it.
            text += "the " + letters + "qqqq";
            expected += "the " + letters + "qqqq";
            break;
        case 4:
            text += "w" + number + "x W" + number + "X";
            expected += "w" + letters + " W" + capitals;
            break;
        default:
            text += "w" + number + "xy w" + number;
            expected += "w" + number + "xy w" + number;
        }
        text += n % 7 == 0 ? ".\n" : " ";
        expected += n % 7 == 0 ? ".\n" : " ";
    }
    EXPECT_EQ(translate(text, words, to_velkor), expected);
    const std::vector<std::size_t> pieces = {7, 64, 1, 0};
    for (const engine::kernel blocks : kernels_here())
        EXPECT_EQ(engine_in_pieces(engine_words, to_velkor, blocks, text, pieces), expected)
            << kernel_name(blocks) << " kernel";
}

// velkor-filter's threads on a file, as translate_files() runs them: the chunks, and one translator on from
// where they could not cut.
std::string threads_translation(const std::filesystem::path& path, const vocabulary& words, direction from,
                                unsigned workers, std::size_t chunk)
{
    platform::input_file input;
    EXPECT_TRUE(input.open(path.string().c_str()));
    std::string out;
    const filter::chunk_run run = filter::translate_chunks(
        input, [&] { return translator(words, from); }, workers,
        [&](std::span<const std::string_view> translated) {
            for (const std::string_view piece : translated)
                out += piece;
            return true;
        },
        chunk);
    EXPECT_TRUE(run);
    if (run.stopped_uncut)
        piece_translation(from, rules::pipeline, &words).run(input, [&](std::string_view piece) {
            out += piece;
            return true;
        });
    return out;
}

TEST(OwnVocabulary, ThreadsGiveTheTranslationOfOne)
{
    const temp_dir dir;
    const std::filesystem::path path = dir / "text.txt";
    std::mt19937 random(20261226);
    for (int n = 0; n < 60; ++n) {
        const random_vocabulary drawn = draw_vocabulary(random);
        const vocabulary words = vocabulary::parse(drawn.file);
        std::string text;
        for (int t = 0; t < 6; ++t)
            text += draw_text(random, drawn);
        std::ofstream(path, std::ios::binary) << text;
        for (const direction from : {to_velkor, to_english}) {
            const std::string expected = reference_convert(text, drawn.pairs, from);
            for (const unsigned workers : {1u, 3u})
                for (const std::size_t chunk : {1u, 64u, 700u})
                    ASSERT_EQ(threads_translation(path, words, from, workers, chunk), expected)
                        << workers << " workers, chunks of " << chunk << ", vocabulary " << n << ":\n"
                        << drawn.file;
        }
    }
}

TEST(OwnVocabulary, ThreadsGoOnWithOneWhereNoCutCanFall)
{
    // Overlapping phrases, one after another for far longer than a cut's window.
    const temp_dir dir;
    const std::filesystem::path path = dir / "in-out.txt";
    std::string text;
    for (int k = 0; k < 3000; ++k)
        text += k % 500 == 499 ? "x. " : "in-out ";
    std::ofstream(path, std::ios::binary) << text;
    const vocabulary words = vocabulary::parse("sex\tin-out in-out\n");
    const std::string expected = reference_convert(text, pairs_of(words), to_english);
    // The workers may still be reading ahead when the one translator takes over, which must go on exactly
    // where the delivered text ends: a read position that they move afterwards shows in some runs only.
    for (int run = 0; run < 8; ++run)
        ASSERT_EQ(threads_translation(path, words, to_english, 3, 64), expected) << "run " << run;
    translator any(words, to_english);
    EXPECT_FALSE(any.cut(std::string_view(text).substr(0, any.cut_window())));
}

TEST(OwnVocabulary, ThreadsShareOneVocabulary)
{
    // Translators made at once over a vocabulary none has used yet, so that its index is made while they wait.
    std::mt19937 random(20261227);
    const random_vocabulary drawn = draw_vocabulary(random);
    const std::string text = draw_text(random, drawn) + draw_text(random, drawn);
    for (const direction from : {to_velkor, to_english}) {
        const vocabulary words = vocabulary::parse(drawn.file);
        const std::string expected = reference_convert(text, drawn.pairs, from);
        std::vector<std::string> results(8);
        std::vector<std::thread> threads;
        for (std::string& result : results)
            threads.emplace_back([&] { result = translate(text, words, from); });
        for (std::thread& thread : threads)
            thread.join();
        for (const std::string& result : results)
            EXPECT_EQ(result, expected);
    }
}

}  // namespace
}  // namespace velkor::test
