#include "word_converter.hpp"

#include "rules.hpp"

#include <utility>

#include <cstring>
#include <limits>

namespace velkor::engine {

namespace {

using byte = unsigned char;

#if defined(__x86_64__)
// The AVX2 kernel, compiled for AVX2 (and the bit instructions of every CPU that has it) here alone, so that
// the rest of the program runs on any x86-64 CPU; flattened, so that the block copies inline into it.
template <class Rules, class Index>
[[gnu::target("avx2,bmi,bmi2"), gnu::flatten]] block_progress translate_blocks_avx2(const byte* p, const byte* end,
                                                                                    char* out, const Index& index)
{
    return translate_blocks<avx2_blocks, Rules>(p, end, out, index);
}

// The AVX-512 kernel, compiled as the AVX2 one is.
template <class Rules, class Index>
[[gnu::target("avx512f,avx512bw,bmi,bmi2"), gnu::flatten]] block_progress
translate_blocks_avx512(const byte* p, const byte* end, char* out, const Index& index)
{
    return translate_blocks<avx512_blocks, Rules>(p, end, out, index);
}
#endif

template <class Rules, class Index>
block_progress (*blocks_for(kernel k))(const byte*, const byte*, char*, const Index&)
{
    if (!runs_here(k))
        k = kernel::portable;
    switch (k) {
#if defined(__x86_64__)
    case kernel::avx512:
        return translate_blocks_avx512<Rules, Index>;
    case kernel::avx2:
        return translate_blocks_avx2<Rules, Index>;
    case kernel::sse2:
        return translate_blocks<sse2_blocks, Rules, Index>;
#endif
#if defined(__wasm_simd128__)
    case kernel::simd128:
        return translate_blocks<simd128_blocks, Rules, Index>;
#endif
    default:
        return translate_blocks<portable_blocks, Rules, Index>;
    }
}

// Writes a word's letters as an untranslated word comes out: the first as it was, the rest as the rules say.
template <class Rules>
char* copy_as_untranslated(const byte* from, const byte* to, char* out)
{
    *out++ = static_cast<char>(*from++);
    while (from != to)
        *out++ = untranslated<Rules>(*from++);
    return out;
}

}  // namespace

word_converter::word_converter(direction from, engine::rules rules, kernel blocks)
    : word_converter(rules == engine::rules::pipeline ? vocabulary::built_in() : vocabulary_hold(), from, rules, blocks)
{}

word_converter::word_converter(vocabulary_hold words, direction from, kernel blocks)
    : word_converter(std::move(words), from, engine::rules::pipeline, blocks)
{}

word_converter::word_converter(vocabulary_hold words, direction from, engine::rules rules, kernel blocks)
    : index_(index_for(from)), rules_(rules), words_(std::move(words)),
      phrases_(words_ != nullptr ? words_->index(from) : nullptr),
      feed_(words_ != nullptr ? &word_converter::feed_phrases : &word_converter::feed_by<classic_rules>),
      translate_blocks_(words_ != nullptr ? nullptr : blocks_for<classic_rules, keyword_index>(blocks)),
      translate_phrase_blocks_(words_ != nullptr ? blocks_for<pipeline_rules, vocabulary_index>(blocks) : nullptr)
{}

std::size_t word_converter::output_bound(std::size_t input_size) const
{
    // Every byte grows at most by the index's growth and a held word or phrase adds its bytes; beyond that the
    // kernel writes ahead, and a lookup reads a whole key's width from the start of a word.
    const std::size_t growth = phrases_ != nullptr ? phrases_->growth() : index_.growth();
    const std::size_t held = phrases_ != nullptr ? phrases_->longest_key() : index_.longest_key();
    const std::size_t fixed = write_ahead + keyword_index::max_key_letters;
    const std::size_t most = (std::numeric_limits<std::size_t>::max() - fixed) / growth - held;
    if (input_size > most)
        return std::numeric_limits<std::size_t>::max();
    return growth * (input_size + held) + fixed;
}

template <class Rules>
char* word_converter::feed_by(std::string_view input, char* out)
{
    const auto* p = reinterpret_cast<const byte*>(input.data());
    const auto* const end = p + input.size();
    if (streaming_ || held_length_ > 0) {
        const progress continued = continue_word<Rules>(p, end, out);
        p = continued.in;
        out = continued.out;
    }

    const block_progress fast = translate_blocks_(p, end, out, index_);
    p = fast.in;
    out = fast.out;
    // The open word, if any: its letters so far are written, and end just before `out`.
    const byte* word = fast.open_word;
    for (; p != end; ++p) {
        if (is_word_byte<Rules>(*p)) {
            if (word == nullptr)
                word = p;
            *out++ = word == p ? static_cast<char>(*p) : untranslated<Rules>(*p);
            continue;
        }
        if (word != nullptr) {
            out = end_word<Rules>(out - (p - word), static_cast<std::size_t>(p - word));
            word = nullptr;
        }
        *out++ = static_cast<char>(*p);
    }
    if (word != nullptr)
        out = hold_word(word, static_cast<std::size_t>(end - word), out);
    return out;
}

char* word_converter::finish(char* out)
{
    streaming_ = false;
    if (pending_size_ > 0) {
        const std::size_t size = pending_size_;
        pending_size_ = 0;
        return translate_tail(pending_, pending_ + size, out, true).out;
    }
    if (held_length_ == 0)
        return out;
    return flush_held<classic_rules>(out);
}

bool word_converter::go_on_inside_long_word()
{
    if (streaming_ || held_length_ > 0 || pending_size_ > 0)
        return false;
    streaming_ = true;
    return true;
}

std::optional<text_cut> word_converter::cut(const unsigned char* text, std::size_t size) const
{
    if (rules_ == engine::rules::classic)
        return cut_classic(text, size);
    const vocabulary_index* const indexes[] = {phrases_};
    return cut_between_phrases(indexes, text, size);
}

std::size_t word_converter::cut_window() const
{
    return rules_ == engine::rules::classic ? classic_cut_window : phrase_cut_window(phrases_->longest_key());
}

// The letters at the start of a piece that go on with the word left open by the last one.
template <class Rules>
word_converter::progress word_converter::continue_word(const byte* p, const byte* end, char* out)
{
    const byte* run = p;
    while (p != end && is_word_byte<Rules>(*p))
        ++p;
    const auto run_length = static_cast<std::size_t>(p - run);
    if (!streaming_ && held_length_ + run_length <= index_.longest_key()) {
        std::memcpy(held_ + held_length_, run, run_length);
        held_length_ += run_length;
        return {p, p != end ? flush_held<Rules>(out) : out};
    }
    if (!streaming_) {
        // The word has outgrown every key: it is written as it streams.
        const auto* const held = reinterpret_cast<const byte*>(held_);
        out = copy_as_untranslated<Rules>(held, held + held_length_, out);
        held_length_ = 0;
    }
    while (run != p)
        *out++ = untranslated<Rules>(*run++);
    streaming_ = p == end;
    return {p, out};
}

// A word that runs to the end of the piece, its `length` letters written just before `out`, may go on in the
// next. Returns where the output ends: before the word when it is held.
char* word_converter::hold_word(const byte* word, std::size_t length, char* out)
{
    if (length > index_.longest_key()) {
        streaming_ = true;
        return out;
    }
    std::memcpy(held_, word, length);
    held_length_ = length;
    return out - length;
}

template <class Rules>
char* word_converter::flush_held(char* out)
{
    const auto* const held = reinterpret_cast<const byte*>(held_);
    copy_as_untranslated<Rules>(held, held + held_length_, out);
    out = end_word<Rules>(out, held_length_);
    held_length_ = 0;
    return out;
}

// The `length` letters at `word_out`, written as an untranslated word, become their translation if the
// vocabulary has one. Returns the end of the word's text.
template <class Rules>
char* word_converter::end_word(char* word_out, std::size_t length) const
{
    const auto* const letters = reinterpret_cast<const byte*>(word_out);
    const keyword_index::entry* const found = index_.find(letters, length);
    return found == nullptr ? word_out + length : write_translation<Rules>(letters, length, *found, word_out);
}

}  // namespace velkor::engine
