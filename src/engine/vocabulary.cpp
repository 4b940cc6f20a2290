/*
 * Stores word pairs back to back in one byte array, with the start of each pair and the size of
 * its first half beside it, and counts the holds that keep the whole alive. Pairs come from a
 * file's text, from a caller's arrays or from the built-in table. Each way takes all its room
 * first, appends pair by pair, then seals the result, after which the pairs are only read. The
 * index of each direction is built later, under a lock, when it is first asked for.
 */
#include "vocabulary.hpp"

#include "keywords.hpp"
#include "vocabulary_index.hpp"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

namespace velkor::engine {

namespace {

constexpr const char* no_line_end(std::string_view s, const char* reason)
{
    return s.find_first_of("\n\r") == std::string_view::npos ? nullptr : reason;
}

// The first `c` in [from, to), or `to`.
const char* find_byte(const char* from, const char* to, char c)
{
    const void* const found = std::memchr(from, c, static_cast<std::size_t>(to - from));
    return found != nullptr ? static_cast<const char*>(found) : to;
}

}  // namespace

vocabulary_hold::vocabulary_hold(const vocabulary_hold& other) : held_(other.held_)
{
    // Relaxed is enough: the hold being copied already keeps the count above zero.
    if (held_ != nullptr)
        held_->holds_.fetch_add(1, std::memory_order_relaxed);
}

vocabulary_hold::~vocabulary_hold()
{
    // The last hold sees 1, the count before its own subtraction. Acquire and release order what
    // other threads did through their holds before the delete.
    if (held_ != nullptr && held_->holds_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete held_;
}

vocabulary::vocabulary() = default;

vocabulary::~vocabulary()
{
    // No other hold is left by now, so no thread can be building an index. A slot never filled is
    // null, which delete accepts.
    delete indexes_[0].load(std::memory_order_relaxed);
    delete indexes_[1].load(std::memory_order_relaxed);
}

vocabulary* vocabulary::with_room(std::size_t bytes, std::size_t pairs)
{
    auto* const words = new (std::nothrow) vocabulary;
    // One start more than there are pairs, and value_block bytes more than the pairs hold:
    // sealed() fills both.
    if (words != nullptr && words->bytes_.take_room(bytes + value_block) && words->starts_.take_room(pairs + 1)
        && words->from_sizes_.take_room(pairs))
        return words;
    delete words;
    return nullptr;
}

const char* vocabulary::add(std::string_view from, std::string_view to, bool from_a_file)
{
    if (from.empty())
        return "empty key";
    // The size is stored in one byte, so this limit also keeps the cast below from cutting it
    // short.
    if (from.size() > longest_key)
        return "key longer than 255 bytes";
    if (!from_a_file) {
        if (from.find('\t') != std::string_view::npos)
            return "tab in key";
        if (to.find('\t') != std::string_view::npos)
            return "tab in value";
        if (const char* reason = no_line_end(from, "line end in key"))
            return reason;
        if (const char* reason = no_line_end(to, "line end in value"))
            return reason;
    }
    // Reached only once all checks have passed, so a refused pair leaves the arrays as they were.
    // The pairs "ab", "xyz" and "c", "d" give starts 0 and 5 and sizes 2 and 1; sealed() adds the
    // start 7.
    starts_.push_back(bytes_.size());
    from_sizes_.push_back(static_cast<std::uint8_t>(from.size()));
    bytes_.append(from.data(), from.size());
    bytes_.append(to.data(), to.size());
    return nullptr;
}

vocabulary::made vocabulary::sealed(vocabulary_hold hold)
{
    auto* const words = const_cast<vocabulary*>(hold.get());
    words->starts_.push_back(words->bytes_.size());
    const char zeros[value_block] = {};
    words->bytes_.append(zeros, value_block);
    return {std::move(hold), {}};
}

vocabulary::made vocabulary::parse(std::string_view text)
{
    // Room for the whole text and a pair a line, taken once, so that a large file is not copied as it grows.
    const char* const end = text.data() + text.size();
    std::size_t lines = 1;
    for (const char* at = text.data(); (at = find_byte(at, end, '\n')) != end; ++at)
        ++lines;
    vocabulary_hold hold(with_room(text.size(), lines));
    auto* const words = const_cast<vocabulary*>(hold.get());
    if (words == nullptr)
        return {};
    const char* p = text.data();
    for (std::size_t number = 1; p != end; ++number) {
        const char* const newline = find_byte(p, end, '\n');
        const char* const line = p;
        p = newline != end ? newline + 1 : end;
        // The first test keeps newline[-1] within this line when the line is empty.
        const char* const line_end = newline != line && newline[-1] == '\r' ? newline - 1 : newline;
        // Skipped lines still count in `number`, so a fault names the line as the file has it.
        if (line == line_end || *line == '#')
            continue;
        const char* const tab = find_byte(line, line_end, '\t');
        if (tab == line_end)
            return {{}, {number, "no tab"}};
        if (find_byte(tab + 1, line_end, '\t') != line_end)
            return {{}, {number, "more than one tab"}};
        const auto size = [](const char* from, const char* to) { return static_cast<std::size_t>(to - from); };
        // On a fault `hold` goes out of scope and frees the half-filled vocabulary.
        if (const char* reason = words->add({line, size(line, tab)}, {tab + 1, size(tab + 1, line_end)}, true))
            return {{}, {number, reason}};
    }
    return sealed(std::move(hold));
}

vocabulary::made vocabulary::from_pairs(std::size_t count, const char* const* from, const std::size_t* from_sizes,
                                        const char* const* to, const std::size_t* to_sizes)
{
    std::size_t total = 0;
    for (std::size_t k = 0; k < count; ++k)
        total += from_sizes[k] + to_sizes[k];
    vocabulary_hold hold(with_room(total, count));
    auto* const words = const_cast<vocabulary*>(hold.get());
    if (words == nullptr)
        return {};
    for (std::size_t k = 0; k < count; ++k)
        if (const char* reason = words->add({from[k], from_sizes[k]}, {to[k], to_sizes[k]}, false))
            return {{}, {k + 1, reason}};
    return sealed(std::move(hold));
}

vocabulary_hold vocabulary::built_in()
{
    // Made on first use, and again on a later one if memory was short.
    static std::mutex making;
    static vocabulary_hold table;
    making.lock();
    if (table == nullptr) {
        std::size_t bytes = 0;
        for (const keyword_entry& pair : keywords)
            bytes += std::strlen(pair.english) + std::strlen(pair.velkor);
        vocabulary_hold hold(with_room(bytes, keyword_count));
        if (auto* const words = const_cast<vocabulary*>(hold.get())) {
            for (const keyword_entry& pair : keywords)
                words->add(pair.english, pair.velkor, true);
            table = sealed(std::move(hold)).words;
        }
    }
    // Copied while the lock is held, since another thread may be assigning `table`; null if memory
    // was short.
    vocabulary_hold held = table;
    making.unlock();
    return held;
}

const vocabulary_index* vocabulary::index(direction from) const
{
    std::atomic<const vocabulary_index*>& slot = indexes_[from == direction::velkor_to_english ? 1 : 0];
    if (const vocabulary_index* made = slot.load(std::memory_order_acquire))
        return made;
    // Made by one thread while any others wait; tried again on a later call if memory was short.
    indexing_.lock();
    const vocabulary_index* made = slot.load(std::memory_order_relaxed);
    if (made == nullptr) {
        made = vocabulary_index::make(*this, from);
        // Release pairs with the acquire above: a thread that sees the pointer without locking
        // also sees the finished index. A null stored here lets a later call try again.
        slot.store(made, std::memory_order_release);
    }
    indexing_.unlock();
    return made;
}

}  // namespace velkor::engine
