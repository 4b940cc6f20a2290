#pragma once

#include "fixed_array.hpp"
#include "modes.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <utility>

namespace velkor::engine {

class vocabulary;
class vocabulary_index;

// A hold on a vocabulary, which the last one frees: the library's translators and callers share one. Counted
// in the vocabulary itself rather than by std::shared_ptr, whose type information a shared library would
// export.
class vocabulary_hold {
public:
    vocabulary_hold() = default;
    // The first hold on a vocabulary just made.
    explicit vocabulary_hold(vocabulary* made) : held_(made) {}
    vocabulary_hold(const vocabulary_hold& other);
    vocabulary_hold(vocabulary_hold&& other) noexcept : held_(other.held_) { other.held_ = nullptr; }
    vocabulary_hold& operator=(vocabulary_hold other) noexcept
    {
        std::swap(held_, other.held_);
        return *this;
    }
    ~vocabulary_hold();

    const vocabulary* get() const { return held_; }
    const vocabulary& operator*() const { return *held_; }
    const vocabulary* operator->() const { return held_; }
    bool operator==(std::nullptr_t) const { return held_ == nullptr; }

private:
    vocabulary* held_ = nullptr;
};

// What is wrong with a vocabulary, and where: the line of its text, or the number of its pair, from 1.
struct vocabulary_fault {
    std::size_t line;
    const char* reason;
};

// A list of word pairs, FROM and TO, as a vocabulary file or a caller gives them, in their order, with the
// index of each direction built on first use. It never changes once made, so any number of threads may read
// it and build its indexes at once. Nothing here throws: memory that is short is reported.
class vocabulary {
public:
    // The longest key a file may hold.
    static constexpr std::size_t longest_key = 255;
    // The zero bytes past the last value: any value may be read as a block of this many bytes.
    static constexpr std::size_t value_block = 32;

    // One of the three: the vocabulary, what is wrong with the first bad line, or neither when memory was
    // short.
    struct made {
        vocabulary_hold words;
        vocabulary_fault fault;
    };

    // From the text of a vocabulary file: one pair a line, FROM<TAB>TO; empty lines and lines that begin with
    // '#' skipped, a CR before a line end dropped.
    static made parse(std::string_view text);

    // From pairs given one by one, under the rules of a file's lines; no key or value may hold a line end.
    static made from_pairs(std::size_t count, const char* const* from, const std::size_t* from_sizes,
                           const char* const* to, const std::size_t* to_sizes);

    // The built-in table as a vocabulary, made on first use; none when memory is short.
    static vocabulary_hold built_in();

    std::size_t size() const { return from_sizes_.size(); }
    std::string_view from(std::size_t row) const { return {bytes_.data() + starts_[row], from_sizes_[row]}; }
    std::string_view to(std::size_t row) const
    {
        const std::size_t at = starts_[row] + from_sizes_[row];
        return {bytes_.data() + at, starts_[row + 1] - at};
    }
    // The side of a pair a direction looks words up in, and the side it writes.
    std::string_view key(std::size_t row, direction from) const
    {
        return from == direction::english_to_velkor ? this->from(row) : to(row);
    }
    std::string_view value(std::size_t row, direction from) const
    {
        return from == direction::english_to_velkor ? to(row) : this->from(row);
    }

    // The index that looks up the keys of direction `from`, made on first use; null when memory was short.
    const vocabulary_index* index(direction from) const;

    vocabulary();
    ~vocabulary();
    vocabulary(const vocabulary&) = delete;
    vocabulary& operator=(const vocabulary&) = delete;

private:
    // A vocabulary with room for `pairs` pairs of `bytes` bytes in all, or null.
    static vocabulary* with_room(std::size_t bytes, std::size_t pairs);
    // Appends a pair, or tells what is wrong with it.
    const char* add(std::string_view from, std::string_view to, bool from_a_file);
    // The vocabulary as made, its pairs ended.
    static made sealed(vocabulary_hold hold);

    // Every pair's FROM and TO, one after another, and past the last a few zero bytes, so that a value can be
    // read in whole blocks.
    fixed_array<char> bytes_;
    fixed_array<std::size_t> starts_;  // where each pair begins in bytes_, and past the last where they end
    fixed_array<std::uint8_t> from_sizes_;

    mutable std::mutex indexing_;
    mutable std::atomic<const vocabulary_index*> indexes_[2] = {};

    friend class vocabulary_hold;
    mutable std::atomic<std::size_t> holds_{1};
};

}  // namespace velkor::engine
