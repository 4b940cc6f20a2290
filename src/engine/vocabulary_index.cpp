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

// What a key's entry takes from it, read once: the size of its first word, the longest run of word bytes in it,
// and whether it is that word alone, of ASCII letters.
struct key_shape {
    std::size_t first_word;
    std::size_t longest_word;
    bool letters_alone;
};

// The bytes of a key that its entry is entered by: its first word, as far as the compare.
std::size_t entered_size(const key_shape& shape)
{
    return std::min(shape.first_word, vocabulary_index::max_key_letters);
}

// A key read ahead of its entering: whether it can match, its shape, and the top of its hash.
struct upcoming_key {
    bool matches;
    key_shape shape;
    std::uint64_t top;
};

// How many keys ahead memory is asked for.
constexpr std::size_t keys_ahead = 8;

key_shape shape_of(std::string_view key)
{
    std::size_t first = 0;
    bool letters = true;
    for (; first < key.size() && is_word_byte_of(key[first]); ++first)
        letters = letters && is_letter(static_cast<byte>(key[first]));
    if (first == key.size())
        return {first, first, letters};
    return {first, longest_run_of_word_bytes(key), false};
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

// An entry of the fast path holds its value itself, with what raises the value's first byte.
void hold_value(vocabulary_index::entry& made, std::string_view value)
{
    const char first_byte = value.empty() ? '\0' : value.front();
    made.capital_flip = static_cast<unsigned char>(to_upper(first_byte) ^ first_byte);
    std::memset(made.value, 0, sizeof made.value);
    std::memcpy(made.value, value.data(), value.size());
    made.kind = static_cast<std::uint8_t>(value.size());
}

// The size of the word whose entry has `letters`: its bytes, each with the case bit set, are the only ones
// that are not zero.
std::size_t size_of(const vocabulary_index::key& letters)
{
    return (static_cast<std::size_t>(std::bit_width(letters[0])) + 7) / 8
        + (static_cast<std::size_t>(std::bit_width(letters[1])) + 7) / 8;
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
    // At least as many slots again as keys, and sixteen filter bits a slot, at least as the built-in index has.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(4096, 2 * (words.size() + 1)));
    slot_shift_ = 64 - static_cast<unsigned>(std::countr_zero(slots));
    // Room for an entry a key, and two more for each group that add_word_translations() moves, a group of two
    // keys or more: at most half a key each.
    const std::size_t most_entries = words.size() + words.size() / 2 + 1;
    // Each key's entry, by row (0 for a key that never matches).
    fixed_array<std::uint32_t> entry_of;
    if (!slots_.assign_zeros(slots) || !present_.assign_zeros(slots / 4) || !entries_.take_room(most_entries)
        || !entry_of.take_room(words.size()))
        return false;
    entries_.push_back(entry{});

    // Until the entries are filled, an entry's value holds its first row, and its kind tells whether it holds a
    // group: its word is no key of ASCII letters alone shorter than the compare, or begins a longer key.
    // A key's slot and filter bit lie anywhere: they are asked of memory keys_ahead keys before the key is
    // entered, so that the waits for memory overlap rather than follow one another.
    std::array<upcoming_key, keys_ahead> upcoming{};
    const auto look_ahead = [&](std::size_t row) {
        const std::string_view key = words.key(row, from);
        upcoming_key& next = upcoming[row % keys_ahead];
        next.matches = can_match(key);
        if (!next.matches)
            return;
        next.shape = shape_of(key);
        // A key may be read a compare's width on, into the bytes after it: its value, the next pair, or the
        // zero bytes past the last value.
        static_assert(vocabulary::value_block >= max_key_letters);
        const std::size_t entered = entered_size(next.shape);
        next.top = lookup().top_of(
            word_blocks::block_of(reinterpret_cast<const unsigned char*>(key.data()), 0, entered), entered);
        __builtin_prefetch(&slots_[next.top >> 4]);
        __builtin_prefetch(&present_[next.top >> 6]);
    };
    for (std::size_t row = 0; row < std::min(keys_ahead, words.size()); ++row)
        look_ahead(row);
    for (std::size_t row = 0; row < words.size(); ++row) {
        const upcoming_key now = upcoming[row % keys_ahead];
        if (row + keys_ahead < words.size())
            look_ahead(row + keys_ahead);
        if (!now.matches) {
            entry_of.push_back(0);
            continue;
        }
        const key_shape& shape = now.shape;
        const std::string_view key = words.key(row, from);
        const auto [number, fresh]
            = enter(reinterpret_cast<const unsigned char*>(key.data()), entered_size(shape), now.top);
        entry& made = entries_[number];
        const bool plain = key.size() < max_key_letters && shape.letters_alone;
        if (fresh) {
            const auto first_row = static_cast<std::uint32_t>(row);
            std::memcpy(made.value, &first_row, sizeof first_row);
        }
        if (!plain)
            made.kind = group_of_keys;
        entry_of.push_back(number);
        longest_key_ = std::max(longest_key_, key.size());
        longest_word_ = std::max(longest_word_, shape.longest_word);
        growth_ = std::max(growth_, (words.value(row, from).size() + key.size() - 1) / key.size());
    }

    // An entry of plain keys alike but for case holds the first one's value, if short enough.
    for (std::size_t e = 1; e < entries_.size(); ++e) {
        entry& made = entries_[e];
        if (made.in_group())
            continue;
        std::uint32_t first_row = 0;
        std::memcpy(&first_row, made.value, sizeof first_row);
        const std::string_view value = words.value(first_row, from);
        if (value.size() > inline_value) {
            made.kind = group_of_keys;
            continue;
        }
        hold_value(made, value);
    }
    if (!fill_groups(entry_of))
        return false;
    add_word_translations();
    return true;
}

// Lays out the keys of the entries that hold groups, whose value holds a row until then.
bool vocabulary_index::fill_groups(fixed_array<std::uint32_t>& entry_of)
{
    const vocabulary& words = words_;
    const direction from = from_;
    std::size_t groups = 0;
    for (entry& made : entries_) {
        if (!made.in_group())
            continue;
        const auto number = static_cast<std::uint32_t>(groups++);
        std::memcpy(made.value, &number, sizeof number);
    }
    // The grouped rows, group by group, in their order: a count of each group's rows, then their starts.
    fixed_array<std::size_t> starts;
    if (!starts.assign_zeros(groups + 2))
        return false;
    std::size_t grouped_keys = 0;
    std::size_t group_bytes = 0;
    for (std::size_t row = 0; row < entry_of.size(); ++row) {
        const entry& made = entries_[entry_of[row]];
        if (entry_of[row] == 0 || !made.in_group()) {
            entry_of[row] = 0;
            continue;
        }
        ++starts[made.group() + 2];
        ++grouped_keys;
        group_bytes += 1 + sizeof(std::uint32_t) + words.key(row, from).size();
    }
    for (std::size_t g = 2; g < starts.size(); ++g)
        starts[g] += starts[g - 1];
    fixed_array<std::uint32_t> rows;
    if (!rows.assign_zeros(grouped_keys) || !group_keys_.take_room(group_bytes)
        || !key_starts_.take_room(grouped_keys + 1) || !groups_.take_room(groups + 1))
        return false;
    // Each group's start moves on past its rows, to the next group's start.
    for (std::size_t row = 0; row < entry_of.size(); ++row)
        if (entry_of[row] != 0)
            rows[starts[entries_[entry_of[row]].group() + 1]++] = static_cast<std::uint32_t>(row);
    entry_of = {};

    const auto word_alone = [&](std::uint32_t row) {
        const std::string_view key = words.key(row, from);
        return first_word_size(key) == key.size();
    };
    for (entry& made : entries_) {
        if (!made.in_group())
            continue;
        std::uint32_t* const first = rows.begin() + starts[made.group()];
        std::uint32_t* const last = rows.begin() + starts[made.group() + 1];
        // Its phrases, then its keys that are the word alone: std::sort, which takes no memory of its own.
        std::sort(first, last, [&](std::uint32_t a, std::uint32_t b) {
            const bool a_alone = word_alone(a);
            return a_alone != word_alone(b) ? !a_alone : folds_before(words.key(a, from), a, words.key(b, from), b);
        });
        const std::uint32_t* const word_keys = std::partition_point(first, last, std::not_fn(word_alone));
        key_group keys{.phrases = key_starts_.size(), .word_keys = 0, .plain_word_row = 0, .plain_word_size = 0};
        std::uint64_t followers = 0;
        bool has_word_key = false;
        for (const std::uint32_t* row = first; row != last; ++row) {
            if (row == word_keys)
                keys.word_keys = key_starts_.size();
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
            if (row >= word_keys && key.size() < max_key_letters && is_ascii_letters(key)) {
                keys.plain_word_row = *row;
                keys.plain_word_size = static_cast<std::uint8_t>(key.size());
            }
            key_starts_.push_back(group_keys_.size());
            group_keys_.push_back(static_cast<char>(key.size()));
            group_keys_.append(reinterpret_cast<const char*>(row), sizeof *row);
            group_keys_.append(key.data(), key.size());
        }
        if (word_keys == last)
            keys.word_keys = key_starts_.size();
        groups_.push_back(keys);
        std::memcpy(made.value + entry::followers_at, &followers, sizeof followers);
        made.value[entry::word_keys_at] = has_word_key ? 1 : 0;
    }
    groups_.push_back({.phrases = key_starts_.size(), .word_keys = 0, .plain_word_row = 0, .plain_word_size = 0});
    key_starts_.push_back(group_keys_.size());
    return true;
}

// The finer filter of a group's phrases, which all begin with its plain key that is the word alone: a key ends
// with a word byte, so that two bytes at least follow its first word.
vocabulary_index::key vocabulary_index::fine_followers(const key_group& keys) const
{
    key filter{};
    const std::size_t word = keys.plain_word_size;
    for (const std::size_t* start = key_starts_.begin() + keys.phrases; start != key_starts_.begin() + keys.word_keys;
         ++start) {
        const auto* const key = reinterpret_cast<const unsigned char*>(group_keys_.data() + *start);
        const std::size_t size = key[0];
        const unsigned char* const bytes = key + 1 + sizeof(std::uint32_t);
        const unsigned char third = word + 2 < size ? entry::fine_follower_class(bytes[word + 2]) : 0;
        const unsigned bit = entry::fine_follower_bit(bytes[word], bytes[word + 1], third);
        filter[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
    return filter;
}

// A group whose plain key that is the word alone has a value short enough is followed by an entry of the fast
// path for that key: the group's entry moves to the end of the entries, that one after it, and its slot follows
// it there. Such groups are few, the entries of the common words that begin phrases.
void vocabulary_index::add_word_translations()
{
    const std::size_t entries = entries_.size();
    for (std::size_t e = 1; e < entries; ++e) {
        const entry& made = entries_[e];
        if (!made.in_group() || groups_[made.group()].plain_word_size == 0)
            continue;
        const std::string_view value = words_.value(groups_[made.group()].plain_word_row, from_);
        if (value.size() > inline_value)
            continue;
        const auto moved = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back(made);
        entries_[moved].value[entry::word_translation_at] = 1;
        entries_.push_back(entry{.letters = fine_followers(groups_[made.group()])});
        hold_value(entries_[moved + 1], value);
        const entry& group = entries_[moved];
        entries_[e] = entry{};
        std::size_t k = lookup().top_of(group.letters[0], size_of(group.letters)) >> 4;
        while (slots_[k] != e)
            k = (k + 1) & (slots_.size() - 1);
        slots_[k] = moved;
    }
}

std::pair<std::uint32_t, bool> vocabulary_index::enter(const unsigned char* word, std::size_t length, std::uint64_t top)
{
    const key letters = {word_blocks::block_of(word, 0, length), word_blocks::block_of(word, 1, length)};
    present_[top >> 6] |= std::uint64_t{1} << (top & 63);
    std::size_t k = top >> 4;
    for (; slots_[k] != 0; k = (k + 1) & (slots_.size() - 1)) {
        // Block by block, as the lookup compares, rather than by memcmp() of the arrays.
        const key& entered = entries_[slots_[k]].letters;
        if (entered[0] == letters[0] && entered[1] == letters[1])
            return {slots_[k], false};
    }
    entries_.push_back(entry{.letters = letters});
    slots_[k] = static_cast<std::uint32_t>(entries_.size() - 1);
    return {slots_[k], true};
}

// Inlined in both calls of longest_of_group(): a group of one or two keys costs no more than its compares.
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

vocabulary_index::match vocabulary_index::longest_of_group(const key_group& keys, const unsigned char* word,
                                                           const unsigned char* end, bool text_ends,
                                                           bool word_keys_only) const
{
    const auto seen = static_cast<std::size_t>(end - word);
    const std::size_t* const word_keys = key_starts_.begin() + keys.word_keys;
    if (!word_keys_only) {
        // A phrase is longer than the word alone, and one that may match leaves the word undecided.
        const match phrase = longest_of(key_starts_.begin() + keys.phrases, word_keys, word, seen, text_ends);
        if (phrase.found || phrase.undecided)
            return phrase;
    }
    if (keys.plain_word_size != 0)
        return plain_word_match(keys, word, end, text_ends);
    return longest_of(word_keys, key_starts_.begin() + (&keys)[1].phrases, word, seen, text_ends);
}

}  // namespace velkor::engine
