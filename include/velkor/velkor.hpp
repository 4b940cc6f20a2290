// libvelkor for C++: the C API of velkor.h behind a class that owns its translator and reports failures as
// exceptions. Everything here is inline, so the library's binary interface stays the C one.
#pragma once

#include <velkor/velkor.h>

#include <cstddef>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velkor {

// velkor.h's velkor_direction and velkor_rules, scoped: each value is the C one, so a cast converts either way.
enum class direction { english_to_velkor = VELKOR_ENGLISH_TO_VELKOR, velkor_to_english = VELKOR_VELKOR_TO_ENGLISH };

enum class rules { pipeline = VELKOR_RULES_PIPELINE, classic = VELKOR_RULES_CLASSIC };

// Throws what a status other than VELKOR_OK stands for.
inline void check(velkor_status status)
{
    switch (status) {
    case VELKOR_OK:
        return;
    case VELKOR_ERROR_MEMORY:
        throw std::bad_alloc();
    case VELKOR_ERROR_SPACE:
        throw std::length_error(std::string("velkor: ") + velkor_status_string(status));
    case VELKOR_ERROR_ARGUMENT:
        break;
    case VELKOR_ERROR_VOCABULARY:
    case VELKOR_ERROR_NO_CUT:
        throw std::runtime_error(std::string("velkor: ") + velkor_status_string(status));
    }
    throw std::invalid_argument(std::string("velkor: ") + velkor_status_string(status));
}

// A vocabulary text or list of pairs that is not well formed: what() is the reason, line() where.
class vocabulary_error : public std::runtime_error {
public:
    vocabulary_error(const velkor_vocabulary_error& error)
        : std::runtime_error(error.reason != nullptr ? error.reason : "bad vocabulary"), line_(error.line)
    {}

    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

struct word_pair {
    std::string_view english;
    std::string_view velkor;
};

// A vocabulary of one's own, translated under the pipeline rules (see velkor_vocabulary_parse()). Translators
// made from it hold it, so it may go before they do.
class vocabulary {
public:
    // From the text of a vocabulary file.
    static vocabulary parse(std::string_view text)
    {
        velkor_vocabulary_error error{};
        velkor_vocabulary* made = nullptr;
        made_or_thrown(velkor_vocabulary_parse(text.data(), text.size(), &made, &error), error);
        return vocabulary(made);
    }

    // From pairs of byte strings, FROM and TO, held in any range of pairs of string views.
    template <class Pairs>
    static vocabulary from_pairs(const Pairs& pairs)
    {
        std::vector<const char*> from;
        std::vector<std::size_t> from_sizes;
        std::vector<const char*> to;
        std::vector<std::size_t> to_sizes;
        for (const auto& [key, value] : pairs) {
            const std::string_view k(key);
            const std::string_view v(value);
            from.push_back(k.data());
            from_sizes.push_back(k.size());
            to.push_back(v.data());
            to_sizes.push_back(v.size());
        }
        velkor_vocabulary_error error{};
        velkor_vocabulary* made = nullptr;
        made_or_thrown(velkor_vocabulary_from_pairs(from.size(), from.data(), from_sizes.data(), to.data(),
                                                    to_sizes.data(), &made, &error),
                       error);
        return vocabulary(made);
    }

    vocabulary(const vocabulary&) = delete;
    vocabulary& operator=(const vocabulary&) = delete;
    // A vocabulary moved from holds nothing, and may only be assigned to or destroyed.
    vocabulary(vocabulary&& other) noexcept : vocabulary_(other.vocabulary_) { other.vocabulary_ = nullptr; }
    vocabulary& operator=(vocabulary&& other) noexcept
    {
        if (this != &other) {
            velkor_vocabulary_free(vocabulary_);
            vocabulary_ = other.vocabulary_;
            other.vocabulary_ = nullptr;
        }
        return *this;
    }
    ~vocabulary() { velkor_vocabulary_free(vocabulary_); }

    std::size_t size() const { return velkor_vocabulary_pair_count(vocabulary_); }

    // The pair at `row`, from 0, in the order given: its FROM as `english`, its TO as `velkor`.
    word_pair pair(std::size_t row) const
    {
        const char* from = nullptr;
        const char* to = nullptr;
        std::size_t from_size = 0;
        std::size_t to_size = 0;
        if (velkor_vocabulary_entry(vocabulary_, row, &from, &from_size, &to, &to_size) != VELKOR_OK)
            throw std::out_of_range("velkor: no such vocabulary row");
        return {{from, from_size}, {to, to_size}};
    }

    const velkor_vocabulary* get() const { return vocabulary_; }

private:
    explicit vocabulary(velkor_vocabulary* made) : vocabulary_(made) {}

    static void made_or_thrown(velkor_status status, const velkor_vocabulary_error& error)
    {
        if (status == VELKOR_ERROR_VOCABULARY)
            throw vocabulary_error(error);
        check(status);
    }

    velkor_vocabulary* vocabulary_;
};

// Where a text may be cut for translators working side by side, from the bytes after the wanted place: see
// velkor_cut().
struct text_cut {
    std::size_t at;
    bool inside_word;
};

class translator {
public:
    translator(direction from, velkor::rules rules)
        : translator_(velkor_translator_new(static_cast<velkor_direction>(from), static_cast<velkor_rules>(rules)))
    {
        if (translator_ == nullptr)
            throw std::bad_alloc();
    }

    // A translator over a vocabulary of one's own, under the pipeline rules.
    translator(const vocabulary& words, direction from)
        : translator_(velkor_translator_new_with_vocabulary(words.get(), static_cast<velkor_direction>(from)))
    {
        if (translator_ == nullptr)
            throw std::bad_alloc();
    }

    translator(const translator&) = delete;
    translator& operator=(const translator&) = delete;
    // A translator moved from owns nothing, and may only be assigned to or destroyed.
    translator(translator&& other) noexcept : translator_(other.translator_) { other.translator_ = nullptr; }
    translator& operator=(translator&& other) noexcept
    {
        if (this != &other) {
            velkor_translator_free(translator_);
            translator_ = other.translator_;
            other.translator_ = nullptr;
        }
        return *this;
    }
    ~translator() { velkor_translator_free(translator_); }

    // The room one feed() of `input_size` bytes, or one finish(), may need in its output buffer.
    std::size_t output_bound(std::size_t input_size) const { return velkor_output_bound(translator_, input_size); }

    // Translates `input` into `output` (room for `capacity` bytes, at least output_bound(input.size())) and
    // returns the number of bytes written; a word still open at the end is held for the next call.
    std::size_t feed(std::string_view input, char* output, std::size_t capacity)
    {
        std::size_t written = 0;
        check(velkor_feed(translator_, input.data(), input.size(), output, capacity, &written));
        return written;
    }

    // Ends the text, writing the word still held; the translator is then ready for a new text.
    std::size_t finish(char* output, std::size_t capacity)
    {
        std::size_t written = 0;
        check(velkor_finish(translator_, output, capacity, &written));
        return written;
    }

    // The text goes on with a word too long to be translated, as cut() found: see velkor_go_on_inside_word().
    void go_on_inside_word() { check(velkor_go_on_inside_word(translator_)); }

    // Where a text may be cut for this translator's vocabulary, direction and rules, from the bytes after the
    // wanted place (cut_window() of them, or fewer where the text ends); none when they hold no such place.
    std::optional<text_cut> cut(std::string_view after) const
    {
        std::size_t at = 0;
        int inside_word = 0;
        const velkor_status status = velkor_translator_cut(translator_, after.data(), after.size(), &at, &inside_word);
        if (status == VELKOR_ERROR_NO_CUT)
            return std::nullopt;
        check(status);
        return text_cut{at, inside_word != 0};
    }

    std::size_t cut_window() const { return velkor_translator_cut_window(translator_); }

    // The same, appending to a string.
    void feed(std::string_view input, std::string& output)
    {
        append(output, output_bound(input.size()), [&](char* out, std::size_t room) { return feed(input, out, room); });
    }

    void finish(std::string& output)
    {
        append(output, output_bound(0), [&](char* out, std::size_t room) { return finish(out, room); });
    }

private:
    template <class Write>
    static void append(std::string& output, std::size_t room, Write write)
    {
        const std::size_t used = output.size();
        output.resize(used + room);
        output.resize(used + write(output.data() + used, room));
    }

    velkor_translator* translator_;
};

namespace detail {

inline std::string translate_whole(std::string_view input, translator&& t)
{
    std::string output;
    t.feed(input, output);
    t.finish(output);
    return output;
}

}  // namespace detail

// The translation of a whole text.
inline std::string translate(std::string_view input, direction from, velkor::rules rules)
{
    return detail::translate_whole(input, translator(from, rules));
}

// The same over a vocabulary of one's own.
inline std::string translate(std::string_view input, const vocabulary& words, direction from)
{
    return detail::translate_whole(input, translator(words, from));
}

inline text_cut cut(velkor::rules rules, std::string_view after)
{
    std::size_t at = 0;
    int inside_word = 0;
    check(velkor_cut(static_cast<velkor_rules>(rules), after.data(), after.size(), &at, &inside_word));
    return {at, inside_word != 0};
}

inline std::size_t cut_window()
{
    return velkor_cut_window();
}

inline std::size_t vocabulary_size()
{
    return velkor_vocabulary_size();
}

// The pair at `row`, from 0, in the vocabulary's order.
inline word_pair vocabulary_pair(std::size_t row)
{
    const char* english = nullptr;
    const char* velkor = nullptr;
    if (velkor_vocabulary_pair(row, &english, &velkor) != VELKOR_OK)
        throw std::out_of_range("velkor: no such vocabulary row");
    return {english, velkor};
}

inline std::string_view version()
{
    return velkor_version();
}

}  // namespace velkor
