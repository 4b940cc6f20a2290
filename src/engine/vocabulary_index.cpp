#include "vocabulary_index.hpp"

#include <algorithm>
#include <functional>
#include <new>

namespace velkor::engine {

namespace {

using byte = unsigned char;

bool is_word_byte_of(char c)
{
    return is_word_byte<pipeline_rules>(static_cast<byte>(c));
}

// A key matches only from a word's start to a word's end. On the way back the values are the keys, and a value
// may be longer than a file's key: one of more than vocabulary::longest_key bytes is no key either, so that the
// text a translator holds back for a possible key, and a cut's window, stay bounded by the file format's limit.
bool can_match(std::string_view key)
{
    return !key.empty() && key.size() <= vocabulary::longest_key && is_word_byte_of(key.front())
        && is_word_byte_of(key.back());
}

std::size_t first_word_size(std::string_view key)
{
    return static_cast<std::size_t>(std::find_if_not(key.begin(), key.end(), is_word_byte_of) - key.begin());
}

std::size_t longest_run_of_word_bytes(std::string_view key)
{
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const char c : key) {
        run = is_word_byte_of(c) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

bool is_ascii_letters(std::string_view key)
{
    return std::all_of(key.begin(), key.end(), [](char c) { return is_letter(static_cast<byte>(c)); });
}

// A byte of a key matches a byte of the text when both fold alike: ASCII letters in either case, every other
// byte exactly.
byte fold(char c)
{
    const auto b = static_cast<byte>(c);
    return is_letter(b) ? static_cast<byte>(b | case_bit) : b;
}

// The same as fold(key) == fold(text), in fewer steps.
bool same_byte(char key, unsigned char text)
{
    const auto b = static_cast<byte>(key);
    return b == text || (is_letter(b) && (b | case_bit) == (text | case_bit));
}

// The order of a group's keys: by their folded bytes, a key before those it begins, then by row.
bool folds_before(std::string_view a, std::uint32_t a_row, std::string_view b, std::uint32_t b_row)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t k = 0; k < common; ++k)
        if (fold(a[k]) != fold(b[k]))
            return fold(a[k]) < fold(b[k]);
    return a.size() != b.size() ? a.size() < b.size() : a_row < b_row;
}

bool fold_alike(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold(x) == fold(y); });
}

}  // namespace

vocabulary_index::vocabulary_index(const vocabulary& words, direction from) : words_(words), from_(from)
{}

const vocabulary_index* vocabulary_index::make(const vocabulary& words, direction from)
{
    auto* const index = new (std::nothrow) vocabulary_index(words, from);
    if (index != nullptr && !index->build()) {
        delete index;
        return nullptr;
    }
    return index;
}

bool vocabulary_index::build()
{
    const vocabulary& words = words_;
    const direction from = from_;
    std::size_t matchable = 0;
    for (std::size_t row = 0; row < words.size(); ++row)
        matchable += can_match(words.key(row, from)) ? 1 : 0;
    // At least as many slots again as entries, and sixteen filter bits a slot, at least as the built-in index
    // has.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(4096, 2 * (matchable + 1)));
    slot_shift_ = 64 - static_cast<unsigned>(std::countr_zero(slots));
    // Each key's entry, by row (0 for a key that never matches).
    fixed_array<std::uint32_t> entry_of;
    if (!slots_.assign_zeros(slots) || !present_.assign_zeros(slots / 4) || !entries_.take_room(matchable + 1)
        || !entry_of.assign_zeros(words.size()))
        return false;
    entries_.push_back(entry{});

    for (std::size_t row = 0; row < words.size(); ++row) {
        const std::string_view key = words.key(row, from);
        if (!can_match(key))
            continue;
        const std::size_t first = first_word_size(key);
        unsigned char padded[max_key_letters] = {};
        std::memcpy(padded, key.data(), std::min(first, max_key_letters));
        entry_of[row] = enter(padded, std::min(first, max_key_letters));
        longest_key_ = std::max(longest_key_, key.size());
        longest_word_ = std::max(longest_word_, longest_run_of_word_bytes(key));
        growth_ = std::max(growth_, (words.value(row, from).size() + key.size() - 1) / key.size());
    }

    // The rows of each entry, in their order: a count of each entry's rows, then their starts.
    fixed_array<std::uint32_t> starts;
    fixed_array<std::uint32_t> rows;
    if (!starts.assign_zeros(entries_.size() + 1) || !rows.assign_zeros(words.size()))
        return false;
    for (const std::uint32_t e : entry_of)
        ++starts[e + 1];
    for (std::size_t e = 1; e < starts.size(); ++e)
        starts[e] += starts[e - 1];
    // Each start moves on past its entry's rows, to the next entry's start, and then back.
    for (std::size_t row = 0; row < words.size(); ++row)
        rows[starts[entry_of[row]]++] = static_cast<std::uint32_t>(row);
    for (std::size_t e = starts.size() - 1; e > 0; --e)
        starts[e] = starts[e - 1];
    starts[0] = 0;
    entry_of = {};

    // Keys of letters alone that fold alike are the same key, the first row's taken: such an entry is on the
    // fast path; every other holds its keys in a group.
    const auto plain = [&](std::uint32_t row) {
        const std::string_view key = words.key(row, from);
        return key.size() < max_key_letters && is_ascii_letters(key);
    };
    const auto on_fast_path = [&](std::size_t e) {
        return std::all_of(rows.begin() + starts[e], rows.begin() + starts[e + 1], plain)
            && words.value(rows[starts[e]], from).size() <= inline_value;
    };
    std::size_t groups = 0;
    std::size_t grouped_keys = 0;
    std::size_t group_bytes = 0;
    for (std::size_t e = 1; e < entries_.size(); ++e) {
        if (on_fast_path(e))
            continue;
        ++groups;
        for (std::size_t k = starts[e]; k < starts[e + 1]; ++k) {
            ++grouped_keys;
            group_bytes += 1 + sizeof(std::uint32_t) + words.key(rows[k], from).size();
        }
    }
    if (!group_keys_.take_room(group_bytes) || !key_starts_.take_room(grouped_keys + 1)
        || !group_starts_.take_room(2 * groups + 1))
        return false;

    for (std::size_t e = 1; e < entries_.size(); ++e) {
        std::uint32_t* const first = rows.begin() + starts[e];
        std::uint32_t* const last = rows.begin() + starts[e + 1];
        const std::string_view value = words.value(*first, from);
        entry& made = entries_[e];
        if (on_fast_path(e)) {
            const char first_byte = value.empty() ? '\0' : value.front();
            made.capital_flip = static_cast<unsigned char>(to_upper(first_byte) ^ first_byte);
            std::memcpy(made.value, value.data(), value.size());
            made.kind = static_cast<std::uint8_t>(value.size());
            continue;
        }
        made.kind = group_of_keys;
        const auto number = static_cast<std::uint32_t>(group_starts_.size() / 2 + 1);
        std::memcpy(made.value, &number, sizeof number);
        // Its phrases, then its keys that are the word alone: std::sort, which takes no memory of its own.
        const auto word_alone = [&](std::uint32_t row) {
            const std::string_view key = words.key(row, from);
            return first_word_size(key) == key.size();
        };
        std::sort(first, last, [&](std::uint32_t a, std::uint32_t b) {
            const bool a_alone = word_alone(a);
            return a_alone != word_alone(b) ? !a_alone : folds_before(words.key(a, from), a, words.key(b, from), b);
        });
        const std::uint32_t* const word_keys = std::partition_point(first, last, std::not_fn(word_alone));
        group_starts_.push_back(key_starts_.size());
        std::uint64_t followers = 0;
        bool has_word_key = false;
        for (const std::uint32_t* row = first; row != last; ++row) {
            if (row == word_keys)
                group_starts_.push_back(key_starts_.size());
            const std::string_view key = words.key(*row, from);
            const std::size_t word = first_word_size(key);
            if (word >= max_key_letters)
                followers = ~std::uint64_t{0};
            else if (word < key.size())
                followers |= entry::follower_bit(reinterpret_cast<const unsigned char*>(key.data()) + word);
            else
                has_word_key = true;
            // Of keys alike but for case, the first pair's alone.
            if (row != first && fold_alike(key, words.key(row[-1], from)))
                continue;
            key_starts_.push_back(group_keys_.size());
            group_keys_.push_back(static_cast<char>(key.size()));
            group_keys_.append(reinterpret_cast<const char*>(row), sizeof *row);
            group_keys_.append(key.data(), key.size());
        }
        if (word_keys == last)
            group_starts_.push_back(key_starts_.size());
        std::memcpy(made.value + entry::followers_at, &followers, sizeof followers);
        made.value[entry::word_keys_at] = has_word_key ? 1 : 0;
    }
    group_starts_.push_back(key_starts_.size());
    key_starts_.push_back(group_keys_.size());
    return true;
}

std::uint32_t vocabulary_index::enter(const unsigned char* word, std::size_t length)
{
    const key letters = {word_blocks::block_of(word, 0, length), word_blocks::block_of(word, 1, length)};
    const std::uint64_t top = word_blocks::hash(letters[0], length) >> (slot_shift_ - 4);
    present_[top >> 6] |= std::uint64_t{1} << (top & 63);
    std::size_t k = top >> 4;
    for (; slots_[k] != 0; k = (k + 1) & (slots_.size() - 1))
        if (entries_[slots_[k]].letters == letters)
            return slots_[k];
    entries_.push_back(entry{.letters = letters});
    slots_[k] = static_cast<std::uint32_t>(entries_.size() - 1);
    return slots_[k];
}

// Inlined in both calls of longest_match(): a group of one or two keys costs no more than its compares.
[[gnu::always_inline]] inline vocabulary_index::match
vocabulary_index::longest_of(const std::size_t* first, const std::size_t* last, const unsigned char* word,
                             std::size_t seen, bool text_ends) const
{
    // A key where it starts: its size, its row and its bytes.
    const auto key_at = [this](std::size_t start) {
        return std::string_view(group_keys_.data() + start + 1 + sizeof(std::uint32_t),
                                static_cast<byte>(group_keys_[start]));
    };
    const auto row_at = [this](std::size_t start) {
        std::uint32_t row = 0;
        std::memcpy(&row, group_keys_.data() + start + 1, sizeof row);
        return row;
    };
    // The longest key yet that holds the text up to a word's end.
    match longest{};
    // [first, last) are the keys that hold the text's first `k` bytes, one of `k` bytes first if there is one;
    // while there are many, they are narrowed down a byte at a time.
    constexpr std::ptrdiff_t few_keys = 8;
    std::size_t k = 0;
    for (; last - first > few_keys; ++k) {
        // A key that runs on past the text seen may match, unless the text ends there.
        if (k == seen) {
            if (!text_ends)
                return {.undecided = true};
            return key_at(*first).size() == seen ? match{seen, row_at(*first), true} : longest;
        }
        const char next = static_cast<char>(word[k]);
        if (key_at(*first).size() == k) {
            // It matches where the text's word ends.
            if (!is_word_byte_of(next))
                longest = {.length = k, .row = row_at(*first), .found = true};
            ++first;
        }
        // The keys' bytes here are in order: those that are the text's lie together, and are all of them when
        // the first and the last are, as when keys share a word.
        const byte wanted = fold(next);
        const auto byte_here = [&](std::size_t key) { return fold(key_at(key)[k]); };
        if (byte_here(*first) != wanted || byte_here(last[-1]) != wanted) {
            first = std::partition_point(first, last, [&](std::size_t key) { return byte_here(key) < wanted; });
            last = std::partition_point(first, last, [&](std::size_t key) { return byte_here(key) == wanted; });
        }
    }
    // The few left, each of `k` bytes or more, the last first: of the keys that hold the text, each is the start
    // of those after it, so that the first found is the longest.
    while (first != last) {
        --last;
        const std::string_view key = key_at(*last);
        const std::size_t compared = std::min(key.size(), seen);
        std::size_t b = k;
        while (b < compared && same_byte(key[b], word[b]))
            ++b;
        if (b < compared)
            continue;
        // The whole key is there, followed by a byte that ends the word, or the text ends with it.
        if (key.size() < seen) {
            if (!is_word_byte_of(static_cast<char>(word[key.size()])))
                return {.length = key.size(), .row = row_at(*last), .found = true};
            continue;
        }
        if (!text_ends)
            return {.undecided = true};
        if (key.size() == seen)
            return {.length = key.size(), .row = row_at(*last), .found = true};
    }
    return longest;
}

vocabulary_index::match vocabulary_index::longest_match(const entry& found, const unsigned char* word,
                                                        const unsigned char* end, bool text_ends,
                                                        bool word_keys_only) const
{
    const auto seen = static_cast<std::size_t>(end - word);
    const std::size_t* const parts = group_starts_.begin() + 2 * (std::size_t{found.group()} - 1);
    const std::size_t* const word_keys = key_starts_.begin() + parts[1];
    if (!word_keys_only) {
        // A phrase is longer than the word alone, and one that may match leaves the word undecided.
        const match phrase = longest_of(key_starts_.begin() + parts[0], word_keys, word, seen, text_ends);
        if (phrase.found || phrase.undecided)
            return phrase;
    }
    return longest_of(word_keys, key_starts_.begin() + parts[2], word, seen, text_ends);
}

}  // namespace velkor::engine
