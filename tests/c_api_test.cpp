// The library's contract, through velkor.h as a C caller meets it.

#include "engine/keywords.hpp"
#include "support/c_caller.h"
#include "support/changelog.hpp"
#include "support/convert_in_pieces.hpp"

#include <velkor/velkor.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Lets translator_ptr own a translator, so that a test left early by a failed ASSERT still gives
// it back through the library.
struct translator_deleter {
    void operator()(velkor_translator* t) const { velkor_translator_free(t); }
};
using translator_ptr = std::unique_ptr<velkor_translator, translator_deleter>;

// Strings returned by velkor_translate() go back through velkor_free(); unique_ptr's default
// deleter would use delete on memory the library handed out.
struct string_deleter {
    void operator()(char* s) const { velkor_free(s); }
};

// The capitals are what tells the rule sets apart: GIRL and MAD are all capitals, Mad has only the
// first. heaven stands for a word whose translation has several words.
const char sample[] = "The GIRL said café, my heaven! Mad-MAD";

TEST(CApi, OneShotEqualsStreamingForEachDirectionAndRuleSet)
{
    for (const velkor_rules rules : {VELKOR_RULES_PIPELINE, VELKOR_RULES_CLASSIC}) {
        for (const velkor_direction direction : {VELKOR_ENGLISH_TO_VELKOR, VELKOR_VELKOR_TO_ENGLISH}) {
            std::size_t size = 0;
            // size receives the length without the terminator, which is why the byte at that index
            // has to be NUL.
            const std::unique_ptr<char, string_deleter> whole(
                velkor_translate(direction, rules, sample, std::strlen(sample), &size));
            ASSERT_NE(whole, nullptr);
            EXPECT_EQ(whole.get()[size], '\0');
            // The empty list of lengths feeds the sample as one piece. The casts go by value, so
            // the C and C++ enums have to number their enumerators alike.
            EXPECT_EQ(std::string(whole.get(), size),
                      velkor::test::convert_in_pieces(sample, static_cast<velkor::direction>(direction),
                                                      static_cast<velkor::rules>(rules), {},
                                                      velkor::test::converter_api::c_api));
        }
    }
}

TEST(CApi, TranslatesUnderEachRuleSet)
{
    std::size_t size = 0;
    const std::unique_ptr<char, string_deleter> pipeline(
        velkor_translate(VELKOR_ENGLISH_TO_VELKOR, VELKOR_RULES_PIPELINE, sample, std::strlen(sample), &size));
    // The pipeline rules carry capitals over to the whole translation: GIRL gives DIZZIKA and MAD
    // gives BEZOOMNY, while Mad gives Bezoomny.
    EXPECT_STREQ(pipeline.get(), "The DIZZIKA skabbited café, my bog and all his angels! Bezoomny-BEZOOMNY");
    const std::unique_ptr<char, string_deleter> classic(
        velkor_translate(VELKOR_ENGLISH_TO_VELKOR, VELKOR_RULES_CLASSIC, sample, std::strlen(sample), &size));
    // The classic rules capitalise the first letter only: GIRL gives Dizzika, and Mad and MAD both
    // give Bezoomny.
    EXPECT_STREQ(classic.get(), "The Dizzika skabbited café, my bog and all his angels! Bezoomny-Bezoomny");
}

TEST(CApi, UsableFromC)
{
    char out[64];
    ASSERT_EQ(velkor_c_caller_translate("MAD girl", out, sizeof out), 0);
    EXPECT_STREQ(out, "BEZOOMNY dizzika");
}

TEST(CApi, FeedRefusesABufferBelowTheBoundAndWritesNothing)
{
    const translator_ptr t(velkor_translator_new(VELKOR_ENGLISH_TO_VELKOR, VELKOR_RULES_PIPELINE));
    ASSERT_NE(t, nullptr);
    const std::size_t bound = velkor_output_bound(t.get(), 4);
    std::string out(bound, '#');
    // A mark that shows whether a refused feed leaves the count alone; a zero here could not be
    // told from a count of no bytes.
    std::size_t written = 99;
    EXPECT_EQ(velkor_feed(t.get(), "mad ", 4, out.data(), bound - 1, &written), VELKOR_ERROR_SPACE);
    EXPECT_EQ(written, 99u);
    EXPECT_EQ(out, std::string(bound, '#'));
    // The refused piece was not taken: the translator goes on as if it had never been offered.
    ASSERT_EQ(velkor_feed(t.get(), "bad ", 4, out.data(), out.size(), &written), VELKOR_OK);
    // If "mad " had been kept, its translation would stand in front of bashky here.
    EXPECT_EQ(out.substr(0, written), "bashky ");
}

TEST(CApi, BoundSaturatesInsteadOfOverflowing)
{
    const translator_ptr t(velkor_translator_new(VELKOR_ENGLISH_TO_VELKOR, VELKOR_RULES_CLASSIC));
    // A bound that wrapped round would be a small number, and a buffer of that size far too short.
    // Half of SIZE_MAX saturates too, so the bound for a text that long is more than twice its
    // length.
    EXPECT_EQ(velkor_output_bound(t.get(), SIZE_MAX), SIZE_MAX);
    EXPECT_EQ(velkor_output_bound(t.get(), SIZE_MAX / 2), SIZE_MAX);
    EXPECT_GE(velkor_output_bound(t.get(), 1000), 1000u);
    EXPECT_EQ(velkor_output_bound(nullptr, 10), 0u);
    // sample is far shorter than SIZE_MAX, so the call has to give up with null before it reads
    // the text; reading that far would run off the array.
    EXPECT_EQ(velkor_translate(VELKOR_ENGLISH_TO_VELKOR, VELKOR_RULES_CLASSIC, sample, SIZE_MAX, nullptr), nullptr);
}

TEST(CApi, BadArgumentsGetTheDocumentedResult)
{
    char out[256];
    std::size_t written = 0;
    int inside_word = 0;
    const translator_ptr t(velkor_translator_new(VELKOR_ENGLISH_TO_VELKOR, VELKOR_RULES_CLASSIC));
    // The calls are made while the array is filled, in the order written; the loop only compares
    // their statuses. Rows count from 0, so the vocabulary's size is the first row past the end.
    const struct {
        const char* what;
        velkor_status status;
    } cases[] = {
        {"NULL translator", velkor_feed(nullptr, "a", 1, out, sizeof out, &written)},
        {"NULL input with a size", velkor_feed(t.get(), nullptr, 1, out, sizeof out, &written)},
        {"NULL output", velkor_feed(t.get(), "a", 1, nullptr, sizeof out, &written)},
        {"NULL output size", velkor_feed(t.get(), "a", 1, out, sizeof out, nullptr)},
        {"finish, NULL translator", velkor_finish(nullptr, out, sizeof out, &written)},
        {"finish, NULL output", velkor_finish(t.get(), nullptr, sizeof out, &written)},
        {"row past the end", velkor_vocabulary_pair(velkor_vocabulary_size(), nullptr, nullptr)},
        {"cut, unknown rules", velkor_cut(static_cast<velkor_rules>(2), "a", 1, &written, &inside_word)},
        {"cut, NULL text with a size", velkor_cut(VELKOR_RULES_CLASSIC, nullptr, 1, &written, &inside_word)},
        {"cut, NULL result", velkor_cut(VELKOR_RULES_CLASSIC, "a", 1, nullptr, &inside_word)},
        {"cut, NULL inside_word", velkor_cut(VELKOR_RULES_CLASSIC, "a", 1, &written, nullptr)},
        {"go on inside a word, NULL translator", velkor_go_on_inside_word(nullptr)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.status, VELKOR_ERROR_ARGUMENT) << c.what;
    EXPECT_EQ(velkor_translator_new(static_cast<velkor_direction>(2), VELKOR_RULES_CLASSIC), nullptr);
    EXPECT_EQ(velkor_translator_new(VELKOR_ENGLISH_TO_VELKOR, static_cast<velkor_rules>(-1)), nullptr);
    EXPECT_EQ(velkor_translate(VELKOR_ENGLISH_TO_VELKOR, VELKOR_RULES_CLASSIC, nullptr, 1, nullptr), nullptr);
    velkor_translator_free(nullptr);

    // No input at all is a text too.
    const std::unique_ptr<char, string_deleter> empty(
        velkor_translate(VELKOR_ENGLISH_TO_VELKOR, VELKOR_RULES_CLASSIC, nullptr, 0, &written));
    // An empty text gives an empty string and not null, so a caller can take null as failure
    // without looking at the size.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(velkor_feed(t.get(), nullptr, 0, out, sizeof out, &written), VELKOR_OK);
    EXPECT_EQ(written, 0u);
}

// Translates `text` in two parts, each with a translator of its own, cut where velkor_cut() says for the
// bytes from `wanted` on.
std::string translate_cut(velkor_rules rules, const std::string& text, std::size_t wanted)
{
    std::size_t at = 0;
    int inside_word = 0;
    // wanted must not exceed text.size(), or the subtraction would wrap round. velkor_cut() is
    // shown at most a window of bytes, and none at all when wanted is the end of the text.
    const std::size_t seen = std::min(text.size() - wanted, velkor_cut_window());
    EXPECT_EQ(velkor_cut(rules, text.data() + wanted, seen, &at, &inside_word), VELKOR_OK);
    const std::size_t cut = wanted + at;
    std::string out;
    for (const bool second : {false, true}) {
        const translator_ptr t(velkor_translator_new(VELKOR_ENGLISH_TO_VELKOR, rules));
        const std::string part = second ? text.substr(cut) : text.substr(0, cut);
        // The second translator knows nothing of the first part and would take the rest of a word
        // for a word of its own. It has to be told before its first feed.
        if (second && inside_word != 0) {
            EXPECT_EQ(velkor_go_on_inside_word(t.get()), VELKOR_OK);
        }
        // One buffer serves both calls: feed writes at most the bound for the part's size, so at
        // least the bound for 0 bytes is left for finish, which writes behind it.
        std::string room(velkor_output_bound(t.get(), part.size()) + velkor_output_bound(t.get(), 0), '\0');
        std::size_t fed = 0;
        std::size_t finished = 0;
        EXPECT_EQ(velkor_feed(t.get(), part.data(), part.size(), room.data(), room.size(), &fed), VELKOR_OK);
        EXPECT_EQ(velkor_finish(t.get(), room.data() + fed, room.size() - fed, &finished), VELKOR_OK);
        out += room.substr(0, fed + finished);
    }
    return out;
}

TEST(CApi, ATextCutWhereCutSaysTranslatesAsAWhole)
{
    // Words of every length around the window's, known and unknown, in capitals, and bytes above 0x7F, which
    // belong to words under the pipeline rules only.
    const std::string text = "Mad girl " + std::string(16, 'Q') + "x " + std::string(17, 'w') + "Y mad\xC3\xA9 "
        + std::string(40, 'K') + ",GIRL " + std::string(20, '\xE9') + "friends" + std::string(30, 'z');
    for (const velkor_rules rules : {VELKOR_RULES_PIPELINE, VELKOR_RULES_CLASSIC}) {
        std::size_t size = 0;
        const std::unique_ptr<char, string_deleter> whole(
            velkor_translate(VELKOR_ENGLISH_TO_VELKOR, rules, text.data(), text.size(), &size));
        // The text has 155 bytes, so each rule set gets 156 cuts, both ends among them: at 155
        // velkor_cut() has nothing to look at and the second part is empty.
        for (std::size_t wanted = 0; wanted <= text.size(); ++wanted)
            ASSERT_EQ(translate_cut(rules, text, wanted), std::string(whole.get(), size))
                << "rules " << rules << ", cut wanted at " << wanted;
    }
}

TEST(CApi, GoingOnInsideAWordIsRefusedWhileAWordIsOpen)
{
    const translator_ptr t(velkor_translator_new(VELKOR_ENGLISH_TO_VELKOR, VELKOR_RULES_CLASSIC));
    std::string out(velkor_output_bound(t.get(), 3), '\0');
    std::size_t written = 0;
    ASSERT_EQ(velkor_feed(t.get(), "a m", 3, out.data(), out.size(), &written), VELKOR_OK);
    EXPECT_EQ(velkor_go_on_inside_word(t.get()), VELKOR_ERROR_ARGUMENT);
    // The refused call must not have disturbed the held m: with "ad" it makes mad. Nothing ends
    // that word yet, so it comes out at finish.
    ASSERT_EQ(velkor_feed(t.get(), "ad", 2, out.data(), out.size(), &written), VELKOR_OK);
    ASSERT_EQ(velkor_finish(t.get(), out.data(), out.size(), &written), VELKOR_OK);
    EXPECT_EQ(out.substr(0, written), "bezoomny");
}

TEST(CApi, FinishLeavesTheTranslatorReadyForANewText)
{
    const translator_ptr t(velkor_translator_new(VELKOR_ENGLISH_TO_VELKOR, VELKOR_RULES_PIPELINE));
    std::string out(velkor_output_bound(t.get(), 8), '\0');
    std::size_t written = 0;
    // so and its space can go out at once, but ma may still grow into a longer word and is held
    // until finish.
    ASSERT_EQ(velkor_feed(t.get(), "so ma", 5, out.data(), out.size(), &written), VELKOR_OK);
    EXPECT_EQ(out.substr(0, written), "so ");
    ASSERT_EQ(velkor_finish(t.get(), out.data(), out.size(), &written), VELKOR_OK);
    EXPECT_EQ(out.substr(0, written), "ma");
    // Had ma survived finish, this d would complete mad and give bezoomny; it comes out as a lone
    // d.
    ASSERT_EQ(velkor_feed(t.get(), "d ", 2, out.data(), out.size(), &written), VELKOR_OK);
    EXPECT_EQ(out.substr(0, written), "d ");
}

// The library from several threads at once, its first use among them: each with translators of its own, the
// one-shot call and the vocabulary, every thread gets what one thread alone gets afterwards. The ThreadSanitizer
// build runs this in a process of its own, so that the library's first use is the threads' race.
TEST(CApi, SeveralThreadsAtOnce)
{
    std::string text;
    // The run of 0 to 6 spaces changes the length of the lines, so that the fixed piece lengths
    // cut words at different letters.
    for (int k = 0; k < 200; ++k)
        text += sample + std::string(k % 7, ' ') + "Dizzika BEZOOMNY heaven\n";
    const std::size_t cuts[] = {7, 64, 1};
    const auto translate_all = [&] {
        std::string out;
        for (const velkor_rules rules : {VELKOR_RULES_PIPELINE, VELKOR_RULES_CLASSIC}) {
            for (const velkor_direction direction : {VELKOR_ENGLISH_TO_VELKOR, VELKOR_VELKOR_TO_ENGLISH}) {
                std::size_t size = 0;
                const std::unique_ptr<char, string_deleter> whole(
                    velkor_translate(direction, rules, text.data(), text.size(), &size));
                out.append(whole.get(), size);
                out += velkor::test::convert_in_pieces(text, static_cast<velkor::direction>(direction),
                                                       static_cast<velkor::rules>(rules), cuts,
                                                       velkor::test::converter_api::c_api);
            }
        }
        for (std::size_t row = 0; row < velkor_vocabulary_size(); ++row) {
            const char* english = nullptr;
            const char* velkor = nullptr;
            velkor_vocabulary_pair(row, &english, &velkor);
            out += english;
            out += velkor;
        }
        return out;
    };
    // Holds the threads back until all eight exist, as otherwise the first could be done before
    // the last is started and nothing would overlap.
    std::atomic<bool> go = false;
    // Sized before the threads start and not resized afterwards: each thread keeps a reference to
    // one element and writes no other, so the writes need no lock.
    std::vector<std::string> results(8);
    std::vector<std::thread> threads;
    for (std::string& result : results)
        threads.emplace_back([&] {
            while (!go)
                std::this_thread::yield();
            result = translate_all();
        });
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    // Must stay after the threads: run earlier, it would be the library's first use and take that
    // race out of the test.
    const std::string alone = translate_all();
    for (const std::string& result : results)
        EXPECT_TRUE(result == alone) << result.size() << " bytes, not " << alone.size();
}

TEST(CApi, VocabularyInTableOrder)
{
    // The sizes must agree before the loop, which indexes keywords with the library's row numbers.
    ASSERT_EQ(velkor_vocabulary_size(), std::size(velkor::engine::keywords));
    for (std::size_t row = 0; row < velkor_vocabulary_size(); ++row) {
        const char* english = nullptr;
        const char* velkor = nullptr;
        ASSERT_EQ(velkor_vocabulary_pair(row, &english, &velkor), VELKOR_OK);
        EXPECT_STREQ(english, velkor::engine::keywords[row].english);
        EXPECT_STREQ(velkor, velkor::engine::keywords[row].velkor);
    }
}

// Programs test VELKOR_VERSION_NUMBER in #if for what a version brought.
#if !(VELKOR_VERSION_NUMBER >= 10300)
#error "velkor_status_string() and velkor_free() came with 1.3.0"
#endif

TEST(CApi, VersionIsTheNewestChangelogEntrysAndTheHeaderSpellsItSo)
{
    const std::string version = velkor::test::changelog_version();
    // Stops here with a clear message, since an empty version would make each comparison below
    // fail without saying why.
    ASSERT_FALSE(version.empty()) << "packaging/changelog does not begin with an entry";
    EXPECT_EQ(velkor_version(), version);
    EXPECT_EQ(VELKOR_VERSION_STRING, version);
    int major = -1;
    int minor = -1;
    int patch = -1;
    ASSERT_EQ(std::sscanf(version.c_str(), "%d.%d.%d", &major, &minor, &patch), 3);
    EXPECT_EQ(VELKOR_VERSION_MAJOR, major);
    EXPECT_EQ(VELKOR_VERSION_MINOR, minor);
    EXPECT_EQ(VELKOR_VERSION_PATCH, patch);
    // 1.3.0 gives 1 * 10000 + 3 * 100 + 0 = 10300. The numbers keep the order of the versions as
    // long as minor and patch stay below 100.
    EXPECT_EQ(VELKOR_VERSION_NUMBER, major * 10000 + minor * 100 + patch);
}

TEST(CApi, StatusStringsSayWhatEachStatusMeans)
{
    // Statuses are held as int because 1 and -6 are not named statuses; such values must still
    // give a text, not null.
    const struct {
        int status;
        const char* text;
    } cases[] = {
        {VELKOR_OK, "success"},
        {VELKOR_ERROR_ARGUMENT, "invalid argument"},
        {VELKOR_ERROR_SPACE, "output buffer smaller than the output bound"},
        {VELKOR_ERROR_MEMORY, "out of memory"},
        {VELKOR_ERROR_VOCABULARY, "vocabulary not well formed"},
        {VELKOR_ERROR_NO_CUT, "no place to cut the text"},
        {1, "unknown status"},
        {-6, "unknown status"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(velkor_status_string(static_cast<velkor_status>(c.status)), c.text) << c.status;
}

// Callers size one output buffer once: the bound must not move with what the translator holds.
TEST(CApi, BoundDependsOnDirectionAndRulesAlone)
{
    for (const velkor_rules rules : {VELKOR_RULES_PIPELINE, VELKOR_RULES_CLASSIC}) {
        for (const velkor_direction direction : {VELKOR_ENGLISH_TO_VELKOR, VELKOR_VELKOR_TO_ENGLISH}) {
            const translator_ptr t(velkor_translator_new(direction, rules));
            const auto bounds = [&] {
                std::string seen;
                for (const std::size_t n : {0u, 1u, 100u, 65536u})
                    seen += std::to_string(velkor_output_bound(t.get(), n)) + ' ';
                return seen;
            };
            const std::string fresh = bounds();
            std::string out(velkor_output_bound(t.get(), 64), '\0');
            std::size_t written = 0;
            // An open word, then a run longer than any key, then a cut inside such a run.
            for (const std::string& piece : {std::string("so frie"), std::string(40, 'z')}) {
                // The first piece leaves frie open and the z's go on with it, so the translator
                // meets one run of 44 letters, cut after the fourth.
                ASSERT_EQ(velkor_feed(t.get(), piece.data(), piece.size(), out.data(), out.size(), &written),
                          VELKOR_OK);
                EXPECT_EQ(bounds(), fresh) << "after feeding " << piece.size() << " bytes";
            }
            // The long word is still open here, and going on inside a word is refused until finish
            // has closed it.
            ASSERT_EQ(velkor_finish(t.get(), out.data(), out.size(), &written), VELKOR_OK);
            ASSERT_EQ(velkor_go_on_inside_word(t.get()), VELKOR_OK);
            EXPECT_EQ(bounds(), fresh) << "going on inside a word";
        }
    }
}

}  // namespace
