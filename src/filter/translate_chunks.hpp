#pragma once

#include "platform/input_file.hpp"

#include <velkor/velkor.hpp>

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

namespace velkor::filter {

// The most a worker's chunk is: the chunks are about this size, each cut where no word spans it, unless the
// memory bound below makes them smaller.
inline constexpr std::size_t chunk_size = std::size_t{1} << 20;

// What the chunks and their translations take at most, whatever the number of workers and however much the
// text grows: the chunks are made smaller for more workers. Fewer workers take less, a share for each of the
// slots they translate into (two more than the workers).
inline constexpr std::size_t pool_memory = std::size_t{24} << 20;
inline constexpr std::size_t pool_memory_per_slot = pool_memory / 6;

// The most workers that translate at once. One thread writes every chunk's translation, and in measurements
// (bench/jobs_bench.py) more than eight workers gave nothing more, to a file or to /dev/null, but for each one
// the chunks had to be smaller to stay within pool_memory, which made the writing slower.
inline constexpr unsigned most_workers = 8;

// How translate_chunks went: how many threads translated (0 when not one started: then nothing was read)
// and, when that is fewer than were asked for, why.
struct chunk_run {
    unsigned workers = 0;
    bool out_of_memory = false;  // a pool of more workers did not fit in memory
    int thread_error = 0;        // the error of the first thread that would not start
    // The text held no place to cut it where a chunk should end: the read position is where the chunks
    // delivered end, and one translator must go on from there.
    bool stopped_uncut = false;

    explicit operator bool() const { return workers != 0; }
};

// Translates the regular file `input`, from its read position on, in chunks read and translated at once by
// threads, and gives the same text as piece_translation does.
// - `make`: the translation; each thread has a translator of its own that it makes.
// - `workers`: the most threads; fewer when the memory for that many is not there, down to one.
// - `deliver`: called on this thread with the chunks' translations in order, as many at a time as are ready
//   one after another; once it returns false nothing more is delivered.
// - `chunk`: the most a chunk is, never taken below the translators' cut window; the tests make it small,
//   so that a short text is cut in many places.
// Afterwards the read position is where the reading stopped, and a read error is taken by `input`
// (input.failed() tells) once everything before it is delivered; so is a place where the text holds no cut
// (see velkor_translator_cut()), and then the run says so: one translator must go on from there.
chunk_run translate_chunks(platform::input_file& input, const std::function<translator()>& make, unsigned workers,
                           const std::function<bool(std::span<const std::string_view>)>& deliver,
                           std::size_t chunk = chunk_size);

}  // namespace velkor::filter
