#include "vocabulary_index.hpp"

#include <algorithm>
#include <new>

namespace velkor::engine {

namespace {

using byte = unsigned char;

bool is_word_byte_of(char c)
{
    return is_word_byte<pipeline_rules>(static_cast<byte>(c));
}

// A key matches only from a word's start to a word's end.
bool can_match(std::string_view key)
{
    return !key.empty() && is_word_byte_of(key.front()) && is_word_byte_of(key.back());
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

// A byte of a key against a byte of the text: ASCII letters in either case, every other byte exactly.
bool same_byte(byte key, byte text)
{
    return key == text || (is_letter(key) && (key | case_bit) == (text | case_bit));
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
    std::size_t group_bytes = 0;
    for (std::size_t e = 1; e < entries_.size(); ++e) {
        if (on_fast_path(e))
            continue;
        ++groups;
        for (std::size_t k = starts[e]; k < starts[e + 1]; ++k)
            group_bytes += 1 + sizeof(std::uint32_t) + words.key(rows[k], from).size();
    }
    if (!group_keys_.take_room(group_bytes) || !group_starts_.take_room(groups + 1))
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
        const auto number = static_cast<std::uint32_t>(group_starts_.size() + 1);
        std::memcpy(made.value, &number, sizeof number);
        group_starts_.push_back(group_keys_.size());
        // The longest first, then in their order: std::sort, which takes no memory of its own.
        std::sort(first, last, [&](std::uint32_t a, std::uint32_t b) {
            const std::size_t a_size = words.key(a, from).size();
            const std::size_t b_size = words.key(b, from).size();
            return a_size != b_size ? a_size > b_size : a < b;
        });
        std::uint64_t followers = 0;
        std::uint16_t word_keys = entry::no_word_key;
        for (const std::uint32_t* row = first; row != last; ++row) {
            const std::string_view key = words.key(*row, from);
            const std::size_t word = first_word_size(key);
            if (word >= max_key_letters)
                followers = ~std::uint64_t{0};
            else if (word < key.size())
                followers |= entry::follower_bit(reinterpret_cast<const unsigned char*>(key.data()) + word);
            else if (word_keys == entry::no_word_key) {
                const std::size_t at = group_keys_.size() - group_starts_[group_starts_.size() - 1];
                word_keys = at < entry::no_word_key ? static_cast<std::uint16_t>(at) : 0;
            }
            group_keys_.push_back(static_cast<char>(key.size()));
            group_keys_.append(reinterpret_cast<const char*>(row), sizeof *row);
            group_keys_.append(key.data(), key.size());
        }
        std::memcpy(made.value + entry::followers_at, &followers, sizeof followers);
        std::memcpy(made.value + entry::word_keys_at, &word_keys, sizeof word_keys);
    }
    group_starts_.push_back(group_keys_.size());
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

vocabulary_index::match vocabulary_index::longest_match(const entry& found, const unsigned char* word,
                                                        const unsigned char* end, bool text_ends,
                                                        bool word_keys_only) const
{
    const auto seen = static_cast<std::size_t>(end - word);
    const char* key_at
        = group_keys_.data() + group_starts_[found.group() - 1] + (word_keys_only ? found.word_keys() : 0);
    const char* const last = group_keys_.data() + group_starts_[found.group()];
    while (key_at != last) {
        // A candidate: its size, its row and its bytes.
        const auto size = static_cast<unsigned char>(*key_at);
        std::uint32_t row = 0;
        std::memcpy(&row, key_at + 1, sizeof row);
        const char* const key = key_at + 1 + sizeof row;
        key_at = key + size;
        const std::size_t compared = std::min<std::size_t>(size, seen);
        std::size_t k = 0;
        while (k < compared && same_byte(static_cast<byte>(key[k]), word[k]))
            ++k;
        if (k < compared)
            continue;
        // The whole key is there, followed by a byte that ends the word, or the text ends with it.
        if (size < seen) {
            if (!is_word_byte<pipeline_rules>(word[size]))
                return {.length = size, .row = row, .found = true};
            continue;
        }
        if (!text_ends)
            return {.undecided = true};
        if (size == seen)
            return {.length = size, .row = row, .found = true};
    }
    return {};
}

}  // namespace velkor::engine
