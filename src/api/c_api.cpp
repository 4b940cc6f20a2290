// The C API of velkor.h over the word converter. Nothing here throws, and the library is compiled without
// exceptions: every allocation is a nothrow one whose failure is reported.

#include "api/modes.hpp"
#include "engine/keywords.hpp"
#include "engine/text_cut.hpp"
#include "engine/vocabulary.hpp"
#include "engine/vocabulary_index.hpp"
#include "engine/word_converter.hpp"

#include <velkor/velkor.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

namespace engine = velkor::engine;

// The converter sits inside the handle by value, so one delete ends both.
struct velkor_translator {
    engine::word_converter converter;
};

// made_vocabulary() builds this only around a non-null `words`, which is why the functions below
// test the handle alone before they dereference `words`.
struct velkor_vocabulary {
    engine::vocabulary_hold words;
};

namespace {

// Stands for a bound that cannot be given. It has to be tested by itself, because a capacity of
// the same value would pass a plain comparison.
constexpr std::size_t no_bound = std::numeric_limits<std::size_t>::max();

bool is_known(velkor_rules rules)
{
    // A C caller can cast any integer to the enum, and engine_rules() would turn an unknown one
    // into the pipeline rules without a word, so the values are compared here first.
    return rules == VELKOR_RULES_PIPELINE || rules == VELKOR_RULES_CLASSIC;
}

bool is_known(velkor_direction direction, velkor_rules rules)
{
    return (direction == VELKOR_ENGLISH_TO_VELKOR || direction == VELKOR_VELKOR_TO_ENGLISH) && is_known(rules);
}

using velkor::api::engine_direction;
using velkor::api::engine_rules;

// A translator made in memory of its own, or null when memory is short: the first pipeline translator makes
// the built-in table's vocabulary, and the first of a direction a vocabulary's index.
template <class... Arguments>
velkor_translator* new_translator(const Arguments&... arguments)
{
    auto* const made = new (std::nothrow) velkor_translator{engine::word_converter(arguments...)};
    // There are two ways to fail: no memory for the handle, or a converter that was built but is
    // not ready. Both reach the caller as null.
    if (made != nullptr && !made->converter.ready()) {
        delete made;
        return nullptr;
    }
    return made;
}

// A vocabulary made, or what is wrong with it, as the API reports them.
velkor_status made_vocabulary(engine::vocabulary::made made, velkor_vocabulary** vocabulary,
                              velkor_vocabulary_error* error)
{
    // A null `words` has two meanings, told apart by the reason: without one memory ran out, with
    // one the vocabulary itself is at fault.
    if (made.words == nullptr && made.fault.reason == nullptr)
        return VELKOR_ERROR_MEMORY;
    if (made.words == nullptr) {
        if (error != nullptr)
            *error = {made.fault.line, made.fault.reason};
        return VELKOR_ERROR_VOCABULARY;
    }
    // If this allocation fails, `*vocabulary` becomes null and the words are released with `made`,
    // which is held by value.
    auto* const holder = new (std::nothrow) velkor_vocabulary{std::move(made.words)};
    *vocabulary = holder;
    return holder == nullptr ? VELKOR_ERROR_MEMORY : VELKOR_OK;
}

velkor_status cut_result(const std::optional<engine::text_cut>& cut, size_t* cut_at, int* inside_word)
{
    // Without a cut the two outputs keep what they held, so a caller may read them only after
    // VELKOR_OK.
    if (!cut)
        return VELKOR_ERROR_NO_CUT;
    *cut_at = cut->at;
    *inside_word = cut->inside_word ? 1 : 0;
    return VELKOR_OK;
}

// Checks what velkor_feed() and velkor_finish() share, then lets `write` translate into `output`.
template <class Write>
velkor_status write_checked(velkor_translator* translator, std::size_t input_size, const char* output,
                            std::size_t output_capacity, std::size_t* output_size, Write write)
{
    // `output` is required even when there turns out to be nothing to write, as with an empty
    // feed.
    if (translator == nullptr || output_size == nullptr || output == nullptr)
        return VELKOR_ERROR_ARGUMENT;
    // Capacity is held against the bound, not the real length: with a bound of 40, a buffer of 39
    // is refused even if the translation would take 10. The refusal comes before `write` runs, so
    // the converter has consumed nothing and the same call can be repeated with more room.
    // `*output_size` is set on success only.
    const std::size_t bound = translator->converter.output_bound(input_size);
    if (bound == no_bound || output_capacity < bound)
        return VELKOR_ERROR_SPACE;
    *output_size = static_cast<std::size_t>(write(translator->converter) - output);
    return VELKOR_OK;
}

}  // namespace

extern "C" {

velkor_translator* velkor_translator_new(velkor_direction direction, velkor_rules rules)
{
    // Null answers both an unknown mode and a lack of memory; the caller cannot tell them apart.
    if (!is_known(direction, rules))
        return nullptr;
    return new_translator(engine_direction(direction), engine_rules(rules));
}

velkor_translator* velkor_translator_new_with_vocabulary(const velkor_vocabulary* vocabulary,
                                                         velkor_direction direction)
{
    // A vocabulary of one's own takes no rules argument. The constant only fills the second
    // parameter of is_known(), so what is tested here is the direction.
    if (vocabulary == nullptr || !is_known(direction, VELKOR_RULES_PIPELINE))
        return nullptr;
    return new_translator(vocabulary->words, engine_direction(direction));
}

void velkor_translator_free(velkor_translator* translator)
{
    delete translator;
}

size_t velkor_output_bound(const velkor_translator* translator, size_t input_size)
{
    // The result can also be the largest size_t, for which velkor_feed() returns
    // VELKOR_ERROR_SPACE whatever the capacity.
    return translator == nullptr ? 0 : translator->converter.output_bound(input_size);
}

velkor_status velkor_feed(velkor_translator* translator, const char* input, size_t input_size, char* output,
                          size_t output_capacity, size_t* output_size)
{
    // A null input is accepted when its size is zero.
    if (input == nullptr && input_size > 0)
        return VELKOR_ERROR_ARGUMENT;
    return write_checked(translator, input_size, output, output_capacity, output_size,
                         [&](engine::word_converter& converter) {
                             // `write` returns the end of what it wrote, so giving back `output`
                             // itself reports zero bytes and leaves the converter untouched.
                             return input_size == 0 ? output : converter.feed({input, input_size}, output);
                         });
}

velkor_status velkor_finish(velkor_translator* translator, char* output, size_t output_capacity, size_t* output_size)
{
    // Finishing adds no input, so the room it demands is the bound for zero bytes.
    return write_checked(translator, 0, output, output_capacity, output_size,
                         [&](engine::word_converter& converter) { return converter.finish(output); });
}

velkor_status velkor_cut(velkor_rules rules, const char* text, size_t size, size_t* cut_at, int* inside_word)
{
    if (!is_known(rules) || (text == nullptr && size > 0) || cut_at == nullptr || inside_word == nullptr)
        return VELKOR_ERROR_ARGUMENT;
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text);
    // The classic cut needs no table, so this path ends before anything that could run out of
    // memory.
    if (rules == VELKOR_RULES_CLASSIC)
        return cut_result(engine::cut_classic(bytes, size), cut_at, inside_word);
    // `table` stays in scope until the return, so the index pointers taken from it are not used
    // after it is gone.
    const engine::vocabulary_hold table = engine::vocabulary::built_in();
    if (table == nullptr)
        return VELKOR_ERROR_MEMORY;
    // No direction is passed to this function, so the cut is looked for with the indexes of both.
    const engine::vocabulary_index* const both[]
        = {table->index(engine::direction::english_to_velkor), table->index(engine::direction::velkor_to_english)};
    if (both[0] == nullptr || both[1] == nullptr)
        return VELKOR_ERROR_MEMORY;
    return cut_result(engine::cut_between_phrases(both, bytes, size), cut_at, inside_word);
}

size_t velkor_cut_window(void)
{
    // Without a rules argument the answer has to serve either kind of cut: windows of 50 and 80
    // would give 80.
    return std::max(engine::classic_cut_window, engine::phrase_cut_window(engine::built_in_longest_key()));
}

velkor_status velkor_translator_cut(const velkor_translator* translator, const char* text, size_t size, size_t* cut_at,
                                    int* inside_word)
{
    if (translator == nullptr || (text == nullptr && size > 0) || cut_at == nullptr || inside_word == nullptr)
        return VELKOR_ERROR_ARGUMENT;
    // The translator's own converter looks for the cut, so unlike velkor_cut() this needs neither
    // rules nor the built-in table.
    return cut_result(translator->converter.cut(reinterpret_cast<const unsigned char*>(text), size), cut_at,
                      inside_word);
}

size_t velkor_translator_cut_window(const velkor_translator* translator)
{
    return translator == nullptr ? 0 : translator->converter.cut_window();
}

velkor_status velkor_go_on_inside_word(velkor_translator* translator)
{
    // A refusal by the converter is reported with the same status as a null translator.
    if (translator == nullptr || !translator->converter.go_on_inside_long_word())
        return VELKOR_ERROR_ARGUMENT;
    return VELKOR_OK;
}

char* velkor_translate(velkor_direction direction, velkor_rules rules, const char* input, size_t input_size,
                       size_t* output_size)
{
    if (!is_known(direction, rules) || (input == nullptr && input_size > 0))
        return nullptr;
    velkor_translator* const translator = velkor_translator_new(direction, rules);
    if (translator == nullptr)
        return nullptr;
    // Feeding and finishing each get a share of one block, sized by the bounds for the whole input
    // and for no input.
    const std::size_t fed_room = translator->converter.output_bound(input_size);
    const std::size_t finish_room = translator->converter.output_bound(0);
    // The sum is tested by subtraction because adding first could wrap round to a small block.
    // With a finish_room of 10, fed_room may be at most the largest size_t less 11, the last byte
    // being for the NUL.
    auto* const output = fed_room == no_bound || fed_room > no_bound - finish_room - 1
        ? nullptr
        : static_cast<char*>(std::malloc(fed_room + finish_room + 1));
    if (output == nullptr) {
        velkor_translator_free(translator);
        return nullptr;
    }
    // Both start at zero because a call that fails leaves its size unset.
    std::size_t fed = 0;
    std::size_t finished = 0;
    velkor_feed(translator, input, input_size, output, fed_room, &fed);
    // Finishing writes right behind the fed bytes, so the two parts join without a gap.
    velkor_finish(translator, output + fed, finish_room, &finished);
    velkor_translator_free(translator);
    const std::size_t size = fed + finished;
    // The NUL is not counted in `*output_size`: 12 bytes fed and 3 finished put it at index 15,
    // report 15 and shrink the block to 16.
    output[size] = '\0';
    if (output_size != nullptr)
        *output_size = size;
    // The bound leaves room to spare; give it back, keeping the block if the system will not.
    auto* const fitted = static_cast<char*>(std::realloc(output, size + 1));
    return fitted != nullptr ? fitted : output;
}

void velkor_free(void* translation)
{
    // Matches the malloc and realloc in velkor_translate(). Translators and vocabularies come from
    // new and have free functions of their own.
    std::free(translation);
}

size_t velkor_vocabulary_size(void)
{
    return engine::keyword_count;
}

velkor_status velkor_vocabulary_pair(size_t row, const char** english, const char** velkor)
{
    // The row is checked before the table is indexed. The strings handed out were not allocated
    // for the caller and must not go to velkor_free().
    if (row >= engine::keyword_count || english == nullptr || velkor == nullptr)
        return VELKOR_ERROR_ARGUMENT;
    *english = engine::keywords[row].english;
    *velkor = engine::keywords[row].velkor;
    return VELKOR_OK;
}

velkor_status velkor_vocabulary_parse(const char* text, size_t size, velkor_vocabulary** vocabulary,
                                      velkor_vocabulary_error* error)
{
    // Past this check `*vocabulary` is cleared, so a failed parse leaves null there and not an old
    // pointer.
    if (vocabulary == nullptr || (text == nullptr && size > 0))
        return VELKOR_ERROR_ARGUMENT;
    *vocabulary = nullptr;
    return made_vocabulary(engine::vocabulary::parse({text, size}), vocabulary, error);
}

velkor_status velkor_vocabulary_from_pairs(size_t count, const char* const* from, const size_t* from_sizes,
                                           const char* const* to, const size_t* to_sizes,
                                           velkor_vocabulary** vocabulary, velkor_vocabulary_error* error)
{
    // With a count of zero the four arrays may be null, since none is read.
    if (vocabulary == nullptr
        || (count > 0 && (from == nullptr || from_sizes == nullptr || to == nullptr || to_sizes == nullptr)))
        return VELKOR_ERROR_ARGUMENT;
    *vocabulary = nullptr;
    // All pairs are checked before any is handed on. A null string with size zero passes as an
    // empty one; `error` is not filled for an argument fault.
    for (size_t k = 0; k < count; ++k)
        if ((from[k] == nullptr && from_sizes[k] > 0) || (to[k] == nullptr && to_sizes[k] > 0))
            return VELKOR_ERROR_ARGUMENT;
    return made_vocabulary(engine::vocabulary::from_pairs(count, from, from_sizes, to, to_sizes), vocabulary, error);
}

void velkor_vocabulary_free(velkor_vocabulary* vocabulary)
{
    delete vocabulary;
}

size_t velkor_vocabulary_pair_count(const velkor_vocabulary* vocabulary)
{
    return vocabulary == nullptr ? 0 : vocabulary->words->size();
}

velkor_status velkor_vocabulary_entry(const velkor_vocabulary* vocabulary, size_t row, const char** from,
                                      size_t* from_size, const char** to, size_t* to_size)
{
    // The handle is tested first, as the row check dereferences it.
    if (vocabulary == nullptr || row >= vocabulary->words->size() || from == nullptr || from_size == nullptr
        || to == nullptr || to_size == nullptr)
        return VELKOR_ERROR_ARGUMENT;
    // Only pointers and sizes are handed out, no copies. A string_view promises no NUL at its end,
    // so the caller has to go by the sizes.
    const std::string_view key = vocabulary->words->from(row);
    const std::string_view value = vocabulary->words->to(row);
    *from = key.data();
    *from_size = key.size();
    *to = value.data();
    *to_size = value.size();
    return VELKOR_OK;
}

const char* velkor_status_string(velkor_status status)
{
    // There is no default label, which lets a compiler warn when a new status lacks its text.
    // Values outside the enum fall through to the last return.
    switch (status) {
    case VELKOR_OK:
        return "success";
    case VELKOR_ERROR_ARGUMENT:
        return "invalid argument";
    case VELKOR_ERROR_SPACE:
        return "output buffer smaller than the output bound";
    case VELKOR_ERROR_MEMORY:
        return "out of memory";
    case VELKOR_ERROR_VOCABULARY:
        return "vocabulary not well formed";
    case VELKOR_ERROR_NO_CUT:
        return "no place to cut the text";
    }
    return "unknown status";
}

const char* velkor_version(void)
{
    return VELKOR_VERSION_STRING;
}

}  // extern "C"
