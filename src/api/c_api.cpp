// The C API of velkor.h over the word converter. Nothing here throws: the converter allocates nothing, and
// every allocation is a nothrow one whose failure is reported.

#include "api/modes.hpp"
#include "engine/keywords.hpp"
#include "engine/text_cut.hpp"
#include "engine/word_converter.hpp"

#include <velkor/velkor.h>

#include <cstdlib>
#include <limits>
#include <new>

namespace engine = velkor::engine;

struct velkor_translator {
    engine::word_converter converter;
};

namespace {

constexpr std::size_t no_bound = std::numeric_limits<std::size_t>::max();

bool is_known(velkor_rules rules)
{
    return rules == VELKOR_RULES_PIPELINE || rules == VELKOR_RULES_CLASSIC;
}

bool is_known(velkor_direction direction, velkor_rules rules)
{
    return (direction == VELKOR_ENGLISH_TO_VELKOR || direction == VELKOR_VELKOR_TO_ENGLISH) && is_known(rules);
}

engine::word_converter converter_for(velkor_direction direction, velkor_rules rules)
{
    return {velkor::api::engine_direction(direction), velkor::api::engine_rules(rules)};
}

// Checks what velkor_feed() and velkor_finish() share, then lets `write` translate into `output`.
template <class Write>
velkor_status write_checked(velkor_translator* translator, std::size_t input_size, const char* output,
                            std::size_t output_capacity, std::size_t* output_size, Write write)
{
    if (translator == nullptr || output_size == nullptr || output == nullptr)
        return VELKOR_ERROR_ARGUMENT;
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
    if (!is_known(direction, rules))
        return nullptr;
    // The converter allocates nothing and never throws. Built in memory already there, it needs no path that
    // gives the memory back when building throws, which a nothrow new of the whole would compile, and with it
    // a global symbol of the C++ exception runtime, DW.ref.__gxx_personality_v0, defined in libvelkor.a.
    void* const memory = ::operator new(sizeof(velkor_translator), std::nothrow);
    return memory == nullptr ? nullptr : new (memory) velkor_translator{converter_for(direction, rules)};
}

void velkor_translator_free(velkor_translator* translator)
{
    delete translator;
}

size_t velkor_output_bound(const velkor_translator* translator, size_t input_size)
{
    return translator == nullptr ? 0 : translator->converter.output_bound(input_size);
}

velkor_status velkor_feed(velkor_translator* translator, const char* input, size_t input_size, char* output,
                          size_t output_capacity, size_t* output_size)
{
    if (input == nullptr && input_size > 0)
        return VELKOR_ERROR_ARGUMENT;
    return write_checked(translator, input_size, output, output_capacity, output_size,
                         [&](engine::word_converter& converter) {
                             return input_size == 0 ? output : converter.feed({input, input_size}, output);
                         });
}

velkor_status velkor_finish(velkor_translator* translator, char* output, size_t output_capacity, size_t* output_size)
{
    return write_checked(translator, 0, output, output_capacity, output_size,
                         [&](engine::word_converter& converter) { return converter.finish(output); });
}

velkor_status velkor_cut(velkor_rules rules, const char* text, size_t size, size_t* cut_at, int* inside_word)
{
    if (!is_known(rules) || (text == nullptr && size > 0) || cut_at == nullptr || inside_word == nullptr)
        return VELKOR_ERROR_ARGUMENT;
    const engine::text_cut cut
        = engine::cut_text(velkor::api::engine_rules(rules), reinterpret_cast<const unsigned char*>(text), size);
    *cut_at = cut.at;
    *inside_word = cut.inside_word ? 1 : 0;
    return VELKOR_OK;
}

size_t velkor_cut_window(void)
{
    return engine::cut_window;
}

velkor_status velkor_go_on_inside_word(velkor_translator* translator)
{
    if (translator == nullptr || !translator->converter.go_on_inside_long_word())
        return VELKOR_ERROR_ARGUMENT;
    return VELKOR_OK;
}

char* velkor_translate(velkor_direction direction, velkor_rules rules, const char* input, size_t input_size,
                       size_t* output_size)
{
    if (!is_known(direction, rules) || (input == nullptr && input_size > 0))
        return nullptr;
    velkor_translator translator{converter_for(direction, rules)};
    const std::size_t fed_room = translator.converter.output_bound(input_size);
    const std::size_t finish_room = translator.converter.output_bound(0);
    if (fed_room == no_bound || fed_room > no_bound - finish_room - 1)
        return nullptr;
    auto* const output = static_cast<char*>(std::malloc(fed_room + finish_room + 1));
    if (output == nullptr)
        return nullptr;
    std::size_t fed = 0;
    std::size_t finished = 0;
    velkor_feed(&translator, input, input_size, output, fed_room, &fed);
    velkor_finish(&translator, output + fed, finish_room, &finished);
    const std::size_t size = fed + finished;
    output[size] = '\0';
    if (output_size != nullptr)
        *output_size = size;
    // The bound leaves room to spare; give it back, keeping the block if the system will not.
    auto* const fitted = static_cast<char*>(std::realloc(output, size + 1));
    return fitted != nullptr ? fitted : output;
}

void velkor_free(void* translation)
{
    std::free(translation);
}

size_t velkor_vocabulary_size(void)
{
    return engine::keyword_count;
}

velkor_status velkor_vocabulary_pair(size_t row, const char** english, const char** velkor)
{
    if (row >= engine::keyword_count || english == nullptr || velkor == nullptr)
        return VELKOR_ERROR_ARGUMENT;
    *english = engine::keywords[row].english;
    *velkor = engine::keywords[row].velkor;
    return VELKOR_OK;
}

const char* velkor_status_string(velkor_status status)
{
    switch (status) {
    case VELKOR_OK:
        return "success";
    case VELKOR_ERROR_ARGUMENT:
        return "invalid argument";
    case VELKOR_ERROR_SPACE:
        return "output buffer smaller than the output bound";
    case VELKOR_ERROR_MEMORY:
        return "out of memory";
    }
    return "unknown status";
}

const char* velkor_version(void)
{
    return VELKOR_VERSION_STRING;
}

}  // extern "C"
