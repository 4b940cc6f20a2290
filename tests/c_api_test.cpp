// The library's contract, through velkor.h as a C caller meets it.

#include "support/c_caller.h"
#include "support/convert_in_pieces.hpp"
#include "vocabulary/keywords.hpp"

#include <velkor/velkor.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct translator_deleter {
    void operator()(velkor_translator* t) const { velkor_translator_free(t); }
};
using translator_ptr = std::unique_ptr<velkor_translator, translator_deleter>;

struct string_deleter {
    void operator()(char* s) const { std::free(s); }
};

const char sample[] = "The GIRL said café, my heaven! Mad-MAD";

TEST(CApi, OneShotEqualsStreamingForEachDirectionAndRuleSet)
{
    for (const velkor_rules rules : {VELKOR_RULES_PIPELINE, VELKOR_RULES_CLASSIC}) {
        for (const velkor_direction direction : {VELKOR_ENGLISH_TO_VELKOR, VELKOR_VELKOR_TO_ENGLISH}) {
            std::size_t size = 0;
            const std::unique_ptr<char, string_deleter> whole(
                velkor_translate(direction, rules, sample, std::strlen(sample), &size));
            ASSERT_NE(whole, nullptr);
            EXPECT_EQ(whole.get()[size], '\0');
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
    EXPECT_STREQ(pipeline.get(), "The DIZZIKA skabbited café, my bog and all his angels! Bezoomny-BEZOOMNY");
    const std::unique_ptr<char, string_deleter> classic(
        velkor_translate(VELKOR_ENGLISH_TO_VELKOR, VELKOR_RULES_CLASSIC, sample, std::strlen(sample), &size));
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
    std::size_t written = 99;
    EXPECT_EQ(velkor_feed(t.get(), "mad ", 4, out.data(), bound - 1, &written), VELKOR_ERROR_SPACE);
    EXPECT_EQ(written, 99u);
    EXPECT_EQ(out, std::string(bound, '#'));
    // The refused piece was not taken: the translator goes on as if it had never been offered.
    ASSERT_EQ(velkor_feed(t.get(), "bad ", 4, out.data(), out.size(), &written), VELKOR_OK);
    EXPECT_EQ(out.substr(0, written), "bashky ");
}

TEST(CApi, BoundSaturatesInsteadOfOverflowing)
{
    const translator_ptr t(velkor_translator_new(VELKOR_ENGLISH_TO_VELKOR, VELKOR_RULES_CLASSIC));
    EXPECT_EQ(velkor_output_bound(t.get(), SIZE_MAX), SIZE_MAX);
    EXPECT_EQ(velkor_output_bound(t.get(), SIZE_MAX / 2), SIZE_MAX);
    EXPECT_GE(velkor_output_bound(t.get(), 1000), 1000u);
    EXPECT_EQ(velkor_output_bound(nullptr, 10), 0u);
    EXPECT_EQ(velkor_translate(VELKOR_ENGLISH_TO_VELKOR, VELKOR_RULES_CLASSIC, sample, SIZE_MAX, nullptr), nullptr);
}

TEST(CApi, BadArgumentsGetTheDocumentedResult)
{
    char out[256];
    std::size_t written = 0;
    const translator_ptr t(velkor_translator_new(VELKOR_ENGLISH_TO_VELKOR, VELKOR_RULES_CLASSIC));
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
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(velkor_feed(t.get(), nullptr, 0, out, sizeof out, &written), VELKOR_OK);
    EXPECT_EQ(written, 0u);
}

TEST(CApi, FinishLeavesTheTranslatorReadyForANewText)
{
    const translator_ptr t(velkor_translator_new(VELKOR_ENGLISH_TO_VELKOR, VELKOR_RULES_PIPELINE));
    std::string out(velkor_output_bound(t.get(), 8), '\0');
    std::size_t written = 0;
    ASSERT_EQ(velkor_feed(t.get(), "so ma", 5, out.data(), out.size(), &written), VELKOR_OK);
    EXPECT_EQ(out.substr(0, written), "so ");
    ASSERT_EQ(velkor_finish(t.get(), out.data(), out.size(), &written), VELKOR_OK);
    EXPECT_EQ(out.substr(0, written), "ma");
    ASSERT_EQ(velkor_feed(t.get(), "d ", 2, out.data(), out.size(), &written), VELKOR_OK);
    EXPECT_EQ(out.substr(0, written), "d ");
}

TEST(CApi, VocabularyInTableOrder)
{
    ASSERT_EQ(velkor_vocabulary_size(), std::size(keywords));
    for (std::size_t row = 0; row < velkor_vocabulary_size(); ++row) {
        const char* english = nullptr;
        const char* velkor = nullptr;
        ASSERT_EQ(velkor_vocabulary_pair(row, &english, &velkor), VELKOR_OK);
        EXPECT_STREQ(english, keywords[row].english);
        EXPECT_STREQ(velkor, keywords[row].velkor);
    }
}

TEST(CApi, VersionIsThePackageVersion)
{
    EXPECT_STREQ(velkor_version(), VELKOR_PROJECT_VERSION);
}

}  // namespace
